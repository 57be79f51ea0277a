#include "model/filing/convert/GeometryConverters.h"

#include "drawing/curves/ArcGeometry.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <cstring>

namespace {

constexpr int kLineType = 2;
constexpr int kArcType = 6;
constexpr int kPolylineType = 21;
constexpr int kPolygonType = 5;
constexpr int kFreehandType = 8;
constexpr int kWallPolylineType = 116;

// The current layouts start where a format value above the last old layout
// points.
bool IsCurrentLayout(int format) { return format > 140; }

// A copy of the first `size` bytes of the record, for the steps that rebuild
// it field by field. Null when memory runs out.
Handle CopyOf(ObjectHandle record, long size) {
  Handle copy = NewHandle(size);
  if (copy) std::memcpy(*copy, *record, size_t(size));
  return copy;
}

// The vertex count of a polygon or polyline and whether the record holds
// that many vertices of `stride` bytes from `first`.
int16_t CheckedCount(ObjectHandle record, long countAt, long first, long stride, int16_t* count) {
  const int16_t n = LoadAt<int16_t>(*record, countAt);
  if (n < 0 || RecordSize(record) < first + stride * long(n)) return kConvertDamaged;
  *count = n;
  return 0;
}

}  // namespace

WorldPt OldWorldPoint(const unsigned char* old, long at) {
  WorldPt p;
  p.y = LoadAt<int32_t>(old, at) * gOldCoordScale;
  p.x = LoadAt<int32_t>(old, at + 4) * gOldCoordScale;
  return p;
}

WorldPt StoredWorldPoint(const unsigned char* old, long at) {
  WorldPt p;
  p.y = LoadAt<double>(old, at);
  p.x = LoadAt<double>(old, at + 8);
  return p;
}

ArcGeometry BuildOldArc(uint16_t flags, const WorldPt& start, const WorldPt& endDirection, const WorldPt& center,
                        double startAngle, double sweep) {
  ArcGeometry arc(start, endDirection, center, startAngle, sweep, flags);
  if ((flags & kArcValid) && (flags & kArcFullCircle))
    arc.SetCircle(center, start);
  else
    arc.SetByCenterStartEndDirection(center, start, endDirection);
  return arc;
}

void StoreOldArcFields(unsigned char* r, long flagsAt, long pointsAt, const ArcGeometry& arc) {
  StoreAt<uint16_t>(r, flagsAt, arc.fFlags);
  const WorldPt pts[3] = {arc.fStart, arc.fEnd, arc.fCenter};
  for (int i = 0; i < 3; ++i) {
    StoreAt<double>(r, pointsAt + 16 * i, pts[i].y);
    StoreAt<double>(r, pointsAt + 16 * i + 8, pts[i].x);
  }
  StoreAt<double>(r, pointsAt + 48, arc.fCwStartDegrees);
  StoreAt<double>(r, pointsAt + 56, arc.fSweepDegrees);
}

int16_t ConvertLineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion == 46 || fileVersion == 61 ? 88 : fileVersion;
  for (;;) {
    if (IsCurrentLayout(format)) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 88: {
        if (RecordSize(r) < kLineSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLineType, 88)) return err;
        unsigned char old[kLineSize88];
        std::memcpy(old, *r, sizeof old);
        if (!ResizeRecordZeroed(r, kLineSize101)) return kConvertNoMemory;
        unsigned char* b = RecordBytes(r);
        std::memset(b + 24, 0, size_t(kLineSize101 - 24));
        StoreAt<int16_t>(b, 24, LoadAt<int16_t>(old, 24));  // the graphic header step reads it
        StoreAt<int32_t>(b, 38, LoadAt<int16_t>(old, 24));
        for (int i = 0; i < 4; ++i) StoreAt<double>(b, 42 + 8 * i, LoadAt<int32_t>(old, 26 + 4 * i) * gOldCoordScale);
        std::memcpy(b + 74, old + 42, 4);
        if (const int16_t err = ConvertGraphicHeader(88, swap, r)) return err;
        format = 101;
        break;
      }
      case 101: {
        if (RecordSize(r) < kLineSize101) return kConvertDamaged;
        if (!ResizeRecordZeroed(r, kLineSize111)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 40, RecordBytes(r) + 38, 40);
        if (const int16_t err = ConvertGraphicHeader(101, 0, r)) return err;
        format = 111;
        break;
      }
      case 111: case 122:
        if (RecordSize(r) < kLineSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLineType, 111)) return err;
        format = 140;
        break;
      case 140: {
        if (RecordSize(r) < kLineSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLineType, 140)) return err;
        if (!ResizeRecordZeroed(r, kLineSizeCurrent)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 52, RecordBytes(r) + 40, 40);
        if (const int16_t err = ConvertGraphicHeader(140, 0, r)) return err;
        format = 146;
        break;
      }
      default:
        return kConvertDamaged;  // a format value with no line layout
    }
  }
}

int16_t ConvertPolygonNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    if (IsCurrentLayout(format)) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 46: case 61:
        // Freehand shapes of these layouts are read as polygons.
        if (RecordSize(r) < 14) return kConvertDamaged;
        if (RecordBytes(r)[13] == kFreehandType) RecordBytes(r)[13] = kPolygonType;
        format = 88;
        break;
      case 88: {
        if (RecordSize(r) < 46) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, RecordBytes(r)[13], 88)) return err;
        int16_t n = 0;
        if (const int16_t err = CheckedCount(r, 44, 46, 8, &n)) return err;
        Handle copy = CopyOf(r, 46 + 8L * n);
        if (!copy) return kConvertNoMemory;
        if (!ResizeRecordZeroed(r, 78 + 16L * n)) {
          DisposeHandle(copy);
          return kConvertNoMemory;
        }
        const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
        unsigned char* b = RecordBytes(r);
        std::memcpy(b + 74, old + 42, 2);  // two single bytes, as they are
        StoreAt<int16_t>(b, 76, n);
        for (long k = 0; k < n; ++k) {
          StoreAt<double>(b, 78 + 16 * k, LoadAt<int32_t>(old, 46 + 8 * k) * gOldCoordScale);
          StoreAt<double>(b, 86 + 16 * k, LoadAt<int32_t>(old, 50 + 8 * k) * gOldCoordScale);
        }
        DisposeHandle(copy);
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      }
      case 101:
        if (RecordSize(r) < 78) return kConvertDamaged;
        if (!InsertRecordBytes(r, 74, 2)) return kConvertNoMemory;
        // The bounds written here are written anew after the swap of the
        // step from 140.
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 140;
        break;
      case 111: case 122:
        format = 140;
        break;
      case 140: {
        if (RecordSize(r) < 80) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, RecordBytes(r)[13], 140)) return err;
        int16_t n = 0;
        if (const int16_t err = CheckedCount(r, 78, 80, 16, &n)) return err;
        if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 146;
        break;
      }
      default:
        return kConvertDamaged;
    }
  }
}

int16_t ConvertArcNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion == 46 || fileVersion == 61 ? 88 : fileVersion;
  for (;;) {
    if (IsCurrentLayout(format)) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 88: {
        if (RecordSize(r) < kArcSize88) return kConvertDamaged;
        const bool reversed = swap != 0;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kArcType, 88)) return err;
        // The flags word is not among the fields of the layout's table; it is
        // swapped with them all the same.
        if (reversed) ReverseBytes(RecordBytes(r) + 46, 2);
        unsigned char old[kArcSize88];
        std::memcpy(old, *r, sizeof old);
        if (!ResizeRecordZeroed(r, kArcSize101)) return kConvertNoMemory;
        unsigned char* b = RecordBytes(r);
        std::memset(b + 42, 0, size_t(kArcSize101 - 42));
        std::memcpy(b + 74, old + 42, 4);
        const ArcGeometry arc = BuildOldArc(LoadAt<uint16_t>(old, 46), OldWorldPoint(old, 48), OldWorldPoint(old, 56),
                                            OldWorldPoint(old, 64), FixedToDouble(LoadAt<Fixed>(old, 72)),
                                            FixedToDouble(LoadAt<Fixed>(old, 76)));
        StoreOldArcFields(b, 78, 80, arc);
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      }
      case 101: {
        if (RecordSize(r) < kArcSize101) return kConvertDamaged;
        const bool reversed = swap != 0;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kArcType, 101)) return err;
        if (reversed) ReverseBytes(RecordBytes(r) + 78, 2);
        unsigned char old[kArcSize101];
        std::memcpy(old, *r, sizeof old);
        if (!ResizeRecordZeroed(r, kArcSizeCurrent)) return kConvertNoMemory;
        unsigned char* b = RecordBytes(r);
        std::memset(b + 76, 0, size_t(kArcSizeCurrent - 76));
        std::memcpy(b + 76, old + 74, 4);
        const ArcGeometry arc =
            BuildOldArc(LoadAt<uint16_t>(old, 78), StoredWorldPoint(old, 80), StoredWorldPoint(old, 96),
                        StoredWorldPoint(old, 112), LoadAt<double>(old, 128), LoadAt<double>(old, 136));
        arc.Store(b + 80);
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 111;
        break;
      }
      case 111: case 122: case 140: {
        if (RecordSize(r) < kArcSize111) return kConvertDamaged;
        const bool reversed = swap != 0;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kArcType, format)) return err;
        if (reversed) ReverseBytes(RecordBytes(r) + 80 + kArcGeometryStoredSize - 2, 2);
        if (format != 140) {
          format = 140;
          break;
        }
        if (!ResizeRecordZeroed(r, kArcSizeCurrent)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 88, RecordBytes(r) + 76, 70);
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 146;
        break;
      }
      default:
        return kConvertDamaged;
    }
  }
}

namespace {

// Where a polyline layout keeps its vertex count and its vertices.
struct VertexLayout {
  long countAt, first, stride;
};

// Lays a polyline's vertices out anew: the record is zeroed from `clearFrom`
// to the end of the new layout (only grown, never shrunk, when `growOnly`),
// the word before the count and the count move to their new places and each
// vertex is written by `vertex` from its old bytes.
template <class VertexFn>
int16_t MoveVertices(ObjectHandle r, VertexLayout from, VertexLayout to, long clearFrom, bool growOnly,
                     VertexFn vertex) {
  int16_t n = 0;
  if (const int16_t err = CheckedCount(r, from.countAt, from.first, from.stride, &n)) return err;
  Handle copy = CopyOf(r, from.first + from.stride * n);
  if (!copy) return kConvertNoMemory;
  const long size = to.first + to.stride * n;
  if ((!growOnly || RecordSize(r) < size) && !ResizeRecordZeroed(r, size)) {
    DisposeHandle(copy);
    return kConvertNoMemory;
  }
  const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
  unsigned char* b = RecordBytes(r);
  std::memset(b + clearFrom, 0, size_t(size - clearFrom));
  std::memcpy(b + to.countAt - 2, old + from.countAt - 2, 2);
  StoreAt<int16_t>(b, to.countAt, n);
  for (long k = 0; k < n; ++k) vertex(old + from.first + from.stride * k, b + to.first + to.stride * k);
  DisposeHandle(copy);
  return 0;
}

}  // namespace

int16_t ConvertPolylineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion == 46 || fileVersion == 61 ? 88 : fileVersion;
  for (;;) {
    if (IsCurrentLayout(format)) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 88: {
        if (RecordSize(r) < 46) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPolylineType, 88)) return err;
        const int16_t err = MoveVertices(r, {44, 46, 18}, {76, 78, 34}, 42, false,
                                         [](const unsigned char* v, unsigned char* w) {
                                           StoreAt<double>(w, 0, LoadAt<int32_t>(v, 0) * gOldCoordScale);
                                           StoreAt<double>(w, 8, LoadAt<int32_t>(v, 4) * gOldCoordScale);
                                           std::memcpy(w + 16, v + 8, 2);  // flags and kind
                                           if (v[9] == 3)
                                             StoreAt<double>(w, 18, LoadAt<int32_t>(v, 10) * gOldCoordScale);
                                         });
        if (err) return err;
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      }
      case 101: {
        if (RecordSize(r) < 78) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPolylineType, 101)) return err;
        const int16_t err = MoveVertices(r, {76, 78, 34}, {78, 80, 36}, 76, false,
                                         [](const unsigned char* v, unsigned char* w) {
                                           std::memcpy(w, v, 18);  // point, flags and kind
                                           if (v[17] == 3) std::memcpy(w + 20, v + 18, 8);
                                         });
        if (err) return err;
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 111;
        break;
      }
      case 111: case 122: {
        if (RecordSize(r) < 80) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPolylineType, format)) return err;
        // A record already as long as the current layout needs is left as
        // it stands.
        int16_t n = LoadAt<int16_t>(*r, 78);
        if (n < 0) n = 0;
        if (RecordSize(r) >= 92 + 36L * n) return 0;
        format = 140;
        break;
      }
      case 140: {
        if (RecordSize(r) < 80) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPolylineType, 140)) return err;
        const int16_t err = MoveVertices(r, {78, 80, 36}, {90, 92, 36}, 88, true,
                                         [](const unsigned char* v, unsigned char* w) {
                                           std::memcpy(w, v, 18);
                                           if (v[17] == 3) std::memcpy(w + 20, v + 20, 8);
                                         });
        if (err) return err;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 146;
        break;
      }
      default:
        return kConvertDamaged;
    }
  }
}

int16_t ConvertWallPolylineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard) {
  if (fileVersion >= 111 && fileVersion <= 140) return ConvertPolylineNode(140, swap, record, discard);
  ObjectHandle r = *record;
  if (RecordSize(r) < 92) return kConvertDamaged;
  return SwapRecordLayoutOnce(swap, r, kWallPolylineType, 162, true);
}
