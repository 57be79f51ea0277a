#include "model/filing/convert/SlabDimensionConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/convert/UnitsConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// An old integer coordinate at `from` as a double at `to`.
void ScaledAt(unsigned char* b, long to, const unsigned char* old, long from) {
  StoreAt<double>(b, to, LoadAt<int32_t>(old, from) * gOldCoordScale);
}

// Grows the record to `size` when it is shorter and moves `count` bytes from
// `from` to `to`.
bool GrowAndMove(ObjectHandle r, long size, long from, long to, long count) {
  if (!ResizeRecordZeroed(r, std::max(size, RecordSize(r)))) return false;
  std::memmove(RecordBytes(r) + to, RecordBytes(r) + from, size_t(count));
  return true;
}

// Layout 88 to 101: the coordinates of the outline and the heights as
// doubles, the two flag bytes, the slope (a Fract) and the widened value.
int16_t SlabFrom88(ObjectHandle r) {
  unsigned char old[kSlabSize88];
  std::memcpy(old, RecordBytes(r), sizeof old);
  if (!ResizeRecordZeroed(r, std::max(kSlabSize101, RecordSize(r)))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  StoreAt<int32_t>(b, 182, LoadAt<int16_t>(old, 102));
  ScaledAt(b, 174, old, 98);
  StoreAt<double>(b, 166, FractToDouble(LoadAt<int32_t>(old, 94)));
  b[164] = old[92];
  b[165] = old[93];
  ScaledAt(b, 148, old, 84);
  ScaledAt(b, 156, old, 88);
  StoreAt<int16_t>(b, 146, LoadAt<int16_t>(old, 82));
  for (int i = 0; i < 8; ++i) ScaledAt(b, 82 + 8 * i, old, 50 + 4 * i);
  return ConvertCommonNodeHeader(88, 0, r);
}

// A length-prefixed text of a 16-byte field copied into a 32-byte field; a
// length byte that claims more than its field is cut to the field.
void CopyShortText(unsigned char* to, const unsigned char* from) {
  const size_t n = std::min<size_t>(from[0], 15);
  std::memset(to, 0, 32);
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, n);
}

constexpr uint8_t kOrdinateKind = 5;

// Layouts 61 and 88 to 101.
int16_t DimensionFrom88(ObjectHandle r) {
  TRecordCopy copy(r, kDimensionSize88);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, std::max(kDimensionSize101, RecordSize(r)))) return kConvertNoMemory;
  const unsigned char* old = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  const uint8_t kind = old[50];
  std::memset(b + 82, 0, kDimensionSize101 - 82);
  b[82] = kind;
  for (int i = 0; i < 5; ++i) ScaledAt(b, 84 + 8 * i, old, 52 + 4 * i);
  StoreAt<double>(b, 124, FractToDouble(LoadAt<int32_t>(old, 72)));
  StoreAt<double>(b, 132, FractToDouble(LoadAt<int32_t>(old, 76)));
  std::memcpy(b + 140, old + 80, 8);
  // Ordinate dimensions, and linear ones flagged in byte 144, keep a Fixed
  // value at 88; the others a coordinate.
  const bool fixedValue = kind == kOrdinateKind || (kind <= 2 && (b[144] & 0x40) != 0);
  if (fixedValue)
    StoreAt<double>(b, 148, FixedToDouble(LoadAt<int32_t>(old, 88)));
  else
    ScaledAt(b, 148, old, 88);
  for (int i = 0; i < 6; ++i) ScaledAt(b, 156 + 8 * i, old, 92 + 4 * i);
  if (kind == kOrdinateKind) std::memcpy(b + 180, b + 164, 16);
  StoreAt<int16_t>(b, 204, LoadAt<int16_t>(old, 116));
  b[206] = old[118];
  b[207] = old[119];
  for (int i = 0; i < 4; ++i) CopyShortText(b + 208 + 32 * i, old + 120 + 16 * i);
  ScaledAt(b, 336, old, 184);
  ScaledAt(b, 344, old, 188);
  std::memcpy(b + 352, old + 192, 22);  // the 16 bytes and the three 16-bit values
  for (long at : {374L, 378L}) {
    int32_t precision = LoadAt<int32_t>(old, at - 160);
    if (kind != kOrdinateKind) UnitsDenominatorToExponent(&precision);
    StoreAt<int32_t>(b, at, precision);
  }
  return ConvertCommonNodeHeader(88, 0, r);
}

// The dimension's fields the current layout added: the 32-bit value at 502
// and the default marker record at 506.
void AddDimensionMarker(unsigned char* b) {
  StoreAt<uint16_t>(b, 156, uint16_t(LoadAt<uint16_t>(b, 156) & ~0x2000));
  StoreAt<int32_t>(b, 502, 0);
  WriteDefaultMarkerRecord(b + 506);
}

}  // namespace

int16_t ConvertSlabNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        if (RecordSize(r) < kSlabSize61) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSlabNode, 61)) return err;
        if (const int16_t err = GrowSlabRecord(r)) return err;
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < kSlabSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSlabNode, 88)) return err;
        if (const int16_t err = SlabFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kSlabSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSlabNode, 101)) return err;
        if (!GrowAndMove(r, kSlabSize111, 82, 84, 104)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(101, 0, r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kSlabSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSlabNode, 140)) return err;
        if (!GrowAndMove(r, kSlabSizeCurrent, 84, 96, 104)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(140, 0, r)) return err;
        format = 162;
        break;
      default:
        if (RecordSize(r) < kSlabSizeCurrent) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t ConvertDimensionNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88:
        if (RecordSize(r) < kDimensionSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionNode, 88)) return err;
        if (const int16_t err = DimensionFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kDimensionSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionNode, 101)) return err;
        if (!GrowAndMove(r, kDimensionSize111, 82, 84, 300)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(101, 0, r)) return err;
        format = 111;
        break;
      case 111: case 122:
        // Two empty texts at 392 and 424: the growth leaves them zero.
        if (RecordSize(r) < kDimensionSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionNode, 111)) return err;
        if (!ResizeRecordZeroed(r, std::max(kDimensionSize140, RecordSize(r)))) return kConvertNoMemory;
        std::memset(RecordBytes(r) + 392, 0, 64);
        format = 140;
        break;
      case 140:
        if (RecordSize(r) < kDimensionSize140) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionNode, 140)) return err;
        if (!GrowAndMove(r, kDimensionSize146, 84, 96, 372)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(140, 0, r)) return err;
        format = 146;
        break;
      case 146: case 147: case 153:
        if (RecordSize(r) < kDimensionSize146) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionNode, 146, true)) return err;
        if (!ResizeRecordZeroed(r, std::max(kDimensionSizeCurrent, RecordSize(r)))) return kConvertNoMemory;
        AddDimensionMarker(RecordBytes(r));
        format = 162;
        break;
      default:
        if (RecordSize(r) < kDimensionSizeCurrent) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}
