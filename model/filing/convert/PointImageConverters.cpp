#include "model/filing/convert/PointImageConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint64_t BitmapPixelBytes(const TBitmapDescriptor& d) { return uint64_t(uint32_t(d.rows)) * d.rowBytes; }

bool BitmapDataPlausible(const TBitmapDescriptor& d, long stored) {
  switch (d.depth) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  if (d.width <= 0 || d.rows <= 0 || d.rowBytes == 0 || stored < 0) return false;
  const auto least = int64_t(std::trunc(d.depth * 0.125 * d.width));
  if (int64_t(d.rowBytes) < least || int64_t(d.rowBytes) > least + 128) return false;
  const double pixels = double(BitmapPixelBytes(d));
  return 0.5 * pixels < double(stored) && double(stored) < 1.5 * pixels;
}

namespace {

// Where the fields of a bitmap are in each layout: the fixed part's end
// (where the pixels start), the descriptor and the colour-table offset.
struct TBitmapLayout {
  long fixed, descriptor, colours;
};
constexpr TBitmapLayout kBitmap88{kBitmapFixed88, 90, 114};
constexpr TBitmapLayout kBitmapCurrent{kBitmapFixedCurrent, 238, 252};

constexpr long kStorageKindAt = 200;
constexpr long kCachedWordAt = 202;

// The descriptor at `at`, in memory order whether or not the record is.
TBitmapDescriptor DescriptorAt(const unsigned char* b, long at, bool otherOrder) {
  unsigned char d[14];
  std::memcpy(d, b + at, sizeof d);
  if (otherOrder) SwapPart("BitmapPart", d, sizeof d, kSwapIntoMemoryOrder);
  TBitmapDescriptor out;
  out.width = LoadAt<int32_t>(d, 0);
  out.rows = LoadAt<int32_t>(d, 4);
  out.depth = LoadAt<int16_t>(d, 8);
  out.rowBytes = LoadAt<uint32_t>(d, 10);
  return out;
}

enum class TFit { kKept, kDropped, kNoMemory };

// Brings the stored pixel data to the size the descriptor names: a record
// whose size disagrees is cut or grown (new bytes 0xFF) when the data is
// plausible, else it is to be dropped. A bitmap of 8 bits or fewer gets its
// colour table right behind the pixels. The record may still be in the other
// byte order (`otherOrder`); the offset is written in that order then.
TFit FitPixelData(ObjectHandle r, const TBitmapLayout& at, bool otherOrder) {
  const long size = RecordSize(r);
  if (size < at.fixed) return TFit::kDropped;
  const TBitmapDescriptor d = DescriptorAt(RecordBytes(r), at.descriptor, otherOrder);
  const uint64_t pixels = BitmapPixelBytes(d);
  const bool table = d.depth <= 8;
  const uint64_t expected = uint64_t(at.fixed) + pixels + (table ? kBitmapColourTableSize : 0);
  if (expected != uint64_t(size)) {
    if (!BitmapDataPlausible(d, size - at.fixed)) return TFit::kDropped;
    if (!ResizeRecord(r, long(expected))) return TFit::kNoMemory;
    if (long(expected) > size) std::memset(RecordBytes(r) + size, 0xFF, size_t(long(expected) - size));
  }
  if (table) {
    uint32_t offset = uint32_t(pixels);
    if (otherOrder) ReverseBytes(&offset, 4);
    StoreAt<uint32_t>(RecordBytes(r), at.colours, offset);
  }
  return TFit::kKept;
}

// Layout 88 to 101: 88 bytes open before the colour-table offset for the
// transform of doubles, the descriptor, the value at 104 and the two
// coordinates.
int16_t BitmapFrom88(ObjectHandle r) {
  unsigned char old[kBitmapFixed88];
  std::memcpy(old, RecordBytes(r), sizeof old);
  if (!InsertRecordBytes(r, 114, 88)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  StoreAt<double>(b, 194, LoadAt<int32_t>(old, 110) * gOldCoordScale);
  StoreAt<double>(b, 186, LoadAt<int32_t>(old, 106) * gOldCoordScale);
  std::memcpy(b + 184, old + 104, 2);
  std::memcpy(b + 170, old + 90, 14);
  OldTransform t;
  std::memcpy(t.entry, old + 42, sizeof t.entry);
  double m[12];
  OldTransformToMatrix(t, m);
  std::memcpy(b + 74, m, sizeof m);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// Layout 101 to 111: the transform moves up by 2, the coordinates before
// the new storage kind, value and 32 bytes (all 0), the descriptor behind
// them and the colour-table offset and pixels 38 bytes up. The value at
// 184 is dropped.
int16_t BitmapFrom101(ObjectHandle r) {
  unsigned char old[202];
  std::memcpy(old, RecordBytes(r), sizeof old);
  if (!InsertRecordBytes(r, 202, 38)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 76, old + 74, 96);
  std::memcpy(b + 172, old + 186, 16);
  std::memset(b + 188, 0, 38);
  std::memcpy(b + 226, old + 170, 14);
  return ConvertBoundedNodeHeader(101, 0, r, true);
}

// The first two entries of a 1-bit bitmap's colour table that read as
// white in 8-bit components become white in 16-bit components.
void WidenWhiteEntries(ObjectHandle r) {
  unsigned char* b = RecordBytes(r);
  const TBitmapDescriptor d = DescriptorAt(b, kBitmapCurrent.descriptor, false);
  const uint32_t offset = LoadAt<uint32_t>(b, kBitmapCurrent.colours);
  if (d.depth != 1 || offset == 0 || uint64_t(kBitmapFixedCurrent) + offset + 12 > uint64_t(RecordSize(r))) return;
  unsigned char* table = b + kBitmapFixedCurrent + offset;
  for (int i = 0; i < 2; ++i) {
    unsigned char* entry = table + 6 * i;
    if (LoadAt<uint16_t>(entry, 0) == 255 && LoadAt<uint16_t>(entry, 2) == 255 && LoadAt<uint16_t>(entry, 4) == 255)
      for (int c = 0; c < 3; ++c) StoreAt<uint16_t>(entry, 2 * c, 65535);
  }
}

// The current layout: the cached word cleared, uncompressed pixel data
// fitted to its descriptor, the swap, and the white entries widened.
int16_t FinishBitmap(ObjectHandle r, uint8_t swap, uint8_t* discard) {
  if (RecordSize(r) < kBitmapFixedCurrent) {
    if (discard) *discard = 1;
    return 0;
  }
  StoreAt<int32_t>(RecordBytes(r), kCachedWordAt, 0);
  uint16_t kind = LoadAt<uint16_t>(RecordBytes(r), kStorageKindAt);
  if (swap) ReverseBytes(&kind, 2);
  if (kind == 0) {
    const TFit fit = FitPixelData(r, kBitmapCurrent, swap != 0);
    if (fit == TFit::kNoMemory) return kConvertNoMemory;
    if (fit == TFit::kDropped) {
      if (discard) *discard = 1;
      return 0;
    }
  }
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBitmapNode, 162, true)) return err;
  if (kind == 0) WidenWhiteEntries(r);
  return 0;
}

}  // namespace

int16_t ConvertLocus3DNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88: {
        if (RecordSize(r) < kLocus3DSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLocus3DNode, 88)) return err;
        int32_t point[3];
        std::memcpy(point, RecordBytes(r) + 26, sizeof point);
        if (!ResizeRecordZeroed(r, std::max(kLocus3DSize101, RecordSize(r)))) return kConvertNoMemory;
        for (int i = 0; i < 3; ++i) StoreAt<double>(RecordBytes(r), 40 + 8 * i, point[i] * gOldCoordScale);
        if (const int16_t err = ConvertGraphicHeader(88, 0, r)) return err;
        format = 101;
        break;
      }
      case 101:
        if (RecordSize(r) < kLocus3DSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLocus3DNode, 101)) return err;
        if (!ResizeRecordZeroed(r, std::max(kLocus3DSize111, RecordSize(r)))) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 40, RecordBytes(r) + 38, 26);
        if (const int16_t err = ConvertGraphicHeader(101, 0, r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kLocus3DSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLocus3DNode, 140)) return err;
        if (!ResizeRecordZeroed(r, std::max(kLocus3DSizeCurrent, RecordSize(r)))) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 52, RecordBytes(r) + 40, 26);
        if (const int16_t err = ConvertGraphicHeader(140, 0, r)) return err;
        format = 162;
        break;
      default:
        if (RecordSize(r) < kLocus3DSizeCurrent) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t ConvertBitmapNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBitmapNode, 61)) return err;
        if (const int16_t err = ConvertOldBitmap(r)) return err;
        format = 88;
        break;
      case 88: {
        const TFit fit = FitPixelData(r, kBitmap88, swap != 0);
        if (fit == TFit::kNoMemory) return kConvertNoMemory;
        if (fit == TFit::kDropped) {
          if (discard) *discard = 1;
          return 0;
        }
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBitmapNode, 88)) return err;
        if (const int16_t err = BitmapFrom88(r)) return err;
        format = 101;
        break;
      }
      case 101:
        if (RecordSize(r) < kBitmapFixed101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBitmapNode, 101)) return err;
        if (const int16_t err = BitmapFrom101(r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        // Every field from the transform on moves 12 bytes up.
        if (RecordSize(r) < kBitmapFixed111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBitmapNode, 140)) return err;
        if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 162;
        break;
      default:
        return FinishBitmap(r, swap, discard);
    }
  }
}
