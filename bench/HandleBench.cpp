// Allocating, resizing and freeing handles against malloc/realloc/free.
#include "bench/BenchRatio.h"
#include "foundation/memory/HandleMemory.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kBlocks = 1000;

void BM_Handles(benchmark::State& state) {
  std::vector<Handle> handles(kBlocks);
  for (auto _ : state) {
    for (int i = 0; i < kBlocks; ++i) handles[i] = NewHandleChecked(32 + (i & 63));
    for (int i = 0; i < kBlocks; ++i) ResizeHandle(handles[i], 200 + (i & 127));
    for (int i = 0; i < kBlocks; ++i) DisposeHandleAndClear(&handles[i]);
    benchmark::DoNotOptimize(handles.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Handles);

void BM_Malloc(benchmark::State& state) {
  std::vector<void*> blocks(kBlocks);
  for (auto _ : state) {
    for (int i = 0; i < kBlocks; ++i) blocks[i] = std::malloc(32 + (i & 63));
    for (int i = 0; i < kBlocks; ++i) blocks[i] = std::realloc(blocks[i], 200 + (i & 127));
    for (int i = 0; i < kBlocks; ++i) std::free(blocks[i]);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Malloc);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"BM_Handles", "BM_Malloc"}}); }
