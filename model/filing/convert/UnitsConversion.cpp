#include "model/filing/convert/UnitsConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/values/UnitsRecord.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr ResType Four(const char (&t)[5]) {
  return (ResType(uint8_t(t[0])) << 24) | (ResType(uint8_t(t[1])) << 16) | (ResType(uint8_t(t[2])) << 8) |
         ResType(uint8_t(t[3]));
}

bool Matches(double a, double b) {
  const double diff = std::fabs(a - b);
  if (diff <= 0.0001) return true;
  const double ma = std::fabs(a), mb = std::fabs(b);
  return ma > 0.0001 && mb > 0.0001 && diff <= 0.0001 * std::max(ma, mb);
}

// Loads area (or volume) table entries 1, 2, ... into the record one after
// the other until the factor that `factor` reads matches `wanted`; false when
// the table runs out first (the last entry loaded stays).
template <class Loader, class Factor>
bool LoadMatchingUnit(TUnitsRecord* units, double wanted, Loader load, Factor factor) {
  if (std::fabs(wanted) <= 1e-13) return false;
  for (int16_t i = 1; i < 0x7FFF - 128 && load(units, i); ++i)
    if (Matches(factor(*units), wanted)) return true;
  return false;
}

}  // namespace

void UnitsDenominatorToExponent(int32_t* value) {
  switch (*value) {
    case 0: case 1: *value = 0; break;
    case 2: case 10: *value = 1; break;
    case 4: case 100: *value = 2; break;
    case 8: case 1000: *value = 3; break;
    case 16: case 10000: *value = 4; break;
    case 32: case 100000: *value = 5; break;
    case 64: case 1000000: *value = 6; break;
    case 10000000: *value = 7; break;
    case 100000000: *value = 8; break;
    default: break;
  }
}

bool IsMetricUnitMark(const unsigned char* mark) {
  if (!mark) return false;
  const int n = mark[0];
  if (n == 1) return mark[1] == 'm' || mark[1] == 'M';
  if (n == 2) {
    const int first = std::toupper(mark[1]), second = std::toupper(mark[2]);
    return (first == 'C' || first == 'K' || first == 'M') && second == 'M';
  }
  return false;
}

void FillAreaVolumeUnits(void* unitsRecord) {
  auto* r = static_cast<unsigned char*>(unitsRecord);
  const double length = LoadAt<double>(r, 4);
  const int16_t feet = LoadAt<int16_t>(r, 28);
  double area = 0, volume = 0;
  if (Matches(length, 1 / 39.370078740157496)) {
    area = 1 / 1550.0031000062002;
    volume = 1 / 61023.744094732305;
  } else if (Matches(length, 2.5399999999999987)) {
    area = 6.4516;
    volume = 16.387063999999995;
  } else if (Matches(length, 1 / 0.0393700787401575)) {
    area = 1 / 0.0015500031000062;
    volume = 1 / 6.1023744094732304e-05;
  } else if (Matches(length, 1) && feet == 0) {
    area = 1;
    volume = 1;
  } else if (Matches(length, 1) || Matches(length, 0.08333333333333333)) {
    area = 0.006944444444444444;
    volume = 0.0005787037037037037;
  }
  TUnitsRecord units;
  std::memcpy(static_cast<void*>(&units), r, sizeof units);
  const TDefaultUnitsSetup defaults = ReadDefaultUnitsSetup();
  // With no entry of the chosen factor, the default entry; with neither, the
  // chosen factor on its own.
  if (!LoadMatchingUnit(&units, area, LoadAreaUnit, [](const TUnitsRecord& u) { return u.areaFactor; }) &&
      !LoadAreaUnit(&units, defaults.area))
    units.areaFactor = area;
  if (!LoadMatchingUnit(&units, volume, LoadVolumeUnit, [](const TUnitsRecord& u) { return u.volumeFactor; }) &&
      !LoadVolumeUnit(&units, defaults.volume))
    units.volumeFactor = volume;
  std::memcpy(r, &units, sizeof units);
}

void CopyOldUnitsRecord(void* destination, const void* source) {
  std::memmove(destination, source, 112);
  StoreAt<int32_t>(destination, 112, LoadAt<int32_t>(source, 106));
}

bool MatchUnitsResource(const unsigned char* data, long size, const unsigned char* name, void* target) {
  if (!data || size < 138) return false;
  if (LoadAt<int16_t>(data, 4) != 2) return false;
  unsigned char units[kUnitsRecordSize101] = {};
  StoreAt<int16_t>(units, 2, LoadAt<int16_t>(data, 0));
  StoreAt<int16_t>(units, 4, LoadAt<int16_t>(data, 4));
  // The units per inch are a text: a length byte and at most 43 characters
  // before the fields at 50.
  const int length = std::min<int>(data[6], 43);
  const std::string text(reinterpret_cast<const char*>(data + 7), size_t(length));
  char* end = nullptr;
  const double perInch = std::strtod(text.c_str(), &end);
  StoreAt<double>(units, 6, std::isfinite(perInch) ? perInch : 0.0);
  if (name) {
    const int n = std::min<int>(name[0], 21);
    units[14] = uint8_t(n);
    std::memcpy(units + 15, name + 1, size_t(n));
  }
  struct Move {
    long to, from, width;
  };
  static constexpr Move kMoves[] = {
      {36, 50, 4},  {40, 54, 4},  {44, 58, 2},  {46, 60, 4},  {50, 64, 4},   {54, 68, 2},   {56, 70, 4},
      {60, 74, 4},  {64, 78, 2},  {66, 80, 2},  {68, 82, 4},  {72, 86, 4},   {76, 90, 4},   {80, 94, 2},
      {82, 96, 4},  {86, 100, 4}, {90, 104, 4}, {94, 108, 4}, {98, 112, 2},  {100, 114, 4}, {104, 118, 4},
      {108, 122, 2}, {110, 124, 4}, {114, 128, 4}, {118, 132, 4}, {122, 136, 2},
  };
  for (const Move& m : kMoves) std::memcpy(units + m.to, data + m.from, size_t(m.width));
  std::memcpy(target, units, sizeof units);
  return true;
}

bool FindReplacementUnits(void* target) {
  for (int id = 129; id < 32767; ++id) {
    Handle h = GetResource(Four("UNIT"), ResID(id));
    if (!h) return false;
    if (!*h) continue;
    ResID rid = 0;
    ResType type = 0;
    unsigned char name[256] = {};
    GetResInfo(h, &rid, &type, name);
    if (MatchUnitsResource(reinterpret_cast<const unsigned char*>(*h), GetHandleSize(h), name, target)) return true;
  }
  return false;
}
