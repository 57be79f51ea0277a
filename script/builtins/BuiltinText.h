// The built-in routines on texts: length, upper case, part, search,
// deletion, insertion and the conversions between numbers and texts.
#pragma once

#include "script/runtime/PSInterpreter.h"

void TextLen(TBuiltinCallContext& call);
void TextUprString(TBuiltinCallContext& call);
void TextCopy(TBuiltinCallContext& call);
void TextPos(TBuiltinCallContext& call);
void TextDelete(TBuiltinCallContext& call);
void TextInsert(TBuiltinCallContext& call);
void TextStr2Num(TBuiltinCallContext& call);
void TextNum2Str(TBuiltinCallContext& call);
