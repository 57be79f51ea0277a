#include "model/filing/convert/WallDataConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"

#include <cstring>

namespace {

constexpr int kDefaultWallDataType = 127;

// The layouts a step goes between.
enum TLayout { k140, k146, k153, kCurrent };

// A field and its offset in each layout (-1: not there).
struct TField {
  long width;
  long at[4];
};
// Fields a to m, o and p to t, in the order the layouts list them. The four
// values n are handled on their own: bytes in 140, 16-bit values after.
constexpr TField kFields[] = {
    {2, {32, 40, 40, 44}},   {4, {34, 42, 42, 40}},   {4, {38, 46, 46, 46}},    {8, {42, 50, 50, 84}},
    {1, {50, 58, 58, 92}},   {8, {52, 60, 60, 94}},   {4, {60, 68, 68, 104}},   {2, {64, 72, 72, 102}},
    {8, {66, 74, 74, 108}},  {8, {74, 82, 82, 50}},   {1, {82, 90, 90, 62}},    {1, {83, 91, 91, 63}},
    {4, {84, 92, 92, 58}},   {2, {-1, -1, 104, 74}},  {1, {92, 104, 106, -1}},  {1, {93, 105, 107, -1}},
    {4, {94, 106, 108, -1}}, {4, {98, 110, 112, -1}}, {4, {102, 114, 116, -1}},
};
constexpr long kValuesN[4] = {88, 96, 96, 64};
constexpr long kSizes[4] = {kWallDataSize140, kWallDataSize146, kWallDataSize153, kWallDataSizeCurrent};

// One step: the record of layout `from` (swapped first when asked) is laid
// out again in `to`, its header kept.
int16_t Step(ObjectHandle r, uint8_t& swap, int format, TLayout from, TLayout to) {
  if (GetHandleSize(r) < kSizes[from]) return kConvertDamaged;
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, uint8_t((*r)[13]), format, format >= 146)) return err;
  unsigned char old[kWallDataSize153];
  std::memcpy(old, *r, size_t(kSizes[from]));
  if (!ResizeRecordZeroed(r, kSizes[to])) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  const long headerEnd = from == k140 ? 32 : 40;
  std::memset(b + headerEnd, 0, size_t(kSizes[to] - headerEnd));
  for (const TField& f : kFields)
    if (f.at[from] >= 0 && f.at[to] >= 0) std::memcpy(b + f.at[to], old + f.at[from], size_t(f.width));
  for (int i = 0; i < 4; ++i) {
    const uint16_t v = from == k140 ? old[kValuesN[from] + i] : LoadAt<uint16_t>(old, kValuesN[from] + 2 * i);
    StoreAt<uint16_t>(b, kValuesN[to] + 2 * i, v);
  }
  return 0;
}

}  // namespace

int16_t ConvertWallData(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r || !*r) return 0;
  int format = fileVersion;
  for (;;) {
    switch (format) {
      case 140:
        if (const int16_t err = Step(r, swap, 140, k140, k146)) return err;
        if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
        format = 146;
        continue;
      case 146: case 147:
        if (const int16_t err = Step(r, swap, 146, k146, k153)) return err;
        if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
        format = 153;
        continue;
      case 153: {
        const long q = kFields[15].at[k153], rr = kFields[16].at[k153];
        if (GetHandleSize(r) < kWallDataSize153) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, uint8_t((*r)[13]), 153, true)) return err;
        const unsigned char* o = RecordBytes(r);
        const uint8_t byteQ = o[q];
        const int32_t values[3] = {LoadAt<int32_t>(o, rr), LoadAt<int32_t>(o, rr + 4), LoadAt<int32_t>(o, rr + 8)};
        uint8_t cleared = 0;
        if (const int16_t err = Step(r, cleared, 153, k153, kCurrent)) return err;
        AddWallConversionEntry(r, byteQ, values[0], values[1], values[2]);
        if (const int16_t err = ConvertBaseHeader(153, 0, r)) return err;
        format = 162;
        continue;
      }
      default:
        // Every other format value, older ones included, runs only the
        // final part.
        if (const int16_t err = ConvertCurrentLayoutRecord(swap, record)) return err;
        if (GetNodeType(*record) == kDefaultWallDataType) gLastConvertedWall = *record;
        return 0;
    }
  }
}
