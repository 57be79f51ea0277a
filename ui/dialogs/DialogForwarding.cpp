// Dialog-id operations forwarded to control access.
#include "ui/dialogs/DialogForwarding.h"

#include "foundation/memory/HandleMemory.h"
#include "ui/dialogs/DialogAccess.h"

#include <cstring>

bool SetLayoutDialogPosition(int32_t d, int16_t left, int16_t top) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SetLayoutDialogPosition(left, top);
}

bool GetLayoutDialogPosition(int32_t d, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->GetLayoutDialogPosition(left, top, right, bottom);
}

void GetLayoutDialogSize(int32_t d, int16_t& width, int16_t& height) {
  width = height = 0;
  if (TDialogAccess* a = GetDialogAccess(d)) a->GetLayoutDialogSize(width, height);
}

void SetLayoutDialogSize(int32_t d, int16_t width, int16_t height) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->SetLayoutDialogSize(width, height);
}

bool SendHelpEvent(int32_t d) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SendHelpEvent();
}

bool RegisterDialogForTimerEvents(int32_t d, int32_t periodMs) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->RegisterDialogForTimerEvents(periodMs);
}

void DeregisterDialogFromTimerEvents(int32_t d) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->DeregisterDialogFromTimerEvents();
}

void GetControlData(int32_t d, int32_t item, intptr_t& data) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->GetControlData(item, data);
}

void SetControlData(int32_t d, int32_t item, intptr_t data) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->SetControlData(item, data);
}

bool GetItemText(int32_t d, int32_t item, Str255 text) {
  if (text) text[0] = 0;
  TDialogAccess* a = GetDialogAccess(d);
  if (!a || !text) return false;
  TXString s;
  const bool found = a->GetItemText(item, s);
  s.CopyToStr255(text);
  return found;
}

Handle GetItemTextHandle(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  if (!a) return nullptr;
  TXString s;
  a->GetItemText(item, s);
  Handle h = NewHandleChecked(static_cast<long>(s.GetLength()));
  if (h && s.GetLength()) std::memcpy(*h, s.fText, s.GetLength());
  return h;
}

bool SetItemText(int32_t d, int32_t item, ConstStr255Param text) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && text && a->SetItemText(item, TXString(text));
}

bool SelectEditText(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SelectEditText(item);
}

bool GetEditReal(int32_t d, int32_t item, int16_t editKind, Str255 text, double& value, bool& unchanged) {
  TDialogAccess* a = GetDialogAccess(d);
  if (!a || !text) return false;
  TXString s;
  if (!a->GetEditReal(item, editKind, s, value, unchanged)) return false;
  s.CopyToStr255(text);
  return true;
}

bool SetEditReal(int32_t d, int32_t item, int16_t editKind, double value, ConstStr255Param text) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && text && a->SetEditReal(item, editKind, value, TXString(text));
}

bool SetTextEditable(int32_t d, int32_t item, bool editable) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SetTextEditable(item, editable);
}

void GetSelectionRange(int32_t d, int32_t item, int32_t& start, int32_t& end) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->GetSelectionRange(item, start, end);
}

bool GetComponentTextWidth(int32_t d, int32_t item, int32_t& width) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->GetComponentTextWidth(item, width);
}

bool RefreshItem(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->RefreshItem(item);
}

bool SetLayoutPictureFile(int32_t d, int32_t item, const std::string& path) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SetItemPictureFile(item, path);
}

bool SetItemClickable(int32_t d, int16_t item, bool clickable) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SetItemClickable(item, clickable);
}

bool SetSliderLiveUpdate(int32_t d, int16_t item, bool live) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SetSliderLiveUpdate(item, live);
}

void EnableItem(int32_t d, int32_t item, bool enable) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->EnableItem(item, enable, true);
}

bool IsItemEnabled(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->IsItemEnabled(item);
}

bool IsItemVisible(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->IsItemVisible(item);
}

void SetBooleanItem(int32_t d, int32_t item, bool state) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->SetBooleanItem(item, state);
}

bool GetBooleanItem(int32_t d, int32_t item, bool& state) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->GetBooleanItem(item, state);
}

void ShowItemAndMembers(int32_t d, int32_t item, bool show) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->ShowItemAndMembers(item, show, true);
}

bool SetFocusOnItem(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  return a && a->SetFocusOnItem(item);
}

void DisableCloseBox(int32_t d) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->DisableCloseBox();
}

int32_t GetActivePane(int32_t d, int32_t item) {
  TDialogAccess* a = GetDialogAccess(d);
  return a ? a->GetActivePane(item) : -1;
}

void DisplaySwapPane(int32_t d, int32_t item, int32_t pane) {
  if (TDialogAccess* a = GetDialogAccess(d)) a->DisplaySwapPane(item, pane);
}

TProgramPullDownHooks& ProgramPullDownHooks() {
  static TProgramPullDownHooks hooks;
  return hooks;
}

bool FillProgramPullDown(int32_t content, int32_t d, int32_t item, TProgramPullDownRequest request) {
  if (content < 1 || content > 3) return false;
  auto fill = ProgramPullDownHooks().fill[content - 1];
  return fill && fill(d, item, request);
}

bool HandleProgramPullDown(int32_t content, int32_t d, int32_t item) {
  if (content < 1 || content > 3) return false;
  auto handle = ProgramPullDownHooks().handle[content - 1];
  return handle && handle(d, item);
}

uint32_t RGBColorToColorRef(uint32_t redGreen, uint32_t blue) {
  const uint32_t red = (redGreen >> 8) & 0xFF;
  const uint32_t green = (redGreen >> 24) & 0xFF;
  const uint32_t b = (blue >> 8) & 0xFF;
  return red | (green << 8) | (b << 16);
}

void ColorRefToRGBColor(uint32_t colorRef, TRGBColor16& out) {
  out.red = static_cast<uint16_t>((colorRef & 0xFF) * 257);
  out.green = static_cast<uint16_t>(((colorRef >> 8) & 0xFF) * 257);
  out.blue = static_cast<uint16_t>(((colorRef >> 16) & 0xFF) * 257);
}
