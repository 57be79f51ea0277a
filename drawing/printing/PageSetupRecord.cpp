#include "drawing/printing/PageSetupRecord.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T>
void SwapValue(T& value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  std::reverse(bytes, bytes + sizeof(T));
  std::memcpy(&value, bytes, sizeof(T));
}

}  // namespace

void PageSetupRecord::Assign(PageSetupRecord& dst, const PageSetupRecord& src) {
  if (&dst == &src) return;
  dst.fZoom = src.fZoom;
  dst.fCenterX = src.fCenterX;
  dst.fCenterY = src.fCenterY;
  dst.fResolution = src.fResolution;
  dst.fValue28 = src.fValue28;
  for (int i = 0; i < 4; ++i) dst.fRect[i] = src.fRect[i];
  for (int i = 0; i < 4; ++i) dst.fPageSize[i] = src.fPageSize[i];
}

void SwapPageSetupRecord(PageSetupRecord& r) {
  // Packed fields are swapped through copies, never through references.
  double d[3] = {r.fZoom, r.fCenterX, r.fCenterY};
  for (double& v : d) SwapValue(v);
  r.fZoom = d[0];
  r.fCenterX = d[1];
  r.fCenterY = d[2];
  int32_t resolution = r.fResolution, value28 = r.fValue28;
  SwapValue(resolution);
  SwapValue(value28);
  r.fResolution = resolution;
  r.fValue28 = value28;
  for (int i = 0; i < 4; ++i) {
    int16_t s = r.fRect[i];
    SwapValue(s);
    r.fRect[i] = s;
    int32_t l = r.fPageSize[i];
    SwapValue(l);
    r.fPageSize[i] = l;
  }
}
