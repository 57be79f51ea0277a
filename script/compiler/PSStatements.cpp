// Statements: assignments, control statements with their jumps, labels,
// ALLOCATE and the statement forms of built-in procedures.
#include "script/compiler/PSCompilerState.h"

#include "foundation/platform/UserLog.h"
#include "script/builtins/BuiltinTable.h"

#include <cmath>

void TPSCompiler::SkipToSeparator(int error) {
  if (error > 0) CompileError(error);
  const int start = fErrorCount;
  while (fTok.kind != tkSemicolon && fTok.kind != tkEndOfText) {
    NextTokenUnwritten();
    if (fErrorCount - start > 10) {
      CompileError(5);
      return;
    }
  }
}

void TPSCompiler::SkipToSemicolon() {
  while (fTok.kind != tkSemicolon && fTok.kind != tkEndOfText) NextTokenUnwritten();
}

void TPSCompiler::ExpectSemicolon() {
  if (fTok.kind != tkSemicolon)
    CompileError(29);
  else
    NextToken();
}

void TPSCompiler::ParseStatement(const TPSTokenSet& follow) {
  TPSNestingGuard guard(*this);
  if (guard.TooDeep()) return;
  fStatementStart = true;
  if ((fTok.kind == tkLongintConst || fTok.kind == tkRealConst) && fCodeGen) ParseLabelPlacement();

  switch (fTok.kind) {
    case tkSemicolon:
    case tkEnd:
    case tkEndOfText:
      return;
    case tkVariable:
    case tkValueParam:
      ParseAssignment();
      break;
    case tkUserProcedure:
      CompileProcedureCall();
      break;
    case tkRoutineParam:
      CompileParamCall(false);
      break;
    case tkBuiltinProcedure:
      ParseBuiltinStatement();
      break;
    case tkIf: ParseIf(follow); break;
    case tkWhile: ParseWhile(follow); break;
    case tkRepeat: ParseRepeat(follow); break;
    case tkFor: ParseFor(follow); break;
    case tkCase: ParseCase(follow); break;
    case tkBegin: ParseCompound(follow); break;
    case tkGoto: ParseGoto(); break;
    case tkAllocate: ParseAllocate(); break;
    case tkUserFunction:
    case tkBuiltinFunction:
      SkipToSeparator(154);
      break;
    case tkConstant:
    case tkPluginParam:
    case tkLabel:
    case tkVar:
      CompileError(fTok.kind == tkLabel ? 98 : fTok.kind == tkVar ? 100 : 99);
      NextTokenUnwritten();
      SkipToSemicolon();
      break;
    case tkElse:
    case tkThen:
      CompileError(102);
      NextTokenUnwritten();
      break;
    case tkUntil:
      CompileError(106);
      NextTokenUnwritten();
      break;
    case tkOtherwise:
      CompileError(107);
      NextTokenUnwritten();
      break;
    case tkUnknownWord:
      SkipToSeparator(0);
      fAbort = true;
      break;
    default:
      SkipToSeparator(6);
      fAbort = true;
      break;
  }

  if (!follow.Has(fTok.kind) && !fFatal) {
    CompileError(fTok.kind == tkEndOfText ? 94 : 9);
    const int start = fErrorCount;
    while (!follow.Has(fTok.kind) && fTok.kind != tkEndOfText && fErrorCount - start <= 10) NextTokenUnwritten();
  }
  if (fErrorCount > 50 && !fFatal) {
    CompileError(82);
    SetFatal();
    LogMessage(6, "Compiling stopped with over 50 errors.");
  }
  UserBreakTest();
  if (fFatal) fTok.kind = tkEndOfText;
}

void TPSCompiler::ParseCompound(const TPSTokenSet& follow) {
  PushConstruct(tkBegin);
  NextTokenUnwritten();
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  const bool savedAbort = fAbort;
  fAbort = false;
  fFirstInBlock = true;
  TPSTokenSet inner = follow;
  inner.Add(tkSemicolon);
  inner.Add(tkEnd);
  for (;;) {
    ParseStatement(inner);
    if (fTok.kind != tkSemicolon || fAbort) break;
    NextToken();
  }
  fAbort = savedAbort;
  if (fTok.kind == tkEndOfText) return;
  if (fTok.kind == tkEnd) {
    NextTokenUnwritten();
  } else {
    CompileError(27);
    SkipToSemicolon();
  }
  PopConstruct(tkBegin);
}

bool TPSCompiler::CheckAssignment(const TPSTypeInfo& target, const TPSExprResult& value) {
  const int16_t t = target.code;
  const int16_t v = value.type.code;
  if (v == kTypeNone || t == kTypeNone) return true;
  auto charArray = [&](const TPSTypeInfo& x) { return x.IsCharArray(); };
  switch (t) {
    case kTypeInteger:
    case kTypeLongint:
      if (!IsNumeric(v)) {
        CompileError(49);
        return false;
      }
      if (!fCodeGen && value.constant) {
        const double x = v == kTypeReal || v == kTypeLength ? value.value.real : value.value.integer;
        if (t == kTypeInteger && (x < -32768 || x > 32767)) CompileError(72);
        if (t == kTypeLongint && (x < -2147483648.0 || x > 2147483647.0)) CompileError(73);
      }
      return true;
    case kTypeReal:
    case kTypeLength:
      if (!IsNumeric(v)) {
        CompileError(49);
        return false;
      }
      return true;
    case kTypePoint3D:
    case kTypeVector:
      if (!IsVectorLike(v)) {
        CompileError(70);
        return false;
      }
      return true;
    case kTypeString:
    case kTypeChar:
    case kTypeLongString:
      if (IsStringLike(v)) return true;
      if (charArray(value.type) || v == kTypeDynArray) {
        if (!charArray(value.type)) {
          CompileError(68);
          return false;
        }
        if (fLanguageLevel < 9) CompileWarning(159);
        return true;
      }
      CompileError(68);
      return false;
    case kTypeArray:
    case kTypeDynArray: {
      if (charArray(target) && (IsStringLike(v) || charArray(value.type))) {
        if (t == kTypeArray && fLanguageLevel < 9) CompileWarning(159);
        return true;
      }
      if (t == kTypeDynArray && !fCodeGen) {
        CompileError(15);
        return false;
      }
      const bool ok = (v == kTypeArray || (v == kTypeDynArray && fCodeGen)) && ElementTypesCompatible(target, value.type);
      if (!ok) CompileError(charArray(target) ? 68 : 15);
      return ok;
    }
    case kTypeStructure:
      if (v != kTypeStructure || !StructuresEqual(target.table, target.index, value.type.table, value.type.index)) {
        CompileError(15);
        return false;
      }
      return true;
    default:
      if (t != v) {
        CompileError(15);
        return false;
      }
      return true;
  }
}

void TPSCompiler::ParseAssignment() {
  const TPSToken target = fTok;
  const TPSLocation where = fLoc;
  TPSTypeInfo type = TPSTypeInfo::Of(target);
  EmitToken(target, where, fStatementStart);
  NextTokenUnwritten();
  ParseSelectors(type, type.code == kTypeDynArray);
  if (fTok.kind != tkAssign) {
    CompileError(12);
    return;
  }
  fExpressionContext = true;
  fSingleOperand = true;
  const int32_t assignAt = CodeEnd();
  NextToken();  // writes ":="
  if (fTok.kind == tkEndOfText) {
    fExpressionContext = false;
    CompileError(94);
    return;
  }
  fLastLiteralOffset = -1;
  TPSExprResult value;
  ParseExpression(value);
  fExpressionContext = false;
  CheckAssignment(type, value);
  if (fErrorCount == 0 && fSingleOperand && fCode && assignAt + 2 <= CodeEnd()) {
    int16_t kind;
    std::memcpy(&kind, fCode->code.Data() + assignAt, 2);
    if (kind == tkAssign) {
      const int16_t simple = tkSimpleAssign;
      std::memcpy(fCode->code.Data() + assignAt, &simple, 2);
    }
    // A trailing literal narrowed to the target's type.
    if (fLastLiteralOffset >= 0 && type.code != value.type.code) {
      TPSElement e;
      int32_t at = fLastLiteralOffset;
      if (DecodeElement(fCode->code, at, e) && at == CodeEnd()) {
        double x = e.kind == tkLongintConst ? e.longValue : e.kind == tkRealConst ? e.real : NAN;
        if (!std::isnan(x)) {
          const double r = std::round(x);
          if (type.code == kTypeInteger && r >= -32768 && r <= 32767 &&
              (e.kind == tkLongintConst || e.kind == tkRealConst)) {
            fCode->code.Truncate(fLastLiteralOffset);
            EmitShort(tkIntegerConst, int16_t(r));
          } else if (type.code == kTypeLongint && e.kind == tkRealConst && r >= -2147483648.0 && r <= 2147483647.0) {
            fCode->code.Truncate(fLastLiteralOffset);
            EmitLong(tkLongintConst, int32_t(r));
          }
        }
      }
    }
  }
}

void TPSCompiler::ParseIf(const TPSTokenSet& follow) {
  NextToken();  // writes IF with its marker
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  TPSExprResult cond;
  ParseExpression(cond);
  if (cond.type.code != kTypeBoolean && cond.type.code != kTypeNone) {
    CompileError(51);
    return;
  }
  if (fTok.kind != tkThen) {
    CompileError(101);
    return;
  }
  NextTokenUnwritten();
  const int32_t j1 = EmitOp(tkJump, false);
  PushConstruct(tkThen);
  TPSTokenSet withElse = follow;
  withElse.Add(tkElse);
  ParseStatement(withElse);
  PopConstruct(tkThen);
  if (fTok.kind == tkEndOfText || fAbort) return;
  EmitOp(tkSemicolon, true);
  if (fTok.kind == tkElse) {
    NextTokenUnwritten();
    const int32_t j2 = EmitOp(tkJump, false);
    PatchJump(j1, CodeEnd());
    PushConstruct(tkElse);
    ParseStatement(follow);
    PopConstruct(tkElse);
    if (fTok.kind == tkEndOfText) {
      CompileError(94);
      return;
    }
    if (!fAbort) {
      EmitOp(tkSemicolon, true);
      PatchJump(j2, CodeEnd());
    }
  } else {
    PatchJump(j1, CodeEnd());
  }
}

void TPSCompiler::ParseWhile(const TPSTokenSet& follow) {
  if (!fCodeGen) {
    NextTokenUnwritten();
    CompileError(43);
    return;
  }
  NextTokenUnwritten();
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  const int32_t top = CodeEnd();
  EmitOp(tkIf, true);
  TPSExprResult cond;
  ParseExpression(cond);
  if (cond.type.code != kTypeBoolean && cond.type.code != kTypeNone) CompileError(51);
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  const int32_t exit = EmitOp(tkJump, false);
  if (fTok.kind != tkDo)
    CompileError(66);
  else
    NextTokenUnwritten();
  PushConstruct(tkWhile);
  ParseStatement(follow);
  PopConstruct(tkWhile);
  if (fTok.kind == tkEndOfText || fAbort) return;
  if (fTok.kind == tkSemicolon) EmitOp(tkSemicolon, true);
  const int32_t back = EmitOp(tkJump, false);
  PatchJump(back, top);
  PatchJump(exit, CodeEnd());
}

void TPSCompiler::ParseRepeat(const TPSTokenSet& follow) {
  if (!fCodeGen) {
    NextTokenUnwritten();
    CompileError(43);
    return;
  }
  NextTokenUnwritten();
  const int32_t top = CodeEnd();
  PushConstruct(tkRepeat);
  TPSTokenSet inner = follow;
  inner.Add(tkUntil);
  inner.Add(tkSemicolon);
  while (fTok.kind != tkUntil && fTok.kind != tkEndOfText && !fAbort) {
    ParseStatement(inner);
    if (fTok.kind == tkSemicolon) {
      NextToken();
    } else if (fTok.kind != tkUntil) {
      CompileError(29);
      break;
    }
  }
  PopConstruct(tkRepeat);
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  if (fAbort) return;
  if (fTok.kind != tkUntil)
    CompileError(103);
  else
    NextTokenUnwritten();
  EmitOp(tkIf, true);
  TPSExprResult cond;
  ParseExpression(cond);
  // The condition is checked as IF and WHILE check theirs.
  if (cond.type.code != kTypeBoolean && cond.type.code != kTypeNone) CompileError(51);
  const int32_t back = EmitOp(tkJump, false);
  PatchJump(back, top);
}

void TPSCompiler::ParseFor(const TPSTokenSet& follow) {
  if (!fCodeGen) {
    NextTokenUnwritten();
    CompileError(43);
    return;
  }
  auto skipToDo = [&](int error) {
    CompileError(error);
    while (fTok.kind != tkSemicolon && fTok.kind != tkDo && fTok.kind != tkEndOfText) NextTokenUnwritten();
    if (fTok.kind == tkDo) fTok.kind = tkSemicolon;
  };
  NextTokenUnwritten();
  if (fTok.kind != tkVariable && fTok.kind != tkValueParam) return skipToDo(74);
  const TPSToken control = fTok;
  const TPSLocation controlAt = fLoc;
  const int16_t ct = control.type;
  if (ct != kTypeInteger && ct != kTypeLongint && ct != kTypeChar) return skipToDo(50);
  EmitToken(control, controlAt, fStatementStart);
  NextTokenUnwritten();
  if (fTok.kind != tkAssign) return skipToDo(12);
  NextToken();  // writes ":="
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  auto checkBound = [&](const TPSExprResult& r) {
    const int16_t t = r.type.code;
    if (t == kTypeNone) return;
    if (ct == kTypeChar) {
      if (t != kTypeChar) CompileError(57);
    } else if (t == kTypeReal) {
      CompileWarning(96);
    } else if (t == kTypeLength) {
      CompileError(96);
    } else if (t != kTypeInteger && t != kTypeLongint) {
      CompileError(49);
    }
  };
  TPSExprResult start;
  ParseExpression(start);
  checkBound(start);
  EmitOp(tkSemicolon, true);
  if (fTok.kind == tkRightParen) NextTokenUnwritten();
  if (fTok.kind != tkTo && fTok.kind != tkDownto) {
    CompileError(67);
    return;
  }
  const bool up = fTok.kind == tkTo;
  NextTokenUnwritten();
  const TPSLocation temporary = NewTemporary(ct == kTypeChar ? kTypeChar : kTypeLongint);
  const TPSToken temporaryToken = fTable->At(temporary.entry);
  EmitToken(temporaryToken, temporary);
  EmitOp(tkAssign, true);
  TPSExprResult limit;
  ParseExpression(limit);
  checkBound(limit);
  EmitOp(tkSemicolon, true);
  EmitOp(tkIf, false);
  EmitToken(control, controlAt, true);
  if (fTok.kind == tkEndOfText) return;
  EmitToken(temporaryToken, temporary);
  EmitOp(up ? tkLessEqual : tkGreaterEqual, true);
  if (fTok.kind == tkRightParen) NextTokenUnwritten();
  if (fTok.kind != tkDo)
    CompileError(66);
  else
    NextTokenUnwritten();
  const int32_t exit = EmitOp(tkJump, false);
  const int32_t body = CodeEnd();
  if (fTok.kind == tkEndOfText) {
    CompileError(94);
    return;
  }
  PushConstruct(tkFor);
  ParseStatement(follow);
  PopConstruct(tkFor);
  if (fTok.kind != tkEndOfText && !fAbort) {
    EmitOp(tkSemicolon, true);
    TPSToken step = control;
    step.kind = up ? tkForTo : tkForDownto;
    step.SetLong(body);
    EmitToken(step, controlAt);
    EmitToken(temporaryToken, temporary);
  }
  PatchJump(exit, CodeEnd());
}

void TPSCompiler::ParseCase(const TPSTokenSet& follow) {
  NextTokenUnwritten();
  const TPSLocation temporary = NewTemporary(kTypeLongint);
  EmitToken(fTable->At(temporary.entry), temporary, true);
  EmitOp(tkAssign, true);
  TPSExprResult selector;
  if (fTok.kind != tkEndOfText) ParseExpression(selector);
  EmitOp(tkSemicolon, true);
  int16_t st = selector.type.code;
  bool checkLabels = true;
  if (st == kTypeInteger || st == kTypeBoolean || st == kTypeChar) {
    fTable->At(temporary.entry).type = st;
  } else if (st != kTypeLongint) {
    if (st != kTypeNone) CompileError(109);
    checkLabels = false;
  }
  const TPSToken temporaryToken = fTable->At(temporary.entry);

  const bool savedConstant = fConstantMode;
  auto readNext = [&](bool labels) {
    fIntegerOnly = labels;
    if (labels && st == kTypeChar) fTok.type = kTypeChar;
    NextTokenUnwritten();
    fIntegerOnly = false;
  };
  if (fTok.kind != tkOf) {
    CompileError(122);
  } else {
    readNext(true);
  }
  fConstantMode = true;
  const bool savedAbort = fAbort;
  fAbort = false;
  const int errorsAtStart = fErrorCount;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  std::vector<int32_t> exits;
  TPSTokenSet inner = follow;
  inner.Add(tkSemicolon);
  inner.Add(tkEnd);
  inner.Add(tkOtherwise);

  // A label as a constant of the selector's type; answers its value.
  auto label = [&]() -> int32_t {
    const bool codeGen = fCodeGen;
    fCodeGen = false;
    TPSExprResult r;
    ParseExpression(r);
    fCodeGen = codeGen;
    int32_t value = 0;
    const int16_t lt = r.type.code;
    TPSToken c;
    c.kind = tkConstant;
    c.type = checkLabels ? st : kTypeLongint;
    if (!checkLabels) {
      value = r.value.integer;
    } else if (st == kTypeInteger) {
      if (lt == kTypeInteger || lt == kTypeLongint) {
        value = r.value.integer;
        if (value < -32768 || value > 32767) CompileError(72);
      } else if (lt != kTypeNone) {
        CompileError(54);
      }
    } else if (st == kTypeLongint) {
      if (lt == kTypeInteger || lt == kTypeLongint)
        value = r.value.integer;
      else if (lt != kTypeNone)
        CompileError(54);
    } else if (st == kTypeBoolean) {
      if (lt == kTypeBoolean)
        value = r.value.integer;
      else if (lt != kTypeNone)
        CompileError(51);
    } else if (st == kTypeChar) {
      if (lt == kTypeChar)
        value = r.value.integer;
      else if (lt == kTypeString && r.value.text.size() == 1)
        value = uint8_t(r.value.text[0]);
      else if (lt != kTypeNone)
        CompileError(57);
    }
    switch (c.type) {
      case kTypeInteger: c.SetShort(int16_t(value)); break;
      case kTypeBoolean: case kTypeChar: c.value[0] = uint8_t(value); break;
      default: c.SetLong(value); break;
    }
    EmitToken(c, TPSLocation());
    return value;
  };

  while (fTok.kind != tkEnd && fTok.kind != tkEndOfText && !fAbort && !fFatal) {
    if (fTok.kind == tkOtherwise) {
      fConstantMode = false;
      NextTokenUnwritten();
      PushConstruct(tkOtherwise);
      ParseStatement(inner);
      PopConstruct(tkOtherwise);
      if (fTok.kind == tkSemicolon)
        NextToken();
      else
        EmitOp(tkSemicolon, false);
      break;
    }
    std::vector<int32_t> matches;
    int32_t noMatch = 0, below = 0;
    bool listDone = false;
    while (fErrorCount == errorsAtStart && fTok.kind != tkEndOfText && !listDone) {
      EmitOp(tkIf, true);
      EmitToken(temporaryToken, temporary, true);
      const int32_t low = label();
      int32_t high = low;
      if (fTok.kind == tkRange) {
        EmitOp(tkGreaterEqual, true);
        below = EmitOp(tkJump, false);
        EmitOp(tkIf, false);
        EmitToken(temporaryToken, temporary);
        readNext(true);
        high = label();
        if (fTok.kind == tkComma) {
          EmitOp(tkGreater, false);
          matches.push_back(EmitOp(tkJump, false));
          PatchJump(below, CodeEnd());
          below = 0;
        } else {
          EmitOp(tkLessEqual, false);
        }
      } else if (fTok.kind == tkComma) {
        EmitOp(tkNotEqual, false);
        matches.push_back(EmitOp(tkJump, false));
      } else {
        EmitOp(tkEqual, false);
      }
      for (const auto& r : ranges)
        if ((low >= r.first && low <= r.second) || (low < r.first && high >= r.first)) {
          CompileError(36);
          break;
        }
      ranges.emplace_back(low, high);
      if (fTok.kind == tkComma) {
        readNext(true);
      } else if (fTok.kind == tkColon) {
        fConstantMode = false;
        NextTokenUnwritten();
        noMatch = EmitOp(tkJump, false);
        listDone = true;
      } else {
        CompileError(33);
        listDone = true;
      }
    }
    if (!listDone) break;
    for (int32_t m : matches) PatchJump(m, CodeEnd());
    PushConstruct(tkCase);
    ParseStatement(inner);
    PopConstruct(tkCase);
    fConstantMode = true;
    if (fTok.kind == tkSemicolon) {
      if (st == kTypeChar) fTok.type = kTypeChar;
      fIntegerOnly = true;
      NextToken();
      fIntegerOnly = false;
    } else if (fTok.kind != tkEnd) {
      CompileError(29);
      break;
    }
    exits.push_back(EmitOp(tkJump, false));
    PatchJump(noMatch, CodeEnd());
    PatchJump(below, CodeEnd());
  }
  fAbort = savedAbort || fAbort;
  fConstantMode = savedConstant;
  if (fTok.kind != tkEnd)
    CompileError(27);
  else
    NextTokenUnwritten();
  for (int32_t e : exits) PatchJump(e, CodeEnd());
}

void TPSCompiler::ParseGoto() {
  fIntegerOnly = true;
  NextTokenUnwritten();
  fIntegerOnly = false;
  if (fTok.kind != tkLongintConst) {
    CompileError(54);
    return;
  }
  const int32_t n = fTok.Long();
  EmitLong(tkGoto, n, true);
  if (fCodeGen) {
    TPSLabelEntry* l = FindLabel(n);
    if (!l) {
      CompileError(98);
    } else {
      l->used = true;
      l->gotoDepth = int16_t(StatementDepth());
      if (l->labelDepth >= 0 && l->labelDepth > l->gotoDepth) CompileWarning(21);
    }
  }
  NextTokenUnwritten();
}

void TPSCompiler::ParseLabelPlacement() {
  if (fTok.kind != tkLongintConst) {
    CompileError(54);
    return;
  }
  const int32_t n = fTok.Long();
  EmitLong(tkLabelDef, n, true);
  NextTokenUnwritten();
  if (fTok.kind != tkColon) {
    CompileError(97);
    return;
  }
  NextTokenUnwritten();
  fStatementStart = true;
  TPSLabelEntry* l = FindLabel(n);
  if (!l) {
    CompileError(98);
    return;
  }
  l->codeOffset = CodeEnd();
  for (size_t i = fConstructs.size(); i > 0; --i)
    if (fConstructs[i - 1] == tkFor || fConstructs[i - 1] == tkCase) {
      l->labelDepth = int16_t(i);
      break;
    }
  if (l->labelDepth >= 0 && l->gotoDepth >= 0 && l->gotoDepth < l->labelDepth) CompileWarning(21);
}

void TPSCompiler::ParseAllocate() {
  NextToken();  // writes ALLOCATE
  if ((fTok.kind != tkVariable && fTok.kind != tkValueParam) || fTok.type != kTypeDynArray) {
    SkipToSeparator(83);
    return;
  }
  if (fLoc.table && fLoc.entry < fLoc.table->parameterCount) CompileError(143);
  const TPSTypeInfo type = TPSTypeInfo::Of(fTok);
  EmitToken(fTok, fLoc);
  NextTokenUnwritten();
  if (fTok.kind != tkLeftBracket) {
    CompileError(118);
    return;
  }
  EmitOp(tkLeftBracket, false);
  NextTokenUnwritten();
  auto pair = [&]() {
    TPSExprResult low, high;
    ParseIntegerOperand(low);
    if (fTok.kind != tkRange) {
      CompileError(121);
      return;
    }
    EmitOp(tkRange, false);
    NextTokenUnwritten();
    ParseIntegerOperand(high);
    // Literal bounds are checked here; the others when the statement runs.
    if (low.constant && high.constant) {
      if (low.value.integer > high.value.integer) CompileError(117);
    }
    for (const TPSExprResult* r : {&low, &high})
      if (r->constant && (r->value.integer < -32768 || r->value.integer > 32767)) CompileError(75);
  };
  pair();
  if (type.array.twoIndexes && fTok.kind == tkComma) {
    EmitOp(tkComma, false);
    NextTokenUnwritten();
    pair();
  }
  if (fTok.kind != tkRightBracket) {
    CompileError(119);
    return;
  }
  EmitOp(tkRightBracket, false);
  NextTokenUnwritten();
}

void TPSCompiler::ParseBuiltinStatement() {
  const int16_t routine = fTok.Short();
  switch (routine) {
    case kBuiltinRun:
      SkipToSeparator(81);
      fAbort = true;
      return;
    case kBuiltinEndText:
      CompileError(76);
      NextTokenUnwritten();
      return;
    case kBuiltinAngleVar:
      fAngleMode = true;
      break;
    case kBuiltinNoAngleVar:
      fAngleMode = false;
      break;
    case kBuiltinWriteLn:
    case kBuiltinWrite:
    case kBuiltinMessage:
    case kBuiltinWriteLnMac:
    case kBuiltinWriteMac:
      CompileWriteCall(routine);
      return;
    case kBuiltinRead:
    case kBuiltinReadLn:
    case kBuiltinStdRead:
    case kBuiltinStdReadLn:
      CompileReadCall(routine);
      return;
    case kBuiltinPoly:
    case kBuiltinPoly3D:
      CompilePolyCall(routine);
      return;
    case kBuiltinBeginText:
      CompileTextBlock();
      return;
    case kBuiltinSortArray:
      CompileSortArray();
      return;
    case kBuiltinGetPt:
    case kBuiltinGetRect:
    case kBuiltinGetLine:
    case kBuiltinGetPtL:
    case kBuiltinCallTool:
      if (fRoutine && fRoutine->resultEntry >= 0) CompileError(158);
      break;
    default:
      break;
  }
  CompileBuiltinCall(fTok, false);
}
