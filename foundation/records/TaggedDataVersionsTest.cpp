#include "foundation/records/TaggedDataVersions.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/records/TaggedDataAccess.h"
#include "model/filing/convert/OldAttributeRecords.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "sdk/callbacks/ObjectListCallbacks.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr OSType kTag = FourCharCode("vpcl");

template <class T>
T At(const void* p, long offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

// A value found through the table alone (the lookups apply the current
// layout, which a downgraded record no longer has).
const char* RawEntry(Handle r, uint16_t key) {
  const char* table = *r + kTaggedRecordTableOffset;
  const uint16_t n = At<uint16_t>(table, 0);
  for (uint16_t i = 0; i < n; ++i)
    if (At<uint16_t>(table, 6 + 6 * i) == key) return table + 6 + At<uint32_t>(table, 8 + 6 * i);
  return nullptr;
}

// Bytes in little- or big-endian order.
struct Bytes {
  bool big = false;
  std::vector<unsigned char> b;
  Bytes& Put(uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b.push_back(uint8_t(v >> (big ? 8 * (width - 1 - i) : 8 * i)));
    return *this;
  }
  Bytes& Raw(std::initializer_list<uint8_t> raw) {
    b.insert(b.end(), raw);
    return *this;
  }
};

// An old 54-byte override element: the value, four and two single bytes, two
// old attribute records, seven 32-bit values; every field tells its element.
void PutOldElement(Bytes& out, int n) {
  out.Put(uint32_t(1000 + n), 4).Raw({uint8_t(10 + n), 11, 12, 13}).Raw({20, 21});
  for (int r = 0; r < 2; ++r) out.Put(uint16_t(0x0102 + 0x100 * r + n), 2).Put(uint16_t(0x0304 + r), 2).Raw({40, 41, 42, uint8_t(1 + r)});
  for (int k = 0; k < 7; ++k) out.Put(uint32_t(0x10000 * (k + 1) + n), 4);
}

class TaggedDataVersionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMemErrorFlag();
    NewObjectNode(144, kRectNode, false, &fObject);
    ASSERT_NE(fObject, nullptr);
  }
  void TearDown() override {
    SetMemoryBudget(-1);
    ClearMemErrorFlag();
    DisposeObjectTree(fObject);
  }

  // A version-0 record of (key, value bytes); all fields in the builder's order.
  Handle MakeOld(bool big, const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& values) {
    Bytes out;
    out.big = big;
    std::vector<uint8_t> data;
    const uint32_t n = uint32_t(values.size());
    out.Raw({0, uint8_t(big ? kTaggedRecordSwapPending : 0)}).Put(kTag, 4).Put(n, 2);
    size_t sizes = 0;
    for (const auto& v : values) sizes += v.second.size();
    out.Put(6 * n + 6 + sizes, 4);
    uint32_t offset = 6 * n + 6;
    for (const auto& [key, v] : values) {
      out.Put(key, 2).Put(offset, 4);
      offset += uint32_t(v.size());
    }
    out.b.insert(out.b.end(), 6, 0);
    for (const auto& v : values) out.b.insert(out.b.end(), v.second.begin(), v.second.end());
    out.b.insert(out.b.end(), 6, 0);
    Handle r = NewAuxRecord(fObject, kTaggedDataAuxType, uint32_t(44 + out.b.size()));
    if (r) std::memcpy(*r + 44, out.b.data(), out.b.size());
    return r;
  }

  ObjectHandle fObject = nullptr;
};

TEST_F(TaggedDataVersionsTest, UpgradeWidensOverridesAndDropsTheTypesOlderVersionsLacked) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    Bytes overrides{big, {}};
    overrides.Put(4, 2).Put(2, 4);
    PutOldElement(overrides, 0);
    PutOldElement(overrides, 1);
    Bytes layers{big, {}};
    layers.Put(9, 2).Put(1, 4);
    layers.b.insert(layers.b.end(), 22, 7);
    Bytes doubles{big, {}};
    doubles.Put(6, 2).Put(1, 4);
    double d = 2.5;
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    doubles.Put(bits, 8);
    Bytes shorts{big, {}};
    shorts.Put(13, 2).Put(1, 4).Put(5, 2);
    Handle r = MakeOld(big, {{1, overrides.b}, {2, layers.b}, {3, doubles.b}, {4, shorts.b}});
    ASSERT_NE(r, nullptr);

    ASSERT_EQ(UpgradeTaggedDataRecord(kTaggedDataUpgradeStep, r), 0);
    EXPECT_EQ(At<uint8_t>(*r, kTaggedRecordVersionOffset), 1);
    EXPECT_EQ(At<uint8_t>(*r, kTaggedRecordFlagsOffset) & kTaggedRecordSwapPending, 0);
    EXPECT_EQ(At<uint32_t>(*r, kTaggedRecordTagOffset), kTag);
    EXPECT_EQ(At<uint16_t>(*r, kTaggedRecordTableOffset), 2);  // types 9 and 13 are gone
    EXPECT_EQ(GetTaggedDataRecordEntry(r, 2), nullptr);
    EXPECT_EQ(GetTaggedDataRecordEntry(r, 4), nullptr);
    const uint32_t total = At<uint32_t>(*r, kTaggedRecordTableOffset + 2);
    EXPECT_EQ(total, 6u + 12u + (6u + 2 * 66u) + 14u);
    EXPECT_EQ(GetHandleByteSize(r), long(kTaggedRecordOverhead + total));

    const char* v = static_cast<const char*>(GetTaggedDataRecordEntry(r, 1));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(GetTaggedValueCount(v), 2u);
    for (int n = 0; n < 2; ++n) {
      const char* e = v + 6 + 66 * n;
      EXPECT_EQ(At<uint32_t>(e, 0), uint32_t(1000 + n));
      EXPECT_EQ(At<int16_t>(e, 4), 10 + n);
      EXPECT_EQ(At<int16_t>(e, 10), 13);
      EXPECT_EQ(At<uint8_t>(e, 12), 100);
      EXPECT_EQ(At<uint8_t>(e, 13), 100);
      EXPECT_EQ(At<uint8_t>(e, 14), 20);
      EXPECT_EQ(At<uint8_t>(e, 15), 21);
      EXPECT_EQ(At<uint16_t>(e, 16), 0);
      for (int a = 0; a < 2; ++a) {
        const char* rec = e + 18 + 10 * a;
        // The 16-bit fields arrive in this machine's order also from a big-endian file.
        EXPECT_EQ(At<uint16_t>(rec, 0), uint16_t(0x0102 + 0x100 * a + n));
        EXPECT_EQ(At<uint16_t>(rec, 2), uint16_t(0x0304 + a));
        // Bytes 14, 15, 17, 16 of the old record, in that order.
        EXPECT_EQ(At<uint8_t>(rec, 4), 40);
        EXPECT_EQ(At<uint8_t>(rec, 5), 41);
        EXPECT_EQ(At<uint8_t>(rec, 6), 1 + a);
        EXPECT_EQ(At<uint8_t>(rec, 7), 42);
        EXPECT_EQ(At<uint16_t>(rec, 8), 0);
      }
      for (int k = 0; k < 7; ++k) EXPECT_EQ(At<uint32_t>(e, 38 + 4 * k), uint32_t(0x10000 * (k + 1) + n));
    }
    const char* dv = static_cast<const char*>(GetTaggedDataRecordEntry(r, 3));
    ASSERT_NE(dv, nullptr);
    EXPECT_EQ(At<double>(dv, 6), 2.5);
    // Upgraded once: a second upgrade changes nothing.
    std::vector<char> before(*r, *r + GetHandleByteSize(r));
    EXPECT_EQ(UpgradeTaggedDataRecord(kTaggedDataUpgradeStep, r), 0);
    EXPECT_EQ(std::vector<char>(*r, *r + GetHandleByteSize(r)), before);
    CB_DeleteObject(r, true);
  }
}

TEST_F(TaggedDataVersionsTest, RecordsWithNothingToWidenOnlyChangeTheirVersion) {
  Bytes doubles;
  doubles.Put(6, 2).Put(0, 4);
  Handle r = MakeOld(false, {{3, doubles.b}});
  ASSERT_NE(r, nullptr);
  std::vector<char> before(*r, *r + GetHandleByteSize(r));
  EXPECT_EQ(UpgradeTaggedDataRecord(139, r), 0);  // another step: untouched
  EXPECT_EQ(std::vector<char>(*r, *r + GetHandleByteSize(r)), before);
  EXPECT_EQ(UpgradeTaggedDataRecord(kTaggedDataUpgradeStep, fObject), 0);  // not a tagged data record
  ASSERT_EQ(UpgradeTaggedDataRecord(kTaggedDataUpgradeStep, r), 0);
  before[kTaggedRecordVersionOffset] = 1;
  EXPECT_EQ(std::vector<char>(*r, *r + GetHandleByteSize(r)), before);
}

TEST_F(TaggedDataVersionsTest, AFailedUpgradeLeavesTheRecordAsItWas) {
  Bytes overrides;
  overrides.Put(4, 2).Put(1, 4);
  PutOldElement(overrides, 0);
  Handle r = MakeOld(false, {{1, overrides.b}});
  ASSERT_NE(r, nullptr);
  std::vector<char> before(*r, *r + GetHandleByteSize(r));
  SetMemoryBudget(GetBytesInUse() + 16);
  EXPECT_EQ(UpgradeTaggedDataRecord(kTaggedDataUpgradeStep, r), -108);
  SetMemoryBudget(-1);
  EXPECT_EQ(std::vector<char>(*r, *r + GetHandleByteSize(r)), before);
}

TEST_F(TaggedDataVersionsTest, DowngradeNarrowsOverridesAndCarriesTheMarkedAttributeRecord) {
  void* value = NewTaggedValue4(2);
  ASSERT_NE(value, nullptr);
  char* e = static_cast<char*>(value) + 6;
  for (int n = 0; n < 2; ++n, e += 66) {
    std::memcpy(e, &(const uint32_t&)(uint32_t(77 + n)), 4);
    const int16_t shorts[4] = {300, -5, 7, 255};
    std::memcpy(e + 4, shorts, 8);
    e[14] = 3;
    e[15] = 4;
    // First record: kind 3 (index 5); second: kind 4 (index 6). Element 1
    // marks only the second one in use.
    const int16_t codes[2] = {3, 4};
    for (int a = 0; a < 2; ++a) {
      std::memcpy(e + 18 + 10 * a, &codes[a], 2);
      const int16_t second = int16_t(50 + a);
      std::memcpy(e + 20 + 10 * a, &second, 2);
      e[22 + 10 * a] = char(60 + a);
      e[25 + 10 * a] = char(n == 1 ? a : 1);
    }
    for (int k = 0; k < 7; ++k) std::memcpy(e + 38 + 4 * k, &(const int32_t&)(int32_t(k * 3 + n)), 4);
  }
  {
    TaggedDataAccess access(fObject, kTag, false);
    ASSERT_TRUE(access.SetData(1, value));
    void* nine = NewTaggedValue9(1);
    ASSERT_TRUE(access.SetData(2, nine));
    std::free(nine);
  }
  std::free(value);
  Handle r = FindTaggedDataRecord(fObject, kTag);
  ASSERT_NE(r, nullptr);
  const long sizeBefore = GetHandleByteSize(r);
  ASSERT_EQ(DowngradeTaggedDataRecord(r), 0);
  EXPECT_EQ(At<uint8_t>(*r, kTaggedRecordVersionOffset), 0);
  EXPECT_EQ(GetHandleByteSize(r), sizeBefore - 24 - (6 + 22) - 6);
  EXPECT_EQ(RawEntry(r, 2), nullptr);  // type 9 is gone
  const char* v = RawEntry(r, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(At<int16_t>(v, 0), 4);
  EXPECT_EQ(At<uint32_t>(v, 2), 2u);
  for (int n = 0; n < 2; ++n) {
    const char* o = v + 6 + 54 * n;
    EXPECT_EQ(At<uint32_t>(o, 0), uint32_t(77 + n));
    EXPECT_EQ(At<uint8_t>(o, 4), 255);
    EXPECT_EQ(At<uint8_t>(o, 5), 0);
    EXPECT_EQ(At<uint8_t>(o, 6), 7);
    EXPECT_EQ(At<uint8_t>(o, 7), 255);
    EXPECT_EQ(At<uint8_t>(o, 8), 3);
    EXPECT_EQ(At<uint8_t>(o, 9), 4);
    const int chosen = n == 1 ? 1 : 0;
    for (int at : {10, 18}) {
      EXPECT_EQ(At<int16_t>(o, at), chosen ? 6 : 5);
      EXPECT_EQ(At<int16_t>(o, at + 2), 50 + chosen);
      EXPECT_EQ(At<uint8_t>(o, at + 4), 60 + chosen);
    }
    EXPECT_EQ(At<uint8_t>(o, 16), n == 1 ? 0 : 1);
    EXPECT_EQ(At<uint8_t>(o, 24), 1);
    for (int zero : {15, 17, 23, 25}) EXPECT_EQ(At<uint8_t>(o, zero), 0);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(At<int32_t>(o, 26 + 4 * k), k * 3 + n);
  }
}

TEST(OldAttributeRecords, IndexesFollowTheKindAndItsBits) {
  struct Case {
    uint16_t code;
    int16_t index;
  } cases[] = {{0, 0},          {1 | 0x80, 1},  {7 | (1 << 10) | 0x100, 2}, {9 | (2 << 10) | 0x80, 1},
               {3, 5},          {10 | 0x380, 5}, {4, 6},                     {12, 7},
               {127, 7},        {2, 3},          {5 | 0x200, 4},             {11, 3}};
  for (const Case& c : cases) EXPECT_EQ(OldAttributeIndex(c.code), c.index) << c.code;
  const uint8_t bytes[4] = {1, 2, 3, 4};
  const TAttributeRecord record = ConvertOldAttributeRecord(MakeOldAttributeRecord(-3, 9, bytes));
  EXPECT_EQ(record.first, -3);
  EXPECT_EQ(record.second, 9);
  EXPECT_EQ(std::memcmp(record.bytes, bytes, 4), 0);
  EXPECT_EQ(record.extra, 0);
}

TEST(TaggedDataVersions, OldOverrideValuesAndNarrowing) {
  void* value = NewOldOverrideValue(3);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(At<int16_t>(value, 0), 4);
  EXPECT_EQ(At<uint32_t>(value, 2), 3u);
  for (int i = 6; i < 6 + 3 * 54; ++i) EXPECT_EQ(static_cast<char*>(value)[i], 0);
  std::free(value);
  const int16_t shorts[4] = {-1, 0, 200, 1000};
  uint8_t out[4] = {9, 9, 9, 9};
  NarrowOverrideShorts(shorts, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 200);
  EXPECT_EQ(out[3], 255);
}

}  // namespace
