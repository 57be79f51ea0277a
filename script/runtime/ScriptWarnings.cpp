#include "script/runtime/ScriptWarnings.h"

#include "foundation/platform/UserLog.h"
#include "foundation/strings/TXString.h"

std::function<void(int16_t)> gScriptWarningHook;

namespace {
std::vector<int16_t>& Reported() {
  static std::vector<int16_t> warnings;
  return warnings;
}
}  // namespace

void ReportScriptWarning(int16_t code) {
  // Bounded: a loop in a script must not grow the list without end.
  if (Reported().size() < 1000) Reported().push_back(code);
  TXString text;
  text.SetFromStringList(5201, code);
  LogMessage(3, "Script warning %d: %s", int(code), text.IsEmpty() ? "" : text.fText);
  if (gScriptWarningHook) gScriptWarningHook(code);
}

const std::vector<int16_t>& ReportedScriptWarnings() { return Reported(); }
void ClearReportedScriptWarnings() { Reported().clear(); }
