#include "model/filing/convert/UnitsConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/values/testing/BuiltUnitTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(UnitsConversion, DenominatorsBecomeExponents) {
  struct Case {
    int32_t in, out;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {10, 1}, {16, 4}, {10000, 4}, {1000, 3}, {64, 6}, {100000000, 8},
               {3, 3}, {20, 20}};
  for (const Case& c : cases) {
    int32_t v = c.in;
    UnitsDenominatorToExponent(&v);
    EXPECT_EQ(v, c.out) << c.in;
  }
}

TEST(UnitsConversion, MetricUnitMarks) {
  for (const char* mark : {"\x01m", "\x01M", "\x02mm", "\x02""cm", "\x02KM", "\x02Km", "\x02Mm"})
    EXPECT_TRUE(IsMetricUnitMark(reinterpret_cast<const unsigned char*>(mark))) << mark + 1;
  for (const char* mark : {"\x02in", "\x02""ft", "\x02""dm", "\x03mmm", "\x03""CMM", "\x00"})
    EXPECT_FALSE(IsMetricUnitMark(reinterpret_cast<const unsigned char*>(mark))) << mark + 1;
}

// A units record of the length factor and 16-bit value at 28, zero
// elsewhere, after FillAreaVolumeUnits.
TUnitsRecord Filled(double length, int16_t feet) {
  std::vector<unsigned char> r(sizeof(TUnitsRecord), 0);
  StoreAt<double>(r.data(), 4, length);
  StoreAt<int16_t>(r.data(), 28, feet);
  FillAreaVolumeUnits(r.data());
  TUnitsRecord units;
  std::memcpy(static_cast<void*>(&units), r.data(), sizeof units);
  return units;
}

std::pair<double, double> Factors(double length, int16_t feet) {
  const TUnitsRecord units = Filled(length, feet);
  const double area = units.areaFactor, volume = units.volumeFactor;
  return {area, volume};
}

TEST(UnitsConversion, AreaAndVolumeFactorsFollowTheLengthUnit) {
  // With no unit resources the chosen factors are stored as they are.
  auto mm = Factors(25.4, 0);
  EXPECT_NEAR(mm.first, 645.16, 645.16 * 1e-4);
  EXPECT_NEAR(mm.second, 16387.064, 16387.064 * 1e-4);
  auto feet = Factors(1, 1);
  EXPECT_NEAR(feet.first, 1.0 / 144, 1e-12);
  EXPECT_NEAR(feet.second, 1.0 / 1728, 1e-12);
  auto inches = Factors(1, 0);
  EXPECT_EQ(inches.first, 1);
  EXPECT_EQ(inches.second, 1);
  auto cm = Factors(2.54, 0);
  EXPECT_DOUBLE_EQ(cm.first, 6.4516);
  auto none = Factors(3.0, 0);
  EXPECT_EQ(none.first, 0);
  EXPECT_EQ(none.second, 0);
}

TEST(UnitsConversion, AreaAndVolumeUnitsComeFromTheUnitTables) {
  BuiltUnitTables tables;
  // The entry of the chosen factor: millimetres get square and cubic
  // millimetres; feet get square and cubic feet. Without one (a length unit of no known
  // family), the default entries 'CCUS' names: square and cubic feet.
  const struct Case {
    double length;
    int16_t feet;
    int16_t area, volume;  // table entries expected
  } cases[] = {{25.4, 0, 6, 5}, {1, 1, 2, 2}, {3.0, 0, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const TUnitsRecord filled = Filled(c.length, c.feet);
    TUnitsRecord expected;
    ASSERT_TRUE(LoadAreaUnit(&expected, c.area));
    EXPECT_EQ(UnitsText(filled.areaName), UnitsText(expected.areaName));
    EXPECT_EQ(UnitsText(filled.areaMark), UnitsText(expected.areaMark));
    EXPECT_EQ(double(filled.areaFactor), double(expected.areaFactor));
    ASSERT_TRUE(LoadVolumeUnit(&expected, c.volume));
    EXPECT_EQ(UnitsText(filled.volumeName), UnitsText(expected.volumeName));
    EXPECT_EQ(double(filled.volumeFactor), double(expected.volumeFactor));
  }
}

TEST(UnitsConversion, OldUnitsRecordCopyTakesTheFirstPrecisionTwice) {
  std::vector<unsigned char> from(116), to(116, 0);
  for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(i);
  StoreAt<int32_t>(from.data(), 106, 16);
  StoreAt<int32_t>(from.data(), 112, 1000);
  CopyOldUnitsRecord(to.data(), from.data());
  EXPECT_EQ(LoadAt<int32_t>(to.data(), 106), 16);
  EXPECT_EQ(LoadAt<int32_t>(to.data(), 112), 16);
  EXPECT_EQ(std::vector<unsigned char>(to.begin(), to.begin() + 106),
            std::vector<unsigned char>(from.begin(), from.begin() + 106));
}

TEST(UnitsConversion, UnitsResourcesOfKindTwoAreTaken) {
  std::vector<unsigned char> data(138, 0);
  StoreAt<int16_t>(data.data(), 0, 7);
  StoreAt<int16_t>(data.data(), 4, 2);
  data[6] = 4;
  std::memcpy(data.data() + 7, "12.0", 4);
  StoreAt<int32_t>(data.data(), 132, 99);
  const unsigned char name[] = "\x0B" "Feet/Inches";
  std::vector<unsigned char> target(124, 0xEE);
  EXPECT_TRUE(MatchUnitsResource(data.data(), long(data.size()), name, target.data()));
  EXPECT_EQ(LoadAt<int16_t>(target.data(), 2), 7);
  EXPECT_EQ(LoadAt<int16_t>(target.data(), 4), 2);
  EXPECT_EQ(LoadAt<double>(target.data(), 6), 12.0);
  EXPECT_EQ(target[14], 11);
  EXPECT_EQ(LoadAt<int32_t>(target.data(), 118), 99);
  StoreAt<int16_t>(data.data(), 4, 3);
  std::vector<unsigned char> untouched(124, 0xEE);
  EXPECT_FALSE(MatchUnitsResource(data.data(), long(data.size()), name, untouched.data()));
  EXPECT_EQ(untouched, std::vector<unsigned char>(124, 0xEE));
  EXPECT_FALSE(MatchUnitsResource(data.data(), 20, name, untouched.data()));
}

}  // namespace
