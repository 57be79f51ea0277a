// Appending to a TXString against std::string: single characters and 16-character
// chunks, for final lengths from 1 to 10,000 characters. Each run builds a
// fresh string, so the cost includes every growth on the way.
#include "bench/BenchRatio.h"
#include "foundation/strings/TXString.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const char kChunk[] = "0123456789abcdef";

void BM_TXStringAppendChar(benchmark::State& state) {
  const auto n = state.range(0);
  for (auto _ : state) {
    TXString s;
    for (int64_t i = 0; i < n; ++i) s.AppendChar(static_cast<char>('a' + (i & 15)));
    benchmark::DoNotOptimize(s.fText);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdStringAppendChar(benchmark::State& state) {
  const auto n = state.range(0);
  for (auto _ : state) {
    std::string s;
    for (int64_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + (i & 15)));
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_TXStringAppendChunk(benchmark::State& state) {
  const auto n = state.range(0);
  for (auto _ : state) {
    TXString s;
    for (int64_t i = 0; i < n; i += 16) s.Append(kChunk);
    benchmark::DoNotOptimize(s.fText);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdStringAppendChunk(benchmark::State& state) {
  const auto n = state.range(0);
  for (auto _ : state) {
    std::string s;
    for (int64_t i = 0; i < n; i += 16) s.append(kChunk);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

const std::vector<int64_t> kLengths = {1, 16, 100, 1000, 10000};

void Register() {
  for (int64_t n : kLengths) {
    benchmark::RegisterBenchmark("BM_TXStringAppendChar", BM_TXStringAppendChar)->Arg(n);
    benchmark::RegisterBenchmark("BM_StdStringAppendChar", BM_StdStringAppendChar)->Arg(n);
    benchmark::RegisterBenchmark("BM_TXStringAppendChunk", BM_TXStringAppendChunk)->Arg(n);
    benchmark::RegisterBenchmark("BM_StdStringAppendChunk", BM_StdStringAppendChunk)->Arg(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int64_t n : kLengths) {
    const std::string arg = "/" + std::to_string(n);
    pairs.emplace_back("BM_TXStringAppendChar" + arg, "BM_StdStringAppendChar" + arg);
    pairs.emplace_back("BM_TXStringAppendChunk" + arg, "BM_StdStringAppendChunk" + arg);
  }
  return RunWithRatios(argc, argv, pairs);
}
