// Calls of script routines, of procedural parameters and of built-ins, with
// their argument checks.
#include "script/compiler/PSCompilerState.h"

#include "script/builtins/BuiltinTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Running program's version, against which built-ins record their own.
constexpr int kProgramVersionMajor = 16;

bool SignatureMatch(int16_t a, int16_t b) {
  auto numeric = [](int16_t t) { return t == kTypeInteger || t == kTypeLongint || t == kTypeReal || t == kTypeLength; };
  auto stringish = [](int16_t t) { return IsStringLike(t); };
  auto array = [](int16_t t) { return t == kTypeArray || t == kTypeDynArray; };
  if (numeric(a) && numeric(b)) return true;
  if (stringish(a) && stringish(b)) return true;
  if (array(a) && array(b)) return true;
  return a == b;
}

// The type code a parameter entry has in a signature.
int16_t SignatureCode(const TPSToken& p) {
  int16_t code = p.type;
  if (p.kind == tkRoutineParam) {
    int16_t result;
    std::memcpy(&result, p.value + 10, 2);
    return result ? kTypeFunction : kTypeProcedure;
  }
  if (code == kTypeDynArray) {
    const TPSArrayDescriptor d = TPSArrayDescriptor::From(p);
    if (d.elementType == kTypeChar && !d.twoIndexes) code = kTypeCharArray;
  }
  if (p.byReference) ++code;
  return code;
}

}  // namespace

void TPSCompiler::CompileProcedureCall() {
  const TPSToken call = fTok;
  const TPSLocation where = fLoc;
  TPSRoutine* routine = call.Routine();
  EmitToken(call, where, fStatementStart);
  NextTokenUnwritten();
  if (routine && routine->table && routine->table->parameterCount > 0) {
    if (fTok.kind != tkLeftParen)
      CompileError(18);
    else
      NextTokenUnwritten();
    CompileArguments(routine);
    if (fTok.kind != tkRightParen)
      CompileError(19);
    else
      NextTokenUnwritten();
  }
}

TPSTypeInfo TPSCompiler::CompileFunctionCall() {
  const TPSToken call = fTok;
  const TPSLocation where = fLoc;
  TPSRoutine* routine = call.Routine();
  EmitToken(call, where);
  NextTokenUnwritten();
  TPSTypeInfo result;
  result.code = kTypeReal;
  if (!routine || !routine->table) return result;
  if (routine->table->parameterCount > 0) {
    if (fTok.kind != tkLeftParen)
      CompileError(18);
    else
      NextTokenUnwritten();
    CompileArguments(routine);
    CloseParen();
  }
  if (routine->resultEntry >= 0 && routine->resultEntry < routine->table->Count())
    result = TPSTypeInfo::Of(routine->table->At(routine->resultEntry));
  return result;
}

// A variable argument with its selectors; answers false when the token is no
// variable.
bool TPSCompiler::VariableArgument(TPSTypeInfo& type) {
  if (fTok.kind != tkVariable && fTok.kind != tkValueParam) return false;
  const TPSToken v = fTok;
  EmitToken(v, fLoc);
  NextTokenUnwritten();
  type = TPSTypeInfo::Of(v);
  ParseSelectors(type, false);
  return true;
}

void TPSCompiler::CompileArguments(TPSRoutine* routine) {
  const int count = std::min<int>(routine->table->parameterCount, routine->table->Count());
  for (int i = 0; i < count && !fFatal; ++i) {
    // Copied: compiling an argument may add entries to this very table.
    const TPSToken formal = routine->table->At(i);
    if (i > 0) {
      if (fTok.kind != tkComma) {
        CompileError(20);
      } else {
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
    }
    const TPSTypeInfo ft = TPSTypeInfo::Of(formal);
    if (formal.kind == tkRoutineParam) {
      ParseRoutineArgument(-1, -1, &formal);
      continue;
    }
    if (formal.byReference) {
      if (fTok.kind != tkVariable) {
        CompileError(32);
        TPSExprResult skip;
        ParseExpression(skip);
        continue;
      }
      TPSTypeInfo at;
      VariableArgument(at);
      if (ft.code == kTypeArray || ft.code == kTypeDynArray) {
        if ((at.code != kTypeArray && at.code != kTypeDynArray) || !ElementTypesCompatible(ft, at)) CompileError(31);
      } else if (ft.code == kTypeStructure) {
        if (at.code != kTypeStructure) CompileError(31);
        else if (!StructuresEqual(ft.table, ft.index, at.table, at.index)) CompileError(136);
      } else if (!(ft.code == at.code || (IsVectorLike(ft.code) && IsVectorLike(at.code)))) {
        if (at.code != kTypeNone) CompileError(31);
      }
      continue;
    }
    TPSExprResult r;
    ParseExpression(r);
    const int16_t a = r.type.code;
    if (a == kTypeNone || r.hadError) continue;
    bool ok;
    switch (ft.code) {
      case kTypeArray:
      case kTypeDynArray:
        ok = ((a == kTypeArray || a == kTypeDynArray) && ElementTypesCompatible(ft, r.type)) ||
             (ft.IsCharArray() && (a == kTypeChar || a == kTypeString));
        break;
      case kTypeStructure:
        if (a == kTypeStructure && !StructuresEqual(ft.table, ft.index, r.type.table, r.type.index)) {
          CompileError(136);
          continue;
        }
        ok = a == kTypeStructure;
        break;
      case kTypeInteger: case kTypeLongint: case kTypeReal: case kTypeLength:
        ok = IsNumeric(a);
        break;
      case kTypePoint3D: case kTypeVector:
        ok = IsVectorLike(a);
        break;
      case kTypeString: case kTypeChar: case kTypeLongString:
        ok = IsStringLike(a) || r.type.IsCharArray();
        break;
      default:
        ok = ft.code == a;
        break;
    }
    if (!ok) CompileError(31);
  }
}

// A routine given as an argument: to a procedural parameter of a user routine
// (code -1), or by code 44 or 45 to a built-in.
void TPSCompiler::ParseRoutineArgument(int code, int16_t callee, const TPSToken* formal) {
  const TPSToken arg = fTok;
  const TPSLocation where = fLoc;
  const int16_t t = arg.type;
  const bool isRoutine = (arg.kind == tkBuiltinProcedure || arg.kind == tkBuiltinFunction || arg.kind == tkUserProcedure ||
                          arg.kind == tkUserFunction || arg.kind == tkRoutineParam) &&
                         t >= kTypeBuiltinProcedure && t <= kTypeRoutineParam;
  auto userParameters = [&](std::vector<TPSToken>& out, TPSTypeInfo& result) {
    TPSRoutine* r = arg.Routine();
    if (!r || !r->table) return;
    const int n = std::min<int>(r->table->parameterCount, r->table->Count());
    for (int i = 0; i < n; ++i) out.push_back(r->table->At(i));
    if (r->resultEntry >= 0 && r->resultEntry < r->table->Count()) result = TPSTypeInfo::Of(r->table->At(r->resultEntry));
  };
  if (code == 44 || code == 45) {
    int error = code == 44 ? 42 : 91;
    bool ok;
    std::vector<TPSToken> params;
    TPSTypeInfo result;
    if (arg.kind == tkUserProcedure || arg.kind == tkUserFunction) userParameters(params, result);
    const uint8_t* builtinCodes = arg.value + 2;
    switch (callee) {
      case kBuiltinForEachObject:
        error = 95;
        ok = (arg.kind == tkUserProcedure && params.size() == 1 && params[0].type == kTypeHandle &&
              !params[0].byReference) ||
             (arg.kind == tkBuiltinProcedure && builtinCodes[0] == kTypeHandle && builtinCodes[1] == 0);
        break;
      default:
        ok = code == 44 ? (arg.kind == tkUserProcedure || arg.kind == tkBuiltinProcedure)
                        : (arg.kind == tkUserFunction || arg.kind == tkBuiltinFunction);
        break;
    }
    if (!ok) CompileError(error);
    EmitToken(arg, where);
    NextTokenUnwritten();
    return;
  }
  // A procedural parameter of a user routine: the formal is the parameter
  // entry the caller is at; compare result and signature.
  if (!isRoutine) {
    CompileError(31);
    TPSExprResult skip;
    ParseExpression(skip);
    return;
  }
  if (formal) {
    // The argument's signature: its parameter codes and result type.
    std::vector<int16_t> codes;
    int16_t result = 0;
    TPSSymbolTable* resultTable = nullptr;
    int32_t resultIndex = 0;
    if (arg.kind == tkUserProcedure || arg.kind == tkUserFunction) {
      std::vector<TPSToken> params;
      TPSTypeInfo r;
      userParameters(params, r);
      for (const TPSToken& p : params) codes.push_back(SignatureCode(p));
      if (arg.kind == tkUserFunction) {
        result = r.code;
        resultTable = r.table;
        resultIndex = r.index;
      }
    } else if (arg.kind == tkRoutineParam) {
      for (int i = 0; i < 10 && arg.value[i]; ++i) codes.push_back(arg.value[i]);
      std::memcpy(&result, arg.value + 10, 2);
      resultTable = arg.descriptorTable;
      resultIndex = arg.descriptorIndex;
    } else {
      for (int i = 0; i < 10 && arg.value[2 + i]; ++i) codes.push_back(arg.value[2 + i]);
      if (arg.kind == tkBuiltinFunction) result = arg.resultType;
    }
    int16_t formalResult;
    std::memcpy(&formalResult, formal->value + 10, 2);
    std::vector<int16_t> formalCodes;
    for (int i = 0; i < 10 && formal->value[i]; ++i) formalCodes.push_back(formal->value[i]);
    const bool argIsFunction = arg.kind == tkUserFunction || arg.kind == tkBuiltinFunction ||
                               (arg.kind == tkRoutineParam && result != 0);
    if (formalResult && !argIsFunction) {
      CompileError(91);
    } else if (result != formalResult) {
      CompileError(formalResult ? 92 : 42);
    } else if (result == kTypeStructure &&
               !StructuresEqual(resultTable, resultIndex, formal->descriptorTable, formal->descriptorIndex)) {
      CompileError(136);
    } else if (codes.size() > formalCodes.size()) {
      CompileError(114);
    } else if (codes.size() < formalCodes.size()) {
      CompileError(113);
    } else {
      for (size_t i = 0; i < codes.size(); ++i)
        if (!SignatureMatch(codes[i], formalCodes[i])) {
          CompileError(110);
          break;
        }
    }
  }
  EmitToken(arg, where);
  NextTokenUnwritten();
}

TPSTypeInfo TPSCompiler::CompileParamCall(bool asOperand) {
  const TPSToken param = fTok;
  EmitToken(param, fLoc, !asOperand && fStatementStart);
  NextTokenUnwritten();
  int16_t resultCode;
  std::memcpy(&resultCode, param.value + 10, 2);
  int count = 0;
  while (count < 10 && param.value[count]) ++count;
  if (count > 0) {
    if (fTok.kind != tkLeftParen)
      CompileError(18);
    else
      NextTokenUnwritten();
  }
  for (int i = 0; i < count && !fFatal; ++i) {
    const int code = param.value[i];
    if (i > 0) {
      if (fTok.kind != tkComma) {
        CompileError(20);
      } else {
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
    }
    const bool isVar = code == 2 || code == 4 || code == 6 || code == 13 || code == 17 || code == 19 || code == 21 ||
                       code == 23 || code == 25 || code == 27 || code == 29 || code == 31 || code == 37 ||
                       code == 39 || code == 41;
    if (isVar) {
      TPSTypeInfo at;
      if (!VariableArgument(at)) {
        CompileError(32);
        TPSExprResult skip;
        ParseExpression(skip);
        continue;
      }
      // The variable's type is the code less one (the VAR form of a type is
      // its code plus one).
      const int16_t want = int16_t(code - 1);
      int16_t have = at.code;
      if (have == kTypeDynArray && at.IsCharArray()) have = kTypeCharArray;
      if (have != want && !(IsVectorLike(have) && IsVectorLike(want)) && have != kTypeNone) CompileError(31);
      continue;
    }
    TPSExprResult r;
    ParseExpression(r);
    const int16_t a = r.type.code;
    if (a == kTypeNone || r.hadError) continue;
    bool ok;
    if (code == 1 || code == 3 || code == 5)
      ok = IsNumeric(a);
    else if (code == 22 || code == 24 || code == 26 || code == 34)
      ok = IsStringLike(a) || (code == 26 && r.type.IsCharArray());
    else
      ok = a == code || (IsVectorLike(a) && IsVectorLike(int16_t(code)));
    if (!ok) CompileError(31);
  }
  TPSTypeInfo result;
  result.code = resultCode ? resultCode : kTypeReal;
  if (resultCode == kTypeStructure) {
    result.table = param.descriptorTable;
    result.index = param.descriptorIndex;
  }
  if (count > 0) {
    if (asOperand) {
      CloseParen();
    } else if (fTok.kind != tkRightParen) {
      CompileError(19);
    } else {
      NextTokenUnwritten();
    }
  }
  return result;
}

TPSTypeInfo TPSCompiler::CompileBuiltinFunction() {
  if (fTok.Short() == kBuiltinConcat) return CompileConcat();
  return CompileBuiltinCall(fTok, true);
}

TPSTypeInfo TPSCompiler::CompileConcat() {
  EmitToken(fTok, fLoc);
  NextTokenUnwritten();
  TPSTypeInfo result;
  result.code = kTypeString;
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
    return result;
  }
  NextTokenUnwritten();
  for (;;) {
    TPSExprResult r;
    ParseExpression(r);
    const int16_t a = r.type.code;
    const bool ok = a == kTypeNone || IsNumeric(a) || a == kTypePoint || a == kTypePoint3D || a == kTypeVector ||
                    a == kTypeBoolean || IsStringLike(a) || a == kTypeHandle || a == kTypeColor ||
                    r.type.IsCharArray();
    if (!ok) CompileError(53);
    if (fTok.kind != tkComma || fFatal) break;
    EmitOp(tkComma, false);
    NextTokenUnwritten();
  }
  if (fTok.kind != tkRightParen) {
    CompileError(19);
  } else {
    EmitOp(tkRightParen, false);
    NextTokenUnwritten();
  }
  return result;
}

TPSTypeInfo TPSCompiler::CompileBuiltinCall(TPSToken entry, bool asOperand) {
  const TPSLocation where = fLoc;
  EmitToken(entry, where, !asOperand && fStatementStart);
  NextTokenUnwritten();
  TPSTypeInfo result;
  result.code = entry.resultType ? entry.resultType : kTypeReal;
  const int16_t routine = entry.Short();

  if ((entry.version || entry.version2) && entry.version <= kProgramVersionMajor &&
      (fTargetVersion <= 0 || fTargetVersion < entry.version)) {
    if (entry.availability == 2) CompileWarning(169);
    if (entry.availability == 3) CompileError(169);
  }
  if (routine == -1) {
    // A routine declared by VerifyLibraryRoutine: arguments are not checked.
    if (fTok.kind == tkLeftParen) {
      NextTokenUnwritten();
      while (fTok.kind != tkRightParen && fTok.kind != tkEndOfText && !fFatal) {
        TPSExprResult r;
        ParseExpression(r);
        if (fTok.kind != tkComma) break;
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
      CloseParen();
    }
    return result;
  }
  const uint8_t* codes = entry.value + 2;
  if (codes[0] == 0) return result;
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
  } else if (codes[0] != 47) {
    NextTokenUnwritten();
  }
  const int maxCodes = entry.kind == tkBuiltinFunction ? 9 : 10;
  for (int i = 0; i < maxCodes && codes[i] && !fFatal; ++i) {
    const int code = codes[i];
    if (i > 0) {
      if (fTok.kind != tkComma) {
        CompileError(20);
      } else {
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
    }
    switch (code) {
      case 2: case 4: case 6:
        ParseVarArgument({kTypeInteger, kTypeLongint, kTypeReal});
        break;
      case 9: case 10: {
        ParseValueArgument(5);
        if (fTok.kind != tkComma) {
          CompileError(52);
          break;
        }
        EmitOp(tkComma, false);
        NextTokenUnwritten();
        ParseValueArgument(5);
        break;
      }
      case 11:
        ParseVarArgument({kTypeInteger, kTypeLongint, kTypeReal});
        if (fTok.kind != tkComma) {
          CompileError(20);
          break;
        }
        EmitOp(tkComma, false);
        NextTokenUnwritten();
        ParseVarArgument({kTypeInteger, kTypeLongint, kTypeReal});
        break;
      case 14: case 15: case 33:
        for (int k = 0; k < 3 && !fFatal; ++k) {
          if (k > 0) {
            if (fTok.kind != tkComma) {
              CompileError(code == 14 ? 52 : 20);
              break;
            }
            EmitOp(tkComma, false);
            NextTokenUnwritten();
          }
          if (code == 14)
            ParseValueArgument(5);
          else
            ParseVarArgument({kTypeInteger, kTypeLongint, kTypeReal});
        }
        break;
      case 13: case 17: case 19: case 21: case 23: case 25: case 29: case 31: {
        std::vector<int16_t> allowed{int16_t(code - 1)};
        if (code == 17) allowed.push_back(kTypeVector);
        if (code == 19) allowed.push_back(kTypePoint3D);
        ParseVarArgument(allowed);
        break;
      }
      case 27:
        ParseVarArgument({kTypeCharArray, kTypeString, kTypeChar});
        break;
      case 44: case 45:
        ParseRoutineArgument(code, routine, nullptr);
        break;
      case 34: case 37: case 39: case 40: case 41: case 42: case 43: case 46: case 47: case 35:
        CompileError(24);
        SkipToSeparator(0);
        break;
      default:
        ParseValueArgument(code);
        break;
    }
  }
  if (asOperand) {
    CloseParen();
  } else if (fTok.kind != tkRightParen) {
    CompileError(19);
  } else {
    NextTokenUnwritten();
  }
  return result;
}

void TPSCompiler::ParseValueArgument(int code) {
  TPSExprResult r;
  ParseExpression(r);
  const int16_t a = r.type.code;
  if (a == kTypeNone || r.hadError) return;
  const bool charArray = r.type.IsCharArray();
  switch (code) {
    case 1: case 3:
      if (a != kTypeInteger && a != kTypeLongint && a != kTypeReal) CompileError(54);
      break;
    case 12:
      if (a != kTypePoint) CompileError(52);
      break;
    case 16:
      if (!IsVectorLike(a)) CompileError(165);
      break;
    case 18:
      if (!IsVectorLike(a)) CompileError(70);
      break;
    case 20:
      if (a != kTypeBoolean) CompileError(51);
      break;
    case 22: case 34:
      if (!IsStringLike(a) && !charArray) CompileError(53);
      break;
    case 24:
      if (!IsStringLike(a) && !charArray) CompileError(57);
      break;
    case 26:
      if (!IsStringLike(a) && !charArray &&
          !((a == kTypeArray || a == kTypeDynArray) && r.type.array.elementType == kTypeString &&
            !r.type.array.twoIndexes))
        CompileError(152);
      break;
    case 28:
      if (a != kTypeHandle) CompileError(71);
      break;
    case 30:
      if (a != kTypeColor) CompileError(166);
      break;
    case 36: case 38:
      if (a != kTypeArray && a != kTypeDynArray) CompileError(83);
      break;
    default:
      if (!IsNumeric(a)) CompileError(49);
      break;
  }
}

void TPSCompiler::ParseVarArgument(const std::vector<int16_t>& allowed) {
  if (fTok.kind != tkVariable && fTok.kind != tkValueParam) {
    CompileError(74);
    TPSExprResult skip;
    ParseExpression(skip);
    return;
  }
  const TPSToken v = fTok;
  const TPSLocation where = fLoc;
  TPSTypeInfo type;
  VariableArgument(type);
  auto allows = [&](int16_t t) { return std::find(allowed.begin(), allowed.end(), t) != allowed.end(); };
  int16_t t = type.code;
  if (t == kTypeArray || t == kTypeDynArray) {
    if (allows(kTypeCharArray) && type.IsCharArray()) return;
    if (t == kTypeDynArray && where.table && where.entry < where.table->parameterCount)
      CompileError(153);
    else
      CompileError(152);
    return;
  }
  if (allows(t) || (IsVectorLike(t) && (allows(kTypePoint3D) || allows(kTypeVector))) || t == kTypeNone) return;
  (void)v;
  CompileError(31);
}

void TPSCompiler::CompileWriteCall(int16_t routine) {
  EmitToken(fTok, fLoc, fStatementStart);
  NextTokenUnwritten();
  const bool bare = routine == kBuiltinWriteLn || routine == kBuiltinWriteLnMac;
  if (fTok.kind != tkLeftParen) {
    if (!bare) CompileError(18);
    return;
  }
  NextTokenUnwritten();
  // A width or decimals: a number literal or constant, written as an INTEGER
  // literal; decimals may be minus 1.
  auto number = [&](bool decimals) {
    bool negative = false;
    if (decimals && fTok.kind == tkMinus) {
      negative = true;
      NextTokenUnwritten();
    }
    double value;
    if (fTok.kind == tkLongintConst || (fTok.kind == tkConstant && fTok.type == kTypeLongint)) {
      value = fTok.Long();
    } else if (fTok.kind == tkRealConst || (fTok.kind == tkConstant && fTok.type == kTypeReal)) {
      value = std::round(fTok.Real());
    } else if (fTok.kind == tkConstant && fTok.type == kTypeInteger) {
      value = fTok.Short();
    } else {
      CompileError(49);
      return;
    }
    if (negative) {
      if (value != 1) CompileError(49);
      value = -1;
    }
    EmitShort(tkIntegerConst, int16_t(int32_t(value)));
    NextTokenUnwritten();
  };
  for (;;) {
    TPSExprResult r;
    ParseExpression(r);
    if (fTok.kind == tkColon) {
      EmitOp(tkColon, false);
      NextTokenUnwritten();
      number(false);
      const int16_t t = r.type.code;
      if (fTok.kind == tkColon && (t == kTypeReal || t == kTypePoint || t == kTypePoint3D || t == kTypeVector ||
                                   t == kTypeLength)) {
        EmitOp(tkColon, false);
        NextTokenUnwritten();
        number(true);
      }
    }
    if (fTok.kind != tkComma || fFatal) break;
    EmitOp(tkComma, false);
    NextTokenUnwritten();
  }
  if (fTok.kind != tkRightParen)
    CompileError(19);
  else
    NextTokenUnwritten();
}

void TPSCompiler::CompileReadCall(int16_t routine) {
  EmitToken(fTok, fLoc, fStatementStart);
  NextTokenUnwritten();
  if ((routine == kBuiltinReadLn || routine == kBuiltinStdReadLn) && fTok.kind == tkSemicolon) return;
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
    return;
  }
  NextTokenUnwritten();
  for (;;) {
    ParseVarArgument({kTypeString, kTypeChar, kTypeCharArray, kTypeReal, kTypeInteger, kTypeLongint, kTypeBoolean});
    if (fTok.kind != tkComma || fFatal) break;
    NextTokenUnwritten();
  }
  if (fTok.kind != tkRightParen)
    CompileError(19);
  else
    NextTokenUnwritten();
}
