// Counters that script runs share with the object model: how deeply script
// runs are nested (a script started from within a running script), and how
// often long runs turn the wait cursor.
#pragma once

#include <cstdint>

// Script runs in progress; 0 when no script runs.
extern int32_t gScriptNestingDepth;
// Calls of SpinCursorEvery since the cursor last turned, counted up from -n.
extern int32_t gSpinCursorCounter;

// A script run begins or ends. Leaving never takes the depth below 0.
void EnterScript();
void LeaveScript();
// True when a script was started from within a running script (depth above 1).
bool IsNestedScriptRunning();

// Turns the wait cursor on every (n + 2)-th call: when the counter is
// positive the cursor is spun (without reset) and the counter set to -n;
// otherwise the counter goes up by one. The interpreter calls it with 256 for
// statements that may run long, the compiler with 30.
void SpinCursorEvery(int32_t n);
