#include "script/runtime/ScriptDebuggerState.h"

int32_t gScriptDebuggerId = -1;
