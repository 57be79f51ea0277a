#include "foundation/strings/TXStringArray.h"

#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Elements start after the tag byte, at the alignment of TXString.
constexpr size_t kItemsOffset = alignof(TXString);
static_assert(kItemsOffset >= 1);

constexpr uint64_t kMaxItems = 0x7FFFFFFF / sizeof(TXString);

char* BlockOf(TXString* items) { return items ? reinterpret_cast<char*>(items) - kItemsOffset : nullptr; }

bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

void DestroyItems(TXString* items, unsigned n) {
  for (unsigned i = 0; i < n; ++i) items[i].~TXString();
}

}  // namespace

TXStringArray::TXStringArray(size_t initialCapacity, size_t growBy)
    : fGrowBy(static_cast<uint32_t>(std::clamp<size_t>(growBy, 1, 0x10000))), fCount(0), fCapacity(0), fItems(nullptr) {
  SetCapacity(static_cast<unsigned>(std::min<size_t>(initialCapacity, kMaxItems)));
}

TXStringArray::TXStringArray(const TXStringArray& other)
    : fGrowBy(other.fGrowBy), fCount(0), fCapacity(0), fItems(nullptr) {
  SetCapacity(other.fCount);
  Append(other);
}

TXStringArray& TXStringArray::operator=(const TXStringArray& other) {
  if (&other == this) return *this;
  SetCount(0);
  Append(other);
  return *this;
}

TXStringArray::~TXStringArray() { Clear(); }

bool TXStringArray::Contains(const void* p) const {
  return fItems && p >= static_cast<const void*>(fItems) && p < static_cast<const void*>(fItems + fCapacity);
}

void TXStringArray::Clear() {
  if (fItems) {
    DestroyItems(fItems, fCapacity);
    DisposePointer(BlockOf(fItems));
  }
  fItems = nullptr;
  fCount = 0;
  fCapacity = 0;
}

bool TXStringArray::SetCapacity(unsigned n) {
  if (fCapacity >= n) return true;
  uint64_t cap = (uint64_t(n) + fGrowBy - 1) / fGrowBy * fGrowBy;
  if (cap > kMaxItems) {
    SetMemErrorFlag();
    return false;
  }
  char* block = NewPointerChecked(static_cast<long>(kItemsOffset + cap * sizeof(TXString)));
  if (!block) return false;
  std::memset(block, 0, kItemsOffset);
  block[0] = 1;
  auto* items = reinterpret_cast<TXString*>(block + kItemsOffset);
  // The texts are copied into the new elements; when one copy cannot get its
  // block the whole growth is undone, leaving the array as it was.
  bool ok = true;
  for (unsigned i = 0; i < cap; ++i) {
    new (&items[i]) TXString();
    if (i < fCount) {
      items[i].Assign(fItems[i]);
      if (items[i].fLength != std::strlen(fItems[i].fText)) ok = false;
    }
  }
  if (!ok) {
    DestroyItems(items, static_cast<unsigned>(cap));
    DisposePointer(block);
    return false;
  }
  unsigned count = fCount;
  Clear();
  fItems = items;
  fCapacity = static_cast<uint32_t>(cap);
  fCount = count;
  return true;
}

bool TXStringArray::SetCount(unsigned n) {
  if (n < fCount) {
    RemoveAt(n, fCount - n);
    return true;
  }
  if (n > fCount) {
    if (!SetCapacity(n)) return false;
    fCount = n;
  }
  return true;
}

void TXStringArray::SetAt(unsigned i, const char* text) {
  if (text && Contains(text)) {
    TXString copy(text);
    SetAt(i, copy.fText);
    return;
  }
  if (uint64_t(i) + 1 > kMaxItems || !SetCapacity(i + 1)) return;
  fItems[i].Assign(text);
  if (fCount < i + 1) fCount = i + 1;
}

void TXStringArray::SetAt(unsigned i, const TXString& text) { SetAt(i, text.fText); }

bool TXStringArray::Append(const char* text) {
  if (text && Contains(text)) {
    TXString copy(text);
    return Append(copy.fText);
  }
  if (uint64_t(fCount) + 1 > kMaxItems || !SetCapacity(fCount + 1)) return false;
  fItems[fCount].Assign(text);
  ++fCount;
  return true;
}

bool TXStringArray::Append(const TXString& text) { return Append(text.fText); }

bool TXStringArray::Append(ConstStr255Param text) {
  TXString copy(text);
  return Append(copy.fText);
}

bool TXStringArray::Append(const TXStringArray& other) {
  const unsigned n = other.fCount;  // other may be this array
  if (uint64_t(fCount) + n > kMaxItems || !SetCapacity(fCount + n)) return false;
  for (unsigned i = 0; i < n; ++i) Append(other.fItems[i]);
  return true;
}

void TXStringArray::RemoveAt(unsigned i, unsigned n) {
  if (i >= fCount || n == 0) return;
  n = std::min(n, fCount - i);
  for (unsigned k = i; k + n < fCount; ++k) fItems[k].Assign(fItems[k + n]);
  for (unsigned k = fCount - n; k < fCount; ++k) fItems[k].Clear(false);
  fCount -= n;
}

int TXStringArray::Find(const TXString& s, bool exact) const {
  for (unsigned i = 0; i < fCount; ++i)
    if (exact ? std::strcmp(fItems[i].fText, s.fText) == 0 : EqualNoCase(fItems[i].fText, s.fText))
      return static_cast<int>(i);
  return -1;
}

unsigned TXStringArray::FindNoCase(const char* s, bool* found) const {
  if (!s) s = "";
  for (unsigned i = 0; i < fCount; ++i)
    if (EqualNoCase(fItems[i].fText, s)) {
      if (found) *found = true;
      return i;
    }
  if (found) *found = false;
  return 0;
}
