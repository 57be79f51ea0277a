#include "host/win/NativeControls.h"

#include "foundation/views/ViewEvents.h"

#include "foundation/platform/PortBridge.h"
#include "foundation/strings/CharacterSets.h"
#include "host/gdi/PadImages.h"
#include "host/system/TextEncoding.h"
#include "host/win/WindowProcedures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QSlider>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

int gTextHeight = 16;

constexpr const char* kViewProperty = "TViewPtr";
constexpr const char* kIdProperty = "ControlId";
constexpr const char* kPortProperty = "PlanoraPort";
constexpr const char* kOwnerDrawnProperty = "OwnerDrawn";
constexpr const char* kSortedRowsProperty = "SortedRows";
// The slots of a dialog window: its tab control and its size grip.
constexpr const char* kTabControlSlot = "TabControlSlot";
constexpr const char* kSizeGripSlot = "SizeGripSlot";

QVariant PointerValue(const void* p) { return QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(p))); }
QWidget* WidgetProperty(const QWidget* w, const char* name) {
  return w ? reinterpret_cast<QWidget*>(w->property(name).value<qulonglong>()) : nullptr;
}

// Internal text as the host's, at most 255 characters.
QString HostText(const char* text) {
  if (!text) return QString();
  return ToHostText(std::string(text, std::min<size_t>(std::strlen(text), 255)));
}

TPort PortProperty(QWidget* w) {
  return w ? reinterpret_cast<TPort>(w->property(kPortProperty).value<qulonglong>()) : nullptr;
}

// A custom widget shows what the framework draws into its port.
class TCustomWidget : public QWidget {
 public:
  TCustomWidget(QWidget* parent, bool takesFocus) : QWidget(parent), fTakesFocus(takesFocus) {}
  bool TakesFocus() const { return fTakesFocus; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The view draws itself into the port first.
    DispatchViewEvent(GetViewOfWindow(NativeOf(this)), kViewEventDraw, 0);
    const QImage* image = PadImageOf(WindowPortPad(PortProperty(this)));
    QPainter p(this);
    if (image) p.drawImage(0, 0, *image);
  }
  void resizeEvent(QResizeEvent*) override {
    if (TPort port = PortProperty(this)) ResizeWindowPort(port, int16_t(width()), int16_t(height()));
  }

 private:
  bool fTakesFocus;
};

// The pixels the framework drew into a widget's port.
void PaintPort(QWidget* w, QPainter& painter, const QRect& area) {
  if (const QImage* image = PadImageOf(WindowPortPad(PortProperty(w)))) painter.drawImage(area, *image, area);
}

// A button whose view draws it; the system draws it while no view does.
class TOwnerDrawnButton : public QPushButton {
 public:
  TOwnerDrawnButton(const QString& title, QWidget* parent) : QPushButton(title, parent) { setCheckable(true); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    TOwnerDrawRequest request;
    request.controlType = kOwnerDrawButton;
    request.selected = isDown() || isChecked();
    request.focused = hasFocus();
    request.rect = Rect16{0, 0, int16_t(height()), int16_t(width())};
    if (!DrawOwnerDrawnItem(this, request)) return QPushButton::paintEvent(e);
    QPainter painter(this);
    PaintPort(this, painter, rect());
  }
  void resizeEvent(QResizeEvent* e) override {
    if (TPort port = PortProperty(this)) ResizeWindowPort(port, int16_t(width()), int16_t(height()));
    QPushButton::resizeEvent(e);
  }
};

// The rows of a list box, drawn by the list's view when it draws them.
class TOwnerDrawnRows : public QStyledItemDelegate {
 public:
  explicit TOwnerDrawnRows(QListWidget* list) : QStyledItemDelegate(list), fList(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TOwnerDrawRequest request;
    request.controlType = kOwnerDrawList;
    request.item = index.row();
    request.selected = option.state & QStyle::State_Selected;
    request.focused = option.state & QStyle::State_HasFocus;
    const QRect r = option.rect;
    request.rect = Rect16{int16_t(r.top()), int16_t(r.left()), int16_t(r.bottom() + 1), int16_t(r.right() + 1)};
    if (!DrawOwnerDrawnItem(fList, request)) return QStyledItemDelegate::paint(painter, option, index);
    PaintPort(fList, *painter, r);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TOwnerMeasureRequest request;
    request.controlType = kOwnerDrawList;
    request.item = index.row();
    if (MeasureOwnerDrawnItem(fList, &request)) return QSize(request.width, request.height);
    return QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  QListWidget* fList;
};

// Rows too low for the dialog font grow evenly to its height, an odd pixel
// at the bottom. `margin` is what the height may lack before it grows.
void GrowToHeight(Rect16& rect, int least, int margin) {
  const int height = rect.bottom - rect.top;
  if (height + margin >= least) return;
  const int extra = least - height;
  rect.top = int16_t(rect.top - extra / 2);
  rect.bottom = int16_t(rect.bottom + extra - extra / 2);
}

// The common end of every creation: geometry, properties, view binding and port.
TNativeWindow Finish(QWidget* w, const Rect16& rect, TView* view, int id, bool exclusiveSize, bool withPort) {
  const int width = rect.right - rect.left + (exclusiveSize ? 0 : 1);
  const int height = rect.bottom - rect.top + (exclusiveSize ? 0 : 1);
  w->setGeometry(rect.left, rect.top, std::max(width, 0), std::max(height, 0));
  w->setProperty(kViewProperty, QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(view))));
  w->setProperty(kIdProperty, id);
  if (withPort) {
    TPort port = NewWindowPort(int16_t(std::max(width, 1)), int16_t(std::max(height, 1)));
    w->setProperty(kPortProperty, QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(port))));
  }
  w->show();
  TNativeWindow native = NativeOf(w);
  view->SetNativeWindow(native);
  InstallWindowProcedure(w);
  return native;
}

}  // namespace

QString ToHostText(const std::string& internal) {
  // Internal to Windows-1252 to UTF-8.
  std::string windows(MacToWindowsLength(internal.data(), internal.size(), true) + 1, '\0');
  windows.resize(TranslateMacToWindows(internal.data(), windows.data(), internal.size(), true));
  return QString::fromStdString(Windows1252ToUtf8(windows));
}

std::string FromHostText(const QString& host) {
  const std::string windows = Utf8ToWindows1252(host.toStdString());
  std::string internal(windows.size() + 1, '\0');
  internal.resize(TranslateWindowsToMac(windows.data(), internal.data(), windows.size()));
  return internal;
}

int DialogTextHeight() { return gTextHeight; }
void SetDialogTextHeightForTesting(int height) { gTextHeight = height; }

TNativeWindow CreateNativeGroupBox(TNativeWindow parent, Rect16& rect, TView* view, const char* title) {
  if (!view) return nullptr;
  auto* w = new QGroupBox(HostText(title), WidgetOf(parent));
  return Finish(w, rect, view, kControlGroupBox, false, false);
}

TNativeWindow CreateNativeTrackbar(TNativeWindow parent, Rect16& rect, TView* view) {
  if (!view) return nullptr;
  auto* w = new QSlider(Qt::Horizontal, WidgetOf(parent));
  w->setTickPosition(QSlider::TicksAbove);
  w->setFocusPolicy(Qt::StrongFocus);
  return Finish(w, rect, view, kControlSlider, false, true);
}

TNativeWindow CreateNativeListBox(TNativeWindow parent, Rect16& rect, TView* view, bool sorted, bool multiple) {
  if (!view) return nullptr;
  GrowToHeight(rect, gTextHeight, 1);
  auto* w = new QListWidget(WidgetOf(parent));
  // Rows are kept sorted by insertion (NativeListInsertRow), so that a row
  // may still be put first or last in a sorted list.
  w->setProperty(kSortedRowsProperty, sorted);
  w->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setItemDelegate(new TOwnerDrawnRows(w));
  w->setProperty(kOwnerDrawnProperty, true);
  return Finish(w, rect, view, kControlListBox, false, true);
}

TNativeWindow CreateNativeEditText(TNativeWindow parent, Rect16& rect, TView* view, bool multiLine, bool scrollBars,
                                   bool wrap) {
  if (!view) return nullptr;
  QWidget* w;
  if (multiLine) {
    auto* edit = new QPlainTextEdit(WidgetOf(parent));
    edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const auto policy = scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    edit->setVerticalScrollBarPolicy(policy);
    edit->setHorizontalScrollBarPolicy(policy);
    edit->setTabChangesFocus(true);
    w = edit;
  } else {
    w = new QLineEdit(WidgetOf(parent));
  }
  w->setFocusPolicy(Qt::StrongFocus);
  return Finish(w, rect, view, kControlEditText, true, true);
}

TNativeWindow CreateNativeStaticText(TNativeWindow parent, Rect16& rect, TView* view, const char* text,
                                     int alignment) {
  if (!view) return nullptr;
  auto* w = new QLabel(HostText(text), WidgetOf(parent));
  w->setAlignment((alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft) |
                  Qt::AlignTop);
  return Finish(w, rect, view, kControlStaticText, true, true);
}

void LinkLabelMnemonics(TNativeWindow window) {
  QWidget* top = WidgetOf(window);
  if (!top) return;
  const QList<QWidget*> controls = top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (qsizetype i = 0; i < controls.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(controls[i]);
    if (!label || label->buddy() || QKeySequence::mnemonic(label->text()).isEmpty()) continue;
    for (qsizetype j = i + 1; j < controls.size(); ++j)
      if (controls[j]->focusPolicy() & Qt::TabFocus) {
        label->setBuddy(controls[j]);
        break;
      }
  }
}

TNativeWindow CreateNativeComboBox(TNativeWindow parent, Rect16& rect, TView* view, bool editable) {
  if (!view) return nullptr;
  auto* w = new QComboBox(WidgetOf(parent));
  w->setEditable(editable);
  // The drop-down list shows 13 rows.
  w->setMaxVisibleItems(13);
  w->setFocusPolicy(Qt::StrongFocus);
  // The item grows evenly (each side by half the difference, rounded up) to
  // enclose the box at its natural height.
  const int lack = w->sizeHint().height() - (rect.bottom - rect.top);
  if (lack > 0) {
    const int side = (lack + 1) / 2;
    rect.top = int16_t(rect.top - side);
    rect.bottom = int16_t(rect.bottom + side);
  }
  return Finish(w, rect, view, kControlComboBox, true, true);
}

TNativeWindow CreateNativeCustomWidget(TNativeWindow parent, Rect16& rect, TView* view, bool tabStop, bool sunken,
                                       bool takesFocus) {
  if (!view) return nullptr;
  if (sunken) {
    rect.top = int16_t(rect.top + 2);
    rect.left = int16_t(rect.left + 2);
    rect.bottom = int16_t(rect.bottom - 2);
    rect.right = int16_t(rect.right - 2);
  }
  auto* w = new TCustomWidget(WidgetOf(parent), takesFocus);
  w->setFocusPolicy(tabStop ? Qt::StrongFocus : takesFocus ? Qt::ClickFocus : Qt::NoFocus);
  return Finish(w, rect, view, kControlCustomWidget, false, true);
}

TNativeWindow CreateNativeCheckBox(TNativeWindow parent, Rect16& rect, TView* view, const char* title,
                                   bool ownerDrawn, bool threeStates) {
  if (!view) return nullptr;
  if (!ownerDrawn) GrowToHeight(rect, gTextHeight, 1);
  QAbstractButton* w;
  if (ownerDrawn) {
    w = new TOwnerDrawnButton(HostText(title), WidgetOf(parent));
    w->setProperty(kOwnerDrawnProperty, true);
  } else {
    auto* box = new QCheckBox(HostText(title), WidgetOf(parent));
    box->setTristate(threeStates);
    w = box;
  }
  w->setProperty("ButtonType", 2);
  w->setFocusPolicy(Qt::StrongFocus);
  return Finish(w, rect, view, kControlCheckBox, false, true);
}

TNativeWindow CreateNativeRadioButton(TNativeWindow parent, Rect16& rect, TView* view, const char* title,
                                      bool ownerDrawn) {
  if (!view) return nullptr;
  if (!ownerDrawn) GrowToHeight(rect, gTextHeight, 1);
  QAbstractButton* w;
  if (ownerDrawn) {
    w = new TOwnerDrawnButton(HostText(title), WidgetOf(parent));
    w->setProperty(kOwnerDrawnProperty, true);
  } else {
    w = new QRadioButton(HostText(title), WidgetOf(parent));
  }
  // The framework sets the values of radio groups itself.
  w->setAutoExclusive(false);
  w->setProperty("ButtonType", 1);
  return Finish(w, rect, view, kControlRadioButton, false, true);
}

TNativeWindow CreateNativePushButton(TNativeWindow parent, Rect16& rect, TView* view, const char* title, int role,
                                     bool isDefault, bool ownerDrawn) {
  if (!view) return nullptr;
  GrowToHeight(rect, gTextHeight + 3, 0);
  QPushButton* w;
  if (ownerDrawn) {
    w = new TOwnerDrawnButton(HostText(title), WidgetOf(parent));
    w->setProperty(kOwnerDrawnProperty, true);
  } else {
    w = new QPushButton(HostText(title), WidgetOf(parent));
  }
  int id = kControlPushButton;
  const bool inPalette = IsToolWindow(parent) || NativeControlId(parent) == kControlTabControl;
  if (role == 1 && !inPalette) {
    id = kControlOK;
    w->setDefault(true);
  } else if (role == 2) {
    id = kControlCancel;
  }
  if (isDefault) w->setDefault(true);
  if (id == kControlPushButton) w->setProperty("ButtonType", 1);
  w->setFocusPolicy(Qt::StrongFocus);
  return Finish(w, rect, view, id, false, true);
}

TNativeWindow CreateNativeDialogWindow(TNativeWindow owner, Rect16& rect, TView* view, const char* title,
                                       bool isPalette, bool resizable, bool sizeGrip, int minWidth, int minHeight,
                                       bool closeBox) {
  if (!view) return nullptr;
  QWidget* ownerWidget = WidgetOf(owner);
  Qt::WindowFlags flags = isPalette ? Qt::Tool : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox || !isPalette) flags |= Qt::WindowCloseButtonHint;
  auto* w = new QWidget(ownerWidget, flags);
  w->setWindowTitle(HostText(title));
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int leastWidth = minWidth >= 0 ? minWidth : std::min(width, 150);
  const int leastHeight = minHeight >= 0 ? minHeight : std::min(height, 250);
  if (resizable) {
    w->setProperty("MinWidth", leastWidth);
    w->setProperty("MinHeight", leastHeight);
    w->setMinimumSize(leastWidth, leastHeight);
  } else {
    w->setFixedSize(std::max(width, 0), std::max(height, 0));
  }
  w->setProperty("ToolPalette", 0);
  w->setProperty("DocumentPalette", 0);
  w->setProperty("OrigPaletteSize", 0);
  w->resize(std::max(width, 0), std::max(height, 0));
  // Centred over the owner, else over the screen; never left of or above its origin.
  QRect over = ownerWidget ? ownerWidget->frameGeometry()
                           : (QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect());
  int x = rect.left, y = rect.top;
  if (!over.isEmpty()) {
    x = over.left() + (over.width() - width) / 2;
    y = over.top() + (over.height() - height) / 2;
  }
  w->move(std::max(x, 0), std::max(y, 0));
  gTextHeight = QFontMetrics(w->font()).boundingRect(QStringLiteral("Hg")).height();
  w->setProperty(kViewProperty, QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(view))));
  w->setProperty(kIdProperty, 0);
  TPort port = NewWindowPort(int16_t(std::max(width, 1)), int16_t(std::max(height, 1)));
  w->setProperty(kPortProperty, QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(port))));
  if (port) BridgeSetPort(port);
  TNativeWindow native = NativeOf(w);
  view->SetNativeWindow(native);
  // A framework window keeps its port and is found by its native window.
  if (auto* window = dynamic_cast<TWindow*>(view)) {
    window->SetWindowPort(port);
    RegisterWindow(window, port, native);
  }
  // A resizable window asked for one gets its size grip in the bottom-right corner.
  if (resizable && sizeGrip) {
    auto* grip = new QSizeGrip(w);
    grip->setProperty(kIdProperty, kControlSizeGrip);
    grip->setGeometry(std::max(width - kSizeGripSize, 0), std::max(height - kSizeGripSize, 0), kSizeGripSize,
                      kSizeGripSize);
    w->setProperty(kSizeGripSlot, PointerValue(grip));
  }
  // The mouse over the window's own area asks for the help of what is under it.
  w->setMouseTracking(true);
  InstallWindowProcedure(w);
  return native;
}

TNativeWindow CreateNativeTabControl(TNativeWindow parent, Rect16& rect, TView* view) {
  if (!view) return nullptr;
  auto* w = new QTabWidget(WidgetOf(parent));
  w->setFocusPolicy(Qt::StrongFocus);
  if (QWidget* top = WidgetOf(parent) ? WidgetOf(parent)->window() : nullptr)
    top->setProperty(kTabControlSlot, PointerValue(w));
  return Finish(w, rect, view, kControlTabControl, false, false);
}

TNativeWindow AddNativeTabPage(TNativeWindow tabControl, const char* title) {
  auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(tabControl));
  if (!tabs) return nullptr;
  auto* page = new QWidget;
  tabs->addTab(page, HostText(title));
  return NativeOf(page);
}

TNativeWindow DialogTabControl(TNativeWindow dialog) {
  return NativeOf(WidgetProperty(WidgetOf(dialog), kTabControlSlot));
}

TNativeWindow DialogSizeGrip(TNativeWindow dialog) { return NativeOf(WidgetProperty(WidgetOf(dialog), kSizeGripSlot)); }

bool IsOwnerDrawn(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  return w && w->property(kOwnerDrawnProperty).toBool();
}

void ReleaseNativeWindowProperties(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  if (!w) return;
  w->setProperty(kViewProperty, QVariant());
  w->setProperty("OrigPaletteSize", QVariant());
  const int id = NativeControlId(window);
  if (id == kControlCheckBox || id == kControlRadioButton || id == kControlPushButton)
    w->setProperty("ButtonType", QVariant());
}

void DestroyNativeControl(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  if (!w) return;
  if (TView* view = GetViewOfWindow(window); view && view->GetOwnNativeWindow() == window)
    view->SetNativeWindow(nullptr);
  ReleaseNativeWindowProperties(window);
  if (TPort port = PortProperty(w)) {
    w->setProperty(kPortProperty, QVariant());
    DisposeWindowPort(port);
  }
  // The widget's children go with it: their ports first.
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) DestroyNativeControl(NativeOf(child));
  delete w;
}

void DestroyNativeDialogWindow(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  if (!w) return;
  if (auto* view = dynamic_cast<TWindow*>(GetViewOfWindow(window))) {
    UnregisterWindow(view);
    view->SetWindowPort(nullptr);
  }
  w->setProperty("ToolPalette", QVariant());
  w->setProperty("DocumentPalette", QVariant());
  if (IsToolWindow(window)) {
    w->setProperty("MinWidth", QVariant());
    w->setProperty("MinHeight", QVariant());
  }
  DestroyNativeControl(window);
}

TView* GetViewOfWindow(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  return w ? reinterpret_cast<TView*>(w->property(kViewProperty).value<qulonglong>()) : nullptr;
}

int NativeControlId(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  return w ? w->property(kIdProperty).toInt() : 0;
}

TPort NativeWindowPort(TNativeWindow window) { return PortProperty(WidgetOf(window)); }

TPort AssociateNativeWindowPort(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  if (!w) return nullptr;
  if (TPort port = PortProperty(w)) return port;
  TPort port = NewWindowPort(int16_t(std::clamp(w->width(), 1, 32767)), int16_t(std::clamp(w->height(), 1, 32767)));
  if (!port) return nullptr;
  w->setProperty(kPortProperty, QVariant::fromValue(qulonglong(reinterpret_cast<uintptr_t>(port))));
  // A window that is not destroyed through the framework still frees its
  // port; one that is has had the property cleared first.
  QObject::connect(w, &QObject::destroyed, [](QObject* object) {
    const QVariant v = object->property(kPortProperty);
    if (v.isValid()) DisposeWindowPort(reinterpret_cast<TPort>(v.value<qulonglong>()));
  });
  return port;
}

bool IsToolWindow(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  return w && w->isWindow() && (w->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

bool IsInPalette(TNativeWindow window) {
  // A control of a palette, directly or on one of its tab pages.
  QWidget* w = WidgetOf(window);
  if (!w || w->isWindow()) return false;
  return IsToolWindow(NativeOf(w->window()));
}

bool GetNativeBounds(TView* view, Rect16& out) {
  QWidget* w = WidgetOf(view ? view->GetOwnNativeWindow() : nullptr);
  if (!w) return false;
  const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
  out = Rect16{int16_t(topLeft.y()), int16_t(topLeft.x()), int16_t(topLeft.y() + w->height()),
               int16_t(topLeft.x() + w->width())};
  return true;
}

bool SetNativeBounds(TView* view, const Rect16& rect) {
  QWidget* w = WidgetOf(view ? view->GetOwnNativeWindow() : nullptr);
  if (!w) return false;
  w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  view->SetSize(int16_t(rect.bottom - rect.top), int16_t(rect.right - rect.left));
  return true;
}

void SetNativeTitle(TView* view, const unsigned char* title) {
  QWidget* w = WidgetOf(view ? view->GetOwnNativeWindow() : nullptr);
  if (!w || !title) return;
  std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
  const QString host = HostText(text.c_str());
  if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(host);
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(host);
  else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(host);
  else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(host);
  else w->setWindowTitle(host);
}

void SetGroupAndTabStop(TNativeWindow first, TNativeWindow second) {
  if (QWidget* w = WidgetOf(second)) w->setFocusPolicy(Qt::StrongFocus);
  (void)first;
}

void BringWindowToFront(TNativeWindow window) {
  QWidget* w = WidgetOf(window);
  if (!w) return;
  QWidget* top = w->window();
  if (top->isMinimized()) top->showNormal();
  top->raise();
  top->activateWindow();
}

int ListBoxItemFromPoint(TNativeWindow list, Point16 point) {
  auto* box = qobject_cast<QListWidget*>(WidgetOf(list));
  if (!box) return -1;
  // Client coordinates through the screen into the rows' own area.
  const QPoint global = box->mapToGlobal(QPoint(point.h, point.v));
  const QModelIndex index = box->indexAt(box->viewport()->mapFromGlobal(global));
  return index.isValid() ? index.row() : -1;
}

// --- list rows ---

namespace {

QListWidget* ListOf(TNativeWindow list) { return qobject_cast<QListWidget*>(WidgetOf(list)); }

// The text state of list rows drawn into the current port.
struct TRowTextState {
  bool listFont = false;
  bool italic = false;
  bool condensed = false;
  bool highlighted = false;  // the text colour of a selected row
};
TRowTextState gRowText;
std::vector<TRowTextState> gSavedRowText;

QFont RowFont() {
  QFont font = QApplication::font();
  if (gRowText.listFont) font.setPointSize(9);
  font.setItalic(gRowText.italic);
  if (gRowText.condensed) font.setStretch(QFont::Condensed);
  return font;
}

// The pixels of the current port; null without one.
QImage* CurrentPortImage() {
  // The port's pad owns the image; rows are painted into it before the
  // list shows the port's pixels.
  return const_cast<QImage*>(PadImageOf(WindowPortPad(BridgeGetPort())));
}

}  // namespace

int NativeListInsertRow(TNativeWindow list, int row, const char* text) {
  QListWidget* box = ListOf(list);
  if (!box || !text) return -1;
  const QString host = HostText(text);
  int at = row;
  if (row < 0) {
    at = box->count();
    if (box->property(kSortedRowsProperty).toBool()) {
      // Before the first row that sorts after the text, ignoring case.
      at = 0;
      while (at < box->count() && QString::compare(box->item(at)->text(), host, Qt::CaseInsensitive) <= 0) ++at;
    }
  }
  if (at > box->count()) return -1;
  box->insertItem(at, host);
  return at;
}

int NativeListFindExact(TNativeWindow list, const char* text) {
  QListWidget* box = ListOf(list);
  if (!box || !text) return -1;
  const QString host = HostText(text);
  for (int row = 0; row < box->count(); ++row)
    if (QString::compare(box->item(row)->text(), host, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

void SaveRowTextState() { gSavedRowText.push_back(gRowText); }
void RestoreRowTextState() {
  if (gSavedRowText.empty()) return;
  gRowText = gSavedRowText.back();
  gSavedRowText.pop_back();
}
void SetRowTextFont(bool listFont, bool italic) {
  gRowText.listFont = listFont;
  gRowText.italic = italic;
}
void SetRowTextCondensed(bool condensed) { gRowText.condensed = condensed; }

int RowTextWidth(const char* text) { return QFontMetrics(RowFont()).horizontalAdvance(HostText(text)); }

void DrawRowText(const char* text, Point16 baseline) {
  QImage* image = CurrentPortImage();
  if (!image || !text) return;
  QPainter painter(image);
  painter.setFont(RowFont());
  const QPalette palette = QApplication::palette();
  painter.setPen(gRowText.highlighted ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
  painter.drawText(QPoint(baseline.h, baseline.v), HostText(text));
}

void PaintRowBackground(const Rect16& rect, bool selected) {
  gRowText.highlighted = selected;
  QImage* image = CurrentPortImage();
  if (!image) return;
  QPainter painter(image);
  const QPalette palette = QApplication::palette();
  painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                   selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
}

void DrawNativeVerticalLines(TNativeWindow window, const int16_t* xs, int count, int16_t bottom, int16_t clipHeight,
                             int16_t clipWidth) {
  QWidget* w = WidgetOf(window);
  QImage* image = w ? const_cast<QImage*>(PadImageOf(WindowPortPad(NativeWindowPort(window)))) : nullptr;
  if (!image || !xs) return;
  QPainter painter(image);
  painter.setClipRect(QRect(0, 0, clipWidth, clipHeight));
  painter.setPen(QPen(QApplication::palette().color(QPalette::Text), 1));
  for (int i = 0; i < count; ++i) painter.drawLine(xs[i], 0, xs[i], bottom);
  w->update();
}

// --- edit fields ---

namespace {

QLineEdit* LineEditOf(TNativeWindow edit) { return qobject_cast<QLineEdit*>(WidgetOf(edit)); }
QPlainTextEdit* TextEditOf(TNativeWindow edit) { return qobject_cast<QPlainTextEdit*>(WidgetOf(edit)); }

}  // namespace

void SetNativeEditText(TNativeWindow edit, const std::string& text) {
  if (QLineEdit* line = LineEditOf(edit)) {
    line->setText(ToHostText(text));
  } else if (QPlainTextEdit* plain = TextEditOf(edit)) {
    const QSignalBlocker quiet(plain);
    plain->setPlainText(ToHostText(text));
  }
}

int NativeEditLineCount(TNativeWindow edit) {
  if (LineEditOf(edit)) return 1;
  QPlainTextEdit* plain = TextEditOf(edit);
  return plain ? plain->document()->blockCount() : 0;
}

std::string NativeEditLine(TNativeWindow edit, int line) {
  if (QLineEdit* one = LineEditOf(edit)) return line == 0 ? FromHostText(one->text()) : std::string();
  QPlainTextEdit* plain = TextEditOf(edit);
  if (!plain || line < 0 || line >= plain->document()->blockCount()) return {};
  return FromHostText(plain->document()->findBlockByNumber(line).text());
}

void SetNativeEditSelection(TNativeWindow edit, int start, int end) {
  if (QLineEdit* line = LineEditOf(edit)) {
    if (start < 0) {
      line->deselect();
      return;
    }
    const int length = int(line->text().size());
    const int from = std::clamp(start, 0, length), to = std::clamp(end, from, length);
    line->setSelection(from, to - from);
  } else if (QPlainTextEdit* plain = TextEditOf(edit)) {
    QTextCursor cursor = plain->textCursor();
    if (start < 0) {
      cursor.clearSelection();
    } else {
      const int last = plain->document()->characterCount() - 1;
      cursor.setPosition(std::clamp(start, 0, last));
      cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    }
    plain->setTextCursor(cursor);
  }
}

void SelectNativeEditLine(TNativeWindow edit, int line) {
  if (QLineEdit* one = LineEditOf(edit)) {
    if (line == 0) one->selectAll();
  } else if (QPlainTextEdit* plain = TextEditOf(edit)) {
    const QTextBlock block = plain->document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    plain->setTextCursor(cursor);
  }
}

bool GetNativeEditSelection(TNativeWindow edit, int& start, int& end) {
  if (QLineEdit* line = LineEditOf(edit)) {
    if (line->hasSelectedText()) {
      start = line->selectionStart();
      end = line->selectionEnd();
    } else {
      start = end = line->cursorPosition();
    }
    return true;
  }
  if (QPlainTextEdit* plain = TextEditOf(edit)) {
    const QTextCursor cursor = plain->textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
    return true;
  }
  return false;
}

void SetNativeEditTextLimit(TNativeWindow edit, int limit) {
  // A plain-text edit has no limit of its own; its bound value limits it.
  if (QLineEdit* line = LineEditOf(edit)) line->setMaxLength(limit > 0 ? limit : 32767);
}

// --- pop-up menus ---

namespace {

QComboBox* ComboOf(TNativeWindow combo) { return qobject_cast<QComboBox*>(WidgetOf(combo)); }

}  // namespace

int NativeComboCount(TNativeWindow combo) {
  QComboBox* box = ComboOf(combo);
  return box ? box->count() : 0;
}

void NativeComboInsert(TNativeWindow combo, int index, const std::string& text) {
  if (QComboBox* box = ComboOf(combo)) {
    const QSignalBlocker quiet(box);
    box->insertItem(std::clamp(index, 0, box->count()), ToHostText(text));
  }
}

void NativeComboDelete(TNativeWindow combo, int index) {
  if (QComboBox* box = ComboOf(combo)) {
    const QSignalBlocker quiet(box);
    box->removeItem(index);
  }
}

void NativeComboClear(TNativeWindow combo) {
  if (QComboBox* box = ComboOf(combo)) {
    const QSignalBlocker quiet(box);
    box->clear();
  }
}

std::string NativeComboItemText(TNativeWindow combo, int index) {
  QComboBox* box = ComboOf(combo);
  return box && index >= 0 && index < box->count() ? FromHostText(box->itemText(index)) : std::string();
}

int NativeComboSelection(TNativeWindow combo) {
  QComboBox* box = ComboOf(combo);
  return box ? box->currentIndex() : -1;
}

void SetNativeComboSelection(TNativeWindow combo, int index) {
  if (QComboBox* box = ComboOf(combo)) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
  }
}

std::string NativeComboEditText(TNativeWindow combo) {
  QComboBox* box = ComboOf(combo);
  return box && box->isEditable() ? FromHostText(box->currentText()) : std::string();
}

void SetNativeComboEditText(TNativeWindow combo, const std::string& text) {
  if (QComboBox* box = ComboOf(combo); box && box->isEditable()) box->setEditText(ToHostText(text));
}

void SetNativeComboTextLimit(TNativeWindow combo, int limit) {
  if (QComboBox* box = ComboOf(combo); box && box->lineEdit()) box->lineEdit()->setMaxLength(limit > 0 ? limit : 32767);
}

void SetNativeComboListRows(TNativeWindow combo, int rows) {
  if (QComboBox* box = ComboOf(combo)) box->setMaxVisibleItems(std::max(rows, 1));
}

// --- drawing into the current port ---

void DrawPortSunkenEdge(const Rect16& rect) {
  QImage* image = CurrentPortImage();
  if (!image || rect.right - rect.left < 2 || rect.bottom - rect.top < 2) return;
  QPainter painter(image);
  const QPalette palette = QApplication::palette();
  const QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  painter.fillRect(r, palette.color(QPalette::Button));
  // Dark above and left, light below and right: the area lies lower than its surroundings.
  painter.setPen(palette.color(QPalette::Dark));
  painter.drawLine(r.left(), r.top(), r.right(), r.top());
  painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
  painter.setPen(palette.color(QPalette::Light));
  painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void DrawPortTextInRect(const Rect16& rect, const std::string& text, int size, bool bold, bool italic) {
  QImage* image = CurrentPortImage();
  if (!image) return;
  QPainter painter(image);
  const QPalette palette = QApplication::palette();
  const QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  painter.fillRect(r, palette.color(QPalette::Window));
  QFont font = QApplication::font();
  if (size > 0) font.setPointSize(size);
  font.setBold(bold);
  font.setItalic(italic);
  painter.setFont(font);
  painter.setPen(palette.color(QPalette::WindowText));
  painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToHostText(text));
}

void DrawNativeStandardIcon(TPort port, int kind) {
  auto* image = const_cast<QImage*>(PadImageOf(WindowPortPad(port)));
  if (!image || kind < 0 || kind > 2) return;
  const QStyle::StandardPixmap which = kind == 0   ? QStyle::SP_MessageBoxCritical
                                       : kind == 1 ? QStyle::SP_MessageBoxInformation
                                                   : QStyle::SP_MessageBoxWarning;
  QStyle* style = QApplication::style();
  const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
  QPainter painter(image);
  painter.drawPixmap(0, 0, style->standardIcon(which).pixmap(size, size));
}
