#include "drawing/objects/RedrawContext.h"

#include "host/toolbox/MemoryManager.h"

#include <cstring>

Handle gDocumentDashTable = nullptr;
TRedrawContext* gRedrawContext = nullptr;
KVPolyFill* gCurrentPolyFiller = nullptr;

bool DecodeDashRecord(const uint8_t* bytes, long size, TDashRecord* out) {
  if (!bytes || !out || size < kDashRecordSize) return false;
  int count = bytes[1];
  if (count > kDashRecordMaxEntries) return false;
  TDashRecord rec;
  rec.followsWeight = bytes[0] != 0;
  rec.count = count;
  std::memcpy(rec.positions.data(), bytes + 2, sizeof(double) * size_t(count + 1));
  *out = rec;
  return true;
}

void EncodeDashRecord(const TDashRecord& rec, uint8_t* bytes) {
  std::memset(bytes, 0, kDashRecordSize);
  bytes[0] = rec.followsWeight ? 1 : 0;
  int count = rec.count < 0 ? 0 : (rec.count > kDashRecordMaxEntries ? kDashRecordMaxEntries : rec.count);
  bytes[1] = uint8_t(count);
  std::memcpy(bytes + 2, rec.positions.data(), sizeof(double) * size_t(count + 1));
}

bool GetDocumentDashRecord(int lineStyle, TDashRecord* out) {
  Handle table = gDocumentDashTable;
  if (lineStyle >= 0 || !table || !IsLiveHandle(table) || !*table) return false;
  long block = GetHandleSize(table);
  if (block < 2) return false;
  int16_t stored = 0;
  std::memcpy(&stored, *table, sizeof stored);
  long index = -long(lineStyle) - 1;
  if (index >= stored) return false;
  long offset = 2 + index * kDashRecordSize;
  if (offset + kDashRecordSize > block) return false;
  return DecodeDashRecord(reinterpret_cast<const uint8_t*>(*table + offset), kDashRecordSize, out);
}

bool TRedrawContext::NeedToSplitPoly(PolyHandle poly) const { return PolyPointCount(poly) > padPolyLimit; }
bool TRedrawContext::NeedToSplitPoly(const TKVPoly& poly) const { return poly.Count() > padPolyLimit; }

void KVPolyFill::FillPoly(PolyHandle poly) {
  if (pad_) pad_->PaintPoly(poly);
}

bool KVPolyFill::NeedToSplitPoly(PolyHandle) { return false; }

void KVPolyFill::FillPoly(const TKVPoly& poly) {
  if (pad_) pad_->PaintPoly(poly);
}

bool KVPolyFill::NeedToSplitPoly(const TKVPoly&) { return false; }
