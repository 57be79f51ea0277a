#include "model/objects/DocumentGrid.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kNearlyZero = 1e-10;

double ReadStep(ObjectHandle header, long offset, double fallback) {
  double value = 0;
  if (!ReadNodeField(header, offset, &value) || !std::isfinite(value) || value < kNearlyZero) return fallback;
  return value;
}

}  // namespace

TDocumentGrid GetDocumentGrid(ObjectHandle header, bool sheet) {
  const bool isHeader = GetNodeType(header) == kDocumentHeaderNode;
  uint16_t unitFlags = 0;
  if (isHeader) ReadNodeField(header, kHeaderUnitsFlagsOffset, &unitFlags);
  const bool metric = unitFlags & 1;
  const double snapDefault = metric ? 20 : 3.175, referenceDefault = metric ? 100 : 12.7;
  const ObjectHandle h = isHeader ? header : nullptr;
  TDocumentGrid grid;
  grid.snapX = ReadStep(h, sheet ? kHeaderSheetSnapGridXOffset : kHeaderSnapGridXOffset, snapDefault);
  grid.snapY = ReadStep(h, sheet ? kHeaderSheetSnapGridYOffset : kHeaderSnapGridYOffset, snapDefault);
  grid.referenceX =
      ReadStep(h, sheet ? kHeaderSheetReferenceGridXOffset : kHeaderReferenceGridXOffset, referenceDefault);
  grid.referenceY =
      ReadStep(h, sheet ? kHeaderSheetReferenceGridYOffset : kHeaderReferenceGridYOffset, referenceDefault);
  double angle = 0;
  if (h && ReadNodeField(h, sheet ? kHeaderSheetGridAngleOffset : kHeaderGridAngleOffset, &angle) &&
      std::isfinite(angle))
    grid.angle = angle;
  return grid;
}
