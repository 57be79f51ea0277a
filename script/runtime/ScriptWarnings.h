// Run-time warnings of a running script: the script goes on, and the warning
// (its text is item `code` of string list 5201) is handed to the display
// that the interpreter installs. Until it does, the warning is logged and
// kept for the caller to read.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

enum : int16_t {
  kScriptWarningNotALayer = 91,
  kScriptWarningNotALight = 92,
};

void ReportScriptWarning(int16_t code);

// The interpreter's display of a warning; empty: log only.
extern std::function<void(int16_t code)> gScriptWarningHook;
// The warnings reported since the last clear (tests and the interpreter's
// end-of-run report).
const std::vector<int16_t>& ReportedScriptWarnings();
void ClearReportedScriptWarnings();
