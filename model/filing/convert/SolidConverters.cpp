#include "model/filing/convert/SolidConverters.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/geometry/Transform.h"

#include <cstring>

namespace {

constexpr uint16_t kLightFlagObsolete = 0x100;  // in the flag word at 170 of files 146 to 153
constexpr long kLightCountEnd = 274;             // the current layout's list count at 270 ends here

void PutWorldPt3(unsigned char* r, long at, const WorldPt3& p) {
  StoreAt<double>(r, at, p.x);
  StoreAt<double>(r, at + 8, p.y);
  StoreAt<double>(r, at + 16, p.z);
}

void PutFractPoint3(unsigned char* r, long at, const unsigned char* old, long from) {
  const Fract f[3] = {LoadAt<int32_t>(old, from), LoadAt<int32_t>(old, from + 4), LoadAt<int32_t>(old, from + 8)};
  WorldPt3 p;
  FractPoint3ToWorldPt3(f, p);
  PutWorldPt3(r, at, p);
}

// The step of the solids and boundary representations from layout 140: the
// twelve bytes of the current header open at 76, and the header comes
// through; the colour indices are pre-reversed for a swap still to come.
int16_t StepFrom140(ObjectHandle r, uint8_t swap, long minimum) {
  if (RecordSize(r) < minimum) return kConvertDamaged;
  if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
  if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
  SwapShortQuad42(r, swap);
  return 0;
}

int16_t StepFrom101(ObjectHandle r, long minimum) {
  if (RecordSize(r) < minimum) return kConvertDamaged;
  if (!InsertRecordBytes(r, 74, 2)) return kConvertNoMemory;
  return ConvertBoundedNodeHeader(101, 0, r, true);
}

// The solid of layout 88 rebuilt in layout 101: the kind and its two bytes,
// the value widened, the old transform and cube as doubles, the parameters
// scaled.
int16_t SolidFrom88(ObjectHandle r) {
  const long n = SolidParameterCount(LoadAt<int16_t>(*r, 44));
  const long oldSize = kSolidFixedSize88 + 8 * n;
  if (RecordSize(r) < oldSize) return kConvertDamaged;
  const TRecordCopy copy(r, oldSize);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, kSolidFixedSize101 + 8 * n)) return kConvertNoMemory;
  const auto* old = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 74, old + 42, 2);
  std::memcpy(b + 76, old + 44, 2);
  StoreAt<int32_t>(b, 78, LoadAt<int16_t>(old, 46));
  OldTransform transform;
  std::memcpy(&transform, old + 48, sizeof transform);
  double matrix[12];
  OldTransformToMatrix(transform, matrix);
  std::memcpy(b + 82, matrix, sizeof matrix);
  for (int i = 0; i < 6; ++i) StoreAt<double>(b, 178 + 8 * i, LoadAt<int32_t>(old, 96 + 4 * i) * gOldCoordScale);
  for (long i = 0; i < n; ++i) StoreAt<double>(b, 226 + 8 * i, LoadAt<double>(old, 120 + 8 * i) * gOldCoordScale);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// The boundary representation of layouts 61 and 88 in layout 101: its counts
// and arrays move from 42 to 74 and the points are scaled.
int16_t BoundaryRepFrom88(ObjectHandle r) {
  const long size = RecordSize(r);
  const long strides[4] = {24, 4, 8, 16};
  long arrays = 0;
  for (int i = 0; i < 4; ++i) {
    const long count = LoadAt<int32_t>(*r, 42 + 4 * i);
    if (count < 0 || (size - 58 - arrays) / strides[i] < count) return kConvertDamaged;
    arrays += count * strides[i];
  }
  const long points = LoadAt<int32_t>(*r, 42);
  const TRecordCopy copy(r, 58 + arrays);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, 90 + arrays)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 74, copy.Bytes() + 42, size_t(16 + arrays));
  for (long i = 0; i < 3 * points; ++i) StoreAt<double>(b, 90 + 8 * i, LoadAt<double>(b, 90 + 8 * i) * gOldCoordScale);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// The light of layout 88 in layout 101: the position scaled, the three
// directions from Fracts, the reals and values in their new places.
int16_t LightFrom88(ObjectHandle r) {
  const TRecordCopy copy(r, kLightSize88);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, kLightSize101)) return kConvertNoMemory;
  const auto* old = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  for (int i = 0; i < 3; ++i) StoreAt<double>(b, 74 + 8 * i, LoadAt<int32_t>(old, 42 + 4 * i) * gOldCoordScale);
  b[98] = old[54];
  b[99] = old[55];
  PutFractPoint3(b, 100, old, 56);
  std::memcpy(b + 124, old + 68, 8);
  std::memcpy(b + 132, old + 78, 2);
  PutFractPoint3(b, 134, old, 80);
  std::memcpy(b + 158, old + 92, 2);
  PutFractPoint3(b, 160, old, 94);
  std::memcpy(b + 184, old + 106, 8);
  std::memcpy(b + 192, old + 116, 8);
  std::memcpy(b + 200, old + 126, 4);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// The light of layouts 111 and 122 in layout 140: the old fields in their
// new places and the fields that layout added at their starting values.
int16_t LightFrom111(ObjectHandle r) {
  const TRecordCopy copy(r, kLightSize111);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, kLightSize140)) return kConvertNoMemory;
  const auto* old = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memset(b + 76, 0, size_t(kLightSize140 - 76));
  std::memcpy(b + 76, old + 76, 24 + 2 + 24 + 8);  // position, two bytes, direction, real
  const int16_t kind = LoadAt<int16_t>(old, 134);
  StoreAt<int16_t>(b, 162, kind);
  std::memcpy(b + 164, old + 136, 24);
  std::memcpy(b + 188, old + 160, 2 + 24 + 8 + 8 + 2 + 2);
  StoreAt<int16_t>(b, 156, kind == 0 ? 2 : 0);
  b[244] = b[245] = 1;
  b[252] = 1;
  Vector unit;
  NormalizeVector(Vector(1.0, 1.0, -1.0), unit);
  PutWorldPt3(b, 262, unit);
  StoreAt<int16_t>(b, 318, 2);
  return 0;
}

bool LightKindHasNoList(int16_t kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 6; }

// The light of layout 140 in the current layout: the list entries of kinds
// that use none are dropped, the header opens at 76 and comes through.
int16_t LightFrom140(ObjectHandle r) {
  unsigned char* b = RecordBytes(r);
  if (LightKindHasNoList(LoadAt<int16_t>(b, 162))) StoreAt<int32_t>(b, 258, 0);
  const long n = LoadAt<int32_t>(b, 258);
  const long size = RecordSize(r);
  if (n > 0 && (size - 332) / 4 < n) return kConvertDamaged;
  const long keep = n > 0 ? 332 + 4 * n : kLightSize140;
  if (!ResizeRecordZeroed(r, keep + 12)) return kConvertNoMemory;
  b = RecordBytes(r);
  std::memmove(b + 88, b + 76, size_t(keep - 76));
  return ConvertBoundedNodeHeader(140, 0, r, true);
}

}  // namespace

int16_t ConvertSolidNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 88:
        if (RecordSize(r) < kSolidFixedSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSolidNode, 88)) return err;
        if (const int16_t err = SolidFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kSolidFixedSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSolidNode, 101)) return err;
        if (const int16_t err = StepFrom101(r, kSolidFixedSize101)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kSolidFixedSize140) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSolidNode, 140)) return err;
        if (const int16_t err = StepFrom140(r, swap, kSolidFixedSize140)) return err;
        format = 146;
        break;
      default:
        return ConvertThroughHandler(fileVersion, swap, record);
    }
  }
}

int16_t ConvertBoundaryRepNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88:
        if (RecordSize(r) < 58) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBRepNode, 88)) return err;
        if (const int16_t err = BoundaryRepFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < 90) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBRepNode, 101)) return err;
        if (const int16_t err = StepFrom101(r, 90)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < 92) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kBRepNode, 140)) return err;
        if (const int16_t err = StepFrom140(r, swap, 92)) return err;
        format = 146;
        break;
      default:
        return ConvertThroughHandler(fileVersion, swap, record);
    }
  }
}

int16_t ConvertNurbsCurveNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  if (!record || !*record) return 0;
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      // A curve of the other byte order is swapped only in the current
      // layout, by its handler.
      case 101:
        if (const int16_t err = StepFrom101(r, 74)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (const int16_t err = StepFrom140(r, swap, 76)) return err;
        // The empty bounds the step wrote must read empty after that swap.
        if (swap) WriteEmptyBounds(RecordBytes(r) + 56, true);
        format = 146;
        break;
      default:
        return ConvertThroughHandler(fileVersion, swap, record);
    }
  }
}

int16_t ConvertLightNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61:
        // The extended reals become doubles in their 10-byte slots; the
        // record stays in the file's byte order.
        if (RecordSize(r) < kLightSize88) return kConvertDamaged;
        ConvertLightRealFields(*r, true, 61, swap == 0);
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < kLightSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLightNode, 88)) return err;
        if (const int16_t err = LightFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        // Not swapped here: a light of the other byte order is swapped at the
        // step from 111, after the header step has written its empty bounds.
        if (RecordSize(r) < kLightSize101) return kConvertDamaged;
        if (!ResizeRecordZeroed(r, kLightSize111)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 76, RecordBytes(r) + 74, 130);
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        if (swap) WriteEmptyBounds(RecordBytes(r) + 44, true);
        format = 111;
        break;
      case 111: case 122:
        if (RecordSize(r) < kLightSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLightNode, 111)) return err;
        if (const int16_t err = LightFrom111(r)) return err;
        format = 140;
        break;
      case 140:
        if (RecordSize(r) < kLightSize140) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLightNode, 140)) return err;
        if (const int16_t err = LightFrom140(r)) return err;
        SwapShortQuad42(r, swap);
        format = 146;
        break;
      // Records of the current layout are taken as they stand: the swap
      // leaves the fields a short record does not hold, and so do the fixes.
      case 146: case 147: case 153:
        if (swap) SwapCurrentRecord(r, 0);
        swap = 0;
        if (RecordSize(r) >= kLightCountEnd)
          StoreAt<uint16_t>(*r, 170, uint16_t(LoadAt<uint16_t>(*r, 170) & ~kLightFlagObsolete));
        format = 162;
        break;
      default: {
        if (const int16_t err = ConvertCurrentLayoutRecord(swap, record)) return err;
        if (RecordSize(*record) >= kLightCountEnd && LightKindHasNoList(LoadAt<int16_t>(**record, 174)))
          StoreAt<int32_t>(**record, 270, 0);
        return 0;
      }
    }
  }
}
