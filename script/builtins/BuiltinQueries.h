// The built-in routines that read facts about the current document.
#pragma once

#include "script/runtime/PSInterpreter.h"

void QueryNumLayers(TBuiltinCallContext& call);
