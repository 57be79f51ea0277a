#include "host/win/WindowProcedures.h"

#include "foundation/views/ViewEvents.h"
#include "foundation/platform/PlatformWindows.h"
#include "foundation/platform/PortBridge.h"
#include "host/gdi/PadImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

QPointer<QWidget> gMainWindow;
// Set from outside while the next Return ends an input-method composition.
uint8_t gReturnFromIME = 0;

TView* ViewOf(QWidget* w) { return w ? GetViewOfWindow(NativeOf(w)) : nullptr; }
int IdOf(QWidget* w) { return w ? NativeControlId(NativeOf(w)) : 0; }
bool InPalette(QWidget* w) { return IsInPalette(NativeOf(w)) || IsToolWindow(NativeOf(w)); }

bool Send(QWidget* w, int16_t code, intptr_t value = 0) { return DispatchViewEvent(ViewOf(w), code, value); }

bool SendMouse(QWidget* w, int16_t code, const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  uint16_t flags = 0;
  if (e->modifiers() & Qt::ControlModifier) flags |= 0x08;
  if (e->modifiers() & Qt::ShiftModifier) flags |= 0x04;
  if (e->buttons() & Qt::LeftButton) flags |= 0x01;
  return DispatchViewMouseEvent(ViewOf(w), code, NativeOf(w), flags, Point16{int16_t(p.y()), int16_t(p.x())});
}

bool IsArrow(int vk) { return vk >= 37 && vk <= 40; }

bool IsListKind(int id) { return id == kControlListBox || id == kControlListControl; }

// The tab control of a control: itself, the one whose page holds it, or
// the one its window keeps; none.
QTabWidget* TabControlOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget()) {
    if (IdOf(w) == kControlTabControl) return qobject_cast<QTabWidget*>(w);
    if (w->isWindow()) return qobject_cast<QTabWidget*>(WidgetOf(DialogTabControl(NativeOf(w))));
  }
  return nullptr;
}

// Makes a control's port current for a scope.
class TControlPortScope {
 public:
  explicit TControlPortScope(QWidget* control) : fSaved(BridgeGetPort()) {
    if (TPort port = NativeWindowPort(NativeOf(control))) BridgeSetPort(port);
  }
  ~TControlPortScope() { BridgeSetPort(fSaved); }
  TControlPortScope(const TControlPortScope&) = delete;
  TControlPortScope& operator=(const TControlPortScope&) = delete;

 private:
  TPort fSaved;
};

// The focus frame of an owner-drawn item, inside its rectangle.
void FrameItemFocus(const Rect16& r, int insetTopLeft, int insetBottomRight) {
  const Rect16 inner{int16_t(r.top + insetTopLeft), int16_t(r.left + insetTopLeft),
                     int16_t(r.bottom - insetBottomRight), int16_t(r.right - insetBottomRight)};
  BridgeFrameFocusRect(inner, true, 0xFFFF, 0xFFFF, 0xFFFF);
}

// The procedure of one control kind.
class TWindowProcedure : public QObject {
 public:
  explicit TWindowProcedure(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return false;
    const int id = IdOf(w);
    switch (event->type()) {
      case QEvent::FocusIn:
        if (id == kControlEditText)
          if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
        if (TView* view = ViewOf(w)) view->FocusNotify(true);
        Send(w, kViewEventFocusGained);
        return false;
      case QEvent::FocusOut:
        if (TView* view = ViewOf(w)) view->FocusNotify(false);
        Send(w, kViewEventFocusLost);
        return false;
      case QEvent::MouseMove:
        if (w->isWindow()) {
          UpdateHelpAtPoint(static_cast<QMouseEvent*>(event)->position().toPoint(), w);
          return false;
        }
        if (id == kControlCustomWidget || (id == kControlSlider && (static_cast<QMouseEvent*>(event)->buttons())))
          SendMouse(w, kMouseEventDrag, static_cast<QMouseEvent*>(event));
        Send(w, kViewEventMouseOver, intptr_t(w));
        return false;
      case QEvent::MouseButtonPress:
        if (id == kControlCustomWidget || id == kControlSlider)
          SendMouse(w, kMouseEventDown, static_cast<QMouseEvent*>(event));
        else if (IsListKind(id))
          SendMouse(w, kMouseEventClick, static_cast<QMouseEvent*>(event));
        else if (id == kControlEditText)
          Send(w, kViewEventClick);
        return false;
      case QEvent::MouseButtonRelease:
        if (id == kControlCustomWidget || id == kControlSlider)
          SendMouse(w, kMouseEventUp, static_cast<QMouseEvent*>(event));
        return false;
      case QEvent::MouseButtonDblClick:
        if (id == kControlCustomWidget || IsListKind(id))
          SendMouse(w, kMouseEventDoubleClick, static_cast<QMouseEvent*>(event));
        else if (IsOwnerDrawn(NativeOf(w)))
          Send(w, kViewEventDoubleClick);
        return false;
      case QEvent::Move:
        if (w->isWindow()) Send(w, kViewEventMoved);
        return false;
      case QEvent::Resize:
        if (w->isWindow()) {
          // The size grip keeps to the bottom-right corner, under the controls.
          if (QWidget* grip = WidgetOf(DialogSizeGrip(NativeOf(w)))) {
            grip->move(std::max(w->width() - kSizeGripSize, 0), std::max(w->height() - kSizeGripSize, 0));
            grip->lower();
          }
          Send(w, kViewEventResized, intptr_t(w));
        }
        return false;
      case QEvent::Close:
        if (w->isWindow() && ModalDialogHooks().cancelFromClose) {
          ModalDialogHooks().cancelFromClose(ViewOf(w));
          event->ignore();
          return true;
        }
        return false;
      case QEvent::KeyPress: return KeyDown(w, id, *static_cast<QKeyEvent*>(event));
      case QEvent::ShortcutOverride: {
        // Keys the procedures handle must reach them, not a shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) event->accept();
        return false;
      }
      default: return false;
    }
  }

 private:
  bool KeyDown(QWidget* w, int id, const QKeyEvent& e) {
    const int vk = VirtualKeyOf(e);
    const bool ctrl = e.modifiers() & Qt::ControlModifier;
    const bool palette = InPalette(w);
    if (vk == 9) return HandleTabKey(w, e);
    switch (id) {
      case kControlEditText: return EditKey(w, e, vk, ctrl, palette);
      case kControlCustomWidget: {
        if (IsArrow(vk)) {
          if (!Send(w, kViewEventKey, vk)) PostToMain(e);
          return true;
        }
        if (ctrl && ForwardControlKey(w, e)) return true;
        if (Send(w, kViewEventKey, vk)) return true;
        if (vk == 27 && palette) {
          FocusMainWindow();
          return true;
        }
        return false;
      }
      case kControlListBox:
      case kControlListControl: {
        if (ctrl && (vk == 67 || vk == 86 || vk == 88)) {
          Send(w, kViewEventEditKey, vk);
          return true;
        }
        if (ctrl && ForwardControlKey(w, e)) return true;
        if (Send(w, kViewEventKey, vk)) return true;
        if (palette) {
          if (vk == 13) {
            Send(w, kViewEventDoubleClick);
            return true;
          }
          if (vk == 27) {
            FocusMainWindow();
            return true;
          }
          return false;
        }
        return (vk == 13 || vk == 27) && HandleReturnOrEscape(w, vk);
      }
      case kControlComboBox:
      case kControlCheckBox:
      case kControlRadioButton:
      case kControlPushButton:
      case kControlOK:
      case kControlCancel:
      case kControlSlider: {
        if (ctrl && ForwardControlKey(w, e)) return true;
        if (palette) {
          if (vk != 13 && vk != 27 && vk != 32) PostToMain(e);
          if (vk == 27) {
            FocusMainWindow();
            return true;
          }
          return false;
        }
        if (vk == 13 && qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractButton*>(w)->isCheckable()) {
          SendItemCommand(GetDialogOfControl(w), id);
          return true;
        }
        return (vk == 13 || vk == 27) && HandleReturnOrEscape(w, vk);
      }
      default: return false;
    }
  }

  bool EditKey(QWidget* w, const QKeyEvent& e, int vk, bool ctrl, bool palette) {
    if (ctrl && (vk == 65 || vk == 67 || vk == 86 || vk == 88)) {
      if (vk == 65) {
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w)) text->selectAll();
      }
      Send(w, kViewEventEditKey, vk);
      return true;
    }
    if (ctrl && ForwardControlKey(w, e)) return true;
    if (IsArrow(vk)) return Send(w, kViewEventArrowKey, vk);
    const bool multiLine = qobject_cast<QPlainTextEdit*>(w) != nullptr;
    if (vk == 13 && gReturnFromIME) {
      // The Return that ends a composition presses nothing.
      gReturnFromIME = 0;
      return false;
    }
    if (vk == 13) {
      if (palette) {
        Send(w, kViewEventKey, 13);
        return true;
      }
      if (!multiLine) {
        SendItemCommand(GetDialogOfControl(w), kControlOK);
        return true;
      }
    }
    if (vk == 27) {
      // Ctrl+[ types the same character as Escape; it presses nothing.
      const bool typedAsBracket = ctrl || e.key() == Qt::Key_BracketLeft;
      if (palette) {
        if (!Send(w, kViewEventKey, 27)) FocusMainWindow();
        return true;
      }
      if (!typedAsBracket) {
        SendItemCommand(GetDialogOfControl(w), kControlCancel);
        return true;
      }
      return true;
    }
    return Send(w, kViewEventKey, e.text().isEmpty() ? vk : e.text().at(0).unicode());
  }

  void PostToMain(const QKeyEvent& e) {
    if (gMainWindow)
      QCoreApplication::postEvent(gMainWindow, new QKeyEvent(e.type(), e.key(), e.modifiers(), e.text()));
  }
};

}  // namespace

namespace {
constexpr const char* kFrameworkClasses[] = {"PCCUSTOMSTATICCLASS", "PCCustomWidgetClass", "PCListBoxClass",
                                             "PCMDEFPopUpClass",    "PCListControlClass",  "PCDialogViewClass"};
bool gClassRegistered[std::size(kFrameworkClasses)] = {};

// Shut-down takes back the two classes that hold the framework's windows.
void UnregisterFrameworkWindowClasses() {
  for (size_t i = 0; i < std::size(kFrameworkClasses); ++i)
    if (std::strcmp(kFrameworkClasses[i], "PCCustomWidgetClass") == 0 ||
        std::strcmp(kFrameworkClasses[i], "PCDialogViewClass") == 0)
      gClassRegistered[i] = false;
}
}  // namespace

void InitPlatformWindows(QWidget* mainWindow) {
  SetMainWindowForKeys(mainWindow);
  RegisterFrameworkWindowClasses();
}

bool RegisterFrameworkWindowClasses() {
  for (bool& registered : gClassRegistered) registered = true;
  PlatformWindowHooks().unregisterClasses = &UnregisterFrameworkWindowClasses;
  return true;
}

bool IsFrameworkWindowClassRegistered(const char* name) {
  for (size_t i = 0; i < std::size(kFrameworkClasses); ++i)
    if (name && std::strcmp(kFrameworkClasses[i], name) == 0) return gClassRegistered[i];
  return false;
}

void SetMainWindowForKeys(QWidget* mainWindow) { gMainWindow = mainWindow; }
QWidget* MainWindowForKeys() { return gMainWindow; }

int VirtualKeyOf(const QKeyEvent& e) {
  const int key = e.key();
  if (e.modifiers() & Qt::KeypadModifier && key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_F1: return 112;
    default: return 0;
  }
}

bool ForwardControlKey(QWidget*, const QKeyEvent& e) {
  if (!(e.modifiers() & Qt::ControlModifier)) return false;
  static const int kKept[] = {1, 3, 9, 13, 22, 24, 26, 35, 36, 37, 38, 39, 40, 65, 67, 86, 88, 90, 97, 99, 103, 105};
  const int vk = VirtualKeyOf(e);
  if (std::find(std::begin(kKept), std::end(kKept), vk) != std::end(kKept)) return false;
  if (!gMainWindow) return false;
  QCoreApplication::postEvent(gMainWindow, new QKeyEvent(e.type(), e.key(), e.modifiers(), e.text()));
  return true;
}

QWidget* GetDialogOfControl(QWidget* control) {
  // The window of the control, also from a page of a tab control.
  return control && !control->isWindow() ? control->window() : nullptr;
}

QWidget* NextTabItem(QWidget* tabControl, QWidget* parent, QWidget* control, bool forward) {
  QWidget* top = control ? control->window() : parent;
  if (!top) return nullptr;
  QWidget* start = control ? control : top;
  QWidget* w = start;
  for (int guard = 0; guard < 10000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == start) break;
    if (w->window() != top || w == top || w == tabControl) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
  }
  return nullptr;
}

bool HandleTabKey(QWidget* control, const QKeyEvent& e) {
  if (VirtualKeyOf(e) != 9) return false;
  const bool shift = (e.modifiers() & Qt::ShiftModifier) || e.key() == Qt::Key_Backtab;
  QTabWidget* tabs = TabControlOf(control);
  if (e.modifiers() & Qt::ControlModifier) {
    if (tabs && tabs->count() > 0) {
      const int n = tabs->count();
      // The tab control's procedure tells its view of the new page.
      tabs->setCurrentIndex(((tabs->currentIndex() + (shift ? -1 : 1)) % n + n) % n);
    }
    return true;
  }
  if (qobject_cast<QPlainTextEdit*>(control) && !InPalette(control)) return true;
  QWidget* next = NextTabItem(tabs, control ? control->parentWidget() : nullptr, control, !shift);
  if (next && next != control) next->setFocus(shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  return true;
}

void SendItemCommand(QWidget* dialog, int controlId) {
  if (!dialog) return;
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    if (IdOf(child) != controlId) continue;
    if (controlId == kControlOK || controlId == kControlCancel) {
      if (!IsToolWindow(NativeOf(child))) Send(child, kViewEventClick);
    } else {
      Send(child, kViewEventClick);
    }
    return;
  }
}

bool HandleReturnOrEscape(QWidget* control, int character) {
  QWidget* dialog = GetDialogOfControl(control);
  const int item = character == 13 ? kControlOK : character == 27 ? kControlCancel : 0;
  if (!dialog || !item) return false;
  for (QWidget* child : dialog->findChildren<QWidget*>())
    if (IdOf(child) == item) {
      SendItemCommand(dialog, item);
      return true;
    }
  return false;
}

bool FocusMainWindow() {
  if (!gMainWindow) return false;
  gMainWindow->activateWindow();
  gMainWindow->setFocus(Qt::OtherFocusReason);
  return true;
}

void TogglePaletteCollapsed(QWidget* window) {
  if (!window) return;
  const uint32_t stored = window->property("OrigPaletteSize").toUInt();
  if (stored != 0) {
    window->setProperty("OrigPaletteSize", 0);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(int(stored >> 16), int(stored & 0xFFFF));
    return;
  }
  window->setProperty("OrigPaletteSize", uint32_t(window->width()) << 16 | uint32_t(window->height() & 0xFFFF));
  // Down to the caption: the frame's height less the client's, and no resizing.
  const int caption = std::max(0, window->frameGeometry().height() - window->height());
  window->setFixedSize(window->width(), std::max(caption, 1));
}

void InstallWindowProcedure(QWidget* widget) {
  if (!widget || widget->property("WindowProcedure").toBool()) return;
  widget->setProperty("WindowProcedure", true);
  auto* procedure = new TWindowProcedure(widget);
  widget->installEventFilter(procedure);
  TView* view = ViewOf(widget);
  const int id = IdOf(widget);
  // What the controls report as commands.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QObject::connect(button, &QAbstractButton::clicked, procedure, [widget, id] {
      const bool click = id == kControlOK || id == kControlCancel || IsOwnerDrawn(NativeOf(widget));
      Send(widget, click ? kViewEventClick : kViewEventValueChanged);
    });
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    QObject::connect(line, &QLineEdit::textEdited, procedure, [widget] { Send(widget, kViewEventValueChanged); });
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
    QObject::connect(text, &QPlainTextEdit::textChanged, procedure, [widget] { Send(widget, kViewEventValueChanged); });
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    QObject::connect(list, &QListWidget::currentRowChanged, procedure,
                     [widget] { Send(widget, kViewEventValueChanged); });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QObject::connect(combo, &QComboBox::activated, procedure, [widget] { Send(widget, kViewEventClick); });
  } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
    QObject::connect(slider, &QSlider::valueChanged, procedure, [widget] { NotifySliderTracking(widget); });
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    QObject::connect(tabs, &QTabWidget::currentChanged, procedure,
                     [widget](int page) { Send(widget, kViewEventTabPage, page); });
  }
  (void)view;
}

TWindowProcedureHooks& WindowProcedureHooks() {
  static TWindowProcedureHooks hooks;
  return hooks;
}

bool DrawOwnerDrawnItem(QWidget* control, const TOwnerDrawRequest& request) {
  const int id = IdOf(control);
  const TWindowProcedureHooks& hooks = WindowProcedureHooks();
  TView* view = ViewOf(control);
  if (!view) return false;
  const bool button = id == kControlCancel || id == kControlCheckBox || id == kControlRadioButton ||
                      id == kControlPushButton;
  if (button && request.controlType == kOwnerDrawButton) {
    if (!hooks.drawButtonItem) return false;
    TControlPortScope port(control);
    hooks.drawButtonItem(view, (request.action & kOwnerDrawSelection) != 0, request.selected);
    if (request.focused) FrameItemFocus(request.rect, 3, 4);
    return true;
  }
  if (id == kControlListBox && request.controlType == kOwnerDrawList) {
    if (!hooks.drawListItem) return false;
    TControlPortScope port(control);
    if (request.item < 0 || request.action == kOwnerDrawFocus) {
      FrameItemFocus(request.rect, 0, 0);
    } else if (request.action == kOwnerDrawEntire || request.action == kOwnerDrawSelection) {
      hooks.drawListItem(view, request.item, request.rect, request.selected);
      if (request.focused) FrameItemFocus(request.rect, 0, 0);
    }
    return true;
  }
  return false;
}

bool MeasureOwnerDrawnItem(QWidget* control, TOwnerMeasureRequest* request) {
  if (!request) return false;
  const int id = IdOf(control);
  if (id == kControlCancel || id == kControlPushButton) {
    request->width = 20;
    request->height = 20;
    return false;
  }
  if (id == kControlListBox && request->controlType == kOwnerDrawList && WindowProcedureHooks().listRowSize)
    return WindowProcedureHooks().listRowSize(ViewOf(control), &request->width, &request->height);
  return false;
}

void UpdateHelpAtPoint(QPoint point, QWidget* window) {
  if (!window) return;
  // The nearest control with a view under the point, else the window's own view.
  QWidget* under = window->childAt(point);
  while (under && under != window && !ViewOf(under)) under = under->parentWidget();
  TView* view = under && under != window ? ViewOf(under) : nullptr;
  if (!view && under) view = ViewOf(window);
  if (view) {
    DispatchViewEvent(view, kViewEventMouseOver, intptr_t(under));
  } else if (WindowProcedureHooks().stampActivity) {
    WindowProcedureHooks().stampActivity();
  }
}

void NotifySliderTracking(QWidget* trackbar) { Send(trackbar, kViewEventValueChanged); }

namespace {

// The window of a menu pop-up: it draws through its record and closes on
// Escape, on losing the focus, or when a choice is made.
class TMenuPopUp : public QWidget {
 public:
  TMenuPopUp(QWidget* parent, TMenuDefinitionRecord* record)
      : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), fParent(parent), fRecord(record) {
    setProperty("WinMDEFPtr", QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(record))));
  }
  ~TMenuPopUp() override { fRecord->open = false; }  // its port goes with the window
  void Close() {
    fRecord->open = false;
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    TPort port = AssociateNativeWindowPort(NativeOf(this));
    if (!port || !fRecord->draw) return;
    ResizeWindowPort(port, int16_t(width()), int16_t(height()));
    {
      const TPort saved = BridgeGetPort();
      BridgeSetPort(port);
      fRecord->draw(fRecord, port);
      BridgeSetPort(saved);
    }
    QPainter painter(this);
    if (const QImage* image = PadImageOf(WindowPortPad(port))) painter.drawImage(0, 0, *image);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) Close();
  }
  void hideEvent(QHideEvent*) override { fRecord->open = false; }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint inParent = fParent->mapFromGlobal(e->globalPosition().toPoint());
    const Point16 at{int16_t(inParent.y()), int16_t(inParent.x())};
    const Rect16& opening = fRecord->openingRect;
    // The release of the click that opened the menu keeps it open.
    if (fOpeningClick && at.v >= opening.top && at.v < opening.bottom && at.h >= opening.left &&
        at.h < opening.right) {
      fOpeningClick = false;
      return;
    }
    fOpeningClick = false;
    if (fRecord->choose) fRecord->choose(fRecord, at);
    Close();
  }

 private:
  QWidget* fParent;
  TMenuDefinitionRecord* fRecord;
  bool fOpeningClick = true;
};

}  // namespace

int RunMenuDefinitionPopUp(QWidget* parent, const Rect16& rect, TMenuDefinitionRecord* record) {
  if (!parent || !record) return 0;
  record->open = true;
  {
    TMenuPopUp popUp(parent, record);
    // The rectangle grown by the border, on the screen.
    const QPoint topLeft = parent->mapToGlobal(QPoint(rect.left, rect.top));
    popUp.setGeometry(topLeft.x() - 1, topLeft.y() - 1, rect.right - rect.left + 2, rect.bottom - rect.top + 2);
    popUp.show();
    popUp.setFocus(Qt::PopupFocusReason);
    while (record->open && popUp.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  record->open = false;
  return 0;
}

TModalDialogHooks& ModalDialogHooks() {
  static TModalDialogHooks hooks;
  return hooks;
}

namespace {

// Ends the modal loop on Escape and asks for help on F1.
class TModalKeys : public QObject {
 public:
  explicit TModalKeys(QWidget* window) : fWindow(window) {}
  bool Escaped() const { return fEscaped; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || w->window() != fWindow) return false;
    const int vk = VirtualKeyOf(*static_cast<QKeyEvent*>(event));
    if (vk == 27) fEscaped = true;
    if (vk == 112 && ModalDialogHooks().showHelp) {
      ModalDialogHooks().showHelp(ViewOf(fWindow));
      return true;
    }
    return false;
  }

 private:
  QWidget* fWindow;
  bool fEscaped = false;
};

}  // namespace

void InitDialogWindow(QWidget* window) {
  if (window && !IsToolWindow(NativeOf(window))) window->show();
}

bool RunModalDialogStep(QWidget* window) {
  if (!window) return false;
  TModalKeys keys(window);
  qApp->installEventFilter(&keys);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  qApp->removeEventFilter(&keys);
  // The loop goes on while the dialog has no result yet.
  TView* view = ViewOf(window);
  return !keys.Escaped() && ModalDialogHooks().isDialogRunning && ModalDialogHooks().isDialogRunning(view);
}

void RunModalDialogLoop(QWidget* window) {
  if (!window) return;
  InitDialogWindow(window);
  window->show();
  // The tools hear that the modifier keys changed: none are down for them now.
  if (ModalDialogHooks().modifiersChanged) ModalDialogHooks().modifiersChanged();
  if (!ModalDialogHooks().isDialogRunning || !ModalDialogHooks().isDialogRunning(ViewOf(window))) return;
  while (RunModalDialogStep(window)) {
  }
}

uint8_t IsReturnKeyFromIME(int32_t flag) {
  gReturnFromIME = uint8_t(flag & 0xFF);
  return gReturnFromIME;
}
