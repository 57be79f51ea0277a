#include "model/filing/convert/SharedOldSteps.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/NodeCreation.h"

#include <cstring>

void MarkerFromOldStyle(void* out, int32_t style, int32_t size) {
  TMarkerRecord marker;
  ConvertOldMarkerStyle(&marker, style, size, int16_t(uint32_t(style) >> 16), uint8_t(uint32_t(size) >> 24));
  std::memcpy(out, &marker, sizeof marker);
}

void WriteDefaultMarkerRecord(void* out) {
  auto* b = static_cast<unsigned char*>(out);
  StoreAt<int16_t>(b, 0, 2);
  StoreAt<int16_t>(b, 2, 1024);
  const uint8_t bytes[4] = {15, 2, 2, 0};
  std::memcpy(b + 4, bytes, 4);
  StoreAt<int16_t>(b, 8, 1024);
}

bool OldTextBox(bool centre, ObjectHandle record, int32_t r[4]) {
  if (!record || !*record || GetHandleSize(record) < 61) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*record);
  for (int i = 0; i < 4; ++i) r[i] = LoadAt<int32_t>(p, 26 + 4 * i);
  int32_t& top = r[0];
  int32_t& left = r[1];
  int32_t& bottom = r[2];
  int32_t& right = r[3];
  const int64_t cx = (int64_t(left) + right) >> 1, cy = (int64_t(top) + bottom) >> 1;
  const int32_t w = LoadAt<int32_t>(p, 50), h = LoadAt<int32_t>(p, 54);
  bottom = int32_t(int64_t(top) - h);
  switch (p[60]) {
    case 1: right = int32_t(int64_t(left) + w); break;
    case 2:
      right = int32_t((int64_t(left) + right) / 2 + w / 2);
      left = int32_t(int64_t(right) - w);
      break;
    case 3: left = int32_t(int64_t(right) - w); break;
    default: break;
  }
  if (left > right) std::swap(left, right);
  if (top <= bottom) std::swap(top, bottom);
  if (centre) {
    const int64_t dx = cx - ((int64_t(left) + right) >> 1), dy = cy - ((int64_t(top) + bottom) >> 1);
    left = int32_t(left + dx);
    right = int32_t(right + dx);
    top = int32_t(top + dy);
    bottom = int32_t(bottom + dy);
  }
  return true;
}

bool OldTextBoxCorners(ObjectHandle record, int32_t corners[4][2]) {
  int32_t r[4];
  if (!OldTextBox(true, record, r) || GetHandleSize(record) < 64) return false;
  const int16_t angle = LoadAt<int16_t>(*record, 62);
  const int32_t centre[3] = {int32_t((int64_t(r[1]) + r[3]) >> 1), int32_t((int64_t(r[0]) + r[2]) >> 1), 0};
  OldTransform t;
  RotateOldTransformAboutPoint(3, angle, centre, t);
  const int32_t points[4][2] = {{r[0], r[1]}, {r[0], r[3]}, {r[2], r[1]}, {r[2], r[3]}};
  for (int i = 0; i < 4; ++i) {
    const int32_t in[3] = {points[i][1], points[i][0], 0};
    int32_t out[3];
    MapOldPoint(t, in, out);
    corners[i][0] = out[1];
    corners[i][1] = out[0];
  }
  return true;
}

namespace {

bool IsPictureVersionMark(const unsigned char* p, long available) {
  static const unsigned char kShort[] = {0x11, 0x00, 0x01};
  static const unsigned char kLong[] = {0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00};
  return (available >= 3 && std::memcmp(p, kShort, 3) == 0) || (available >= 6 && std::memcmp(p, kLong, 6) == 0);
}

}  // namespace

int16_t SplitPictureData(ObjectHandle* record, int16_t formatValue) {
  ObjectHandle old = *record;
  if (!old || !*old || GetHandleSize(old) < 208) {
    if (old) DisposeHandle(old);
    *record = nullptr;
    return -108;
  }
  ObjectHandle node = nullptr;
  NewObjectNode(208, 22, false, &node);
  if (!node) {
    DisposeHandle(old);
    *record = nullptr;
    return -108;
  }
  std::memcpy(*node, *old, 208);
  const long size = GetHandleSize(old);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*old);
  long start = 208;
  if (formatValue <= 3) {
    start = 204;
  } else if (formatValue == 4) {
    if (IsPictureVersionMark(p + 214, size - 214)) start = 204;
    else if (IsPictureVersionMark(p + 218, size - 218)) start = 208;
    else start = 204;
  } else if (formatValue <= 88) {
    start = 102;
  }
  const long n = size - start;
  if (n > 0) {
    std::memmove(*old, *old + start, size_t(n));
    HUnlock(old);
    SetHandleSize(old, n);
    if (MemError() != noErr) {
      DisposeHandle(old);
      DisposeHandle(node);
      *record = nullptr;
      return -108;
    }
    StoreAt<uint32_t>(*node, 184, HandleToId(old));
  } else {
    StoreAt<uint32_t>(*node, 184, 0);
    DisposeHandle(old);
  }
  *record = node;
  return 0;
}

void SwapOldViewReals(void* view, bool extendedForm) {
  auto* p = static_cast<unsigned char*>(view);
  for (long at : {0L, 10L, 20L, 30L, 40L, 58L, 68L}) SwapRealField(p + at, extendedForm);
  SwapBytes16(p + 50);
}

void InitArcWorkRecord(void* work) {
  auto* p = static_cast<unsigned char*>(work);
  WriteEmptyBounds(p + 42, false);
  for (int i = 0; i < 6; ++i) StoreAt<double>(p, 80 + 8 * i, 1e100);
}
