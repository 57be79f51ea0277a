#include "model/filing/convert/ExtrudeConverters.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// The shape of an extrude's or a sweep's tail: its lengths (32-bit old
// integers up to 88, doubles from 101), its reals (doubles in 10-byte slots
// up to 88) and its sizes in each layout.
struct TTailLayout {
  int type;
  int lengths;
  int reals;
  long size88, size101, size111, sizeCurrent;
};

const TTailLayout kExtrude{kExtrudeNode, 2, 0, kExtrudeSize88, kExtrudeSize101, kExtrudeSize111, kExtrudeSizeCurrent};
const TTailLayout kSweep{kSweepNode, 3, 3, kSweepSize88, kSweepSize101, kSweepSize111, kSweepSizeCurrent};

// Layout 88 to 101: the two bytes at 122, the lengths scaled, the reals and
// the 16-bit value widened behind the transform of doubles.
int16_t TailFrom88(ObjectHandle r, const TTailLayout& t) {
  unsigned char old[48];
  const long tail = t.size88 - 122;
  std::memcpy(old, RecordBytes(r) + 122, size_t(tail));
  if (!ResizeRecordZeroed(r, std::max(t.size101, RecordSize(r)))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 226, old, 2);
  for (int i = 0; i < t.lengths; ++i) StoreAt<double>(b, 228 + 8 * i, LoadAt<int32_t>(old, 2 + 4 * i) * gOldCoordScale);
  const long reals = 2 + 4 * t.lengths;
  for (int i = 0; i < t.reals; ++i) std::memcpy(b + 228 + 8 * (t.lengths + i), old + reals + 10 * i, 8);
  StoreAt<int32_t>(b, t.size101 - 4, LoadAt<int16_t>(old, tail - 2));
  return ConvertGroupTransformStep(88, 0, r);
}

// Layout 101 to 111: two new bytes at 228 before the tail.
int16_t TailFrom101(ObjectHandle r, const TTailLayout& t) {
  if (!ResizeRecordZeroed(r, std::max(t.size111, RecordSize(r)))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memmove(b + 230, b + 226, size_t(t.size101 - 226));
  b[228] = b[229] = 0;
  return ConvertGroupTransformStep(101, 0, r);
}

// Layout 140 to the current one: the tail moves 12 bytes up behind the
// transform's new place.
int16_t TailFrom140(ObjectHandle r, const TTailLayout& t, uint8_t swap) {
  if (!ResizeRecordZeroed(r, std::max(t.sizeCurrent, RecordSize(r)))) return kConvertNoMemory;
  std::memmove(RecordBytes(r) + 240, RecordBytes(r) + 228, size_t(t.size111 - 228));
  return ConvertGroupTransformStep(140, swap, r);
}

int16_t ConvertTailed(int16_t fileVersion, uint8_t swap, ObjectHandle* record, const TTailLayout& t) {
  // Extrudes and multiple extrudes share their layouts and swap tables.
  ObjectHandle r = *record;
  const int type = t.type;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        // The oldest layouts lack the 16-bit value at the end, and hold the
        // sweep's reals as extended reals.
        if (RecordSize(r) < t.size88 - 2) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 61)) return err;
        if (const int16_t err = t.reals ? GrowSweepRecord(r) : GrowExtrudeRecordTo88(r)) return err;
        if (t.reals) ConvertSweepRealFields(*r, true, 61, true);
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < t.size88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 88)) return err;
        if (const int16_t err = TailFrom88(r, t)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < t.size101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 101)) return err;
        if (const int16_t err = TailFrom101(r, t)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < t.size111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 140)) return err;
        if (const int16_t err = TailFrom140(r, t, swap)) return err;
        format = 146;
        break;
      default:
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

// Type 51 of layouts 61 and 88 in layout 101: the second value at 82, the
// base header, then the value, the rectangle (widened by the frame the old
// layout left out) and the 32-bit value behind it.
int16_t Type51From88(ObjectHandle r) {
  unsigned char kept[14];
  std::memcpy(kept, RecordBytes(r) + 28, sizeof kept);
  const int16_t second = LoadAt<int16_t>(RecordBytes(r), 50);
  if (!ResizeRecordZeroed(r, std::max(kType51Size101, RecordSize(r)))) return kConvertNoMemory;
  StoreAt<int16_t>(RecordBytes(r), 82, second);
  if (const int16_t err = ConvertBaseHeader(88, 0, r)) return err;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 44, kept, sizeof kept);
  const int16_t frame[4] = {-24, -4, 4, 4};
  for (int i = 0; i < 4; ++i) StoreAt<int16_t>(b, 46 + 2 * i, int16_t(LoadAt<int16_t>(b, 46 + 2 * i) + frame[i]));
  return 0;
}

}  // namespace

int16_t ConvertExtrudeNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  return ConvertTailed(fileVersion, swap, record, kExtrude);
}

int16_t ConvertSweepNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  return ConvertTailed(fileVersion, swap, record, kSweep);
}

int16_t ConvertType51Node(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88:
        if (RecordSize(r) < kType51Size88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 51, 88)) return err;
        if (const int16_t err = Type51From88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kType51Size101) return kConvertDamaged;
        if (!ResizeRecordZeroed(r, std::max(kType51Size111, RecordSize(r)))) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 40, RecordBytes(r) + 38, 46);
        RecordBytes(r)[38] = RecordBytes(r)[39] = 0;
        format = 140;
        break;
      case 111: case 122: case 140: {
        if (RecordSize(r) < kType51Size111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 51, 140)) return err;
        if (!ResizeRecordZeroed(r, std::max(kType51SizeCurrent, RecordSize(r)))) return kConvertNoMemory;
        unsigned char* b = RecordBytes(r);
        std::memcpy(b + 96, b + 84, 2);
        unsigned char kept[14];
        std::memcpy(kept, b + 46, sizeof kept);
        if (const int16_t err = ConvertCommonNodeHeader(140, 0, r)) return err;
        std::memcpy(RecordBytes(r) + 58, kept, sizeof kept);
        format = 146;
        break;
      }
      default: {
        if (RecordSize(r) < kType51SizeCurrent) return kConvertDamaged;
        if (const int16_t err = ConvertCurrentLayoutRecord(swap, record)) return err;
        StoreAt<int32_t>(**record, 68, 0);  // a value of the session that wrote the file
        return 0;
      }
    }
  }
}
