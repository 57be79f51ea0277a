#include "model/filing/convert/RoofCsgNurbsConverters.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// Grows the record to `size` at least and moves `count` bytes from `from` to
// `to`; a longer record keeps its bytes behind them.
bool GrowAndMove(ObjectHandle r, long size, long from, long to, long count) {
  if (!ResizeRecordZeroed(r, std::max(size, RecordSize(r)))) return false;
  std::memmove(RecordBytes(r) + to, RecordBytes(r) + from, size_t(count));
  return true;
}

// The roof of layouts 61 and 88 in layout 101: the two values widened, the
// two bytes and the cube of old integers scaled into doubles.
int16_t RoofFrom88(ObjectHandle r) {
  if (!ResizeRecordZeroed(r, std::max(kRoofSize101, RecordSize(r)))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  const int16_t first = LoadAt<int16_t>(b, 76), second = LoadAt<int16_t>(b, 78);
  const uint8_t byte74 = b[74], byte75 = b[75];
  int32_t cube[6];
  std::memcpy(cube, b + 50, sizeof cube);
  for (int i = 0; i < 6; ++i) StoreAt<double>(b, 82 + 8 * i, cube[i] * gOldCoordScale);
  b[130] = byte74;
  b[131] = byte75;
  StoreAt<int32_t>(b, 132, first);
  StoreAt<int32_t>(b, 136, second);
  return ConvertCommonNodeHeader(88, 0, r);
}

// The swap of a CSG solid of layout 101 or 140, which checks the record's
// data: a record that fails is discarded (`*discard` set, the conversion
// ends with 0). True when the conversion goes on.
bool SwapCSGSolidChecked(uint8_t& swap, ObjectHandle r, int format, uint8_t* discard, int16_t* result) {
  *result = 0;
  if (SwapRecordLayoutOnce(swap, r, kSolidCSGNode, format) == 0) return true;
  if (discard) *discard = 1;
  return false;
}

// The CSG solid of layout 88 in layout 101: the value widened, the block and
// the transform in their new places, the two bytes after the prefix.
int16_t CSGSolidFrom88(ObjectHandle r) {
  unsigned char* b = RecordBytes(r);
  const int16_t value = LoadAt<int16_t>(b, 204);
  OldTransform transform;
  std::memcpy(&transform, b + 76, sizeof transform);
  const uint8_t byte74 = b[74], byte75 = b[75];
  if (!ResizeRecordZeroed(r, std::max(kCSGSolidSize101, RecordSize(r)))) return kConvertNoMemory;
  b = RecordBytes(r);
  std::memmove(b + 228, b + 124, 80);
  StoreAt<int32_t>(b, 308, value);
  double matrix[12];
  OldTransformToMatrix(transform, matrix);
  std::memcpy(b + 132, matrix, sizeof matrix);
  b[130] = byte74;
  b[131] = byte75;
  return ConvertGroupRecord(88, 0, r);
}

// The CSG solid of layout 101 in layout 111: the two bytes and the value
// behind the block, then its list, an empty one when it has none.
int16_t CSGSolidFrom101(ObjectHandle r) {
  const long size = RecordSize(r);
  const unsigned char* b = RecordBytes(r);
  const uint8_t byte130 = b[130], byte131 = b[131];
  const int32_t value = LoadAt<int32_t>(b, 308);
  const long list = size > kCSGSolidSize101 ? size - kCSGSolidSize101 : 0;
  if (!ResizeRecordZeroed(r, list ? size + 2 : kCSGSolidSize101 + 2 + kCSGSolidListEmptySize)) return kConvertNoMemory;
  unsigned char* n = RecordBytes(r);
  if (list) {
    std::memmove(n + 314, n + 312, size_t(list));
  } else {
    StoreAt<int16_t>(n, 314, 0);
    StoreAt<int32_t>(n, 316, int32_t(kCSGSolidListEmptySize));
  }
  n[308] = byte130;
  n[309] = byte131;
  StoreAt<int32_t>(n, 310, value);
  return ConvertGroupRecord(101, 0, r);
}

}  // namespace

int16_t ConvertRoofNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88:
        if (RecordSize(r) < kRoofSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoofNode, 88)) return err;
        if (const int16_t err = RoofFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kRoofSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoofNode, 101)) return err;
        if (!GrowAndMove(r, kRoofSize111, 82, 84, 58)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(101, 0, r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kRoofSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoofNode, 140)) return err;
        if (!GrowAndMove(r, kRoofSizeCurrent, 84, 96, 58)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(140, 0, r)) return err;
        SwapShortQuad42(r, swap);
        format = 146;
        break;
      default:
        return ConvertThroughHandler(fileVersion, swap, record);
    }
  }
}

int16_t ConvertCSGSolidNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard) {
  ObjectHandle r = *record;
  int16_t result = 0;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61:
        if (RecordSize(r) < kCSGSolidSize61) return kConvertDamaged;
        if (!ResizeRecordZeroed(r, std::max(kCSGSolidSize88, RecordSize(r)))) return kConvertNoMemory;
        StoreAt<int16_t>(RecordBytes(r), 204, 0);
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < kCSGSolidSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSolidCSGNode, 88)) return err;
        if (const int16_t err = CSGSolidFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kCSGSolidSize101) return kConvertDamaged;
        if (!SwapCSGSolidChecked(swap, r, 101, discard, &result)) return result;
        if (const int16_t err = CSGSolidFrom101(r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kCSGSolidSize101 + 2) return kConvertDamaged;
        if (!SwapCSGSolidChecked(swap, r, 140, discard, &result)) return result;
        if (!InsertRecordBytes(r, 132, 12)) return kConvertNoMemory;
        if (const int16_t err = ConvertGroupStep140(swap, r)) return err;
        format = 146;
        break;
      default:
        return ConvertThroughHandler(fileVersion, swap, record);
    }
  }
}

int16_t ConvertNurbsSurfaceNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  if (!record || !*record) return 0;
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 101:
        // Swapped at the step from 111: the empty bounds written here must
        // read empty after it.
        if (RecordSize(r) < 74) return kConvertDamaged;
        if (!InsertRecordBytes(r, 74, 2)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        if (swap) WriteEmptyBounds(RecordBytes(r) + 44, true);
        format = 111;
        break;
      case 111:
        if (RecordSize(r) < 104) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kNurbsSurfaceNode, 111)) return err;
        if (!InsertRecordBytes(r, 80, 8)) return kConvertNoMemory;
        format = 140;
        break;
      case 122: case 140:
        // A surface of these layouts in the other byte order is swapped in
        // the current layout only, by its handler.
        if (RecordSize(r) < 112) return kConvertDamaged;
        if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        if (swap) WriteEmptyBounds(RecordBytes(r) + 56, true);
        SwapShortQuad42(r, swap);
        format = 146;
        break;
      default:
        return ConvertThroughHandler(fileVersion, swap, record);
    }
  }
}
