// The interpreter's speed on a tight loop: compiled once, then the run of
// FOR i := 1 TO 10000000 DO s := s + Sqrt(i) inside a procedure is timed.
#include "script/builtins/BuiltinTable.h"
#include "script/compiler/ScriptEntry.h"
#include "script/runtime/PSInterpreter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

double gSum = 0;
void Keep(const std::string& text) { gSum = std::atof(text.c_str()); }

void BM_RunSqrtLoop(benchmark::State& state) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "planora-script-run-bench";
  std::filesystem::create_directories(home);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  StartScriptSystem();
  gScriptQuiet = true;
  const std::string text =
      "PROCEDURE Main;\nPROCEDURE Loop;\nVAR i: LONGINT; s: REAL;\nBEGIN\ns := 0;\n"
      "FOR i := 1 TO 10000000 DO s := s + Sqrt(i);\nWriteLn(s:0:3);\nEND;\nBEGIN\nLoop;\nEND;\nRUN(Main);\n";
  std::unique_ptr<TPSRoutine> routine(CompileChars(text.data(), int32_t(text.size()), nullptr));
  if (!routine) {
    state.SkipWithError("the loop did not compile");
    return;
  }
  RunHooks().writeOutput = Keep;
  for (auto _ : state) RunScriptRoutine(routine.get());
  state.counters["ns_per_iteration"] =
      benchmark::Counter(1e7, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["sum"] = gSum;
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_RunSqrtLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
