#include "script/builtins/BuiltinTable.h"

#include "script/compiler/PSTypes.h"

namespace {

constexpr int16_t F = tkBuiltinFunction;
constexpr int16_t P = tkBuiltinProcedure;

const PredefinedEntry kEntries[] = {
    {F, "ABS", 1, 0, 0, kBuiltinAbs, {5}, kTypeReal},
    {F, "ARCCOS", 1, 0, 0, kBuiltinArcCos, {5}, kTypeReal},
    {F, "ARCSIN", 1, 0, 0, kBuiltinArcSin, {5}, kTypeReal},
    {F, "ARCTAN", 1, 0, 0, kBuiltinArcTan, {5}, kTypeReal},
    {P, "ANGLEVAR", 1, 0, 0, kBuiltinAngleVar, {}, 0},
    {P, "BEGINTEXT", 1, 0, 0, kBuiltinBeginText, {}, 0},
    {F, "CHR", 1, 0, 0, kBuiltinChr, {1}, kTypeChar},
    {F, "CONCAT", 1, 0, 0, kBuiltinConcat, {}, kTypeString},
    {F, "COS", 1, 0, 0, kBuiltinCos, {5}, kTypeReal},
    {P, "ENDTEXT", 1, 0, 0, kBuiltinEndText, {}, 0},
    {F, "EXP", 1, 0, 0, kBuiltinExp, {5}, kTypeReal},
    {P, "FOREACHOBJECT", 1, 0, 0, kBuiltinForEachObject, {44}, 0},
    {P, "GETPT", 1, 0, 0, kBuiltinGetPt, {6, 6}, 0},
    {F, "LN", 1, 0, 0, kBuiltinLn, {5}, kTypeReal},
    {P, "MESSAGE", 1, 0, 0, kBuiltinMessage, {}, 0},
    {P, "NOANGLEVAR", 1, 0, 0, kBuiltinNoAngleVar, {}, 0},
    {F, "ORD", 1, 0, 0, kBuiltinOrd, {24}, kTypeLongint},
    {P, "READ", 1, 0, 0, kBuiltinRead, {}, 0},
    {P, "READLN", 1, 0, 0, kBuiltinReadLn, {}, 0},
    {F, "ROUND", 1, 0, 0, kBuiltinRound, {5}, kTypeLongint},
    {P, "RUN", 1, 0, 0, kBuiltinRun, {44}, 0},
    {F, "SIN", 1, 0, 0, kBuiltinSin, {5}, kTypeReal},
    {F, "SQR", 1, 0, 0, kBuiltinSqr, {5}, kTypeReal},
    {F, "SQRT", 1, 0, 0, kBuiltinSqrt, {5}, kTypeReal},
    {P, "STDREAD", 1, 0, 0, kBuiltinStdRead, {}, 0},
    {P, "STDREADLN", 1, 0, 0, kBuiltinStdReadLn, {}, 0},
    {F, "TAN", 1, 0, 0, kBuiltinTan, {5}, kTypeReal},
    {F, "TRUNC", 1, 0, 0, kBuiltinTrunc, {5}, kTypeLongint},
    {P, "WRITE", 1, 0, 0, kBuiltinWrite, {}, 0},
    {P, "WRITELN", 1, 0, 0, kBuiltinWriteLn, {}, 0},
    {P, "WRITELNMAC", 1, 0, 0, kBuiltinWriteLnMac, {}, 0},
    {P, "WRITEMAC", 1, 0, 0, kBuiltinWriteMac, {}, 0},
    {P, "POLY", 1, 0, 0, kBuiltinPoly, {}, 0},
    {P, "POLY3D", 1, 0, 0, kBuiltinPoly3D, {}, 0},
    {P, "SORTARRAY", 1, 0, 0, kBuiltinSortArray, {}, 0},
    {F, "VERIFYLIBRARYROUTINE", 1, 0, 0, kBuiltinVerifyLibraryRoutine, {22}, kTypeBoolean},
    {tkIntegerConst, "BOLD", 1, 0, 0, 1, {}, 0},
    {tkIntegerConst, "ITALIC", 1, 0, 0, 2, {}, 0},
    {tkIntegerConst, "UNDERLINE", 1, 0, 0, 4, {}, 0},
    {tkIntegerConst, "OUTLINE", 1, 0, 0, 8, {}, 0},
    {tkIntegerConst, "SHADOW", 1, 0, 0, 16, {}, 0},
};

}  // namespace

void RegisterBuiltins(TPSSymbolTable& table) {
  for (const PredefinedEntry& e : kEntries) {
    TPSToken t;
    t.kind = e.kind;
    t.type = e.kind == tkBuiltinFunction ? kTypeBuiltinFunction
             : e.kind == tkBuiltinProcedure ? kTypeBuiltinProcedure
                                            : kTypeInteger;
    t.SetName(e.name);
    t.availability = e.availability;
    t.version = e.versionMajor;
    t.version2 = e.versionMinor;
    t.SetShort(e.routineNumber);
    if (e.kind != tkIntegerConst) std::memcpy(t.value + 2, e.parameters, 10);
    t.resultType = e.resultType;
    table.Append(t);
  }
}

void StartScriptSystem() {
  static bool started = false;
  if (started) return;
  started = true;
  RegisterBuiltins(PredefinedTable());
  PredefinedTable().SortByName();
}
