// Small window services shared by the frames, the drawing view, palettes and
// dialogs: the modal state of a window, the owner of a new dialog, finding a
// window by a property, the global user-interface state record, 16-bit
// rectangle helpers, the default interface font and the paper lists of the
// printer set-up.
#pragma once

#include "app/frames/ModalLevel.h"
#include "drawing/drawpad/PadTypes.h"
#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"
#include "host/win/ModalState.h"
#include "ui/palettes/ToolPaletteRegistry.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <vector>

class CMainFrame;
class QWidget;


// The application's main window (the main frame when there is one).
QWidget* GetThreadMainWindow();
// The owner to give a new dialog: the active window, but the main window
// when that is a floating palette or the splash screen's parent when it is
// the splash screen; null without any window.
QWidget* GetDialogOwnerWindow();
// The window marked as the splash screen (object name "splashWindow").
constexpr char kSplashWindowName[] = "splashWindow";

// Searches the children of a window (null: all top-level windows) for the
// first one whose property has the value; or whose title equals a text
// (ignoring case), or whose lower-cased title contains it.
class CFindWnd {
 public:
  explicit CFindWnd(QWidget* parent = nullptr) : fParent(parent) {}
  QWidget* FindWindowByProperty(const char* name, const QVariant& value);
  QWidget* FindWindowByTitle(const QString& text);
  QWidget* FindWindowByTitlePart(const QString& text);

 private:
  QWidget* fParent;
};

// The size-move gesture of a drawing view begins or ends (see TFrameView).
void BeginViewSizeMove(QWidget* view);
void EndViewSizeMove(QWidget* view);

// The 20-byte global user-interface state record: eight flag bytes
// (defaults 0, 0, 1, 0, 0, 0, 0, 0) and three 32-bit values (each -1), made
// on first use. The fourth flag is set when the readout is clicked.
constexpr size_t kGlobalUIStateRecordSize = 20;
uint8_t* GetGlobalUIStateRecord();

// --- 16-bit rectangles and small values (Rect16 and Point16 are the draw
// pads' device types) ---

bool IsEmptyRect16(const Rect16& r);
inline bool IsNotEmptyRect16(const Rect16& r) { return !IsEmptyRect16(r); }
// Right - left and bottom - top from the unsigned 16-bit values.
int RectWidth16(const Rect16& r);
int RectHeight16(const Rect16& r);
inline int16_t RectLeft16(const Rect16& r) { return r.left; }
inline int16_t RectBottom16(const Rect16& r) { return r.bottom; }
inline int16_t RectRight16(const Rect16& r) { return r.right; }
inline void ClearPoint16(Point16& p) { p = {0, 0}; }
inline void ClearPair32(int32_t pair[2]) { pair[0] = pair[1] = 0; }
// low when value < low, else the smaller of value and high.
int16_t Clamp16(int16_t value, int16_t low, int16_t high);
inline int MaxInt(int a, int b) { return a > b ? a : b; }
// The integer part, towards zero.
double TruncReal(double value);
// True when the texts differ, ignoring case (ASCII letters).
bool TextDiffersIgnoringCase(const char* a, const char* b);

// Thrown by ReadExactly when the stream ends early (cause 3, end of file).
class TArchiveException : public std::runtime_error {
 public:
  static constexpr int kEndOfFile = 3;
  explicit TArchiveException(int cause) : std::runtime_error("archive ended early"), fCause(cause) {}
  int Cause() const { return fCause; }

 private:
  int fCause;
};
// Reads exactly count bytes; fewer throw TArchiveException(kEndOfFile).
size_t ReadExactly(std::istream& in, void* buffer, size_t count);

// The interface's default font and its family name in at most 32 bytes
// (zero-terminated, Windows character set); false when there is no font.
QFont GetDefaultGuiFont();
bool GetDefaultGuiFontFace(char face[32]);

// The tool-palette registry, made on first use (no palettes, current -1).
TToolPaletteRegistry& GetToolPaletteRegistry();

// What controls hand to a tool tip: the window, two texts, a flag, the delay
// before showing, 16 bytes among which the callback, a rectangle and two
// indexes.
struct TToolTipRecord {
  QWidget* window = nullptr;
  TXString text1;
  TXString text2;
  bool flag = true;
  int32_t delayMs = 1000;
  uint8_t reserved[16] = {};
  QRect rect;
  int32_t index1 = -1;
  int32_t index2 = -1;
};
void InitToolTipRecord(TToolTipRecord& record);
// Empties both texts.
void DestroyToolTipRecord(TToolTipRecord& record);

// The size of the printer module's current dialog window; 0 x 0 without one.
// The printer module installs the source; without it the size is 0 x 0.
inline QWidget* (*gPrintDialogWindowSource)() = nullptr;
QSize GetPrintWindowSize();

// A new block holding a copy of the bytes; null for a null source or when
// memory runs out.
Handle CopyToGlobalBlock(const void* bytes, long length);
// A copy of a whole block; null for a null or empty block.
Handle DuplicateGlobalBlock(Handle block);

// --- paper lists of the printer set-up ---
struct TPaperList {
  int32_t count = 0;
  std::vector<int16_t> ids;
  std::vector<std::pair<int32_t, int32_t>> sizes;  // or points
};
void FreePaperList(TPaperList& list);
// The size of the first paper with the id; false when there is none.
bool FindPaperSize(const TPaperList& list, int16_t id, int32_t& width, int32_t& height);
// The first paper whose point lies within 4 units of (x, y) both ways.
bool FindPaperAtPoint(const TPaperList& list, int32_t x, int32_t y, int16_t& id);
