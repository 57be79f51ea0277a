// Sizes of variable-length records in older layouts, counts of lists stored
// as an end offset, and small field-wise copies that the converters of older
// layouts and the export to them share. A negative 16-bit count (bit 15 set)
// counts as 0 in the size formulas unless said otherwise.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

int32_t ClassIndexTableSize88(int16_t count);   // 34 + 4k
int32_t ClassIndexTableSize140(int16_t count);  // 42 + 4k
int32_t Type88SizeV61(int16_t count);           // 20 + 28k
int32_t Type88SizeV88(int16_t count);           // 34 + 28k
int32_t Type88SizeV101(int16_t count);          // 34 + 94k
int32_t NameBlockSize22(int16_t count);         // 2 + 22k
int32_t NameBlockSize64(int16_t count);         // 2 + 64k
int32_t PolylineSizeV111(int16_t count);        // 80 + 36k
int32_t MeshSizeV111(int16_t count);            // 140 + 28k
// A text of layout 88 without its characters: 96 + 2A + 14B + 4C, the counts
// taken as they are.
int32_t OldTextSize(int16_t lines, int16_t runs, int16_t items);
// A saved view of layout 61: 182 + 3n + 2b rounded up to even.
int32_t SavedViewSizeV61(int16_t entries, int16_t shorts);

// Lists stored as an end offset: 0 when the offset is 0, else the entries
// between the list's start and the offset. `record` must hold the offset
// field (182 bytes for layout 61, 274 for 101 to 140).
int16_t SavedViewListCountV61(const void* record);
int16_t SavedViewListCountV101(const void* record);

// 0 → 4, 3 → 2, 4 → 3, anything else → 1.
uint8_t VerticalAlignmentFromOldCode(uint8_t code);
bool IsAnyOfSix(int16_t value, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f);
// Element i (16 bytes at 16i) as four 32-bit values.
void CopyArrayElement16(const void* array, int32_t index, int32_t out[4]);
void FillEntryHead8(void* entry, int16_t a, int16_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f);
// Old points (y, x) and rectangles (top, left, bottom, right).
void OldRectFromPoints(const int32_t p[2], const int32_t q[2], int32_t rect[4]);
// Bits 0x01 and 0x02 of the option word's byte at 1.
void SetOptionBit100(void* optionWord, uint8_t on);
void SetOptionBit200(void* optionWord, uint8_t on);
// A 146-byte texture mapping record, member by member; the four handle words
// are shared, not duplicated.
void CopyTextureMapping(void* destination, const void* source);
// Five 16-bit values at 0 to 8 and the 32-bit value at 10.
void CopyItem14(void* destination, const void* source);
// Locks the record and gives its byte 32; null for a null handle.
unsigned char* LockedBodyAddress(ObjectHandle record);
// The world extent of an image-bearing record: its pixel scale times the
// doubles at 40 and 48. `pixelScale` is the record's pixel scale.
void ImageWorldExtent(ObjectHandle record, double pixelScale, WorldPt& out);
