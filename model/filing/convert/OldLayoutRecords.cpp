#include "model/filing/convert/OldLayoutRecords.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t Count(int16_t k) { return k < 0 ? 0 : k; }

}  // namespace

int32_t ClassIndexTableSize88(int16_t k) { return 34 + 4 * Count(k); }
int32_t ClassIndexTableSize140(int16_t k) { return 42 + 4 * Count(k); }
int32_t Type88SizeV61(int16_t k) { return 20 + 28 * Count(k); }
int32_t Type88SizeV88(int16_t k) { return 34 + 28 * Count(k); }
int32_t Type88SizeV101(int16_t k) { return 34 + 94 * Count(k); }
int32_t NameBlockSize22(int16_t k) { return 2 + 22 * Count(k); }
int32_t NameBlockSize64(int16_t k) { return 2 + 64 * Count(k); }
int32_t PolylineSizeV111(int16_t k) { return 80 + 36 * Count(k); }
int32_t MeshSizeV111(int16_t k) { return 140 + 28 * Count(k); }

int32_t OldTextSize(int16_t lines, int16_t runs, int16_t items) {
  return 96 + 2 * int32_t(lines) + 14 * int32_t(runs) + 4 * int32_t(items);
}

int32_t SavedViewSizeV61(int16_t entries, int16_t shorts) {
  const int32_t size = 182 + 3 * int32_t(entries) + 2 * int32_t(shorts);
  return (size + 1) & ~1;
}

int16_t SavedViewListCountV61(const void* record) {
  const int16_t end = LoadAt<int16_t>(record, 180);
  if (end == 0) return 0;
  return int16_t(uint16_t(end - 182) / 3);
}

int16_t SavedViewListCountV101(const void* record) {
  const int32_t end = LoadAt<int32_t>(record, 270);
  if (end == 0) return 0;
  return int16_t(uint16_t(end - 274) / 5);
}

uint8_t VerticalAlignmentFromOldCode(uint8_t code) {
  switch (code) {
    case 0: return 4;
    case 3: return 2;
    case 4: return 3;
    default: return 1;
  }
}

bool IsAnyOfSix(int16_t v, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f) {
  return v == a || v == b || v == c || v == d || v == e || v == f;
}

void CopyArrayElement16(const void* array, int32_t index, int32_t out[4]) {
  std::memcpy(out, static_cast<const unsigned char*>(array) + 16L * index, 16);
}

void FillEntryHead8(void* entry, int16_t a, int16_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) {
  auto* p = static_cast<unsigned char*>(entry);
  StoreAt<int16_t>(p, 0, a);
  StoreAt<int16_t>(p, 2, b);
  p[4] = c;
  p[5] = d;
  p[6] = e;
  p[7] = f;
}

void OldRectFromPoints(const int32_t p[2], const int32_t q[2], int32_t rect[4]) {
  rect[0] = std::max(p[0], q[0]);
  rect[1] = std::min(p[1], q[1]);
  rect[2] = std::min(p[0], q[0]);
  rect[3] = std::max(p[1], q[1]);
}

void SetOptionBit100(void* optionWord, uint8_t on) {
  auto* p = static_cast<unsigned char*>(optionWord);
  p[1] = on ? uint8_t(p[1] | 0x01) : uint8_t(p[1] & ~0x01);
}

void SetOptionBit200(void* optionWord, uint8_t on) {
  auto* p = static_cast<unsigned char*>(optionWord);
  p[1] = on ? uint8_t(p[1] | 0x02) : uint8_t(p[1] & ~0x02);
}

void CopyTextureMapping(void* destination, const void* source) {
  auto* d = static_cast<unsigned char*>(destination);
  auto* s = static_cast<const unsigned char*>(source);
  std::memmove(d, s, 96);
  d[96] = s[96];
  std::memmove(d + 98, s + 98, 2);
  std::memmove(d + 100, s + 100, 16);
  std::memmove(d + 116, s + 116, 24);
  std::memmove(d + 140, s + 140, 6);
}

void CopyItem14(void* destination, const void* source) {
  std::memmove(destination, source, 10);
  std::memmove(static_cast<unsigned char*>(destination) + 10, static_cast<const unsigned char*>(source) + 10, 4);
}

unsigned char* LockedBodyAddress(ObjectHandle record) {
  if (!record || !*record) return nullptr;
  HLock(record);
  return reinterpret_cast<unsigned char*>(*record) + 32;
}

void ImageWorldExtent(ObjectHandle record, double pixelScale, WorldPt& out) {
  out.x = out.y = 0;
  if (!record || !*record || GetHandleSize(record) < 56) return;
  out.y = pixelScale * LoadAt<double>(*record, 40);
  out.x = pixelScale * LoadAt<double>(*record, 48);
}
