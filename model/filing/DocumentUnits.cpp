#include "model/filing/DocumentUnits.h"

#include "foundation/values/ValueParsing.h"
#include "host/system/SystemLocale.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/commands/DocumentWindowSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool SameFactor(double a, double b) {
  const double larger = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= (larger < 1e-13 ? 1e-13 : 1e-13 * larger);
}

bool IsMetric(const TUnitsRecord& units) { return (units.flags & kUnitsMetric) != 0; }

// The index of the first length unit of the other measuring system than
// `primary`'s (with `firstInRow` false, the first one whose predecessor is of
// it too); 0 when the table has none.
int16_t OtherSystemUnit(const TUnitsRecord& primary, bool firstInRow) {
  bool previousDiffers = false;
  for (int16_t i = 1; i < 0x7FFF - 128; ++i) {
    TUnitsRecord unit;
    if (!LoadLengthUnit(&unit, i)) return 0;
    const bool differs = IsMetric(unit) != IsMetric(primary);
    if (differs && (firstInRow || previousDiffers)) return i;
    previousDiffers = differs;
  }
  return 0;
}

// Loads into `units` the first table entry from index 1 whose factor (read
// by `factor`) equals `wanted`; with none, the last one loaded stays.
template <class Loader, class Factor>
void LoadUnitWithFactor(TUnitsRecord* units, double wanted, Loader load, Factor factor) {
  for (int16_t i = 1; load(units, i); ++i)
    if (SameFactor(factor(*units), wanted)) return;
}

bool gDualUnitsSwitch = true;

}  // namespace

bool SetUpDefaultUnits() {
  const TDefaultUnitsSetup setup = ReadDefaultUnitsSetup();
  TUnitsRecord primary;
  if (!LoadLengthUnit(&primary, setup.length)) return false;
  LoadAreaUnit(&primary, setup.area);
  LoadVolumeUnit(&primary, setup.volume);
  TUnitsRecord second = primary;
  bool dualUnits = setup.dualUnits;
  if (const int16_t other = OtherSystemUnit(primary, dualUnits)) {
    LoadLengthUnit(&second, other);
    if (!IsMetric(primary) && IsMetricMeasurementSystem()) {
      std::swap(primary, second);
      dualUnits = !dualUnits;
      constexpr double kSquareMetresPerSquareInch = 0.00064516;
      constexpr double kCubicMetresPerCubicInch = 0.000016387064;
      LoadUnitWithFactor(&primary, kSquareMetresPerSquareInch, LoadAreaUnit,
                         [](const TUnitsRecord& u) { return u.areaFactor; });
      LoadUnitWithFactor(&primary, kCubicMetresPerCubicInch, LoadVolumeUnit,
                         [](const TUnitsRecord& u) { return u.volumeFactor; });
    }
  }
  gDualUnitsSwitch = dualUnits;
  TNewDocumentDefaults& defaults = NewDocumentDefaults();
  std::memcpy(defaults.fBlock1, &primary, sizeof defaults.fBlock1);
  std::memcpy(defaults.fBlock2, &second, sizeof defaults.fBlock2);
  return true;
}

bool DefaultDualUnitsSwitch() { return gDualUnitsSwitch; }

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
