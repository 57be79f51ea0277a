// Input of the drawing view: host events become mouse and key messages, and
// those become the program's event records for the mouse entry and the
// keyboard entry.
#include "app/frames/MainFrame.h"
#include "app/frames/ModalLevel.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "tools/entry/ViewMouseEntry.h"
#include "ui/bars/KeyEventFilling.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

CPlanoraView* gAutoScrollViewOfInput = nullptr;
int32_t gAutoScrollDelayTicks = 0;

constexpr int kAutoScrollBand = 15;
constexpr int kWheelNotch = 120;

}  // namespace

CPlanoraView* CPlanoraView::AutoScrollView() { return gAutoScrollViewOfInput; }
int32_t CPlanoraView::AutoScrollDelay() { return gAutoScrollDelayTicks; }

// --- Sending records --------------------------------------------------------

bool CPlanoraView::CanSendInput() const {
  DrawingViewServices& services = GetDrawingViewServices();
  return services.isApplicationActive() && gModalLevel == 0 && services.isActiveDrawingView(this);
}

bool CPlanoraView::SendMouseEvent(uint32_t message, int x, int y, int32_t time, uint16_t flags) {
  int32_t code;
  switch (message) {
    case kMsgMouseMove: code = eventMouseMove; break;
    case kMsgLButtonDown: code = eventMouseDown; break;
    case kMsgLButtonUp: code = eventMouseUp; break;
    case kMsgLButtonDblClk: code = eventMouseDoubleClick; break;
    case kMsgContextMenu: code = eventMouseContext; break;
    case kMsgCursorEnter: code = eventMouseEnter; break;
    case kMsgMouseLeave:
    case kMsgCursorLeave: code = eventMouseLeave; break;
    case kMsgMButtonDown: code = eventMMouseDown; break;
    case kMsgMButtonUp: code = eventMMouseUp; break;
    case kMsgXButtonDown: code = (flags & kMKXButton1) ? eventXButton1Down : eventXButton2Down; break;
    default: return false;
  }
  if (!CanSendInput()) {
    // A click while the text editor is active closes an open pop-up menu.
    if (message == kMsgLButtonDown && GetDrawingViewServices().isTextEditorActive()) {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    return false;
  }

  // A handler that pumps messages must not see the next event nested in
  // this one: the raised modal level drops it.
  TModalLevelRaiser raise;
  MouseEventRecord record;
  InitEventRecord(record);
  record.what = code;
  record.message = fDocumentWindow;
  record.when = time;
  record.modifiers = flags;
  record.where.h = static_cast<int16_t>(x);
  record.where.v = static_cast<int16_t>(y);
  if (code == eventMMouseDown) fMiddleButtonDown = true;
  if (code == eventMMouseUp) fMiddleButtonDown = false;
  DispatchViewMouseEvent(&record);
  return true;
}

bool CPlanoraView::SendKeyEvent(int virtualKey, int32_t state, int32_t modifiers) {
  if ((virtualKey == kVKShift || virtualKey == kVKControl || virtualKey == kVKMenu) && state != kKeyStateRepeat) {
    state = kKeyStateModifier;
  }
  if (!CanSendInput()) return false;
  const QPoint screen = hostwin::GetAsyncInputQueries().cursorScreenPos();
  KeyEventRecord record;
  FillKeyEventRecord(virtualKey, modifiers, state, record, screen.x(), screen.y());
  GetDrawingViewServices().receiveKeyEvent(record);
  return true;
}

// --- Mouse ------------------------------------------------------------------

void CPlanoraView::DispatchMouseMessage(const hostwin::HostMouseMessage& m) {
  switch (m.message) {
    case kMsgMouseMove: OnMouseMove(m.x, m.y, m.flags, m.time); break;
    case kMsgLButtonDown: OnLButtonDown(m.x, m.y, m.flags, m.time); break;
    case kMsgLButtonUp: OnLButtonUp(m.x, m.y, m.flags, m.time); break;
    case kMsgLButtonDblClk: OnLButtonDblClk(m.x, m.y, m.flags, m.time); break;
    case kMsgMButtonDown: OnMButtonDown(m.x, m.y, m.flags, m.time); break;
    case kMsgMButtonUp: OnMButtonUp(m.x, m.y, m.flags, m.time); break;
    case kMsgXButtonDown: OnXButtonDown(m.x, m.y, m.flags, m.time); break;
    default: break;  // the right button reaches the program as the context menu only
  }
}

void CPlanoraView::DispatchMouseEvent(QMouseEvent* event) {
  hostwin::HostMouseMessage m;
  if (hostwin::TranslateMouseEvent(*event, m)) DispatchMouseMessage(m);
  event->accept();
}

void CPlanoraView::mousePressEvent(QMouseEvent* event) { DispatchMouseEvent(event); }

void CPlanoraView::mouseDoubleClickEvent(QMouseEvent* event) { DispatchMouseEvent(event); }

void CPlanoraView::mouseReleaseEvent(QMouseEvent* event) { DispatchMouseEvent(event); }

void CPlanoraView::mouseMoveEvent(QMouseEvent* event) {
  UpdateCursor();
  DispatchMouseEvent(event);
}

void CPlanoraView::UpdateCursor() {
  // Context help shows the help cursor; otherwise the program's current
  // cursor, or the arrow when it has none.
  if (CMainFrame::IsContextHelpMode()) {
    setCursor(Qt::WhatsThisCursor);
    return;
  }
  QCursor cursor;
  if (GetDrawingViewServices().currentCursor(cursor)) {
    setCursor(cursor);
  } else {
    unsetCursor();
  }
}

void CPlanoraView::leaveEvent(QEvent* event) {
  OnMouseLeave();
  QWidget::leaveEvent(event);
}

void CPlanoraView::contextMenuEvent(QContextMenuEvent* event) {
  const hostwin::HostMouseMessage m = hostwin::TranslateContextMenuEvent(*event);
  OnContextMenu(m.x, m.y, m.time);
  event->accept();
}

void CPlanoraView::wheelEvent(QWheelEvent* event) {
  hostwin::HostWheelMessage m;
  if (hostwin::TranslateWheelEvent(*event, m)) {
    // Fine wheels and touchpads send parts of a notch: a step is taken for
    // each whole notch, the rest waits for more in the same direction.
    if ((fWheelRemainder > 0 && m.delta < 0) || (fWheelRemainder < 0 && m.delta > 0)) fWheelRemainder = 0;
    fWheelRemainder += m.delta;
    while (fWheelRemainder >= kWheelNotch || fWheelRemainder <= -kWheelNotch) {
      const int notch = fWheelRemainder > 0 ? kWheelNotch : -kWheelNotch;
      fWheelRemainder -= notch;
      OnMouseWheel(m.flags, notch, m.globalPos);
    }
  }
  event->accept();
}

void CPlanoraView::ReleaseCapture() {
  // The host holds the mouse for the widget while a button is down; the
  // view takes no grab of its own, so there is nothing more to release.
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void CPlanoraView::OnLButtonDown(int x, int y, uint16_t flags, int32_t time) {
  fLeftButtonDown = true;
  SendMouseEvent(kMsgLButtonDown, x, y, time, flags);
}

void CPlanoraView::OnLButtonUp(int x, int y, uint16_t flags, int32_t time) {
  ReleaseCapture();
  fLeftButtonDown = false;
  if (fAutoScrollState != kAutoScrollOff) UpdateAutoScroll(QPoint(x, y));
  SendMouseEvent(kMsgLButtonUp, x, y, time, flags);
}

void CPlanoraView::OnLButtonDblClk(int x, int y, uint16_t flags, int32_t time) {
  SendMouseEvent(kMsgLButtonDblClk, x, y, time, flags);
}

void CPlanoraView::OnMButtonDown(int x, int y, uint16_t flags, int32_t time) {
  if (!fMiddleButtonDown) SendMouseEvent(kMsgMButtonDown, x, y, time, flags);
}

void CPlanoraView::OnMButtonUp(int x, int y, uint16_t flags, int32_t time) {
  // A release whose press was not sent (input was dropped then) would end a
  // pan that never began.
  if (fMiddleButtonDown) SendMouseEvent(kMsgMButtonUp, x, y, time, flags);
}

void CPlanoraView::OnXButtonDown(int x, int y, uint16_t flags, int32_t time) {
  SendMouseEvent(kMsgXButtonDown, x, y, time, flags);
}

void CPlanoraView::OnMouseMove(int x, int y, uint16_t flags, int32_t time) {
  if (!fTrackingLeave) {
    fTrackingLeave = true;
    SendMouseEvent(kMsgCursorEnter, x, y, time, 0);
    // The middle button was released outside the view.
    if (fMiddleButtonDown && !hostwin::GetAsyncInputQueries().middleButtonDown()) {
      SendMouseEvent(kMsgMButtonUp, x, y, time, flags);
    }
  }
  if (fAutoScrollState != kAutoScrollOff) UpdateAutoScroll(QPoint(x, y));
  if (fAutoScrollState != kAutoScrollRunning) SendMouseEvent(kMsgMouseMove, x, y, time, flags);
}

void CPlanoraView::OnMouseLeave() {
  fTrackingLeave = false;
  if (fAutoScrollState == kAutoScrollRunning && !fLeftButtonDown) StopAutoScroll();
  SendMouseEvent(kMsgMouseLeave, -1, -1, 0, 0);
}

void CPlanoraView::OnCursorEnterMessage(int x, int y, uint16_t flags) {
  SendMouseEvent(kMsgCursorEnter, x, y, 0, flags);
}

void CPlanoraView::OnCursorLeaveMessage(uint16_t flags) {
  if (fAutoScrollState == kAutoScrollRunning && !fLeftButtonDown) StopAutoScroll();
  SendMouseEvent(kMsgCursorLeave, -1, -1, 0, flags);
}

void CPlanoraView::OnContextMenu(int x, int y, int32_t time) { SendMouseEvent(kMsgContextMenu, x, y, time, 0); }

bool CPlanoraView::OnMouseWheel(uint16_t flags, int delta, QPoint screen) {
  DrawingViewServices& services = GetDrawingViewServices();
  const bool wheelZooms = services.getProgramVariableInt(kProgramVariableMouseWheelZooms) != 0;
  const bool ctrl = (flags & kMKControl) != 0;
  const bool shift = (flags & kMKShift) != 0;
  const bool zoom = wheelZooms ? (!ctrl && !shift) : ctrl;
  const QPoint client = mapFromGlobal(screen);
  if (fMiddleButtonDown) return true;
  if (zoom) {
    if (fDocumentWindow != nullptr) services.zoomAtPoint(fDocumentWindow, delta > 0, client.x(), client.y());
    return true;
  }
  const bool vertical = wheelZooms ? ctrl : !shift;
  fWheelScrolling = true;
  if (vertical) {
    OnVScroll(delta >= 0 ? kSBLineUp : kSBLineDown, 0);
  } else {
    OnHScroll(delta <= 0 ? kSBLineLeft : kSBLineRight, 0);
  }
  fWheelScrolling = false;
  return true;
}

// --- Auto-scroll ------------------------------------------------------------

void CPlanoraView::SetAutoScrollArmed(bool on) {
  if (on) {
    if (fAutoScrollState == kAutoScrollRunning) StopAutoScroll();
    fAutoScrollState = kAutoScrollArmed;
    return;
  }
  StopAutoScroll();
  ReleaseCapture();
  fAutoScrollState = kAutoScrollOff;
}

void CPlanoraView::UpdateAutoScroll(QPoint point) {
  const int left = 0;
  const int top = 0;
  const int right = width();
  const int bottom = height();
  const int x = point.x();
  const int y = point.y();
  const QRect inner(left + kAutoScrollBand, top + kAutoScrollBand, right - 2 * kAutoScrollBand,
                    bottom - 2 * kAutoScrollBand);
  if (inner.contains(point)) {
    if (fAutoScrollState == kAutoScrollRunning) StopAutoScroll();
    return;
  }
  int dirX = 0;
  int dirY = 0;
  int depthX = 0;
  int depthY = 0;
  if (fLeftButtonDown) {
    if (x < left + kAutoScrollBand) {
      dirX = -1;
      depthX = left - x + kAutoScrollBand;
    } else if (x > right - kAutoScrollBand && right > kAutoScrollBand) {
      dirX = 1;
      depthX = x - right + kAutoScrollBand;
    }
    if (y < top + kAutoScrollBand) {
      dirY = -1;
      depthY = top - y + kAutoScrollBand;
    } else if (y > bottom - kAutoScrollBand && bottom > kAutoScrollBand) {
      dirY = 1;
      depthY = y - bottom + kAutoScrollBand;
    }
  } else {
    // Bands of 15 pixels along the edges and squares of 30 in the corners.
    constexpr int kCorner = 2 * kAutoScrollBand;
    const bool nearTop = y < top + kCorner;
    const bool nearBottom = y >= bottom - kCorner;
    const bool nearLeft = x < left + kCorner;
    const bool nearRight = x >= right - kCorner;
    if (x < left + kAutoScrollBand || (nearLeft && (nearTop || nearBottom))) {
      dirX = -1;
      depthX = left - x + kAutoScrollBand;
    } else if (x >= right - kAutoScrollBand || (nearRight && (nearTop || nearBottom))) {
      dirX = 1;
      depthX = x - right + kAutoScrollBand;
    }
    if (y < top + kAutoScrollBand || (nearTop && (nearLeft || nearRight))) {
      dirY = -1;
      depthY = top - y + kAutoScrollBand;
    } else if (y >= bottom - kAutoScrollBand || (nearBottom && (nearLeft || nearRight))) {
      dirY = 1;
      depthY = y - bottom + kAutoScrollBand;
    }
  }
  const int depth = std::clamp(std::max(depthX, depthY), 0, kAutoScrollBand);
  const int span = std::min(right - left, bottom - top);
  const double speed = static_cast<double>(depth) / kAutoScrollBand * span * 0.125 + 10.0;
  fAutoScrollStepX = static_cast<int32_t>(speed * dirX);
  fAutoScrollStepY = static_cast<int32_t>(speed * dirY);
  if (fAutoScrollState == kAutoScrollArmed) {
    StartAutoScroll();
    fAutoScrollState = kAutoScrollRunning;
  }
}

void CPlanoraView::StartAutoScroll() {
  fAutoScrollTimer1.stop();
  fAutoScrollTimer2.stop();
  fAutoScrollTimer1.start();
  fAutoScrollTimer2.start();
  gAutoScrollViewOfInput = this;
  gAutoScrollDelayTicks = 2;
}

void CPlanoraView::StopAutoScroll() {
  fAutoScrollTimer1.stop();
  fAutoScrollTimer2.stop();
  if (fAutoScrollState == kAutoScrollRunning) fAutoScrollState = kAutoScrollArmed;
  if (gAutoScrollViewOfInput == this) gAutoScrollViewOfInput = nullptr;
}

void CPlanoraView::AutoScrollTick() {
  if (gAutoScrollDelayTicks > 0) {
    --gAutoScrollDelayTicks;
    return;
  }
  if (fDocumentWindow == nullptr) return;
  GetDrawingViewServices().scrollBy(fDocumentWindow, PixelsToWorld(fAutoScrollStepX), PixelsToWorld(-fAutoScrollStepY),
                                    0);
}

void CPlanoraView::AutoScrollWatch() {
  const QPoint cursor = mapFromGlobal(hostwin::GetAsyncInputQueries().cursorScreenPos());
  if (!rect().contains(cursor)) return;
  if (!hostwin::GetAsyncInputQueries().leftButtonDown() && fLeftButtonDown) {
    ReleaseCapture();
    fLeftButtonDown = false;
  }
  if (!fLeftButtonDown) StopAutoScroll();
}

// --- Keys and typed text ----------------------------------------------------

bool CPlanoraView::event(QEvent* event) {
  // Tab is a key of the drawing, not a move to the next control.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void CPlanoraView::keyPressEvent(QKeyEvent* event) {
  hostwin::HostKeyMessage m;
  if (!hostwin::TranslateKeyEvent(*event, m)) {
    event->ignore();
    return;
  }
  OnKeyMessage(m);
  if (m.message == hostwin::kMsgSysKeyDown && m.virtualKey != kVKMenu &&
      !GetDrawingViewServices().isTextEditorActive()) {
    event->ignore();  // menu keys go on to the menus
    return;
  }
  if (m.message == hostwin::kMsgKeyDown && !event->text().isEmpty()) {
    OnChar(event->text().toStdU16String(), 1);
  }
  event->accept();
}

void CPlanoraView::keyReleaseEvent(QKeyEvent* event) {
  hostwin::HostKeyMessage m;
  if (!hostwin::TranslateKeyEvent(*event, m)) {
    event->ignore();
    return;
  }
  OnKeyMessage(m);
  event->accept();
}

void CPlanoraView::OnKeyMessage(const hostwin::HostKeyMessage& m) {
  DrawingViewServices& services = GetDrawingViewServices();
  // Keypad Enter is the Separator key.
  const int vk = (m.virtualKey == kVKReturn && m.extended) ? kVKSeparator : m.virtualKey;
  switch (m.message) {
    case hostwin::kMsgKeyDown:
      SendKeyEvent(vk, m.previousDown ? kKeyStateRepeat : kKeyStatePressed, m.modifiers);
      if (gEditorWantsAccelerator) {
        gEditorWantsAccelerator = false;
        if (hostwin::GetAsyncInputQueries().controlDown()) services.translateAccelerator(vk);
      }
      break;
    case hostwin::kMsgKeyUp:
      if (m.previousDown) SendKeyEvent(vk, kKeyStateReleased, m.modifiers);
      break;
    case hostwin::kMsgSysKeyDown:
      if (services.isTextEditorActive()) {
        // Alt with keypad digits types a character code.
        if (vk == kVKMenu) {
          gAltCodeValue = 0;
        } else if (vk >= kVKNumpad0 && vk <= kVKNumpad9) {
          gAltCodeValue = static_cast<uint16_t>(gAltCodeValue * 10 + (vk - kVKNumpad0));
        }
        break;
      }
      if (vk == kVKMenu) SendKeyEvent(kVKMenu, m.previousDown ? kKeyStateRepeat : kKeyStatePressed, m.modifiers);
      break;
    case hostwin::kMsgSysKeyUp:
      if (vk != kVKMenu) break;
      if (gAltCodeValue != 0 && services.isTextEditorActive()) {
        services.insertEditorText(std::u16string(1, static_cast<char16_t>(gAltCodeValue)), false);
        // No stand-in character follows the code here, so the code ends now.
        gAltCodeValue = 0;
        break;
      }
      SendKeyEvent(kVKMenu, kKeyStateReleased, m.modifiers);
      break;
    default:
      break;
  }
}

void CPlanoraView::OnChar(const std::u16string& text, int repeat) {
  if (!GetDrawingViewServices().isTextEditorActive()) return;
  for (char16_t c : text) {
    if (c < 32 || c == 127) continue;
    if (gAltCodeValue != 0 && (c == u'?' || c == 149)) {
      gAltCodeValue = 0;
      continue;
    }
    fTypedText.append(static_cast<size_t>(std::max(repeat, 1)), c);
  }
  // Characters typed together reach the editor as one text: the text goes
  // out once the events already queued have been handled.
  if (!fTypedText.empty() && !fTypedTextFlushPending) {
    fTypedTextFlushPending = true;
    QTimer::singleShot(0, this, &CPlanoraView::FlushTypedText);
  }
}

void CPlanoraView::FlushTypedText() {
  fTypedTextFlushPending = false;
  if (fTypedText.empty()) return;
  std::u16string text;
  text.swap(fTypedText);
  if (GetDrawingViewServices().isTextEditorActive()) GetDrawingViewServices().insertEditorText(text, false);
}

// --- Input method -----------------------------------------------------------

void CPlanoraView::FollowTextEditor() {
  const bool editing = GetDrawingViewServices().isTextEditorActive();
  if (testAttribute(Qt::WA_InputMethodEnabled) == editing) return;
  setAttribute(Qt::WA_InputMethodEnabled, editing);
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void CPlanoraView::inputMethodEvent(QInputMethodEvent* event) {
  DrawingViewServices& services = GetDrawingViewServices();
  if (!services.isTextEditorActive()) {
    event->ignore();
    return;
  }
  // The text being composed goes to the editor as it changes; the result
  // goes in and ends the composition.
  if (!event->preeditString().isEmpty()) services.insertEditorText(event->preeditString().toStdU16String(), true);
  if (!event->commitString().isEmpty()) {
    services.insertEditorText(event->commitString().toStdU16String(), true);
    services.endEditorComposition();
  } else if (event->preeditString().isEmpty()) {
    services.endEditorComposition();
  }
  event->accept();
}

QVariant CPlanoraView::inputMethodQuery(Qt::InputMethodQuery query) const {
  DrawingViewServices& services = GetDrawingViewServices();
  switch (query) {
    case Qt::ImEnabled:
      return services.isTextEditorActive();
    case Qt::ImCursorRectangle:
      // The candidate window goes to the editor's caret.
      return QRect(services.editorCaretPoint(), QSize(1, 1));
    default:
      return QWidget::inputMethodQuery(query);
  }
}
