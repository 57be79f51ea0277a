// Fuzz target of the PlanScript compiler: any bytes are compiled as a script
// text, once in the plain form and once as the script of a parametric object.
// The compile must end without a crash, a sanitizer report or a leak, and a
// routine comes back only when no error was reported.
//
// With PLANORA_FUZZ_WRITE_SEEDS set to a folder, the target writes the
// programs of the compiler's test table there and ends.
#include "script/compiler/PSProgramTable.h"
#include "script/compiler/ScriptEntry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "compile check failed: %s\n", what);
  __builtin_trap();
}

bool HadErrors() {
  for (const TPSDiagnostic& d : LastCompileDiagnostics())
    if (!d.warning) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The compile output goes to a scratch folder.
  ::setenv("XDG_DATA_HOME", "/tmp/planora-script-fuzz", 1);
  gScriptQuiet = true;
  if (const char* folder = std::getenv("PLANORA_FUZZ_WRITE_SEEDS")) {
    int n = 0;
    auto write = [&](const std::string& text) {
      const std::string path = std::string(folder) + "/program-" + std::to_string(++n) + ".pss";
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
      }
    };
    for (const auto& c : pstest::CodeCases()) write(c.text);
    for (const auto& c : pstest::DiagnosticCases()) write(c.text);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  std::unique_ptr<TPSRoutine> plain(CompileChars(text, int32_t(size), nullptr));
  Check(!plain || !HadErrors(), "a routine came back although errors were reported");
  static const TPSParameterFormat format{true, {{"Width", 3}, {"Name", 4}, {"Count", 1}}};
  std::unique_ptr<TPSRoutine> parametric(
      CompileParametric(&format, nullptr, text, int32_t(size), false, std::string()));
  Check(!parametric || !HadErrors(), "a parametric routine came back although errors were reported");
  return 0;
}
