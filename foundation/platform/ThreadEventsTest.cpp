#include "foundation/platform/ThreadEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A user-interface thread stand-in: deliveries wait in a queue until the test
// thread runs them.
class QueueCarrier {
 public:
  TThreadEventManager::Carrier Carrier() {
    return [this](std::function<void()> delivery) {
      std::lock_guard<std::mutex> lock(fMutex);
      fQueue.push_back(std::move(delivery));
      return true;
    };
  }
  size_t RunAll() {
    std::vector<std::function<void()>> queue;
    {
      std::lock_guard<std::mutex> lock(fMutex);
      queue.swap(fQueue);
    }
    for (auto& delivery : queue) delivery();
    return queue.size();
  }

 private:
  std::mutex fMutex;
  std::vector<std::function<void()>> fQueue;
};

struct TCall {
  int handler;
  uint32_t id;
  uint32_t data;
  bool onMainThread;
};

class RecordingHandler : public TThreadEventHandler {
 public:
  RecordingHandler(int number, std::vector<TCall>* calls, bool accept, uint32_t eventId = 0)
      : TThreadEventHandler(eventId), fNumber(number), fCalls(calls), fAccept(accept) {}
  bool HandleThreadEvent(uint32_t id, uint32_t data) override {
    fCalls->push_back({fNumber, id, data, IsMainThread()});
    if (fDuring) fDuring();
    return fAccept;
  }
  std::function<void()> fDuring;

 private:
  int fNumber;
  std::vector<TCall>* fCalls;
  bool fAccept;
};

TEST(ThreadEvents, EventsFromManyThreadsReachEveryHandlerOnTheInterfaceThreadInOrder) {
  RecordMainThread();
  QueueCarrier carrier;
  TThreadEventManager manager;
  EXPECT_FALSE(manager.IsInitialised());
  manager.SetCarrier(carrier.Carrier());
  EXPECT_TRUE(manager.IsInitialised());
  std::vector<TCall> calls;
  RecordingHandler first(1, &calls, false), second(2, &calls, true), third(3, &calls, false);
  manager.AddHandler(&first, false);
  manager.AddHandler(&second, false);
  manager.AddHandler(&third, false);
  manager.AddHandler(nullptr, false);
  EXPECT_EQ(manager.CountHandlers(), 3u);

  constexpr int kThreads = 4, kPerThread = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&manager, t] {
      for (int i = 0; i < kPerThread; ++i) EXPECT_TRUE(manager.PostEvent(uint32_t(t), uint32_t(i)));
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(calls.empty());  // nothing runs until the interface thread takes the events
  EXPECT_EQ(carrier.RunAll(), size_t(kThreads * kPerThread));

  ASSERT_EQ(calls.size(), size_t(3 * kThreads * kPerThread));
  std::vector<int> nextData(kThreads, 0);
  for (size_t i = 0; i < calls.size(); i += 3) {
    for (int h = 0; h < 3; ++h) {
      EXPECT_EQ(calls[i + size_t(h)].handler, h + 1);
      EXPECT_EQ(calls[i + size_t(h)].id, calls[i].id);
      EXPECT_EQ(calls[i + size_t(h)].data, calls[i].data);
      EXPECT_TRUE(calls[i + size_t(h)].onMainThread);
    }
    // Each thread's events arrive in the order it posted them, once each.
    EXPECT_EQ(int(calls[i].data), nextData[calls[i].id]++);
  }
  for (int n : nextData) EXPECT_EQ(n, kPerThread);
}

TEST(ThreadEvents, DispatchAnswersWhetherAnyHandlerTookTheEvent) {
  TThreadEventManager manager;
  std::vector<TCall> calls;
  RecordingHandler declines(1, &calls, false), accepts(2, &calls, true), alsoAccepts(3, &calls, true);
  manager.AddHandler(&declines, false);
  TThreadEventRecord event(manager, 7, 70);
  EXPECT_FALSE(manager.Dispatch(event));
  manager.AddHandler(&accepts, false);
  manager.AddHandler(&alsoAccepts, false);
  calls.clear();
  EXPECT_TRUE(manager.Dispatch(event));
  ASSERT_EQ(calls.size(), 3u);  // both accepting handlers run
  EXPECT_EQ(calls[2].handler, 3);

  // The common handler form takes only its own id.
  struct OwnId : TThreadEventHandler {
    OwnId() : TThreadEventHandler(42) {}
    bool OnEvent(uint32_t data) override { return (seen = data) != 0; }
    uint32_t seen = 0;
  } own;
  EXPECT_FALSE(own.HandleThreadEvent(41, 5));
  EXPECT_TRUE(own.HandleThreadEvent(42, 5));
  EXPECT_EQ(own.seen, 5u);
}

TEST(ThreadEvents, HandlersChangedDuringDispatchDoNotDisturbTheWalk) {
  TThreadEventManager manager;
  std::vector<TCall> calls;
  RecordingHandler a(1, &calls, false), b(2, &calls, false), c(3, &calls, false), late(4, &calls, false);
  manager.AddHandler(&a, false);
  manager.AddHandler(&b, false);
  manager.AddHandler(&c, false);
  // a removes b (so b is not called) and adds late (which waits for the next event).
  a.fDuring = [&] {
    manager.RemoveHandler(&b);
    manager.AddHandler(&late, false);
    a.fDuring = nullptr;
  };
  manager.Dispatch(TThreadEventRecord(manager, 1, 0));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].handler, 1);
  EXPECT_EQ(calls[1].handler, 3);
  calls.clear();
  manager.Dispatch(TThreadEventRecord(manager, 1, 0));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].handler, 4);
}

TEST(ThreadEvents, RemovingAHandlerRegisteredTwiceRemovesTheFirstEntryOnly) {
  TThreadEventManager manager;
  std::vector<TCall> calls;
  RecordingHandler a(1, &calls, false), b(2, &calls, false);
  manager.AddHandler(&a, false);
  manager.AddHandler(&b, false);
  manager.AddHandler(&a, false);
  manager.RemoveHandler(&a);
  manager.Dispatch(TThreadEventRecord(manager, 1, 0));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].handler, 2);
  EXPECT_EQ(calls[1].handler, 1);
  manager.RemoveHandler(nullptr);
  manager.RemoveHandler(&b);
  manager.RemoveHandler(&b);
  EXPECT_EQ(manager.CountHandlers(), 1u);
}

TEST(ThreadEvents, TheManagerDestroysOwnedHandlersLastFirst) {
  std::vector<int> destroyed;
  struct Noting : TThreadEventHandler {
    Noting(int n, std::vector<int>* d) : number(n), log(d) {}
    ~Noting() override { log->push_back(number); }
    int number;
    std::vector<int>* log;
  };
  Noting kept(9, &destroyed);
  {
    TThreadEventManager manager;
    manager.AddHandler(new Noting(1, &destroyed), true);
    manager.AddHandler(&kept, false);
    manager.AddHandler(new Noting(2, &destroyed), true);
  }
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
}

TEST(ThreadEvents, AnEventWithNothingToCarryItIsFreedAndReportedUnposted) {
  TThreadEventManager manager;
  // Run under the leak checker: the record must not outlive the failed post.
  EXPECT_FALSE(manager.PostEvent(1, 2));
  EXPECT_FALSE(manager.IsInitialised());
  QueueCarrier carrier;
  manager.SetCarrier(carrier.Carrier());
  EXPECT_TRUE(manager.PostEvent(1, 2));
  manager.SetCarrier(nullptr);  // the frame closes with the event still queued
  EXPECT_FALSE(manager.IsInitialised());
  EXPECT_EQ(carrier.RunAll(), 1u);  // the queued event is still delivered safely, then freed
  EXPECT_FALSE(manager.Post(nullptr));
}

}  // namespace
