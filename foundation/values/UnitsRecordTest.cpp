#include "foundation/values/UnitsRecord.h"

#include "foundation/values/testing/BuiltUnitTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(UnitsRecord, LoadsTheBuiltTables) {
  BuiltUnitTables tables;
  TUnitsRecord units;
  units.areaFactor = 7;
  units.volumeFactor = 9;
  ASSERT_TRUE(LoadLengthUnit(&units, 8));
  EXPECT_EQ(UnitsText(units.lengthName), "Meters");
  EXPECT_EQ(UnitsText(units.lengthMark), "m");
  EXPECT_EQ(UnitsText(units.lengthAreaMark), "sq m");
  EXPECT_DOUBLE_EQ(double(units.lengthFactor), 0.0254);
  EXPECT_EQ(units.flags & kUnitsMetric, kUnitsMetric);
  EXPECT_EQ(double(units.areaFactor), 7);  // the length part leaves both factors alone
  EXPECT_EQ(double(units.volumeFactor), 9);
  ASSERT_TRUE(LoadAreaUnit(&units, 2));
  EXPECT_EQ(UnitsText(units.areaName), "Square Feet");
  EXPECT_NEAR(double(units.areaFactor), 1.0 / 144, 1e-15);
  ASSERT_TRUE(LoadVolumeUnit(&units, 7));
  EXPECT_EQ(UnitsText(units.volumeMark), "l");

  const TUnitsRecord before = units;
  EXPECT_FALSE(LoadLengthUnit(&units, 200));
  EXPECT_FALSE(LoadAreaUnit(&units, 200));
  EXPECT_EQ(std::memcmp(&before, &units, sizeof units), 0);

  TUnitsRecord found;
  ASSERT_TRUE(FindLengthUnitByMark("MM", &found));
  EXPECT_DOUBLE_EQ(double(found.lengthFactor), 25.4);
  EXPECT_TRUE(FindAreaUnitByMark("ha", &found));
  EXPECT_FALSE(FindAreaUnitByMark("HA", &found));  // area marks are exact
  EXPECT_FALSE(FindVolumeUnitByMark("pints", &found));
}

TEST(UnitsRecord, DamagedEntriesAreRefused) {
  std::vector<uint8_t> entry(kLengthUnitEntrySize, 0);
  entry[6] = 1;
  entry[7] = '2';
  entry[kLengthEntryMarkOffset] = 2;
  entry[kLengthEntryMarkOffset + 1] = 'x';
  entry[kLengthEntryMarkOffset + 2] = 'y';
  TUnitsRecord record;
  ASSERT_TRUE(UnitsRecordFromTableEntry(entry.data(), entry.size(), "Ex", &record));
  EXPECT_EQ(double(record.lengthFactor), 2);
  EXPECT_EQ(UnitsText(record.lengthMark), "xy");

  const TUnitsRecord before = record;
  EXPECT_FALSE(UnitsRecordFromTableEntry(entry.data(), entry.size() - 1, "Ex", &record));
  entry[kLengthEntryMarkOffset] = 10;  // passes its 10-byte field
  EXPECT_FALSE(UnitsRecordFromTableEntry(entry.data(), entry.size(), "Ex", &record));
  EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);

  std::vector<uint8_t> area(kAreaUnitEntrySize, 0);
  area[0] = 30;  // a factor text longer than its field
  EXPECT_FALSE(AreaUnitFromTableEntry(area.data(), area.size(), "A", &record));
  EXPECT_FALSE(VolumeUnitFromTableEntry(area.data(), 10, "V", &record));
}

}  // namespace
