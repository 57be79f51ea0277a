// The program's high-resolution timer for elapsed times and profiling lines.
// It reads the monotonic clock in nanoseconds; where no such counter exists
// it falls back to a millisecond tick count.
#pragma once

#include <cstdint>

// A time stamp: a counter reading, or without a counter the millisecond tick
// count in the low word and 0 in the high word.
struct TimeStamp {
  uint32_t low;
  uint32_t high;
};

// Reads the counter frequency and sets the timer state. Called once during
// early start-up; the other functions call it themselves when it has not run.
void InitHighResolutionTimer();
// With a counter: stores the reading and answers non-zero. Without: stores
// (tick count, 0) and answers the tick count.
int GetHighResolutionTime(TimeStamp* out);
// Counter ticks per second, or 60 without a counter.
double GetTimerFrequency();
double NowMicroseconds();
// Elapsed time since start, truncated; results beyond the int range answer
// INT_MAX. Without a counter a zero result is reported as 999 microseconds or
// 1 millisecond.
int ElapsedMicroseconds(const TimeStamp& start);
int ElapsedMilliseconds(const TimeStamp& start);

// The millisecond tick count of the monotonic clock.
uint32_t GetTimerTickCount();

// Test hooks: pretend that no counter exists (InitHighResolutionTimer runs
// again), and replace the tick count source (null restores the clock).
void SetHighResolutionCounterAvailable(bool available);
void SetTimerTickCountSource(uint32_t (*source)());
