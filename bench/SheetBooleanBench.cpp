// The union of 1,000 overlapping rectangles (a 40 x 25 grid, each reaching
// a fifth into its neighbours) as sheet bodies through UniteSheetBodies,
// against the library's own fuse called directly.
#include "modeling/kernel/SheetBooleans.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kernel;

std::vector<KernelTag> Grid() {
  std::vector<KernelTag> bodies;
  KernelTag plane = 0;
  CreateKernelPlane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, &plane);
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 25; ++j) {
      KernelTag body = 0;
      CreateKernelSheetFromPlane(plane, {i * 1.0, j * 1.0, i * 1.0 + 1.2, j * 1.0 + 1.2}, &body);
      bodies.push_back(body);
    }
  DeleteKernelEntity(plane);
  return bodies;
}

void BM_UniteSheetBodies(benchmark::State& state) {
  StartSolidKernelSession();
  double area = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<KernelTag> bodies = Grid();
    state.ResumeTiming();
    std::vector<KernelTag> results;
    UniteSheetBodies(bodies, {}, results);
    state.PauseTiming();
    area = 0;
    for (KernelTag b : results) {
      double a = 0;
      AskKernelArea(b, &a);
      area += a;
    }
    KernelEntityListHolder hold(&results);
    state.ResumeTiming();
  }
  // 40.2 x 25.2 = 1013.04 square kernel units.
  state.counters["area"] = area;
  StopSolidKernelSession();
}
BENCHMARK(BM_UniteSheetBodies)->Unit(benchmark::kMillisecond);

// The same union by the library's fuse in one call with the same settings
// and unification, for the ratio; the area must come out the same.
void BM_DirectFuse(benchmark::State& state) {
  StartSolidKernelSession();
  double area = 0;
  {
    std::vector<KernelTag> bodies = Grid();
    KernelEntityListHolder hold(&bodies);
    for (auto _ : state) AskDirectUnionArea(bodies, &area);
  }
  state.counters["area"] = area;
  StopSolidKernelSession();
}
BENCHMARK(BM_DirectFuse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
