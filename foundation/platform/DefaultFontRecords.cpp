#include "foundation/platform/DefaultFontRecords.h"

#include <strings.h>

namespace {

TDefaultFontRecords gRecords;
int16_t gLabelFont34 = 0;
int16_t gLabelFont12 = 0;

// Size and style of each record, in order.
struct TRecordShape {
  int16_t size;
  uint8_t style;
};
constexpr std::array<TRecordShape, kDefaultFontRecordCount> kShapes{{
    {kDefaultSmallFontSize, 0},
    {kDefaultSmallFontSize, 1},
    {kDefaultSmallFontSize, 0},
    {kDefaultSmallFontSize, 0},
    {kDefaultLargeFontSize, 0},
}};

void CompleteRecord(TDefaultFontRecord& record) {
  record.info = FontInfo{};
  const TPortTextHooks& hooks = PortTextHooks();
  if (!hooks.fontInfo) return;
  TPortFontSpec spec;
  spec.font = record.font;
  spec.size = record.size;
  spec.face = record.style;
  hooks.fontInfo(spec, true, &record.info);
}

}  // namespace

const TDefaultFontRecords& DefaultFontRecords() { return gRecords; }
int16_t LabelTextFontForKinds34() { return gLabelFont34; }
int16_t LabelTextFontForKinds12() { return gLabelFont12; }

int16_t FontListPosition(const std::vector<std::string>& fontList, const std::string& face) {
  for (size_t i = 0; i < fontList.size() && i < 0x7FFF; ++i)
    if (strcasecmp(fontList[i].c_str(), face.c_str()) == 0) return int16_t(i);
  return kFontNotInList;
}

void BuildDefaultFontRecords(const std::vector<std::string>& fontList, int16_t defaultFontNumber,
                             bool systemFontSelected) {
  int16_t font = FontListPosition(fontList, kDefaultRecordFace);
  // A face that is not installed gives no font at all: the default stands in.
  if (font == 0 || font == kFontNotInList || systemFontSelected) font = defaultFontNumber;
  for (int i = 0; i < kDefaultFontRecordCount; ++i) {
    TDefaultFontRecord& record = gRecords[size_t(i)];
    record.font = font;
    record.size = kShapes[size_t(i)].size;
    record.mode = 3;
    record.style = kShapes[size_t(i)].style;
    CompleteRecord(record);
  }
  if (systemFontSelected) gLabelFont34 = gLabelFont12 = defaultFontNumber;
}

void ResetDefaultFontRecordsForTesting() {
  gRecords = TDefaultFontRecords{};
  gLabelFont34 = gLabelFont12 = 0;
}
