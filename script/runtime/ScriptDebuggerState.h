// Whether the script debugger is attached to the running script: its id, or
// -1 while none is. Waits for the user in script dialogs last longer while
// it is, since the debugger shares their event loop.
#pragma once

#include <cstdint>

extern int32_t gScriptDebuggerId;
