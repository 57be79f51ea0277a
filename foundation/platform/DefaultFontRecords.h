// The default font records: the fonts, sizes and styles that dialogs and
// labelled text use before any document says otherwise, completed with the
// measures of each font; and the font numbers of labelled text.
#pragma once

#include "foundation/platform/PortDrawing.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TDefaultFontRecord {
  int16_t font = 0;
  int16_t size = 0;
  int16_t mode = 3;
  uint8_t style = 0;
  FontInfo info;  // the font's measures, from the image layer
};

constexpr int kDefaultFontRecordCount = 5;
// The size of the small records (the default size at load) and of the last.
constexpr int16_t kDefaultSmallFontSize = 9;
constexpr int16_t kDefaultLargeFontSize = 12;
// The face the records look for in the font list.
constexpr const char* kDefaultRecordFace = "MS Sans Serif";
constexpr int16_t kFontNotInList = int16_t(0xFFFF);

// Records 0 to 3 are of the small size (record 1 bold), record 4 of the
// large size.
using TDefaultFontRecords = std::array<TDefaultFontRecord, kDefaultFontRecordCount>;
const TDefaultFontRecords& DefaultFontRecords();

// The font numbers of labelled text: the first for label kinds 3 and 4, the
// second for kinds 1 and 2. 0 until the system font is selected.
int16_t LabelTextFontForKinds34();
int16_t LabelTextFontForKinds12();

// The position of a face in the font list (compared without regard to case),
// kFontNotInList when it is not there.
int16_t FontListPosition(const std::vector<std::string>& fontList, const std::string& face);

// Builds the records from the font list: the font is the position of
// kDefaultRecordFace in it; the default font number stands in when the face
// is at position 0 or not in the list, or when the system font is selected,
// which also sets both label fonts to the default font number.
void BuildDefaultFontRecords(const std::vector<std::string>& fontList, int16_t defaultFontNumber,
                             bool systemFontSelected);
void ResetDefaultFontRecordsForTesting();
