// The framework window: event routing, the target view, command keys of
// the Edit menu, and item access by item number.
#include "foundation/platform/PortBridge.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/views/Button.h"
#include "foundation/views/HelpView.h"
#include "foundation/views/View.h"
#include "foundation/views/WindowItems.h"

#include <new>

namespace {

// Finds the dialog view with an item number among a view's subviews.
class TFindItemIterator : public TListIterator {
 public:
  TFindItemIterator(TObject* start, int16_t item) : TListIterator(start, true), fItem(item) {}
  bool Visit(TObject* object) override {
    auto* view = dynamic_cast<TDlgView*>(object);
    if (view && view->GetItemId() == fItem) {
      fFound = view;
      return false;
    }
    return true;
  }
  int16_t fItem;
  TView* fFound = nullptr;
};

// Makes the window's port current for the scope and puts the former one back.
class TWindowPortScope {
 public:
  explicit TWindowPortScope(TPort port) : fPort(port) {
    if (!fPort) return;
    fSaved = NativeWindowBinding().GetCurrentPort();
    NativeWindowBinding().SetCurrentPort(fPort);
  }
  ~TWindowPortScope() {
    if (fPort) NativeWindowBinding().SetCurrentPort(fSaved);
  }
  TWindowPortScope(const TWindowPortScope&) = delete;
  TWindowPortScope& operator=(const TWindowPortScope&) = delete;

 private:
  TPort fPort;
  TPort fSaved = nullptr;
};

}  // namespace

TWindowMenuHooks& WindowMenuHooks() {
  static TWindowMenuHooks hooks;
  return hooks;
}

uint32_t EditCommandOfMenuCommand(int32_t command) {
  switch (command) {
    case -26: return kEditUndo;
    case -180: return kEditRedo;
    case -27: return kEditCut;
    case -28: return kEditCopy;
    case -29: return kEditPaste;
    case -30: return kEditClear;
    case -34: return kEditSelectAll;
    default: return 0;
  }
}

void TWindow::DeleteChildren() {
  fHelpView = nullptr;
  fTarget = nullptr;
  TObject::DeleteChildren();
}

bool TWindow::DispatchEvent(EventRecord& event) {
  TWindowPortScope port(fWindowPort);
  if (event.what < kEventMouseDown || event.what > kEventEditCommand) return TView::DispatchEvent(event);
  switch (event.what) {
    case kEventMouseDown: {
      if (!fTarget) {
        if (TView* focused = GetFocusedView()) {
          focused->SetFocus(false, false);
          ClearFocusedView();
        }
      } else if (fTarget->GetKind() == kViewEditText) {
        ItemEvent(fTarget, kItemCommit, 0);
      }
      if (TView::DispatchEvent(event)) return true;
      event.what = 0;
      if (!fTarget) SetFocus(true, true);
      return false;
    }
    case kEventKeyDown:
    case kEventAutoKey: {
      // The window's own key handling: Tab walks the focus, other keys go
      // to HandleKey.
      if (!fTarget || !(event.modifiers & kModifierCommand)) return HandleEvent(event);
      const char key = char(event.message & 0xFF);
      const int32_t command = WindowMenuHooks().commandOfKey ? WindowMenuHooks().commandOfKey(key) : 0;
      if (command == 0) return HandleEvent(event);
      if (const uint32_t edit = EditCommandOfMenuCommand(command)) {
        EventRecord editEvent = event;
        editEvent.what = kEventEditCommand;
        editEvent.message = edit;
        return fTarget->DispatchEvent(editEvent);
      }
      if (WindowMenuHooks().doCommand) WindowMenuHooks().doCommand(command, event.modifiers);
      return true;
    }
    case kEventUpdate:
      if (fWindowPort && reinterpret_cast<TPort>(event.message) == fWindowPort) Draw();
      return true;
    case kEventActivate: return false;
    case kEventEditCommand: return fTarget ? fTarget->DispatchEvent(event) : TView::DispatchEvent(event);
    default: return TView::DispatchEvent(event);
  }
}

bool TWindow::HandleEvent(EventRecord& event) {
  if (event.what == kEventMouseDown && fTarget && fTarget->GetKind() == kViewEditText)
    ItemEvent(fTarget, kItemCommit, 0);
  return TView::HandleEvent(event);
}

void TWindow::ItemEvent(TView* view, int16_t message, int32_t value) {
  switch (message) {
    case kItemGainedFocus: fTarget = view; return;
    case kItemLostFocus: fTarget = nullptr; return;
    case kItemCommit: EditCommitted(view, value); return;
    case kItemRedraw:
      if (fWindowPort && view) {
        Rect16 frame;
        view->GetFrame(frame);
        BridgeInvalidateWindowRect(fWindowPort, frame);
      }
      return;
    default: TView::ItemEvent(view, message, value);
  }
}

void TWindow::DrawSelf() {
  if (fTarget) fTarget->SetFocus(true, false);
}

bool TWindow::GetItemInfo(int16_t, uint8_t*, Rect16*, uint8_t*) { return false; }

bool TWindow::GetItemRect(int16_t item, Rect16* rect) {
  uint8_t type = 0, text[256];
  return GetItemInfo(item, &type, rect, text);
}

TView* TWindow::FindItem(int16_t item) {
  TFindItemIterator finder(this, item);
  finder.Iterate();
  return finder.fFound;
}

void TWindow::DisableItem(int16_t item, bool disabled) {
  if (TView* view = FindItem(item)) view->DisableWithChildren(disabled);
}

void TWindow::ShowItem(int16_t item, bool shown) {
  if (TView* view = FindItem(item)) view->ShowWithChildren(shown);
}

int16_t TWindow::GetItemValue(int16_t item) {
  auto* button = dynamic_cast<TButton*>(FindItem(item));
  return button && button->GetValue() != 0 ? 1 : 0;
}

void TWindow::SetItemValue(int16_t item, int16_t value) {
  if (auto* button = dynamic_cast<TButton*>(FindItem(item))) button->SetValue(value != 0 ? 1 : 0);
}

bool TWindow::ShowHelpArea(int16_t item, int16_t listId) {
  auto* help = new (std::nothrow) THelpView;
  if (!help) {
    SetMemErrorFlag();
    return false;
  }
  Rect16 rect;
  const bool added = AddSubView(help, false);
  if (!added || !GetItemRect(item, &rect) || !help->PlaceItem(item, rect)) {
    if (added) RemoveChild(help);
    delete help;
    fHelpView = nullptr;
    return false;
  }
  fHelpView = help;
  fWindowHelpListId = listId;
  SetItemHelp(help, item, listId);
  return true;
}

bool TWindow::ShowHelpAreaDefault(int16_t item) {
  return ShowHelpArea(item, fWindowHelpListId > 0 ? fWindowHelpListId : int16_t(fResourceId));
}

void TWindow::HandleNotification(TNotification& notification) {
  TInterest* interest = notification.fInterest;
  if (!interest || interest->fKind != kInterestHelp) return TView::HandleNotification(notification);
  auto* view = dynamic_cast<TView*>(interest->fSubject);
  if (!view || !fHelpView) return;
  if (view->HasHelpText() && view->GetHelpText())
    fHelpView->ShowText(view->GetHelpText(), view->GetHelpIndex());
  else
    fHelpView->ShowEntry(view->GetHelpListId(), view->GetHelpIndex());
}

void TWindow::SetResourceId(int32_t id) {
  fResourceId = id;
  fWindowHelpListId = int16_t(id);
  // The window listens to its own "Help" too: the mouse over no item empties the help line.
  AddInterest(this, kInterestHelp, nullptr);
  fHelpListId = 0;
  fHelpIndex = 0;
}
