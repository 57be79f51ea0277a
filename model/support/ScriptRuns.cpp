#include "model/support/ScriptRuns.h"

#include "foundation/progress/WaitCursor.h"

#include <limits>

int32_t gScriptNestingDepth = 0;
int32_t gSpinCursorCounter = 0;

void EnterScript() {
  if (gScriptNestingDepth < std::numeric_limits<int32_t>::max()) ++gScriptNestingDepth;
}

void LeaveScript() {
  if (gScriptNestingDepth > 0) --gScriptNestingDepth;
}

bool IsNestedScriptRunning() { return gScriptNestingDepth > 1; }

void SpinCursorEvery(int32_t n) {
  if (gSpinCursorCounter > 0) {
    SpinWaitCursor(false);
    // -n for any n the 32-bit counter can hold (a negative n counts as 0).
    gSpinCursorCounter = n > 0 ? -n : 0;
    return;
  }
  ++gSpinCursorCounter;
}
