// The dialog window of the script dialog routines: a framework dialog that
// keeps the last item the user used as its answer, which the routines fetch
// one event at a time. Radio buttons of one run (consecutive radio items)
// are kept exclusive by the dialog, and a pop-up change answers like a button.
#pragma once

#include "foundation/views/Button.h"
#include "foundation/views/Dialog.h"

#include <cstdint>

// A check box of script dialogs: a click reports the hit and leaves the
// value to the script.
class TQPManualCheckBox : public TMacCheckBox {
 public:
  bool Click(Point16 point, uint16_t modifiers) override;
};

// A radio button of script dialogs: the dialog turns the others of its run off.
class TQPAutoRadioButton : public TMacRadioButton {};

class TQPDialog : public TDialog {
 public:
  // Hides the dialog and gives up the focus first.
  ~TQPDialog() override;

  void ItemHit(TDlgView* view, int16_t item) override;
  // Radio items become script-dialog radio buttons; everything else as any dialog.
  TDlgView* CreateItemView(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) override;
  // A hit radio button of a run turns on and the other buttons of the run off.
  void ItemHitHook(TDialog* dialog, TDlgView* view) override;
  // A changed pop-up answers with its item number.
  void ItemEvent(TView* view, int16_t message, int32_t value) override;

  // Runs one step of the dialog's event loop and answers the item the user
  // used (0 for none yet); closing the window answers the cancel item. With
  // the script debugger attached, steps run until there is an answer or
  // about five seconds have passed.
  int16_t ProcessDialogEvents(int16_t& answer);
  // Makes the native window of the frame, registers and shows it, focuses it
  // and clears the answer; false when no window can be made.
  bool CreateDialogWindow(const Rect16& frame);

  int16_t GetAnswer() const { return fAnswer; }

 protected:
  int16_t fAnswer = 0;
};
