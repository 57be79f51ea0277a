#include "foundation/files/HandleArrays.h"

#include "foundation/memory/HandleMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A block laid out as: 2 bytes, the 16-bit count at offset 2, 2 more header
// bytes, then 32-bit elements.
constexpr uint32_t kHeader = 6;
constexpr uint32_t kCountAt = 2;

int16_t StoredCount16(Handle h, uint32_t at = kCountAt) {
  int16_t v;
  std::memcpy(&v, *h + at, sizeof v);
  return v;
}

uint32_t StoredCount32(Handle h, uint32_t at = 0) {
  uint32_t v;
  std::memcpy(&v, *h + at, sizeof v);
  return v;
}

Handle MakeBlock16(int16_t storedCount, long elementBytes) {
  Handle h = NewHandleClear(kHeader + elementBytes);
  std::memcpy(*h + kCountAt, &storedCount, sizeof storedCount);
  return h;
}

std::vector<int32_t> Elements(const TSmallArrayHandler& a) {
  std::vector<int32_t> out;
  for (long i = 0; i < a.fCount; ++i) {
    int32_t v;
    std::memcpy(&v, a.GetElementPtr(i), sizeof v);
    out.push_back(v);
  }
  return out;
}

std::vector<int32_t> Elements(const THandleArray32& a) {
  std::vector<int32_t> out;
  for (long i = 0; i < long(a.fCount); ++i) {
    int32_t v;
    std::memcpy(&v, a.GetElementPtr(i), sizeof v);
    out.push_back(v);
  }
  return out;
}

int CompareInt32(const void* a, const void* b) {
  int32_t x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return (x > y) - (x < y);
}

TEST(SmallArrayHandler, AttachedMinusOneCountStartsEmptyAndStoresZeroAfterAppend) {
  Handle h = MakeBlock16(-1, 0);
  TSmallArrayHandler a;
  ASSERT_TRUE(a.Attach(h, 4, kHeader, kCountAt, true));
  EXPECT_EQ(a.fCount, 0);
  EXPECT_EQ(a.fOwnsHandle, 0);
  int32_t v = 77;
  ASSERT_TRUE(a.Append(&v));
  EXPECT_EQ(StoredCount16(h), 0);
  EXPECT_EQ(GetHandleSize(h), long(kHeader + 4));  // attached arrays grow exactly
  EXPECT_EQ(Elements(a), std::vector<int32_t>{77});
  a.Free();  // attached: leaves the handle alone
  EXPECT_TRUE(IsLiveHandle(h));
  DisposeHandle(h);
}

TEST(SmallArrayHandler, OwnedGrowthWithAndWithoutSteps) {
  for (bool steps : {true, false}) {
    TSmallArrayHandler a(4, kHeader, kCountAt, false, 8, steps);
    ASSERT_NE(a.fHandle, nullptr);
    EXPECT_EQ(a.fOwnsHandle, 1);
    EXPECT_EQ(StoredCount16(a.fHandle), 0);
    for (int32_t i = 0; i < 9; ++i) ASSERT_TRUE(a.Append(&i));
    int16_t expected = steps ? 16 : 10;
    EXPECT_EQ(a.fCapacity, expected) << "steps " << steps;
    EXPECT_EQ(GetHandleSize(a.fHandle), long(kHeader + 4 * expected));
    EXPECT_EQ(StoredCount16(a.fHandle), 9);
    EXPECT_EQ(Elements(a), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    a.Free();
    EXPECT_EQ(a.fHandle, nullptr);
  }
}

TEST(SmallArrayHandler, OwnedRemoveShrinksOnlyWhenCountCrossesATen) {
  struct Case {
    long index, n;
    int16_t capacityAfter;
  } cases[] = {{0, 6, 20}, {0, 5, 30}, {20, 5, 30}, {19, 6, 20}};
  for (const Case& c : cases) {
    TSmallArrayHandler a(4, kHeader, kCountAt, false, 0, false);
    for (int32_t i = 0; i < 25; ++i) ASSERT_TRUE(a.Append(&i));
    ASSERT_EQ(a.fCapacity, 30);
    a.Remove(c.index, c.n);
    EXPECT_EQ(a.fCapacity, c.capacityAfter) << c.index << "," << c.n;
    EXPECT_EQ(GetHandleSize(a.fHandle), long(kHeader + 4 * c.capacityAfter));
    EXPECT_EQ(a.fCount, 25 - c.n);
    EXPECT_EQ(StoredCount16(a.fHandle), 25 - c.n);
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 25; ++i)
      if (i < c.index || i >= c.index + c.n) expected.push_back(i);
    EXPECT_EQ(Elements(a), expected);
    a.Free();
  }
}

TEST(SmallArrayHandler, InvalidRemoveChangesNothing) {
  TSmallArrayHandler a(4, kHeader, kCountAt, false, 10, false);
  for (int32_t i = 0; i < 5; ++i) ASSERT_TRUE(a.Append(&i));
  for (auto [index, n] : {std::pair<long, long>{-1, 1}, {5, 1}, {3, 3}, {0, 0}}) {
    a.Remove(index, n);
    EXPECT_EQ(a.fCount, 5);
    EXPECT_EQ(StoredCount16(a.fHandle), 5);
  }
  a.Free();
}

TEST(SmallArrayHandler, AttachedRemoveShrinksToTheNewCount) {
  Handle h = MakeBlock16(3, 12);  // stored count 3 without minus-one
  for (int32_t i = 0; i < 3; ++i) std::memcpy(*h + kHeader + 4 * i, &i, 4);
  TSmallArrayHandler a;
  ASSERT_TRUE(a.Attach(h, 4, kHeader, kCountAt, false));
  a.Remove(0, 1);
  EXPECT_EQ(GetHandleSize(h), long(kHeader + 8));
  EXPECT_EQ(StoredCount16(h), 2);
  EXPECT_EQ(Elements(a), (std::vector<int32_t>{1, 2}));
  DisposeHandle(h);
}

TEST(SmallArrayHandler, GrowPastTheLargestCountFailsAndChangesNothing) {
  TSmallArrayHandler a(1, 2, 0, false, TSmallArrayHandler::kMaxCount, false);
  ASSERT_NE(a.fHandle, nullptr);
  ASSERT_TRUE(a.SetCount(TSmallArrayHandler::kMaxCount));
  long size = GetHandleSize(a.fHandle);
  EXPECT_FALSE(a.Grow(1));
  char c = 1;
  EXPECT_FALSE(a.Append(&c));
  EXPECT_EQ(a.fCount, TSmallArrayHandler::kMaxCount);
  EXPECT_EQ(StoredCount16(a.fHandle, 0), TSmallArrayHandler::kMaxCount);
  EXPECT_EQ(GetHandleSize(a.fHandle), size);
  a.Free();
}

TEST(SmallArrayHandler, FailedResizeChangesNothing) {
  TSmallArrayHandler a(4, kHeader, kCountAt, false, 2, false);
  int32_t v = 1;
  ASSERT_TRUE(a.Append(&v));
  ASSERT_TRUE(a.Append(&v));
  SetMemoryBudget(GetBytesInUse());
  EXPECT_FALSE(a.Append(&v));
  SetMemoryBudget(-1);
  ClearMemErrorFlag();
  EXPECT_EQ(a.fCount, 2);
  EXPECT_EQ(a.fCapacity, 2);
  EXPECT_EQ(StoredCount16(a.fHandle), 2);
  a.Free();
}

TEST(SmallArrayHandler, InsertInsertGapAndSortKeepOrderAndCount) {
  TSmallArrayHandler a(4, kHeader, kCountAt, true, 0, true);
  int32_t v[] = {10, 20, 30};
  ASSERT_TRUE(a.Insert(0, &v[1]));     // 20
  ASSERT_TRUE(a.Insert(0, &v[0]));     // 10 20
  ASSERT_TRUE(a.Insert(99, &v[2]));    // clamped: appended
  EXPECT_EQ(Elements(a), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(StoredCount16(a.fHandle), 2);  // count minus one
  EXPECT_FALSE(a.InsertGap(4, 1));
  EXPECT_FALSE(a.InsertGap(1, 0));
  ASSERT_TRUE(a.InsertGap(1, 2));
  int32_t fill[] = {5, 1};
  std::memcpy(a.GetElementPtr(1), &fill[0], 4);
  std::memcpy(a.GetElementPtr(2), &fill[1], 4);
  EXPECT_EQ(Elements(a), (std::vector<int32_t>{10, 5, 1, 20, 30}));
  LockHandle(a.fHandle);
  a.Sort(CompareInt32);
  EXPECT_EQ(Elements(a), (std::vector<int32_t>{1, 5, 10, 20, 30}));
  EXPECT_TRUE(IsHandleLocked(a.fHandle));  // the caller's lock survives sorting
  UnlockHandle(a.fHandle);
  // Element addresses clamp to the array.
  EXPECT_EQ(a.GetElementPtr(-3), a.GetElementPtr(0));
  EXPECT_EQ(a.GetElementPtr(100), a.GetElementPtr(4));
  a.Free();
}

TEST(SmallArrayHandler, AttachRefusesBlocksWhoseCountOrHeaderDoNotFit) {
  struct Case {
    const char* what;
    int16_t stored;
    long elementBytes;
    uint32_t header, countAt;
    bool minusOne;
  } cases[] = {
      {"count past the block", 4, 12, kHeader, kCountAt, false},
      {"minus-one count past the block", 3, 8, kHeader, kCountAt, true},
      {"negative count", -1, 0, kHeader, kCountAt, false},
      {"minus-one count below -1", -2, 0, kHeader, kCountAt, true},
      {"count field past the block", 0, 0, kHeader, kHeader - 1, false},
      {"header past the block", 0, 0, kHeader + 1, kCountAt, false},
  };
  for (const Case& c : cases) {
    Handle h = MakeBlock16(c.stored, c.elementBytes);
    std::vector<char> before(*h, *h + GetHandleSize(h));
    TSmallArrayHandler a;
    EXPECT_FALSE(a.Attach(h, 4, c.header, c.countAt, c.minusOne)) << c.what;
    EXPECT_EQ(a.fHandle, nullptr) << c.what;
    int32_t v = 1;
    EXPECT_FALSE(a.Append(&v)) << c.what;
    EXPECT_EQ(std::vector<char>(*h, *h + GetHandleSize(h)), before) << c.what;
    DisposeHandle(h);
  }
  TSmallArrayHandler a;
  EXPECT_FALSE(a.Attach(nullptr, 4, kHeader, kCountAt, false));
  // The largest count that fits is accepted.
  Handle h = MakeBlock16(3, 12);
  EXPECT_TRUE(a.Attach(h, 4, kHeader, kCountAt, false));
  EXPECT_EQ(a.fCount, 3);
  DisposeHandle(h);
}

TEST(HandleArray32, ConstructorHoldsTenAfterTheCountAndGrowthModesChooseCapacity) {
  struct Case {
    int32_t mode;
    uint32_t capacityAfterEleven;
  } cases[] = {{THandleArray32::kGrowExact, 11},
               {THandleArray32::kGrowTens, 20},
               {THandleArray32::kGrowFifth, 20},  // max(10 + 10, 10 * 1.2)
               {THandleArray32::kGrowSquared, 22}};
  for (const Case& c : cases) {
    THandleArray32 a(4, c.mode);
    ASSERT_NE(a.fHandle, nullptr);
    EXPECT_EQ(GetHandleSize(a.fHandle), 44);
    EXPECT_EQ(a.fCapacity, 10u);
    for (int32_t i = 0; i < 11; ++i) ASSERT_TRUE(a.Insert(i, &i));
    EXPECT_EQ(a.fCapacity, c.capacityAfterEleven) << "mode " << c.mode;
    EXPECT_GE(a.fCapacity, a.fCount);
    EXPECT_EQ(GetHandleSize(a.fHandle), long(4 + 4 * c.capacityAfterEleven));
    EXPECT_EQ(StoredCount32(a.fHandle), 11u);
    EXPECT_EQ(Elements(a).back(), 10);
    EXPECT_EQ(a.Free(), nullptr);
  }
}

TEST(HandleArray32, FifthGrowthUsesTheCapacityWhenLarger) {
  THandleArray32 a(1, THandleArray32::kGrowFifth);
  ASSERT_TRUE(a.Grow(100));  // 10 -> max(0 + 10, 12) = 12, at least 100
  EXPECT_EQ(a.fCapacity, 100u);
  ASSERT_TRUE(a.Grow(1));  // max(100 + 10, 120) = 120
  EXPECT_EQ(a.fCapacity, 120u);
  a.Free();
}

TEST(HandleArray32, RemoveAnswersNewCountAndShrinks) {
  THandleArray32 a(4, THandleArray32::kGrowTens);
  for (int32_t i = 0; i < 25; ++i) ASSERT_TRUE(a.Append(&i));
  ASSERT_EQ(a.fCapacity, 30u);
  EXPECT_EQ(a.Remove(30, 1), -5);  // invalid: count minus index
  EXPECT_EQ(a.Remove(20, 6), 5);
  EXPECT_EQ(a.fCount, 25u);
  EXPECT_EQ(a.Remove(20, 5), 20);
  EXPECT_EQ(a.fCapacity, 30u);
  EXPECT_EQ(a.Remove(0, 1), 19);
  EXPECT_EQ(a.fCapacity, 20u);
  EXPECT_EQ(StoredCount32(a.fHandle), 19u);
  EXPECT_EQ(Elements(a).front(), 1);
  a.Free();
}

TEST(HandleArray32, AttachReadsMinusOneCountsAndRefusesCountsPastTheBlock) {
  Handle h = NewHandleClear(8);
  uint32_t stored = 0xFFFFFFFFu;
  std::memcpy(*h + 4, &stored, 4);
  THandleArray32 a;
  ASSERT_TRUE(a.Attach(h, 2, 8, 4, true));
  EXPECT_EQ(a.fCount, 0u);
  int16_t e[] = {3, 1, 2};
  for (auto& x : e) ASSERT_TRUE(a.Append(&x));
  EXPECT_EQ(StoredCount32(h, 4), 2u);
  EXPECT_EQ(GetHandleSize(h), 14);
  a.Sort([](const void* x, const void* y) { return *(const int16_t*)x - *(const int16_t*)y; });
  const int16_t sorted[] = {1, 2, 3};
  EXPECT_EQ(std::memcmp(*h + 8, sorted, 6), 0);
  EXPECT_EQ(a.Free(), h);  // attached: the handle is answered, not freed
  EXPECT_TRUE(IsLiveHandle(h));

  stored = 4;  // claims 4 elements of 2 bytes; only 3 fit
  std::memcpy(*h + 4, &stored, 4);
  EXPECT_FALSE(a.Attach(h, 2, 8, 4, true));
  EXPECT_FALSE(a.Attach(h, 2, 8, 12, false));  // count field past the block
  EXPECT_EQ(a.fHandle, nullptr);
  EXPECT_EQ(StoredCount32(h, 4), 4u);
  DisposeHandle(h);
}

}  // namespace
