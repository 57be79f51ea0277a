// The toolbox memory manager over the C heap.
//
// Blocks are malloc'd with a small header in front that records the logical
// size. Handles are pointers into a master-pointer table whose address range is
// reserved once (never moves), so a handle converts to and from a 32-bit id by
// arithmetic. Unlocked handle blocks may move when they grow; a locked block
// only grows where it is.

#include "host/toolbox/MemoryManager.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kMaxHandles = 1u << 26;  // 64 M master pointers
// Larger requests are refused outright; it is also the largest block the
// program ever reports as available.
constexpr Size kMaxBlockSize = 0x7FFFFFF0;
constexpr long kUnlimitedFree = 0x7FFFFFFF;

struct alignas(16) BlockHeader {
  Size size;
  uint64_t magic;
};
constexpr uint64_t kPtrMagic = 0x50544221424C4B31ull;
constexpr uint64_t kHandleMagic = 0x48444C21424C4B32ull;

enum : uint8_t { kSlotInUse = 1 };

struct Table {
  Ptr* masters = nullptr;
  int8_t* states = nullptr;
  uint8_t* slotFlags = nullptr;
  uint32_t nextUnused = 1;  // id 0 is "no handle"
  std::vector<uint32_t> freeIds;
};

OSErr gMemErr = noErr;
long gBudget = -1;
long gInUse = 0;

Table& table() {
  static Table t = [] {
    Table n;
    auto reserve = [](size_t bytes) {
      void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (p == MAP_FAILED) std::abort();  // nothing can work without the table
      return p;
    };
    n.masters = static_cast<Ptr*>(reserve(sizeof(Ptr) * kMaxHandles));
    n.states = static_cast<int8_t*>(reserve(kMaxHandles));
    n.slotFlags = static_cast<uint8_t*>(reserve(kMaxHandles));
    return n;
  }();
  return t;
}

BlockHeader* headerOf(const void* data) {
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(data))) - 1;
}

Size capacityOf(const void* data) {
  return Size(malloc_usable_size(headerOf(data)) - sizeof(BlockHeader));
}

// Room under the budget for `bytes` more, purging purgeable blocks if needed.
bool budgetAllows(Size bytes) {
  if (gBudget < 0 || bytes <= 0) return true;
  if (gInUse + bytes <= gBudget) return true;
  PurgeMem(bytes);
  return gInUse + bytes <= gBudget;
}

char* allocBlock(Size size, bool clear, uint64_t magic) {
  if (size < 0 || size > kMaxBlockSize) return nullptr;
  if (!budgetAllows(size)) return nullptr;
  void* raw = clear ? calloc(1, sizeof(BlockHeader) + size) : malloc(sizeof(BlockHeader) + size);
  if (!raw) return nullptr;
  auto* h = static_cast<BlockHeader*>(raw);
  h->size = size;
  h->magic = magic;
  gInUse += size;
  return reinterpret_cast<char*>(h + 1);
}

void freeBlock(char* data) {
  if (!data) return;
  BlockHeader* h = headerOf(data);
  gInUse -= h->size;
  h->magic = 0;
  free(h);
}

// Resizes a block; when `mayMove` is false it only succeeds in place.
char* resizeBlock(char* data, Size newSize, bool mayMove) {
  BlockHeader* h = headerOf(data);
  Size old = h->size;
  if (newSize < 0 || newSize > kMaxBlockSize) return nullptr;
  if (newSize > old && !budgetAllows(newSize - old)) return nullptr;
  if (newSize <= capacityOf(data)) {
    h->size = newSize;
    gInUse += newSize - old;
    return data;
  }
  if (!mayMove) return nullptr;
  void* raw = realloc(h, sizeof(BlockHeader) + newSize);
  if (!raw) return nullptr;
  h = static_cast<BlockHeader*>(raw);
  h->size = newSize;
  gInUse += newSize - old;
  return reinterpret_cast<char*>(h + 1);
}

uint32_t slotIndex(Handle h) {
  Table& t = table();
  auto p = reinterpret_cast<uintptr_t>(h);
  auto base = reinterpret_cast<uintptr_t>(t.masters);
  if (p < base + sizeof(Ptr) || p >= base + sizeof(Ptr) * t.nextUnused) return 0;
  if ((p - base) % sizeof(Ptr) != 0) return 0;
  uint32_t i = uint32_t((p - base) / sizeof(Ptr));
  // Disposing a handle clears its master pointer, so a set master pointer
  // means a live handle without a look at the flags table.
  if (t.masters[i]) return i;
  return (t.slotFlags[i] & kSlotInUse) ? i : 0;
}

// A live handle, or 0 with nilHandleErr set.
uint32_t checkedSlot(Handle h) {
  uint32_t i = h ? slotIndex(h) : 0;
  if (!i) gMemErr = nilHandleErr;
  return i;
}

Handle newMaster(char* block) {
  Table& t = table();
  uint32_t id;
  if (!t.freeIds.empty()) {
    id = t.freeIds.back();
    t.freeIds.pop_back();
  } else {
    if (t.nextUnused >= kMaxHandles) return nullptr;
    id = t.nextUnused++;
  }
  t.masters[id] = block;
  t.states[id] = 0;
  t.slotFlags[id] = kSlotInUse;
  return &t.masters[id];
}

Handle newHandleImpl(Size size, bool clear) {
  char* block = allocBlock(size, clear, kHandleMagic);
  if (!block) {
    gMemErr = memFullErr;
    return nullptr;
  }
  Handle h = newMaster(block);
  if (!h) {
    freeBlock(block);
    gMemErr = memFullErr;
    return nullptr;
  }
  gMemErr = noErr;
  return h;
}

bool validPtr(Ptr p) { return p && headerOf(p)->magic == kPtrMagic; }

}  // namespace

OSErr MemError() { return gMemErr; }

Ptr NewPtr(Size size) {
  char* p = allocBlock(size, false, kPtrMagic);
  gMemErr = p ? noErr : memFullErr;
  return p;
}

Ptr NewPtrClear(Size size) {
  char* p = allocBlock(size, true, kPtrMagic);
  gMemErr = p ? noErr : memFullErr;
  return p;
}

void DisposePtr(Ptr p) {
  if (!p) {
    gMemErr = noErr;
    return;
  }
  if (!validPtr(p)) {
    gMemErr = memWZErr;
    return;
  }
  freeBlock(p);
  gMemErr = noErr;
}

Size GetPtrSize(Ptr p) {
  if (!validPtr(p)) {
    gMemErr = memWZErr;
    return 0;
  }
  gMemErr = noErr;
  return headerOf(p)->size;
}

void SetPtrSize(Ptr p, Size newSize) {
  if (!validPtr(p)) {
    gMemErr = memWZErr;
    return;
  }
  gMemErr = resizeBlock(p, newSize, false) ? noErr : memFullErr;
}

Handle NewHandle(Size size) { return newHandleImpl(size, false); }
Handle NewHandleClear(Size size) { return newHandleImpl(size, true); }

Handle NewEmptyHandle() {
  Handle h = newMaster(nullptr);
  gMemErr = h ? noErr : memFullErr;
  return h;
}

void DisposeHandle(Handle h) {
  uint32_t i = checkedSlot(h);
  if (!i) return;
  Table& t = table();
  freeBlock(t.masters[i]);
  t.masters[i] = nullptr;
  t.states[i] = 0;
  t.slotFlags[i] = 0;
  t.freeIds.push_back(i);
  gMemErr = noErr;
}

Size GetHandleSize(Handle h) {
  uint32_t i = checkedSlot(h);
  if (!i) return 0;
  gMemErr = noErr;
  char* block = table().masters[i];
  return block ? headerOf(block)->size : 0;
}

void SetHandleSize(Handle h, Size newSize) {
  uint32_t i = checkedSlot(h);
  if (!i) return;
  Table& t = table();
  if (newSize < 0) {
    gMemErr = memFullErr;
    return;
  }
  if (!t.masters[i]) {
    // An emptied handle has no block to resize.
    gMemErr = nilHandleErr;
    return;
  }
  bool locked = (t.states[i] & kHandleLockedBit) != 0;
  char* moved = resizeBlock(t.masters[i], newSize, !locked);
  if (!moved) {
    // A locked block that cannot grow where it is reports memory full, as
    // an unlocked one does when the heap refuses.
    gMemErr = memFullErr;
    return;
  }
  t.masters[i] = moved;
  gMemErr = noErr;
}

void ReallocateHandle(Handle h, Size size) {
  uint32_t i = checkedSlot(h);
  if (!i) return;
  Table& t = table();
  char* block = allocBlock(size, false, kHandleMagic);
  if (!block) {
    gMemErr = memFullErr;
    return;
  }
  freeBlock(t.masters[i]);
  t.masters[i] = block;
  t.states[i] = int8_t(t.states[i] & ~kHandleLockedBit);
  gMemErr = noErr;
}

void EmptyHandle(Handle h) {
  uint32_t i = checkedSlot(h);
  if (!i) return;
  Table& t = table();
  if (t.states[i] & kHandleLockedBit) {
    gMemErr = memLockedErr;
    return;
  }
  freeBlock(t.masters[i]);
  t.masters[i] = nullptr;
  gMemErr = noErr;
}

static void setStateBits(Handle h, int8_t set, int8_t clear) {
  uint32_t i = checkedSlot(h);
  if (!i) return;
  int8_t& s = table().states[i];
  s = int8_t((s | set) & ~clear);
  gMemErr = noErr;
}

void HLock(Handle h) { setStateBits(h, kHandleLockedBit, 0); }
void HUnlock(Handle h) { setStateBits(h, 0, kHandleLockedBit); }
void HPurge(Handle h) { setStateBits(h, kHandlePurgeableBit, 0); }
void HNoPurge(Handle h) { setStateBits(h, 0, kHandlePurgeableBit); }

int8_t HGetState(Handle h) {
  uint32_t i = checkedSlot(h);
  if (!i) return 0;
  gMemErr = noErr;
  return table().states[i];
}

void HSetState(Handle h, int8_t state) {
  uint32_t i = checkedSlot(h);
  if (!i) return;
  table().states[i] = state;
  gMemErr = noErr;
}

long FreeMem() {
  if (gBudget < 0) return kUnlimitedFree;
  return gBudget > gInUse ? gBudget - gInUse : 0;
}

void PurgeSpace(long* total, long* contiguous) {
  long purgeable = 0;
  if (gBudget >= 0) {
    Table& t = table();
    for (uint32_t i = 1; i < t.nextUnused; ++i) {
      if ((t.slotFlags[i] & kSlotInUse) && t.masters[i] && (t.states[i] & kHandlePurgeableBit) &&
          !(t.states[i] & kHandleLockedBit))
        purgeable += headerOf(t.masters[i])->size;
    }
  }
  long free = FreeMem();
  long sum = (gBudget < 0) ? kUnlimitedFree : free + purgeable;
  if (total) *total = sum;
  if (contiguous) *contiguous = sum;
  gMemErr = noErr;
}

void PurgeMem(Size needed) {
  if (gBudget < 0) return;
  Table& t = table();
  for (uint32_t i = 1; i < t.nextUnused && gInUse + needed > gBudget; ++i) {
    if ((t.slotFlags[i] & kSlotInUse) && t.masters[i] && (t.states[i] & kHandlePurgeableBit) &&
        !(t.states[i] & kHandleLockedBit)) {
      freeBlock(t.masters[i]);
      t.masters[i] = nullptr;
    }
  }
}

OSErr PtrToHand(const void* src, Handle* dst, long n) {
  if (!dst) return gMemErr = paramErr;
  *dst = nullptr;
  if (n < 0 || (!src && n > 0)) return gMemErr = paramErr;
  Handle h = NewHandle(n);
  if (!h) return gMemErr;
  if (n) std::memcpy(*h, src, size_t(n));
  *dst = h;
  return gMemErr = noErr;
}

OSErr HandToHand(Handle* h) {
  if (!h || !checkedSlot(*h)) return gMemErr = nilHandleErr;
  Handle src = *h;
  if (!*src) return gMemErr = nilHandleErr;
  Size n = headerOf(*src)->size;
  Handle copy = NewHandle(n);
  if (!copy) return gMemErr;
  if (n) std::memcpy(*copy, *src, size_t(n));
  *h = copy;
  return gMemErr = noErr;
}

OSErr PtrAndHand(const void* src, Handle dst, long n) {
  if (!checkedSlot(dst)) return gMemErr;
  if (n < 0 || (!src && n > 0)) return gMemErr = paramErr;
  if (n == 0) return gMemErr = noErr;
  Size old = GetHandleSize(dst);
  // The source may lie inside the destination block, which can move.
  std::vector<char> copy(static_cast<const char*>(src), static_cast<const char*>(src) + n);
  SetHandleSize(dst, old + n);
  if (gMemErr != noErr) return gMemErr;
  std::memcpy(*dst + old, copy.data(), size_t(n));
  return gMemErr = noErr;
}

OSErr HandAndHand(Handle src, Handle dst) {
  if (!checkedSlot(src) || !checkedSlot(dst)) return gMemErr;
  if (!*src) return gMemErr = nilHandleErr;
  return PtrAndHand(*src, dst, headerOf(*src)->size);
}

void BlockMove(const void* src, void* dst, Size n) {
  if (n > 0) std::memmove(dst, src, size_t(n));
}

void BlockMoveData(const void* src, void* dst, Size n) { BlockMove(src, dst, n); }

uint32_t HandleToId(Handle h) { return h ? slotIndex(h) : 0; }

Handle HandleFromId(uint32_t id) {
  Table& t = table();
  if (id == 0 || id >= t.nextUnused || !(t.slotFlags[id] & kSlotInUse)) return nullptr;
  return &t.masters[id];
}

bool IsLiveHandle(Handle h) { return h && slotIndex(h) != 0; }

Size GetLiveHandleSize(Handle h) {
  uint32_t i = h ? slotIndex(h) : 0;
  char* block = i ? table().masters[i] : nullptr;
  return block ? headerOf(block)->size : 0;
}

void SetMemoryBudget(long bytes) { gBudget = bytes < 0 ? -1 : bytes; }
long GetMemoryBudget() { return gBudget; }
long GetBytesInUse() { return gInUse; }
