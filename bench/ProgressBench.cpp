// A tight loop of ten million steps that reports each step to a timed
// progress indicator, against the same loop without it. The indicator
// refreshes the status line at most every 45 ticks, so nearly every call
// only counts and reads the clock.
#include "bench/BenchRatio.h"
#include "foundation/progress/ProgressIndicators.h"

namespace {

constexpr int32_t kSteps = 10'000'000;

void BM_LoopWithTimedProgress(benchmark::State& state) {
  for (auto _ : state) {
    TimedProgressIndicator progress;
    progress.Start(kSteps, TXString("Working"));
    int64_t sum = 0;
    for (int32_t i = 0; i < kSteps; ++i) {
      sum += i;
      progress.Advance(1);
    }
    progress.End();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoopWithTimedProgress)->Unit(benchmark::kMillisecond);

void BM_LoopAlone(benchmark::State& state) {
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i < kSteps; ++i) {
      sum += i;
      benchmark::DoNotOptimize(sum);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoopAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"BM_LoopWithTimedProgress", "BM_LoopAlone"}}); }
