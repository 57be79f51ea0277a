// Program and block structure: routine headings, parameter lists, the LABEL,
// CONST, TYPE and VAR sections, and the main RUN call.
#include "script/compiler/PSCompilerState.h"

#include "foundation/platform/UserLog.h"
#include "script/builtins/BuiltinTable.h"

#include <cmath>

namespace {

// Restores the lexer's lookup flags at the end of a scope.
struct LookupFlags {
  TPSCompiler& c;
  bool report, namesOnly, integerOnly, constantMode, codeGen;
  explicit LookupFlags(TPSCompiler& compiler)
      : c(compiler),
        report(c.fReportUnknown),
        namesOnly(c.fRoutineNamesOnly),
        integerOnly(c.fIntegerOnly),
        constantMode(c.fConstantMode),
        codeGen(c.fCodeGen) {}
  ~LookupFlags() {
    c.fReportUnknown = report;
    c.fRoutineNamesOnly = namesOnly;
    c.fIntegerOnly = integerOnly;
    c.fConstantMode = constantMode;
    c.fCodeGen = codeGen;
  }
};

bool DeclaredHere(const TPSCompiler& c) { return c.fLoc.table != nullptr && c.fLoc.table == c.fTable; }

}  // namespace

void TPSCompiler::UserBreakTest() {
  if (fBreakCounter > 0) {
    if (ScriptHooks().checkUserBreak && ScriptHooks().checkUserBreak()) {
      CompileError(11);
      LogMessage(6, "Command period while compiling.");
      SetFatal();
    } else {
      fBreakCounter = -20;
    }
  } else {
    ++fBreakCounter;
  }
}

void TPSCompiler::GetBlock(const TPSParameterFormat* format, const std::vector<TPSObjectParameter>* definitions) {
  TPSNestingGuard guard(*this);
  if (guard.TooDeep()) return;
  const bool isFunction = fTok.kind == tkFunction;
  fPreviousKind = 0;
  fCodeGen = false;  // the heading writes no code

  fReportUnknown = false;
  NextTokenUnwritten();
  fReportUnknown = true;
  if (fTok.kind != tkUnknownWord) {
    CompileError(25);
    SetFatal();
    return;
  }
  TPSRoutine* parent = fRoutine;
  TPSRoutine* routine = new TPSRoutine(parent);
  routine->SetName(fTok.Name());
  TPSToken entry;
  entry.kind = isFunction ? tkUserFunction : tkUserProcedure;
  entry.type = isFunction ? kTypeFunction : kTypeProcedure;
  std::memcpy(entry.name, fTok.name, sizeof entry.name);
  entry.SetRoutine(routine);
  fTable->Append(entry);

  SetCurrentRoutine(routine);
  routine->state = kRoutineCompiling;

  NextTokenUnwritten();
  if (fTok.kind == tkLeftParen)
    ParseParameterList(nullptr, nullptr);
  else
    routine->table->parameterCount = 0;

  if (isFunction) {
    TPSToken result;
    result.kind = tkVariable;
    std::memcpy(result.name, routine->name, sizeof result.name);
    const int32_t resultIndex = routine->table->Append(result);
    routine->resultEntry = resultIndex;
    if (fTok.kind != tkColon) {
      CompileError(97);
      routine->table->At(resultIndex).type = kTypeReal;
    } else {
      TPSTypeInfo type;
      if (ParseTypeDenoter(type)) {
        if (type.code == kTypeDynArray) CompileError(145);
        int64_t size;
        if (type.code == kTypeArray) {
          int64_t first = int64_t(type.array.high1) - type.array.low1 + 1;
          int64_t second = type.array.twoIndexes ? int64_t(type.array.high2) - type.array.low2 + 1 : 1;
          if (first > 0 && INT32_MAX / first < second) {
            CompileError(78);
            second = 1;
          }
          size = first * second * ElementSize(type);
        } else if (type.code == kTypeStructure) {
          size = StructureSize(type.table, type.index);
        } else {
          size = FrameSlotSize(type.code);
        }
        TPSToken& r = routine->table->At(resultIndex);
        type.Into(r);
        r.pool = routine->table.get();
        r.poolOffset = NewFrameSlot(size);
      }
      if (fTok.kind != tkSemicolon)
        CompileError(29);
      else
        NextTokenUnwritten();
    }
    if (!fFatal) ParseBlockBody();
  } else if (routine->state == kRoutineCompiling) {
    if (fTok.kind != tkSemicolon) {
      CompileError(29);
    } else {
      if (format || definitions) {
        // The parameter names are read as new names while they are declared.
        fReportUnknown = false;
        if (format) {
          if (format->parameterList) DeclareObjectParameters(format->fields);
        } else {
          DeclareObjectParameters(*definitions);
        }
        fReportUnknown = true;
      }
      NextTokenUnwritten();
      if (!fFatal) ParseBlockBody();
    }
  }

  if (routine->state == kRoutineCompiling || routine->state == kRoutineWarnings) routine->state = kRoutineReady;
  if (routine->state == kRoutineReady) {
    routine->table->Shrink();
    routine->code->code.Shrink();
    if (routine->code->stringPool) routine->code->stringPool->Shrink();
  }
  SetCurrentRoutine(parent);
  fCodeGen = false;
}

void TPSCompiler::ParseParameterList(TPSToken* signature, int* signatureCount) {
  TPSNestingGuard guard(*this);
  if (guard.TooDeep()) return;
  LookupFlags saved(*this);
  fReportUnknown = false;
  fRoutineNamesOnly = true;
  NextTokenUnwritten();
  for (;;) {
    if (fFatal) return;
    if (fTok.kind == tkVar || fTok.kind == tkUnknownWord) {
      const bool byReference = fTok.kind == tkVar;
      if (byReference) NextTokenUnwritten();
      int namesInGroup = 0;
      for (;;) {
        if (fTok.kind != tkUnknownWord) {
          if (DeclaredHere(*this)) CompileError(120);
          else CompileError(33);
          break;
        }
        if (!signature) {
          TPSToken p;
          p.kind = byReference ? tkVariable : tkValueParam;
          p.byReference = byReference ? 1 : 0;
          std::memcpy(p.name, fTok.name, sizeof p.name);
          fTable->Append(p);
          ++fTable->parameterCount;
        }
        ++namesInGroup;
        NextTokenUnwritten();
        if (fTok.kind == tkComma) {
          NextTokenUnwritten();
          continue;
        }
        if (fTok.kind != tkColon) CompileError(33);
        break;
      }
      TPSTypeInfo type;
      const bool namesOnly = fRoutineNamesOnly;
      fRoutineNamesOnly = false;
      fReportUnknown = true;
      const bool typed = fTok.kind == tkColon && ParseTypeDenoter(type);
      fRoutineNamesOnly = namesOnly;
      fReportUnknown = false;
      if (!typed) {
        if (fTok.kind == tkColon) CompileError(34);
        type.code = kTypeReal;
      }
      if (!signature) {
        TypeDeclaredNames(type, byReference, true);
      } else {
        int16_t code = type.code;
        if (code == kTypeDynArray && type.array.elementType == kTypeChar && !type.array.twoIndexes)
          code = kTypeCharArray;
        if (byReference) ++code;
        for (int i = 0; i < namesInGroup; ++i) {
          if (*signatureCount >= 10) {
            CompileError(112);
            break;
          }
          signature->value[(*signatureCount)++] = uint8_t(code);
        }
      }
    } else if (fTok.kind == tkProcedure || fTok.kind == tkFunction) {
      const bool isFunction = fTok.kind == tkFunction;
      NextTokenUnwritten();
      if (fTok.kind != tkUnknownWord) {
        CompileError(25);
        SetFatal();
        return;
      }
      TPSToken p;
      p.kind = tkRoutineParam;
      p.type = kTypeRoutineParam;
      std::memcpy(p.name, fTok.name, sizeof p.name);
      NextTokenUnwritten();
      int count = 0;
      if (fTok.kind == tkLeftParen) ParseParameterList(&p, &count);
      int16_t resultType = 0;
      if (isFunction) {
        if (fTok.kind != tkColon) {
          CompileError(97);
        } else {
          fRoutineNamesOnly = false;
          fReportUnknown = true;
          NextTokenUnwritten();
          if (fTok.kind != tkTypeName) {
            CompileError(34);
          } else {
            resultType = fTok.type;
            if (resultType == kTypeDynArray) CompileError(145);
            if (resultType == kTypeArray) CompileError(125);
            if (resultType == kTypeStructure) {
              p.descriptorTable = fLoc.table;
              p.descriptorIndex = fLoc.entry;
            }
            NextTokenUnwritten();
          }
          fRoutineNamesOnly = true;
          fReportUnknown = false;
        }
      }
      std::memcpy(p.value + 10, &resultType, 2);
      if (!signature) {
        p.pool = fTable;
        p.poolOffset = NewFrameSlot(FrameSlotSize(kTypeRoutineParam));
        fTable->Append(p);
        ++fTable->parameterCount;
      } else if (*signatureCount < 10) {
        signature->value[(*signatureCount)++] = uint8_t(isFunction ? kTypeFunction : kTypeProcedure);
      } else {
        CompileError(112);
      }
    } else {
      return;
    }
    if (fTok.kind == tkSemicolon) {
      NextTokenUnwritten();
      continue;
    }
    if (fTok.kind == tkRightParen) {
      fRoutineNamesOnly = false;
      fReportUnknown = true;
      NextTokenUnwritten();
      return;
    }
    CompileError(35);
    return;
  }
}

bool TPSCompiler::ParseTypeDenoter(TPSTypeInfo& out) {
  LookupFlags saved(*this);
  fReportUnknown = true;
  fRoutineNamesOnly = false;
  NextTokenUnwritten();
  if (fTok.kind != tkTypeName) {
    SkipToSeparator(30);
    return false;
  }
  out = TPSTypeInfo();
  out.code = fTok.type;
  if (out.code == kTypeStructure) {
    out.table = fLoc.table;
    out.index = fLoc.entry;
  }
  if (out.code == kTypeArray || out.code == kTypeDynArray) {
    const bool isArray = out.code == kTypeArray;
    fCodeGen = false;
    fIntegerOnly = true;
    NextTokenUnwritten();
    if (isArray) {
      auto bound = [&](int16_t& value, bool& constant) {
        TPSExprResult r;
        fConstantMode = true;
        ParseExpression(r);
        fConstantMode = false;
        constant = r.constant;
        double v = 0;
        if (r.type.code == kTypeInteger || r.type.code == kTypeLongint) {
          v = r.value.integer;
        } else if (r.type.code == kTypeReal) {
          v = std::round(r.value.real);
        } else {
          if (!r.hadError) CompileError(54);
          constant = false;
        }
        if (!(v >= -32768 && v <= 32767)) {
          CompileError(75);
          v = 0;
          constant = false;
        }
        value = int16_t(v);
      };
      if (fTok.kind != tkLeftBracket) {
        CompileError(118);
      } else {
        NextTokenUnwritten();
      }
      bool c1, c2;
      bound(out.array.low1, c1);
      if (fTok.kind != tkRange) CompileError(121); else NextTokenUnwritten();
      bound(out.array.high1, c2);
      if (c1 && c2 && out.array.high1 < out.array.low1) CompileError(117);
      if (fTok.kind == tkComma) {
        NextTokenUnwritten();
        out.array.twoIndexes = 1;
        bound(out.array.low2, c1);
        if (fTok.kind != tkRange) CompileError(121); else NextTokenUnwritten();
        bound(out.array.high2, c2);
        if (c1 && c2 && out.array.high2 < out.array.low2) CompileError(117);
      }
      fIntegerOnly = false;
      if (fTok.kind != tkRightBracket) CompileError(119); else NextTokenUnwritten();
    } else {
      fIntegerOnly = false;
      if (fTok.kind == tkLeftBracket) {
        NextTokenUnwritten();
        if (fTok.kind == tkComma) {
          out.array.twoIndexes = 1;
          NextTokenUnwritten();
        }
        if (fTok.kind != tkRightBracket) CompileError(119); else NextTokenUnwritten();
      }
    }
    fIntegerOnly = false;
    if (fTok.kind != tkOf) {
      CompileError(122);
    } else {
      NextTokenUnwritten();
    }
    if (fTok.kind != tkTypeName || fTok.type == kTypeArray || fTok.type == kTypeDynArray) {
      SkipToSeparator(30);
      return false;
    }
    out.array.elementType = fTok.type;
    if (fTok.type == kTypeStructure) {
      out.table = fLoc.table;
      out.index = fLoc.entry;
    }
  }
  NextTokenUnwritten();
  return true;
}

void TPSCompiler::TypeDeclaredNames(const TPSTypeInfo& type, bool byReference, bool isParameter) {
  for (int32_t i = 0; i < fTable->Count(); ++i) {
    TPSToken& e = fTable->At(i);
    if ((e.kind != tkVariable && e.kind != tkValueParam && e.kind != tkConstant) || e.type != 0) continue;
    type.Into(e);
    if (e.type == 0) e.type = kTypeReal;
    int64_t size;
    if (isParameter && byReference) {
      // A VAR parameter's slot holds the argument's address.
      size = type.code == kTypeDynArray ? 22 : int64_t(sizeof(void*));
      e.byReference = 1;
    } else if (type.code == kTypeArray) {
      const int64_t count = type.array.Count();
      const int64_t element = ElementSize(type);
      size = count * element;
      if (size > INT32_MAX) {
        CompileError(78);
        size = 0;
      }
    } else if (type.code == kTypeStructure) {
      size = StructureSize(type.table, type.index);
    } else {
      size = FrameSlotSize(type.code);
    }
    e.pool = fTable;
    e.poolOffset = NewFrameSlot(size);
  }
}

void TPSCompiler::ParseLabelSection() {
  LookupFlags saved(*this);
  for (;;) {
    fIntegerOnly = true;
    NextTokenUnwritten();
    fIntegerOnly = false;
    if (fTok.kind != tkLongintConst) {
      CompileError(54);
    } else {
      const int32_t n = fTok.Long();
      if (n < 1 || n > 9999) {
        CompileError(105);
      } else {
        if (!fCode->labels) fCode->labels = std::make_unique<std::vector<TPSLabelEntry>>();
        TPSLabelEntry l;
        l.number = n;
        fCode->labels->push_back(l);
      }
      NextTokenUnwritten();
    }
    UserBreakTest();
    if (fTok.kind != tkComma) break;
  }
  if (fTok.kind != tkSemicolon) {
    CompileError(29);
  } else {
    NextTokenUnwritten();
  }
}

void TPSCompiler::ParseConstSection() {
  LookupFlags saved(*this);
  fRoutineNamesOnly = true;
  fReportUnknown = false;
  NextTokenUnwritten();
  if (fTok.kind != tkUnknownWord) {
    if (DeclaredHere(*this)) CompileError(120);
    SkipToSeparator(4);
    if (fTok.kind == tkSemicolon) NextTokenUnwritten();
  }
  while (fTok.kind == tkUnknownWord && !fFatal) {
    TPSToken c;
    c.kind = tkConstant;
    std::memcpy(c.name, fTok.name, sizeof c.name);
    fRoutineNamesOnly = false;
    fReportUnknown = true;
    NextTokenUnwritten();
    if (fTok.kind != tkEqual) {
      SkipToSeparator(28);
    } else {
      NextTokenUnwritten();
      TPSExprResult r;
      fConstantMode = true;
      ParseExpression(r);
      fConstantMode = false;
      const TPSConstValue& v = r.value;
      bool ok = true;
      switch (r.type.code) {
        case kTypeInteger: c.type = kTypeInteger; c.SetShort(int16_t(v.integer)); break;
        case kTypeLongint: c.type = kTypeLongint; c.SetLong(v.integer); break;
        case kTypeHandle: c.type = kTypeHandle; c.SetLong(v.integer); break;
        case kTypeReal: case kTypeLength: c.type = r.type.code; c.SetReal(v.real); break;
        case kTypeBoolean: case kTypeChar: c.type = r.type.code; c.value[0] = uint8_t(v.integer); break;
        case kTypeString: case kTypeLongString:
          c.type = kTypeString;
          c.block = std::make_shared<std::string>(v.text.substr(0, 255));
          break;
        default:
          ok = false;
      }
      if (!ok || !r.constant) {
        if (!r.hadError) SkipToSeparator(17);
      } else {
        fTable->Append(c);
      }
    }
    fRoutineNamesOnly = true;
    fReportUnknown = false;
    if (fTok.kind != tkSemicolon) {
      CompileError(29);
      SkipToSemicolon();
    }
    if (fTok.kind == tkSemicolon) NextTokenUnwritten();
    if (fTok.kind != tkUnknownWord && DeclaredHere(*this) && fTok.kind == tkConstant) {
      CompileError(120);
      SkipToSemicolon();
      if (fTok.kind == tkSemicolon) NextTokenUnwritten();
    }
    UserBreakTest();
  }
}

void TPSCompiler::ParseTypeSection() {
  LookupFlags saved(*this);
  fRoutineNamesOnly = true;
  fReportUnknown = false;
  NextTokenUnwritten();
  if (fTok.kind != tkUnknownWord) SkipToSeparator(4);
  while (fTok.kind == tkUnknownWord && !fFatal) {
    TPSToken typeEntry;
    typeEntry.kind = tkTypeName;
    typeEntry.type = kTypeStructure;
    std::memcpy(typeEntry.name, fTok.name, sizeof typeEntry.name);
    NextTokenUnwritten();
    if (fTok.kind != tkEqual) {
      SkipToSeparator(28);
    } else {
      NextTokenUnwritten();
      if (fTok.kind != tkStructure) {
        CompileError(108);
        SkipToSemicolon();
      } else {
        // Fields are entered (skipped by lookups) and chained in order.
        const int32_t typeIndex = fTable->Append(typeEntry);
        int32_t firstField = 0, lastField = 0;
        int64_t offset = 0;
        NextTokenUnwritten();
        while (!fFatal && fTok.kind != tkEnd && fTok.kind != tkEndOfText) {
          std::vector<int32_t> line;
          bool bad = false;
          for (;;) {
            if (fTok.kind != tkUnknownWord && fTok.kind != tkDeclaredName && fLoc.table == nullptr) {
              SkipToSeparator(134);
              bad = true;
              break;
            }
            // A field name used twice in this structure.
            for (int32_t f = firstField; f > 0; f = fTable->At(f).nextField)
              if (std::memcmp(fTable->At(f).name, fTok.name, size_t(fTok.name[0]) + 1) == 0) CompileError(120);
            TPSToken field;
            field.kind = tkDeclaredName;
            std::memcpy(field.name, fTok.name, sizeof field.name);
            line.push_back(fTable->Append(field));
            NextTokenUnwritten();
            if (fTok.kind == tkComma) {
              NextTokenUnwritten();
              continue;
            }
            break;
          }
          TPSTypeInfo type;
          type.code = kTypeReal;
          if (!bad) {
            if (fTok.kind != tkColon) {
              SkipToSeparator(97);
            } else {
              fRoutineNamesOnly = false;
              fReportUnknown = true;
              if (!ParseTypeDenoter(type)) type.code = kTypeReal;
              fRoutineNamesOnly = true;
              fReportUnknown = false;
            }
          }
          if (type.code == kTypeDynArray) {
            CompileError(137);
            type.code = kTypeArray;
          }
          for (int32_t f : line) {
            TPSToken& field = fTable->At(f);
            type.Into(field);
            int64_t size = type.code == kTypeArray       ? type.array.Count() * ElementSize(type)
                           : type.code == kTypeStructure ? StructureSize(type.table, type.index)
                                                         : ValueSize(type.code);
            if (offset + size > INT32_MAX) {
              CompileError(78);
              size = 0;
            }
            field.poolOffset = int32_t(offset);
            offset += size;
            if (lastField)
              fTable->At(lastField).nextField = f;
            else
              firstField = f;
            lastField = f;
          }
          if (fTok.kind == tkSemicolon) NextTokenUnwritten();
          else if (fTok.kind != tkEnd) {
            CompileError(29);
            break;
          }
        }
        TPSToken& t = fTable->At(typeIndex);
        const int32_t size = int32_t(offset);
        std::memcpy(t.value, &firstField, 4);
        std::memcpy(t.value + 4, &size, 4);
        if (fTok.kind != tkEnd) CompileError(27); else NextTokenUnwritten();
      }
    }
    if (fTok.kind != tkSemicolon) CompileError(29); else NextTokenUnwritten();
    UserBreakTest();
  }
}

void TPSCompiler::ParseVarSection() {
  LookupFlags saved(*this);
  fRoutineNamesOnly = true;
  fReportUnknown = false;
  NextTokenUnwritten();
  if (fTok.kind != tkUnknownWord && !DeclaredHere(*this)) SkipToSeparator(4);
  while ((fTok.kind == tkUnknownWord || DeclaredHere(*this)) && !fFatal) {
    for (;;) {
      if (fTok.kind == tkUnknownWord) {
        TPSToken v;
        v.kind = tkVariable;
        std::memcpy(v.name, fTok.name, sizeof v.name);
        fTable->Append(v);
      } else if (DeclaredHere(*this) && fTok.kind != tkEndOfText) {
        CompileError(120);
      } else {
        SkipToSeparator(39);
        break;
      }
      NextTokenUnwritten();
      if (fTok.kind == tkComma) {
        NextTokenUnwritten();
        continue;
      }
      break;
    }
    if (fTok.kind == tkColon) {
      TPSTypeInfo type;
      fRoutineNamesOnly = false;
      fReportUnknown = true;
      if (!ParseTypeDenoter(type)) type.code = kTypeReal;
      fRoutineNamesOnly = true;
      fReportUnknown = false;
      TypeDeclaredNames(type, false, false);
      if (fTok.kind != tkSemicolon) {
        CompileError(29);
      } else {
        NextTokenUnwritten();
      }
    } else {
      TPSTypeInfo real;
      real.code = kTypeReal;
      TypeDeclaredNames(real, false, false);
      SkipToSeparator(97);
      if (fTok.kind == tkSemicolon) NextTokenUnwritten();
    }
    UserBreakTest();
  }
}

void TPSCompiler::ParseBlockBody() {
  fCodeGen = false;
  if (fTok.kind == tkLabel) ParseLabelSection();
  if (fTok.kind == tkConst) ParseConstSection();
  if (fTok.kind == tkType) ParseTypeSection();
  if (fTok.kind == tkVar) ParseVarSection();
  while ((fTok.kind == tkProcedure || fTok.kind == tkFunction) && !fFatal) {
    TPSRoutine* self = fRoutine;
    GetBlock(nullptr, nullptr);
    SetCurrentRoutine(self);
  }
  if (fFatal) return;
  fCodeGen = true;
  fEcho = true;
  fPreviousKind = 0;
  if (fTok.kind != tkBegin) {
    CompileError(26);
    SetFatal();
    return;
  }
  const size_t baseDepth = fConstructs.size();
  PushConstruct(tkBegin);
  fFirstInBlock = true;
  fStatementStart = true;
  NextTokenUnwritten();
  TPSTokenSet follow;
  follow.Add(tkSemicolon);
  follow.Add(tkEnd);
  while (fTok.kind != tkEnd && fTok.kind != tkEndOfText) {
    ParseStatement(follow);
    fAbort = false;
    if (fTok.kind == tkEnd || fTok.kind == tkEndOfText) break;
    if (fTok.kind == tkProcedure || fTok.kind == tkFunction) {
      CompileError(44);
      break;
    }
    if (fTok.kind != tkSemicolon) {
      CompileError(29);
      break;
    }
    NextToken();
  }
  fAbort = false;
  if (fTok.kind == tkEnd) {
    NextTokenUnwritten();
    PopConstruct(tkBegin);
  } else if (fTok.kind != tkEndOfText) {
    CompileError(27);
  }
  if (fCode->labels) {
    for (const TPSLabelEntry& l : *fCode->labels) {
      if (l.used && l.codeOffset < 0) {
        WriteOutput("\n" + std::to_string(l.number) + ": ");
        CompileError(93);
      }
    }
  }
  fStatementStart = true;
  EmitElement(tkEndOfText, true);
  if (fTok.kind != tkEndOfText) {
    if (fTok.kind != tkSemicolon) {
      CompileError(29);
    } else {
      fCodeGen = false;
      NextTokenUnwritten();
    }
  }
  while (fConstructs.size() > baseDepth) {
    const int16_t k = fConstructs.back();
    fConstructs.pop_back();
    if (!fFatal) ReportOpenConstruct(k);
  }
}

void TPSCompiler::DeclareObjectParameters(const std::vector<TPSObjectParameter>& parameters) {
  for (const TPSObjectParameter& p : parameters) {
    const int16_t t = p.parameterType;
    if (!((t >= 1 && t <= 11) || t == 14 || t == 18)) continue;
    TPSToken v;
    v.SetName(ParameterVariableName(p.name));
    if (fTable->Find(v.name) >= 0) continue;
    v.kind = tkPluginParam;
    TPSTypeInfo type;
    switch (t) {
      case 1: type.code = kTypeLongint; break;
      case 2: type.code = kTypeBoolean; break;
      case 3: case 7: case 10: case 11: type.code = kTypeReal; break;
      case 6: type.code = kTypeHandle; break;
      default:
        type.code = kTypeDynArray;
        type.array.elementType = kTypeChar;
        break;
    }
    type.Into(v);
    v.pool = fTable;
    v.poolOffset = NewFrameSlot(FrameSlotSize(type.code));
    fTable->Append(v);
  }
}

TPSRoutine* TPSCompiler::CompileRunCall() {
  fCodeGen = false;
  NextTokenUnwritten();
  if (fTok.kind != tkLeftParen) CompileError(18); else NextTokenUnwritten();
  TPSToken named = fTok;
  const TPSLocation where = fLoc;
  if (fTok.kind != tkUserProcedure) CompileError(45);
  if (fTok.kind != tkRightParen) NextTokenUnwritten();
  if (fTok.kind != tkRightParen) CompileError(19); else NextTokenUnwritten();
  if (fTok.kind != tkSemicolon) CompileError(29); else NextTokenUnwritten();
  if (fTok.kind != tkEnd && fTok.kind != tkEndOfText) CompileError(9);

  if (!fOutermost || named.kind != tkUserProcedure) return nullptr;
  const int32_t i = fOutermost->Find(named.name);
  if (i < 0 || where.table != fOutermost) {
    CompileError(45);
    return nullptr;
  }
  TPSToken& entry = fOutermost->At(i);
  TPSRoutine* routine = entry.Routine();
  if (entry.kind != tkUserProcedure || entry.type != kTypeProcedure || !routine) {
    CompileError(45);
    return nullptr;
  }
  if (routine->table->parameterCount > 0) CompileError(84);
  if (fErrorCount != 0 || routine->state != kRoutineReady) return nullptr;
  // The routine goes to the caller: the table no longer releases it.
  entry.SetRoutine(nullptr);
  return routine;
}
