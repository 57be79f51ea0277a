#include "model/filing/convert/RecordFieldConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/SubRecordSwaps.h"

#include <cstring>

namespace {

constexpr int kRecordFormatNode = 47;
constexpr long kFieldCountOffset = 40;

// The double 0x3F1A36E2EB1C432C, one unit in the last place below 0.0001.
double ReadScale() {
  const uint64_t bits = 0x3F1A36E2EB1C432Cull;
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

int16_t FieldCount(ObjectHandle format) {
  if (!format || !*format || GetHandleSize(format) < kFieldCountOffset + 2) return 0;
  if (uint8_t((*format)[13]) != kRecordFormatNode) return 0;
  return LoadAt<int16_t>(*format, kFieldCountOffset);
}

}  // namespace

TRecordFieldHooks& RecordFieldHooks() {
  static TRecordFieldHooks hooks;
  return hooks;
}

void SwapRecordFields(ObjectHandle record, int32_t direction, ObjectHandle format) {
  const TRecordFieldHooks& hooks = RecordFieldHooks();
  const int16_t n = FieldCount(format);
  if (!record || !*record || n < 1 || !hooks.fieldOfFormat) return;
  const long size = GetHandleSize(record);
  auto* r = reinterpret_cast<unsigned char*>(*record);
  for (int16_t i = 1; i <= n; ++i) {
    int16_t type = 0;
    long at = 0;
    if (!hooks.fieldOfFormat(format, i, &type, &at)) continue;
    int width = 0, count = 0;
    switch (type) {
      case 1: case 16: width = 4; count = 1; break;
      case 3: case 7: case 10: case 11: case 20: case 21: case 22: width = 8; count = 1; break;
      case 4: case 5: case 8: case 9: case 14: case 18: case 19: width = 2; count = 2; break;
      case 17: width = 4; count = 2; break;
      default: break;
    }
    if (!count || at < 0 || at > size - long(width) * count) continue;
    SwapFieldRun(r + at, width, count);
  }
  if (direction == kSwapOutOfMemoryOrder && size >= 44) SwapBytes32(r + 40);
}

void ConvertRecordFieldReals(ObjectHandle record, ObjectHandle format, bool wantDouble, bool machineOrder) {
  const TRecordFieldHooks& hooks = RecordFieldHooks();
  const int16_t n = FieldCount(format);
  if (!record || !*record || n < 1 || !hooks.fieldOfFormat || !hooks.fieldTypeSize) return;
  const long size = GetHandleSize(record);
  int16_t lastType = 0;
  long lastAt = 0;
  if (!hooks.fieldOfFormat(format, n, &lastType, &lastAt)) return;
  if (size < 46 + lastAt + hooks.fieldTypeSize(lastType)) return;
  auto* r = reinterpret_cast<unsigned char*>(*record);
  const double scale = ReadScale();
  for (int16_t i = 1; i <= n; ++i) {
    int16_t type = 0;
    long at = 0;
    if (!hooks.fieldOfFormat(format, i, &type, &at) || at < 0 || at > size - 10) continue;
    if (type == 3) {
      ConvertRealField(wantDouble, r + at, machineOrder);
    } else if (type == 7 || type == 10 || type == 11) {
      ConvertRealField(wantDouble, r + at, machineOrder);
      double d;
      std::memcpy(&d, r + at, 8);
      if (!machineOrder) ReverseBytes(&d, 8);
      d *= scale;
      if (!machineOrder) ReverseBytes(&d, 8);
      std::memcpy(r + at, &d, 8);
    }
  }
}
