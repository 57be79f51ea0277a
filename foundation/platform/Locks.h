// Locks, semaphores and thread utilities: the program's general lock TMutex
// (re-entrant for the thread that holds it), the counting semaphore
// TSemaphoreNew with a timed wait, the record of the user-interface thread
// and the number of processors.
#pragma once

#include "foundation/platform/DebugObject.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TMutex : public TDebugObject {
 public:
  TMutex();
  virtual ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  // Both do nothing when the lock could not be made; both answer the lock
  // (null then).
  void* Lock();
  void* Unlock();

 private:
  std::unique_ptr<std::recursive_mutex> fSection;
};

// Holds a TMutex for a scope.
class TMutexLocker {
 public:
  explicit TMutexLocker(TMutex& mutex) : fMutex(mutex) { fMutex.Lock(); }
  ~TMutexLocker() { fMutex.Unlock(); }
  TMutexLocker(const TMutexLocker&) = delete;
  TMutexLocker& operator=(const TMutexLocker&) = delete;

 private:
  TMutex& fMutex;
};

class TSemaphoreNew : public TDebugObject {
 public:
  TSemaphoreNew(int32_t maximumCount, int32_t initialCount);
  virtual ~TSemaphoreNew();
  TSemaphoreNew(const TSemaphoreNew&) = delete;
  TSemaphoreNew& operator=(const TSemaphoreNew&) = delete;

  // True only when the semaphore was signalled within the time (its count
  // is then taken down by one); a time-out gives false.
  bool Wait(uint32_t milliseconds);
  // Raises the count by one; false when it is at its maximum already.
  bool Signal();
  // Whether the semaphore could be made (a maximum of at least 1 and an
  // initial count between 0 and the maximum).
  bool IsValid() const { return fValid; }

 private:
  std::mutex fMutex;
  std::condition_variable fSignalled;
  int32_t fCount = 0;
  int32_t fMaximum = 0;
  bool fValid = false;
};

// Records the calling thread as the user-interface thread; always true.
bool RecordMainThread();
// Whether the caller runs on the recorded thread.
bool IsMainThread();
// The number of processors, asked of the system once and kept.
uint32_t GetProcessorCount();
// Tests: where the count comes from (null: the system), and forgetting it.
void SetProcessorCountSourceForTesting(std::function<uint32_t()> source);
