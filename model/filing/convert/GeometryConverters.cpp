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

constexpr int16_t kDamaged = -50;
constexpr int16_t kNoMemory = -108;
constexpr int kLineType = 2;
constexpr int kArcType = 6;
constexpr int kPolylineType = 21;
constexpr int kPolygonType = 5;
constexpr int kFreehandType = 8;

unsigned char* Bytes(ObjectHandle h) { return reinterpret_cast<unsigned char*>(*h); }
long SizeOf(ObjectHandle h) { return GetHandleSize(h); }

template <class T>
T Get(const void* p, long at) {
  return LoadAt<T>(p, at);
}
template <class T>
void Put(void* p, long at, T v) {
  StoreAt<T>(p, at, v);
}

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
  const int16_t n = Get<int16_t>(*record, countAt);
  if (n < 0 || SizeOf(record) < first + stride * long(n)) return kDamaged;
  *count = n;
  return 0;
}

}  // namespace

WorldPt OldWorldPoint(const unsigned char* old, long at) {
  WorldPt p;
  p.y = Get<int32_t>(old, at) * gOldCoordScale;
  p.x = Get<int32_t>(old, at + 4) * gOldCoordScale;
  return p;
}

WorldPt StoredWorldPoint(const unsigned char* old, long at) {
  WorldPt p;
  p.y = Get<double>(old, at);
  p.x = Get<double>(old, at + 8);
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
  Put<uint16_t>(r, flagsAt, arc.fFlags);
  const WorldPt pts[3] = {arc.fStart, arc.fEnd, arc.fCenter};
  for (int i = 0; i < 3; ++i) {
    Put<double>(r, pointsAt + 16 * i, pts[i].y);
    Put<double>(r, pointsAt + 16 * i + 8, pts[i].x);
  }
  Put<double>(r, pointsAt + 48, arc.fCwStartDegrees);
  Put<double>(r, pointsAt + 56, arc.fSweepDegrees);
}

int16_t ConvertLineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion == 46 || fileVersion == 61 ? 88 : fileVersion;
  for (;;) {
    if (IsCurrentLayout(format)) return ConvertCurrentLayoutRecord(swap, record);
    switch (format) {
      case 88: {
        if (SizeOf(r) < kLineSize88) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLineType, 88)) return err;
        unsigned char old[kLineSize88];
        std::memcpy(old, *r, sizeof old);
        if (!ResizeRecordZeroed(r, kLineSize101)) return kNoMemory;
        unsigned char* b = Bytes(r);
        std::memset(b + 24, 0, size_t(kLineSize101 - 24));
        Put<int16_t>(b, 24, Get<int16_t>(old, 24));  // the graphic header step reads it
        Put<int32_t>(b, 38, Get<int16_t>(old, 24));
        for (int i = 0; i < 4; ++i) Put<double>(b, 42 + 8 * i, Get<int32_t>(old, 26 + 4 * i) * gOldCoordScale);
        std::memcpy(b + 74, old + 42, 4);
        if (const int16_t err = ConvertGraphicHeader(88, swap, r)) return err;
        format = 101;
        break;
      }
      case 101: {
        if (SizeOf(r) < kLineSize101) return kDamaged;
        if (!ResizeRecordZeroed(r, kLineSize111)) return kNoMemory;
        std::memmove(Bytes(r) + 40, Bytes(r) + 38, 40);
        if (const int16_t err = ConvertGraphicHeader(101, 0, r)) return err;
        format = 111;
        break;
      }
      case 111: case 122:
        if (SizeOf(r) < kLineSize111) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLineType, 111)) return err;
        format = 140;
        break;
      case 140: {
        if (SizeOf(r) < kLineSize111) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLineType, 140)) return err;
        if (!ResizeRecordZeroed(r, kLineSizeCurrent)) return kNoMemory;
        std::memmove(Bytes(r) + 52, Bytes(r) + 40, 40);
        if (const int16_t err = ConvertGraphicHeader(140, 0, r)) return err;
        format = 146;
        break;
      }
      default:
        return kDamaged;  // a format value with no line layout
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
        if (SizeOf(r) < 14) return kDamaged;
        if (Bytes(r)[13] == kFreehandType) Bytes(r)[13] = kPolygonType;
        format = 88;
        break;
      case 88: {
        if (SizeOf(r) < 46) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, Bytes(r)[13], 88)) return err;
        int16_t n = 0;
        if (const int16_t err = CheckedCount(r, 44, 46, 8, &n)) return err;
        Handle copy = CopyOf(r, 46 + 8L * n);
        if (!copy) return kNoMemory;
        if (!ResizeRecordZeroed(r, 78 + 16L * n)) {
          DisposeHandle(copy);
          return kNoMemory;
        }
        const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
        unsigned char* b = Bytes(r);
        std::memcpy(b + 74, old + 42, 2);  // two single bytes, as they are
        Put<int16_t>(b, 76, n);
        for (long k = 0; k < n; ++k) {
          Put<double>(b, 78 + 16 * k, Get<int32_t>(old, 46 + 8 * k) * gOldCoordScale);
          Put<double>(b, 86 + 16 * k, Get<int32_t>(old, 50 + 8 * k) * gOldCoordScale);
        }
        DisposeHandle(copy);
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      }
      case 101:
        if (SizeOf(r) < 78) return kDamaged;
        if (!InsertRecordBytes(r, 74, 2)) return kNoMemory;
        // The bounds written here are written anew after the swap of the
        // step from 140.
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 140;
        break;
      case 111: case 122:
        format = 140;
        break;
      case 140: {
        if (SizeOf(r) < 80) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, Bytes(r)[13], 140)) return err;
        int16_t n = 0;
        if (const int16_t err = CheckedCount(r, 78, 80, 16, &n)) return err;
        if (!InsertRecordBytes(r, 76, 12)) return kNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 146;
        break;
      }
      default:
        return kDamaged;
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
        if (SizeOf(r) < kArcSize88) return kDamaged;
        const bool reversed = swap != 0;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kArcType, 88)) return err;
        // The flags word is not among the fields of the layout's table; it is
        // swapped with them all the same.
        if (reversed) ReverseBytes(Bytes(r) + 46, 2);
        unsigned char old[kArcSize88];
        std::memcpy(old, *r, sizeof old);
        if (!ResizeRecordZeroed(r, kArcSize101)) return kNoMemory;
        unsigned char* b = Bytes(r);
        std::memset(b + 42, 0, size_t(kArcSize101 - 42));
        std::memcpy(b + 74, old + 42, 4);
        const ArcGeometry arc = BuildOldArc(Get<uint16_t>(old, 46), OldWorldPoint(old, 48), OldWorldPoint(old, 56),
                                            OldWorldPoint(old, 64), FixedToDouble(Get<Fixed>(old, 72)),
                                            FixedToDouble(Get<Fixed>(old, 76)));
        StoreOldArcFields(b, 78, 80, arc);
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      }
      case 101: {
        if (SizeOf(r) < kArcSize101) return kDamaged;
        const bool reversed = swap != 0;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kArcType, 101)) return err;
        if (reversed) ReverseBytes(Bytes(r) + 78, 2);
        unsigned char old[kArcSize101];
        std::memcpy(old, *r, sizeof old);
        if (!ResizeRecordZeroed(r, kArcSizeCurrent)) return kNoMemory;
        unsigned char* b = Bytes(r);
        std::memset(b + 76, 0, size_t(kArcSizeCurrent - 76));
        std::memcpy(b + 76, old + 74, 4);
        const ArcGeometry arc =
            BuildOldArc(Get<uint16_t>(old, 78), StoredWorldPoint(old, 80), StoredWorldPoint(old, 96),
                        StoredWorldPoint(old, 112), Get<double>(old, 128), Get<double>(old, 136));
        arc.Store(b + 80);
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 111;
        break;
      }
      case 111: case 122: case 140: {
        if (SizeOf(r) < kArcSize111) return kDamaged;
        const bool reversed = swap != 0;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kArcType, format)) return err;
        if (reversed) ReverseBytes(Bytes(r) + 80 + kArcGeometryStoredSize - 2, 2);
        if (format != 140) {
          format = 140;
          break;
        }
        if (!ResizeRecordZeroed(r, kArcSizeCurrent)) return kNoMemory;
        std::memmove(Bytes(r) + 88, Bytes(r) + 76, 70);
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 146;
        break;
      }
      default:
        return kDamaged;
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
  if (!copy) return kNoMemory;
  const long size = to.first + to.stride * n;
  if ((!growOnly || SizeOf(r) < size) && !ResizeRecordZeroed(r, size)) {
    DisposeHandle(copy);
    return kNoMemory;
  }
  const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
  unsigned char* b = Bytes(r);
  std::memset(b + clearFrom, 0, size_t(size - clearFrom));
  std::memcpy(b + to.countAt - 2, old + from.countAt - 2, 2);
  Put<int16_t>(b, to.countAt, n);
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
        if (SizeOf(r) < 46) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPolylineType, 88)) return err;
        const int16_t err = MoveVertices(r, {44, 46, 18}, {76, 78, 34}, 42, false,
                                         [](const unsigned char* v, unsigned char* w) {
                                           Put<double>(w, 0, Get<int32_t>(v, 0) * gOldCoordScale);
                                           Put<double>(w, 8, Get<int32_t>(v, 4) * gOldCoordScale);
                                           std::memcpy(w + 16, v + 8, 2);  // flags and kind
                                           if (v[9] == 3) Put<double>(w, 18, Get<int32_t>(v, 10) * gOldCoordScale);
                                         });
        if (err) return err;
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      }
      case 101: {
        if (SizeOf(r) < 78) return kDamaged;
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
        if (SizeOf(r) < 80) return kDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPolylineType, format)) return err;
        // A record already as long as the current layout needs is left as
        // it stands.
        int16_t n = Get<int16_t>(*r, 78);
        if (n < 0) n = 0;
        if (SizeOf(r) >= 92 + 36L * n) return 0;
        format = 140;
        break;
      }
      case 140: {
        if (SizeOf(r) < 80) return kDamaged;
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
        return kDamaged;
    }
  }
}
