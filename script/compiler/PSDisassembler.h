// A readable listing of compiled code, for tests and for looking into what
// the compiler wrote.
#pragma once

#include "script/compiler/PSSymbols.h"

#include <string>

// One line of space-separated elements: "#3" a statement marker of line 3,
// "var:N" a variable, "long:5" a literal, "jump->7" a jump to the element
// with index 7 (markers counted), operators by their symbols.
std::string DisassembleRoutine(const TPSRoutine& routine);
