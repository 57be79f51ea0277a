// A document's units record (primary or secondary units: the length unit
// with its marks and display options, the area and volume units, the angle
// unit) and the unit tables of the resource files that records are loaded
// from: 'UNIT' (lengths), 'UNT2' (areas) and 'UNT3' (volumes), numbered
// from 129 without gaps.
//
// The record is copied whole into undo state and compared byte by byte, so
// its layout is fixed: 220 bytes with 2-byte packing. The table entries are
// big-endian, as every resource is.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 2)
struct TUnitsRecord {
  // Rounding of decimal display: 0 none, 1 quarter steps with one more
  // digit, 2 steps of five in the last digit.
  uint8_t roundingStyle = 0;
  uint8_t alternateRoundingStyle = 0;
  int16_t angleUnit = 0;          // 0 degrees, 1 radians, 2 gradians
  double lengthFactor = 1.0;      // length units per inch
  double areaFactor = 1.0;        // area units per square inch
  double volumeFactor = 1.0;      // volume units per cubic inch
  int16_t displayKind = 0;        // the unit's code: 2 feet and inches, 0 a custom unit
  uint8_t lengthName[22] = {};    // length-prefixed
  uint8_t lengthMark[10] = {};     // for feet and inches, the inch mark
  uint8_t footMark[10] = {};
  uint8_t feetSeparator[10] = {};  // between feet and inches when asked for
  int16_t tableValue82 = 0;
  uint8_t lengthAreaMark[14] = {};
  int32_t areaDivisor = 1;
  uint8_t lengthVolumeMark[14] = {};
  int32_t volumeDivisor = 1;
  int32_t decimalPrecision = 0;
  uint16_t flags = 0;
  int32_t secondDecimalPrecision = 0;
  int32_t secondFractionExponent = 0;
  int32_t fractionExponent = 0;  // fractions in 2 to this power
  int16_t tableValue138 = 0;
  uint8_t areaName[22] = {};
  uint8_t areaMark[14] = {};
  int32_t areaPrecision = 0;
  uint8_t volumeName[22] = {};
  uint8_t volumeMark[14] = {};
  int32_t volumePrecision = 0;
};
#pragma pack(pop)
static_assert(sizeof(TUnitsRecord) == 220);
static_assert(offsetof(TUnitsRecord, lengthFactor) == 4);
static_assert(offsetof(TUnitsRecord, lengthName) == 30);
static_assert(offsetof(TUnitsRecord, lengthMark) == 52);
static_assert(offsetof(TUnitsRecord, lengthAreaMark) == 84);
static_assert(offsetof(TUnitsRecord, areaDivisor) == 98);
static_assert(offsetof(TUnitsRecord, lengthVolumeMark) == 102);
static_assert(offsetof(TUnitsRecord, flags) == 124);
static_assert(offsetof(TUnitsRecord, fractionExponent) == 134);
static_assert(offsetof(TUnitsRecord, areaName) == 140);
static_assert(offsetof(TUnitsRecord, areaMark) == 162);
static_assert(offsetof(TUnitsRecord, areaPrecision) == 176);
static_assert(offsetof(TUnitsRecord, volumeName) == 180);
static_assert(offsetof(TUnitsRecord, volumePrecision) == 216);

// Flag bits of TUnitsRecord::flags.
enum : uint16_t {
  kUnitsMetric = 0x0001,
  kUnitsSecondFractionStyle = 0x0002,
  kUnitsFractional = 0x0004,
  kUnitsCustomLength = 0x0008,
  kUnitsKeepTrailingZeros = 0x0020,
  kUnitsKeepLeadingZero = 0x0040,
  kUnitsShowMark = 0x0080,
};
// Flag 0x0002 without 0x0004 in the length formatter: show decimals when a
// value is not an exact fraction.
constexpr uint16_t kUnitsDecimalsWhenInexact = 0x0002;
constexpr int16_t kDisplayFeetAndInches = 2;

// The first byte of the length part that is not the area and volume parts.
constexpr size_t kUnitsLengthPartSize = 140;
constexpr ResID kFirstUnitId = 129;
constexpr size_t kLengthUnitEntrySize = 138;
constexpr size_t kAreaUnitEntrySize = 62;
constexpr size_t kLengthEntryMarkOffset = 50;
constexpr size_t kAreaEntryMarkOffset = 44;

// Fills a record from a 'UNIT' table entry and its resource name. False when
// the entry is shorter than its layout or a text in it passes its field.
bool UnitsRecordFromTableEntry(const uint8_t* entry, size_t size, const std::string& name, TUnitsRecord* record);
// The same for 'UNT2' (area) and 'UNT3' (volume) entries, which fill only the
// area or volume fields.
bool AreaUnitFromTableEntry(const uint8_t* entry, size_t size, const std::string& name, TUnitsRecord* record);
bool VolumeUnitFromTableEntry(const uint8_t* entry, size_t size, const std::string& name, TUnitsRecord* record);

// Loads table entry `index` (resource 128 + index) over the length part of
// the record, keeping its area and volume factors; false, and the record
// unchanged, when the entry is missing or damaged.
bool LoadLengthUnit(TUnitsRecord* record, int16_t index);
bool LoadAreaUnit(TUnitsRecord* record, int16_t index);
bool LoadVolumeUnit(TUnitsRecord* record, int16_t index);

// The units new documents start in, from the 'CCUS' 128 resource: the
// length, area and volume table indices (big-endian 16-bit values at 0, 2
// and 4) and the dual-units switch (byte 50). Without the resource, or where
// it is too short: feet and inches, square feet, cubic feet, switch on.
struct TDefaultUnitsSetup {
  int16_t length = 2, area = 2, volume = 2;
  bool dualUnits = true;
};
TDefaultUnitsSetup ReadDefaultUnitsSetup();

// The first table entry (from 129 up to the first missing id) whose mark
// equals `mark`, read into `definition`. Length marks compare without regard
// to ASCII case; area and volume marks exactly, after leading blanks and tabs
// of the entry's mark are removed. False when none matches.
bool FindLengthUnitByMark(const std::string& mark, TUnitsRecord* definition);
bool FindAreaUnitByMark(const std::string& mark, TUnitsRecord* definition);
bool FindVolumeUnitByMark(const std::string& mark, TUnitsRecord* definition);

// A length-prefixed field as a string, and a string into a field of
// `capacity` bytes (length byte included), cut to fit.
std::string UnitsText(const uint8_t* field);
void SetUnitsText(uint8_t* field, size_t capacity, const std::string& text);
// Marks without their leading blanks and tabs.
std::string TrimLeadingBlanks(const std::string& text);
