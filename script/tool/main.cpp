// planora-script: compiles PlanScript files and prints the compile output,
// for tests and for script authors.
//
//   planora-script check FILE   compiles without running
//   planora-script run FILE     compiles and runs, as in a new empty document
//
// Exits 1 when the file had compile or run-time errors (or could not be
// read), else 0. Ctrl+C stops a running script.
#include "foundation/platform/ResourceFiles.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"
#include "host/system/TextEncoding.h"
#include "host/toolbox/ResourceManager.h"
#include "script/compiler/ScriptEntry.h"
#include "script/runtime/PSInterpreter.h"

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Opens the program's resource files (the texts of the compile messages)
// from the folder that holds them.
std::vector<short> OpenResources(const std::string& folder) {
  std::vector<short> refs;
  TFolderIdentifier dir(folder.c_str());
  TFileIdentifier main(dir, "Planora.ziv");
  const short mainRef = OpenResourceFile(main, fsRdPerm);
  if (mainRef == -1) return refs;
  refs.push_back(mainRef);
  UseResourceFile(mainRef);
  for (short index = 2; index <= 6; ++index) {
    TXString name;
    GetIndexedString(name, 300, index);
    if (name.fLength == 0) continue;
    name.Append(".ziv");
    name.ConvertMacToWindows();
    TFileIdentifier file(dir, name.fText);
    const short ref = OpenResourceFile(file, fsRdPerm);
    if (ref != -1) refs.push_back(ref);
  }
  return refs;
}

std::string ResourceFolder(const char* argv0) {
  if (const char* env = std::getenv("PLANORA_RESOURCES"); env && *env) return env;
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string exe = n > 0 ? std::string(self, size_t(n)) : std::string(argv0);
  const std::string dir = exe.substr(0, exe.rfind('/'));
  // Built beside the tests; the resources are built next to the program.
  for (const std::string& candidate : {dir, dir + "/../app", dir + "/app"}) {
    struct stat st;
    if (::stat((candidate + "/Planora.ziv").c_str(), &st) == 0) return candidate + "/";
  }
  return dir + "/";
}

volatile std::sig_atomic_t gInterrupted = 0;
void OnInterrupt(int) { gInterrupted = 1; }
bool Interrupted() { return gInterrupted != 0; }

// What the script writes, shown after the compile output.
std::string gWritten;
void Written(const std::string& text) {
  if (gWritten.size() < (size_t(64) << 20)) gWritten += text;
}

int Usage() {
  std::cerr << "usage: planora-script check FILE\n       planora-script run FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  if (command != "check" && command != "run") return Usage();
  const bool run = command == "run";
  const std::string path = argv[2];
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::cerr << "planora-script: " << path << " cannot be read\n";
    return 1;
  }
  if (st.st_size == 0) {
    std::cerr << "planora-script: " << path << " is empty\n";
    return 1;
  }
  const std::vector<short> refs = OpenResources(ResourceFolder(argv[0]));
  gScriptQuiet = true;
  if (run) {
    // A run behaves as in a new empty document that no window shows.
    InstallScriptInterpreter();
    ScriptHooks().documentIsOpen = [] { return true; };
    RunHooks().userBreak = Interrupted;
    RunHooks().writeOutput = Written;
    std::signal(SIGINT, OnInterrupt);
  }
  // Without an open document the file is compiled and not run.
  bool ran = false;
  CompileAndExecuteFile(path, IsEncipheredScriptName(path), false, [&ran] { ran = true; });
  TXString out(LastCompileOutput().c_str());
  out.ConvertMacToWindows();
  std::cout << Windows1252ToUtf8(std::string_view(out.fText, size_t(out.fLength)));
  std::cout << gWritten;
  for (const std::string& line : RuntimeMessages()) {
    TXString m(line.c_str());
    m.ConvertMacToWindows();
    std::cout << Windows1252ToUtf8(std::string_view(m.fText, size_t(m.fLength))) << "\n";
  }
  if (run) std::cout << "PlanScript: " << (ran ? "run ended" : "not run") << " \"" << path << "\".\n";
  bool errors = ScriptRunState().runtimeErrors > 0;
  for (const TPSDiagnostic& d : LastCompileDiagnostics()) errors = errors || !d.warning;
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) CloseResourceFile(*it);
  return errors ? 1 : 0;
}
