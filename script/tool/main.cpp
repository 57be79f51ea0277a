// planora-script: compiles PlanScript files without running them and prints
// the compile output, for tests and for script authors.
//
//   planora-script check FILE
//
// Exits 1 when the file had compile errors (or could not be read), else 0.
#include "foundation/platform/ResourceFiles.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"
#include "host/system/TextEncoding.h"
#include "host/toolbox/ResourceManager.h"
#include "script/compiler/ScriptEntry.h"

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

int Usage() {
  std::cerr << "usage: planora-script check FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "check") return Usage();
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
  // Without an open document the file is compiled and not run.
  CompileAndExecuteFile(path, IsEncipheredScriptName(path), false, nullptr);
  TXString out(LastCompileOutput().c_str());
  out.ConvertMacToWindows();
  std::cout << Windows1252ToUtf8(std::string_view(out.fText, size_t(out.fLength)));
  bool errors = false;
  for (const TPSDiagnostic& d : LastCompileDiagnostics()) errors = errors || !d.warning;
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) CloseResourceFile(*it);
  return errors ? 1 : 0;
}
