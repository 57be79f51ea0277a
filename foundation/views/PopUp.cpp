#include "foundation/views/PopUp.h"

#include "foundation/strings/PascalStrings.h"
#include "foundation/views/ToolboxDialogItems.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

TNativeWindowBinding& B() { return NativeWindowBinding(); }

// The menu header before the title: id, width, height, definition id,
// filler (16 bits each) and the enable flags (32 bits).
constexpr size_t kMenuHeaderSize = 14;
// The open list of a pop-up shows this many items.
constexpr int kDropDownRows = 27;
constexpr int16_t kFirstDuplicateId = 4100;
constexpr int16_t kLastDuplicateId = 4299;

std::map<int16_t, TDuplicatePopUpMixin*>& DuplicatePopUps() {
  static std::map<int16_t, TDuplicatePopUpMixin*> table;
  return table;
}

bool IsDuplicateId(int16_t id) { return id >= kFirstDuplicateId && id <= kLastDuplicateId; }

std::string FromPascal(ConstStr255Param text) {
  return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

void ToPascal(const std::string& text, Str255 out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// The item names of menu resource `menuId`, or the installed fonts.
bool MenuItems(int16_t menuId, std::vector<std::string>* names) {
  if (menuId == kFontMenuId) {
    *names = B().InstalledFontNames();
    std::sort(names->begin(), names->end());
    return true;
  }
  Handle menu = GetResource(FourCharCode("MENU"), menuId);
  if (!menu || !*menu) return false;
  return ReadMenuItemNames(reinterpret_cast<const uint8_t*>(*menu), size_t(GetHandleSize(menu)), names);
}

}  // namespace

bool ReadMenuItemNames(const uint8_t* data, size_t size, std::vector<std::string>* names) {
  names->clear();
  if (!data || size < kMenuHeaderSize + 1) return false;
  size_t at = kMenuHeaderSize;
  at += 1 + data[at];  // the title
  while (true) {
    if (at >= size) return false;
    const size_t length = data[at];
    if (length == 0) return true;
    if (at + 1 + length + 4 > size) return false;
    names->emplace_back(reinterpret_cast<const char*>(data + at + 1), length);
    at += 1 + length + 4;
  }
}

// --- selection ---

void TGenericPopUp::SetSelectedItem(int16_t item) {
  if (item == fSelected) return;
  if (item == 0) {
    fSelected = 0;
    return;
  }
  if (!IsValidItem(item)) return;
  fSelected = item;
  UpdateSelection();
}

void TGenericPopUp::SelectItem(int16_t item) {
  if (item == fSelected || !IsValidItem(item)) return;
  SelectItemHook(item);
  fSelected = item;
}

// --- the native pop-up ---

TPopUp::~TPopUp() {
  if (fNativeWindow) B().DestroyControl(fNativeWindow);
  SetNativeWindow(nullptr);
}

int16_t TPopUp::GetItemCount() {
  return fNativeWindow ? int16_t(std::clamp(B().ComboItemCount(fNativeWindow), 0, 32767)) : 0;
}

void TPopUp::UpdateSelection() {
  if (fNativeWindow) B().SetComboSelection(fNativeWindow, fSelected - 1);
}

void TPopUp::ListChanged() {
  B().SetListRedraw(fNativeWindow, true);
  Invalidate();
}

void TPopUp::InsertItem(int16_t index, ConstStr255Param text) {
  if (!fNativeWindow) return;
  const int count = GetItemCount();
  const int at = index > count ? count : std::max(index - 1, 0);
  B().SetListRedraw(fNativeWindow, false);
  B().ComboInsertItem(fNativeWindow, at, FromPascal(text));
  ListChanged();
}

void TPopUp::DeleteItem(int16_t index) {
  if (!fNativeWindow || !IsValidItem(index)) return;
  B().SetListRedraw(fNativeWindow, false);
  B().ComboDeleteItem(fNativeWindow, index - 1);
  ListChanged();
  if (index == fSelected) {
    // The item that moved into its place becomes the selection.
    fSelected = -1;
    SetSelectedItem(index);
  }
}

void TPopUp::DeleteAllItems() {
  if (!fNativeWindow) return;
  B().SetListRedraw(fNativeWindow, false);
  B().ComboDeleteAll(fNativeWindow);
  ListChanged();
  fSelected = 0;
}

void TPopUp::GetItemText(int16_t index, Str255 out) {
  out[0] = 0;
  if (fNativeWindow && IsValidItem(index)) ToPascal(B().ComboItemText(fNativeWindow, index - 1), out);
}

bool TPopUp::FindItem(ConstStr255Param text, int16_t& index) {
  const int16_t count = GetItemCount();
  for (int16_t item = 1; item <= count; ++item) {
    Str255 name = {};
    GetItemText(item, name);
    if (EqualStr255NoCase(name, text)) {
      index = item;
      return true;
    }
  }
  return false;
}

bool TPopUp::SetText(ConstStr255Param text) {
  if (IsEditable()) {
    if (fNativeWindow) B().SetComboEditText(fNativeWindow, FromPascal(text));
    return true;
  }
  int16_t index = 0;
  if (!FindItem(text, index)) return false;
  SetSelectedItem(index);
  return true;
}

void TPopUp::GetText(Str255 out) {
  out[0] = 0;
  if (IsEditable()) {
    if (fNativeWindow) ToPascal(B().ComboEditText(fNativeWindow), out);
    return;
  }
  if (fSelected > 0) GetItemText(fSelected, out);
}

bool TPopUp::Click(Point16 point, uint16_t) {
  Rect16 frame;
  GetFrame(frame);
  const bool inside = point.v >= frame.top && point.v < frame.bottom && point.h >= frame.left && point.h < frame.right;
  if (!IsVisible() || IsDisabled() || !inside) return false;
  const int16_t chosen = fNativeWindow ? int16_t(B().ComboSelection(fNativeWindow) + 1) : 0;
  if (chosen != fSelected) {
    SetSelectedItem(chosen);
    ItemSelected();
    if (fSuperView)
      fSuperView->ItemEvent(this, kItemPopUpChanged, int32_t(uint32_t(uint16_t(fSelected)) << 16 | uint16_t(fPopUpId)));
  }
  return true;
}

bool TPopUp::CreatePopUp(TView* owner, int16_t itemId, const Rect16& frame, const Rect16& titleFrame, int16_t menuId,
                         int16_t placement, int32_t fontReference, int16_t kind, int16_t textLimit) {
  if (!owner) return false;
  if (!fSuperView && !owner->AddSubView(this, true)) return false;
  fAnchor = placement == 0 ? kAnchorTopLeft : placement == 1 ? kAnchorCentre : kAnchorTopRight;
  if (!PlaceItem(itemId, frame)) return false;
  fPopUpId = itemId;
  fTitleFrame = titleFrame;
  fFontReference[0] = fontReference;
  fPopUpKind = kind == kPopUpEditable ? kPopUpEditable : kPopUpList;
  std::vector<std::string> names;
  if (!MenuItems(menuId, &names)) return false;
  Rect16 inner{int16_t(frame.top + 1), int16_t(frame.left + 1), int16_t(frame.bottom - 1), int16_t(frame.right - 1)};
  const TNativeWindow combo = B().CreateComboBox(GetNativeWindow(owner), inner, this, IsEditable());
  if (!combo) return false;
  SetNativeWindow(combo);
  if (IsEditable()) B().SetComboTextLimit(combo, textLimit);
  B().SetComboListRows(combo, kDropDownRows);
  for (const std::string& name : names) {
    Str255 text = {};
    ToPascal(name, text);
    AppendItem(text);
  }
  return true;
}

bool TPopUp::CreatePopUpFromDialogItems(TView* owner, DialogPtr dialog, int16_t item, int16_t titleItem,
                                        int16_t menuId, int16_t placement, int32_t fontReference, int16_t kind,
                                        int16_t textLimit) {
  if (!dialog) return false;
  const Rect16 titleFrame = titleItem > 0 ? GetDialogItemRect(dialog, titleItem) : Rect16{};
  return CreatePopUp(owner, item, GetDialogItemRect(dialog, item), titleFrame, menuId, placement, fontReference, kind,
                     textLimit);
}

// --- pop-ups found by their id ---

TDuplicatePopUpMixin::~TDuplicatePopUpMixin() {
  auto& table = DuplicatePopUps();
  const auto it = table.find(fPopUpId);
  if (IsDuplicateId(fPopUpId) && it != table.end() && it->second == this) table.erase(it);
}

bool TDuplicatePopUpMixin::Create(TView* owner, int16_t itemId, const Rect16& frame, const Rect16& titleFrame,
                                  int16_t menuId, int16_t placement, int32_t fontReference, int16_t kind,
                                  int16_t textLimit) {
  fMenuId = menuId;
  if (!CreatePopUp(owner, itemId, frame, titleFrame, menuId, placement, fontReference, kind, textLimit)) return false;
  if (IsDuplicateId(itemId)) DuplicatePopUps()[itemId] = this;
  return true;
}

TDuplicatePopUpMixin* FindDuplicatePopUp(int16_t id) {
  const auto& table = DuplicatePopUps();
  const auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}
