// The catalogue of built-in routines and constants: every predefined name
// with its routine number (a constant's value) and signature. The compiler's
// table is filled from it and the dispatcher accepts only its numbers.
#pragma once

#include "script/compiler/PSSymbols.h"

#include <cstdint>
#include <span>

struct PredefinedEntry {
  int16_t kind;           // tkBuiltinFunction, tkBuiltinProcedure or tkIntegerConst
  const char* name;       // as written in scripts; the table holds it in upper case, cut to 20
  int32_t availability;   // 1 ordinary, 2 warns, 3 fails, 0 other
  uint8_t versionMajor, versionMinor;
  int16_t routineNumber;  // the value of a constant
  uint8_t parameters[10]; // type codes, 0 ends the list
  int16_t resultType;     // functions
};

// Routine numbers the compiler relies on.
constexpr int16_t kBuiltinPoly = 113;
constexpr int16_t kBuiltinPoly3D = 114;
constexpr int16_t kBuiltinBeginText = 134;
constexpr int16_t kBuiltinEndText = 135;
constexpr int16_t kBuiltinAngleVar = 173;
constexpr int16_t kBuiltinNoAngleVar = 174;
constexpr int16_t kBuiltinWriteLn = 212;
constexpr int16_t kBuiltinWrite = 213;
constexpr int16_t kBuiltinRead = 215;
constexpr int16_t kBuiltinReadLn = 216;
constexpr int16_t kBuiltinTrunc = 227;
constexpr int16_t kBuiltinRound = 228;
constexpr int16_t kBuiltinAbs = 229;
constexpr int16_t kBuiltinSqr = 230;
constexpr int16_t kBuiltinSin = 231;
constexpr int16_t kBuiltinCos = 232;
constexpr int16_t kBuiltinExp = 233;
constexpr int16_t kBuiltinLn = 234;
constexpr int16_t kBuiltinSqrt = 235;
constexpr int16_t kBuiltinArcTan = 236;
constexpr int16_t kBuiltinOrd = 239;
constexpr int16_t kBuiltinChr = 240;
constexpr int16_t kBuiltinLen = 241;
constexpr int16_t kBuiltinPos = 242;
constexpr int16_t kBuiltinConcat = 243;
constexpr int16_t kBuiltinCopy = 244;
constexpr int16_t kBuiltinDelete = 245;
constexpr int16_t kBuiltinInsert = 246;
constexpr int16_t kBuiltinStr2Num = 247;
constexpr int16_t kBuiltinNum2Str = 248;
constexpr int16_t kBuiltinTan = 284;
constexpr int16_t kBuiltinNumLayers = 300;
constexpr int16_t kBuiltinUprString = 366;
constexpr int16_t kBuiltinRun = 374;
constexpr int16_t kBuiltinGetPt = 375;
constexpr int16_t kBuiltinGetRect = 376;
constexpr int16_t kBuiltinGetLine = 377;
constexpr int16_t kBuiltinMessage = 383;
constexpr int16_t kBuiltinGetPtL = 405;
constexpr int16_t kBuiltinArcSin = 425;
constexpr int16_t kBuiltinArcCos = 426;
constexpr int16_t kBuiltinForEachObject = 473;
constexpr int16_t kBuiltinSetDashStyle = 512;
constexpr int16_t kBuiltinGetDashStyle = 525;
constexpr int16_t kBuiltinCallTool = 520;
constexpr int16_t kBuiltinStdRead = 2183;
constexpr int16_t kBuiltinStdReadLn = 2184;
constexpr int16_t kBuiltinForEachObjectInLayer = 2226;
constexpr int16_t kBuiltinForEachObjectInList = 2227;
constexpr int16_t kBuiltinRunLayoutDialog = 2258;
constexpr int16_t kBuiltinSortArray = 2259;
constexpr int16_t kBuiltinVerifyLibraryRoutine = 2286;
constexpr int16_t kBuiltinWriteLnMac = 2380;
constexpr int16_t kBuiltinWriteMac = 2381;
constexpr int16_t kBuiltinForEachObjectAtPoint = 2906;
constexpr int16_t kBuiltinTrackObject = 3013;
constexpr int16_t kBuiltinRunTempTool = 3018;
constexpr int16_t kBuiltinGetDashStyleIndex = 3701;
constexpr int16_t kBuiltinSetDashStyleN = 3702;

// The first parameter code of a routine whose parameter list is not known:
// the compiler reads its arguments unchecked, as a procedure in a statement
// and as a function in an expression.
constexpr uint8_t kUncheckedArguments = 255;

// Every catalogue entry, in alphabetical order.
std::span<const PredefinedEntry> BuiltinCatalogue();

// The routine (not constant) with that number, or null.
const PredefinedEntry* CatalogueRoutine(int16_t number);

// The bit a text style constant stands for in a style set, 0 for any other value.
int StyleBitOf(int16_t constantValue);

// Enters the built-ins into the table (unsorted).
void RegisterBuiltins(TPSSymbolTable& table);

// Builds the predefined table once: registers and sorts it.
void StartScriptSystem();
