// The document's drawing grids, kept in the document header: the snap grid
// (the steps points snap to), the reference grid (the lines drawn under the
// objects) and the grid angle. Design layers use the first set; sheet
// layers keep a set of their own in page units.
#pragma once

#include "model/objects/NodeRecord.h"

// Header offsets of the two sets: snap x, snap y, angle, reference x,
// reference y for design layers; snap x, snap y, reference x, reference y,
// angle for sheet layers.
constexpr long kHeaderSnapGridXOffset = 1764;
constexpr long kHeaderSnapGridYOffset = 1772;
constexpr long kHeaderGridAngleOffset = 1780;
constexpr long kHeaderReferenceGridXOffset = 1788;
constexpr long kHeaderReferenceGridYOffset = 1796;
constexpr long kHeaderSheetSnapGridXOffset = 2012;
constexpr long kHeaderSheetSnapGridYOffset = 2020;
constexpr long kHeaderSheetReferenceGridXOffset = 2028;
constexpr long kHeaderSheetReferenceGridYOffset = 2036;
constexpr long kHeaderSheetGridAngleOffset = 2044;
// The units flags word of the primary units; bit 0 marks metric units.
constexpr long kHeaderUnitsFlagsOffset = 336;

struct TDocumentGrid {
  double snapX = 0;
  double snapY = 0;
  double referenceX = 0;
  double referenceY = 0;
  double angle = 0;  // degrees
};

// The grid of a document header, the sheet layers' set when `sheet` is
// set. A step that is missing, not finite, negative or nearly 0 reads as its
// default: 20 (snap) and 100 (reference) in metric documents, else 3.175 and
// 12.7 (an eighth and a half of an inch in millimetres). The document is
// never changed.
TDocumentGrid GetDocumentGrid(ObjectHandle header, bool sheet);
