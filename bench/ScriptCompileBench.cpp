// Compiling a generated 10,000-line PlanScript program from memory, against
// reading the same bytes from a file with plain read(): how many source lines
// the compiler takes per second, and how far it is from the cost of merely
// reading the text.
#include "bench/BenchRatio.h"
#include "script/compiler/ScriptEntry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Declarations, assignments, IF, WHILE, FOR, CASE and calls, in blocks of ten
// lines, until the text has the given number of lines.
std::string GenerateScript(int lines) {
  std::string s =
      "PROCEDURE Main;\n"
      "CONST Limit = 100;\n"
      "VAR i, j, n: LONGINT; x, y: REAL; ok: BOOLEAN; s: STRING; v: ARRAY[1..10] OF REAL;\n"
      "FUNCTION Twice(a: REAL): REAL;\n"
      "BEGIN\n"
      "  Twice := a * 2;\n"
      "END;\n"
      "PROCEDURE Step(VAR a: LONGINT; b: LONGINT);\n"
      "BEGIN\n"
      "  a := a + b;\n"
      "END;\n"
      "BEGIN\n";
  int count = 12;
  while (count + 10 < lines - 2) {
    s +=
        "  n := n + 1; x := Twice(x) + Sqrt(2.5) * n;\n"
        "  IF (n MOD 3 = 0) AND ok THEN y := y - x / 4 ELSE y := y + 1;\n"
        "  WHILE n > Limit DO n := n - Limit;\n"
        "  FOR i := 1 TO 10 DO\n"
        "    v[i] := v[i] + i * 0.5;\n"
        "  CASE n OF\n"
        "    1, 2: j := 1;\n"
        "    3..9: j := 2;\n"
        "    OTHERWISE Step(j, n) END;\n"
        "  s := 'line'; ok := (x >= y) | (j <> 2);\n";
    count += 10;
  }
  while (count < lines - 2) {
    s += "  n := n + 1;\n";
    ++count;
  }
  s += "END;\nRUN(Main);\n";
  return s;
}

const std::string& Script() {
  static const std::string text = GenerateScript(10000);
  return text;
}

void BM_CompileFromMemory(benchmark::State& state) {
  ::setenv("XDG_DATA_HOME", "/tmp/planora-script-bench", 1);
  gScriptQuiet = true;
  const std::string& text = Script();
  for (auto _ : state) {
    std::unique_ptr<TPSRoutine> r(CompileChars(text.data(), int32_t(text.size()), nullptr));
    if (!r) state.SkipWithError("the generated script did not compile");
    benchmark::DoNotOptimize(r.get());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_ReadSameBytesFromFile(benchmark::State& state) {
  const std::string& text = Script();
  char path[] = "/tmp/planora-script-bench-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size())) {
    state.SkipWithError("no temporary file");
    return;
  }
  ::close(fd);
  std::string buffer(text.size(), '\0');
  for (auto _ : state) {
    const int in = ::open(path, O_RDONLY);
    size_t done = 0;
    ssize_t n;
    while ((n = ::read(in, buffer.data() + done, buffer.size() - done)) > 0) done += size_t(n);
    ::close(in);
    benchmark::DoNotOptimize(buffer.data());
  }
  ::unlink(path);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

}  // namespace

BENCHMARK(BM_CompileFromMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSameBytesFromFile)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BM_CompileFromMemory", "BM_ReadSameBytesFromFile"}});
}
