// The question asked when another program took over the program's document
// types: dialog 4149 with two radio buttons (3: open the documents with this
// program again, 4: leave them), a check box (5: do not ask again), OK and
// Cancel.
#pragma once

#include "foundation/views/Dialog.h"

constexpr int16_t kFileAssociationsDialogId = 4149;

class TFileAssociationsDialog : public TDialog {
 public:
  TFileAssociationsDialog(bool associate, bool doNotAsk) : fAssociate(associate), fDoNotAsk(doNotAsk) {}
  bool InitDialog() override;
  // The radio buttons are one choice.
  void ItemHit(TDlgView* view, int16_t item) override;
  // OK takes the dialog's answers.
  void Accepted() override;

  bool Associate() const { return fAssociate; }
  bool DoNotAsk() const { return fDoNotAsk; }

 private:
  bool fAssociate;
  bool fDoNotAsk;
};

// Runs the dialog preset with the flags; OK stores its answers in them.
// False (the flags as they were) when it was cancelled or cannot be shown.
bool RunFileAssociationsDialog(bool* associate, bool* doNotAsk);
