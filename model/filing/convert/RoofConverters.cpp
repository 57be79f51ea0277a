#include "model/filing/convert/RoofConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"

#include <algorithm>
#include <cstring>

namespace {

enum Step { kFinal, k88, k101, k111, k140 };

Step StepOf(int format) {
  switch (format) {
    case 40: case 46: case 61: case 88: return k88;
    case 101: return k101;
    case 111: case 122: return k111;
    case 140: return k140;
    default: return kFinal;
  }
}

// The entry count at `at` (a count below 1 gives no entries), or -1 when
// the record does not hold the entries it counts.
long EntriesHeld(ObjectHandle record, long at, long first, long stride) {
  const long size = GetHandleSize(record);
  if (size < at + 2 || size < first) return -1;
  const long n = std::max<long>(0, LoadAt<int16_t>(*record, at));
  return (size - first) / stride < n ? -1 : n;
}

double Scaled(const unsigned char* p, long at) { return LoadAt<int32_t>(p, at) * gOldCoordScale; }

// The steps that grow the common header (101 by 2 at 74, 140 by 12 at 76),
// the bounds made empty.
int16_t GrowHeader(ObjectHandle record, int16_t format) {
  if (!InsertRecordBytes(record, format == 101 ? 74 : 76, format == 101 ? 2 : 12)) return kConvertNoMemory;
  return ConvertBoundedNodeHeader(format, 0, record, true);
}

// Layout 88 to 101 of a roof edge: coordinates and lengths scaled into
// doubles, 26-byte edges widened to 42 bytes.
int16_t RoofEdgeFrom88(ObjectHandle record, long n) {
  TRecordCopy copy(record, GetHandleSize(record));
  if (!copy.Valid()) return kConvertNoMemory;
  const long size = 112 + 42 * n;
  if (!ResizeRecordZeroed(record, size)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  const unsigned char* c = copy.Bytes();
  std::memset(r + 42, 0, size_t(size - 42));
  r[74] = c[42];
  r[75] = c[43];
  StoreAt<double>(r, 76, Scaled(c, 44));
  StoreAt<double>(r, 84, Scaled(c, 48));
  StoreAt<int16_t>(r, 92, LoadAt<int16_t>(c, 52));
  StoreAt<double>(r, 94, double(LoadAt<int32_t>(c, 54)));  // not a length
  StoreAt<double>(r, 102, Scaled(c, 58));
  StoreAt<int16_t>(r, 110, int16_t(n));
  for (long i = 0; i < n; ++i) {
    const unsigned char* from = c + 64 + 26 * i;
    unsigned char* to = r + 112 + 42 * i;
    StoreAt<double>(to, 0, Scaled(from, 0));
    StoreAt<double>(to, 8, Scaled(from, 4));
    StoreAt<double>(to, 16, LoadAt<double>(from, 8));
    StoreAt<double>(to, 24, Scaled(from, 16));
    StoreAt<double>(to, 32, Scaled(from, 20));
    StoreAt<int16_t>(to, 40, LoadAt<int16_t>(from, 24));
  }
  return ConvertBoundedNodeHeader(88, 0, record, true);
}

// Layout 111 to 140 of a roof edge: room for the eave member values (three
// bytes, six doubles) and 16 more bytes per edge, all 0.
int16_t RoofEdgeFrom111(ObjectHandle record, long n) {
  const long old = GetHandleSize(record);
  TRecordCopy copy(record, old);
  if (!copy.Valid()) return kConvertNoMemory;
  const long size = old + 52 + 16 * n;
  if (!ResizeRecordZeroed(record, size)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  std::memset(r + 114, 0, size_t(size - 114));
  for (long i = 0; i < n; ++i) std::memcpy(r + 166 + 58 * i, copy.Bytes() + 114 + 42 * i, 42);
  return 0;
}

// Layout 88 to 101 of one roof element entry: old 84 bytes at `from`, new
// 134 bytes at `to` (zeroed). The dormer kind of a kind-1 entry chooses the
// fields from 54 on.
void RoofElementEntryFrom88(const unsigned char* from, unsigned char* to) {
  const int16_t kind = LoadAt<int16_t>(from, 0);
  StoreAt<int16_t>(to, 0, kind);
  StoreAt<int16_t>(to, 2, LoadAt<int16_t>(from, 2));
  if (kind == 1) {
    to[4] = from[4];
    to[5] = from[5];
    StoreAt<double>(to, 6, Scaled(from, 6));
    StoreAt<double>(to, 14, Scaled(from, 10));
    StoreAt<int32_t>(to, 22, LoadAt<int16_t>(from, 14));
    StoreAt<double>(to, 26, Scaled(from, 16));
    StoreAt<double>(to, 34, Scaled(from, 20));
    to[42] = from[24];
    StoreAt<double>(to, 44, Scaled(from, 26));
    const int16_t dormerKind = LoadAt<int16_t>(from, 30);
    StoreAt<int16_t>(to, 52, dormerKind);
    switch (dormerKind) {
      case 0:
        StoreAt<double>(to, 54, LoadAt<double>(from, 32));
        to[62] = from[40];
        if (from[40] != 0) {
          StoreAt<double>(to, 64, Scaled(from, 42));
        } else {
          StoreAt<double>(to, 64, LoadAt<double>(from, 42));
          StoreAt<double>(to, 72, LoadAt<double>(from, 50));
        }
        break;
      case 1: case 2: case 3: {
        // A length, then the angles of the kind: two for a gable (1), one
        // for a shed (2), three for a hip (3).
        const int angles = dormerKind == 1 ? 2 : dormerKind == 2 ? 1 : 3;
        StoreAt<double>(to, 54, Scaled(from, 32));
        for (int k = 0; k < angles; ++k) StoreAt<double>(to, 62 + 8 * k, LoadAt<double>(from, 36 + 8 * k));
        break;
      }
      case 4:
        StoreAt<double>(to, 54, Scaled(from, 32));
        StoreAt<double>(to, 62, LoadAt<double>(from, 36));
        StoreAt<double>(to, 70, Scaled(from, 44));
        StoreAt<double>(to, 78, Scaled(from, 48));
        break;
      default:
        break;
    }
  } else {
    StoreAt<double>(to, 4, Scaled(from, 4));
    StoreAt<double>(to, 12, Scaled(from, 8));
    to[20] = from[12];
    StoreAt<int32_t>(to, 22, LoadAt<int16_t>(from, 14));
  }
  for (int k = 0; k < 6; ++k) StoreAt<double>(to, 86 + 8 * k, Scaled(from, 60 + 4 * k));
}

int16_t RoofElementFrom88(ObjectHandle record, long n) {
  TRecordCopy copy(record, GetHandleSize(record));
  if (!copy.Valid()) return kConvertNoMemory;
  const long size = 92 + kRoofAdornerElementSize * n;
  if (!ResizeRecordZeroed(record, size)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  const unsigned char* c = copy.Bytes();
  std::memset(r + 42, 0, size_t(size - 42));
  StoreAt<double>(r, 74, Scaled(c, 42));
  StoreAt<double>(r, 82, Scaled(c, 46));
  StoreAt<int16_t>(r, 90, int16_t(n));
  for (long i = 0; i < n; ++i) RoofElementEntryFrom88(c + 52 + 84 * i, r + 92 + kRoofAdornerElementSize * i);
  return ConvertBoundedNodeHeader(88, 0, record, true);
}

}  // namespace

int16_t ConvertRoofEdgeNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  const ObjectHandle r = *record;
  for (Step step = StepOf(fileVersion);;) {
    int16_t err = 0;
    long n = 0;
    switch (step) {
      case k88:
        if (GetHandleSize(r) < 64) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofEdgeNode, 88))) return err;
        if ((n = EntriesHeld(r, 62, 64, 26)) < 0) return kConvertDamaged;
        if ((err = RoofEdgeFrom88(r, n))) return err;
        step = k101;
        break;
      case k101:
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofEdgeNode, 101))) return err;
        if (EntriesHeld(r, 110, 112, 42) < 0) return kConvertDamaged;
        if ((err = GrowHeader(r, 101))) return err;
        step = k111;
        break;
      case k111:
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofEdgeNode, 111))) return err;
        if ((n = EntriesHeld(r, 112, 114, 42)) < 0) return kConvertDamaged;
        if ((err = RoofEdgeFrom111(r, n))) return err;
        step = k140;
        break;
      case k140:
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofEdgeNode, 140))) return err;
        if (EntriesHeld(r, 112, 166, kRoofEdgeEntrySize) < 0) return kConvertDamaged;
        if ((err = GrowHeader(r, 140))) return err;
        step = kFinal;
        break;
      case kFinal:
        return swap ? ConvertThroughHandler(fileVersion, swap, record) : int16_t(0);
    }
  }
}

int16_t ConvertRoofElementNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  const ObjectHandle r = *record;
  for (Step step = StepOf(fileVersion);;) {
    int16_t err = 0;
    long n = 0;
    switch (step) {
      case k88:
        if (GetHandleSize(r) < 52) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofElementNode, 88))) return err;
        if ((n = EntriesHeld(r, 50, 52, 84)) < 0) return kConvertDamaged;
        if ((err = RoofElementFrom88(r, n))) return err;
        step = k101;
        break;
      case k101:
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofElementNode, 101))) return err;
        if (EntriesHeld(r, 90, 92, kRoofAdornerElementSize) < 0) return kConvertDamaged;
        if ((err = GrowHeader(r, 101))) return err;
        step = k140;
        break;
      case k111:
        step = k140;
        break;
      case k140:
        if ((err = SwapRecordLayoutOnce(swap, r, kRoofElementNode, 140))) return err;
        if (EntriesHeld(r, 92, 94, kRoofAdornerElementSize) < 0) return kConvertDamaged;
        if ((err = GrowHeader(r, 140))) return err;
        step = kFinal;
        break;
      case kFinal:
        return swap ? ConvertThroughHandler(fileVersion, swap, record) : int16_t(0);
    }
  }
}
