// Units of older documents: precision denominators rewritten as exponents,
// the metric test of a unit mark, the area and volume factors that go with a
// length unit, copies of older units records and the units definitions of
// the program's "UNIT" resources.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>

// 0 and 1 become 0, 2 and 10 become 1, 4 and 100 become 2, ... 64 and
// 1000000 become 6, 10000000 becomes 7, 100000000 becomes 8; other values
// stay.
void UnitsDenominatorToExponent(int32_t* value);

// True for "m" and "M", and for two characters C, K or M followed by M in
// either case ("cm", "KM", "mm"). `mark` is length-prefixed.
bool IsMetricUnitMark(const unsigned char* mark);

// Chooses the area and volume factors of a units record (the 220-bytes
// layout of TUnitsRecord, from 122 on: length factor at 4, area at 12,
// volume at 20, the 16-bit value at 28) and loads the matching area and
// volume table entries into it; with no entry matching, the default ones
// that "CCUS" 128 names, and with none of those either, the factors chosen
// are stored as they are.
void FillAreaVolumeUnits(void* unitsRecord);

// Copies a units record of layouts 61 and 88 (116 bytes): bytes 0 to 111, and
// the source's 32-bit value at 106 into 112.
void CopyOldUnitsRecord(void* destination, const void* source);

// Fills a 124-byte units record from a "UNIT" resource's data (`name` is
// the resource's name, length-prefixed) when its units kind is 2; true when
// it was taken.
bool MatchUnitsResource(const unsigned char* data, long size, const unsigned char* name, void* target);

// Walks the "UNIT" resources from 129 upward and copies the first definition
// of units kind 2 into `target`; false when there is none.
bool FindReplacementUnits(void* target);

constexpr long kUnitsRecordSize101 = 124;
constexpr long kUnitsRecordSize = 140;
constexpr long kOldUnitsRecordSize = 116;
