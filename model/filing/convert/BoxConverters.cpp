#include "model/filing/convert/BoxConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <cstring>

namespace {

constexpr long kOriginAt = 88, kDirectionAt = 104, kWidthAt = 120, kHeightAt = 128;

// The rotated box of the stored bounds at 56: its bottom-left corner, the
// direction (1, 0), the width and the height; an empty rectangle gives the
// origin (0, 0) and sizes 0. The record holds zeros where nothing is set.
void BuildRotatedBox(ObjectHandle record) {
  unsigned char* r = RecordBytes(record);
  const double top = LoadAt<double>(r, 56), left = LoadAt<double>(r, 64);
  const double bottom = LoadAt<double>(r, 72), right = LoadAt<double>(r, 80);
  const bool empty = right < left || top < bottom;
  StoreAt<double>(r, kOriginAt, empty ? 0.0 : bottom);  // y first
  StoreAt<double>(r, kOriginAt + 8, empty ? 0.0 : left);
  StoreAt<double>(r, kDirectionAt, 0.0);
  StoreAt<double>(r, kDirectionAt + 8, 1.0);
  StoreAt<double>(r, kWidthAt, empty ? 0.0 : right - left);
  StoreAt<double>(r, kHeightAt, empty ? 0.0 : top - bottom);
}

}  // namespace

int16_t ConvertBoxNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    if (format > 140) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 40: case 46: case 61: case 88:
        if (RecordSize(r) < 42) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, RecordBytes(r)[13], 88)) return err;
        if (!ResizeRecordZeroed(r, 74)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, false)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < 74) return kConvertDamaged;
        if (!ResizeRecordZeroed(r, 76)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, false)) return err;
        format = 111;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < 76) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, RecordBytes(r)[13], 140)) return err;
        if (!ResizeRecordZeroed(r, kBoxNodeSize)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, false)) return err;
        BuildRotatedBox(r);
        format = 146;
        break;
      default:
        return kConvertDamaged;
    }
  }
}

int16_t ConvertRoundBoxNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    if (format > 140) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 40: case 46: case 61: case 88: {
        if (RecordSize(r) < 50) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, RecordBytes(r)[13], 88)) return err;
        const int32_t alongHeight = LoadAt<int32_t>(*r, 42), alongWidth = LoadAt<int32_t>(*r, 46);
        if (!ResizeRecordZeroed(r, 90)) return kConvertNoMemory;
        StoreAt<double>(*r, 82, alongWidth * gOldCoordScale);
        StoreAt<double>(*r, 74, alongHeight * gOldCoordScale);
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, false)) return err;
        format = 101;
        break;
      }
      case 101:
        if (RecordSize(r) < 90) return kConvertDamaged;
        if (!ResizeRecordZeroed(r, 92)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 76, RecordBytes(r) + 74, 16);
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, false)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < 92) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, RecordBytes(r)[13], 140)) return err;
        if (!ResizeRecordZeroed(r, kRoundBoxNodeSize)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 136, RecordBytes(r) + 76, 16);
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, false)) return err;
        BuildRotatedBox(r);
        format = 146;
        break;
      default:
        return kConvertDamaged;
    }
  }
}
