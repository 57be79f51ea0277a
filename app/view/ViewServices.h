// What the drawing view asks of the program around it: the document-window
// layer (painting, scrolling, zooming, resizing and activating a document
// window), the keyboard entry, the in-place text editor, preferences and the
// application object's active flag.
//
// Each is a replaceable entry with a working default, so that the view runs
// before the systems behind it exist; the system that takes one over
// assigns its own function. The defaults:
// - paintArea fills the region of the view's off-screen image with the
//   background colour and answers true;
// - scrollBy, zoomAtPoint and resizeWindow move, scale and size the view's
//   own visible world rectangle (below) and answer whether it changed;
// - setWindowActive does nothing;
// - receiveKeyEvent is the program's keyboard entry (KeyboardEntry.h);
// - translateAccelerator takes no key (false);
// - the text editor is never active, so typed text and input-method text go
//   nowhere;
// - getProgramVariableInt answers 0 (the wheel scrolls; Ctrl+wheel zooms);
// - mouseScrollLines answers the host's wheel scroll lines;
// - importDroppedFile ignores the file;
// - the application is active while the host says so, and from each view
//   activation on until the host says otherwise;
// - isActiveDrawingView: the view is the active view of the main frame's
//   active document window; without a main frame, the active view of the
//   current window of its MDI area, or, outside one, the view activated
//   last;
// - there is no program cursor (the view shows the arrow);
// - palette-system messages go nowhere.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "host/win/input/EventRecords.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class CPlanoraView;
class QCursor;
class QRegion;
struct TDocumentWindowRecord;

// Program variable that answers the preference "the mouse wheel zooms".
constexpr int kProgramVariableMouseWheelZooms = 135;

struct DrawingViewServices {
  // Document-window layer.
  std::function<bool(TDocumentWindowRecord*, const QRegion&, CPlanoraView&)> paintArea;
  std::function<bool(TDocumentWindowRecord*, double dx, double dy, int flag)> scrollBy;
  std::function<bool(TDocumentWindowRecord*, bool zoomIn, int x, int y)> zoomAtPoint;
  std::function<void(TDocumentWindowRecord*, const Rect16& client)> resizeWindow;
  std::function<void(TDocumentWindowRecord*, bool active, bool redraw)> setWindowActive;
  // Keyboard entry: answers whether the key was used.
  std::function<bool(const KeyEventRecord&)> receiveKeyEvent;
  // Runs the menu shortcut of a key typed with Ctrl while the text editor
  // has the keyboard; answers whether one ran.
  std::function<bool(int virtualKey)> translateAccelerator;
  // In-place text editor.
  std::function<bool()> isTextEditorActive;
  std::function<void(const std::u16string& text, bool inputMethod)> insertEditorText;
  // Ends the editor's input-method composition; where its caret is (client
  // coordinates), for placing the input method's candidate window.
  std::function<void()> endEditorComposition;
  std::function<QPoint()> editorCaretPoint;
  // Preferences and settings.
  std::function<int32_t(int selector)> getProgramVariableInt;
  std::function<int()> mouseScrollLines;
  // Import of a file dropped on the view at a client point.
  std::function<void(const QString& path, Point16 where)> importDroppedFile;
  // The application object's active flag.
  std::function<bool()> isApplicationActive;
  std::function<void(bool)> setApplicationActive;
  // Whether the view is the active view of the active document window.
  std::function<bool(const CPlanoraView*)> isActiveDrawingView;
  // The program's current cursor (true when there is one).
  std::function<bool(QCursor&)> currentCursor;
  // A message to a palette system, with an empty object-list request.
  std::function<void(int system, int message)> dispatchPaletteSystemMessage;
};

// The entries in use; assign a member to take it over.
DrawingViewServices& GetDrawingViewServices();
// Puts every entry back to its default.
void ResetDrawingViewServices();

// Raised by the text editor when it leaves a key to the menus.
inline bool gEditorWantsAccelerator = false;
// The value typed so far with Alt and the keypad while the text editor is
// active.
inline uint16_t gAltCodeValue = 0;
// Cleared by the resource browser; set again by the idle work when it has
// run its last stage.
inline bool gFocusReturnAllowed = true;
