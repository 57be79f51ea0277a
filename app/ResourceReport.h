// What `planora` does until the application shell exists: open the program's
// resource files from the application folder and report the version and the
// start-up texts found in them.
#pragma once

#include <ostream>
#include <string>

// The first start-up step of the platform layer: locale flags and character
// tables, the clock, logging in its buffered start-up state.
void InitPlatformForStartup();

// Opens the main resource file "Planora.ziv" in `folder` (a path ending in
// "/"), then the further files that its string list 300 names, and writes the
// report to `out`. Answers the process exit status: 0 when every file opened,
// 1 otherwise (with the start-up message on `err`). Leaves every file closed.
int RunResourceReport(const std::string& folder, std::ostream& out, std::ostream& err);
