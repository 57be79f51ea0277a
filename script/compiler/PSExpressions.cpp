// Expressions: an operator-precedence parser that writes postfix code, checks
// operand types, folds constant array indexes and evaluates constant
// expressions at compile time.
#include "script/compiler/PSCompilerState.h"

#include "script/builtins/BuiltinTable.h"

#include <cmath>

namespace {

bool IsMarker(int16_t k) { return k == tkLeftParen || k == tkLeftBracket || k == tkComma; }

int Precedence(int16_t op) {
  switch (op) {
    case tkGreaterEqual: case tkLessEqual: case tkGreater: case tkLess: case tkNotEqual: case tkEqual:
      return 1;
    case tkBar: case tkOr: case tkMinus: case tkPlus:
      return 2;
    case tkDotProduct: case tkAmpersand: case tkAnd: case tkMod: case tkDiv: case tkSlash: case tkStar:
      return 3;
    case tkNegate: case tkUnaryPlus: case tkPower: case tkNot:
      return 4;
    default:
      return -1;
  }
}

bool IsUnary(int16_t op) { return op == tkNegate || op == tkUnaryPlus || op == tkNot; }

bool IsNumericLiteral(int16_t k) {
  return k == tkLongintConst || k == tkRealConst || k == tkDimensionConst || k == tkAngleConst || k == tkIntegerConst;
}

int16_t LiteralType(const TPSToken& t) {
  switch (t.kind) {
    case tkLongintConst: return kTypeLongint;
    case tkIntegerConst: return kTypeInteger;
    case tkRealConst: return kTypeReal;
    case tkAngleConst: return kTypeReal;
    case tkDimensionConst: return kTypeLength;
    case tkStringConst: return t.type == kTypeLongString ? kTypeLongString : kTypeString;
    case tkCharConst: return kTypeChar;
    case tkTrue: case tkFalse: return kTypeBoolean;
    case tkNil: return kTypeHandle;
    default: return t.type;
  }
}

bool NearlyEqual(double a, double b) {
  const double m = std::max(std::fabs(a), std::fabs(b));
  if (m <= 1e-13) return std::fabs(a - b) <= 1e-13;
  return std::fabs(a - b) <= 1e-13 * m;
}

double AsReal(const TPSConstValue& v) {
  return v.type == kTypeReal || v.type == kTypeLength ? v.real : double(v.integer);
}

}  // namespace

TPSConstValue TPSCompiler::LiteralValue(const TPSToken& t) const {
  TPSConstValue v;
  v.kind = t.kind;
  v.type = LiteralType(t);
  switch (v.type) {
    case kTypeInteger: v.integer = t.kind == tkConstant ? t.Short() : t.Short(); break;
    case kTypeLongint: case kTypeHandle: v.integer = t.Long(); break;
    case kTypeReal: case kTypeLength: v.real = t.Real(); break;
    case kTypeBoolean: v.integer = t.kind == tkTrue ? 1 : t.kind == tkFalse ? 0 : t.value[0]; break;
    case kTypeChar: v.integer = t.value[0]; break;
    case kTypeString: case kTypeLongString: v.text = t.block ? *t.block : std::string(); break;
    default: break;
  }
  return v;
}

void TPSCompiler::ParseExpression(TPSExprResult& out) {
  out = TPSExprResult();
  TPSNestingGuard guard(*this);
  if (guard.TooDeep()) {
    out.type.code = kTypeReal;
    out.hadError = true;
    return;
  }
  const bool echo = fEcho;
  fEcho = false;
  const size_t baseOps = fOperators.size(), baseTypes = fTypes.size(), baseValues = fValues.size(),
               baseShort = fShortCircuit.size();
  const int errorsBefore = fErrorCount;
  const int savedOperands = fOperandCount, savedOperators = fOperatorCount;
  const TPSConstValue savedLiteral = fLastLiteral;
  fOperandCount = fOperatorCount = 0;
  fLastType = kTypeNone;
  fLastLiteral = TPSConstValue();

  fOperators.push_back(tkLeftParen);
  ParseRelation();
  while (fOperators.size() > baseOps + 1 && !IsMarker(fOperators.back())) PopOperator();

  if (fTypes.size() > baseTypes) out.type = fTypes.back();
  if (!fCodeGen && fValues.size() > baseValues) {
    out.constant = true;
    out.value = fValues.back();
    out.type.code = out.value.type;
  }
  if (fOperandCount == 1 && fOperatorCount == 0 && IsNumericLiteral(fLastLiteral.kind)) {
    out.singleLiteral = true;
    out.constant = true;
    out.value = fLastLiteral;
  }
  if (fErrorCount > errorsBefore) {
    out.hadError = true;
    out.constant = false;
    out.value = TPSConstValue();
    out.type = TPSTypeInfo();
    out.type.code = fLastType ? fLastType : kTypeReal;
  }
  fOperators.resize(baseOps);
  fTypes.resize(baseTypes);
  fValues.resize(baseValues);
  if (fShortCircuit.size() > baseShort) {
    fShortCircuit.resize(baseShort);
    fConstSkip = 0;
    for (bool b : fShortCircuit) fConstSkip += b;
  }
  fOperandCount = savedOperands;
  fOperatorCount = savedOperators;
  // What the enclosing expression knew of its operands; a nested expression
  // (an argument, an index) is no literal of it.
  fLastLiteral = savedLiteral;
  if (fOperandCount > 0 || fOperatorCount > 0) fLastLiteral = TPSConstValue();
  fEcho = echo;
}

void TPSCompiler::ParseRelation() {
  ParseSimple();
  const int16_t k = fTok.kind;
  if (k >= tkGreaterEqual && k <= tkEqual && !fFatal) {
    PushOperator(k);
    NextTokenUnwritten();
    ParseSimple();
  }
}

void TPSCompiler::ParseSimple() {
  if (fTok.kind == tkMinus || fTok.kind == tkPlus) {
    fOperators.push_back(fTok.kind == tkMinus ? tkNegate : tkUnaryPlus);
    ++fOperatorCount;
    fSingleBeforeUnary = fSingleOperand;
    fSingleOperand = false;
    NextTokenUnwritten();
  }
  ParseTerm();
  while (!fFatal && (fTok.kind == tkBar || fTok.kind == tkOr || fTok.kind == tkMinus || fTok.kind == tkPlus)) {
    PushOperator(fTok.kind);
    NextTokenUnwritten();
    ParseTerm();
  }
}

void TPSCompiler::ParseTerm() {
  ParseFactor();
  while (!fFatal && fTok.kind >= tkDotProduct && fTok.kind <= tkPower) {
    PushOperator(fTok.kind);
    NextTokenUnwritten();
    ParseFactor();
  }
}

void TPSCompiler::PushOperator(int16_t op) {
  fSingleOperand = false;
  if (IsMarker(op)) {
    fOperators.push_back(op);
    return;
  }
  ++fOperatorCount;
  if (op != tkPower) {
    while (!fOperators.empty() && !IsMarker(fOperators.back()) && Precedence(fOperators.back()) >= Precedence(op))
      PopOperator();
  }
  fOperators.push_back(op);
  if (op == tkBar || op == tkAmpersand) {
    if (fCodeGen) {
      EmitOp(op == tkBar ? tkOrElseTest : tkAndThenTest, false);
    } else {
      bool skip = false;
      if (fConstSkip == 0 && !fValues.empty() && fValues.back().type == kTypeBoolean)
        skip = op == tkBar ? fValues.back().integer != 0 : fValues.back().integer == 0;
      fShortCircuit.push_back(skip);
      if (skip) ++fConstSkip;
    }
  }
}

void TPSCompiler::PopOperator() {
  const int16_t op = fOperators.back();
  fOperators.pop_back();
  ApplyTypeRule(op);
  if (fCodeGen)
    EmitOp(op, false);
  else
    ConstApply(op);
}

void TPSCompiler::PopToMarker() {
  while (!fOperators.empty() && !IsMarker(fOperators.back())) PopOperator();
  if (!fOperators.empty()) fOperators.pop_back();
}

void TPSCompiler::ApplyTypeRule(int16_t op) {
  auto popType = [&]() {
    TPSTypeInfo t;
    if (!fTypes.empty()) {
      t = fTypes.back();
      fTypes.pop_back();
    }
    return t;
  };
  auto numericResult = [](int16_t a, int16_t b) {
    return a == kTypeReal || a == kTypeLength || b == kTypeReal || b == kTypeLength ? kTypeReal : kTypeLongint;
  };
  auto stringish = [&](const TPSTypeInfo& t) {
    if (IsStringLike(t.code) || t.IsCharArray()) return true;
    return false;
  };
  TPSTypeInfo result;
  if (IsUnary(op)) {
    TPSTypeInfo r = popType();
    result = r;
    if (r.code != kTypeNone) {
      if (op == tkNot) {
        if (r.code != kTypeBoolean) CompileError(51);
        result = TPSTypeInfo();
        result.code = kTypeBoolean;
      } else if (!IsNumeric(r.code) && r.code != kTypeVector && r.code != kTypePoint && r.code != kTypePoint3D) {
        CompileError(48);
      }
    }
    fTypes.push_back(result);
    fLastType = result.code;
    return;
  }
  TPSTypeInfo r = popType();
  TPSTypeInfo l = popType();
  auto vec = [](int16_t t) { return t == kTypePoint3D ? kTypeVector : t; };
  const int16_t a = vec(l.code), b = vec(r.code);
  const bool unchecked = a == kTypeNone || b == kTypeNone;
  result.code = kTypeNone;
  auto mismatch = [&](int error) {
    if (!unchecked) CompileError(error);
  };
  switch (op) {
    case tkEqual:
    case tkNotEqual:
      result.code = kTypeBoolean;
      if (unchecked) break;
      if (IsNumeric(a) && IsNumeric(b)) break;
      if (stringish(l) && stringish(r)) break;
      if ((a == kTypeArray || a == kTypeDynArray) && (b == kTypeArray || b == kTypeDynArray)) {
        if (!ElementTypesCompatible(l, r)) CompileError(116);
        else if (a == kTypeArray && b == kTypeArray && fLanguageLevel < 9) CompileWarning(159);
        break;
      }
      if (a == kTypeStructure && b == kTypeStructure) {
        if (!StructuresEqual(l.table, l.index, r.table, r.index)) CompileError(136);
        break;
      }
      if (a != b) mismatch(15);
      break;
    case tkLess: case tkGreater: case tkLessEqual: case tkGreaterEqual:
      result.code = kTypeBoolean;
      if (unchecked) break;
      if (IsNumeric(a) && IsNumeric(b)) break;
      if (stringish(l) && stringish(r)) break;
      if (a != b || a == kTypeHandle || a == kTypeVector) mismatch(15);
      break;
    case tkPlus:
    case tkMinus:
      if (IsNumeric(a) && IsNumeric(b)) result.code = numericResult(a, b);
      else if (a == kTypePoint && b == kTypePoint) result.code = kTypePoint;
      else if (a == kTypeVector && b == kTypeVector) result.code = kTypeVector;
      else { mismatch(15); result.code = unchecked ? (a ? a : b) : kTypeReal; }
      break;
    case tkStar:
      if (IsNumeric(a) && IsNumeric(b)) result.code = numericResult(a, b);
      else if ((IsNumeric(a) && b == kTypeVector) || (a == kTypeVector && IsNumeric(b)) || (a == kTypeVector && b == kTypeVector))
        result.code = kTypeVector;
      else if ((IsNumeric(a) && b == kTypePoint) || (a == kTypePoint && IsNumeric(b))) result.code = kTypePoint;
      else { mismatch(15); result.code = unchecked ? (a ? a : b) : kTypeReal; }
      break;
    case tkSlash:
      if (IsNumeric(a) && IsNumeric(b)) result.code = numericResult(a, b);
      else if (a == kTypeVector && IsNumeric(b)) result.code = kTypeVector;
      else if (a == kTypePoint && IsNumeric(b)) result.code = kTypePoint;
      else { mismatch(15); result.code = unchecked ? (a ? a : b) : kTypeReal; }
      break;
    case tkDotProduct:
      result.code = kTypeReal;
      if (!unchecked && !(a == kTypeVector && b == kTypeVector)) CompileError(69);
      break;
    case tkDiv:
    case tkMod:
      result.code = kTypeLongint;
      if (unchecked) break;
      if (!IsNumeric(a) || !IsNumeric(b)) CompileError(49);
      else if (a == kTypeReal || a == kTypeLength || b == kTypeReal || b == kTypeLength) CompileWarning(55);
      break;
    case tkPower:
      result.code = r.code;
      if (b != kTypeNone && b != kTypeInteger && b != kTypeLongint && b != kTypeReal) {
        CompileError(49);
        result.code = kTypeReal;
      }
      break;
    case tkAnd: case tkOr: case tkAmpersand: case tkBar:
      result.code = kTypeBoolean;
      if (!unchecked && (a != kTypeBoolean || b != kTypeBoolean)) CompileError(15);
      break;
    default:
      break;
  }
  fTypes.push_back(result);
  fLastType = result.code;
}

void TPSCompiler::ConstPush(const TPSConstValue& v) { fValues.push_back(v); }

void TPSCompiler::ConstApply(int16_t op) {
  const bool quiet = fConstSkip > 0;
  auto error = [&](int n) {
    if (!quiet) CompileError(n);
  };
  auto pop = [&]() {
    TPSConstValue v;
    if (!fValues.empty()) {
      v = fValues.back();
      fValues.pop_back();
    }
    return v;
  };
  if (IsUnary(op)) {
    TPSConstValue v = pop();
    if (op == tkNot) {
      v.integer = v.integer ? 0 : 1;
      v.type = kTypeBoolean;
    } else if (op == tkNegate) {
      if (v.type == kTypeReal || v.type == kTypeLength) v.real = -v.real;
      else if (v.type == kTypeInteger) v.integer = int16_t(-v.integer);
      else v.integer = int32_t(0u - uint32_t(v.integer));
    }
    fValues.push_back(v);
    return;
  }
  TPSConstValue r = pop();
  TPSConstValue l = pop();
  if (op == tkBar || op == tkAmpersand) {
    bool skipped = false;
    if (!fShortCircuit.empty()) {
      skipped = fShortCircuit.back();
      fShortCircuit.pop_back();
      if (skipped) --fConstSkip;
    }
    TPSConstValue v;
    v.type = kTypeBoolean;
    v.integer = skipped ? l.integer : op == tkBar ? (l.integer || r.integer) : (l.integer && r.integer);
    fValues.push_back(v);
    return;
  }
  TPSConstValue v;
  const bool lr = l.type == kTypeReal || l.type == kTypeLength;
  const bool rr = r.type == kTypeReal || r.type == kTypeLength;
  const bool unit = l.type == kTypeLength || r.type == kTypeLength;
  auto numericType = [&]() -> int16_t {
    if (lr || rr) return unit && fConstantMode ? kTypeLength : kTypeReal;
    if (l.type == kTypeInteger && r.type == kTypeInteger) return kTypeInteger;
    return kTypeLongint;
  };
  switch (op) {
    case tkPlus: case tkMinus: case tkStar: {
      v.type = numericType();
      if (op == tkStar && l.type == kTypeInteger && r.type == kTypeInteger) v.type = kTypeLongint;
      if (v.type == kTypeReal || v.type == kTypeLength) {
        const double x = AsReal(l), y = AsReal(r);
        v.real = op == tkPlus ? x + y : op == tkMinus ? x - y : x * y;
      } else {
        const uint32_t x = uint32_t(l.integer), y = uint32_t(r.integer);
        const uint32_t z = op == tkPlus ? x + y : op == tkMinus ? x - y : x * y;
        v.integer = v.type == kTypeInteger ? int16_t(z) : int32_t(z);
      }
      break;
    }
    case tkSlash: {
      v.type = unit && fConstantMode ? kTypeLength : kTypeReal;
      const double y = AsReal(r);
      if (y == 0) {
        error(56);
        v.real = 0;
      } else {
        v.real = AsReal(l) / y;
      }
      break;
    }
    case tkDiv: case tkMod: {
      v.type = kTypeLongint;
      const int64_t x = lr ? WholeNumber(l.real) : l.integer;
      const int64_t y = rr ? WholeNumber(r.real) : r.integer;
      if (y == 0) {
        error(56);
        v.integer = 0;
      } else {
        // INT64_MIN DIV -1 has no 64-bit value; the 32-bit result wraps.
        const int64_t q = (x == INT64_MIN && y == -1) ? (op == tkDiv ? x : 0) : (op == tkDiv ? x / y : x % y);
        v.integer = int32_t(uint32_t(uint64_t(q)));
      }
      break;
    }
    case tkPower: {
      const double z = std::pow(AsReal(l), AsReal(r));
      if (!lr && !rr && std::isfinite(z) && std::round(z) >= -2147483648.0 && std::round(z) <= 2147483647.0) {
        v.type = kTypeLongint;
        v.integer = int32_t(std::round(z));
      } else {
        v.type = kTypeReal;
        v.real = z;
      }
      break;
    }
    case tkDotProduct:
      v.type = kTypeReal;
      v.real = 0;
      break;
    case tkAnd: case tkOr:
      v.type = kTypeBoolean;
      v.integer = op == tkOr ? (l.integer || r.integer) : (l.integer && r.integer);
      break;
    case tkEqual: case tkNotEqual: case tkLess: case tkGreater: case tkLessEqual: case tkGreaterEqual: {
      v.type = kTypeBoolean;
      int cmp = 0;
      bool equal = false;
      const bool numeric = IsNumeric(l.type) && IsNumeric(r.type);
      if (numeric && (lr || rr)) {
        const double x = AsReal(l), y = AsReal(r);
        equal = NearlyEqual(x, y);
        cmp = equal ? 0 : x < y ? -1 : 1;
      } else if (numeric || ((l.type == kTypeBoolean || l.type == kTypeChar) && l.type == r.type)) {
        const int64_t x = numeric ? int64_t(l.integer) : int64_t(uint8_t(l.integer));
        const int64_t y = numeric ? int64_t(r.integer) : int64_t(uint8_t(r.integer));
        cmp = x < y ? -1 : x > y ? 1 : 0;
        equal = cmp == 0;
      } else if ((l.type == kTypeString || l.type == kTypeChar) && (r.type == kTypeString || r.type == kTypeChar)) {
        const std::string x = l.type == kTypeChar ? std::string(1, char(l.integer)) : l.text;
        const std::string y = r.type == kTypeChar ? std::string(1, char(r.integer)) : r.text;
        cmp = x.compare(y);
        cmp = cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
        equal = cmp == 0;
      } else if (l.type == kTypeHandle && r.type == kTypeHandle && (op == tkEqual || op == tkNotEqual)) {
        equal = l.integer == r.integer;
      } else {
        if (l.type != kTypeNone && r.type != kTypeNone) error(46);
      }
      switch (op) {
        case tkEqual: v.integer = equal; break;
        case tkNotEqual: v.integer = !equal; break;
        case tkLess: v.integer = cmp < 0; break;
        case tkGreater: v.integer = cmp > 0; break;
        case tkLessEqual: v.integer = cmp <= 0; break;
        default: v.integer = cmp >= 0; break;
      }
      break;
    }
    default:
      break;
  }
  fValues.push_back(v);
}

void TPSCompiler::PushOperand(const TPSToken& token, const TPSLocation& location) {
  ++fOperandCount;
  if (!IsNumericLiteral(token.kind)) fLastLiteral = TPSConstValue();
  if (fCodeGen) {
    fLastLiteralOffset = IsNumericLiteral(token.kind) ? CodeEnd() : -1;
    EmitToken(token, location);
  } else {
    TPSConstValue v = LiteralValue(token);
    if (token.kind == tkVariable || token.kind == tkValueParam || token.kind == tkPluginParam) v = TPSConstValue();
    ConstPush(v);
  }
}

void TPSCompiler::ParseFactor() {
  TPSNestingGuard guard(*this);
  if (guard.TooDeep()) {
    fTypes.push_back(TPSTypeInfo());
    return;
  }
  auto pushType = [&](const TPSTypeInfo& t) {
    fTypes.push_back(t);
    fLastType = t.code;
  };
  auto simpleType = [&](int16_t code) {
    TPSTypeInfo t;
    t.code = code;
    pushType(t);
  };
  const int16_t k = fTok.kind;
  if (IsNumericLiteral(k) || k == tkMinus) {
    if (k == tkMinus) {
      // A minus after an operator stands only before a numeric literal.
      NextTokenUnwritten();
      if (!IsNumericLiteral(fTok.kind)) {
        CompileError(16);
        fAbort = true;
        simpleType(kTypeNone);
        return;
      }
      fOperators.push_back(tkNegate);
    }
    TPSToken literal = fTok;
    NextTokenUnwritten();
    if (!fOperators.empty() && fOperators.back() == tkNegate && fTok.kind != tkPower) {
      fOperators.pop_back();
      if (k != tkMinus) {
        --fOperatorCount;
        // The literal alone stands where the unary minus stood.
        if (fOperatorCount == 0 && fOperandCount == 0) fSingleOperand = fSingleBeforeUnary;
      }
      if (literal.kind == tkLongintConst || literal.kind == tkIntegerConst) {
        const int32_t v = literal.kind == tkLongintConst ? literal.Long() : literal.Short();
        if (literal.kind == tkLongintConst)
          literal.SetLong(int32_t(0u - uint32_t(v)));
        else
          literal.SetShort(int16_t(-v));
      } else {
        literal.SetReal(-literal.Real());
      }
    } else if (k == tkMinus) {
      ++fOperatorCount;
    }
    fLastLiteral = LiteralValue(literal);
    PushOperand(literal, TPSLocation());
    simpleType(LiteralType(literal));
    return;
  }
  switch (k) {
    case tkStringConst: case tkCharConst: case tkTrue: case tkFalse: case tkNil: case tkConstant: {
      TPSToken literal = fTok;
      const TPSLocation where = fLoc;
      NextTokenUnwritten();
      fLastLiteral = LiteralValue(literal);
      PushOperand(literal, where);
      simpleType(LiteralType(literal));
      return;
    }
    case tkVariable: case tkValueParam: case tkPluginParam: {
      if (fConstantMode && k == tkVariable) CompileError(22);
      const TPSToken v = fTok;
      const TPSLocation where = fLoc;
      PushOperand(v, where);
      NextTokenUnwritten();
      TPSTypeInfo type = TPSTypeInfo::Of(v);
      ParseSelectors(type, false);
      pushType(type);
      return;
    }
    case tkUserFunction: {
      if (fConstantMode) CompileError(23);
      fLastLiteral = TPSConstValue();
      ++fOperandCount;
      fSingleOperand = false;
      pushType(CompileFunctionCall());
      if (!fCodeGen) ConstPush(TPSConstValue());
      return;
    }
    case tkBuiltinFunction: {
      fLastLiteral = TPSConstValue();
      ++fOperandCount;
      fSingleOperand = false;
      if (!fCodeGen || fConstantMode) {
        const int16_t routine = fTok.Short();
        switch (routine) {
          case kBuiltinTrunc: case kBuiltinRound: case kBuiltinAbs: case kBuiltinSqr: case kBuiltinSin:
          case kBuiltinCos: case kBuiltinExp: case kBuiltinArcTan: case kBuiltinTan: case kBuiltinArcSin:
          case kBuiltinArcCos: case kBuiltinLn: case kBuiltinSqrt: case kBuiltinOrd: case kBuiltinChr:
            ConstantFunction(routine);
            return;
          default:
            CompileError(23);
            break;
        }
      }
      pushType(CompileBuiltinFunction());
      if (!fCodeGen) ConstPush(TPSConstValue());
      return;
    }
    case tkBuiltinProcedure: {
      const bool library = fTok.Short() == -1 && fLoc.table && fLoc.table != &PredefinedTable();
      if (library) {
        // A routine declared by VerifyLibraryRoutine, used as an operand:
        // from now on a function.
        TPSToken& entry = fLoc.table->At(fLoc.entry);
        entry.kind = tkBuiltinFunction;
        entry.type = kTypeBuiltinFunction;
      }
      if (library || fTok.value[2] == kUncheckedArguments) {
        // Such a routine, or a built-in whose parameter list is not known,
        // is called as a function in an expression.
        fTok.kind = tkBuiltinFunction;
        fTok.type = kTypeBuiltinFunction;
        ++fOperandCount;
        fSingleOperand = false;
        pushType(CompileBuiltinCall(fTok, true));
        if (!fCodeGen) ConstPush(TPSConstValue());
        return;
      }
      CompileError(16);
      fAbort = true;
      simpleType(kTypeNone);
      if (!fCodeGen) ConstPush(TPSConstValue());
      return;
    }
    case tkRoutineParam: {
      if (fConstantMode) CompileError(23);
      fLastLiteral = TPSConstValue();
      ++fOperandCount;
      fSingleOperand = false;
      pushType(CompileParamCall(true));
      if (!fCodeGen) ConstPush(TPSConstValue());
      return;
    }
    case tkNot:
      fOperators.push_back(tkNot);
      ++fOperatorCount;
      fSingleOperand = false;
      NextTokenUnwritten();
      ParseFactor();
      return;
    case tkLeftParen:
      fSingleOperand = false;
      PushOperator(tkLeftParen);
      NextTokenUnwritten();
      ParseRelation();
      PopToMarker();
      if (fTok.kind != tkRightParen)
        CompileError(19);
      else
        NextTokenUnwritten();
      return;
    case tkUnknownWord:
      CompileError(53);
      NextTokenUnwritten();
      simpleType(kTypeNone);
      if (!fCodeGen) ConstPush(TPSConstValue());
      return;
    default:
      CompileError(16);
      fAbort = true;
      simpleType(kTypeNone);
      if (!fCodeGen) ConstPush(TPSConstValue());
      return;
  }
}

void TPSCompiler::ConstantFunction(int16_t routine) {
  NextTokenUnwritten();
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
  }
  if (routine == kBuiltinOrd) fTok.type = kTypeChar;
  if (fTok.kind == tkLeftParen) NextTokenUnwritten();
  const bool codeGen = fCodeGen;
  fCodeGen = false;
  TPSExprResult arg;
  ParseExpression(arg);
  fCodeGen = codeGen;
  if (fTok.kind != tkRightParen)
    CompileError(19);
  else
    NextTokenUnwritten();
  TPSConstValue v;
  const TPSConstValue& a = arg.value;
  const int16_t t = arg.type.code;
  const bool numeric = t == kTypeInteger || t == kTypeLongint || t == kTypeReal;
  const double x = numeric ? AsReal(a) : 0;
  switch (routine) {
    case kBuiltinTrunc:
      v.type = kTypeReal;
      v.real = std::trunc(x);
      if (!numeric && t != kTypeNone) CompileError(49);
      break;
    case kBuiltinRound:
      v.type = kTypeReal;
      v.real = std::round(x);
      if (!numeric && t != kTypeNone) CompileError(49);
      break;
    case kBuiltinAbs:
      if (!numeric) {
        if (t != kTypeNone) CompileError(49);
        v.type = kTypeReal;
        break;
      }
      v = a;
      v.type = t;
      if (t == kTypeReal)
        v.real = std::fabs(a.real);
      else
        v.integer = t == kTypeInteger ? int16_t(a.integer < 0 ? -a.integer : a.integer)
                                      : int32_t(a.integer < 0 ? 0u - uint32_t(a.integer) : uint32_t(a.integer));
      break;
    case kBuiltinSqr:
      if (!numeric) {
        if (t != kTypeNone) CompileError(49);
        v.type = kTypeReal;
        break;
      }
      if (t == kTypeReal) {
        v.type = kTypeReal;
        v.real = a.real * a.real;
      } else {
        v.type = kTypeLongint;
        v.integer = int32_t(uint32_t(a.integer) * uint32_t(a.integer));
      }
      break;
    case kBuiltinLn:
    case kBuiltinSqrt:
      v.type = kTypeReal;
      if (!numeric) {
        if (t != kTypeNone) CompileError(49);
      } else if (x < 0) {
        CompileError(90);
      } else {
        v.real = routine == kBuiltinLn ? std::log(x) : std::sqrt(x);
      }
      break;
    case kBuiltinOrd:
      v.type = kTypeInteger;
      if (t == kTypeChar)
        v.integer = uint8_t(a.integer);
      else if (t == kTypeString && a.text.size() == 1)
        v.integer = uint8_t(a.text[0]);
      else if (t != kTypeNone)
        CompileError(57);
      break;
    case kBuiltinChr:
      v.type = kTypeChar;
      if (t == kTypeInteger || t == kTypeLongint)
        v.integer = uint8_t(a.integer);
      else if (t != kTypeNone)
        CompileError(54);
      break;
    default: {
      v.type = kTypeReal;
      if (!numeric) {
        if (t != kTypeNone) CompileError(49);
        break;
      }
      switch (routine) {
        case kBuiltinSin: v.real = std::sin(x); break;
        case kBuiltinCos: v.real = std::cos(x); break;
        case kBuiltinExp: v.real = std::exp(x); break;
        case kBuiltinArcTan: v.real = std::atan(x); break;
        case kBuiltinTan: v.real = std::tan(x); break;
        case kBuiltinArcSin: v.real = std::asin(x); break;
        case kBuiltinArcCos: v.real = std::acos(x); break;
        default: break;
      }
    }
  }
  v.kind = v.type == kTypeReal ? tkRealConst : v.type == kTypeChar ? tkCharConst : tkLongintConst;
  TPSTypeInfo type;
  type.code = v.type;
  fTypes.push_back(type);
  fLastType = v.type;
  if (fCodeGen) {
    // Folded into one literal.
    TPSToken literal;
    literal.kind = tkConstant;
    literal.type = v.type;
    if (v.type == kTypeReal) literal.SetReal(v.real);
    else if (v.type == kTypeChar) literal.value[0] = uint8_t(v.integer);
    else if (v.type == kTypeInteger) literal.SetShort(int16_t(v.integer));
    else literal.SetLong(v.integer);
    EmitToken(literal, TPSLocation());
  } else {
    ConstPush(v);
  }
}

void TPSCompiler::ParseIntegerOperand(TPSExprResult& out) {
  ParseExpression(out);
  const int16_t t = out.type.code;
  if (t == kTypeReal) {
    CompileWarning(96);
  } else if (t != kTypeInteger && t != kTypeLongint && t != kTypeNone && !out.hadError) {
    CompileError(96);
  }
}

void TPSCompiler::ParseSelectors(TPSTypeInfo& type, bool dynArrayTarget) {
  int guard = 0;
  while (!fFatal && ++guard < 10000) {
    const int16_t k = fTok.kind;
    if ((type.code == kTypeArray || type.code == kTypeDynArray) && k == tkLeftBracket) {
      TPSToken array;
      ParseIndex(type, array, dynArrayTarget);
    } else if (type.code == kTypeStructure && k == tkPeriod) {
      ParseField(type);
    } else if ((type.code == kTypePoint || type.code == kTypePoint3D) && k == tkPeriod) {
      ParsePointComponent(type);
    } else if (type.code == kTypeVector && (k == tkPeriod || k == tkLeftBracket)) {
      ParseVectorComponent(type);
    } else if (type.code == kTypeColor && k == tkPeriod) {
      ParseColorComponent(type);
    } else {
      return;
    }
  }
}

void TPSCompiler::ParseIndex(TPSTypeInfo& type, const TPSToken&, bool) {
  fSingleOperand = false;
  const int errorsBefore = fErrorCount;
  const int32_t start = CodeEnd();
  const bool writing = fCodeGen && fErrorCount == 0;
  EmitOp(tkLeftBracket, false);
  auto operand = [&](int32_t markAt, int32_t& value) {
    fIntegerOnly = true;
    NextTokenUnwritten();
    fIntegerOnly = false;
    TPSExprResult r;
    const int32_t at = CodeEnd();
    ParseIntegerOperand(r);
    if (!r.singleLiteral) return false;
    const double x = r.value.type == kTypeReal || r.value.type == kTypeLength ? std::round(r.value.real)
                                                                              : double(r.value.integer);
    value = !(x == x) ? 0 : x < -2147483648.0 ? INT32_MIN : x > 2147483647.0 ? INT32_MAX : int32_t(x);
    if (writing && fErrorCount == 0) {
      const int16_t component = tkComponent;
      std::memcpy(fCode->code.Data() + markAt, &component, 2);
      if (r.value.type == kTypeReal) {
        fCode->code.Truncate(at);
        EmitLong(tkLongintConst, value);
      }
    }
    return true;
  };
  int32_t i = 0, j = 0;
  bool literal = operand(start, i);
  if (type.array.twoIndexes) {
    if (fTok.kind != tkComma) {
      CompileError(20);
    } else {
      const int32_t commaAt = CodeEnd();
      EmitOp(tkComma, false);
      literal = operand(commaAt, j) && literal;
    }
  }
  if (fErrorCount == errorsBefore && type.code != kTypeDynArray && literal) {
    const TPSArrayDescriptor& d = type.array;
    if (i < d.low1 || i > d.high1 || (d.twoIndexes && (j < d.low2 || j > d.high2))) {
      CompileError(123);
    } else {
      const int64_t number = d.twoIndexes ? int64_t(i - d.low1) * (int64_t(d.high2) - d.low2 + 1) + (j - d.low2)
                                          : int64_t(i - d.low1);
      const int64_t offset = number * ElementSize(type);
      if (writing && fErrorCount == 0) {
        fCode->code.Truncate(start);
        EmitLong(tkConstOffset, int32_t(offset));
      }
    }
    if (fTok.kind != tkRightBracket)
      CompileError(119);
    else
      NextTokenUnwritten();
  } else {
    CloseBracket();
  }
  const TPSTypeInfo array = type;
  type = TPSTypeInfo();
  type.code = array.array.elementType;
  if (type.code == kTypeStructure) {
    type.table = array.table;
    type.index = array.index;
  }
}

void TPSCompiler::ParsePointComponent(TPSTypeInfo& type) {
  fSingleOperand = false;
  const bool point3 = type.code == kTypePoint3D;
  fReportUnknown = false;
  NextTokenUnwritten();
  fReportUnknown = true;
  int16_t offset = -1;
  if (fTok.name[0] == 1) {
    switch (fTok.name[1]) {
      case 'X': offset = point3 ? 0 : 8; break;
      case 'Y': offset = point3 ? 8 : 0; break;
      case 'Z': offset = point3 ? 16 : -1; break;
      default: break;
    }
  }
  if (offset < 0) CompileError(point3 ? 162 : 163);
  EmitOp(tkComponent, false);
  EmitShort(tkIntegerConst, offset < 0 ? 0 : offset);
  type = TPSTypeInfo();
  type.code = kTypeReal;
  NextTokenUnwritten();
}

void TPSCompiler::ParseVectorComponent(TPSTypeInfo& type) {
  fSingleOperand = false;
  if (fTok.kind == tkLeftBracket) {
    const int32_t start = CodeEnd();
    const bool writing = fCodeGen && fErrorCount == 0;
    EmitOp(tkLeftBracket, false);
    fIntegerOnly = true;
    NextTokenUnwritten();
    fIntegerOnly = false;
    TPSExprResult r;
    ParseIntegerOperand(r);
    if (r.singleLiteral) {
      const double x = r.value.type == kTypeReal ? std::round(r.value.real) : double(r.value.integer);
      if (x < 1 || x > 3) CompileError(123);
      if (writing && fErrorCount == 0) {
        fCode->code.Truncate(start);
        EmitOp(tkComponent, false);
        EmitShort(tkIntegerConst, RoundToShort(x));
      }
      if (fTok.kind != tkRightBracket)
        CompileError(119);
      else
        NextTokenUnwritten();
    } else {
      CloseBracket();
    }
  } else {
    fReportUnknown = false;
    NextTokenUnwritten();
    fReportUnknown = true;
    int16_t number = 0;
    if (fTok.name[0] == 1 && fTok.name[1] >= 'X' && fTok.name[1] <= 'Z') number = int16_t(fTok.name[1] - 'X' + 1);
    if (!number)
      CompileError(150);
    else if (fLanguageLevel < 9)
      CompileWarning(159);
    EmitOp(tkComponent, false);
    EmitShort(tkIntegerConst, number);
    NextTokenUnwritten();
  }
  type = TPSTypeInfo();
  type.code = kTypeReal;
}

void TPSCompiler::ParseColorComponent(TPSTypeInfo& type) {
  fSingleOperand = false;
  fReportUnknown = false;
  NextTokenUnwritten();
  fReportUnknown = true;
  const std::string name = fTok.Name();
  int16_t offset = name == "RED" ? 0 : name == "GREEN" ? 4 : name == "BLUE" ? 8 : -1;
  if (offset < 0) CompileError(164);
  EmitOp(tkComponent, false);
  EmitShort(tkIntegerConst, offset < 0 ? 0 : offset);
  NextTokenUnwritten();
  type = TPSTypeInfo();
  type.code = kTypeLongint;
}

void TPSCompiler::ParseField(TPSTypeInfo& type) {
  fSingleOperand = false;
  if (!ReadFieldName(type.table, type.index, true)) {
    if (fTok.kind != tkUnknownWord) CompileError(134);
    else ScanToken();
    type = TPSTypeInfo();
    return;
  }
  const TPSToken field = fTok;
  EmitLong(tkConstOffset, field.poolOffset);
  type = TPSTypeInfo::Of(field);
  ScanToken();
}

bool TPSCompiler::ParenNeeded() const {
  const int16_t k = fTok.kind;
  if (k > 0 && k <= tkNot && k != tkUnaryPlus) return true;
  if (fOperators.size() > 1) {
    const int16_t top = fOperators.back();
    if ((top > 0 && top <= tkNot && top != tkUnaryPlus) || top == tkLeftParen) return true;
  }
  return false;
}

void TPSCompiler::CloseBracket() {
  if (fTok.kind != tkRightBracket) {
    CompileError(119);
    return;
  }
  NextTokenUnwritten();
  if (fCodeGen && ParenNeeded()) EmitOp(tkRightBracket, false);
}

void TPSCompiler::CloseParen() {
  if (fTok.kind != tkRightParen) {
    CompileError(19);
    return;
  }
  NextTokenUnwritten();
  if (fCodeGen && ParenNeeded()) EmitOp(tkRightParen, false);
}
