// A console reporter that also prints, after the run, the ratio of the mean
// time per iteration of each pair of benchmarks given to it, so that one run
// answers "how much slower is ours than the plain library".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : fPairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) fTimes[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (ours / reference, CPU time per iteration):\n");
    for (const auto& [ours, ref] : fPairs) {
      auto a = fTimes.find(ours), b = fTimes.find(ref);
      if (a == fTimes.end() || b == fTimes.end() || b->second <= 0) continue;
      std::printf("  %-40s / %-40s = %.2f\n", ours.c_str(), ref.c_str(), a->second / b->second);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> fPairs;
  std::map<std::string, double> fTimes;
};

// main() for a benchmark program that reports the given ratios.
inline int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
