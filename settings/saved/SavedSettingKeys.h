// The fixed texts that name saved settings and remembered alert answers, each
// defined once in the form its readers take:
//
// - `TStr255Key` (a 256-byte length-prefixed buffer), filled at load with at
//   most 255 characters; `TPStrKey<63>` and `TPStrKey<20>` hold at most 63
//   and 20;
// - runs of consecutive 256-byte entries that their readers walk one entry
//   at a time: a category followed by its names.
#pragma once

#include "foundation/strings/PStrKey.h"
#include "foundation/strings/TXString.h"

#include <cstddef>
#include <cstdint>

// A run of 256-byte entries: entry 0 the category, then the names.
template <size_t Count>
struct TStr255Run {
  unsigned char entries[Count][256] = {};
  explicit TStr255Run(const char* const (&texts)[Count]) {
    for (size_t i = 0; i < Count; ++i) CStringToStr255(texts[i], entries[i], 256);
  }
  ConstStr255Param Category() const { return entries[0]; }
  // The first name; a reader steps 256 bytes from it for each next name.
  ConstStr255Param FirstName() const { return entries[1]; }
  static constexpr size_t NameCount() { return Count - 1; }
};

// "PasteAttribute" and its twelve names (each read as a real in file 0).
extern const TStr255Run<13> kPasteAttributeKeys;
// "CustomTools" and its nineteen names.
extern const TStr255Run<20> kCustomToolsKeys;

// The n-th name of a run walked from its first name (n from 0).
inline ConstStr255Param WalkStr255Run(ConstStr255Param firstName, size_t n) { return firstName + 256 * n; }

// Question-alert answers (file 2): the category and one name per question.
extern const TStr255Key kAlwaysDoSelectedAction;
extern const TStr255Key kInPlaceEditResources;
constexpr int kQuestionAnswerNameCount = 31;
const TStr255Key& QuestionAnswerName(int index);

// Dialog placements and program-wide settings.
extern const TStr255Key kDialogPositionData;
extern const TStr255Key kResetSettings;
extern const TStr255Key kResetToolsSettings;
extern const TStr255Key kResetAlwaysDoSelectSettings;
// The stored texts of options kept as text.
extern const TStr255Key kValueTrue;   // "T"
extern const TStr255Key kValueFalse;  // "F"

// The list layout two preference dialogs remember (the appearance settings
// and the smart cursor dialogs), as texts kept for the dialog.
extern const TXString kAppearanceSortColumn;     // "%lu"
extern const TXString kAppearanceSortOrder;      // "%d": 1 one direction, 0 the other
extern const TXString kAppearanceSelectedRow;    // "%lu"
extern const TXString kAppearanceColumn0Width;   // "%lu"
extern const TXString kAppearanceColumn1Width;   // "%lu"
extern const TXString kSmartCursorSelectedCategory;
extern const TXString kSmartCursorCategoryColumnWidth;

// Names that the update check and the usage reports would use; the program
// sends nothing, so these only name settings.
extern const TXString kAutomaticUpdates;
