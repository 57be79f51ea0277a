// Arrays kept in relocatable memory blocks.
//
// Many blocks keep the layout of the file or resource they came from: a
// header, an element count stored somewhere inside that header, then the
// elements back to back. The two value classes here give array operations on
// such a block without changing its layout: every change of the count is
// written back into the block at the stored-count position, so the handle
// stays a valid block of its format.
//
// `TSmallArrayHandler` stores a 16-bit count, `THandleArray32` a 32-bit one.
// Either allocates its own handle or attaches to a caller's handle. Both are
// plain values without a destructor: the owner calls `Free`.
//
// The element at index i lies at header size + i * element size from the start
// of the block. Pointers into the block are valid until the next operation that
// resizes it.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>

using HandleArrayCompare = int (*)(const void*, const void*);

// An array with a 16-bit count stored in its block.
//
// This structure lives in memory only; its fields keep their order, the handle
// field is pointer-sized.
struct TSmallArrayHandler {
  // Largest number of elements a 16-bit count can describe.
  static constexpr int16_t kMaxCount = 32767;

  uint8_t fOwnsHandle = 0;    // 1 when the array allocated the handle
  int16_t fCapacity = 0;      // elements the handle has room for
  int16_t fCount = 0;         // elements in use
  Handle fHandle = nullptr;   // the block
  uint32_t fElementSize = 0;  // bytes per element
  uint32_t fHeaderSize = 0;   // bytes before the first element
  uint32_t fCountOffset = 0;  // offset of the stored 16-bit count
  uint8_t fStoredMinusOne = 0;  // the block stores count - 1 (empty: -1)
  uint8_t fGrowInSteps = 0;     // owned arrays double their capacity

  TSmallArrayHandler() = default;
  // Allocates and owns a handle of header size + capacity * element size and
  // stores the empty count in it. A failed allocation leaves no handle.
  TSmallArrayHandler(uint32_t elementSize, uint32_t headerSize, uint32_t countOffset, bool storedMinusOne,
                     int16_t initialCapacity, bool growInSteps);

  // Attaches to a caller's handle without owning it and reads the count stored
  // in it. The block is outside data: when the header, the stored count or the
  // elements it claims do not fit in the block (or the count is negative), the
  // array refuses the handle, is left without one, and answers false. Nothing
  // is written to a refused block.
  bool Attach(Handle h, uint32_t elementSize, uint32_t headerSize, uint32_t countOffset, bool storedMinusOne);

  // Disposes an owned handle; an attached handle is left alone. Either way the
  // array is empty and without a handle afterwards.
  void Free();

  // The element's address in the block; the index is clamped to the last
  // element, a negative index gives the first. Null without a handle.
  void* GetElementPtr(long index) const;

  // Sets the count and writes it into the block. Counts outside 0..capacity
  // are refused (false) so that no element can lie past the block.
  bool SetCount(int16_t n);

  bool Grow(long n);
  bool InsertGap(long index, long n);
  bool Insert(long index, const void* element);
  bool Append(const void* element);
  void Remove(long index, long n);
  void Sort(HandleArrayCompare compare);

 private:
  void WriteStoredCount(int16_t n);
};

// An array with a 32-bit count stored in its block.
struct THandleArray32 {
  static constexpr uint32_t kMaxCount = 0xFFFFFFFFu;
  // Growth modes for owned arrays.
  enum : int32_t { kGrowExact = 0, kGrowTens = 1, kGrowFifth = 2, kGrowSquared = 3 };

  Handle fHandle = nullptr;
  uint32_t fElementSize = 0;
  uint32_t fHeaderSize = 0;
  uint32_t fCountOffset = 0;
  uint8_t fStoredMinusOne = 0;
  int32_t fGrowthMode = kGrowExact;
  uint8_t fOwnsHandle = 0;
  uint32_t fCapacity = 0;
  uint32_t fCount = 0;

  THandleArray32() = default;
  // Allocates and owns room for 10 elements after a 4-byte header that holds
  // the count at offset 0.
  THandleArray32(uint32_t elementSize, int32_t growthMode);

  // As `TSmallArrayHandler::Attach`, with a 32-bit stored count.
  bool Attach(Handle h, uint32_t elementSize, uint32_t headerSize, uint32_t countOffset, bool storedMinusOne);

  // Disposes an owned handle and answers null; an attached array answers its
  // handle. Either way the array is left empty and without a handle.
  Handle Free();

  void* GetElementPtr(long index) const;
  bool SetCount(uint32_t n);
  bool Grow(uint32_t n);
  bool Insert(long index, const void* element);
  bool Append(const void* element);
  // Answers the new count, or count - index when the arguments are invalid
  // (nothing changes then).
  long Remove(uint32_t index, uint32_t n);
  void Sort(HandleArrayCompare compare);

 private:
  void WriteStoredCount(uint32_t n);
};
