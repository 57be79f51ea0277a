// Lexers of typed values: each reads a length-prefixed text (a length byte
// and up to 255 characters) and yields one double in the document's units:
// plain numbers with fractions and exponents, lengths with unit marks and
// feet-and-inch forms, areas and volumes. TLexerExpression lets a field hold
// an arithmetic expression whose operands are such values, each with its own
// unit.
//
// A lexer lives on the caller's stack for one parse and allocates nothing.
// Every failure sets the error flag with the 0-based positions of the
// offending characters and yields 0; no message is produced here.
#pragma once

#include "foundation/values/UnitsRecord.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <string>

class TLexer {
 public:
  // The current character past the end of the text.
  static constexpr uint8_t kEndOfText = 4;

  explicit TLexer(ConstStr255Param text);
  virtual ~TLexer() = default;
  TLexer(const TLexer&) = delete;
  TLexer& operator=(const TLexer&) = delete;

  virtual double ReadValue() = 0;
  virtual bool IsDecimalSeparator(uint8_t c) const = 0;

  void Advance();
  void SkipBlanks();
  void SetError();
  // Marks an error at the current character when text is left.
  void MarkErrorIfTextLeft();

  bool TextLeft() const { return fPos <= fSize; }
  uint8_t Current() const { return fCh; }
  bool HasError() const { return fErrorFlag; }
  uint8_t ErrorStart() const { return fErrorStart; }
  uint8_t ErrorEnd() const { return fErrorEnd; }

 protected:
  bool IsDigit() const { return fCh >= '0' && fCh <= '9'; }
  // Reads a run of digits at the current character into a value and the
  // number of digits.
  long double ReadDigits();

  ConstStr255Param fText;
  int16_t fSize;
  uint8_t fCh = kEndOfText;
  int16_t fPos = 1;
  double fValue = 0;
  int16_t fDigitCount = 0;
  bool fErrorFlag = false;
  uint8_t fErrorStart = 0;
  uint8_t fErrorEnd = 0;
};

// Plain numbers: "3,25", ",5", "3/4", "3 1/2", "1.5 E -3".
class TScalarLexer : public TLexer {
 public:
  explicit TScalarLexer(ConstStr255Param text) : TLexer(text) {}
  double ReadValue() override;
  bool IsDecimalSeparator(uint8_t c) const override { return c == ',' || c == '.'; }

 protected:
  virtual void ReadNumber();
  bool ReadMixedNumber(double* v);
  void ReadFraction();
  // Digits, then an optional separator with fraction digits.
  double ReadDecimal();
};

// Numbers in the system's format (the full stop as the decimal point),
// read through a decimal record.
class TSANEScalarLexer : public TLexer {
 public:
  explicit TSANEScalarLexer(ConstStr255Param text) : TLexer(text) {}
  double ReadValue() override;
  bool IsDecimalSeparator(uint8_t c) const override { return c == '.'; }
};

struct TDecimalRecord {
  uint8_t sign = 0;  // 1 for negative
  int16_t exponent = 0;
  std::string digits;  // at most 20 ASCII digits
};
// Reads a number from the 1-based index of a length-prefixed text; answers
// the index after it (the same index when no number is there).
int16_t StringToDecimal(ConstStr255Param text, int16_t index, TDecimalRecord* record);
double DecimalToNumber(const TDecimalRecord& record);

// Lengths with a unit mark, or in feet and inches; converted to the units
// record's length unit (a null record converts nothing).
class TDimensionLexer : public TScalarLexer {
 public:
  TDimensionLexer(const TUnitsRecord* units, ConstStr255Param text) : TScalarLexer(text), fUnits(units) {}
  double ReadValue() override;

 protected:
  void ReadNumber() override;
  virtual std::string ReadUnitSuffix();
  virtual void ApplyUnit(const std::string& mark);
  std::string CollectMark(bool blankInMark);
  void SetMarkError(const std::string& mark);

  const TUnitsRecord* fUnits;
  bool fFeetInchesRead = false;
};

class TDimensionAreaLexer : public TDimensionLexer {
 public:
  using TDimensionLexer::TDimensionLexer;

 protected:
  void ReadNumber() override { TScalarLexer::ReadNumber(); }
  std::string ReadUnitSuffix() override { return CollectMark(true); }
  void ApplyUnit(const std::string& mark) override;
};

class TDimensionVolumeLexer : public TDimensionAreaLexer {
 public:
  using TDimensionAreaLexer::TDimensionAreaLexer;

 protected:
  void ApplyUnit(const std::string& mark) override;
};

// Angle units: 0 degrees, 1 radians, 2 gradians; kNoAngleDocument when no
// document is open (every angle is then 0).
constexpr int16_t kNoAngleDocument = -1;

// A value in `fromUnit` converted into `documentUnit`; other unit codes leave
// it unchanged.
double ConvertAngleUnits(int16_t documentUnit, double value, int16_t fromUnit);
// A value in the document's angle unit in degrees; 0 without a document.
double AngleToDegrees(int16_t documentUnit, double value);

// Typed angles, answered in the document's angle unit: plain numbers (in that
// unit), degrees with minutes and seconds ("30d15m20s", "30\xB0 15'", the
// unmarked numbers after degrees being minutes, then seconds), radians
// ("1.2r"), gradians ("100g"), multiples of pi ("0.5p"), compass points
// ("N", "SW") and surveyor's bearings ("N 30 W", "S45d30mE"), counted
// counter-clockwise from east.
class TAngleLexer : public TLexer {
 public:
  TAngleLexer(int16_t documentUnit, ConstStr255Param text) : TLexer(text), fDocumentUnit(documentUnit) {}
  double ReadValue() override;
  bool IsDecimalSeparator(uint8_t c) const override { return c == ',' || c == '.'; }

 protected:
  // A number: digits with an optional separator and fraction digits, or a
  // fraction "3/4" or "3 1/2". `started` tells whether any of it was read.
  bool ReadNumber(double* number, bool* started);

 private:
  enum class EPart { kDegrees, kMinutes, kSeconds };
  double InDocumentUnits(double value, int16_t fromUnit) const;
  bool IsWhite() const;
  bool IsDegreeMark() const;
  // Stores the current number as a part; false (an error) when set already.
  bool SetPart(EPart part);
  void CompleteBearing();
  void Fail();
  double MarkedAngle() const { return fDegrees + fMinutes / 60 + fSeconds / 3600; }

  int16_t fDocumentUnit;
  int fState = 0;
  int fDirection = 0;   // 0 none, 1 north, 2 south
  int fCompletion = 0;  // 0 none, 1 east, 2 west
  bool fCompassOnly = false;
  double fCurrent = 0, fResult = 0;
  double fDegrees = 0, fMinutes = 0, fSeconds = 0;
  bool fHasDegrees = false, fHasMinutes = false, fHasSeconds = false;
};

// Arithmetic over a lexer's values: + - * / and parentheses, left to right
// with the usual precedence. Signs belong to the values.
class TLexerExpression {
 public:
  explicit TLexerExpression(TLexer* lexer) : fLexer(lexer) {}
  double Evaluate();
  bool Succeeded() const { return !fLexer->HasError() && fOk; }
  int16_t ErrorStart() const { return fLexer->HasError() ? fLexer->ErrorStart() : 0; }
  int16_t ErrorEnd() const { return fLexer->HasError() ? fLexer->ErrorEnd() : 0; }

 private:
  double Expression();
  double Product();
  double Factor();
  bool Going() const { return fOk && !fLexer->HasError(); }

  TLexer* fLexer;
  double fValue = 0;
  bool fOk = true;
};
