#include "foundation/records/TaggedData.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/records/TaggedDataAccess.h"
#include "foundation/records/TaggedDataOperations.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "sdk/callbacks/ObjectListCallbacks.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr OSType kTagA = FourCharCode("vpdn");
constexpr OSType kTagB = FourCharCode("seli");

template <class T>
T At(const void* p, long offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

// A value made by NewTaggedValue, freed at the end of the scope.
struct Value {
  void* p;
  Value(int type, uint32_t count) : p(NewTaggedValue(type, count)) {}
  explicit Value(void* made) : p(made) {}
  ~Value() { std::free(p); }
  template <class T>
  void Set(long offset, T v) {
    std::memcpy(static_cast<char*>(p) + offset, &v, sizeof v);
  }
};

class TaggedDataTest : public ::testing::Test {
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

  // Tags of the object's tagged data records, in list order.
  std::vector<OSType> RecordTags() {
    std::vector<OSType> tags;
    for (Handle r = CB_FindTaggedAuxData(fObject, kTaggedDataAuxType); r;
         r = FindNextTaggedAuxData(CB_NextObject(r), kTaggedDataAuxType))
      tags.push_back(At<uint32_t>(*r, kTaggedRecordTagOffset));
    return tags;
  }

  void Store(OSType tag, uint16_t key, const Value& v, bool inPlace = false) {
    TaggedDataAccess access(fObject, tag, inPlace);
    access.RemoveData(key);
    ASSERT_TRUE(access.SetData(key, v.p));
  }

  ObjectHandle fObject = nullptr;
};

// ---------------------------------------------------------------------------
// Values.

TEST_F(TaggedDataTest, ValueSizesAndMakers) {
  struct Case {
    int type;
    uint32_t count;
    uint32_t size;
    bool madeByNewTaggedValue;
  } cases[] = {
      {1, 5, 11, true},   {5, 2, 62, true},   {6, 3, 30, true},  {7, 9, 102, true}, {8, 1, 10, true},
      {13, 4, 14, true},  {14, 4, 14, true},  {15, 2, 14, true}, {17, 0, 6, true},  {18, 2, 198, true},
      {4, 1, 72, false},  {9, 2, 50, false},  {10, 1, 14, false}, {11, 1, 62, false}, {12, 2, 18, false},
      {16, 1, 18, false}, {2, 0, 6, false},   {19, 1, 0, false}, {0, 1, 0, false},
  };
  for (const Case& c : cases) {
    Value v(c.type, c.count);
    EXPECT_EQ(v.p != nullptr, c.madeByNewTaggedValue) << c.type;
    if (!v.p) continue;
    EXPECT_EQ(TaggedValueSize(v.p), c.size) << c.type;
    EXPECT_EQ(GetTaggedValueType(v.p), c.type);
  }
  EXPECT_EQ(TaggedValueSize(nullptr), 0u);
  Value four(NewTaggedValue4(2));
  EXPECT_EQ(TaggedValueSize(four.p), 6u + 2 * 66);
  Value sixteen(NewTaggedValue16(3));
  EXPECT_EQ(TaggedValueSize(sixteen.p), 6u + 3 * 12);

  Value transform(kTaggedTransform, 0);
  const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(static_cast<char*>(transform.p) + 2, identity, sizeof identity), 0);
  // A count whose size a record cannot hold is refused.
  EXPECT_EQ(NewTaggedValue(kTaggedTransforms, 0xFFFFFFFFu), nullptr);
}

// ---------------------------------------------------------------------------
// The access object and the record it writes.

TEST_F(TaggedDataTest, FreshRecordStoresKeysInAscendingOrderAfterTheTable) {
  Value bytes(kTaggedBytes, 3);
  std::memcpy(static_cast<char*>(bytes.p) + 6, "xyz", 3);
  Value longs(kTaggedLongs8, 2);
  longs.Set<int32_t>(6, -5);
  {
    TaggedDataAccess access(fObject, kTagA, false);
    ASSERT_TRUE(access.SetData(5, longs.p));
    ASSERT_TRUE(access.SetData(1, bytes.p));
  }
  Handle r = FindTaggedDataRecord(fObject, kTagA);
  ASSERT_NE(r, nullptr);
  const char* p = *r;
  EXPECT_EQ(GetHandleSize(r), 62 + 6 * 3 + 9 + 14);
  EXPECT_EQ(At<uint32_t>(p, 40), kTaggedDataAuxType);
  EXPECT_EQ(At<uint8_t>(p, 44), 1);
  EXPECT_EQ(At<uint8_t>(p, 45), 0);
  EXPECT_EQ(At<uint32_t>(p, 46), kTagA);
  EXPECT_EQ(At<uint16_t>(p, 50), 2);
  EXPECT_EQ(At<uint32_t>(p, 52), 18u + 9 + 14);
  EXPECT_EQ(At<uint16_t>(p, 56), 1);
  EXPECT_EQ(At<uint32_t>(p, 58), 18u);
  EXPECT_EQ(At<uint16_t>(p, 62), 5);
  EXPECT_EQ(At<uint32_t>(p, 64), 27u);
  EXPECT_EQ(GetTaggedDataEntry(fObject, kTagA, 1), *r + 74);
  EXPECT_EQ(std::string(*r + 80, 3), "xyz");
  EXPECT_EQ(At<int32_t>(GetTaggedDataEntry(fObject, kTagA, 5), 6), -5);
  EXPECT_EQ(GetTaggedDataRecordTag(r), kTagA);
  EXPECT_EQ(GetTaggedDataEntry(fObject, kTagA, 2), nullptr);
  EXPECT_EQ(GetTaggedDataEntry(fObject, kTagB, 1), nullptr);
  EXPECT_EQ(GetTaggedDataEntry(nullptr, kTagA, 1), nullptr);

  // A new access object loads what was written.
  TaggedDataAccess again(fObject, kTagA, true);
  ASSERT_NE(again.GetData(1), nullptr);
  EXPECT_EQ(std::memcmp(again.GetData(1), bytes.p, 9), 0);
  EXPECT_EQ(again.GetData(3), nullptr);
}

TEST_F(TaggedDataTest, ReplaceModeRewritesAtTheEndAndRewriteInPlaceKeepsThePlace) {
  Value v(kTaggedDoubles, 1);
  Store(kTagA, 1, v);
  Store(kTagB, 1, v);
  ASSERT_EQ(RecordTags(), (std::vector<OSType>{kTagA, kTagB}));

  Handle before = FindTaggedDataRecord(fObject, kTagA);
  { TaggedDataAccess unchanged(fObject, kTagA, true); }
  EXPECT_EQ(FindTaggedDataRecord(fObject, kTagA), before);
  EXPECT_EQ(RecordTags(), (std::vector<OSType>{kTagA, kTagB}));

  { TaggedDataAccess unchanged(fObject, kTagA, false); }  // still written back
  EXPECT_EQ(RecordTags(), (std::vector<OSType>{kTagB, kTagA}));
  EXPECT_FALSE(IsLiveHandle(before));
  EXPECT_NE(GetTaggedDataEntry(fObject, kTagA, 1), nullptr);
}

TEST_F(TaggedDataTest, ClearingDeletesInReplaceModeAndEmptiesInPlace) {
  Value v(kTaggedLongs15, 2);
  Store(kTagA, 1, v);
  Store(kTagB, 1, v);
  Handle b = FindTaggedDataRecord(fObject, kTagB);
  {
    TaggedDataAccess access(fObject, kTagB, true);
    access.ClearData();
  }
  ASSERT_EQ(FindTaggedDataRecord(fObject, kTagB), b);
  EXPECT_EQ(GetHandleSize(b), 68);
  EXPECT_EQ(At<uint16_t>(*b, 50), 0);
  EXPECT_EQ(At<uint32_t>(*b, 52), 6u);

  {
    TaggedDataAccess access(fObject, kTagA, false);
    access.ClearData();
  }
  EXPECT_EQ(FindTaggedDataRecord(fObject, kTagA), nullptr);
  EXPECT_EQ(RecordTags(), (std::vector<OSType>{kTagB}));
}

TEST_F(TaggedDataTest, SetDataRefusesPresentKeysAndUnknownTypes) {
  Value first(kTaggedLongs8, 1), second(kTaggedLongs8, 3);
  first.Set<int32_t>(6, 11);
  TaggedDataAccess access(fObject, kTagA, false);
  ASSERT_TRUE(access.SetData(4, first.p));
  EXPECT_FALSE(access.SetData(4, second.p));
  EXPECT_EQ(At<int32_t>(access.GetData(4), 6), 11);
  EXPECT_EQ(GetTaggedValueCount(access.GetData(4)), 1u);
  int16_t unknown[3] = {42, 0, 0};
  EXPECT_FALSE(access.SetData(5, unknown));
  EXPECT_FALSE(access.SetData(6, nullptr));
  EXPECT_EQ(access.GetData(5), nullptr);
  access.RemoveData(4);
  EXPECT_TRUE(access.SetData(4, second.p));  // replacing is remove, then set
}

TEST_F(TaggedDataTest, AChangedCountInACopyDoesNotWidenWhatIsWritten) {
  Value v(kTaggedLongs8, 1);
  v.Set<int32_t>(6, 9);
  {
    TaggedDataAccess access(fObject, kTagA, false);
    ASSERT_TRUE(access.SetData(1, v.p));
    uint32_t huge = 1000;
    std::memcpy(static_cast<char*>(access.GetData(1)) + 2, &huge, 4);
  }
  Handle r = FindTaggedDataRecord(fObject, kTagA);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetHandleSize(r), 62 + 12 + 10);
  EXPECT_EQ(GetTaggedDataEntry(fObject, kTagA, 1), nullptr);  // claims more than its entry holds
}

TEST_F(TaggedDataTest, FailedWriteBackKeepsTheOldRecordAndTheDestructorDoesNotThrow) {
  Value small(kTaggedDoubles, 1);
  small.Set<double>(6, 2.5);
  Store(kTagA, 1, small);
  Handle old = FindTaggedDataRecord(fObject, kTagA);
  Value big(kTaggedDoubles, 500);

  {
    TaggedDataAccess access(fObject, kTagA, false);
    access.RemoveData(1);
    ASSERT_TRUE(access.SetData(1, big.p));
    SetMemoryBudget(GetBytesInUse() + 100);
    try {
      access.Flatten();
      ADD_FAILURE() << "no exception";
    } catch (const TKVDataMapException& e) {
      EXPECT_STREQ(e.what(), "TaggedDataAccess::Flatten Failure\n");
    }
  }  // the destructor's second attempt fails quietly
  EXPECT_TRUE(GetMemErrorFlag());
  SetMemoryBudget(-1);
  ASSERT_EQ(FindTaggedDataRecord(fObject, kTagA), old);
  ASSERT_NE(GetTaggedDataEntry(fObject, kTagA, 1), nullptr);
  EXPECT_EQ(At<double>(GetTaggedDataEntry(fObject, kTagA, 1), 6), 2.5);

  // Rewrite in place that cannot grow also keeps the record as it was.
  {
    TaggedDataAccess access(fObject, kTagA, true);
    access.RemoveData(1);
    ASSERT_TRUE(access.SetData(1, big.p));
    SetMemoryBudget(GetBytesInUse() + 100);
  }
  SetMemoryBudget(-1);
  ASSERT_NE(GetTaggedDataEntry(fObject, kTagA, 1), nullptr);
  EXPECT_EQ(At<double>(GetTaggedDataEntry(fObject, kTagA, 1), 6), 2.5);
}

// ---------------------------------------------------------------------------
// Records from outside.

// Builds a record's bytes from offset 44: version, flags, tag, table, values.
// `big` writes the multi-byte fields of the header and table big-endian; the
// values are given as they are to be stored.
struct RecordBuilder {
  bool big = false;
  std::vector<unsigned char> bytes;

  void Put(uint64_t v, int width) {
    for (int i = 0; i < width; ++i) {
      int shift = big ? 8 * (width - 1 - i) : 8 * i;
      bytes.push_back(static_cast<unsigned char>(v >> shift));
    }
  }
  void PutDouble(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    Put(u, 8);
  }

  // Makes the record on the object from (key, value bytes) pairs; count and
  // total may be forced.
  Handle Make(ObjectHandle object, OSType tag, const std::vector<std::pair<uint16_t, std::vector<unsigned char>>>& values,
              long forceCount = -1, long forceTotal = -1) {
    std::vector<unsigned char> data;
    std::vector<uint32_t> offsets;
    uint32_t n = uint32_t(values.size());
    for (const auto& [key, v] : values) {
      offsets.push_back(6 * n + 6 + uint32_t(data.size()));
      data.insert(data.end(), v.begin(), v.end());
    }
    bytes.clear();
    bytes.push_back(1);
    bytes.push_back(big ? kTaggedRecordSwapPending : 0);
    Put(tag, 4);
    Put(forceCount >= 0 ? uint64_t(forceCount) : n, 2);
    Put(forceTotal >= 0 ? uint64_t(forceTotal) : 6 * n + 6 + data.size(), 4);
    for (uint32_t i = 0; i < n; ++i) {
      Put(values[i].first, 2);
      Put(offsets[i], 4);
    }
    bytes.insert(bytes.end(), 6, 0);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), 6, 0);
    Handle r = NewAuxRecord(object, kTaggedDataAuxType, uint32_t(44 + bytes.size()));
    if (r) std::memcpy(*r + 44, bytes.data(), bytes.size());
    return r;
  }
};

// A value in big-endian order.
std::vector<unsigned char> BigValue(int16_t type, std::initializer_list<std::pair<uint64_t, int>> fields) {
  RecordBuilder b;
  b.big = true;
  b.Put(uint16_t(type), 2);
  for (auto [v, w] : fields) b.Put(v, w);
  return b.bytes;
}

uint64_t Bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

TEST_F(TaggedDataTest, BigEndianRecordIsConvertedOnceOnFirstLookup) {
  RecordBuilder b;
  b.big = true;
  std::vector<unsigned char> transform;
  {
    std::vector<std::pair<uint64_t, int>> f;
    for (int i = 0; i < 12; ++i) f.push_back({Bits(i + 0.5), 8});
    f.push_back({0, 4});
    transform = BigValue(7, {});
    auto rest = RecordBuilder{true, {}};
    for (auto [v, w] : f) rest.Put(v, w);
    transform.insert(transform.end(), rest.bytes.begin(), rest.bytes.end());
  }
  // Type 11: 32-bit, two bytes kept as they are, six doubles, 16-bit.
  std::vector<unsigned char> eleven = BigValue(11, {{1, 4}, {0x01020304, 4}, {0xAB, 1}, {0xCD, 1}});
  {
    RecordBuilder rest{true, {}};
    for (int i = 0; i < 6; ++i) rest.PutDouble(-i - 0.25);
    rest.Put(0x0BAD, 2);
    eleven.insert(eleven.end(), rest.bytes.begin(), rest.bytes.end());
  }
  Handle r = b.Make(fObject, kTagA,
                    {{9, BigValue(8, {{2, 4}, {0x01020304, 4}, {uint32_t(-2), 4}})},
                     {3, BigValue(6, {{1, 4}, {Bits(1.5), 8}})},
                     {4, BigValue(5, {{1, 4}, {Bits(1), 8}, {Bits(2), 8}, {Bits(3), 8}, {0x0200, 2}, {7, 2}})},
                     {7, transform},
                     {1, BigValue(1, {{3, 4}, {'x', 1}, {'y', 1}, {'z', 1}})},
                     {11, eleven},
                     {14, BigValue(14, {{2, 4}, {0x0102, 2}, {0x0304, 2}})}});
  ASSERT_NE(r, nullptr);

  const char* v8 = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 9));
  ASSERT_NE(v8, nullptr);
  EXPECT_EQ(At<uint8_t>(*r, kTaggedRecordFlagsOffset) & kTaggedRecordSwapPending, 0);
  EXPECT_EQ(GetTaggedDataRecordTag(r), kTagA);
  EXPECT_EQ(At<int16_t>(v8, 0), 8);
  EXPECT_EQ(At<uint32_t>(v8, 2), 2u);
  EXPECT_EQ(At<uint32_t>(v8, 6), 0x01020304u);
  EXPECT_EQ(At<int32_t>(v8, 10), -2);

  // A second lookup reads the same, converted values.
  for (int pass = 0; pass < 2; ++pass) {
    const char* d = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 3));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(At<double>(d, 6), 1.5);
    const char* pt = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 4));
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(At<double>(pt, 6), 1.0);
    EXPECT_EQ(At<double>(pt, 22), 3.0);
    EXPECT_EQ(At<uint16_t>(pt, 30), kPointFirstFlag);
    EXPECT_EQ(At<int16_t>(pt, 32), 7);
    const char* t = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 7));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(At<int16_t>(t, 0), 7);
    EXPECT_EQ(At<double>(t, 2), 0.5);
    EXPECT_EQ(At<double>(t, 2 + 11 * 8), 11.5);
    const char* bytes = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 1));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes + 6, 3), "xyz");
    const char* e = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 11));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(At<uint32_t>(e, 6), 0x01020304u);
    EXPECT_EQ(At<uint8_t>(e, 10), 0xAB);
    EXPECT_EQ(At<uint8_t>(e, 11), 0xCD);
    EXPECT_EQ(At<double>(e, 12), -0.25);
    EXPECT_EQ(At<double>(e, 12 + 5 * 8), -5.25);
    EXPECT_EQ(At<uint16_t>(e, 60), 0x0BAD);
    // Two-byte units of type 14 keep their stored bytes; only the count turns.
    const char* u = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 14));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(At<uint32_t>(u, 2), 2u);
    EXPECT_EQ(At<uint8_t>(u, 6), 0x01);
    EXPECT_EQ(At<uint8_t>(u, 7), 0x02);
  }
}

TEST_F(TaggedDataTest, ExplicitConversionSkipsOlderLayoutAndConvertsOnce) {
  RecordBuilder b;
  b.big = true;
  Handle r = b.Make(fObject, kTagA, {{2, BigValue(13, {{1, 4}, {0x0102, 2}})}});
  ASSERT_NE(r, nullptr);
  (*r)[kTaggedRecordVersionOffset] = 0;
  SwapTaggedDataRecord(r);  // the older layout has its own conversion
  EXPECT_EQ(At<uint8_t>(*r, kTaggedRecordFlagsOffset), kTaggedRecordSwapPending);
  (*r)[kTaggedRecordVersionOffset] = 1;
  SwapTaggedDataRecord(r);
  SwapTaggedDataRecord(r);
  EXPECT_EQ(At<uint8_t>(*r, kTaggedRecordFlagsOffset), 0);
  const char* v = static_cast<const char*>(GetTaggedDataRecordEntry(r, 2));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(At<uint16_t>(v, 6), 0x0102);

  // Lookups convert a pending record by the current layout whatever its
  // version byte says.
  Handle old = b.Make(fObject, kTagB, {{2, BigValue(13, {{1, 4}, {0x0304, 2}})}});
  ASSERT_NE(old, nullptr);
  (*old)[kTaggedRecordVersionOffset] = 0;
  v = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagB, 2));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(At<uint16_t>(v, 6), 0x0304);
  EXPECT_EQ(At<uint8_t>(*old, kTaggedRecordFlagsOffset), 0);
}

TEST_F(TaggedDataTest, DamagedRecordsReadAsEmptyOrWithoutTheDamagedValue) {
  std::vector<unsigned char> good = {13, 0, 1, 0, 0, 0, 0x34, 0x12};  // little-endian type 13, count 1, 0x1234
  std::vector<unsigned char> tooLong = {8, 0, 9, 0, 0, 0, 1, 0, 0, 0};  // claims 9 longs, holds 1
  struct Case {
    const char* what;
    bool big;
    long count, total;
    bool readsEmpty;
  } cases[] = {
      {"sound", false, -1, -1, false},
      {"count past the end", false, 40, -1, true},
      {"total past the end", false, -1, 4000, true},
      {"total inside the table", false, -1, 6, true},
      {"foreign count past the end", true, 40, -1, true},
  };
  for (const Case& c : cases) {
    ObjectHandle obj = nullptr;
    NewObjectNode(144, kRectNode, false, &obj);
    RecordBuilder b;
    b.big = c.big;
    std::vector<unsigned char> value = good;
    if (c.big) value = BigValue(13, {{1, 4}, {0x1234, 2}});
    Handle r = b.Make(obj, kTagA, {{1, value}, {2, tooLong}}, c.count, c.total);
    ASSERT_NE(r, nullptr) << c.what;
    std::vector<char> before(*r, *r + GetHandleSize(r));
    const char* v = static_cast<const char*>(GetTaggedDataEntry(obj, kTagA, 1));
    EXPECT_EQ(v == nullptr, c.readsEmpty) << c.what;
    if (v) {
      EXPECT_EQ(At<uint16_t>(v, 6), 0x1234) << c.what;
    }
    EXPECT_EQ(GetTaggedDataEntry(obj, kTagA, 2), nullptr) << c.what;  // passes its entry
    if (!c.big) {
      EXPECT_EQ(std::vector<char>(*r, *r + GetHandleSize(r)), before) << c.what;
    }
    {
      TaggedDataAccess access(obj, kTagA, true);
      EXPECT_EQ(access.GetData(1) == nullptr, c.readsEmpty) << c.what;
      EXPECT_EQ(access.GetData(2), nullptr) << c.what;
    }
    DisposeObjectTree(obj);
  }
}

// ---------------------------------------------------------------------------
// Operations offered to plug-ins.

TEST_F(TaggedDataTest, ElementAccessIsBoundedByCountAndByTheStoredValue) {
  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedDoubles, 2, 3));
  uint32_t count = 99;
  EXPECT_TRUE(GetTaggedDataCount(fObject, kTagA, kTaggedDoubles, 2, &count));
  EXPECT_EQ(count, 3u);
  double d = 4.25;
  EXPECT_TRUE(SetTaggedDataElement(fObject, kTagA, kTaggedDoubles, 2, 2, &d));
  void* p = nullptr;
  ASSERT_TRUE(GetTaggedDataElement(fObject, kTagA, kTaggedDoubles, 2, 2, &p));
  EXPECT_EQ(At<double>(p, 0), 4.25);
  EXPECT_FALSE(GetTaggedDataElement(fObject, kTagA, kTaggedDoubles, 2, 3, &p));
  EXPECT_FALSE(GetTaggedDataElement(fObject, kTagA, kTaggedDoubles, 2, -1, &p));
  EXPECT_FALSE(SetTaggedDataElement(fObject, kTagA, kTaggedDoubles, 2, 3, &d));
  EXPECT_FALSE(GetTaggedDataElement(fObject, kTagA, kTaggedPoints, 2, 0, &p));  // not served
  EXPECT_FALSE(GetTaggedDataCount(fObject, kTagA, kTaggedPoints, 2, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(GetTaggedDataCount(fObject, kTagA, kTaggedDoubles, 9, &count));
  EXPECT_FALSE(GetTaggedDataElement(nullptr, kTagA, kTaggedDoubles, 2, 0, &p));

  // Named as a larger type, the stored count would reach past the value.
  std::vector<char> transform(96, 1);
  EXPECT_FALSE(GetTaggedDataElement(fObject, kTagA, kTaggedTransforms, 2, 1, &p));
  EXPECT_FALSE(SetTaggedDataElement(fObject, kTagA, kTaggedTransforms, 2, 0, transform.data()));
  EXPECT_FALSE(SetTaggedDataElement(fObject, kTagA, kTaggedTransform, 2, 0, transform.data()));
  EXPECT_TRUE(GetTaggedDataCount(fObject, kTagA, kTaggedTransform, 2, &count));
  EXPECT_EQ(count, 1u);

  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedTransform, 7, 0));
  EXPECT_TRUE(SetTaggedDataElement(fObject, kTagA, kTaggedTransform, 7, 0, transform.data()));
  ASSERT_TRUE(GetTaggedDataElement(fObject, kTagA, kTaggedTransform, 7, 0, &p));
  EXPECT_EQ(std::memcmp(p, transform.data(), 96), 0);
  EXPECT_FALSE(GetTaggedDataElement(fObject, kTagA, kTaggedTransform, 7, 1, &p));
}

TEST_F(TaggedDataTest, Type14AddressesStayInMemory) {
  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedUnits14, 3, 4));
  int target = 0;
  EXPECT_TRUE(SetTaggedDataElement(fObject, kTagA, kTaggedUnits14, 3, 0, &target));
  EXPECT_EQ(GetTaggedDataAddress(fObject, kTagA, 3), &target);
  const char* v = static_cast<const char*>(GetTaggedDataEntry(fObject, kTagA, 3));
  ASSERT_NE(v, nullptr);
  for (int i = 6; i < 14; ++i) EXPECT_EQ(v[i], 0) << i;  // nothing address-like in the record
  void* p = &target;
  EXPECT_TRUE(GetTaggedDataElement(fObject, kTagA, kTaggedUnits14, 3, 0, &p));
  EXPECT_EQ(p, &target);  // left alone
  // Too short to have held the address: refused.
  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedUnits14, 4, 1));
  EXPECT_FALSE(SetTaggedDataElement(fObject, kTagA, kTaggedUnits14, 4, 0, &target));
  EXPECT_TRUE(RemoveTaggedDataValue(fObject, kTagA, kTaggedUnits14, 3));
  EXPECT_EQ(GetTaggedDataAddress(fObject, kTagA, 3), nullptr);
}

TEST_F(TaggedDataTest, CreateReplacesAndRemoveOperations) {
  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedBytes, 1, 4));
  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedLongs17, 2, 1));
  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagA, kTaggedBytes, 1, 8));  // replaces
  uint32_t count = 0;
  EXPECT_TRUE(GetTaggedDataCount(fObject, kTagA, kTaggedBytes, 1, &count));
  EXPECT_EQ(count, 8u);

  // Type 4 cannot be made here: the old value goes all the same.
  EXPECT_FALSE(CreateTaggedDataValue(fObject, kTagA, kTaggedOverrides, 1, 1));
  EXPECT_EQ(GetTaggedDataEntry(fObject, kTagA, 1), nullptr);
  EXPECT_NE(GetTaggedDataEntry(fObject, kTagA, 2), nullptr);

  EXPECT_FALSE(RemoveTaggedDataValue(fObject, kTagA, 0, 1));
  EXPECT_TRUE(RemoveTaggedDataValue(fObject, kTagA, 0, 2));
  EXPECT_EQ(FindTaggedDataRecord(fObject, kTagA), nullptr);  // the last value took the record with it

  ASSERT_TRUE(CreateTaggedDataValue(fObject, kTagB, kTaggedShorts, 1, 1));
  EXPECT_FALSE(RemoveTaggedDataContainer(fObject, kTagA));
  EXPECT_TRUE(RemoveTaggedDataContainer(fObject, kTagB));
  EXPECT_EQ(FindTaggedDataRecord(fObject, kTagB), nullptr);
  EXPECT_FALSE(CreateTaggedDataValue(nullptr, kTagA, kTaggedBytes, 1, 1));
}

TEST_F(TaggedDataTest, PointListFromACallback) {
  struct Calls {
    int n = 0;
  } calls;
  auto fill = [](void* context, long index, double point[3], bool* first, bool* second, int16_t* value,
                 void* userData) {
    ++static_cast<Calls*>(context)->n;
    EXPECT_EQ(userData, nullptr);
    if (index == 1) {
      point[0] = 10;
      *first = true;
      *second = true;
      *value = -3;
    }
  };
  ASSERT_TRUE(CreatePointDataList(fObject, 2, fill, nullptr, &calls));
  EXPECT_EQ(calls.n, 2);
  const char* v = static_cast<const char*>(GetTaggedDataEntry(fObject, kPointDataOwnerTag, kPointDataKey));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(GetTaggedValueType(v), kTaggedPoints);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At<double>(v, 6 + 8 * i), 1e100);  // left untouched
  EXPECT_EQ(At<uint16_t>(v, 6 + 24), 0);
  EXPECT_EQ(At<double>(v, 6 + 28), 10.0);
  EXPECT_EQ(At<double>(v, 6 + 28 + 8), 1e100);
  EXPECT_EQ(At<uint16_t>(v, 6 + 28 + 24), kPointFirstFlag | kPointSecondFlag);
  EXPECT_EQ(At<int16_t>(v, 6 + 28 + 26), -3);

  const double pt[3] = {1, 2, 3};
  EXPECT_TRUE(SetPointDataElement(fObject, 0, pt, false, true, 5));
  EXPECT_EQ(At<double>(v, 6 + 16), 3.0);
  EXPECT_EQ(At<uint16_t>(v, 6 + 24), kPointSecondFlag);
  EXPECT_FALSE(SetPointDataElement(fObject, 2, pt, false, false, 0));
  EXPECT_TRUE(CreatePointDataList(fObject, 3, nullptr, nullptr, nullptr));
  EXPECT_TRUE(RemovePointDataList(fObject));
  EXPECT_FALSE(RemovePointDataList(fObject));
}

}  // namespace
