#include "foundation/values/ValueParsing.h"

#include "tools/creation/TypedValueLexers.h"

#include <cmath>
#include <cstring>

namespace {

const TUnitsRecord* DocumentUnits(int16_t selector) {
  const auto& hooks = ValueDocumentHooks();
  return hooks.units ? hooks.units(selector) : nullptr;
}

// Runs the lexer in expression or single-value mode; answers whether it
// read a value without error, with the error positions of a failed
// expression.
bool RunLexer(TLexer& lexer, bool expressionMode, double* result, int16_t* errorStart, int16_t* errorEnd) {
  if (expressionMode) {
    TLexerExpression expression(&lexer);
    *result = expression.Evaluate();
    if (expression.Succeeded()) return true;
    if (errorStart) *errorStart = expression.ErrorStart();
    if (errorEnd) *errorEnd = expression.ErrorEnd();
    return false;
  }
  *result = lexer.ReadValue();
  lexer.MarkErrorIfTextLeft();
  return !lexer.HasError();
}

bool Accept(double result, double* value) {
  if (!IsFiniteNumber(result)) return false;
  *value = result;
  return true;
}

// Lengths in the primary (0) or second (1) units, in expression mode.
bool ParseDimensionIn(ConstStr255Param text, double* value, int16_t originAxis, int16_t selector,
                      int16_t* errorStart, int16_t* errorEnd) {
  const TUnitsRecord* units = DocumentUnits(selector);
  const TUnitsRecord* primary = DocumentUnits(0);
  if (!units || !primary) return false;
  TDimensionLexer lexer(units, text);
  double result = 0;
  if (!RunLexer(lexer, true, &result, errorStart, errorEnd)) return false;
  double origin = 0;
  if (originAxis == 1 || originAxis == 2) {
    const auto& hooks = ValueDocumentHooks();
    if (!hooks.userOrigin || !hooks.userOrigin(originAxis, &origin)) return false;
  }
  return Accept(kMillimetresPerInch / primary->lengthFactor * result + origin, value);
}

// Areas and volumes: the evaluator over the lexer on the primary units, then
// the factor; no finiteness test.
template <class Lexer>
bool ParseMeasure(ConstStr255Param text, double* value, double millimetresPerInchUnit, double (*factor)(const TUnitsRecord&)) {
  const TUnitsRecord* units = DocumentUnits(0);
  if (!units) return false;
  Lexer lexer(units, text);
  double result = 0;
  if (!RunLexer(lexer, true, &result, nullptr, nullptr)) return false;
  *value = millimetresPerInchUnit / factor(*units) * result;
  return true;
}

}  // namespace

TValueDocumentHooks& ValueDocumentHooks() {
  static TValueDocumentHooks hooks;
  return hooks;
}

bool IsFiniteNumber(double value) { return std::isfinite(value); }
bool IsNaN(double value) { return std::isnan(value); }

bool ParseDimensionText(ConstStr255Param text, double* value, int16_t originAxis, int16_t unitsSelector) {
  return ParseDimensionIn(text, value, originAxis, unitsSelector, nullptr, nullptr);
}

bool ParseDimensionTextWithError(ConstStr255Param text, double* value, int16_t originAxis, int16_t* errorStart,
                                 int16_t* errorEnd) {
  return ParseDimensionIn(text, value, originAxis, 0, errorStart, errorEnd);
}

bool ParseNumberText(ConstStr255Param text, double* value, bool expressionMode, int16_t* errorStart,
                     int16_t* errorEnd) {
  Str255 copy = {};
  if (text) std::memcpy(copy, text, size_t(text[0]) + 1);
  for (int i = 1; i <= copy[0]; ++i)
    if (copy[i] == ',') copy[i] = '.';
  TSANEScalarLexer lexer(copy);
  double result = 0;
  return RunLexer(lexer, expressionMode, &result, errorStart, errorEnd) && Accept(result, value);
}

bool ParseScalarText(ConstStr255Param text, double* value, bool expressionMode, int16_t* errorStart,
                     int16_t* errorEnd) {
  TScalarLexer lexer(text);
  double result = 0;
  return RunLexer(lexer, expressionMode, &result, errorStart, errorEnd) && Accept(result, value);
}

bool ParseAngleText(ConstStr255Param text, double* value, bool expressionMode, int16_t* errorStart,
                    int16_t* errorEnd) {
  const TUnitsRecord* units = DocumentUnits(0);
  const int16_t documentUnit = units ? units->angleUnit : kNoAngleDocument;
  TAngleLexer lexer(documentUnit, text);
  double result = 0;
  if (!RunLexer(lexer, expressionMode, &result, errorStart, errorEnd)) return false;
  return Accept(AngleToDegrees(documentUnit, result), value);
}

bool ParseAreaText(ConstStr255Param text, double* value) {
  return ParseMeasure<TDimensionAreaLexer>(text, value, kSquareMillimetresPerSquareInch, [](const TUnitsRecord& u) { return double(u.areaFactor); });
}

bool ParseVolumeText(ConstStr255Param text, double* value) {
  return ParseMeasure<TDimensionVolumeLexer>(text, value, kCubicMillimetresPerCubicInch,
                                             [](const TUnitsRecord& u) { return double(u.volumeFactor); });
}

double Str255ToReal(ConstStr255Param text) {
  double value = 0;
  return ParseNumberText(text, &value, false) ? value : 0;
}
