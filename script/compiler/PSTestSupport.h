// Test support: compiles a text and describes the result in one line, either
// its diagnostics or the code of its main routine.
#pragma once

#include "foundation/platform/UserLog.h"
#include "script/compiler/PSDisassembler.h"
#include "script/compiler/ScriptEntry.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace pstest {

// Points XDG_DATA_HOME at a temporary folder for the compile output file and
// removes it again.
class TempDataHome {
 public:
  TempDataHome() {
    fPath = std::filesystem::temp_directory_path() /
            ("planora-script-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(fPath);
    if (const char* old = std::getenv("XDG_DATA_HOME")) fSaved = old, fHadOld = true;
    ::setenv("XDG_DATA_HOME", fPath.c_str(), 1);
  }
  ~TempDataHome() {
    if (fHadOld)
      ::setenv("XDG_DATA_HOME", fSaved.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  const std::filesystem::path& Path() const { return fPath; }

 private:
  std::filesystem::path fPath;
  std::string fSaved;
  bool fHadOld = false;
};

// "E10@3:5 W159@1:2" for the diagnostics of the last compilation.
inline std::string Diagnostics() {
  std::string out;
  for (const TPSDiagnostic& d : LastCompileDiagnostics()) {
    if (!out.empty()) out += ' ';
    out += (d.warning ? "W" : "E") + std::to_string(d.number) + "@" + std::to_string(d.line) + ":" +
           std::to_string(d.column);
  }
  return out;
}

// Numbers only: "E10 W159".
inline std::string Numbers() {
  std::string out;
  for (const TPSDiagnostic& d : LastCompileDiagnostics()) {
    if (!out.empty()) out += ' ';
    out += (d.warning ? "W" : "E") + std::to_string(d.number);
  }
  return out;
}

inline std::unique_ptr<TPSRoutine> Compile(const std::string& text) {
  gScriptQuiet = true;
  return std::unique_ptr<TPSRoutine>(CompileChars(text.data(), int32_t(text.size()), nullptr));
}

}  // namespace pstest
