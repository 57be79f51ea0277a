#include "foundation/platform/ProgramClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

int64_t NowMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Read from any thread; written at load and once by start-up.
std::atomic<int64_t> gStartMicroseconds{NowMicroseconds()};

}  // namespace

double RecordStartTime() {
  const int64_t now = NowMicroseconds();
  gStartMicroseconds.store(now);
  return double(now);
}

double SecondsSinceStart() { return double(NowMicroseconds() - gStartMicroseconds.load()) / 1e6; }

double GetElapsedSeconds() { return SecondsSinceStart(); }
