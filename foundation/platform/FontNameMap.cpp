#include "foundation/platform/FontNameMap.h"

#include "host/system/FontFaces.h"

namespace {

TFontNameRecord gRecords[kFontNameRecordCount] = {
    {0, "systemFont", "System", 0x20, {}},
    {1, "applFont", "Arial", 0x20, {}},
    {20, "times", "Times New Roman", 0x10, {}},
    {21, "helvetica", "Arial", 0x30, {}},
    {22, "courier", "Courier New", 0x30, {}},
    {23, "symbol", "Symbol", 0x50, {}},
    {2, "New York", "Times New Roman", 0x10, {}},
    {3, "geneva", "Arial", 0x20, {}},
    {4, "monaco", "Courier New", 0x30, {}},
    {5, "venice", "Times New Roman", 0x10, {}},
    {6, "london", "Times New Roman", 0x10, {}},
    {7, "athens", "Times New Roman", 0x10, {}},
    {8, "sanFran", "Times New Roman", 0x10, {}},
    {9, "toronto", "Times New Roman", 0x10, {}},
    {11, "cairo", "Wingdings", 0x50, {}},
    {12, "losAngeles", "Times New Roman", 0x10, {}},
    {24, "taliesin", "Wingdings", 0x50, {}},
    {128, "MS Serif", "MS Serif", 0x10, {}},
    {129, "Tms Rmn", "Tms Rmn", 0x10, {}},
    {130, "Times", "Times,MS Serif", 0x10, {}},
    {131, "MS Sans Serif", "MS Sans Serif", 0x20, {}},
    {132, "Helv", "Helv,MS Sans Serif", 0x20, {}},
    {133, "Helvetica", "Helvetica,MS Sans Serif", 0x20, {}},
    {134, "Courier", "Courier", 0x30, {}},
    {135, "Modern", "Modern", 0x30, {}},
    {136, "Roman", "Roman", 0x40, {}},
    {137, "Script", "Script", 0x40, {}},
    {138, "Terminal", "Terminal", 0x30, {}},
    {139, "Arial", "Arial", 0x20, {}},
    {140, "Times New Roman", "Times New Roman", 0x10, {}},
    {141, "Courier New", "Courier New", 0x30, {}},
    // The Japanese faces: fontconfig's Japanese sans and serif families.
    {16384, "Osaka", "sans-serif:lang=ja", 0, {}},
    {16641, "Mincho", "serif:lang=ja", 0, {}},
    {16640, "Gothic", "sans-serif:lang=ja", 0, {}},
};

bool gResolved = false;

}  // namespace

const TFontNameRecord& FontNameRecord(int index) {
  return gRecords[index < 0 || index >= kFontNameRecordCount ? 0 : index];
}

void InitFontNameMap(bool force) {
  if (gResolved && !force) return;
  gResolved = true;
  for (TFontNameRecord& record : gRecords) {
    record.resolved = hostfont::ResolveFaceName(record.faceName);
    if (record.resolved.empty()) record.resolved = record.faceName;
  }
}

std::string FaceNameForFontNumber(int16_t number) {
  for (const TFontNameRecord& record : gRecords)
    if (record.number == number) return record.resolved.empty() ? record.faceName : record.resolved;
  return {};
}
