// Byte-order swap layouts of node records by node type and format value.
//
// Node records of older files written on a machine of the other byte order
// are brought into memory order in the layout in which they were written.
// Each layout is a table: the graphic header of the layout's era, fixed
// fields (offset, width, count), and variable arrays whose entry counts are
// read from the record. The tables are written in the notation the file
// format documents use ("96:8x18" is eighteen 8-byte fields from offset 96)
// and parsed once.
//
// Swapping is all or nothing: a record that does not hold every fixed field
// of its layout, or whose counts claim more entries than it holds, is left
// untouched and reported as damaged.
#pragma once

#include <cstdint>
#include <vector>

// The eras of the graphic node header.
enum class TSwapEra : uint8_t {
  kNone,     // no header fields (a sub-record)
  kHdr88,    // common header only, layouts up to 88: 14:2
  kHdrBase,  // common header only, layouts 101 to 140
  kHdrFull,  // common header only, layouts from 146 on
  kE88,      // 14:2, 24:2, bounds 26:4x4
  kE101,     // base header, 38:4, bounds 42:8x4
  kE140,     // base header, 40:4, bounds 44:8x4
  kE162,     // full header, 42:2x4, 52:4, bounds 56:8x4
};

// The era of the graphic header of a format value: E88 up to 88, E101 for
// 101, E140 for 111 to 140, E162 from 146 on.
TSwapEra GraphicHeaderEra(int formatValue);

struct TSwapField {
  int32_t offset = 0;
  int16_t width = 0;   // 2, 4, 8 or 10
  int32_t count = 1;
};

// A variable array: `countAt` names the count field (its width 2 or 4),
// `bias` is added to the count (1 for lists stored as last index), entries
// of `stride` bytes start at `start` or, when `start` is negative, where the
// previous array ended. A count below zero walks nothing.
// Fields of an entry that depend on its kind: the kind is a byte, or a
// 16-bit value swapped among the entry's fields and read in memory order.
struct TSwapKindTail {
  std::vector<int> kinds;
  std::vector<TSwapField> fields;
};

struct TSwapArray {
  TSwapField countAt;
  int32_t bias = 0;
  int32_t start = -1;
  int32_t stride = 0;
  std::vector<TSwapField> entry;
  bool swapCount = true;  // false: the count is swapped among the fixed fields
  int32_t kindAt = -1;    // offset of the kind in the entry, or -1
  int16_t kindWidth = 1;
  std::vector<TSwapKindTail> tails;
  // The count walked is limited to the entries the record holds, instead of
  // the record being refused.
  bool capped = false;
};

struct TSwapLayout {
  TSwapEra era = TSwapEra::kNone;
  bool threeD = false;  // the vertex count of node types 25 and 41
  std::vector<TSwapField> fields;
  std::vector<TSwapArray> arrays;
  // Counts are swapped before they are read in both directions (layouts
  // only ever swapped on reading).
  bool intoMemoryOnly = false;
};

// Parses a field list in the layout notation: "off:w" or "off:wxN",
// separated by commas. Answers false for text that is not in the notation.
bool ParseSwapFields(const char* text, std::vector<TSwapField>& out);

// The smallest record that holds every fixed field of a layout.
long SwapLayoutFixedEnd(const TSwapLayout& layout, int nodeType);

// Result of swapping a record by its layout.
enum class TSwapResult {
  kSwapped,
  kNoLayout,  // no layout is known for the type and format value
  kDamaged,   // the record does not hold what its layout and counts name
};

// Swaps the `size` bytes of `record` by the layout. Counts follow the
// direction rule: reversed before they are read in direction 0, after in
// direction 1.
TSwapResult SwapWithLayout(void* record, long size, int nodeType, const TSwapLayout& layout, int32_t direction);

// The layout of a node type in the layout of a format value, or null.
const TSwapLayout* FindSwapLayout(int nodeType, int formatValue);

// Swaps the fields after the header of a record of the current layout by its
// type's table (the header, attributes and bounds are swapped with every
// current record); nothing for a record that does not hold them.
TSwapResult SwapCurrentLayoutFields(void* record, long size, int nodeType, int32_t direction);

// Parts of records that the converters swap on their own (wall entries,
// polyline vertices, light and roof parts, style runs, ...), by name: a
// layout without header whose fields count from the part's start.
const TSwapLayout* FindPartLayout(const char* name);
// Swaps one part of `size` bytes (the part's own size at least).
TSwapResult SwapPart(const char* name, void* part, long size, int32_t direction);
std::vector<const char*> AllPartLayoutNames();

// Swaps a record of an older layout by its node type's table.
TSwapResult SwapNodeRecordLayout(void* record, long size, int nodeType, int formatValue, int32_t direction);

// Every (node type, format value) pair that has a table, for tests and for
// the fuzz dictionary.
struct TSwapLayoutKey {
  int type;
  int formatValue;
};
std::vector<TSwapLayoutKey> AllSwapLayoutKeys();

// False when a row of the built-in tables is not in the notation (a fault of
// the program, caught by its tests).
bool SwapLayoutTablesAreSound();
