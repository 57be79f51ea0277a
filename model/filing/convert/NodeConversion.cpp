#include "model/filing/convert/NodeConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/format/NativeFormat.h"

#include <cstring>

uint8_t gSwapOnRead = 0;

namespace {

constexpr int kObsoleteNodeType = 64;  // records of this type are dropped on reading

}  // namespace

bool ResizeRecord(ObjectHandle record, long size) {
  const int8_t state = HGetState(record);
  HUnlock(record);
  SetHandleSize(record, size);
  const bool ok = MemError() == noErr && GetHandleSize(record) == size;
  HSetState(record, state);
  return ok;
}

int16_t SplitTrailingData(ObjectHandle* record, long count, Handle* block) {
  *block = nullptr;
  const long rounded = (count + 1) & ~1L;
  if (count <= 0 || rounded <= 0) return 0;
  const long size = GetNodeSize(*record);
  if (size - rounded < kNodeHeaderSize) return paramErr;
  Handle data = NewHandle(count);
  if (data) std::memcpy(*data, **record + (size - rounded), size_t(count));
  if (!ResizeRecord(*record, size - rounded)) {
    if (data) DisposeHandle(data);
    return memFullErr;
  }
  if (!data) return memFullErr;
  *block = data;
  return 0;
}

int16_t ConvertNodeRecord(int formatValue, int type, ObjectHandle* record, bool* discard) {
  if (discard) *discard = false;
  if (!record || !NodeOf(*record)) return paramErr;
  if (formatValue != kCurrentFormatValue) return paramErr;
  if (type == kObsoleteNodeType) {
    if (discard) *discard = true;
    return 0;
  }
  if (type == kTextNode) {
    // The characters follow the record's block in the file.
    int16_t count = 0;
    if (!ReadNodeField(*record, kTextCharCountOffset, &count)) return paramErr;
    if (gSwapOnRead) ReverseBytes(&count, 2);
    Handle block = nullptr;
    if (count > 0) {
      if (GetNodeSize(*record) - 2L * count < kTextCharBlockOffset + 4) return paramErr;
      if (const int16_t err = SplitTrailingData(record, 2L * count, &block)) return err;
    }
    WriteNodeField(*record, kTextCharBlockOffset, block ? HandleToId(block) : uint32_t(0));
  } else if (type == kPictNode) {
    if (GetNodeSize(*record) < kPictureNodeSize) return paramErr;
    Handle block = nullptr;
    const long extra = GetNodeSize(*record) - kPictureNodeSize;
    if (extra > 0) {
      block = NewHandle(extra);
      if (!block) return memFullErr;
      std::memcpy(*block, **record + kPictureNodeSize, size_t(extra));
      if (!ResizeRecord(*record, kPictureNodeSize)) {
        DisposeHandle(block);
        return memFullErr;
      }
    }
    WriteNodeField(*record, kPictureDataOffset, block ? HandleToId(block) : uint32_t(0));
  }
  if (gSwapOnRead) SwapCurrentRecord(*record, 0);
  return 0;
}

int16_t ConvertDocumentHeader(int formatValue, uint8_t& swap, ObjectHandle record) {
  if (!NodeOf(record)) return eofErr;
  if (formatValue != kCurrentFormatValue) return eofErr;
  if (swap) SwapCurrentRecord(record, 0);
  return 0;
}
