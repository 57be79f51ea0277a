// The toolbox memory manager: non-relocatable pointer blocks and relocatable
// handle blocks reached through master pointers.
//
// Master pointers live in one table whose address range is reserved once and
// never moves, so every handle also has a 32-bit id (its index in the table,
// 0 meaning no handle). Records and files that hold 4-byte handle fields store
// that id; HandleToId and HandleFromId convert between the two.
//
// Every call sets the error that MemError reports (noErr on success).
// The free-memory figure that FreeMem reports is a budget: unlimited (capped at
// 0x7FFFFFFF) unless a test or the program sets one with SetMemoryBudget.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>

OSErr MemError();

Ptr NewPtr(Size size);
Ptr NewPtrClear(Size size);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);
void SetPtrSize(Ptr p, Size newSize);  // grows or shrinks in place only

Handle NewHandle(Size size);
Handle NewHandleClear(Size size);
Handle NewEmptyHandle();
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);  // a locked block may not move
void ReallocateHandle(Handle h, Size size);  // gives an emptied handle a new block
void EmptyHandle(Handle h);                  // frees the block, keeps the master pointer

void HLock(Handle h);
void HUnlock(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
enum : int8_t { kHandleLockedBit = int8_t(0x80), kHandlePurgeableBit = 0x40, kHandleResourceBit = 0x20 };
int8_t HGetState(Handle h);
void HSetState(Handle h, int8_t state);

// Free bytes under the budget, and what purging would make available.
long FreeMem();
void PurgeSpace(long* total, long* contiguous);
// Frees the blocks of unlocked purgeable handles until `needed` bytes are free.
void PurgeMem(Size needed);

OSErr PtrToHand(const void* src, Handle* dst, long n);
OSErr HandToHand(Handle* h);
OSErr HandAndHand(Handle src, Handle dst);
OSErr PtrAndHand(const void* src, Handle dst, long n);
void BlockMove(const void* src, void* dst, Size n);
void BlockMoveData(const void* src, void* dst, Size n);

// 32-bit handle ids for record fields and files.
uint32_t HandleToId(Handle h);
Handle HandleFromId(uint32_t id);  // null for 0 or an id that names no live handle
bool IsLiveHandle(Handle h);
// The block size of a live handle; 0 for no handle, a dead or an emptied one.
// Leaves MemError alone: it serves checks on hot paths.
Size GetLiveHandleSize(Handle h);

// The memory budget. A negative value removes the budget.
void SetMemoryBudget(long bytes);
long GetMemoryBudget();
// Bytes currently held by pointer and handle blocks.
long GetBytesInUse();
