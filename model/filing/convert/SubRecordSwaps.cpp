#include "model/filing/convert/SubRecordSwaps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

unsigned char* Bytes(void* p) { return static_cast<unsigned char*>(p); }

void Reverse(void* p, int n) {
  unsigned char* b = Bytes(p);
  std::reverse(b, b + n);
}

// Reads a 16- or 32-bit value that steers a walk, in memory order: in
// direction 0 after reversing it, in direction 1 before.
template <class T>
T SteeringValue(void* p, int32_t direction) {
  if (direction == kSwapIntoMemoryOrder) Reverse(p, sizeof(T));
  T v;
  std::memcpy(&v, p, sizeof v);
  if (direction != kSwapIntoMemoryOrder) Reverse(p, sizeof(T));
  return v;
}

}  // namespace

void SwapBytes80(void* p) { Reverse(p, 10); }

void SwapFieldRun(void* p, int width, int count) {
  for (int i = 0; i < count; ++i) Reverse(Bytes(p) + long(width) * i, width);
}

void SwapNodeHeaderBase(void* record) {
  Reverse(Bytes(record) + 14, 4);
  Reverse(Bytes(record) + 20, 4);
  Reverse(Bytes(record) + 24, 2);
}

void SwapNodeHeaderFull(void* record) {
  SwapNodeHeaderBase(record);
  Reverse(Bytes(record) + 34, 4);
}

void SwapOldRecordHead(void* head, bool alsoTypeWord) {
  Reverse(Bytes(head) + 14, 2);
  if (alsoTypeWord) Reverse(Bytes(head) + 12, 2);
}

void SwapWorldPt(void* p) { SwapFieldRun(p, 8, 2); }
void SwapWorldPt3(void* p) { SwapFieldRun(p, 8, 3); }
void SwapWorldRect(void* p) { SwapFieldRun(p, 8, 4); }
void SwapWorldCube(void* p) { SwapFieldRun(p, 8, 6); }
void SwapTransformMatrix(void* p) { SwapFieldRun(p, 8, 12); }
void SwapDoublePair(void* p) { SwapFieldRun(p, 8, 2); }

void SwapRealWithShort(void* p) {
  Reverse(p, 8);
  Reverse(Bytes(p) + 8, 2);
}

void SwapLongAndShort(void* p) {
  Reverse(p, 4);
  Reverse(Bytes(p) + 4, 2);
}

void SwapShortTriple(void* p) {
  Reverse(p, 2);
  Reverse(Bytes(p) + 2, 2);
  Reverse(Bytes(p) + 8, 2);
}

void SwapRealAndPoint3(void* p) {
  Reverse(Bytes(p) + 2, 8);
  SwapWorldPt3(Bytes(p) + 10);
}

void SwapLongRect(void* p) { SwapFieldRun(p, 4, 4); }
void SwapLongPoint3(void* p) { SwapFieldRun(p, 4, 3); }
void SwapLongCube(void* p) { SwapFieldRun(p, 4, 6); }
void SwapOldTransform(void* p) { SwapFieldRun(p, 4, 12); }
void SwapShortRect(void* p) { SwapFieldRun(p, 2, 4); }
void SwapPictureHead(void* p) { SwapFieldRun(p, 2, 5); }

void SwapRealField(void* field, bool extendedForm) { Reverse(field, extendedForm ? 10 : 8); }

double ExtendedRealAsDouble(const void* extended) {
  uint64_t m;
  uint16_t word;
  std::memcpy(&m, extended, 8);
  std::memcpy(&word, static_cast<const unsigned char*>(extended) + 8, 2);
  const bool negative = (word & 0x8000) != 0;
  const int e = word & 0x7FFF;
  const uint64_t fraction = m & 0x7FFFFFFFFFFFFFFFull;
  if (m == 0 && e <= 32766) return negative ? -0.0 : 0.0;
  if (e == 32767) {
    if (fraction == 0) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    uint64_t top = fraction >> 11;
    if (top == 0) top = uint64_t(1) << 51;  // a NaN stays a NaN
    const uint64_t bits = (negative ? 0x8000000000000000ull : 0) | (uint64_t(0x7FF) << 52) | top;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  if (e >= 1 && e <= 15360) return DBL_MIN;
  if (e - 16383 > 1023) return DBL_MAX;
  if ((m >> 63) == 0 || e == 0) return 0.0;
  const uint64_t bits =
      (negative ? 0x8000000000000000ull : 0) | (uint64_t(e - 16383 + 1023) << 52) | (fraction >> 11);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

void DoubleAsExtendedReal(double value, void* extended) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  const uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  const int E = int((bits >> 52) & 0x7FF);
  const uint64_t f = bits & 0x000FFFFFFFFFFFFFull;
  uint16_t word;
  uint64_t m;
  if (E == 0 && f == 0) {
    word = sign;
    m = 0;
  } else if (E == 2047) {
    word = uint16_t(0x7FFF | sign);
    m = (f << 11) | 0x8000000000000000ull;
  } else if (E == 0) {
    word = uint16_t(0x3C01 | sign);
    m = f << 11;
  } else {
    word = uint16_t((E + 15360) | sign);
    m = (f << 11) | 0x8000000000000000ull;
  }
  std::memcpy(extended, &m, 8);
  std::memcpy(static_cast<unsigned char*>(extended) + 8, &word, 2);
}

void ConvertRealField(bool wantDouble, void* field, bool machineOrder) {
  if (wantDouble) {
    if (!machineOrder) Reverse(field, 10);
    const double d = ExtendedRealAsDouble(field);
    std::memcpy(field, &d, 8);
    if (!machineOrder) Reverse(field, 8);
  } else {
    if (!machineOrder) Reverse(field, 8);
    double d;
    std::memcpy(&d, field, 8);
    DoubleAsExtendedReal(d, field);
    if (!machineOrder) Reverse(field, 10);
  }
}

bool SwapColorTable(void* table, const void* end, int32_t direction) {
  unsigned char* t = Bytes(table);
  const unsigned char* stop = static_cast<const unsigned char*>(end);
  if (stop - t < 8) return false;
  const int16_t last = SteeringValue<int16_t>(t + 6, direction);
  Reverse(t, 4);
  Reverse(t + 4, 2);
  if (last < 0) return true;
  const long entries = long(last) + 1;
  if ((stop - t - 8) / 8 < entries) return false;
  SwapFieldRun(t + 8, 2, int(entries * 4));
  return true;
}

bool SwapPixelMapBlock(void* block, const void* end, int32_t direction) {
  unsigned char* b = Bytes(block);
  const unsigned char* stop = static_cast<const unsigned char*>(end);
  const long size = stop - b;
  if (size < 20) return false;
  Reverse(b, 2);
  const int32_t p = SteeringValue<int32_t>(b + 2, direction);
  Reverse(b + 6, 4);
  Reverse(b + 10, 4);
  Reverse(b + 14, 2);
  Reverse(b + 16, 4);
  if (p < 0 || p > size - 50) return false;
  unsigned char* map = b + p;
  Reverse(map, 4);
  Reverse(map + 4, 2);
  SwapFieldRun(map + 6, 2, 4);
  Reverse(map + 14, 2);
  Reverse(map + 16, 2);
  SwapFieldRun(map + 18, 4, 3);
  SwapFieldRun(map + 30, 2, 4);
  Reverse(map + 38, 4);
  const int32_t c = SteeringValue<int32_t>(map + 42, direction);
  Reverse(map + 46, 4);
  if (c < 0 || c > size) return false;
  return SwapColorTable(b + c, end, direction);
}

void SwapSampleArray(void* data, int32_t byteCount, int16_t sampleWidth) {
  if (byteCount <= 0) return;
  if (sampleWidth == 16)
    SwapFieldRun(data, 2, byteCount / 2);
  else if (sampleWidth == 32)
    SwapFieldRun(data, 4, byteCount / 4);
}
