// The ruler model behind a ruler window: orientation, mode, the text span,
// the indents, the tab stops and the mouse handling of the tab stops, and the
// drawing of the ruler picture, which asks its window (through the virtual
// operations) for the colours, the tab-stop markers and the scale.
//
// Mode 1 is a plain ruler; mode 2 is text mode, in which a rich-text editor
// is attached and the ruler shows and edits its tab stops. Tab stops are kept
// at a uniform interval (30 pixels unless dragged, never less than 2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of ruler pixels (right and bottom exclusive) and a colour
// with 16-bit components.
struct TRulerRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
};
struct TRulerColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};

enum : int32_t { kRulerModePlain = 1, kRulerModeText = 2 };
enum : int32_t { kRulerHorizontal = 0, kRulerVertical = 1 };
// Tab-stop kinds.
enum : int32_t { kRulerTabLeft = 1, kRulerTabRight = 2, kRulerTabCentre = 3 };
// What NotifyTextEditor tells: an indent changed (1 to 3) or the tab stops (4).
enum : int32_t { kRulerNotifyFirstIndent = 1, kRulerNotifyLeftIndent = 2, kRulerNotifyRightIndent = 3,
                 kRulerNotifyTabStops = 4 };

constexpr double kRulerDefaultTabInterval = 30.0;
constexpr double kRulerMinimumTabInterval = 2.0;
// How near (in pixels) a button-down must be to a tab stop to take it.
constexpr int kRulerTabHitDistance = 8;

struct TRulerTabStop {
  int32_t kind = kRulerTabLeft;
  double position = 0.0;  // ruler pixels
  bool visible = true;
};

// One scale mark: its pixel along the ruler, its level (0 a labelled major
// mark, 1 a half step, 2 a minor mark) and the value it stands for.
struct TRulerTick {
  int pixel = 0;
  int level = 0;
  double value = 0.0;
};

// The scale marks of a ruler `length` pixels long whose pixel 0 stands for
// `valueAtZero` and each pixel for `valuePerPixel` (negative when values fall
// along the ruler). Major marks fall on 1, 2 or 5 times a power of ten and
// stand at least `minimumMajorPixels` apart; minor marks divide them in ten
// (or in five or two when ten would crowd them). Empty for a zero or
// non-finite scale.
std::vector<TRulerTick> ComputeRulerTicks(double valueAtZero, double valuePerPixel, int length,
                                          int minimumMajorPixels = 50);
// A scale mark's label: the value with no more decimals than the major step
// needs.
std::string RulerTickLabel(double value, double majorStep);

class CRulerCtrlX {
 public:
  CRulerCtrlX();
  virtual ~CRulerCtrlX();
  CRulerCtrlX(const CRulerCtrlX&) = delete;
  CRulerCtrlX& operator=(const CRulerCtrlX&) = delete;

  // Called when the window exists, with the orientation (0 horizontal).
  void CreatePads(int32_t orientation);

  int32_t Orientation() const { return fOrientation; }
  int32_t Mode() const { return fMode; }
  double Origin() const { return fOrigin; }
  double SpanWidth() const { return fSpanWidth; }
  double FirstIndent() const { return fFirstIndent; }
  double LeftIndent() const { return fLeftIndent; }
  double RightIndent() const { return fRightIndent; }
  double TabInterval() const { return fTabInterval; }
  const std::vector<TRulerTabStop>& TabStops() const { return fTabStops; }
  void SetIndents(double first, double left, double right);
  // The text span (origin and width in ruler pixels); lays the uniform tab
  // stops out again over it.
  void SetSpan(double origin, double width);
  // The uniform interval (at least 2 pixels); lays the tab stops out again.
  void SetTabInterval(double interval);
  void SetTabStops(std::vector<TRulerTabStop> stops) { fTabStops = std::move(stops); }

  // Mouse handling; the point is packed with x in the high and y in the low
  // 16 bits. Button-down takes the visible tab stop nearest within 8 pixels
  // (text mode only) and answers whether it took one; dragging it changes
  // the uniform interval; button-up sends the tab stops to the editor.
  bool ButtonDown(int32_t packedPoint);
  void Drag(int32_t packedPoint);
  void ButtonUp(int32_t packedPoint);
  int DraggedStop() const { return fDraggedStop; }
  static int32_t PackPoint(int x, int y);

  // Fills the ruler, shows the span in text mode, the tab-stop markers and
  // the scale, the edge toward the drawing and the position line, then
  // copies the picture to the window.
  void Draw();
  // The mouse-position line (a pixel along the ruler; negative hides it).
  int PositionLine() const { return fPositionLine; }

  // --- operations of the window ----------------------------------------
  virtual void RedrawNow() {}
  virtual void Invalidate() {}
  virtual void DrawPositionLine(int position) { fPositionLine = position; }
  // The editor is the window's own business.
  virtual void AttachTextEditor(void* /*editor*/) {}
  virtual void DetachTextEditor() {}
  virtual void NotifyTextEditor(int32_t /*what*/) {}
  // The scale, drawn by the window's owner view.
  virtual void DrawTicks(const TRulerRect& /*rect*/) {}
  virtual void DrawTabMarkers(const TRulerRect& /*rect*/) {}
  virtual void CopyToWindow() {}
  virtual TRulerColor GetSpanColor() const { return {0xFFFF, 0xFFFF, 0xFFFF}; }
  virtual TRulerColor GetFaceColor() const { return {0xF0F0, 0xF0F0, 0xF0F0}; }
  virtual TRulerRect GetClientRect16() const { return {}; }
  virtual TRulerRect GetSpanRect() const;
  // Drawing primitives of the pad the ruler draws into.
  virtual void FillRect(const TRulerRect& /*rect*/, const TRulerColor& /*color*/) {}
  virtual void DrawLine(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, const TRulerColor& /*color*/) {}

 protected:
  void SetMode(int32_t mode) { fMode = mode; }
  bool PadsCreated() const { return fPadsCreated; }
  void LayOutTabStops();

 private:
  bool fPadsCreated = false;
  int32_t fOrientation = kRulerHorizontal;
  int32_t fMode = kRulerModePlain;
  double fOrigin = 0.0;
  double fSpanWidth = 0.0;
  double fFirstIndent = 0.0;
  double fLeftIndent = 0.0;
  double fRightIndent = 0.0;
  double fTabInterval = kRulerDefaultTabInterval;
  std::vector<TRulerTabStop> fTabStops;
  int fDraggedStop = -1;
  int fPositionLine = -1;
};
