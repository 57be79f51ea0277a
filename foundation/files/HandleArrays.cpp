#include "foundation/files/HandleArrays.h"

#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// memmove that accepts empty moves from blocks that have no bytes yet.
void MoveBytes(void* dst, const void* src, uint64_t n) {
  if (n) std::memmove(dst, src, n);
}

// Bytes the block needs for `capacity` elements; all arithmetic in 64 bits.
long BlockBytes(uint32_t headerSize, uint64_t capacity, uint32_t elementSize) {
  return static_cast<long>(headerSize + capacity * elementSize);
}

// Whether `width` bytes at `offset` lie inside the block.
bool FitsInBlock(Handle h, uint64_t offset, uint64_t width) {
  if (!h || !*h) return false;
  long size = GetHandleByteSize(h);
  return size >= 0 && offset + width <= static_cast<uint64_t>(size);
}

// Reads the stored count of a caller's block; false when the header, the count
// or the elements it claims do not fit in the block.
template <class Stored>
bool ReadAttachedCount(Handle h, uint32_t elementSize, uint32_t headerSize, uint32_t countOffset,
                       bool storedMinusOne, int64_t maxCount, int64_t* count) {
  if (!FitsInBlock(h, countOffset, sizeof(Stored))) return false;
  if (!FitsInBlock(h, 0, headerSize)) return false;
  Stored stored;
  std::memcpy(&stored, *h + countOffset, sizeof stored);
  int64_t n = static_cast<int64_t>(stored);
  if (storedMinusOne) {
    // An empty array stores -1; in the unsigned 32-bit form that is 0xFFFFFFFF.
    n = std::is_signed_v<Stored> ? n + 1 : static_cast<int64_t>(static_cast<Stored>(stored + 1));
  }
  if (n < 0 || n > maxCount) return false;
  if (!FitsInBlock(h, headerSize, static_cast<uint64_t>(n) * elementSize)) return false;
  *count = n;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSmallArrayHandler

TSmallArrayHandler::TSmallArrayHandler(uint32_t elementSize, uint32_t headerSize, uint32_t countOffset,
                                       bool storedMinusOne, int16_t initialCapacity, bool growInSteps)
    : fOwnsHandle(1),
      fElementSize(elementSize),
      fHeaderSize(headerSize),
      fCountOffset(countOffset),
      fStoredMinusOne(storedMinusOne ? 1 : 0),
      fGrowInSteps(growInSteps ? 1 : 0) {
  int16_t capacity = std::max<int16_t>(initialCapacity, 0);
  fHandle = NewHandleChecked(BlockBytes(headerSize, capacity, elementSize));
  if (fHandle) {
    fCapacity = capacity;
    WriteStoredCount(0);
  }
}

bool TSmallArrayHandler::Attach(Handle h, uint32_t elementSize, uint32_t headerSize, uint32_t countOffset,
                                bool storedMinusOne) {
  *this = TSmallArrayHandler();
  int64_t count = 0;
  if (!ReadAttachedCount<int16_t>(h, elementSize, headerSize, countOffset, storedMinusOne, kMaxCount, &count))
    return false;
  fHandle = h;
  fElementSize = elementSize;
  fHeaderSize = headerSize;
  fCountOffset = countOffset;
  fStoredMinusOne = storedMinusOne ? 1 : 0;
  fCapacity = fCount = static_cast<int16_t>(count);
  return true;
}

void TSmallArrayHandler::Free() {
  if (fOwnsHandle) DisposeHandleAndClear(&fHandle);
  fHandle = nullptr;
  fCount = fCapacity = 0;
}

void* TSmallArrayHandler::GetElementPtr(long index) const {
  if (!fHandle || !*fHandle) return nullptr;
  index = std::clamp<long>(index, 0, std::max<long>(fCount - 1, 0));
  return *fHandle + fHeaderSize + static_cast<uint64_t>(index) * fElementSize;
}

void TSmallArrayHandler::WriteStoredCount(int16_t n) {
  int16_t stored = fStoredMinusOne ? static_cast<int16_t>(n - 1) : n;
  if (FitsInBlock(fHandle, fCountOffset, sizeof stored)) std::memcpy(*fHandle + fCountOffset, &stored, sizeof stored);
}

bool TSmallArrayHandler::SetCount(int16_t n) {
  if (n < 0 || n > fCapacity) return false;
  fCount = n;
  WriteStoredCount(n);
  return true;
}

bool TSmallArrayHandler::Grow(long n) {
  if (!fHandle || n < 0) return false;
  long newCount = fCount + n;
  if (newCount > kMaxCount) return false;
  if (fOwnsHandle && newCount <= fCapacity) return SetCount(static_cast<int16_t>(newCount));

  long capacity;
  if (fOwnsHandle && fGrowInSteps && fCapacity > 0)
    capacity = 2L * fCapacity;
  else if (fOwnsHandle)
    capacity = (newCount / 10 + 1) * 10;
  else
    capacity = newCount;
  capacity = std::clamp<long>(capacity, newCount, kMaxCount);

  UnlockHandle(fHandle);
  if (!ResizeHandle(fHandle, BlockBytes(fHeaderSize, static_cast<uint64_t>(capacity), fElementSize))) return false;
  fCapacity = static_cast<int16_t>(capacity);
  return SetCount(static_cast<int16_t>(newCount));
}

bool TSmallArrayHandler::InsertGap(long index, long n) {
  if (index < 0 || index > fCount || n < 1) return false;
  long oldCount = fCount;
  if (!Grow(n)) return false;
  char* base = *fHandle + fHeaderSize;
  MoveBytes(base + (index + n) * fElementSize, base + index * fElementSize, (oldCount - index) * fElementSize);
  return true;
}

bool TSmallArrayHandler::Insert(long index, const void* element) {
  if (!element) return false;
  long oldCount = fCount;
  index = std::clamp<long>(index, 0, oldCount);
  if (!Grow(1)) return false;
  char* base = *fHandle + fHeaderSize;
  MoveBytes(base + (index + 1) * fElementSize, base + index * fElementSize, (oldCount - index) * fElementSize);
  MoveBytes(base + index * fElementSize, element, fElementSize);
  return true;
}

bool TSmallArrayHandler::Append(const void* element) {
  if (!element || !Grow(1)) return false;
  MoveBytes(GetElementPtr(fCount - 1), element, fElementSize);
  return true;
}

void TSmallArrayHandler::Remove(long index, long n) {
  if (!fHandle || index < 0 || n < 1 || index >= fCount || n > fCount - index) return;
  char* base = *fHandle + fHeaderSize;
  long newCount = fCount - n;
  MoveBytes(base + index * fElementSize, base + (index + n) * fElementSize, (fCount - index - n) * fElementSize);
  long capacity = fCapacity;
  if (!fOwnsHandle)
    capacity = newCount;
  else if (fCount / 10 != newCount / 10)
    capacity = (newCount / 10 + 1) * 10;
  if (capacity != fCapacity) {
    UnlockHandle(fHandle);
    if (ResizeHandle(fHandle, BlockBytes(fHeaderSize, static_cast<uint64_t>(capacity), fElementSize)))
      fCapacity = static_cast<int16_t>(capacity);
  }
  SetCount(static_cast<int16_t>(newCount));
}

void TSmallArrayHandler::Sort(HandleArrayCompare compare) {
  if (!fHandle || !*fHandle || !compare || fCount < 2 || fElementSize == 0) return;
  THandleLocker lock(fHandle);
  std::qsort(*fHandle + fHeaderSize, static_cast<size_t>(fCount), fElementSize, compare);
}

// ---------------------------------------------------------------------------
// THandleArray32

THandleArray32::THandleArray32(uint32_t elementSize, int32_t growthMode)
    : fElementSize(elementSize), fHeaderSize(4), fCountOffset(0), fGrowthMode(growthMode), fOwnsHandle(1) {
  fHandle = NewHandleChecked(BlockBytes(fHeaderSize, 10, elementSize));
  if (fHandle) {
    fCapacity = 10;
    WriteStoredCount(0);
  }
}

bool THandleArray32::Attach(Handle h, uint32_t elementSize, uint32_t headerSize, uint32_t countOffset,
                            bool storedMinusOne) {
  *this = THandleArray32();
  int64_t count = 0;
  if (!ReadAttachedCount<uint32_t>(h, elementSize, headerSize, countOffset, storedMinusOne, kMaxCount, &count))
    return false;
  fHandle = h;
  fElementSize = elementSize;
  fHeaderSize = headerSize;
  fCountOffset = countOffset;
  fStoredMinusOne = storedMinusOne ? 1 : 0;
  fCapacity = fCount = static_cast<uint32_t>(count);
  return true;
}

Handle THandleArray32::Free() {
  Handle answer = nullptr;
  if (fOwnsHandle)
    DisposeHandleAndClear(&fHandle);
  else
    answer = fHandle;
  fHandle = nullptr;
  fCount = fCapacity = 0;
  return answer;
}

void* THandleArray32::GetElementPtr(long index) const {
  if (!fHandle || !*fHandle) return nullptr;
  long last = fCount > 0 ? static_cast<long>(fCount) - 1 : 0;
  index = std::clamp<long>(index, 0, last);
  return *fHandle + fHeaderSize + static_cast<uint64_t>(index) * fElementSize;
}

void THandleArray32::WriteStoredCount(uint32_t n) {
  uint32_t stored = fStoredMinusOne ? n - 1 : n;
  if (FitsInBlock(fHandle, fCountOffset, sizeof stored)) std::memcpy(*fHandle + fCountOffset, &stored, sizeof stored);
}

bool THandleArray32::SetCount(uint32_t n) {
  if (n > fCapacity) return false;
  fCount = n;
  WriteStoredCount(n);
  return true;
}

bool THandleArray32::Grow(uint32_t n) {
  if (!fHandle) return false;
  uint64_t newCount = uint64_t(fCount) + n;
  if (newCount > kMaxCount) return false;
  if (newCount <= fCapacity) return SetCount(static_cast<uint32_t>(newCount));

  uint64_t capacity = newCount;
  if (fOwnsHandle) {
    switch (fGrowthMode) {
      case kGrowTens:
        capacity = (newCount / 10 + 1) * 10;
        break;
      case kGrowFifth:
        capacity = std::max<uint64_t>(uint64_t(fCount) + 10, static_cast<uint64_t>(fCapacity * 1.2));
        break;
      case kGrowSquared:
        // Squaring soon asks for far more than any caller uses; it is bounded
        // by twice the new count.
        capacity = std::min<uint64_t>(uint64_t(fCapacity) * fCapacity, 2 * newCount);
        break;
      default:
        break;
    }
  }
  capacity = std::clamp<uint64_t>(capacity, newCount, kMaxCount);

  UnlockHandle(fHandle);
  if (!ResizeHandle(fHandle, BlockBytes(fHeaderSize, capacity, fElementSize))) return false;
  fCapacity = static_cast<uint32_t>(capacity);
  return SetCount(static_cast<uint32_t>(newCount));
}

bool THandleArray32::Insert(long index, const void* element) {
  if (!element) return false;
  uint64_t oldCount = fCount;
  uint64_t at = static_cast<uint64_t>(std::clamp<long>(index, 0, static_cast<long>(oldCount)));
  if (!Grow(1)) return false;
  char* base = *fHandle + fHeaderSize;
  MoveBytes(base + (at + 1) * fElementSize, base + at * fElementSize, (oldCount - at) * fElementSize);
  MoveBytes(base + at * fElementSize, element, fElementSize);
  return true;
}

bool THandleArray32::Append(const void* element) {
  if (!element || !Grow(1)) return false;
  MoveBytes(GetElementPtr(static_cast<long>(fCount) - 1), element, fElementSize);
  return true;
}

long THandleArray32::Remove(uint32_t index, uint32_t n) {
  if (!fHandle || n < 1 || index >= fCount || n > fCount - index) return static_cast<long>(fCount) - index;
  char* base = *fHandle + fHeaderSize;
  uint64_t newCount = fCount - n;
  MoveBytes(base + uint64_t(index) * fElementSize, base + (uint64_t(index) + n) * fElementSize,
               (uint64_t(fCount) - index - n) * fElementSize);
  uint64_t capacity = fCapacity;
  if (!fOwnsHandle)
    capacity = newCount;
  else if (fCount / 10 != newCount / 10)
    capacity = (newCount / 10 + 1) * 10;
  if (capacity != fCapacity) {
    UnlockHandle(fHandle);
    if (ResizeHandle(fHandle, BlockBytes(fHeaderSize, capacity, fElementSize)))
      fCapacity = static_cast<uint32_t>(capacity);
  }
  SetCount(static_cast<uint32_t>(newCount));
  return static_cast<long>(fCount);
}

void THandleArray32::Sort(HandleArrayCompare compare) {
  if (!fHandle || !*fHandle || !compare || fCount < 2 || fElementSize == 0) return;
  THandleLocker lock(fHandle);
  std::qsort(*fHandle + fHeaderSize, fCount, fElementSize, compare);
}
