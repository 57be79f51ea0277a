// Byte-order swapping of the building blocks that node records of every
// layout share: the common node header in its two forms, world geometry, the
// 32-bit integer geometry of the oldest layouts, 80-bit extended reals,
// colour tables, pixel-map blocks and sample arrays.
//
// Every operation reverses fields in place, one field at a time, and never
// changes the size or the place of a field. The fixed sub-records trust the
// caller to hand them enough bytes; the walks (colour tables, pixel maps,
// sample arrays) are told where their data ends and stop short of it,
// answering false when the data does not hold what its counts and offsets
// claim.
#pragma once

#include "modeling/composite/KeyedTable.h"

#include <cstdint>

// Direction of a swap: a record of the other byte order brought into memory
// order, or a record in memory order brought into the other order. Counts and
// offsets that steer a walk are read in memory order: after their own swap in
// the first direction, before it in the second.
enum : int32_t {
  kSwapIntoMemoryOrder = 0,
  kSwapOutOfMemoryOrder = 1,
};

// Reversals of single fields (SwapBytes16, SwapBytes32 and SwapBytes64 are
// the keyed tables' own).
void SwapBytes80(void* p);
// Reverses `count` fields of `width` bytes from `p` on.
void SwapFieldRun(void* p, int width, int count);

// The common node header: reference number (32 at 14), class (32 at 20) and
// by-class flags (16 at 24); the full form of layouts from 146 on adds the
// 32-bit attribute at 34.
void SwapNodeHeaderBase(void* record);
void SwapNodeHeaderFull(void* record);
// The reader's copy of the first bytes of a record of a layout before 62:
// the 16-bit word at 14, and the type word at 12 when asked.
void SwapOldRecordHead(void* head, bool alsoTypeWord);

// World geometry.
void SwapWorldPt(void* p);
void SwapWorldPt3(void* p);
void SwapWorldRect(void* p);
void SwapWorldCube(void* p);
void SwapTransformMatrix(void* p);
void SwapDoublePair(void* p);
// Fixed sub-records.
void SwapRealWithShort(void* p);   // 64 at 0, 16 at 8
void SwapLongAndShort(void* p);    // 32 at 0, 16 at 4
void SwapShortTriple(void* p);     // 16 at 0, 2, 8
void SwapRealAndPoint3(void* p);   // 64 at 2, a WorldPt3 at 10
void SwapLongRect(void* p);        // old integer rectangle
void SwapLongPoint3(void* p);      // old integer 3D point
void SwapLongCube(void* p);        // old integer 3D bounds
void SwapOldTransform(void* p);    // old integer transform, twelve 32-bit entries
void SwapShortRect(void* p);       // four 16-bit values
void SwapPictureHead(void* p);     // size word and a short rectangle

// A 10-byte real slot: all ten bytes when it holds an extended real, the
// first eight when it holds a double.
void SwapRealField(void* field, bool extendedForm);

// 80-bit extended reals (64-bit mantissa with an explicit integer bit, then a
// word of sign and 15-bit exponent; little-endian in memory order).
double ExtendedRealAsDouble(const void* extended);
void DoubleAsExtendedReal(double value, void* extended);
// Converts one 10-byte slot in place: an extended real into a double over
// its first 8 bytes (`wantDouble`), or a double back into an extended real.
// A slot not in machine order is reversed around the conversion, so that it
// stays in the other byte order.
void ConvertRealField(bool wantDouble, void* field, bool machineOrder);

// Colour table: seed, flags, last index, then last index + 1 entries of four
// 16-bit values. `end` is the end of the data that holds the table; false
// (and nothing walked past the head) when the entries run past it.
bool SwapColorTable(void* table, const void* end, int32_t direction);
// The stored picture of old bitmaps and images: the block head, the pixel map
// record at offset P and its colour table at offset C, both offsets counted
// from the start of the block. False when P or C lead outside the block; the
// parts inside it are swapped.
bool SwapPixelMapBlock(void* block, const void* end, int32_t direction);
// Uncompressed samples: reversed in 16-bit units for width 16, in 32-bit
// units for width 32; any other width, and a trailing remainder, untouched.
void SwapSampleArray(void* data, int32_t byteCount, int16_t sampleWidth);
