#include "host/toolbox/ToolboxDialogs.h"

#include "host/toolbox/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

TToolboxControlRecord* ControlRecord(ControlHandle control) {
  if (!control || !*control || GetHandleSize(control) != static_cast<Size>(sizeof(TToolboxControlRecord)))
    return nullptr;
  return reinterpret_cast<TToolboxControlRecord*>(*control);
}

}  // namespace

TToolboxDialog::~TToolboxDialog() {
  for (Handle h : fOwned) DisposeHandle(h);
}

int16_t TToolboxDialog::AddItem(int16_t type, const Rect16& rect, std::string_view text) {
  Item item;
  item.type = type;
  item.rect = rect;
  const size_t length = std::min<size_t>(text.size(), 255);
  const int16_t kind = type & 0x7F;
  if (kind & ctrlItem) {
    item.handle = NewHandleClear(sizeof(TToolboxControlRecord));
    if (item.handle) {
      auto* record = new (*item.handle) TToolboxControlRecord;
      record->title[0] = static_cast<unsigned char>(length);
      std::memcpy(record->title + 1, text.data(), length);
    }
  } else if (kind & (statText | editText)) {
    item.handle = NewHandle(static_cast<Size>(length));
    if (item.handle && length) std::memcpy(*item.handle, text.data(), length);
  }
  if (item.handle) fOwned.push_back(item.handle);
  fItems.push_back(item);
  return CountItems();
}

TToolboxDialog::Item* TToolboxDialog::FindItem(int16_t item) {
  if (item < 1 || item > CountItems()) return nullptr;
  return &fItems[static_cast<size_t>(item - 1)];
}

void GetDialogItem(DialogPtr dialog, int16_t item, int16_t* type, Handle* handle, Rect16* rect) {
  const TToolboxDialog::Item* found = dialog ? dialog->FindItem(item) : nullptr;
  if (type) *type = found ? found->type : 0;
  if (handle) *handle = found ? found->handle : nullptr;
  if (rect) *rect = found ? found->rect : Rect16{};
}

void SetDialogItem(DialogPtr dialog, int16_t item, int16_t type, Handle handle, const Rect16& rect) {
  TToolboxDialog::Item* found = dialog ? dialog->FindItem(item) : nullptr;
  if (!found) return;
  found->type = type;
  found->handle = handle;
  found->rect = rect;
}

void SetDialogItemText(Handle item, ConstStr255Param text) {
  if (!item) return;
  const Size length = text ? text[0] : 0;
  SetHandleSize(item, length);
  if (GetHandleSize(item) == length && length) std::memcpy(*item, text + 1, static_cast<size_t>(length));
}

void GetDialogItemText(Handle item, Str255 text) {
  text[0] = 0;
  if (!item || !*item) return;
  const size_t length = std::min<size_t>(static_cast<size_t>(GetHandleSize(item)), 255);
  text[0] = static_cast<unsigned char>(length);
  std::memcpy(text + 1, *item, length);
}

void SetControlValue(ControlHandle control, int16_t value) {
  if (TToolboxControlRecord* record = ControlRecord(control))
    record->value = std::clamp(value, record->minimum, std::max(record->minimum, record->maximum));
}

int16_t GetControlValue(ControlHandle control) {
  const TToolboxControlRecord* record = ControlRecord(control);
  return record ? record->value : 0;
}

void SetControlRange(ControlHandle control, int16_t minimum, int16_t maximum) {
  if (TToolboxControlRecord* record = ControlRecord(control)) {
    record->minimum = minimum;
    record->maximum = std::max(minimum, maximum);
    SetControlValue(control, record->value);
  }
}

void HiliteControl(ControlHandle control, int16_t highlight) {
  if (TToolboxControlRecord* record = ControlRecord(control)) record->highlight = static_cast<uint8_t>(highlight);
}
