#include "foundation/views/FileAssociationsDialog.h"

namespace {
enum : int16_t { kItemAssociate = 3, kItemLeave = 4, kItemDoNotAsk = 5 };
}  // namespace

bool TFileAssociationsDialog::InitDialog() {
  SetItemValue(kItemAssociate, fAssociate);
  SetItemValue(kItemLeave, !fAssociate);
  SetItemValue(kItemDoNotAsk, fDoNotAsk);
  return true;
}

void TFileAssociationsDialog::ItemHit(TDlgView*, int16_t item) {
  if (item != kItemAssociate && item != kItemLeave) return;
  SetItemValue(kItemAssociate, item == kItemAssociate);
  SetItemValue(kItemLeave, item == kItemLeave);
}

void TFileAssociationsDialog::Accepted() {
  fAssociate = GetItemValue(kItemAssociate) != 0;
  fDoNotAsk = GetItemValue(kItemDoNotAsk) != 0;
}

bool RunFileAssociationsDialog(bool* associate, bool* doNotAsk) {
  if (!associate || !doNotAsk) return false;
  TFileAssociationsDialog dialog(*associate, *doNotAsk);
  if (!dialog.LoadFromResource(kFileAssociationsDialogId, 0) || !dialog.RunModal(false)) return false;
  *associate = dialog.Associate();
  *doNotAsk = dialog.DoNotAsk();
  return true;
}
