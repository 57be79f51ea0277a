#include "foundation/platform/Locks.h"

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

TMutex::TMutex() : fSection(new (std::nothrow) std::recursive_mutex) {}

TMutex::~TMutex() = default;

void* TMutex::Lock() {
  if (!fSection) return nullptr;
  fSection->lock();
  return fSection.get();
}

void* TMutex::Unlock() {
  if (!fSection) return nullptr;
  fSection->unlock();
  return fSection.get();
}

TSemaphoreNew::TSemaphoreNew(int32_t maximumCount, int32_t initialCount)
    : fCount(initialCount), fMaximum(maximumCount),
      fValid(maximumCount >= 1 && initialCount >= 0 && initialCount <= maximumCount) {}

TSemaphoreNew::~TSemaphoreNew() = default;

bool TSemaphoreNew::Wait(uint32_t milliseconds) {
  if (!fValid) return false;
  std::unique_lock<std::mutex> lock(fMutex);
  if (!fSignalled.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return fCount > 0; }))
    return false;
  --fCount;
  return true;
}

bool TSemaphoreNew::Signal() {
  if (!fValid) return false;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    if (fCount >= fMaximum) return false;
    ++fCount;
  }
  fSignalled.notify_one();
  return true;
}

namespace {

// Written once before other threads start, read afterwards.
std::atomic<std::thread::id> gMainThreadId{};
std::atomic<uint32_t> gProcessorCount{0};
std::function<uint32_t()> gProcessorCountSource;

}  // namespace

bool RecordMainThread() {
  gMainThreadId = std::this_thread::get_id();
  return true;
}

bool IsMainThread() { return gMainThreadId.load() == std::this_thread::get_id(); }

uint32_t GetProcessorCount() {
  uint32_t count = gProcessorCount.load();
  if (count == 0) {
    count = gProcessorCountSource ? gProcessorCountSource() : std::thread::hardware_concurrency();
    if (count == 0) count = 1;
    gProcessorCount = count;
  }
  return count;
}

void SetProcessorCountSourceForTesting(std::function<uint32_t()> source) {
  gProcessorCountSource = std::move(source);
  gProcessorCount = 0;
}
