#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct BudgetGuard {
  explicit BudgetGuard(long extra) { SetMemoryBudget(GetBytesInUse() + extra); }
  ~BudgetGuard() { SetMemoryBudget(-1); }
};

TEST(MemoryManager, HandleIdsRoundTripAndDieWithTheHandle) {
  Handle h = NewHandle(10);
  ASSERT_NE(h, nullptr);
  uint32_t id = HandleToId(h);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(HandleFromId(id), h);
  DisposeHandle(h);
  EXPECT_EQ(HandleFromId(id), nullptr);
  EXPECT_FALSE(IsLiveHandle(h));
  EXPECT_EQ(HandleToId(nullptr), 0u);
  EXPECT_EQ(HandleFromId(0), nullptr);
  EXPECT_EQ(HandleFromId(0xFFFFFFFFu), nullptr);
}

TEST(MemoryManager, UnlockedBlocksMoveAndKeepTheirContents) {
  Handle h = NewHandleClear(8);
  ASSERT_NE(h, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ((*h)[i], 0);
  std::memcpy(*h, "abcdefgh", 8);
  SetHandleSize(h, 1 << 20);
  ASSERT_EQ(MemError(), noErr);
  EXPECT_EQ(GetHandleSize(h), 1 << 20);
  EXPECT_EQ(std::memcmp(*h, "abcdefgh", 8), 0);
  SetHandleSize(h, 3);
  EXPECT_EQ(GetHandleSize(h), 3);
  DisposeHandle(h);
}

TEST(MemoryManager, LockedBlockNeverMoves) {
  Handle h = NewHandle(16);
  HLock(h);
  EXPECT_TRUE(HGetState(h) & kHandleLockedBit);
  char* before = *h;
  SetHandleSize(h, 1 << 20);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(*h, before);
  EXPECT_EQ(GetHandleSize(h), 16);
  SetHandleSize(h, 4);  // shrinking in place is fine
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(*h, before);
  HUnlock(h);
  EXPECT_FALSE(HGetState(h) & kHandleLockedBit);
  DisposeHandle(h);
}

TEST(MemoryManager, BudgetLimitsAllocationAndPurgingFreesRoom) {
  Handle purgeable = NewHandle(4000);
  HPurge(purgeable);
  {
    BudgetGuard budget(1000);
    EXPECT_EQ(FreeMem(), 1000);
    long total = 0, contiguous = 0;
    PurgeSpace(&total, &contiguous);
    EXPECT_EQ(total, 5000);
    Ptr p = NewPtr(900);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(FreeMem(), 100);
    DisposePtr(p);
  }
  DisposeHandle(purgeable);
}

TEST(MemoryManager, AllocationOverBudgetPurgesThenFails) {
  Handle purgeable = NewHandle(4000);
  HPurge(purgeable);
  BudgetGuard budget(1000);
  Ptr p = NewPtr(3000);  // fits only after the purgeable block goes
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*purgeable, nullptr);
  EXPECT_EQ(NewPtr(100000), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  DisposePtr(p);
  DisposeHandle(purgeable);
}

TEST(MemoryManager, CopiesAndAppends) {
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand("abc", &h, 3), noErr);
  Handle copy = h;
  ASSERT_EQ(HandToHand(&copy), noErr);
  EXPECT_NE(copy, h);
  ASSERT_EQ(HandAndHand(h, copy), noErr);
  ASSERT_EQ(PtrAndHand("xy", copy, 2), noErr);
  ASSERT_EQ(GetHandleSize(copy), 8);
  EXPECT_EQ(std::memcmp(*copy, "abcabcxy", 8), 0);
  // Appending a handle to itself reads its bytes before the block moves.
  ASSERT_EQ(HandAndHand(copy, copy), noErr);
  EXPECT_EQ(std::memcmp(*copy, "abcabcxyabcabcxy", 16), 0);
  DisposeHandle(h);
  DisposeHandle(copy);
}

TEST(MemoryManager, BadArgumentsAnswerErrors) {
  EXPECT_EQ(NewHandle(-1), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(NewPtr(Size(1) << 40), nullptr);
  EXPECT_EQ(GetHandleSize(nullptr), 0);
  EXPECT_EQ(MemError(), nilHandleErr);
  char notAHandle[16];
  Handle fake = reinterpret_cast<Handle>(notAHandle);
  DisposeHandle(fake);
  EXPECT_EQ(MemError(), nilHandleErr);
  Handle h = NewHandle(4);
  EmptyHandle(h);
  EXPECT_EQ(*h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  ReallocateHandle(h, 12);
  EXPECT_EQ(GetHandleSize(h), 12);
  DisposeHandle(h);
}

TEST(MemoryManager, PointerBlocksResizeOnlyInPlace) {
  Ptr p = NewPtrClear(10);
  EXPECT_EQ(GetPtrSize(p), 10);
  SetPtrSize(p, 4);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(GetPtrSize(p), 4);
  SetPtrSize(p, 1 << 20);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetPtrSize(p), 4);
  DisposePtr(p);
}

}  // namespace
