#include "drawing/printing/PrintRecordNode.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeCreation.h"

#include <algorithm>
#include <cstring>

namespace {

unsigned char* Bytes(ObjectHandle h) { return reinterpret_cast<unsigned char*>(*h); }

bool HoldsData(ObjectHandle node) {
  return node && *node && GetHandleSize(node) >= kPrintRecordDataOffset + kOldPrintRecordSize;
}

int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

}  // namespace

ObjectHandle NewPrintRecordNode(long dataLength, const void* data) {
  if (dataLength < 0) return nullptr;
  ObjectHandle node = nullptr;
  NewObjectNode(kPrintRecordDataOffset + dataLength, kPrintRecordNodeType, false, &node);
  if (!node) return nullptr;
  StoreAt<int32_t>(*node, kPrintDataLengthOffset, int32_t(dataLength));
  if (dataLength > 0) {
    if (data)
      std::memcpy(*node + kPrintRecordDataOffset, data, size_t(dataLength));
    else
      std::memset(*node + kPrintRecordDataOffset, 0, size_t(dataLength));
  }
  return node;
}

bool SetPrintNodeFromOldPrintRecord(ObjectHandle node, const uint8_t old[kOldPrintRecordSize]) {
  if (!HoldsData(node)) return true;
  unsigned char* n = Bytes(node);
  for (int i = 0; i < 4; ++i) {
    StoreAt<int32_t>(n, kPrintPaperRectOffset + 4 * i, LoadAt<int16_t>(old, 16 + 2 * i));
    StoreAt<int32_t>(n, kPrintPageRectOffset + 4 * i, LoadAt<int16_t>(old, 8 + 2 * i));
  }
  const int16_t vertical = LoadAt<int16_t>(old, 4), horizontal = LoadAt<int16_t>(old, 6);
  StoreAt<int16_t>(n, kPrintHorzResOffset, horizontal);
  StoreAt<int16_t>(n, kPrintVertResOffset, vertical);
  const int32_t pageWidth = int32_t(LoadAt<int16_t>(old, 14)) - LoadAt<int16_t>(old, 10);
  const int32_t pageHeight = int32_t(LoadAt<int16_t>(old, 12)) - LoadAt<int16_t>(old, 8);
  const int16_t orientation = pageWidth > pageHeight ? 1 : 0;
  StoreAt<int16_t>(n, kPrintOrientationOffset, orientation);
  int16_t scale = 100;
  const int16_t stated = LoadAt<int16_t>(old, 50);
  if (LoadAt<int16_t>(old, 48) == 0 && stated >= 1 && stated <= 999) {
    scale = stated;
  } else {
    const int16_t d = orientation == 1 ? int16_t(LoadAt<int16_t>(old, 22) - LoadAt<int16_t>(old, 18))
                                       : int16_t(LoadAt<int16_t>(old, 20) - LoadAt<int16_t>(old, 16));
    const int16_t oldPageHeight = LoadAt<int16_t>(old, 26);
    if (oldPageHeight >= 1 && vertical >= 1 && d != 0) {
      const double s = double(vertical) / double(d) * double(oldPageHeight) / 120.0 * 100.0;
      if (s >= 1.0 && s < 1000.0) scale = int16_t(s);
    }
  }
  StoreAt<int16_t>(n, kPrintScaleOffset, scale);
  StoreAt<int16_t>(n, 84, 100);
  n[82] = 1;
  n[92] = 0;
  std::memcpy(n + kPrintRecordDataOffset, old, kOldPrintRecordSize);
  n[kPrintDataKindOffset] = 1;
  return true;
}

void BuildOldPrintRecord(ObjectHandle node, uint8_t out[kOldPrintRecordSize]) {
  std::memset(out, 0, kOldPrintRecordSize);
  if (!node || !*node || GetHandleSize(node) < kPrintDataLengthOffset) return;
  const unsigned char* n = Bytes(node);
  int32_t page[4];
  for (int i = 0; i < 4; ++i) {
    StoreAt<int16_t>(out, 16 + 2 * i, Clamp16(LoadAt<int32_t>(n, kPrintPaperRectOffset + 4 * i)));
    page[i] = LoadAt<int32_t>(n, kPrintPageRectOffset + 4 * i);
    StoreAt<int16_t>(out, 8 + 2 * i, Clamp16(page[i]));
  }
  const int16_t horizontal = LoadAt<int16_t>(n, kPrintHorzResOffset);
  const int16_t vertical = LoadAt<int16_t>(n, kPrintVertResOffset);
  StoreAt<int16_t>(out, 6, horizontal);
  StoreAt<int16_t>(out, 4, vertical);
  StoreAt<int16_t>(out, 24, 768);
  const int64_t h = horizontal > 0 ? horizontal : 72, v = vertical > 0 ? vertical : 72;
  const int16_t width = int16_t(((int64_t(page[3]) - page[1]) / h) * 120);
  const int16_t height = int16_t(((int64_t(page[2]) - page[0]) / v) * 120);
  if (LoadAt<int16_t>(n, kPrintOrientationOffset) == 1) {
    StoreAt<int16_t>(out, 28, height);
    StoreAt<int16_t>(out, 26, width);
  } else {
    StoreAt<int16_t>(out, 28, width);
    StoreAt<int16_t>(out, 26, height);
  }
  std::memcpy(out + 32, out + 2, 14);
  StoreAt<int16_t>(out, 50, LoadAt<int16_t>(n, kPrintScaleOffset));
  StoreAt<int16_t>(out, 62, 1);
  StoreAt<int16_t>(out, 64, 9999);
  StoreAt<int16_t>(out, 66, 1);
}

void GetOldPrintRecord(ObjectHandle node, uint8_t out[kOldPrintRecordSize]) {
  if (HoldsData(node) && Bytes(node)[kPrintDataKindOffset] == 1 &&
      LoadAt<int32_t>(*node, kPrintDataLengthOffset) == kOldPrintRecordSize) {
    std::memcpy(out, *node + kPrintRecordDataOffset, kOldPrintRecordSize);
    return;
  }
  BuildOldPrintRecord(node, out);
}

void ApplyPrintScaleMultiplier(ObjectHandle node, ObjectHandle header) {
  if (!header || !*header || GetHandleSize(header) < 1734) return;
  unsigned char* d = Bytes(header);
  const int8_t f = int8_t(d[1733]);
  if (f == 0) return;
  if (node && *node && GetHandleSize(node) >= kPrintHorzResOffset) {
    unsigned char* n = Bytes(node);
    for (long at : {70L, 74L, 54L, 58L}) StoreAt<int32_t>(n, at, int32_t(int64_t(LoadAt<int32_t>(n, at)) * f));
  }
  for (long at : {152L, 154L}) StoreAt<int16_t>(d, at, int16_t(LoadAt<int16_t>(d, at) * f));
  d[1733] = 0;
}
