#include "model/filing/DocumentUnits.h"

#include "foundation/values/ValueParsing.h"
#include "model/filing/DrawingRecord.h"

#include <cmath>

bool ReadHeaderUnits(ObjectHandle header, int16_t selector, TUnitsRecord* units) {
  if (!units || (selector != 0 && selector != 1) || GetNodeType(header) != kDocumentHeaderNode) return false;
  TUnitsRecord read;
  if (!ReadNodeField(header, selector == 0 ? kHeaderPrimaryUnitsOffset : kHeaderSecondaryUnitsOffset, &read)) return false;
  if (!std::isfinite(read.lengthFactor) || read.lengthFactor <= 0) return false;
  *units = read;
  return true;
}

const TUnitsRecord* CurrentDocumentUnits(int16_t selector) {
  // One copy per selector: callers hold the primary and the second record
  // at the same time.
  static TUnitsRecord copies[2];
  if (!gCurrentDrawing || (selector != 0 && selector != 1)) return nullptr;
  TUnitsRecord& copy = copies[selector];
  return ReadHeaderUnits(gCurrentDrawing->fDocumentHeader, selector, &copy) ? &copy : nullptr;
}

bool CurrentUserOrigin(int16_t axis, double* millimetres) {
  if (!gCurrentDrawing || !millimetres || (axis != 1 && axis != 2)) return false;
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  if (GetNodeType(header) != kDocumentHeaderNode) return false;
  double value = 0;
  if (!ReadNodeField(header, axis == 1 ? kHeaderUserOriginXAt : kHeaderUserOriginYAt, &value) ||
      !std::isfinite(value))
    return false;
  *millimetres = value;
  return true;
}

void InstallDocumentValueHooks() {
  ValueDocumentHooks().units = CurrentDocumentUnits;
  ValueDocumentHooks().userOrigin = CurrentUserOrigin;
}
