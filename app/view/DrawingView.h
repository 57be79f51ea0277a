// The drawing view (CPlanoraView): the window inside each document window's
// inner frame in which the drawing is shown and in which the user works with
// mouse and keyboard.
//
// The drawing is drawn by the document-window layer into the view's
// off-screen image; the view shows that image, keeps the background colour,
// the world bounds of the drawing and the visible world rectangle, turns the
// frame's scroll-bar actions into world offsets, and turns every input event
// into the program's own records: mouse events for the tool layer's mouse
// entry, keys for the keyboard entry. Input is sent only while the
// application is active, the modal level is 0 and the view is the active
// drawing view.
//
// Make one with `new CPlanoraView(parent)`; the frame calls OnInitialUpdate
// and hands on its scroll-bar actions (TFrameView).
#pragma once

#include "app/frames/FrameView.h"
#include "drawing/drawpad/PadTypes.h"
#include "host/win/input/QtInputTranslation.h"
#include "model/geometry/WorldGeometry.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>

class QScrollBar;
struct TDocumentWindowRecord;

// Scroll-bar request codes.
enum : int {
  kSBLineUp = 0,
  kSBLineLeft = 0,
  kSBLineDown = 1,
  kSBLineRight = 1,
  kSBPageUp = 2,
  kSBPageLeft = 2,
  kSBPageDown = 3,
  kSBPageRight = 3,
  kSBThumbPosition = 4,
  kSBThumbTrack = 5,
  kSBTop = 6,
  kSBBottom = 7,
  kSBEndScroll = 8,
};

// Scroll-bar information in the program's terms: positions min..max, of
// which a page shows `page`; the thumb runs from min to max - page + 1.
struct ScrollBarInfo {
  int min = 0;
  int max = 0;
  int page = 0;
  int pos = 0;
};
ScrollBarInfo GetScrollBarInfo(const QScrollBar* bar);
void SetScrollBarInfo(QScrollBar* bar, int min, int max, int page);

// Edges of an interactive resize.
enum : int32_t { kSizingLeft = 1, kSizingRight = 2, kSizingTop = 3, kSizingBottom = 6, kSizingBottomRight = 8 };

// Auto-scroll states.
enum : int32_t { kAutoScrollOff = 0, kAutoScrollArmed = 1, kAutoScrollRunning = 2 };

class CPlanoraView : public QWidget, public TFrameView {
  Q_OBJECT
 public:
  explicit CPlanoraView(QWidget* parent = nullptr);
  ~CPlanoraView() override;

  // --- TFrameView -------------------------------------------------------
  int16_t GetFrameDocumentWindow() const override;
  void OnInitialUpdate() override;
  void OnFrameScroll(int orientation, int action, int position) override;
  void BeginViewSizeMove() override;
  void EndViewSizeMove() override;
  bool RulerScale(int orientation, double* valueAtZero, double* valuePerPixel) const override;

  // --- Document window --------------------------------------------------
  // The document window record the view shows (one of the 18 slots), or
  // null.
  TDocumentWindowRecord* GetDocumentWindow() const { return fDocumentWindow; }
  void SetDocumentWindow(TDocumentWindowRecord* record);
  // The view that shows a document window; null when none does.
  static CPlanoraView* FindView(const TDocumentWindowRecord* record);

  // World bounds of the drawing over which the scroll bars range, and the
  // world rectangle shown in the client area. The document-window layer
  // sets them; the visible rectangle also places the scroll bars.
  bool SetDocWindowBounds(const WorldRect& bounds);
  bool SetDocWindowVisibleRect(const WorldRect& visible);
  const WorldRect& DrawingBounds() const { return fDrawingBounds; }
  const WorldRect& VisibleRect() const { return fVisibleRect; }
  // The client size that the visible rectangle was set for.
  QSize MappedClientSize() const { return fMappedClientSize; }
  double HScrollScale() const { return fHScrollScale; }
  double VScrollScale() const { return fVScrollScale; }

  void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue);
  QColor BackgroundColor() const { return fBackgroundColor; }

  // The image the document-window layer draws into: the size of the client
  // area (kept at its old size while the frame is being resized).
  QImage& Offscreen();

  // --- Scroll bars -------------------------------------------------------
  // The scroll bar (0 horizontal, 1 vertical) of the inner frame that holds
  // the view; null outside one.
  QScrollBar* GetScrollBarCtrl(int bar) const;
  bool HasFrameWindow() const;
  void ShowFrameScrollBars(bool hide);
  // Scroll-bar position that shows the visible rectangle's edge.
  double ScrollPositionFromWorld(int bar) const;
  void OnHScroll(int code, int position);
  void OnVScroll(int code, int position);
  // World length of a number of pixels at the current scale (both axes use
  // the horizontal scale); 0 while the client area has no width.
  double PixelsToWorld(int pixels) const;

  // --- Sizing and activation -------------------------------------------
  bool IsSizing() const { return fSizing; }
  void OnActivateView(bool activate);
  void OnActivateDocumentWindow();
  // The active-view poll; also run by its 5 ms timer. It also lets the host's
  // input method reach the view exactly while the text editor is active.
  void PollActiveView();
  bool WasActive() const { return fWasActive; }
  static CPlanoraView* LastActivatedView();

  // --- Input -----------------------------------------------------------
  // Builds a mouse event record for a mouse message and hands it to the
  // mouse entry when input is allowed; answers whether it was sent.
  bool SendMouseEvent(uint32_t message, int x, int y, int32_t time, uint16_t flags);
  // Builds a key event record and hands it to the keyboard entry when
  // input is allowed; Shift, Ctrl and Alt in any state but auto-repeat get
  // the modifier state.
  bool SendKeyEvent(int virtualKey, int32_t state, int32_t modifiers);
  bool CanSendInput() const;

  void OnMouseMove(int x, int y, uint16_t flags, int32_t time);
  void OnLButtonDown(int x, int y, uint16_t flags, int32_t time);
  void OnLButtonUp(int x, int y, uint16_t flags, int32_t time);
  void OnLButtonDblClk(int x, int y, uint16_t flags, int32_t time);
  void OnMButtonDown(int x, int y, uint16_t flags, int32_t time);
  void OnMButtonUp(int x, int y, uint16_t flags, int32_t time);
  void OnXButtonDown(int x, int y, uint16_t flags, int32_t time);
  void OnMouseLeave();
  void OnContextMenu(int x, int y, int32_t time);
  // The private cursor-enter and cursor-leave messages.
  void OnCursorEnterMessage(int x, int y, uint16_t flags);
  void OnCursorLeaveMessage(uint16_t flags);
  // One wheel message: zoom at the point or one scroll step. `screen` is
  // the cursor's screen position.
  bool OnMouseWheel(uint16_t flags, int delta, QPoint screen);
  void OnKeyMessage(const hostwin::HostKeyMessage& message);
  // Typed text for the in-place text editor; a burst typed together reaches
  // the editor as one string.
  void OnChar(const std::u16string& text, int repeat);
  // The editor's caret for the host's input method.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // Auto-scroll while dragging near the edge.
  void SetAutoScrollArmed(bool on);
  void UpdateAutoScroll(QPoint point);
  void StopAutoScroll();
  int32_t AutoScrollState() const { return fAutoScrollState; }
  int32_t AutoScrollStepX() const { return fAutoScrollStepX; }
  int32_t AutoScrollStepY() const { return fAutoScrollStepY; }
  void AutoScrollTick();
  void AutoScrollWatch();
  static CPlanoraView* AutoScrollView();
  static int32_t AutoScrollDelay();

  bool LeftButtonDown() const { return fLeftButtonDown; }
  bool MiddleButtonDown() const { return fMiddleButtonDown; }
  bool TrackingLeave() const { return fTrackingLeave; }

 signals:
  // The active-view poll found the view's active state changed.
  void ActiveStateChanged(bool active);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void OnSize(int width, int height);
  void DispatchMouseMessage(const hostwin::HostMouseMessage& message);
  // Translates a Qt mouse event into a mouse message, dispatches it and
  // accepts the event.
  void DispatchMouseEvent(QMouseEvent* event);
  void StartAutoScroll();
  void FlushTypedText();
  void ReleaseCapture();
  void UpdateCursor();
  void FollowTextEditor();

  TDocumentWindowRecord* fDocumentWindow = nullptr;

  // Sizing and painting.
  bool fInSizeMove = false;
  bool fSizing = false;
  int32_t fPendingSize[3] = {0, 0, 0};
  QRect fSizeMoveStartClientRect;
  QRect fLastPaintClientRect;
  QColor fBackgroundColor{255, 255, 255};
  QImage fOffscreen;
  QSize fMappedClientSize;  // client size that fVisibleRect belongs to

  // Input state.
  int32_t fAutoScrollState = kAutoScrollOff;
  int32_t fAutoScrollStepX = 0;
  int32_t fAutoScrollStepY = 0;
  bool fLeftButtonDown = false;
  bool fTrackingLeave = false;
  bool fMiddleButtonDown = false;
  bool fWheelScrolling = false;
  int fWheelRemainder = 0;  // wheel turn short of a whole notch
  QTimer fAutoScrollTimer1;  // 85 ms: scrolls
  QTimer fAutoScrollTimer2;  // 50 ms: watches the button
  std::u16string fTypedText;
  bool fTypedTextFlushPending = false;

  // World rectangles.
  WorldRect fDrawingBounds{0.0, 0.0, 0.0, 0.0};
  WorldRect fVisibleRect{0.0, 0.0, 0.0, 0.0};
  bool fScrollRangesStale = true;
  ScrollBarInfo fBarInfo[2];  // horizontal, vertical
  double fHScrollScale = 0.0;
  double fVScrollScale = 0.0;

  // Activation.
  bool fWasActive = false;
  QTimer fActivePollTimer;  // 5 ms
};
