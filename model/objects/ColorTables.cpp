#include "model/objects/ColorTables.h"

#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>

namespace {

constexpr ResType kClutType = FourCharCode("clut");
constexpr long kClutSizeOffset = 6;
constexpr long kClutEntriesOffset = 8;
constexpr long kClutEntrySize = 8;

uint16_t ReadBig16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }
void WriteBig16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

// Entries that are copied: the size field's count, cut to the block and to
// the node's 256 colours.
int CopiedEntries(ObjectHandle node, Handle table) {
  const long room = (GetNodeSize(node) - kPaletteNodeColorsOffset) / 6;
  return int(std::min<long>({GetColorTableEntryCount(table), kPaletteNodeColors, std::max(room, 0L)}));
}

}  // namespace

TClut::TClut(int16_t resourceId) {
  // The resource comes back as the caller's own copy, detached from its file.
  Handle h = GetResource(kClutType, resourceId);
  if (!h || ResError() != noErr) return;
  DetachResource(h);
  fTable = h;
}

TClut::~TClut() {
  if (fTable) DisposeHandle(fTable);
  fTable = nullptr;
}

int GetColorTableEntryCount(Handle table) {
  if (!table || !*table) return 0;
  const long size = GetHandleSize(table);
  if (size < kClutEntriesOffset) return 0;
  const int16_t last = int16_t(ReadBig16(reinterpret_cast<unsigned char*>(*table) + kClutSizeOffset));
  if (last < 0) return 0;
  return int(std::min<long>(last + 1, (size - kClutEntriesOffset) / kClutEntrySize));
}

void CopyColorTableToNode(ObjectHandle paletteNode, Handle table) {
  if (GetNodeType(paletteNode) != kColorTableNode) return;
  const int n = CopiedEntries(paletteNode, table);
  for (int i = 0; i < n; ++i) {
    const unsigned char* e = reinterpret_cast<unsigned char*>(*table) + kClutEntriesOffset + kClutEntrySize * i;
    const uint16_t rgb[3] = {ReadBig16(e + 2), ReadBig16(e + 4), ReadBig16(e + 6)};
    WriteNodeField(paletteNode, kPaletteNodeColorsOffset + 6L * i, rgb);
  }
}

void CopyNodeToColorTable(ObjectHandle paletteNode, Handle table) {
  if (GetNodeType(paletteNode) != kColorTableNode) return;
  const int n = CopiedEntries(paletteNode, table);
  for (int i = 0; i < n; ++i) {
    uint16_t rgb[3] = {};
    ReadNodeField(paletteNode, kPaletteNodeColorsOffset + 6L * i, &rgb);
    unsigned char* e = reinterpret_cast<unsigned char*>(*table) + kClutEntriesOffset + kClutEntrySize * i;
    for (int c = 0; c < 3; ++c) WriteBig16(e + 2 + 2 * c, rgb[c]);
  }
}

namespace {

void FillPalette(ObjectHandle paletteNode, TPalette& palette, bool withUsage) {
  if (GetNodeType(paletteNode) != kColorTableNode) return;
  const size_t n = std::min<size_t>(palette.entries.size(), kPaletteNodeColors);
  for (size_t i = 0; i < n; ++i) {
    uint16_t rgb[3] = {};
    if (!ReadNodeField(paletteNode, kPaletteNodeColorsOffset + 6L * long(i), &rgb)) break;
    TPaletteEntry& e = palette.entries[i];
    e.red = rgb[0];
    e.green = rgb[1];
    e.blue = rgb[2];
    if (withUsage) {
      e.usage = 10;
      e.tolerance = 0;
    }
  }
}

}  // namespace

void SetPaletteEntriesFromNode(ObjectHandle paletteNode, TPalette& palette) {
  FillPalette(paletteNode, palette, false);
}

void SetPaletteColorsFromNode(ObjectHandle paletteNode, TPalette& palette) {
  FillPalette(paletteNode, palette, true);
}

void IncrementUseCount(CacheItem& item) { ++item.fUseCount; }
void DecrementUseCount(CacheItem& item) { --item.fUseCount; }
bool IsInUse(const CacheItem& item) { return item.fUseCount > 0; }
