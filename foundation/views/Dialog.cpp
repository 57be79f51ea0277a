// The framework dialog: built from its template, item list and order table,
// run modally or shown modelessly, ended by its default and cancel items.
#include "foundation/views/Dialog.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/views/Button.h"
#include "foundation/views/CustomWidget.h"
#include "foundation/views/EditText.h"
#include "foundation/views/StaticText.h"
#include "host/toolbox/ResourceManager.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace {

int16_t Read16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

TNativeWindowBinding& B() { return NativeWindowBinding(); }

// The 1-based position of a character in a length-prefixed text; 0 when absent.
int16_t PositionOf(const uint8_t* text, uint8_t character) {
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] == character) return int16_t(i);
  return 0;
}

// The mnemonic of the first entry whose item A is the item.
bool MnemonicIn(const TItemOrderTable& table, int16_t item, uint8_t& character) {
  character = 0;
  if (item < 1 || item > 127) return false;
  for (const TItemOrderEntry& e : table.entries)
    if (e.itemA == item) {
      character = e.mnemonic;
      return true;
    }
  return false;
}

bool ReadOrderTable(int16_t dialogId, TItemOrderTable& table, bool& present) {
  std::vector<uint8_t> data;
  present = CopyResourceData(FourCharCode("ASID"), dialogId, data);
  return present && ParseItemOrderTable(data.data(), data.size(), table);
}

bool IsDialogPort(TPort port) { return dynamic_cast<TDialog*>(FindWindowOfPort(port)) != nullptr; }

}  // namespace

// --- resource readers ---

bool ParseDialogTemplate(const uint8_t* data, size_t size, TDialogTemplate& out) {
  if (!data || size < kDialogTemplateHeaderSize + 1) return false;
  const size_t titleLength = data[kDialogTemplateHeaderSize];
  if (kDialogTemplateHeaderSize + 1 + titleLength > size) return false;
  out.bounds = Rect16{Read16(data), Read16(data + 2), Read16(data + 4), Read16(data + 6)};
  out.procId = Read16(data + 8);
  out.visible = data[10];
  out.closeBox = data[12];
  std::memcpy(&out.refCon, data + 14, 4);
  out.itemListId = Read16(data + 18);
  std::memcpy(out.title, data + kDialogTemplateHeaderSize, titleLength + 1);
  return true;
}

bool ParseItemOrderTable(const uint8_t* data, size_t size, TItemOrderTable& out) {
  out = TItemOrderTable{};
  if (!data || size < 4) return false;
  const int16_t count = Read16(data + 2);
  if (count < 0 || 4 + size_t(count) * 4 > size) return false;
  out.flags = data[1];
  out.entries.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 4 + i * 4;
    out.entries.push_back({int8_t(e[0]), int8_t(e[1]), e[2]});
  }
  return true;
}

bool InsertChar(uint8_t* text, int16_t position, uint8_t character) {
  if (!text || text[0] >= 255 || position < 1 || position > text[0]) return false;
  std::memmove(text + position + 1, text + position, size_t(text[0] - position + 1));
  text[position] = character;
  ++text[0];
  return true;
}

// --- the dialog ---

TDialog::TDialog() { fInDialog = 1; }

TDialog::~TDialog() {
  delete fSavedPortState;
  fSavedPortState = nullptr;
  // The native window goes before the items: its controls still name their
  // views, which must be alive when the controls let go of them.
  if (fNativeWindow) {
    TNativeWindow native = fNativeWindow;
    EndModalIfShown();
    UnregisterWindow(this);
    B().DestroyDialogWindow(native);
    SetNativeWindow(nullptr);
    SetWindowPort(nullptr);
  }
  DeleteChildren();
  UnregisterWindow(this);
}

bool TDialog::ReadDialogTemplate(int16_t dialogId, TDialogTemplate& out) {
  std::vector<uint8_t> data;
  return CopyResourceData(FourCharCode("DLOG"), dialogId, data) && ParseDialogTemplate(data.data(), data.size(), out);
}

bool TDialog::FindMnemonicOfItem(int16_t item, uint8_t& character) {
  character = 0;
  if (item < 1 || item > 127) return false;
  TItemOrderTable table;
  bool present = false;
  return ReadOrderTable(fDialogId, table, present) && MnemonicIn(table, item, character);
}

bool TDialog::LoadFromResource(int16_t id, int16_t dialogId) {
  const int16_t templateId = dialogId != 0 ? dialogId : id;
  if (templateId != 0) {
    TDialogTemplate t;
    std::vector<uint8_t> items;
    if (!ReadDialogTemplate(templateId, t) || !CopyResourceData(FourCharCode("DITL"), t.itemListId, items))
      return false;
  }
  // The items come from the item list of the dialog's own id; the one the
  // template names only has to exist.
  SetResourceId(templateId);
  fDialogId = templateId;
  SetWindowHelpListId(id);
  AddInterest(this, kInterestItemHit, nullptr);
  SetSize(10000, 10000);
  return true;
}

TNativeWindow TDialog::FindRealParent() const {
  TNativeWindowBinding& binding = B();
  TNativeWindow window = binding.WindowOfPort(binding.GetCurrentPort());
  if (!window) return nullptr;
  bool dialog = IsDialogPort(binding.PortOf(window));
  if (!dialog) {
    bool popup = false;
    if (TNativeWindow top = binding.TopLevelOwner(window, &popup)) {
      window = top;
      dialog = popup || IsDialogPort(binding.PortOf(top));
    }
  }
  return dialog ? window : nullptr;
}

bool TDialog::CreateNativeWindow() {
  TDialogTemplate t;
  if (!ReadDialogTemplate(fDialogId, t)) return false;
  PrepareTitle(t.title);
  delete fSavedPortState;
  fSavedPortState = new (std::nothrow) TPortState;
  if (!fSavedPortState) SetMemErrorFlag();
  const TNativeWindow realParent = fNoOwner ? nullptr : FindRealParent();
  const std::string title(reinterpret_cast<const char*>(t.title + 1), t.title[0]);
  Rect16 bounds = t.bounds;
  TNativeWindowBinding& binding = B();
  const TNativeWindow native = binding.CreateDialogWindow(bounds, this, title.c_str());
  if (!native) return false;
  SetNativeWindow(native);
  const TPort port = binding.PortOf(native);
  SetWindowPort(port);
  if (realParent) binding.SetRealParent(native, realParent);
  SetSize(int16_t(t.bounds.bottom - t.bounds.top), int16_t(t.bounds.right - t.bounds.left));
  RegisterWindow(this, port, native);
  binding.SetCurrentPort(port);
  if (!CreateItems() || !InitDialog()) return false;
  ShowDialog(true);
  binding.SetCurrentPort(port);
  return true;
}

bool TDialog::CreateItems() {
  std::vector<uint8_t> templateData, listData;
  std::vector<TDialogItem> items;
  if (!CopyResourceData(FourCharCode("DLOG"), fDialogId, templateData) ||
      !CopyResourceData(FourCharCode("DITL"), int16_t(fResourceId), listData) ||
      !ReadDialogItems(listData.data(), listData.size(), items))
    return false;
  if (!BeforeCreateItems()) return false;
  const int count = int(items.size());
  TItemOrderTable table;
  bool present = false;
  if (!ReadOrderTable(fDialogId, table, present) && present) return false;  // a damaged table
  std::vector<bool> created(size_t(count) + 1, false);
  auto create = [&](int item, uint8_t mnemonic) {
    if (item < 1 || item > count || created[size_t(item)]) return true;
    created[size_t(item)] = true;
    return CreateOneItem(int16_t(item), items[size_t(item - 1)], mnemonic);
  };
  if (present && (table.flags & kItemOrderFlag)) {
    // The items the table names come after the others, in the table's order.
    std::vector<bool> named(size_t(count) + 1, false);
    for (const TItemOrderEntry& e : table.entries) {
      if (e.itemA >= 1 && e.itemA <= count) named[size_t(e.itemA)] = true;
      if (e.itemB >= 1 && e.itemB <= count) named[size_t(e.itemB)] = true;
    }
    for (int item = 1; item <= count; ++item)
      if (!named[size_t(item)] && !create(item, 0)) return false;
    for (const TItemOrderEntry& e : table.entries) {
      if (!create(e.itemA, e.mnemonic)) return false;
      if (e.itemB != e.itemA && !create(e.itemB, 0)) return false;
    }
  } else {
    for (int item = 1; item <= count; ++item) {
      uint8_t mnemonic = 0;
      if (present) MnemonicIn(table, int16_t(item), mnemonic);
      if (!create(item, mnemonic)) return false;
    }
  }
  return AfterCreateItems();
}

bool TDialog::CreateOneItem(int16_t item, const TDialogItem& entry, uint8_t mnemonic) {
  uint8_t text[256];
  std::memcpy(text, entry.text, size_t(entry.text[0]) + 1);
  if (mnemonic != 0) {
    int16_t at = PositionOf(text, uint8_t(std::toupper(mnemonic)));
    if (at == 0) at = PositionOf(text, uint8_t(std::tolower(mnemonic)));
    if (at != 0) InsertChar(text, at, '&');
  }
  return CreateItem(item, entry.type, entry.rect, text);
}

namespace {

// Adds a new view to the dialog and places it; the view is deleted (and the
// answer null) when it cannot be made, added or placed.
template <class V, class Place>
TDlgView* AddAndPlace(TDialog* dialog, V* view, Place place) {
  if (!view) {
    SetMemErrorFlag();
    return nullptr;
  }
  if (!dialog->AddSubView(view, false)) {
    delete view;
    return nullptr;
  }
  if (!place(view)) {
    dialog->RemoveChild(view);
    delete view;
    return nullptr;
  }
  return view;
}

}  // namespace

TDlgView* TDialog::CreateItemView(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) {
  const TEditTextStyle& style = DialogTextStyle();
  switch (type & kDialogItemKindMask) {
    case kDialogItemButton: {
      auto* button = new (std::nothrow) TTextPushButton;
      if (button && item == fDefaultItem) button->SetDefaultButton(true);
      return AddAndPlace(this, button, [&](TTextPushButton* b) {
        return b->PlaceTextPushButton(item, rect, text, style.font, style.size, style.face);
      });
    }
    case kDialogItemCheckBox:
      return AddAndPlace(this, new (std::nothrow) TMacCheckBox,
                         [&](TMacCheckBox* b) { return b->PlaceCheckBox(item, rect, text, false, false); });
    case kDialogItemRadioButton:
      return AddAndPlace(this, new (std::nothrow) TMacRadioButton,
                         [&](TMacRadioButton* b) { return b->PlaceRadioButton(item, rect, text, false); });
    case kDialogItemStaticText:
      return AddAndPlace(this, new (std::nothrow) TTextPromptView, [&](TTextPromptView* v) {
        return v->PlaceStaticText(item, rect, text, 9, style.font, style.size, style.face);
      });
    case kDialogItemIcon: {
      if (!text || text[0] < 2) return nullptr;
      const int16_t iconId = Read16(text + 1);
      if (iconId < TWarnIcon::kErrorIcon)
        return nullptr;
      if (iconId <= TWarnIcon::kWarningIcon)
        return AddAndPlace(this, new (std::nothrow) TWarnIcon(iconId),
                           [&](TWarnIcon* v) { return v->CreateCustomWidget(item, rect, false, false, false); });
      // The image of that id; an image that cannot be loaded leaves the view empty.
      TIconHolder* icon = nullptr;
      LoadImageResource(&icon, iconId, int16_t(rect.right - rect.left), int16_t(rect.bottom - rect.top), true);
      TDlgView* view = AddAndPlace(this, new (std::nothrow) TIconView,
                                   [&](TIconView* v) { return v->PlaceIconView(item, rect, icon, 0); });
      ReleaseSharedIconRef(&icon);
      return view;
    }
    default: return nullptr;
  }
}

void TDialog::ShowDialog(bool shown) {
  if (!fNativeWindow) return;
  if (shown) {
    if (!fModalShown) BeginModalForWindow(fNativeWindow);
    fModalShown = 1;
    B().ShowWindow(fNativeWindow, true);
  } else {
    B().ShowWindow(fNativeWindow, false);
    EndModalIfShown();
  }
}

void TDialog::EndModalIfShown() {
  if (!fModalShown) return;
  fModalShown = 0;
  EndModalForWindow(fNativeWindow);
}

void TDialog::WindowResized() {
  Rect16 r;
  if (fNativeWindow && B().GetWindowBounds(fNativeWindow, r))
    SetSize(int16_t(r.bottom - r.top), int16_t(r.right - r.left));
}

void TDialog::DestroyNativeWindow() {
  if (!fNativeWindow) return;
  const TNativeWindow native = fNativeWindow;
  EndModalIfShown();
  UnregisterWindow(this);
  B().DestroyControl(native);
  SetNativeWindow(nullptr);
  SetWindowPort(nullptr);
}

bool TDialog::HasBadItemValue() {
  if (CountChildren() > 0) {
    TBadValueIter iter(&fChildren);
    return !iter.Iterate();
  }
  return HasBadValue();
}

bool TBadValueIter::Visit(TObject* object) {
  auto* view = dynamic_cast<TView*>(object);
  return !view || !view->HasBadValue();
}

void TDialog::CloseDialog(int32_t value) {
  if (TView* focused = GetFocusedView()) focused->CommitPendingEdit();
  DialogClosing(value);
}

bool TDialog::GetItemInfo(int16_t item, uint8_t* type, Rect16* rect, uint8_t* text) {
  return GetDialogItemFromResource(int16_t(fResourceId), item, type, rect, text);
}

void TDialog::HandleNotification(TNotification& notification) {
  TInterest* interest = notification.fInterest;
  if (!interest || interest->fKind != kInterestItemHit) return TWindow::HandleNotification(notification);
  auto* hit = dynamic_cast<TItemHitNotification*>(&notification);
  if (hit && hit->fItemView) ItemHit(hit->fItemView, hit->fItemId);
}

void TDialog::ItemEvent(TView* view, int16_t message, int32_t value) {
  auto* item = dynamic_cast<TDlgView*>(view);
  if (message != kItemHit || !item) return TWindow::ItemEvent(view, message, value);
  if (fHookItemHits) ItemHitHook(this, item);
  if (fResult != 0) return;
  const int16_t number = item->GetItemId();
  fResult = fDefaultItem != 0 && number == fDefaultItem ? 1 : fCancelItem != 0 && number == fCancelItem ? 2 : 0;
  TItemHitNotification notification(this, number, item);
  Notify(notification);
  // The dialog does not end with OK while an item holds a bad value.
  if (fResult == 1 && HasBadItemValue()) fResult = 0;
}

bool TDialog::HandleKey(EventRecord& event) {
  if (event.what != kEventKeyDown && event.what != kEventAutoKey) return false;
  const uint8_t character = uint8_t(event.message & 0xFF);
  if (character == 13 || character == 3) {
    TView* item = FindItem(fDefaultItem);
    if (!item) return false;
    ItemEvent(item, kItemHit, fDefaultItem);
    return true;
  }
  if (character == 27) {
    auto* cancel = dynamic_cast<TTextPushButton*>(FindItem(fCancelItem));
    if (!cancel) return false;
    ItemEvent(cancel, kItemHit, fCancelItem);
    fResult = 2;
    return true;
  }
  return false;
}

bool TDialog::HandleEvent(EventRecord& event) {
  if (TWindow::HandleEvent(event)) return true;
  return HandleDialogEvent(event);
}

bool TDialog::HandleDialogEvent(EventRecord& event) {
  TNativeWindowBinding& binding = B();
  switch (event.what) {
    case kEventMouseDown: {
      TNativeWindow window = nullptr;
      const int16_t part = binding.FindWindowPart(event.where, &window);
      const bool own = window != nullptr && window == fNativeWindow;
      switch (part) {
        case kWindowPartMenuBar: {
          const int32_t command = binding.TrackMenuSelection(event.where);
          if (const uint32_t edit = EditCommandOfMenuCommand(command)) {
            EventRecord editEvent = event;
            editEvent.what = kEventEditCommand;
            editEvent.message = edit;
            DispatchEvent(editEvent);
          }
          return true;
        }
        case kWindowPartContent:
        case kWindowPartDrag:
          if (own) return part == kWindowPartDrag;
          binding.Beep();
          return true;
        case kWindowPartDesktop:
        case kWindowPartSystem: return true;
        default: return false;
      }
    }
    case kEventUpdate:
      if (reinterpret_cast<TPort>(event.message) != GetPort()) HandleOtherEvent(event);
      return false;
    case kEventActivate:
      if (reinterpret_cast<TPort>(event.message) == GetPort())
        Activate((event.modifiers & kModifierActive) != 0);
      else
        HandleOtherEvent(event);
      return true;
    default: return false;
  }
}

bool TDialog::RunModal(bool noOwner) {
  fNoOwner = noOwner ? 1 : 0;
  if (!CreateNativeWindow()) return false;
  TNativeWindowBinding& binding = B();
  const TPort port = GetPort();
  if (binding.GetCurrentPort() != port) binding.SetCurrentPort(port);
  SetCursorById(kDefaultCursorId);
  FocusFirstItem();
  if (binding.GetCurrentPort() != port) binding.SetCurrentPort(port);
  binding.RunModalLoop(fNativeWindow);
  if (fResult == 1) Accepted();
  ShowDialog(false);
  return fResult == 1;
}

// --- modality ---

void BeginModalForWindow(TNativeWindow window) {
  if (window) NativeWindowBinding().BeginModal(window);
}

void EndModalForWindow(TNativeWindow window) {
  if (window) NativeWindowBinding().EndModal(window);
}

bool IsDialogRunning(TView* view) {
  auto* dialog = dynamic_cast<TDialog*>(view);
  return dialog && dialog->GetResult() == 0;
}

void CancelDialogFromClose(TView* view) {
  if (auto* dialog = dynamic_cast<TDialog*>(view)) dialog->SetResult(2);
  NativeWindowBinding().FocusActiveWindow();
}
