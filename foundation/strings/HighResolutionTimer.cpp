#include "foundation/strings/HighResolutionTimer.h"

#include <climits>
#include <cmath>
#include <ctime>

namespace {

bool gInitialised = false;
bool gCounterAllowed = true;
bool gHasCounter = false;
int64_t gCounterFrequency = 0;
double gTicksPerMicrosecond = 0.001;
uint32_t (*gTickSource)() = nullptr;

bool ReadCounter(uint64_t* out) {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *out = uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
  return true;
}

void EnsureInitialised() {
  if (!gInitialised) InitHighResolutionTimer();
}

uint64_t ToCount(const TimeStamp& t) { return (uint64_t(t.high) << 32) | t.low; }

int ClampToInt(double v) {
  if (!(v < double(INT_MAX))) return INT_MAX;
  if (v < double(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

uint32_t GetTimerTickCount() {
  if (gTickSource) return gTickSource();
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void InitHighResolutionTimer() {
  gInitialised = true;
  timespec res;
  gHasCounter = gCounterAllowed && clock_getres(CLOCK_MONOTONIC, &res) == 0;
  gCounterFrequency = gHasCounter ? 1000000000 : 0;
  gTicksPerMicrosecond = gHasCounter ? double(gCounterFrequency) / 1000000.0 : 0.001;
}

int GetHighResolutionTime(TimeStamp* out) {
  EnsureInitialised();
  if (gHasCounter) {
    uint64_t now;
    if (!ReadCounter(&now)) return 0;
    if (out) *out = {static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32)};
    return 1;
  }
  uint32_t ticks = GetTimerTickCount();
  if (out) *out = {ticks, 0};
  return static_cast<int>(ticks);
}

double GetTimerFrequency() {
  EnsureInitialised();
  return gHasCounter ? double(gCounterFrequency) : 60.0;
}

double NowMicroseconds() {
  EnsureInitialised();
  if (gHasCounter) {
    uint64_t now = 0;
    ReadCounter(&now);
    return double(now) / gTicksPerMicrosecond;
  }
  return double(GetTimerTickCount()) / gTicksPerMicrosecond;
}

int ElapsedMicroseconds(const TimeStamp& start) {
  EnsureInitialised();
  if (gHasCounter) return ClampToInt(NowMicroseconds() - double(ToCount(start)) / gTicksPerMicrosecond);
  uint32_t ms = GetTimerTickCount() - start.low;
  if (ms == 0) return 999;
  return ClampToInt(double(ms) * 1000.0);
}

int ElapsedMilliseconds(const TimeStamp& start) {
  EnsureInitialised();
  if (gHasCounter)
    return ClampToInt(std::trunc((NowMicroseconds() - double(ToCount(start)) / gTicksPerMicrosecond) / 1000.0));
  uint32_t ms = GetTimerTickCount() - start.low;
  if (ms == 0) return 1;
  return ClampToInt(double(ms));
}

void SetHighResolutionCounterAvailable(bool available) {
  gCounterAllowed = available;
  InitHighResolutionTimer();
}

void SetTimerTickCountSource(uint32_t (*source)()) { gTickSource = source; }
