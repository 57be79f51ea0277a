// The program's layer over the toolbox memory manager: allocation with the
// free-memory reserve test, the sticky memory-error flag, handle copies,
// resizing, locking, and the no-throw `new` used for program objects.
#pragma once

#include "host/toolbox/MemoryManager.h"

#include <cstddef>

// Free memory at or below this many bytes refuses checked allocations.
constexpr long kMemoryReserveBytes = 8000;

bool HasMemoryReserve();

Ptr NewPointerChecked(long size);
Ptr NewPointerVariantChecked(long size);
Handle NewHandleChecked(long size);
Handle NewHandleVariantChecked(long size);

void NewHandleFromBytes(const void* src, Handle* out, long n);
void DuplicateHandleInPlace(Handle* h);

short SetHandleSizeChecked(Handle h, long size);
bool ResizeHandle(Handle h, long size);
// Resizes a handle that may be locked (object nodes are): the block may move,
// so the lock is lifted for the resize and the former state put back.
bool ResizeLockedHandle(Handle h, long size);
bool AppendHandleToHandle(Handle src, Handle dst);
bool AppendBytesToHandle(const void* src, Handle dst, long n);

void LockHandle(Handle h);
void UnlockHandle(Handle h);
unsigned char IsHandleLocked(Handle h);
long GetHandleByteSize(Handle h);
void DisposePointer(Ptr p);
void DisposeHandleAndClear(Handle* h);

Ptr NewPointerUnchecked(long size);
Handle NewHandleUnchecked(long size);
Handle NewHandleVariantUnchecked(long size);
void SetHandleSizeUnchecked(Handle h, long size);
void SetPointerSizeUnchecked(Ptr p, long size);
void DisposeHandleUnchecked(Handle h);
void ReallocateHandleUnchecked(Handle h, long size);
long GetFreeMemory();
long GetLargestBlockSize();

void* NewNoThrow(std::size_t n);
void* NewOrFlagOutOfMemory(std::size_t n);

// The process-wide memory-error flag. Raised by every failed allocation; only
// start-up and the end of reading a document lower it.
void SetMemErrorFlag();
void ClearMemErrorFlag();
bool GetMemErrorFlag();

// Locks a handle for the lifetime of the object and restores its former state.
class THandleLocker {
 public:
  explicit THandleLocker(Handle h) : fHandle(h), fState(h ? HGetState(h) : 0) {
    if (fHandle) HLock(fHandle);
  }
  ~THandleLocker() {
    if (fHandle) HSetState(fHandle, fState);
  }
  THandleLocker(const THandleLocker&) = delete;
  THandleLocker& operator=(const THandleLocker&) = delete;

 private:
  Handle fHandle;
  signed char fState;
};
