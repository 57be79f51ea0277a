#include "ui/palettes/ProgressDialogHolder.h"

#include "ui/palettes/PaletteSystems.h"

#include <cstring>

TProgressDialogHooks& ProgressDialogHooks() {
  static TProgressDialogHooks hooks;
  return hooks;
}

TProgressDialogHolder::~TProgressDialogHolder() { Close(); }

bool TProgressDialogHolder::Open(const char* title) {
  Close();
  if (ProgressDialogHooks().open) fDialog = ProgressDialogHooks().open(title ? title : "");
  return fDialog != nullptr;
}

void TProgressDialogHolder::Close() {
  if (!fDialog) return;
  void* dialog = fDialog;
  fDialog = nullptr;
  if (ProgressDialogHooks().close) ProgressDialogHooks().close(dialog);
}

void TProgressDialogHolder::Update() {
  if (fDialog && ProgressDialogHooks().pump) ProgressDialogHooks().pump(fDialog);
}

int32_t TProgressDialogHolder::SendText(int32_t request, const char* text) {
  if (!fDialog) return 0;
  TPaletteRequestRecord record;
  record.kind = TPaletteRequestRecord::kText;
  if (text) {
    const size_t n = strnlen(text, 255);
    std::memcpy(record.text, text, n);
    record.text[n] = 0;
  }
  return DispatchPaletteSystemMessage(kProgressDialogPaletteSystem, fDialog, request, &record);
}

int32_t TProgressDialogHolder::SendNumber(int32_t request, int32_t number) {
  if (!fDialog) return 0;
  TPaletteRequestRecord record;
  record.kind = TPaletteRequestRecord::kNumber;
  record.number = number;
  return DispatchPaletteSystemMessage(kProgressDialogPaletteSystem, fDialog, request, &record);
}

int32_t TProgressDialogHolder::SetText1(const char* text) { return SendText(kProgressSetText1, text); }
int32_t TProgressDialogHolder::SetText2(const char* text) { return SendText(kProgressSetText2, text); }
int32_t TProgressDialogHolder::SetText3(const char* text) { return SendText(kProgressSetText3, text); }
int32_t TProgressDialogHolder::SetTitle(const char* title) { return SendText(kProgressSetTitle, title); }
int32_t TProgressDialogHolder::SetMaximum(int32_t maximum) { return SendNumber(kProgressSetMaximum, maximum); }
int32_t TProgressDialogHolder::Advance(int32_t delta) { return SendNumber(kProgressAdvance, delta); }

int32_t TProgressDialogHolder::ShowCancelButton(bool show) {
  if (!fDialog) return 0;
  TPaletteRequestRecord record;
  record.kind = TPaletteRequestRecord::kByte;
  record.byte = show ? 1 : 0;
  return DispatchPaletteSystemMessage(kProgressDialogPaletteSystem, fDialog, kProgressShowCancel, &record);
}

bool TProgressDialogHolder::GetState() {
  if (!fDialog) return false;
  TPaletteRequestRecord record;
  record.kind = TPaletteRequestRecord::kByte;
  record.byte = 0;
  QueryPaletteSystem(kProgressDialogPaletteSystem, fDialog, kProgressQueryCancelled, &record);
  return record.byte != 0;
}
