// Planora's entry point. Until the application shell exists the program opens
// its resource files and reports what it found in them.
#include "app/ResourceReport.h"
#include "foundation/files/FileIdentifier.h"

#include <iostream>

int main() {
  InitPlatformForStartup();
  char folder[kApplicationPathBufferSize];
  GetApplicationFolderPath(folder);
  return RunResourceReport(folder, std::cout, std::cerr);
}
