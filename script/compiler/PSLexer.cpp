// The PlanScript lexer: names, reserved words, numbers with units, strings,
// angles, comments and directives.
#include "script/compiler/PSCompilerState.h"

#include "foundation/platform/UserLog.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == 0x80 || c == 0x85 || c == 0x86 ||
         c == 0x8A || c == 0x9A || c == 0x9F;
}
bool IsIdentChar(int c) { return IsLetter(c) || IsDigit(c); }
bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\n' || c == '\r' || c == 0xCA; }
bool IsWhite(int c) { return IsBlank(c) || IsLineEnd(c); }
bool IsDelimiter(int c) { return c >= 0 && std::strchr(")*+,-/:;<=>]^{|", c) != nullptr && c != 0; }
bool IsSeparator(int c) { return IsBlank(c) || c == 0x04 || c == 0 || IsLineEnd(c) || IsDelimiter(c); }

struct Reserved {
  const char* word;
  int16_t kind;
  int level;  // warning 159 below this language level, 0 for none
};
const Reserved kReserved[] = {
    {"AND", tkAnd, 0},         {"ALLOCATE", tkAllocate, 9}, {"BEGIN", tkBegin, 0},     {"CONST", tkConst, 0},
    {"CASE", tkCase, 0},       {"DO", tkDo, 0},             {"DIV", tkDiv, 0},         {"DOWNTO", tkDownto, 0},
    {"END", tkEnd, 0},         {"ELSE", tkElse, 0},         {"FOR", tkFor, 0},         {"FUNCTION", tkFunction, 0},
    {"GOTO", tkGoto, 0},       {"IF", tkIf, 0},             {"LABEL", tkLabel, 0},     {"MOD", tkMod, 0},
    {"NOT", tkNot, 0},         {"OF", tkOf, 0},             {"OR", tkOr, 0},           {"OTHERWISE", tkOtherwise, 0},
    {"PROCEDURE", tkProcedure, 0}, {"REPEAT", tkRepeat, 0}, {"STRUCTURE", tkStructure, 9}, {"THEN", tkThen, 0},
    {"TO", tkTo, 0},           {"TYPE", tkType, 9},         {"UNTIL", tkUntil, 0},     {"VAR", tkVar, 0},
    {"WHILE", tkWhile, 0},
};
const char* const kUnsupported[] = {"FORWARD", "FILE",   "IN",     "INHERITED", "INTRINSIC",
                                    "INTERFACE", "IMPLEMENTATION", "OBJECT", "OVERRIDE", "PROGRAM",
                                    "PACKED",  "SET",    "UNIT",   "USES",      "WITH"};

struct Predefined {
  const char* word;
  int16_t kind;
  int16_t type;
  int level;
};
const Predefined kPredefined[] = {
    {"ARRAY", tkTypeName, kTypeArray, 0},     {"BOOLEAN", tkTypeName, kTypeBoolean, 0},
    {"CHAR", tkTypeName, kTypeChar, 0},       {"DYNARRAY", tkTypeName, kTypeDynArray, 9},
    {"FALSE", tkFalse, kTypeBoolean, 0},      {"HANDLE", tkTypeName, kTypeHandle, 0},
    {"INTEGER", tkTypeName, kTypeInteger, 0}, {"LONGINT", tkTypeName, kTypeLongint, 0},
    {"NIL", tkNil, kTypeHandle, 0},           {"PI", tkRealConst, kTypeReal, 0},
    {"POINT", tkTypeName, kTypePoint, 10},    {"POINT3D", tkTypeName, kTypePoint3D, 10},
    {"REAL", tkTypeName, kTypeReal, 0},       {"RGBCOLOR", tkTypeName, kTypeColor, 10},
    {"STRING", tkTypeName, kTypeString, 0},   {"TRUE", tkTrue, kTypeBoolean, 1},
    {"VECTOR", tkTypeName, kTypeVector, 0},
};


}  // namespace

void TPSCompiler::NextToken() {
  if (fFatal) {
    fTok.kind = tkEndOfText;
    return;
  }
  if (fCodeGen && fEcho) {
    TPSToken leaving = fTok;
    PushCode(leaving, fLoc, fStatementStart);
  }
  ScanToken();
}

void TPSCompiler::NextTokenUnwritten() {
  const bool echo = fEcho;
  fEcho = false;
  NextToken();
  fEcho = echo;
}

// Comments are white space; a comment that starts with "$" is a directive.
void TPSCompiler::HandleComment(bool parenStar) {
  if (parenStar && fLanguageLevel < 10) CompileWarning(159);
  NextChar();
  if (parenStar) NextChar();
  std::string text;
  for (;;) {
    if (fChar == 0x04) break;
    if (!parenStar && fChar == '}') {
      NextChar();
      break;
    }
    if (parenStar && fChar == '*' && Peek(1) == ')') {
      NextChar();
      NextChar();
      break;
    }
    if (text.size() < 255) text.push_back(fChar == '\t' ? ' ' : char(fChar));
    NextChar();
  }
  if (text.size() > 5 && text[0] == '$') Directive(text);
}

void TPSCompiler::Directive(const std::string& text) {
  std::string upper;
  for (char c : text) upper.push_back(char(UpperMacRoman(uint8_t(c))));
  auto numeric = [&](const char* name, int& target) {
    const size_t n = std::strlen(name);
    if (upper.compare(0, n, name) != 0) return false;
    size_t i = n;
    if (i < upper.size() && IsIdentChar(uint8_t(upper[i]))) return false;
    while (i < upper.size() && IsBlank(uint8_t(upper[i]))) ++i;
    long value = 0;
    bool digits = false;
    while (i < upper.size() && IsDigit(uint8_t(upper[i]))) {
      digits = true;
      if (value < 100000000) value = value * 10 + (upper[i] - '0');
      ++i;
    }
    if (!digits || i != upper.size() || value <= 0) {
      CompileWarning(80);
      return true;
    }
    target = int(value);
    return true;
  };
  const bool debugAllowed = fReader && fReader->kind != 1 && !fReader->debuggingDisabled;
  if (numeric("$NAMES", fNameLevel) || numeric("$STRICT", fLanguageLevel) || numeric("$VER", fTargetVersion)) return;
  if (upper.compare(0, 6, "$DEBUG") == 0) {
    if (debugAllowed) fKeepListing = true;
  } else if (upper.compare(0, 11, "$BREAKPOINT") == 0) {
    if (debugAllowed) fBreakpoint = true;
  } else if (upper.compare(0, 8, "$INCLUDE") == 0) {
    // Included files are not read by this compiler: the include cannot be
    // opened, which stops the compilation.
    CompileError(85);
    SetFatal();
  }
}

void TPSCompiler::SkipWhite() {
  for (;;) {
    if (IsWhite(fChar)) {
      NextChar();
    } else if (!fInString && fChar == '{') {
      HandleComment(false);
    } else if (!fInString && fChar == '(' && Peek(1) == '*') {
      HandleComment(true);
    } else {
      return;
    }
    if (fFatal) return;
  }
}

void TPSCompiler::ScanToken() {
  SkipWhite();
  if (fFatal) {
    fTok.kind = tkEndOfText;
    return;
  }
  fTokenLine = fCurrentLineNumber;
  const int16_t previousType = fTok.type;
  fLoc = TPSLocation();
  fTok.block.reset();
  fTok.pool = nullptr;
  fTok.poolOffset = -1;
  fTok.descriptorTable = nullptr;
  fTok.descriptorIndex = 0;
  fTok.byReference = 0;
  std::memset(fTok.value, 0, sizeof fTok.value);
  fTok.name[0] = 0;

  if (IsDigit(fChar)) {
    ReadNumber(false);
  } else if (IsLetter(fChar)) {
    GetWord();
  } else if (fChar == ':') {
    NextChar();
    if (fChar == '=') {
      NextChar();
      fTok.kind = tkAssign;
    } else {
      fTok.kind = tkColon;
    }
  } else if (fChar == '\'') {
    fTok.type = previousType;
    ReadString();
  } else {
    const int c = fChar;
    int16_t kind;
    switch (c) {
      case 0x00: case 0x04: kind = tkEndOfText; break;
      case '^': kind = tkPower; break;
      case ';': kind = tkSemicolon; break;
      case '+': kind = tkPlus; break;
      case '-': kind = tkMinus; break;
      case '*': kind = tkStar; break;
      case '/': case 0xD6: kind = tkSlash; break;
      case '(': kind = tkLeftParen; break;
      case ')': kind = tkRightParen; break;
      case '=': kind = tkEqual; break;
      case ',': kind = tkComma; break;
      case '.': kind = tkPeriod; break;
      case '|': kind = tkBar; break;
      case '&': kind = tkAmpersand; break;
      case '[': kind = tkLeftBracket; break;
      case ']': kind = tkRightBracket; break;
      case '<': kind = tkLess; break;
      case '>': kind = tkGreater; break;
      case '#': kind = tkAngleConst; break;
      case 0xA5: kind = tkDotProduct; break;
      case 0xAD: kind = tkNotEqual; break;
      case 0xB2: kind = tkLessEqual; break;
      case 0xB3: kind = tkGreaterEqual; break;
      default: kind = tkInvalidChar; break;
    }
    fTok.kind = kind;
    if (kind == tkEndOfText) return;
    if (kind == tkInvalidChar && (c == 0x22 || c == 0x98 || c == 0x99)) CompileError(7);
    NextChar();
    switch (kind) {
      case tkGreater:
        if (fChar == '=') { fTok.kind = tkGreaterEqual; NextChar(); }
        break;
      case tkLess:
        if (fChar == '=') { fTok.kind = tkLessEqual; NextChar(); }
        else if (fChar == '>') { fTok.kind = tkNotEqual; NextChar(); }
        break;
      case tkStar:
        if (fChar == '*') { fTok.kind = tkPower; NextChar(); }
        break;
      case tkPeriod:
        if (fChar == '.') {
          fTok.kind = tkRange;
          NextChar();
        } else if (IsDigit(fChar) && !fIntegerOnly) {
          ReadNumber(true);
          return;
        }
        break;
      case tkComma:
      case tkRightParen:
        fTok.type = 0;
        break;
      case tkAngleConst:
        if (fAngleMode && !(IsDigit(fChar) || fChar == '-' || fChar == 0xB9)) {
          fTok.type = 0;
        } else {
          ReadAngle();
          return;
        }
        break;
      default:
        break;
    }
  }
  SkipWhite();
}

void TPSCompiler::GetWord() {
  unsigned char word[22] = {};
  while (IsIdentChar(fChar)) {
    if (word[0] < 20) word[++word[0]] = uint8_t(fUpper);
    NextChar();
  }
  std::memcpy(fTok.name, word, sizeof fTok.name);
  LookUpWord(word);
  SkipWhite();
}

namespace {

// The words the lexer knows before any table: reserved, reserved but not
// supported, and predefined.
struct KnownWord {
  const Reserved* reserved = nullptr;
  bool unsupported = false;
  const Predefined* predefined = nullptr;
};

const std::unordered_map<std::string, KnownWord>& KnownWords() {
  static const std::unordered_map<std::string, KnownWord> words = [] {
    std::unordered_map<std::string, KnownWord> m;
    for (const Reserved& r : kReserved) m[r.word].reserved = &r;
    for (const char* u : kUnsupported) m[u].unsupported = true;
    for (const Predefined& p : kPredefined) m[p.word].predefined = &p;
    return m;
  }();
  return words;
}

}  // namespace

void TPSCompiler::LookUpWord(const unsigned char* word) {
  const auto& known = KnownWords();
  const auto found = known.find(std::string(reinterpret_cast<const char*>(word + 1), word[0]));
  if (found != known.end()) {
    const KnownWord& k = found->second;
    if (const Reserved* r = k.reserved) {
      fTok.kind = r->kind;
      if (r->level && fLanguageLevel < r->level) CompileWarning(159);
      return;
    }
    if (k.unsupported) {
      fTok.kind = tkUnknownWord;
      fTok.type = 0;
      CompileError(155);
      return;
    }
    const Predefined& p = *k.predefined;
    fTok.kind = p.kind;
    fTok.type = p.type;
    if (p.level > 1 && fLanguageLevel < p.level) CompileWarning(159);
    if (p.kind == tkRealConst) fTok.SetReal(3.141592653589793);
    if (p.kind == tkTrue) fTok.value[0] = 1;
    return;
  }

  auto take = [&](TPSSymbolTable* table, int32_t index) {
    fTok = table->At(index);
    std::memcpy(fTok.name, word, sizeof fTok.name);
    fLoc.table = table;
    fLoc.entry = index;
  };

  if (fRoutineNamesOnly) {
    if (fTable) {
      const int32_t i = fTable->Find(word);
      if (i >= 0) return take(fTable, i);
    }
    if (fOutermost && fOutermost != fTable) {
      const int32_t i = fOutermost->Find(word);
      if (i >= 0 && (fOutermost->At(i).kind == tkUserProcedure || fOutermost->At(i).kind == tkUserFunction))
        return take(fOutermost, i);
    }
    fTok.kind = tkUnknownWord;
    fTok.type = 0;
    return;
  }

  for (TPSRoutine* r = fRoutine; r; r = r->enclosing) {
    const int32_t i = r->table->Find(word);
    if (i < 0) continue;
    if (r == fRoutine && i == r->resultEntry && fExpressionContext) continue;
    return take(r->table.get(), i);
  }
  if (fOutermost) {
    const int32_t i = fOutermost->Find(word);
    if (i >= 0) return take(fOutermost, i);
  }
  if (fReportUnknown) {
    TPSSymbolTable& predefined = PredefinedTable();
    const int32_t i = predefined.BinarySearch(word, fNameLevel);
    if (i >= 0) {
      take(&predefined, i);
      fTok.pool = nullptr;
      fTok.poolOffset = -1;
      fTok.descriptorTable = nullptr;
      fTok.descriptorIndex = 0;
      fTok.nextField = 0;
      return;
    }
  }
  fTok.kind = tkUnknownWord;
  fTok.type = 0;
  if (fReportUnknown) CompileError(10);
}

// Reads digits, an optional decimal fraction and exponent; used for the
// second number of feet-and-inches and for angles.
double TPSCompiler::ReadPlainNumber(bool& ok) {
  ok = IsDigit(fChar) || (fChar == '.' && IsDigit(Peek(1)));
  double v = 0;
  while (IsDigit(fChar)) {
    v = v * 10 + (fChar - '0');
    NextChar();
  }
  if (fChar == '.' && IsDigit(Peek(1))) {
    NextChar();
    double scale = 0.1;
    while (IsDigit(fChar)) {
      v += (fChar - '0') * scale;
      scale /= 10;
      NextChar();
    }
  }
  return v;
}

void TPSCompiler::ReadNumber(bool noIntegerPart) {
  double v = 0;
  bool fractional = noIntegerPart;
  if (!noIntegerPart) {
    while (IsDigit(fChar)) {
      v = v * 10 + (fChar - '0');
      NextChar();
    }
  }
  fTok.name[0] = 0;
  if (fIntegerOnly) {
    if (v > 2147483647.0) {
      CompileError(73);
      v = 0;
    }
    fTok.kind = tkLongintConst;
    fTok.type = kTypeLongint;
    fTok.SetLong(int32_t(v));
    SkipWhite();
    return;
  }
  auto readDigits = [&](double& out) {
    bool any = false;
    out = 0;
    while (IsDigit(fChar)) {
      any = true;
      out = out * 10 + (fChar - '0');
      NextChar();
    }
    return any;
  };
  if (noIntegerPart || (fChar == '.' && IsDigit(Peek(1)))) {
    if (!noIntegerPart) NextChar();
    double scale = 0.1;
    while (IsDigit(fChar)) {
      v += (fChar - '0') * scale;
      scale /= 10;
      NextChar();
    }
    fractional = true;
  } else if (fChar == '/' && IsDigit(Peek(1)) && !fExpressionContext) {
    NextChar();
    double den;
    readDigits(den);
    if (den == 0) {
      CompileError(56);
    } else {
      v /= den;
    }
  } else if (IsBlank(fChar)) {
    // A mixed fraction such as 3 1/2.
    int k = 0;
    while (IsBlank(Peek(k))) ++k;
    if (IsDigit(Peek(k))) {
      int j = k;
      while (IsDigit(Peek(j))) ++j;
      if (Peek(j) == '/' && IsDigit(Peek(j + 1))) {
        for (int i = 0; i < k; ++i) NextChar();
        double num, den;
        readDigits(num);
        NextChar();  // "/"
        readDigits(den);
        if (den == 0)
          CompileError(56);  // as for the plain form, never a division by zero
        else
          v += num / den;
      } else {
        CompileWarning(88);
        CompileWarning(89);
      }
    }
  }
  if (fUpper == 'E' && UpperMacRoman(uint8_t(std::max(Peek(1), 0))) != 'L') {
    int k = 1;
    int sign = 1;
    if (Peek(k) == '+' || Peek(k) == '-') {
      sign = Peek(k) == '-' ? -1 : 1;
      ++k;
    }
    for (int i = 0; i < k; ++i) NextChar();
    double e;
    if (!readDigits(e)) {
      CompileError(49);
    } else {
      v *= std::pow(10.0, std::min(e, 400.0) * sign);
    }
    fractional = fractional || v != std::floor(v);
  }

  // Units.
  bool unit = false;
  int k = 0;
  while (IsBlank(Peek(k))) ++k;
  const int u0 = Peek(k) < 0 ? -1 : UpperMacRoman(uint8_t(Peek(k)));
  const int u1 = Peek(k + 1) < 0 ? -1 : UpperMacRoman(uint8_t(Peek(k + 1)));
  const int u2 = Peek(k + 2) < 0 ? -1 : UpperMacRoman(uint8_t(Peek(k + 2)));
  auto consume = [&](int n) {
    for (int i = 0; i < n; ++i) NextChar();
  };
  if (u0 == '"') {
    consume(k + 1);
    unit = true;
  } else if (u0 == '\'') {
    consume(k + 1);
    unit = true;
    v *= 12;
    while (IsBlank(fChar) || fChar == '-') NextChar();
    if (IsDigit(fChar)) {
      bool ok;
      double inches = ReadPlainNumber(ok);
      if (IsBlank(fChar)) {
        int j = 0;
        while (IsBlank(Peek(j))) ++j;
        int d = j;
        while (IsDigit(Peek(d))) ++d;
        if (d > j && Peek(d) == '/' && IsDigit(Peek(d + 1))) {
          consume(j);
          double num, den;
          readDigits(num);
          NextChar();
          readDigits(den);
          if (den == 0)
            CompileError(56);
          else
            inches += num / den;
        }
      }
      v += inches;
      while (IsBlank(fChar)) NextChar();
      if (fChar == '"')
        NextChar();
      else
        CompileWarning(87);
    }
  } else if (u0 == 'C' && u1 == 'M' && IsSeparator(u2 < 0 ? 0x04 : Peek(k + 2))) {
    consume(k + 2);
    unit = true;
    v *= 0.39370078740157477;
  } else if (u0 == 'M' && u1 == 'M' && IsSeparator(u2 < 0 ? 0x04 : Peek(k + 2))) {
    consume(k + 2);
    unit = true;
    v *= 0.03937007874015748;
  } else if (u0 == 'M' && IsSeparator(u1 < 0 ? 0x04 : Peek(k + 1))) {
    consume(k + 1);
    unit = true;
    v *= 39.37007874015748;
  }

  if (unit) {
    fTok.kind = tkDimensionConst;
    fTok.type = kTypeLength;
    fTok.SetReal(v);
  } else if (!fractional && v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0) {
    fTok.kind = tkLongintConst;
    fTok.type = kTypeLongint;
    fTok.SetLong(int32_t(v));
  } else {
    fTok.kind = tkRealConst;
    fTok.type = kTypeReal;
    fTok.SetReal(v);
  }

  // What may follow a number. A blank is a separator; letters written
  // directly after the number must form one of the words that may follow it.
  if (IsSeparator(fChar) || fChar == 0xCA || fChar == '.' || fChar == '{' || fChar == '(' || fChar == '[' ||
      fChar == '\'' || fChar == '&' || fChar == '#' || fChar >= 0xA5) {
    SkipWhite();
    return;
  }
  if (IsLetter(fChar)) {
    static const char* const kFollowers[] = {"DIV", "DO", "DOWNTO", "ELSE", "END", "MOD", "OF", "TO", "THEN"};
    std::string w;
    int j = 0;
    while (IsIdentChar(Peek(j))) w.push_back(char(UpperMacRoman(uint8_t(Peek(j++)))));
    for (const char* f : kFollowers)
      if (w == f) {
        SkipWhite();
        return;
      }
    CompileWarning(88);
    CompileWarning(89);
    while (!IsSeparator(fChar)) NextChar();
    SkipWhite();
    return;
  }
  CompileError(88);
  NextChar();
  SkipWhite();
}

void TPSCompiler::ReadString() {
  const bool asChar = fTok.type == kTypeChar;
  fInString = true;
  NextChar();
  std::string text;
  bool tooLong = false;
  for (;;) {
    if (fChar == 0x04) {
      CompileError(115);
      break;
    }
    if (fChar == '\'') {
      if (Peek(1) == '\'') {
        NextChar();
      } else {
        NextChar();
        break;
      }
    }
    if (text.size() < 255 || fLongStrings) {
      if (text.size() < (1u << 24)) text.push_back(char(fChar));
    } else {
      tooLong = true;
    }
    NextChar();
  }
  fInString = false;
  if (asChar) {
    fTok.kind = tkCharConst;
    fTok.type = kTypeChar;
    if (text.size() != 1) CompileError(57);
    fTok.value[0] = text.empty() ? 0 : uint8_t(text[0]);
  } else {
    if (tooLong) CompileError(37);
    fTok.kind = tkStringConst;
    fTok.type = text.size() > 255 ? kTypeLongString : kTypeString;
    fTok.block = std::make_shared<std::string>(std::move(text));
  }
  SkipWhite();
}

// "#" angle literals in degrees, with compass bearings.
void TPSCompiler::ReadAngle() {
  fTok.kind = tkAngleConst;
  fTok.type = kTypeReal;
  bool negate = false;
  if (fChar == '-') {
    negate = true;
    NextChar();
  }
  auto degreesWithMinutes = [&](double d) {
    // After "D" or the degree sign: optional minutes "'" and seconds '"'.
    if (IsDigit(fChar)) {
      bool ok;
      double minutes = ReadPlainNumber(ok);
      double seconds = 0;
      if (fChar == '\'') {
        NextChar();
        if (IsDigit(fChar)) {
          seconds = ReadPlainNumber(ok);
          if (fChar == '"')
            NextChar();
          else
            CompileWarning(87);
        }
      } else {
        CompileError(138);
      }
      d += (minutes + seconds / 60) / 60;
    }
    return d;
  };
  double value = 0;
  if (IsDigit(fChar) || fChar == '.') {
    bool ok;
    value = ReadPlainNumber(ok);
    const int u = fUpper;
    if (u == 'D' || fChar == 0xA1) {
      NextChar();
      value = degreesWithMinutes(value);
    } else if (u == 'G') {
      NextChar();
      value *= 0.9;
    } else if (u == 'R') {
      NextChar();
      value *= 57.29577951308232;
    } else if (fChar == 0xB9) {
      NextChar();
      value *= 180;
    }
  } else if (fUpper == 'E') {
    NextChar();
    value = 0;
  } else if (fUpper == 'W') {
    NextChar();
    value = 180;
  } else if (fChar == 0xB9) {
    NextChar();
    value = 180;
  } else if (fUpper == 'N' || fUpper == 'S') {
    const bool north = fUpper == 'N';
    NextChar();
    if (fUpper == 'E' && !IsIdentChar(Peek(1))) {
      NextChar();
      value = north ? 45 : 315;
    } else if (fUpper == 'W' && !IsIdentChar(Peek(1))) {
      NextChar();
      value = north ? 135 : 225;
    } else if (IsDigit(fChar)) {
      bool ok;
      double d = ReadPlainNumber(ok);
      if (fUpper == 'D' || fChar == 0xA1) {
        NextChar();
        d = degreesWithMinutes(d);
      } else {
        CompileError(47);
      }
      if (fUpper == 'E') {
        NextChar();
        value = north ? 90 - d : 270 + d;
      } else if (fUpper == 'W') {
        NextChar();
        value = north ? 90 + d : 270 - d;
      } else {
        CompileError(13);
      }
    } else {
      value = north ? 90 : 270;
    }
  } else {
    CompileError(13);
  }
  if (negate) value = -value;
  fTok.SetReal(value);
  if (!IsSeparator(fChar) && fChar != '\r') {
    const bool letter = IsLetter(fChar);
    if (letter)
      CompileWarning(135);
    else
      CompileError(135);
    while (!IsSeparator(fChar)) NextChar();
  }
  SkipWhite();
}

bool TPSCompiler::ReadFieldName(TPSSymbolTable* table, int32_t structIndex, bool reportUnknown) {
  // The "." is current; the field name follows.
  if (!IsLetter(fChar)) {
    NextTokenUnwritten();
    return false;
  }
  unsigned char word[22] = {};
  while (IsIdentChar(fChar)) {
    if (word[0] < 20) word[++word[0]] = uint8_t(fUpper);
    NextChar();
  }
  SkipWhite();
  fTokenLine = fCurrentLineNumber;
  std::memcpy(fTok.name, word, sizeof fTok.name);
  if (table && structIndex >= 0 && structIndex < table->Count()) {
    int32_t field;
    std::memcpy(&field, table->At(structIndex).value, 4);
    int guard = 0;
    while (field > 0 && field < table->Count() && ++guard < 100000) {
      const TPSToken& f = table->At(field);
      if (std::memcmp(f.name, word, size_t(word[0]) + 1) == 0) {
        fTok = f;
        fLoc.table = table;
        fLoc.entry = field;
        return true;
      }
      field = f.nextField;
    }
  }
  fTok.kind = tkUnknownWord;
  fTok.type = 0;
  if (reportUnknown) CompileError(10);
  return false;
}
