#include "foundation/platform/CycleTimers.h"

#include <chrono>
#include <cstdio>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {

int32_t gDepth = 0;
TRateMeter gSnapMeter;
TRateMeter gPreviewMeter;

uint64_t ReadCounter() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned aux = 0;
  return __rdtscp(&aux);  // waits for the earlier instructions to finish
#else
  return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

uint32_t NowMs() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::function<void(int, const std::string&, const std::string&)> gRateMeterReadoutHook;

TCycleProfiler::TCycleProfiler() { fEntries.resize(kInitialEntries); }

void TCycleProfiler::Reset() {
  if (gDepth != 0) return;
  for (int32_t i = 0; i < fCount; ++i) fEntries[size_t(i)] = TCycleEntry{};
  fCount = 0;
  fEntries.resize(kInitialEntries);
}

void TCycleProfiler::Append(int32_t depth, uint64_t cycles, const char* name) {
  if (size_t(fCount) >= fEntries.size()) {
    TCycleTimer growth(0xFFFF, "DUMMY-IGNORE");
    fEntries.resize(fEntries.size() * 2 + 100);
  }
  TCycleEntry& entry = fEntries[size_t(fCount)];
  entry = TCycleEntry{};
  entry.depth = depth;
  entry.cycles = cycles;
  entry.name = name;
  ++fCount;
}

TCycleProfiler& CycleProfiler() {
  static TCycleProfiler profiler;
  return profiler;
}

int32_t CycleTimerDepth() { return gDepth; }

TCycleTimer::TCycleTimer(uint16_t categoryMask, const char* name) : fName(name) {
  const TCycleProfiler& profiler = CycleProfiler();
  if (!profiler.Enabled() || (categoryMask & profiler.CategoryMask()) == 0) return;
  fActive = 1;
  ++gDepth;
  fStart = ReadCounter();
}

TCycleTimer::~TCycleTimer() {
  if (!fActive) return;
  const uint64_t end = ReadCounter();
  const int32_t depth = gDepth;
  --gDepth;
  CycleProfiler().Append(depth, end - fStart, fName);
}

void UpdateRateMeter(TRateMeter& meter, uint32_t nowMs, int field, const char* label) {
  if (nowMs == meter.lastTick) return;
  meter.sum += 1000.0f / float(nowMs - meter.lastTick);
  ++meter.count;
  meter.lastTick = nowMs;
  if (nowMs - meter.lastReport <= 200) return;
  if (meter.count > 0) meter.sum /= float(meter.count);
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", double(meter.sum));
  if (gRateMeterReadoutHook) gRateMeterReadoutHook(field, label, value);
  meter.lastReport = nowMs;
  meter.sum = 0;
  meter.count = 0;
}

void UpdateSnapRateMeter() { UpdateRateMeter(gSnapMeter, NowMs(), 11, "Sn: "); }
void UpdatePreviewRateMeter() { UpdateRateMeter(gPreviewMeter, NowMs(), 10, "Pre: "); }

void ResetPreviewRateMeter() {
  if (gRateMeterReadoutHook) gRateMeterReadoutHook(10, "Pre: ", "0.00");
}
