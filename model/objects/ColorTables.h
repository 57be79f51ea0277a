// Colour lookup tables loaded from 'clut' resources, the copies between
// them and a document's palette node (type 80), and the palettes filled from
// that node; and CacheItem, the base of cached items with a use count.
//
// A colour table block has the resource layout, big-endian: a 32-bit seed,
// 16-bit flags, a 16-bit size field holding the number of entries minus one,
// then per entry a 16-bit value and red, green and blue of 16 bits each.
// Entries the block does not hold are never read or written, whatever the
// size field says.
#pragma once

#include "host/toolbox/MacTypes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

constexpr int16_t kStandardClutId = 1008;
constexpr int16_t kDocumentClutId = 1009;
constexpr long kPaletteNodeColorsOffset = 40;  // 256 colours of red, green, blue
constexpr int kPaletteNodeColors = 256;

// A colour table loaded from the resource files. Its handle is null when the
// resource is missing; the destructor disposes of the table.
class TClut {
 public:
  explicit TClut(int16_t resourceId);
  virtual ~TClut();
  TClut(const TClut&) = delete;
  TClut& operator=(const TClut&) = delete;

  Handle Table() const { return fTable; }

 private:
  Handle fTable = nullptr;
};

// Number of entries the table names (size field + 1) cut to those its block
// holds; 0 for no table.
int GetColorTableEntryCount(Handle table);

// For entries 0 .. the size field (and below 256): the entry's red, green and
// blue into the node's colour of that index, or back.
void CopyColorTableToNode(ObjectHandle paletteNode, Handle table);
void CopyNodeToColorTable(ObjectHandle paletteNode, Handle table);

// A palette of the platform layer as the object model fills it.
struct TPaletteEntry {
  uint16_t red = 0, green = 0, blue = 0;
  int16_t usage = 0;
  int16_t tolerance = 0;
};
struct TPalette {
  std::vector<TPaletteEntry> entries;
};
// For each index below the palette's entry count (and the node's 256): the
// entry's colour from the node. The second form also sets usage 10 and
// tolerance 0.
void SetPaletteEntriesFromNode(ObjectHandle paletteNode, TPalette& palette);
void SetPaletteColorsFromNode(ObjectHandle paletteNode, TPalette& palette);

// The base of cached items (expanded images and the like): a use count that
// starts at 0.
class CacheItem {
 public:
  CacheItem() = default;
  virtual ~CacheItem() = default;

  int32_t fUseCount = 0;
};
void IncrementUseCount(CacheItem& item);
void DecrementUseCount(CacheItem& item);
bool IsInUse(const CacheItem& item);
