#include "app/view/UnifiedViewOptionsDialog.h"

#include "drawing/engine/LayerViewServices.h"
#include "foundation/platform/ResourceFiles.h"
#include "model/undo/UndoHooks.h"
#include "ui/dialogs/DialogForwarding.h"
#include "ui/dialogs/LayoutDialogWindow.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <algorithm>
#include <cstring>

void (*gUnifiedViewOptionsHelp)() = nullptr;

namespace {

constexpr short kTextList = 4260;
constexpr int kOptionCount = kUnifiedOptionCount;
// Options 1, 2, 3 and 6 change what is drawn.
constexpr int kDrawnOptions[] = {kUnifiedOption2DOnlyDrawn, kUnifiedOptionActiveLayer2DOnly,
                                 kUnifiedOptionSameScaleOnly, kUnifiedOptionSix};

struct TListText {
  Str255 bytes = {0};
  explicit TListText(short item) {
    TXString text;
    GetIndexedString(text, kTextList, item);
    const size_t n = std::min<size_t>(text.GetLength(), 255);
    bytes[0] = static_cast<unsigned char>(n);
    std::memcpy(bytes + 1, text.fText, n);
  }
  operator ConstStr255Param() const { return bytes; }  // NOLINT
};

void EnableDependentOption(int32_t dialogId) {
  bool first = false;
  GetBooleanItem(dialogId, kUnifiedViewOptionItems[kUnifiedOption2DOnlyDrawn], first);
  EnableItem(dialogId, kUnifiedViewOptionItems[kUnifiedOptionActiveLayer2DOnly], first);
}

void StoreOptions(int32_t dialogId) {
  uint8_t before[kOptionCount], after[kOptionCount];
  GetUnifiedViewOptions(before);
  for (int i = 0; i < kOptionCount; ++i) {
    bool on = false;
    GetBooleanItem(dialogId, kUnifiedViewOptionItems[i], on);
    after[i] = on ? 1 : 0;
  }
  SetUnifiedViewOptions(after);
  const bool drawnChanged =
      std::any_of(std::begin(kDrawnOptions), std::end(kDrawnOptions), [&](int i) { return before[i] != after[i]; });
  if (drawnChanged && IsUnifiedViewOn()) {
    if (auto update = UndoHooks().updateSelectionIndication) update();
    EnterUnifiedView(true, false);
  }
}

}  // namespace

void UnifiedViewOptionsDialogHandler(int32_t dialogId, int32_t* item, intptr_t* data, intptr_t) {
  if (!item) return;
  switch (*item) {
    case kDialogSetupEvent: {
      uint8_t options[kOptionCount];
      GetUnifiedViewOptions(options);
      for (int i = 0; i < kOptionCount; ++i) SetBooleanItem(dialogId, kUnifiedViewOptionItems[i], options[i] != 0);
      EnableDependentOption(dialogId);
      break;
    }
    case kDialogHelpEvent:
      if (gUnifiedViewOptionsHelp) gUnifiedViewOptionsHelp();
      if (data) *data = kDialogHelpHandled;
      break;
    case kOKItem:
      StoreOptions(dialogId);
      break;
    default:
      if (*item == kUnifiedViewOptionItems[kUnifiedOption2DOnlyDrawn]) EnableDependentOption(dialogId);
      break;
  }
}

int32_t RunUnifiedViewOptionsDialog() {
  const int32_t id = CreateLayout(TListText(1), true, TListText(2), TListText(3));
  if (id == 0) return 0;
  int32_t above = 0;
  for (int i = 0; i < kOptionCount; ++i) {
    const int32_t item = kUnifiedViewOptionItems[i];
    CreateCheckBox(id, item, TListText(short(4 + i)));
    if (above == 0)
      SetFirstLayoutItem(id, item);
    else
      SetBelowItem(id, above, item, i == kUnifiedOptionActiveLayer2DOnly ? 2 : 0, 0);
    above = item;
  }
  return RunLayoutDialog(id, &UnifiedViewOptionsDialogHandler, 0);
}
