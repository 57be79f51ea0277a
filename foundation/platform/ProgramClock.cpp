#include "foundation/platform/ProgramClock.h"

#include <chrono>

namespace {
const auto gProgramStart = std::chrono::steady_clock::now();
}

double SecondsSinceStart() {
  auto elapsed = std::chrono::steady_clock::now() - gProgramStart;
  return double(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) / 1e6;
}

double GetElapsedSeconds() { return SecondsSinceStart(); }
