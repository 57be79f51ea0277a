#include "drawing/drawpad/PadTypes.h"

#include "host/toolbox/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

long StoredPolySize(PolyHandle poly) {
  if (!poly || !IsLiveHandle(poly) || !*poly) return 0;
  long block = GetHandleSize(poly);
  if (block < kPolyHeaderSize) return 0;
  int16_t size = 0;
  std::memcpy(&size, *poly, sizeof size);
  if (size < kPolyHeaderSize || size > block) return 0;
  return size;
}

}  // namespace

int PolyPointCount(PolyHandle poly) {
  long size = StoredPolySize(poly);
  return size ? int((size - kPolyHeaderSize) / 4) : 0;
}

bool PolyBounds(PolyHandle poly, Rect16* out) {
  if (!out || !StoredPolySize(poly)) return false;
  std::memcpy(out, *poly + 2, sizeof *out);
  return true;
}

bool PolyPoint(PolyHandle poly, int index, Point16* out) {
  if (!out || index < 0 || index >= PolyPointCount(poly)) return false;
  std::memcpy(out, *poly + kPolyHeaderSize + 4 * long(index), sizeof *out);
  return true;
}

PolyHandle NewPolyFromPoints(const Point16* points, int count) {
  if (count < 0 || count > kPolyMaxPoints || (count && !points)) return nullptr;
  long size = kPolyHeaderSize + 4 * long(count);
  PolyHandle poly = NewHandleClear(size);
  if (!poly) return nullptr;
  Rect16 bounds;
  if (count) {
    bounds = {points[0].v, points[0].h, points[0].v, points[0].h};
    for (int i = 1; i < count; ++i) {
      bounds.top = std::min(bounds.top, points[i].v);
      bounds.bottom = std::max(bounds.bottom, points[i].v);
      bounds.left = std::min(bounds.left, points[i].h);
      bounds.right = std::max(bounds.right, points[i].h);
    }
  }
  int16_t size16 = int16_t(size);
  std::memcpy(*poly, &size16, sizeof size16);
  std::memcpy(*poly + 2, &bounds, sizeof bounds);
  if (count) std::memcpy(*poly + kPolyHeaderSize, points, 4 * size_t(count));
  return poly;
}

Rect16 TKVPoly::Bounds() const {
  Rect16 r;
  if (points.empty()) return r;
  r = {points[0].v, points[0].h, points[0].v, points[0].h};
  for (const Point16& p : points) {
    r.top = std::min(r.top, p.v);
    r.bottom = std::max(r.bottom, p.v);
    r.left = std::min(r.left, p.h);
    r.right = std::max(r.right, p.h);
  }
  return r;
}

void InitPenRecord(TPenRecord* pen) {
  if (pen) *pen = TPenRecord{};
}

void InitFontRecord(TFontRecord* font) {
  if (font) *font = TFontRecord{};
}
