#include "model/filing/convert/ConverterSteps.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <cstring>

long RecordSize(ObjectHandle record) { return GetHandleSize(record); }

long CountedItems(ObjectHandle record, long countAt, long first, long stride, uint8_t swap) {
  if (RecordSize(record) < countAt + 2) return -1;
  int16_t n = LoadAt<int16_t>(RecordBytes(record), countAt);
  if (swap) ReverseBytes(&n, 2);
  const long count = n < 0 ? 0 : n;
  return RecordSize(record) - first >= count * stride ? count : -1;
}

bool ResizeRecordZeroed(ObjectHandle record, long size) {
  const long old = GetHandleSize(record);
  if (!ResizeRecord(record, size)) return false;
  if (size > old) std::memset(RecordBytes(record) + old, 0, size_t(size - old));
  return true;
}

bool InsertRecordBytes(ObjectHandle record, long at, long count) {
  const long old = GetHandleSize(record);
  if (old < at || !ResizeRecord(record, old + count)) return false;
  unsigned char* r = RecordBytes(record);
  std::memmove(r + at + count, r + at, size_t(old - at));
  std::memset(r + at, 0, size_t(count));
  return true;
}

int16_t SwapRecordLayoutOnce(uint8_t& swap, ObjectHandle record, int type, int format, bool stateWords) {
  if (!swap) return 0;
  if (SwapNodeRecordLayout(*record, GetHandleSize(record), type, format, kSwapIntoMemoryOrder) != TSwapResult::kSwapped)
    return kConvertDamaged;
  if (stateWords) {
    ReverseBytes(RecordBytes(record) + 18, 2);
    ReverseBytes(RecordBytes(record) + 30, 2);
  }
  swap = 0;
  return 0;
}

TRecordCopy::TRecordCopy(ObjectHandle record, long bytes) {
  if (bytes < 0 || bytes > GetHandleSize(record)) return;
  fCopy = NewHandle(bytes);
  if (!fCopy) return;
  fSize = bytes;
  std::memcpy(*fCopy, *record, size_t(bytes));
}

TRecordCopy::~TRecordCopy() {
  if (fCopy) DisposeHandle(fCopy);
}
