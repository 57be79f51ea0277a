// Blocks with the tag-byte convention of the string arrays, and a growable
// array of plain records built on them.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Sets *tagOut to true (a heap block) and answers a block from the checked
// pointer allocation (null, with the memory-error flag raised, on failure).
Ptr NewTaggedBlock(bool* tagOut, size_t size);
// Frees the block only when the tag says it is a heap block.
void FreeTaggedBlock(bool tag, void* block);

// A growable array of plain records (copied byte for byte), growing in steps
// of fGrowBy elements.
template <typename T>
class TXGenericArray {
  static_assert(std::is_trivially_copyable_v<T>, "TXGenericArray holds plain records");

 public:
  explicit TXGenericArray(uint32_t growBy = 8) : fGrowBy(growBy ? growBy : 1) {}
  TXGenericArray(const TXGenericArray& other) : fGrowBy(other.fGrowBy) { Append(other.fItems, other.fCount); }
  TXGenericArray& operator=(const TXGenericArray& other) {
    if (&other != this) {
      fCount = 0;
      Append(other.fItems, other.fCount);
    }
    return *this;
  }
  ~TXGenericArray() { FreeTaggedBlock(fTag, fItems); }

  uint32_t GetCount() const { return fCount; }
  T& GetAt(uint32_t i) { return fItems[i]; }
  const T& GetAt(uint32_t i) const { return fItems[i]; }

  bool SetCapacity(uint32_t n) {
    if (n <= fCapacity) return true;
    uint64_t cap = (uint64_t(n) + fGrowBy - 1) / fGrowBy * fGrowBy;
    if (cap * sizeof(T) > 0x7FFFFFFF) return false;
    bool tag = false;
    T* items = reinterpret_cast<T*>(NewTaggedBlock(&tag, size_t(cap) * sizeof(T)));
    if (!items) return false;
    if (fCount) std::memcpy(static_cast<void*>(items), fItems, size_t(fCount) * sizeof(T));
    FreeTaggedBlock(fTag, fItems);
    fItems = items;
    fTag = tag;
    fCapacity = static_cast<uint32_t>(cap);
    return true;
  }
  bool SetCount(uint32_t n) {
    if (n > fCount) {
      if (!SetCapacity(n)) return false;
      std::memset(static_cast<void*>(fItems + fCount), 0, size_t(n - fCount) * sizeof(T));
    }
    fCount = n;
    return true;
  }
  bool Append(const T& item) {
    T copy = item;  // item may lie in the block that is about to move
    if (!SetCapacity(fCount + 1)) return false;
    fItems[fCount++] = copy;
    return true;
  }
  bool Append(const T* items, uint32_t n) {
    if (n == 0) return true;
    if (!items || uint64_t(fCount) + n > 0xFFFFFFFFu) return false;
    // items may lie in this array's own block, which may move.
    const bool own = items >= fItems && items < fItems + fCount;
    const size_t offset = own ? size_t(items - fItems) : 0;
    if (!SetCapacity(fCount + n)) return false;
    if (own) items = fItems + offset;
    std::memmove(static_cast<void*>(fItems + fCount), items, size_t(n) * sizeof(T));
    fCount += n;
    return true;
  }
  void RemoveAt(uint32_t i, uint32_t n = 1) {
    if (i >= fCount || n == 0) return;
    if (n > fCount - i) n = fCount - i;
    std::memmove(static_cast<void*>(fItems + i), fItems + i + n, size_t(fCount - i - n) * sizeof(T));
    fCount -= n;
  }

 private:
  uint32_t fGrowBy;
  uint32_t fCount = 0;
  uint32_t fCapacity = 0;
  bool fTag = false;
  T* fItems = nullptr;
};
