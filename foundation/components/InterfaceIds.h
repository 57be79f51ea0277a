// Identifiers of the component interfaces that the program's subsystems ask
// the component layer for. The bytes are kept in the order of the text form
// (as every identifier of the program is).
#pragma once

#include "foundation/components/GlobalHooks.h"

// Reads "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (hexadecimal, either case);
// false for any other text.
bool ParseInterfaceId(const char* text, TPNInterfaceID& out);

extern const TPNInterfaceID IID_SDKObject;            // 3a9e1448-c7ca-4854-a3b1-cc29e0b58d76
extern const TPNInterfaceID IID_ScriptDispatch;       // 452f49a5-aec3-4ce7-bfaf-114c569bb4d0
extern const TPNInterfaceID IID_ParametricReshape;    // b9e1e261-b7cb-4a0e-8170-6e26f2663cf5
extern const TPNInterfaceID IID_DialogControls;       // 2d13c2d0-7c96-11db-9fe1-0800200c9a66
extern const TPNInterfaceID IID_ViewportServices;     // 1798db00-f7fe-11db-8314-0800200c9a66
extern const TPNInterfaceID IID_ScriptRoutines;       // 9c3e6ed0-8290-410f-9984-0c44b71702ed
extern const TPNInterfaceID IID_ScriptEditors;        // 8f1b2efb-3326-417b-8435-e2dc058cab19
