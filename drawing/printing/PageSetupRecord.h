// The page setup record: the 56-byte record that describes a printed page and
// the view that goes with it. The document keeps one as its current page
// setup, and each layer may keep its own (the layer's 'lpgm' record); both are
// written to documents, so the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
struct PageSetupRecord {
  double fZoom = 1.0;              // 0   the page view's zoom
  double fCenterX = 0.0;           // 8   the page view's centre, horizontal
  double fCenterY = 0.0;           // 16  and vertical
  int32_t fResolution = 72;        // 24  resolution in pixels per inch
  int32_t fValue28 = 0;            // 28
  int16_t fRect[4] = {0, 0, 0, 0}; // 32  16-bit rectangle: top, left, bottom, right
  int32_t fPageSize[4] = {0, 0, 0, 0};  // 40  the page's size block

  // Copies the record field by field.
  static void Assign(PageSetupRecord& dst, const PageSetupRecord& src);
};
#pragma pack(pop)
static_assert(sizeof(PageSetupRecord) == 56);
static_assert(offsetof(PageSetupRecord, fCenterX) == 8);
static_assert(offsetof(PageSetupRecord, fCenterY) == 16);
static_assert(offsetof(PageSetupRecord, fResolution) == 24);
static_assert(offsetof(PageSetupRecord, fValue28) == 28);
static_assert(offsetof(PageSetupRecord, fRect) == 32);
static_assert(offsetof(PageSetupRecord, fPageSize) == 40);

constexpr long kPageSetupRecordSize = 56;
constexpr long kPageSizeBlockSize = 16;

// Converts a record between byte orders, field by field.
void SwapPageSetupRecord(PageSetupRecord& record);
