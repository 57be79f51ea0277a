#include "foundation/platform/LoadTimeTexts.h"

#include "host/toolbox/ResourceManager.h"

namespace {

TLoadTimeTexts gTexts;

constexpr std::array<short, 6> kDialogWordItems{10, 11, 12, 13, 17, 15};
constexpr std::array<short, 6> kSymbolChoiceItems{15, 16, 17, 18, 20, 21};
constexpr short kPlantFormatItem = 40;
constexpr short kFirstPurgeWordItem = 60;

void ReadListItem(Str255& out, short list, short item) {
  out[0] = 0;
  GetIndString(out, list, item);
}

// A missing list or item leaves the text empty.
void ReadListItem(TXString& out, short list, short item) { out.SetFromStringList(list, item); }

}  // namespace

void ReadLoadTimeTexts() {
  for (size_t i = 0; i < kDialogWordItems.size(); ++i)
    ReadListItem(gTexts.dialogWords[i], kDialogWordsList, kDialogWordItems[i]);
  ReadListItem(gTexts.plantFormatName, kPlantNamesList, kPlantFormatItem);
  ReadListItem(gTexts.plantFormatNameCopy, kPlantNamesList, kPlantFormatItem);
  for (size_t i = 0; i < gTexts.purgeWords.size(); ++i)
    ReadListItem(gTexts.purgeWords[i], kPurgeWordsList, short(kFirstPurgeWordItem + i));
  for (size_t i = 0; i < kSymbolChoiceItems.size(); ++i)
    ReadListItem(gTexts.symbolChoices[i], kSymbolChoicesList, kSymbolChoiceItems[i]);
  for (int i = 0; i < kCueLabelTextCount; ++i) ReadListItem(gTexts.cueLabels[size_t(i)], kCueLabelsList, short(i + 1));
}

const TLoadTimeTexts& LoadTimeTexts() { return gTexts; }
const std::array<short, 6>& DialogWordItems() { return kDialogWordItems; }
const std::array<short, 6>& SymbolChoiceItems() { return kSymbolChoiceItems; }
