// The built-in dispatcher: catalogued routine numbers to their native
// routines. Today the arithmetic functions, Write/WriteLn, the text
// routines and the layer count have cases; every other number is refused by the interpreter
// with an error naming the routine.
#include "script/builtins/BuiltinQueries.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/BuiltinText.h"
#include "script/compiler/PSTypes.h"
#include "script/runtime/PSInterpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <unordered_map>

namespace {

std::unordered_map<int16_t, TBuiltinRoutine>& Table();

double Arg(const TBuiltinCallContext& c) { return c.args.empty() ? 0.0 : c.args[0].AsReal(); }
void Real(TBuiltinCallContext& c, double v) {
  c.result = TPSValue::Real(v);
  c.hasResult = true;
}
void Whole(TBuiltinCallContext& c, double v) {
  // Outside the LONGINT range the result saturates, with warning 39.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
    ReportRuntimeWarning(39);
    v = std::isnan(v) ? 0 : (v < 0 ? -2147483647.0 : 2147483647.0);
  }
  c.result = TPSValue::Long(int64_t(v));
  c.hasResult = true;
}

void Trunc(TBuiltinCallContext& c) { Whole(c, std::trunc(Arg(c))); }
void Round(TBuiltinCallContext& c) { Whole(c, std::round(Arg(c))); }
void Abs(TBuiltinCallContext& c) {
  if (!c.args.empty() && c.args[0].IsWhole()) {
    c.result = c.args[0];
    c.result.whole = c.result.whole < 0 ? -c.result.whole : c.result.whole;
    c.hasResult = true;
  } else {
    Real(c, std::fabs(Arg(c)));
  }
}
void Sqr(TBuiltinCallContext& c) { Real(c, Arg(c) * Arg(c)); }
void Sin(TBuiltinCallContext& c) { Real(c, std::sin(Arg(c))); }
void Cos(TBuiltinCallContext& c) { Real(c, std::cos(Arg(c))); }
void Tan(TBuiltinCallContext& c) { Real(c, std::tan(Arg(c))); }
void Exp(TBuiltinCallContext& c) { Real(c, std::exp(Arg(c))); }
void Ln(TBuiltinCallContext& c) {
  // The logarithm of zero or less has no value: a warning and 0.
  if (Arg(c) <= 0) {
    ReportRuntimeWarning(170);
    Real(c, 0);
  } else {
    Real(c, std::log(Arg(c)));
  }
}
void Sqrt(TBuiltinCallContext& c) {
  if (Arg(c) < 0) {
    ReportRuntimeWarning(170);
    Real(c, 0);
  } else {
    Real(c, std::sqrt(Arg(c)));
  }
}
void ArcTan(TBuiltinCallContext& c) { Real(c, std::atan(Arg(c))); }
void ArcSin(TBuiltinCallContext& c) { Real(c, std::asin(std::clamp(Arg(c), -1.0, 1.0))); }
void ArcCos(TBuiltinCallContext& c) { Real(c, std::acos(std::clamp(Arg(c), -1.0, 1.0))); }
void Ord(TBuiltinCallContext& c) {
  c.result = TPSValue::Long(c.args.empty() ? 0 : c.args[0].type == kTypeString
                                                      ? (c.args[0].text.empty() ? 0 : uint8_t(c.args[0].text[0]))
                                                      : c.args[0].whole);
  c.hasResult = true;
}
void Chr(TBuiltinCallContext& c) {
  c.result.type = kTypeChar;
  c.result.whole = c.args.empty() ? 0 : int64_t(uint8_t(c.args[0].type == kTypeReal ? int64_t(c.args[0].real)
                                                                                     : c.args[0].whole));
  c.hasResult = true;
}

std::string Format(const TPSValue& v) {
  const int width = v.array.low1;
  const int digits = v.array.high1;
  char buffer[400];
  switch (v.type) {
    case kTypeInteger:
    case kTypeLongint:
    case kTypeHandle:
      std::snprintf(buffer, sizeof buffer, "%*lld", width < 0 ? 0 : width, static_cast<long long>(v.whole));
      break;
    case kTypeReal:
      if (digits >= 0)
        std::snprintf(buffer, sizeof buffer, "%*.*f", width < 0 ? 0 : width, digits, v.real);
      else
        std::snprintf(buffer, sizeof buffer, "%*.15g", width < 0 ? 0 : width, v.real);
      break;
    case kTypeBoolean:
      std::snprintf(buffer, sizeof buffer, "%*s", width < 0 ? 0 : width, v.whole ? "TRUE" : "FALSE");
      break;
    case kTypeChar:
      std::snprintf(buffer, sizeof buffer, "%*c", width < 0 ? 0 : width, char(v.whole));
      break;
    case kTypeString:
      std::snprintf(buffer, sizeof buffer, "%*s", width < 0 ? 0 : width, v.text.c_str());
      break;
    case kTypePoint:
      std::snprintf(buffer, sizeof buffer, "(%.15g, %.15g)", v.vec[0], v.vec[1]);
      break;
    case kTypePoint3D:
    case kTypeVector:
      std::snprintf(buffer, sizeof buffer, "(%.15g, %.15g, %.15g)", v.vec[0], v.vec[1], v.vec[2]);
      break;
    default:
      buffer[0] = 0;
  }
  return buffer;
}

void Write(TBuiltinCallContext& c) {
  std::string text;
  for (const TPSValue& v : c.args) text += Format(v);
  if (c.routine == kBuiltinWriteLn || c.routine == kBuiltinWriteLnMac) text += '\n';
  if (RunHooks().writeOutput)
    RunHooks().writeOutput(text);
  else
    std::cout << text << std::flush;
}

// Concat joins its arguments as Write would show them.
void Concat(TBuiltinCallContext& c) {
  std::string text;
  for (const TPSValue& v : c.args) text += Format(v);
  if (text.size() > 255) text.resize(255);
  c.result = TPSValue::String(text);
  c.hasResult = true;
}

std::unordered_map<int16_t, TBuiltinRoutine>& Table() {
  static std::unordered_map<int16_t, TBuiltinRoutine> table = {
      {kBuiltinTrunc, Trunc}, {kBuiltinRound, Round},   {kBuiltinAbs, Abs},       {kBuiltinSqr, Sqr},
      {kBuiltinSin, Sin},     {kBuiltinCos, Cos},       {kBuiltinExp, Exp},       {kBuiltinLn, Ln},
      {kBuiltinSqrt, Sqrt},   {kBuiltinArcTan, ArcTan}, {kBuiltinOrd, Ord},       {kBuiltinChr, Chr},
      {kBuiltinTan, Tan},     {kBuiltinArcSin, ArcSin}, {kBuiltinArcCos, ArcCos}, {kBuiltinWrite, Write},
      {kBuiltinWriteLn, Write}, {kBuiltinConcat, Concat}, {kBuiltinWriteMac, Write}, {kBuiltinWriteLnMac, Write},
      {kBuiltinLen, TextLen},   {kBuiltinPos, TextPos},   {kBuiltinCopy, TextCopy}, {kBuiltinDelete, TextDelete},
      {kBuiltinInsert, TextInsert}, {kBuiltinStr2Num, TextStr2Num}, {kBuiltinNum2Str, TextNum2Str},
      {kBuiltinUprString, TextUprString}, {kBuiltinNumLayers, QueryNumLayers},
  };
  return table;
}

}  // namespace

TBuiltinRoutine BuiltinRoutineFor(int16_t number) {
  // Only catalogued routine numbers are dispatched.
  if (!CatalogueRoutine(number)) return nullptr;
  auto it = Table().find(number);
  return it == Table().end() ? nullptr : it->second;
}

void SetBuiltinRoutine(int16_t number, TBuiltinRoutine routine) {
  if (routine)
    Table()[number] = routine;
  else
    Table().erase(number);
}
