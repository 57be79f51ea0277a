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
        // The list ended early: the missing arguments are not looked for.
        if (fTok.kind == tkRightParen || fTok.kind == tkSemicolon || fTok.kind == tkEndOfText) break;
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
      case kBuiltinForEachObjectInLayer:
      case kBuiltinForEachObjectInList:
      case kBuiltinForEachObjectAtPoint:
        error = 124;
        ok = (arg.kind == tkUserFunction && params.size() == 1 && params[0].type == kTypeHandle &&
              result.code == kTypeBoolean) ||
             (arg.kind == tkBuiltinFunction && builtinCodes[0] == kTypeHandle && builtinCodes[1] == 0 &&
              arg.resultType == kTypeBoolean);
        break;
      case kBuiltinTrackObject: {
        error = 124;
        ok = arg.kind == tkUserFunction && result.code == kTypeBoolean &&
             (params.size() == 1 || params.size() == 3 || params.size() == 4) && params[0].type == kTypeHandle;
        for (size_t k = 1; ok && k < params.size(); ++k) ok = params[k].type == kTypeReal;
        break;
      }
      case kBuiltinRunTempTool:
        error = 168;
        ok = arg.kind == tkUserFunction && result.code == kTypeLongint && params.size() == 3;
        for (size_t k = 0; ok && k < params.size(); ++k) ok = params[k].type == kTypeLongint;
        break;
      case kBuiltinRunLayoutDialog:
        error = 151;
        ok = arg.kind == tkNil || (arg.kind == tkUserProcedure && params.size() == 2 && params[0].byReference &&
                                   params[0].type == kTypeLongint && params[1].type == kTypeLongint);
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
        // The list ended early: the missing arguments are not looked for.
        if (fTok.kind == tkRightParen || fTok.kind == tkSemicolon || fTok.kind == tkEndOfText) break;
      } else {
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
    }
    if (IsVarParameterCode(code)) {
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
  if (fTok.Short() == kBuiltinVerifyLibraryRoutine) return CompileVerifyLibraryRoutine();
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
  if (routine == -1 || entry.value[2] == kUncheckedArguments) {
    // A routine declared by VerifyLibraryRoutine, or a built-in whose
    // parameter list is not known: arguments are not checked. In an
    // expression a ")" always ends the arguments, so that the run knows
    // where they stop, even when there are none.
    if (fTok.kind == tkLeftParen) {
      NextTokenUnwritten();
      while (fTok.kind != tkRightParen && fTok.kind != tkEndOfText && !fFatal) {
        TPSExprResult r;
        ParseExpression(r);
        if (fTok.kind != tkComma) break;
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
      if (fTok.kind != tkRightParen)
        CompileError(19);
      else
        NextTokenUnwritten();
    }
    if (asOperand && fCodeGen) EmitOp(tkRightParen, false);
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
  const bool dashStyle = routine == kBuiltinSetDashStyle || routine == kBuiltinGetDashStyle ||
                         routine == kBuiltinGetDashStyleIndex || routine == kBuiltinSetDashStyleN;
  for (int i = 0; i < maxCodes && codes[i] && !fFatal; ++i) {
    const int code = codes[i];
    // The dash style routines may end after their third argument.
    if (dashStyle && i == 3 && fTok.kind == tkRightParen) break;
    if (i > 0) {
      if (fTok.kind != tkComma) {
        CompileError(20);
        if (fTok.kind == tkRightParen || fTok.kind == tkSemicolon || fTok.kind == tkEndOfText) break;
      } else if (code == 47) {
        // The criteria reader writes the "," itself.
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
      case 7:
        // In the AngleVar mode a plain "#" may stand before the angle.
        if (fAngleMode && fTok.kind == tkAngleConst && fTok.type != kTypeReal) {
          EmitToken(fTok, fLoc);
          NextTokenUnwritten();
        }
        ParseValueArgument(5);
        break;
      case 32:
        ParseColorArgument();
        break;
      case 35:
        ParseStyleSet();
        break;
      case 47:
        ParseCriteriaText();
        break;
      case 34: case 37: case 39: case 40: case 41: case 42: case 43: case 46:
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
    bool isReal = false;
    if (fTok.kind == tkLongintConst || (fTok.kind == tkConstant && fTok.type == kTypeLongint)) {
      value = fTok.Long();
    } else if (fTok.kind == tkRealConst || (fTok.kind == tkConstant && fTok.type == kTypeReal)) {
      value = fTok.Real();
      isReal = true;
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
    // A REAL is rounded; a LONGINT keeps its low 16 bits.
    EmitShort(tkIntegerConst, isReal ? RoundToShort(value) : int16_t(uint32_t(int64_t(value))));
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

// Poly and Poly3D: at least two points, each two or three numbers (or a
// distance and an angle for 2D).
void TPSCompiler::CompilePolyCall(int16_t routine) {
  EmitToken(fTok, fLoc, fStatementStart);
  NextTokenUnwritten();
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
    return;
  }
  NextTokenUnwritten();
  const int perPoint = routine == kBuiltinPoly3D ? 3 : 2;
  int points = 0;
  for (;;) {
    for (int k = 0; k < perPoint && !fFatal; ++k) {
      if (k > 0) {
        if (fTok.kind != tkComma) {
          CompileError(52);
          break;
        }
        EmitOp(tkComma, false);
        NextTokenUnwritten();
      }
      ParseValueArgument(5);
    }
    ++points;
    if (fTok.kind != tkComma || fFatal) break;
    EmitOp(tkComma, false);
    NextTokenUnwritten();
  }
  if (points < 2) CompileError(20);
  if (fTok.kind != tkRightParen)
    CompileError(19);
  else
    NextTokenUnwritten();
}

// BeginText; a literal text of any length EndText.
void TPSCompiler::CompileTextBlock() {
  EmitToken(fTok, fLoc, fStatementStart);
  NextTokenUnwritten();
  if (fTok.kind != tkSemicolon) {
    CompileError(29);
    return;
  }
  EmitOp(tkSemicolon, false);
  fLongStrings = true;
  NextTokenUnwritten();
  fLongStrings = false;
  if (fTok.kind == tkStringConst) {
    EmitToken(fTok, fLoc);
    NextTokenUnwritten();
  }
  if (fTok.kind != tkBuiltinProcedure || fTok.Short() != kBuiltinEndText) {
    CompileError(77);
    return;
  }
  NextTokenUnwritten();
}

void TPSCompiler::CompileSortArray() {
  EmitToken(fTok, fLoc, fStatementStart);
  NextTokenUnwritten();
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
    return;
  }
  NextTokenUnwritten();
  TPSTypeInfo array;
  if (fTok.kind == tkVariable || fTok.kind == tkValueParam) {
    array = TPSTypeInfo::Of(fTok);
    EmitToken(fTok, fLoc);
    NextTokenUnwritten();
  } else {
    TPSExprResult r;
    ParseExpression(r);
    array = r.type;
  }
  const int16_t e = array.array.elementType;
  if (array.code != kTypeArray && array.code != kTypeDynArray) {
    CompileError(147);
  } else if (array.array.twoIndexes) {
    CompileError(146);
  } else if (e != kTypeInteger && e != kTypeLongint && e != kTypeReal && e != kTypeString && e != kTypeChar &&
             e != kTypeStructure) {
    CompileError(147);
  }
  if (fTok.kind != tkComma) {
    CompileError(20);
    return;
  }
  EmitOp(tkComma, false);
  NextTokenUnwritten();
  ParseValueArgument(1);
  if (fTok.kind != tkComma) {
    CompileError(20);
    return;
  }
  EmitOp(tkComma, false);
  NextTokenUnwritten();
  TPSExprResult field;
  ParseIntegerOperand(field);
  if (e == kTypeStructure && field.singleLiteral && array.table) {
    const int32_t n = field.value.integer;
    int32_t fields = 0;
    int32_t chosen = -1;
    int32_t f;
    std::memcpy(&f, array.table->At(array.index).value, 4);
    for (int guard = 0; f > 0 && f < array.table->Count() && guard < 100000; ++guard) {
      ++fields;
      if (fields == n) chosen = f;
      f = array.table->At(f).nextField;
    }
    if (n < 0 || n > fields) {
      CompileError(149);
    } else if (n > 0) {
      const int16_t t = array.table->At(chosen).type;
      if (t != kTypeInteger && t != kTypeLongint && t != kTypeReal && t != kTypeString && t != kTypeChar)
        CompileError(148);
    }
  }
  if (fTok.kind != tkRightParen)
    CompileError(19);
  else
    NextTokenUnwritten();
}

// VerifyLibraryRoutine('Name'): a name that is no built-in is declared in the
// current routine as a routine whose arguments are not checked.
TPSTypeInfo TPSCompiler::CompileVerifyLibraryRoutine() {
  EmitToken(fTok, fLoc);
  NextTokenUnwritten();
  TPSTypeInfo result;
  result.code = kTypeBoolean;
  if (fTok.kind != tkLeftParen) {
    CompileError(18);
    return result;
  }
  NextTokenUnwritten();
  if (fTok.kind != tkStringConst || !fTok.block) {
    CompileError(53);
    TPSExprResult skip;
    ParseExpression(skip);
  } else {
    unsigned char name[22] = {};
    for (unsigned char c : *fTok.block) {
      if (name[0] >= 20) break;
      name[++name[0]] = UpperMacRoman(c);
    }
    EmitToken(fTok, fLoc);
    const bool builtin = PredefinedTable().BinarySearch(name, 0) >= 0;
    const int32_t existing = fTable ? fTable->Find(name) : -1;
    const bool declared = existing >= 0 && (fTable->At(existing).kind == tkBuiltinProcedure ||
                                            fTable->At(existing).kind == tkBuiltinFunction);
    if (!builtin && !declared && fTable) {
      TPSToken placeholder;
      placeholder.kind = tkBuiltinProcedure;
      placeholder.type = kTypeBuiltinProcedure;
      std::memcpy(placeholder.name, name, sizeof placeholder.name);
      placeholder.availability = 1;
      placeholder.placeholder = 1;
      placeholder.SetShort(-1);
      fTable->Append(placeholder);
    }
    NextTokenUnwritten();
  }
  CloseParen();
  return result;
}

// A style set: [Bold, Italic, ...] becomes one CHAR literal of their sum.
void TPSCompiler::ParseStyleSet() {
  if (fTok.kind != tkLeftBracket) {
    CompileError(59);
    CompileError(118);
    TPSExprResult skip;
    ParseExpression(skip);
    return;
  }
  NextTokenUnwritten();
  int sum = 0;
  while (fTok.kind != tkRightBracket && fTok.kind != tkEndOfText && fTok.kind != tkSemicolon && !fFatal) {
    const int bit = fLoc.table == &PredefinedTable() && fTok.kind == tkIntegerConst ? StyleBitOf(fTok.Short()) : 0;
    if (!bit)
      CompileError(59);
    else
      sum |= bit;
    NextTokenUnwritten();
    if (fTok.kind != tkComma) break;
    NextTokenUnwritten();
  }
  if (fTok.kind != tkRightBracket) {
    CompileError(119);
  } else {
    NextTokenUnwritten();
  }
  TPSToken c;
  c.kind = tkCharConst;
  c.type = kTypeChar;
  c.value[0] = uint8_t(sum);
  EmitToken(c, TPSLocation());
}

// A colour: an index 0..255 alone, or red, green and blue 0..65535.
void TPSCompiler::ParseColorArgument() {
  // Answers the literal value of the component, or -1 when it is none.
  auto component = [&]() -> double {
    TPSExprResult r;
    ParseExpression(r);
    if (r.hadError || r.type.code == kTypeNone) return -1;
    if (!IsNumeric(r.type.code)) {
      CompileError(49);
      return -1;
    }
    if (!r.singleLiteral) return -1;
    const double x = r.value.type == kTypeReal || r.value.type == kTypeLength ? std::round(r.value.real)
                                                                              : double(r.value.integer);
    return x < 0 ? -2 : x;
  };
  const double first = component();
  if (fTok.kind == tkRightParen) {
    if (first == -2 || first > 255) CompileError(58);
    return;
  }
  if (first == -2 || first > 65535) CompileError(58);
  for (int k = 0; k < 2 && !fFatal; ++k) {
    if (fTok.kind != tkComma) {
      CompileError(20);
      return;
    }
    EmitOp(tkComma, false);
    NextTokenUnwritten();
    const double x = component();
    if (x == -2 || x > 65535) CompileError(58);
  }
}

// Criteria text: everything up to the ")" that closes the call, as typed
// (parentheses counted, quoted text kept, doubled quotes as one quote), is
// one STRING constant.
void TPSCompiler::ParseCriteriaText() {
  if (fTok.kind == tkComma) EmitOp(tkComma, false);
  std::string text;
  int depth = 0;
  bool quoted = false;
  bool tooLong = false;
  fInString = true;
  while (fChar != 0x04) {
    if (quoted) {
      if (fChar == '\'') {
        if (Peek(1) == '\'') {
          NextChar();
        } else {
          quoted = false;
        }
      }
    } else if (fChar == '\'') {
      quoted = true;
    } else if (fChar == '(') {
      ++depth;
    } else if (fChar == ')') {
      if (depth == 0) break;
      --depth;
    }
    if (fChar == '\r') {
      if (text.size() < 255) text.push_back(' ');
    } else if (text.size() < 255) {
      text.push_back(char(fChar));
    } else {
      tooLong = true;
    }
    NextChar();
  }
  fInString = false;
  if (tooLong) CompileError(37);
  TPSToken literal;
  literal.kind = tkStringConst;
  literal.type = kTypeString;
  literal.block = std::make_shared<std::string>(text);
  EmitToken(literal, TPSLocation());
  ScanToken();
}
