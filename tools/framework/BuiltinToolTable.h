// The built-in tool table: the event procedure of each built-in tool id
// (-355 to -102). Ids without a row, and every id outside the range, have
// no procedure.
#pragma once

#include "tools/framework/ToolEvents.h"

#include <cstdint>

ToolEventProc BuiltinToolProc(int16_t id);

// Replaces the procedure of an id of the table (tests drive the framework
// with procedures of their own); answers the previous one. Ids outside the
// range are left alone and answer null.
ToolEventProc SetBuiltinToolProc(int16_t id, ToolEventProc proc);

// The procedure of the hidden tools -106 and -107: 0 to every event.
int32_t EmptyToolDef(int32_t event, intptr_t message1, intptr_t message2, intptr_t* userData, void* callbacks);

// The procedure of the built-in tools whose own procedures are not written
// yet: a click completes them at once and nothing else happens.
int32_t PlaceholderToolDef(int32_t event, intptr_t message1, intptr_t message2, intptr_t* userData, void* callbacks);

// The hidden context-menu tool (-105): one click completes it and opens the
// contextual menu at that point.
int32_t ContextMenuToolDef(int32_t event, intptr_t message1, intptr_t message2, intptr_t* userData, void* callbacks);
