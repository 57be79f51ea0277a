// The view tree's binding over Qt widgets: window operations go to the
// widgets, port and region operations to the drawing ports.
#include "host/win/QtWindowBinding.h"

#include "foundation/platform/PortBridge.h"
#include "foundation/views/ListBase.h"
#include "foundation/views/Button.h"
#include "foundation/views/ButtonDrawing.h"
#include "foundation/views/Dialog.h"
#include "host/win/FontFamilies.h"
#include "host/win/ModalState.h"
#include "host/win/NativeControls.h"
#include "host/win/WindowProcedureHooks.h"
#include "host/win/WindowProcedures.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QSlider>
#include <QStyle>

namespace {

// The view tree's regions are the ports' regions.
TRegion ToView(TRegionTag* r) { return r; }
TRegionTag* FromView(TRegion r) { return r; }

// Takes the first release of the left mouse button meant for a window.
class TReleaseCatcher : public QObject {
 public:
  explicit TReleaseCatcher(QWidget* window) : fWindow(window) {}
  bool Caught() const { return fCaught; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (fCaught || event->type() != QEvent::MouseButtonRelease) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->window() != fWindow) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    fCaught = true;
    return true;
  }

 private:
  QWidget* fWindow;
  bool fCaught = false;
};

class TQtWindowBinding : public TNativeWindowBinding {
 public:
  TPort PortOf(TNativeWindow w) override { return NativeWindowPort(w); }
  void MoveWindow(TNativeWindow w, Point16 at) override {
    if (QWidget* widget = WidgetOf(w)) widget->move(at.h, at.v);
  }
  void ResizeWindow(TNativeWindow w, int16_t height, int16_t width) override {
    if (QWidget* widget = WidgetOf(w)) widget->resize(width, height);
  }
  void ShowWindow(TNativeWindow w, bool shown) override {
    QWidget* widget = WidgetOf(w);
    if (!widget) return;
    if (shown && widget->isWindow()) LinkLabelMnemonics(w);
    widget->setVisible(shown);
  }
  void EnableWindow(TNativeWindow w, bool enabled) override {
    if (QWidget* widget = WidgetOf(w)) widget->setEnabled(enabled);
  }
  void InvalidateWindow(TNativeWindow w) override {
    if (QWidget* widget = WidgetOf(w)) widget->update();
  }
  bool IsWindowVisible(TNativeWindow w) override {
    QWidget* widget = WidgetOf(w);
    return widget && widget->isVisible();
  }
  TNativeWindow GetKeyboardFocus() override { return NativeOf(QApplication::focusWidget()); }
  void SetKeyboardFocus(TNativeWindow w) override {
    if (QWidget* widget = WidgetOf(w)) {
      widget->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* focused = QApplication::focusWidget()) {
      focused->clearFocus();
    }
  }
  TNativeWindow DialogOf(TNativeWindow w) override {
    QWidget* widget = WidgetOf(w);
    return widget ? NativeOf(widget->window()) : nullptr;
  }
  TNativeWindow NextTabStop(TNativeWindow dialog, TNativeWindow from, bool backwards) override {
    QWidget* top = WidgetOf(dialog);
    if (!top) return nullptr;
    QWidget* start = WidgetOf(from) ? WidgetOf(from) : top;
    QWidget* w = start;
    // The focus chain of the dialog, wrapping around; at most one round.
    for (int guard = 0; guard < 10000; ++guard) {
      w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
      if (!w || w == start) break;
      if (w->window() == top && w != top && (w->focusPolicy() & Qt::TabFocus)) return NativeOf(w);
    }
    return nullptr;
  }

  TNativeWindow CreateDialogWindow(Rect16& rect, TView* view, const char* title) override {
    return CreateNativeDialogWindow(nullptr, rect, view, title, false, false, false, -1, -1, true);
  }
  void DestroyDialogWindow(TNativeWindow w) override { DestroyNativeDialogWindow(w); }
  TNativeWindow WindowOfPort(TPort port) override {
    if (!port) return nullptr;
    for (QWidget* widget : QApplication::allWidgets())
      if (NativeWindowPort(NativeOf(widget)) == port) return NativeOf(widget);
    return nullptr;
  }
  TNativeWindow TopLevelOwner(TNativeWindow w, bool* popup) override {
    return NativeOf(GetTopLevelOwner(WidgetOf(w), popup));
  }
  void SetRealParent(TNativeWindow dialog, TNativeWindow parent) override {
    if (QWidget* widget = WidgetOf(dialog))
      widget->setProperty(kRealParentProperty, QVariant::fromValue(static_cast<QObject*>(WidgetOf(parent))));
  }
  void BeginModal(TNativeWindow w) override { BeginModalState(WidgetOf(w)); }
  void EndModal(TNativeWindow w) override { EndModalState(WidgetOf(w)); }
  void RunModalLoop(TNativeWindow w) override { RunModalDialogLoop(WidgetOf(w)); }
  bool RunModalStep(TNativeWindow w) override { return WidgetOf(w) && RunModalDialogStep(WidgetOf(w)); }
  bool GetWindowBounds(TNativeWindow w, Rect16& out) override {
    QWidget* widget = WidgetOf(w);
    if (!widget) return false;
    const QRect r = widget->geometry();
    out = Rect16{int16_t(r.top()), int16_t(r.left()), int16_t(r.top() + r.height()), int16_t(r.left() + r.width())};
    return true;
  }
  int16_t FindWindowPart(Point16 where, TNativeWindow* window) override {
    if (window) *window = nullptr;
    QWidget* at = QApplication::widgetAt(where.h, where.v);
    if (!at) return kWindowPartDesktop;
    if (qobject_cast<QMenuBar*>(at)) return kWindowPartMenuBar;
    if (window) *window = NativeOf(at->window());
    return kWindowPartContent;
  }
  void Beep() override { QApplication::beep(); }
  void FocusActiveWindow() override {
    if (QWidget* active = QApplication::activeWindow()) active->setFocus(Qt::OtherFocusReason);
  }
  TNativeWindow CreatePushButton(TNativeWindow parent, Rect16& rect, TView* view, const char* title, int role,
                                 bool isDefault) override {
    return CreateNativePushButton(parent, rect, view, title, role, isDefault, false);
  }
  TNativeWindow CreateCheckBox(TNativeWindow parent, Rect16& rect, TView* view, const char* title,
                               bool threeStates) override {
    return CreateNativeCheckBox(parent, rect, view, title, false, threeStates);
  }
  TNativeWindow CreateOwnerDrawnButton(TNativeWindow parent, Rect16& rect, TView* view, bool radio) override {
    return radio ? CreateNativeRadioButton(parent, rect, view, "", true)
                 : CreateNativePushButton(parent, rect, view, "", 0, false, true);
  }
  TNativeWindow CreateRadioButton(TNativeWindow parent, Rect16& rect, TView* view, const char* title) override {
    return CreateNativeRadioButton(parent, rect, view, title, false);
  }
  void SetButtonCheck(TNativeWindow w, int state) override {
    if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(w)))
      box->setCheckState(state == 2 ? Qt::PartiallyChecked : state == 1 ? Qt::Checked : Qt::Unchecked);
    else if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(w)))
      button->setChecked(state == 1);
  }
  int GetButtonCheck(TNativeWindow w) override {
    if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(w)))
      return box->checkState() == Qt::PartiallyChecked ? 2 : box->checkState() == Qt::Checked ? 1 : 0;
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(w));
    return button && button->isChecked() ? 1 : 0;
  }
  // A release of the left button waiting for the window is taken (the
  // window never sees it) and answers "released"; so does a button that is
  // no longer down, so that a release delivered elsewhere ends the tracking.
  bool IsMouseStillDown(bool inActiveWindow) override {
    QWidget* target = inActiveWindow ? QApplication::activeWindow() : MainWindowForKeys();
    if (!target) return true;
    TReleaseCatcher catcher(target);
    qApp->installEventFilter(&catcher);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&catcher);
    return !catcher.Caught() && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  }
  Point16 GetMouseLocation() override {
    const QPoint global = QCursor::pos();
    return BridgeGlobalToLocal(Point16{int16_t(global.y()), int16_t(global.x())});
  }

  TPort GetCurrentPort() override { return BridgeGetPort(); }
  void SetCurrentPort(TPort port) override { BridgeSetPort(port); }
  void SetPortOrigin(TPort port, int16_t h, int16_t v) override { BridgeSetPortOrigin(port, h, v); }
  Point16 GlobalToLocal(Point16 point) override { return BridgeGlobalToLocal(point); }
  TRegion SaveClipAndClipTo(const Rect16& r) override { return ToView(BridgeSaveClipAndClipTo(r)); }
  void RestoreClip(TRegion saved) override { BridgeRestoreClip(FromView(saved)); }
  TRegion NewRectRegion(const Rect16& r) override { return ToView(BridgeNewRectRegion(r)); }
  void DisposeRegion(TRegion r) override { BridgeDisposeRegion(FromView(r)); }
  bool UpdateRegionIntersects(TPort port, const Rect16& r) override { return BridgeUpdateRegionIntersects(port, r); }
  void FrameFocusRect(const Rect16& r, bool on, const TViewColor& erase) override {
    BridgeFrameFocusRect(r, on, erase.red, erase.green, erase.blue);
  }
  TViewColor ButtonFaceColor() override {
    uint8_t r = 0, g = 0, b = 0;
    BridgeButtonFaceColor(&r, &g, &b);
    return TViewColor{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
  }
  void SetCursorById(int16_t) override {}
  TNativeWindow CreateStaticText(TNativeWindow parent, Rect16& rect, TView* view, const char* text,
                                 int alignment) override {
    return CreateNativeStaticText(parent, rect, view, text, alignment);
  }
  void SetControlText(TView* view, const unsigned char* text) override { SetNativeTitle(view, text); }
  TNativeWindow CreateCustomWidget(TNativeWindow parent, Rect16& rect, TView* view, bool tabStop, bool sunken,
                                   bool keepsFocus) override {
    return CreateNativeCustomWidget(parent, rect, view, tabStop, sunken, keepsFocus);
  }
  TNativeWindow CreateTrackbar(TNativeWindow parent, Rect16& rect, TView* view) override {
    return CreateNativeTrackbar(parent, rect, view);
  }
  void SetTrackbarRange(TNativeWindow w, int16_t minimum, int16_t maximum) override {
    if (auto* slider = qobject_cast<QSlider*>(WidgetOf(w))) slider->setRange(minimum, maximum);
  }
  void SetTrackbarTickSpacing(TNativeWindow w, int spacing) override {
    if (auto* slider = qobject_cast<QSlider*>(WidgetOf(w))) slider->setTickInterval(spacing);
  }
  void SetTrackbarPosition(TNativeWindow w, int16_t position) override {
    if (auto* slider = qobject_cast<QSlider*>(WidgetOf(w))) slider->setValue(position);
  }
  int16_t GetTrackbarPosition(TNativeWindow w) override {
    auto* slider = qobject_cast<QSlider*>(WidgetOf(w));
    return slider ? static_cast<int16_t>(slider->value()) : 0;
  }
  void SetGroupAndTabStop(TNativeWindow first, TNativeWindow last) override { ::SetGroupAndTabStop(first, last); }

  TNativeWindow CreateEditText(TNativeWindow parent, Rect16& rect, TView* view, bool multiLine, bool scrollBars,
                               bool wrap) override {
    return CreateNativeEditText(parent, rect, view, multiLine, scrollBars, wrap);
  }
  void SetEditText(TNativeWindow w, const std::string& text) override { SetNativeEditText(w, text); }
  int EditLineCount(TNativeWindow w) override { return NativeEditLineCount(w); }
  std::string EditLine(TNativeWindow w, int line) override { return NativeEditLine(w, line); }
  void SetEditSelection(TNativeWindow w, int start, int end) override { SetNativeEditSelection(w, start, end); }
  void SelectEditLine(TNativeWindow w, int line) override { SelectNativeEditLine(w, line); }
  bool GetEditSelection(TNativeWindow w, int& start, int& end) override {
    return GetNativeEditSelection(w, start, end);
  }
  void SetEditTextLimit(TNativeWindow w, int limit) override { SetNativeEditTextLimit(w, limit); }

  TNativeWindow CreateComboBox(TNativeWindow parent, Rect16& rect, TView* view, bool editable) override {
    return CreateNativeComboBox(parent, rect, view, editable);
  }
  int ComboItemCount(TNativeWindow w) override { return NativeComboCount(w); }
  void ComboInsertItem(TNativeWindow w, int index, const std::string& text) override {
    NativeComboInsert(w, index, text);
  }
  void ComboDeleteItem(TNativeWindow w, int index) override { NativeComboDelete(w, index); }
  void ComboDeleteAll(TNativeWindow w) override { NativeComboClear(w); }
  std::string ComboItemText(TNativeWindow w, int index) override { return NativeComboItemText(w, index); }
  int ComboSelection(TNativeWindow w) override { return NativeComboSelection(w); }
  void SetComboSelection(TNativeWindow w, int index) override { SetNativeComboSelection(w, index); }
  std::string ComboEditText(TNativeWindow w) override { return NativeComboEditText(w); }
  void SetComboEditText(TNativeWindow w, const std::string& text) override { SetNativeComboEditText(w, text); }
  void SetComboTextLimit(TNativeWindow w, int limit) override { SetNativeComboTextLimit(w, limit); }
  void SetComboListRows(TNativeWindow w, int rows) override { SetNativeComboListRows(w, rows); }
  std::vector<std::string> InstalledFontNames() override { return hostwin::InstalledFontFamilies(); }
  TNativeWindow CreateGroupBox(TNativeWindow parent, Rect16& rect, TView* view, const char* title) override {
    return CreateNativeGroupBox(parent, rect, view, title);
  }
  void DrawSunkenEdge(const Rect16& r) override { DrawPortSunkenEdge(r); }
  void DrawStandardIcon(TPort port, int16_t kind) override { DrawNativeStandardIcon(port, kind); }
  TViewColor ButtonShadowColor() override {
    const QColor c = QApplication::palette().color(QPalette::Dark);
    return TViewColor{uint16_t(c.red() * 257), uint16_t(c.green() * 257), uint16_t(c.blue() * 257)};
  }
  void DrawTextInRect(const Rect16& r, const std::string& text, int16_t, int16_t size, uint8_t face) override {
    DrawPortTextInRect(r, text, size, face & 1, face & 2);
  }

  TNativeWindow CreateListBox(TNativeWindow parent, Rect16& rect, TView* view, bool sorted, bool multiple) override {
    return CreateNativeListBox(parent, rect, view, sorted, multiple);
  }
  void DestroyControl(TNativeWindow w) override { DestroyNativeControl(w); }
  int ListRowCount(TNativeWindow w) override {
    QListWidget* list = List(w);
    return list ? list->count() : 0;
  }
  int ListInsertRow(TNativeWindow w, int row, const char* text) override { return NativeListInsertRow(w, row, text); }
  void ListDeleteRow(TNativeWindow w, int row) override {
    if (QListWidget* list = List(w)) delete list->takeItem(row);
  }
  intptr_t ListRowData(TNativeWindow w, int row) override {
    QListWidgetItem* item = Item(w, row);
    return item ? intptr_t(item->data(Qt::UserRole).toLongLong()) : 0;
  }
  void SetListRowData(TNativeWindow w, int row, intptr_t data) override {
    if (QListWidgetItem* item = Item(w, row)) item->setData(Qt::UserRole, qlonglong(data));
  }
  bool IsListRowSelected(TNativeWindow w, int row) override {
    QListWidgetItem* item = Item(w, row);
    return item && item->isSelected();
  }
  void SetListRowSelected(TNativeWindow w, int row, bool selected) override {
    if (QListWidgetItem* item = Item(w, row)) item->setSelected(selected);
  }
  int ListSelection(TNativeWindow w) override {
    QListWidget* list = List(w);
    if (!list) return -1;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
  }
  void SetListSelection(TNativeWindow w, int row) override {
    QListWidget* list = List(w);
    if (!list) return;
    if (row < 0 || row >= list->count()) {
      list->clearSelection();
      return;
    }
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
  int ListTopRow(TNativeWindow w) override {
    QListWidget* list = List(w);
    if (!list || list->count() == 0) return -1;
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
  }
  void SetListTopRow(TNativeWindow w, int row) override {
    if (QListWidgetItem* item = Item(w, row)) List(w)->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
  bool ListRowRect(TNativeWindow w, int row, Rect16& out) override {
    QListWidgetItem* item = Item(w, row);
    if (!item) return false;
    const QRect r = List(w)->visualItemRect(item);
    out = Rect16{int16_t(r.top()), int16_t(r.left()), int16_t(r.bottom() + 1), int16_t(r.right() + 1)};
    return true;
  }
  void InvalidateListRect(TNativeWindow w, const Rect16& r) override {
    if (QListWidget* list = List(w)) list->viewport()->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  int ListFindExact(TNativeWindow w, const char* text) override { return NativeListFindExact(w, text); }
  void SetListRedraw(TNativeWindow w, bool on) override {
    if (QWidget* widget = WidgetOf(w)) widget->setUpdatesEnabled(on);
  }
  void LockWindowUpdates(TNativeWindow w, bool locked) override {
    if (QWidget* widget = WidgetOf(w)) widget->setUpdatesEnabled(!locked);
  }
  int ListRowFromPoint(TNativeWindow w, Point16 point) override { return ListBoxItemFromPoint(w, point); }
  int VerticalScrollBarWidth() override { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
  void PaintListRowBackground(const Rect16& r, bool selected) override { PaintRowBackground(r, selected); }
  void SaveTextState() override { SaveRowTextState(); }
  void RestoreTextState() override { RestoreRowTextState(); }
  void SetListFont(bool italic) override { SetRowTextFont(true, italic); }
  void SetTextCondensed(bool condensed) override { SetRowTextCondensed(condensed); }
  int TextWidth(const char* text) override { return RowTextWidth(text); }
  void DrawTextAt(const char* text, Point16 baseline) override { DrawRowText(text, baseline); }
  void DrawVerticalLines(TNativeWindow w, const int16_t* xs, int count, int16_t bottom, int16_t clipHeight,
                         int16_t clipWidth) override {
    DrawNativeVerticalLines(w, xs, count, bottom, clipHeight, clipWidth);
  }

 private:
  static QListWidget* List(TNativeWindow w) { return qobject_cast<QListWidget*>(WidgetOf(w)); }
  static QListWidgetItem* Item(TNativeWindow w, int row) {
    QListWidget* list = List(w);
    return list && row >= 0 && row < list->count() ? list->item(row) : nullptr;
  }
};

// Owner-drawn buttons are drawn by their views into the control's port,
// pressed while the control is down.
bool DrawButtonItem(TView* view, bool, bool selected) {
  auto* button = dynamic_cast<TButton*>(view);
  if (!button) return false;
  const Rect16 face{0, 0, button->GetHeight(), button->GetWidth()};
  button->DrawFace(face, selected && !button->IsDisabled() ? uint8_t(kButtonDown) : button->FaceState());
  return true;
}

// Native lists ask their views to draw and size their rows.
bool DrawListItem(TView* view, int row, const Rect16& rect, bool selected) {
  if (!view || view->GetKind() != kViewList) return false;
  static_cast<TListBase*>(view)->DrawRow(int16_t(row), rect, selected);
  return true;
}

bool ListRowSize(TView* view, int* width, int* height) {
  if (!view || view->GetKind() != kViewList || !width || !height) return false;
  int16_t w = 0, h = 0;
  static_cast<TListBase*>(view)->GetRowSize(w, h);
  *width = w;
  *height = h;
  return true;
}

}  // namespace

void InstallQtWindowBinding() {
  WindowProcedureHooks().drawButtonItem = &DrawButtonItem;
  WindowProcedureHooks().drawListItem = &DrawListItem;
  WindowProcedureHooks().listRowSize = &ListRowSize;
  // The modal loop of framework dialogs runs while the dialog has no result;
  // the close box cancels it.
  if (!ModalDialogHooks().isDialogRunning) ModalDialogHooks().isDialogRunning = &IsDialogRunning;
  if (!ModalDialogHooks().cancelFromClose) ModalDialogHooks().cancelFromClose = &CancelDialogFromClose;
  // F1 in a modal dialog asks the dialog for its help.
  if (!ModalDialogHooks().showHelp)
    ModalDialogHooks().showHelp = [](TView* view) {
      if (auto* window = dynamic_cast<TWindow*>(view)) window->ShowHelp();
    };
  static TQtWindowBinding binding;
  SetNativeWindowBinding(&binding);
  BridgeSetPortAssociation(&AssociateNativeWindowPort);
}
