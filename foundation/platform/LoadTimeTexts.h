// Texts of the resource files' string lists that the program reads once,
// when it loads, and keeps for the session: the words of the alert dialogs,
// the plant record's format name, the words of the purge list's locations,
// the symbol double-click choices and the cursor cue labels.
#pragma once

#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"

#include <array>

constexpr short kDialogWordsList = 144;
constexpr short kPlantNamesList = 244;
constexpr short kPurgeWordsList = 256;
constexpr short kSymbolChoicesList = 4003;
constexpr short kCueLabelsList = 7102;

// The first 83 cue labels take their texts from the list; label 0 stays
// empty and label 84 is the separator.
constexpr int kCueLabelTextCount = 83;

struct TLoadTimeTexts {
  // List 144 items 10, 11, 12, 13, 17 and 15, in that order.
  std::array<Str255, 6> dialogWords{};
  // List 244 item 40, twice: the plant format name, and the copy the symbol
  // code compares with.
  Str255 plantFormatName{};
  Str255 plantFormatNameCopy{};
  // List 256 items 60, 61 and 62.
  std::array<TXString, 3> purgeWords;
  // List 4003 items 15, 16, 17, 18, 20 and 21.
  std::array<TXString, 6> symbolChoices;
  // List 7102 items 1 to 83: cueLabels[i] is the text of label i + 1.
  std::array<TXString, kCueLabelTextCount> cueLabels;
};

// Reads every text above from the open resource files (a missing list or
// item leaves an empty text). Start-up calls it once the files are open;
// reading again replaces the texts.
void ReadLoadTimeTexts();
const TLoadTimeTexts& LoadTimeTexts();
// The item numbers of list 144 and of list 4003 that ReadLoadTimeTexts takes.
const std::array<short, 6>& DialogWordItems();
const std::array<short, 6>& SymbolChoiceItems();
