#include "foundation/memory/HandleMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets a budget of `freeBytes` above what is in use, and a clean flag.
class HandleMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearMemErrorFlag(); }
  void TearDown() override {
    SetMemoryBudget(-1);
    ClearMemErrorFlag();
  }
  static void LeaveFree(long freeBytes) { SetMemoryBudget(GetBytesInUse() + freeBytes); }
};

TEST_F(HandleMemoryTest, ReserveBoundary) {
  LeaveFree(8000);
  EXPECT_FALSE(HasMemoryReserve());
  LeaveFree(8001);
  EXPECT_TRUE(HasMemoryReserve());
}

TEST_F(HandleMemoryTest, NoReserveRefusesEvenTinyAllocations) {
  LeaveFree(8000);
  EXPECT_EQ(NewHandleChecked(16), nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
  ClearMemErrorFlag();
  EXPECT_EQ(NewPointerChecked(16), nullptr);
  EXPECT_EQ(NewPointerVariantChecked(16), nullptr);
  EXPECT_EQ(NewHandleVariantChecked(16), nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
}

TEST_F(HandleMemoryTest, PurgeableMemoryCountsTowardsTheReserve) {
  Handle purgeable = NewHandleUnchecked(10000);
  HPurge(purgeable);
  LeaveFree(100);
  EXPECT_TRUE(HasMemoryReserve());
  Handle h = NewHandleChecked(16);
  EXPECT_NE(h, nullptr);
  EXPECT_FALSE(GetMemErrorFlag());
  DisposeHandleAndClear(&h);
  DisposeHandleUnchecked(purgeable);
}

TEST_F(HandleMemoryTest, LargeRequestPassesTheTestButFailsInTheManager) {
  LeaveFree(8001);
  EXPECT_EQ(NewHandleChecked(100000), nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
}

TEST_F(HandleMemoryTest, FlagIsStickyThroughLaterSuccesses) {
  LeaveFree(10);
  EXPECT_EQ(NewPointerChecked(1), nullptr);
  SetMemoryBudget(-1);
  for (int i = 0; i < 5; ++i) {
    Ptr p = NewPointerChecked(32);
    ASSERT_NE(p, nullptr);
    DisposePointer(p);
  }
  EXPECT_TRUE(GetMemErrorFlag());
}

TEST_F(HandleMemoryTest, NewHandleFromBytes) {
  Handle out = reinterpret_cast<Handle>(1);
  NewHandleFromBytes("abc", &out, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(GetHandleByteSize(out), 0);
  DisposeHandleAndClear(&out);

  NewHandleFromBytes("abc", &out, -1);
  EXPECT_EQ(out, nullptr);
  NewHandleFromBytes(nullptr, &out, 3);
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(GetMemErrorFlag());

  NewHandleFromBytes("abc", &out, 3);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::memcmp(*out, "abc", 3), 0);
  DisposeHandleAndClear(&out);

  LeaveFree(0);
  NewHandleFromBytes("abc", &out, 3);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
}

TEST_F(HandleMemoryTest, DuplicateHandleInPlace) {
  Handle original = NewHandleChecked(4);
  std::memcpy(*original, "wxyz", 4);
  Handle h = original;
  DuplicateHandleInPlace(&h);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h, original);
  EXPECT_EQ(std::memcmp(*h, "wxyz", 4), 0);
  DisposeHandleAndClear(&h);

  // A pending manager error refuses the copy and leaves the original alone.
  GetHandleSize(nullptr);
  ASSERT_NE(MemError(), noErr);
  h = original;
  DuplicateHandleInPlace(&h);
  EXPECT_EQ(h, nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
  EXPECT_EQ(GetHandleByteSize(original), 4);

  Handle none = nullptr;
  DuplicateHandleInPlace(&none);
  EXPECT_EQ(none, nullptr);
  DisposeHandleAndClear(&original);
}

TEST_F(HandleMemoryTest, ResizeAndAppend) {
  EXPECT_FALSE(ResizeHandle(nullptr, 10));
  EXPECT_EQ(SetHandleSizeChecked(nullptr, 10), 0);
  EXPECT_FALSE(AppendBytesToHandle(nullptr, nullptr, 1));
  EXPECT_FALSE(AppendHandleToHandle(nullptr, nullptr));
  EXPECT_FALSE(GetMemErrorFlag());

  Handle h = NewHandleChecked(2);
  std::memcpy(*h, "ab", 2);
  EXPECT_TRUE(AppendBytesToHandle("cd", h, 2));
  Handle tail = NewHandleChecked(1);
  **tail = 'e';
  EXPECT_TRUE(AppendHandleToHandle(tail, h));
  ASSERT_EQ(GetHandleByteSize(h), 5);
  EXPECT_EQ(std::memcmp(*h, "abcde", 5), 0);

  LockHandle(h);
  EXPECT_NE(IsHandleLocked(h), 0);
  EXPECT_FALSE(ResizeHandle(h, 1 << 22));
  EXPECT_TRUE(GetMemErrorFlag());
  UnlockHandle(h);
  EXPECT_EQ(IsHandleLocked(h), 0);
  EXPECT_TRUE(ResizeHandle(h, 1 << 22));
  DisposeHandleAndClear(&h);
  DisposeHandleAndClear(&tail);
}

TEST_F(HandleMemoryTest, DisposeHandleAndClearOnNullDoesNothing) {
  Handle h = nullptr;
  DisposeHandleAndClear(&h);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(GetLargestBlockSize(), 0x7FFFFFF0);
}

TEST_F(HandleMemoryTest, NoThrowNewAnswersNullAndFlags) {
  EXPECT_EQ(NewNoThrow(~std::size_t(0) / 2), nullptr);
  EXPECT_FALSE(GetMemErrorFlag());
  EXPECT_EQ(NewOrFlagOutOfMemory(~std::size_t(0) / 2), nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
  void* p = NewOrFlagOutOfMemory(8);
  ASSERT_NE(p, nullptr);
  ::operator delete(p);
}

TEST_F(HandleMemoryTest, LockerRestoresTheFormerState) {
  Handle h = NewHandleChecked(8);
  {
    THandleLocker lock(h);
    EXPECT_NE(IsHandleLocked(h), 0);
  }
  EXPECT_EQ(IsHandleLocked(h), 0);
  LockHandle(h);
  { THandleLocker lock(h); }
  EXPECT_NE(IsHandleLocked(h), 0);
  DisposeHandleAndClear(&h);
}

}  // namespace
