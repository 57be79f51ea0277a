#include "foundation/memory/HandleMemory.h"

#include <new>

namespace {
unsigned char gMemErrorFlag = 0;

template <class T, class Alloc>
T allocChecked(long size, Alloc alloc) {
  if (!HasMemoryReserve()) {
    SetMemErrorFlag();
    return nullptr;
  }
  T block = alloc(size);
  if (!block) SetMemErrorFlag();
  return block;
}
}  // namespace

bool HasMemoryReserve() {
  if (static_cast<unsigned long>(FreeMem()) > static_cast<unsigned long>(kMemoryReserveBytes)) return true;
  long total = 0, contiguous = 0;
  PurgeSpace(&total, &contiguous);
  return total > kMemoryReserveBytes;
}

Ptr NewPointerChecked(long size) { return allocChecked<Ptr>(size, NewPtr); }
Ptr NewPointerVariantChecked(long size) { return allocChecked<Ptr>(size, NewPtrClear); }
Handle NewHandleChecked(long size) { return allocChecked<Handle>(size, NewHandle); }
Handle NewHandleVariantChecked(long size) { return allocChecked<Handle>(size, NewHandleClear); }

void NewHandleFromBytes(const void* src, Handle* out, long n) {
  if (!out) return;
  *out = nullptr;
  if (!src || n < 0) return;
  if (!HasMemoryReserve()) {
    SetMemErrorFlag();
    return;
  }
  OSErr err = PtrToHand(src, out, n);
  if (err != noErr || !*out) {
    *out = nullptr;
    SetMemErrorFlag();
  }
}

void DuplicateHandleInPlace(Handle* h) {
  if (!h || !*h) return;
  if (MemError() == noErr && HasMemoryReserve()) {
    Handle copy = *h;
    if (HandToHand(&copy) == noErr && copy != *h) {
      *h = copy;
      return;
    }
  }
  // The original is not freed: callers pass a copy of their variable.
  *h = nullptr;
  SetMemErrorFlag();
}

short SetHandleSizeChecked(Handle h, long size) {
  if (!h) return 0;
  SetHandleSize(h, size);
  short err = MemError();
  if (err != noErr) SetMemErrorFlag();
  return err;
}

bool ResizeHandle(Handle h, long size) { return h && SetHandleSizeChecked(h, size) == noErr; }

bool ResizeLockedHandle(Handle h, long size) {
  if (!h) return false;
  int8_t state = HGetState(h);
  HUnlock(h);
  bool ok = ResizeHandle(h, size);
  HSetState(h, state);
  return ok;
}

bool AppendHandleToHandle(Handle src, Handle dst) {
  if (!src || !dst) return false;
  if (HandAndHand(src, dst) == noErr) return true;
  SetMemErrorFlag();
  return false;
}

bool AppendBytesToHandle(const void* src, Handle dst, long n) {
  if (!src || !dst) return false;
  if (PtrAndHand(src, dst, n) == noErr) return true;
  SetMemErrorFlag();
  return false;
}

void LockHandle(Handle h) { HLock(h); }
void UnlockHandle(Handle h) { HUnlock(h); }
unsigned char IsHandleLocked(Handle h) { return static_cast<unsigned char>(HGetState(h)) & 0x80; }
long GetHandleByteSize(Handle h) { return GetHandleSize(h); }
void DisposePointer(Ptr p) { DisposePtr(p); }

void DisposeHandleAndClear(Handle* h) {
  if (!h || !*h) return;
  DisposeHandle(*h);
  *h = nullptr;
}

Ptr NewPointerUnchecked(long size) { return NewPtr(size); }
Handle NewHandleUnchecked(long size) { return NewHandle(size); }
Handle NewHandleVariantUnchecked(long size) { return NewHandleClear(size); }
void SetHandleSizeUnchecked(Handle h, long size) { SetHandleSize(h, size); }
void SetPointerSizeUnchecked(Ptr p, long size) { SetPtrSize(p, size); }
void DisposeHandleUnchecked(Handle h) { DisposeHandle(h); }
void ReallocateHandleUnchecked(Handle h, long size) { ReallocateHandle(h, size); }
long GetFreeMemory() { return FreeMem(); }
long GetLargestBlockSize() { return 0x7FFFFFF0; }

void* NewNoThrow(std::size_t n) {
  // No machine this runs on can satisfy more than this; refusing it here keeps
  // absurd sizes (a negative count turned unsigned) from reaching the heap.
  constexpr std::size_t kLargestRequest = std::size_t(1) << 39;
  if (n > kLargestRequest) return nullptr;
  // The nothrow form answers null where the throwing one raises bad_alloc;
  // memory from it is released with the plain operator delete.
  return ::operator new(n, std::nothrow);
}

void* NewOrFlagOutOfMemory(std::size_t n) {
  void* p = NewNoThrow(n);
  if (!p) SetMemErrorFlag();
  return p;
}

void SetMemErrorFlag() { gMemErrorFlag = 1; }
void ClearMemErrorFlag() { gMemErrorFlag = 0; }
bool GetMemErrorFlag() { return gMemErrorFlag != 0; }
