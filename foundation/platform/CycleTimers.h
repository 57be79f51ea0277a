// Measuring facilities of the drawing code: scoped cycle timers feeding one
// process-wide profiler, and two rate meters shown in the status bar.
//
// The profiler is off in this program and nothing turns it on: a scope then
// costs a test when it opens and one when it closes. When it measures (tests
// switch it on), it reads the processor's time-stamp counter; it never
// changes the process's priority.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TCycleEntry {
  int32_t depth = 0;
  uint64_t cycles = 0;
  uint32_t reserved[3] = {0, 0, 0};
  const char* name = nullptr;
};

class TCycleProfiler {
 public:
  static constexpr size_t kInitialEntries = 75000;
  TCycleProfiler();

  bool Enabled() const { return fEnabled != 0; }
  uint16_t CategoryMask() const { return fCategoryMask; }
  void SetEnabledForTesting(bool on, uint16_t mask) {
    fEnabled = on ? 1 : 0;
    fCategoryMask = mask;
  }
  // Only when no scope is open: the entries are forgotten.
  void Reset();
  void Append(int32_t depth, uint64_t cycles, const char* name);
  int32_t Count() const { return fCount; }
  size_t Capacity() const { return fEntries.size(); }
  const TCycleEntry& Entry(int32_t i) const { return fEntries[size_t(i)]; }

 private:
  uint8_t fEnabled = 0;
  uint16_t fCategoryMask = 0;
  std::vector<TCycleEntry> fEntries;
  int32_t fCount = 0;
};

TCycleProfiler& CycleProfiler();
// Open measuring scopes.
int32_t CycleTimerDepth();

class TCycleTimer {
 public:
  TCycleTimer(uint16_t categoryMask, const char* name);
  ~TCycleTimer();
  TCycleTimer(const TCycleTimer&) = delete;
  TCycleTimer& operator=(const TCycleTimer&) = delete;
  bool Active() const { return fActive != 0; }

 private:
  uint64_t fStart = 0;
  const char* fName;
  uint8_t fActive = 0;
};

// --- rate meters ---

struct TRateMeter {
  uint32_t lastTick = 0;
  uint32_t lastReport = 0;
  float sum = 0;
  int32_t count = 0;
};

// Counts one call at the tick (milliseconds); more than 200 ms after the last
// report, shows the mean rate with two decimals in the readout field.
void UpdateRateMeter(TRateMeter& meter, uint32_t nowMs, int field, const char* label);
void UpdateSnapRateMeter();
void UpdatePreviewRateMeter();
void ResetPreviewRateMeter();

// Where the meters show (the status bar's readout field, its label and
// value). Default: nowhere.
extern std::function<void(int field, const std::string& label, const std::string& value)> gRateMeterReadoutHook;
