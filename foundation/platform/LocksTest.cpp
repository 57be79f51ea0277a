#include "foundation/platform/Locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Locks, TheMutexIsReentrantForItsThreadAndExcludesOthers) {
  TMutex mutex;
  ASSERT_NE(mutex.Lock(), nullptr);
  ASSERT_NE(mutex.Lock(), nullptr);
  EXPECT_NE(mutex.Unlock(), nullptr);
  std::atomic<bool> gotIt{false};
  std::thread other([&] {
    mutex.Lock();
    gotIt = true;
    mutex.Unlock();
  });
  // Still held once: the other thread waits until the second unlock.
  EXPECT_FALSE(gotIt);
  mutex.Unlock();
  other.join();
  EXPECT_TRUE(gotIt);

  // Many threads counting under the lock lose no increment.
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        TMutexLocker lock(mutex);
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 8000);
}

TEST(Locks, SemaphoreWaitsAreCountedAndTimedOut) {
  TSemaphoreNew empty(1, 0);
  EXPECT_FALSE(empty.Wait(0));
  TSemaphoreNew one(1, 1);
  EXPECT_TRUE(one.Wait(0));
  EXPECT_FALSE(one.Wait(0));
  EXPECT_TRUE(one.Signal());
  EXPECT_FALSE(one.Signal());  // at its maximum
  EXPECT_TRUE(one.Wait(0));

  TSemaphoreNew handOver(2, 0);
  std::thread signaller([&] { handOver.Signal(); });
  EXPECT_TRUE(handOver.Wait(60000));  // returns as soon as the signal comes
  signaller.join();

  TSemaphoreNew bad(0, 0);
  EXPECT_FALSE(bad.IsValid());
  EXPECT_FALSE(bad.Wait(0));
  EXPECT_FALSE(bad.Signal());
  EXPECT_FALSE(TSemaphoreNew(1, 2).IsValid());
}

TEST(Locks, TheMainThreadIsTheRecordedOne) {
  EXPECT_TRUE(RecordMainThread());
  EXPECT_TRUE(IsMainThread());
  bool onOther = true;
  std::thread([&] { onOther = IsMainThread(); }).join();
  EXPECT_FALSE(onOther);
}

TEST(Locks, TheProcessorCountIsAskedOnce) {
  int asked = 0;
  SetProcessorCountSourceForTesting([&] {
    ++asked;
    return 6u;
  });
  EXPECT_EQ(GetProcessorCount(), 6u);
  EXPECT_EQ(GetProcessorCount(), 6u);
  EXPECT_EQ(asked, 1);
  SetProcessorCountSourceForTesting(nullptr);
  EXPECT_GE(GetProcessorCount(), 1u);
}

}  // namespace
