#include "foundation/views/ScriptDialog.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/HighResolutionTimer.h"
#include "script/runtime/ScriptDebuggerState.h"

#include <new>

namespace {

TNativeWindowBinding& B() { return NativeWindowBinding(); }

// How long a step waits for an answer while the script debugger is attached:
// 300 ticks of 17 milliseconds.
constexpr uint32_t kDebuggerWaitMilliseconds = 300 * 17;

// Radio items of script dialogs are made as TQPAutoRadioButton, so a run
// of radio items is a run of item numbers whose views are such buttons.
TQPAutoRadioButton* RadioItem(TDialog* dialog, int16_t item) {
  return dynamic_cast<TQPAutoRadioButton*>(dialog->FindItem(item));
}

}  // namespace

bool TQPManualCheckBox::Click(Point16 point, uint16_t modifiers) {
  // The native box has toggled itself: the value stays what the script set.
  const int32_t value = fValue;
  const bool hit = TMacCheckBox::Click(point, modifiers);
  SetValue(value);
  return hit;
}

TQPDialog::~TQPDialog() {
  ShowDialog(false);
  ClearFocusedView();
}

void TQPDialog::ItemHit(TDlgView*, int16_t item) { fAnswer = item; }

TDlgView* TQPDialog::CreateItemView(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) {
  if ((type & kDialogItemKindMask) != kDialogItemRadioButton) return TDialog::CreateItemView(item, type, rect, text);
  auto* button = new (std::nothrow) TQPAutoRadioButton;
  if (!button) {
    SetMemErrorFlag();
    return nullptr;
  }
  if (!AddSubView(button, false)) {
    delete button;
    return nullptr;
  }
  if (!button->PlaceRadioButton(item, rect, text, false)) {
    RemoveChild(button);
    delete button;
    return nullptr;
  }
  return button;
}

void TQPDialog::ItemHitHook(TDialog* dialog, TDlgView* view) {
  auto* hit = dynamic_cast<TQPAutoRadioButton*>(view);
  if (!hit || dialog != this) return;
  const int16_t item = hit->GetItemId();
  hit->SetValue(1);
  // The run: the radio items next to each other in the item list around the hit one.
  auto turnOff = [](TQPAutoRadioButton* button) {
    button->SetValue(0);
    button->Invalidate();
  };
  for (int16_t other = int16_t(item - 1); other >= 1; --other) {
    TQPAutoRadioButton* button = RadioItem(this, other);
    if (!button) break;
    turnOff(button);
  }
  for (int16_t other = int16_t(item + 1); other < 32767; ++other) {
    TQPAutoRadioButton* button = RadioItem(this, other);
    if (!button) break;
    turnOff(button);
  }
}

void TQPDialog::ItemEvent(TView* view, int16_t message, int32_t value) {
  if (message == kItemPopUpChanged)
    if (auto* item = dynamic_cast<TDlgView*>(view)) fAnswer = item->GetItemId();
  TDialog::ItemEvent(view, message, value);
}

int16_t TQPDialog::ProcessDialogEvents(int16_t& answer) {
  fResult = 0;
  fAnswer = 0;
  const uint32_t start = GetTimerTickCount();
  do {
    B().RunModalStep(fNativeWindow);
    // Closing the window cancels the dialog.
    if (fAnswer == 0 && fResult == 2) fAnswer = fCancelItem;
  } while (fAnswer == 0 && gScriptDebuggerId != -1 && GetTimerTickCount() - start < kDebuggerWaitMilliseconds);
  answer = fAnswer;
  return fAnswer;
}

bool TQPDialog::CreateDialogWindow(const Rect16& frame) {
  Rect16 bounds = frame;
  const TNativeWindow native = B().CreateDialogWindow(bounds, this, "");
  if (!native) return false;
  SetNativeWindow(native);
  const TPort port = B().PortOf(native);
  SetWindowPort(port);
  SetSize(int16_t(frame.bottom - frame.top), int16_t(frame.right - frame.left));
  RegisterWindow(this, port, native);
  // The dialog hears its own item hits, which become its answer.
  AddInterest(this, kInterestItemHit, nullptr);
  ShowDialog(true);
  B().SetKeyboardFocus(native);
  fAnswer = 0;
  return true;
}
