// Writing code elements, and the compiler's scope and construct bookkeeping.
#include "script/compiler/PSCompilerState.h"

#include "foundation/platform/UserLog.h"

#include <cstdio>

TPSNestingGuard::TPSNestingGuard(TPSCompiler& c) : fC(c) {
  if (++fC.fNesting > TPSCompiler::kMaxNesting) {
    fTooDeep = true;
    if (!fC.fFatal) {
      fC.CompileError(170);
      fC.SetFatal();
    }
  }
}

void TPSCompiler::AppendBytes(const void* bytes, int32_t n) {
  if (fCode->code.Append(bytes, n) < 0) {
    // Counted once per failed append; the remaining appends go on.
    CompileError(60);
    LogMessage(6, "Out of memory in PushCode.");
    SetFatal();
  }
}

uint16_t TPSCompiler::ScopeDistance(const TPSSymbolTable* table) const {
  if (table == &PredefinedTable()) return kPredefinedScope;
  uint16_t steps = 0;
  for (TPSRoutine* r = fRoutine; r; r = r->enclosing, ++steps)
    if (r->table.get() == table) return steps;
  return steps;
}

int32_t TPSCompiler::CodeEnd() { return fCode ? fCode->code.Length() : 0; }

void TPSCompiler::PushCode(TPSToken& e, const TPSLocation& location, bool statementStart) {
  if (!fCode || fErrorCount > 0) return;
  int16_t kind = e.kind;
  if (kind == tkSemicolon && (fPreviousKind == tkSemicolon || fPreviousKind == tkJump || fSkipCounter != 0)) return;
  if (fSkipCounter != 0) --fSkipCounter;
  if (kind == tkUnaryPlus) return;

  if (statementStart && fTokenLine != fLastMarkerLine) {
    const int16_t marker = tkStatementMarker;
    const uint32_t line = uint32_t(fTokenLine);
    uint16_t flags = 0;
    if (fFirstInBlock) flags |= kMarkerFirstInBlock;
    if (fBreakpoint) flags |= kMarkerBreakpoint;
    uint8_t bytes[8];
    std::memcpy(bytes, &marker, 2);
    std::memcpy(bytes + 2, &line, 4);
    std::memcpy(bytes + 6, &flags, 2);
    AppendBytes(bytes, 8);
    fLastMarkerLine = fTokenLine;
    fBreakpoint = false;
  }
  fFirstInBlock = false;
  if (statementStart) fStatementStart = false;
  fPreviousKind = kind;

  auto writeKind = [&](int16_t k) { AppendBytes(&k, 2); };
  auto writePString = [&](const std::string& text) {
    unsigned char p[256];
    p[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(p + 1, text.data(), p[0]);
    const int32_t at = fCode->Pool().AddPString(p, true);
    if (at < 0) {
      CompileError(60);
      LogMessage(6, "Out of memory in PushCode.");
      SetFatal();
    }
    return at < 0 ? 0 : at;
  };

  if (kind == tkConstant) {
    switch (e.type) {
      case kTypeInteger: {
        writeKind(tkIntegerConst);
        int16_t v = e.Short();
        AppendBytes(&v, 2);
        return;
      }
      case kTypeLongint: {
        writeKind(tkLongintConst);
        int32_t v = e.Long();
        AppendBytes(&v, 4);
        return;
      }
      case kTypeReal:
      case kTypeLength: {
        writeKind(e.type == kTypeReal ? tkRealConst : tkDimensionConst);
        double v = e.Real();
        AppendBytes(&v, 8);
        return;
      }
      case kTypeBoolean:
        writeKind(e.value[0] ? tkTrue : tkFalse);
        return;
      case kTypeString: {
        writeKind(tkStringConst);
        int32_t at = writePString(e.block ? *e.block : std::string());
        AppendBytes(&at, 4);
        return;
      }
      case kTypeChar: {
        writeKind(tkCharConst);
        int16_t v = e.value[0];
        AppendBytes(&v, 2);
        return;
      }
      case kTypeHandle:
        writeKind(tkNil);
        return;
      default:
        writeKind(tkConstant);
        return;
    }
  }

  writeKind(kind);
  switch (OperandForm(kind)) {
    case TPSOperandForm::kNone:
      break;
    case TPSOperandForm::kReference:
    case TPSOperandForm::kForLoop: {
      uint8_t bytes[6];
      const uint16_t scope = ScopeDistance(location.table);
      const int32_t entry = location.entry;
      std::memcpy(bytes, &scope, 2);
      std::memcpy(bytes + 2, &entry, 4);
      AppendBytes(bytes, 6);
      if (OperandForm(kind) == TPSOperandForm::kForLoop) {
        int32_t v = e.Long();
        AppendBytes(&v, 4);
        fSkipCounter = 2;
      }
      break;
    }
    case TPSOperandForm::kReal: {
      double v = e.Real();
      AppendBytes(&v, 8);
      break;
    }
    case TPSOperandForm::kString: {
      if (e.type == kTypeLongString && e.block) {
        TPSByteBuffer& pool = fCode->Pool();
        // Raw text never starts at offset 0, where its negation would read
        // as the short form: an empty string keeps that place.
        if (pool.Length() == 0) {
          const unsigned char empty[1] = {0};
          pool.AddPString(empty, false);
        }
        const int32_t at = pool.AppendUnpadded(e.block->data(), int32_t(e.block->size()));
        bool failed = at < 0;
        if (!failed && pool.Length() % 2 != 0) failed = pool.AppendUnpadded(nullptr, 1) < 0;
        if (failed) {
          CompileError(60);
          LogMessage(6, "Out of memory in PushCode.");
          SetFatal();
        }
        int32_t operand[2] = {at > 0 ? -at : 0, int32_t(e.block->size())};
        AppendBytes(operand, 8);
      } else {
        std::string text;
        if (e.type == kTypeChar)
          text.assign(1, char(e.value[0]));
        else if (e.block)
          text = *e.block;
        else if (kind == tkUnknownWord)
          text = e.Name();
        int32_t at = writePString(text);
        AppendBytes(&at, 4);
      }
      e.block.reset();
      break;
    }
    case TPSOperandForm::kShort: {
      int16_t v = kind == tkCharConst ? int16_t(e.value[0]) : e.Short();
      AppendBytes(&v, 2);
      break;
    }
    case TPSOperandForm::kLong: {
      int32_t v = e.Long();
      AppendBytes(&v, 4);
      break;
    }
    case TPSOperandForm::kMarker:
      break;
  }
}

int32_t TPSCompiler::EmitOp(int16_t kind, bool withMarker, int32_t value) {
  if (!fCode || fErrorCount > 0 || !fCodeGen) return 0;
  TPSToken t;
  t.kind = kind;
  const int32_t before = CodeEnd();
  if (kind == tkJump) value = 0;
  t.SetLong(value);
  PushCode(t, TPSLocation(), withMarker);
  if (CodeEnd() == before) return 0;
  const int32_t operand = CodeEnd() - (OperandForm(kind) == TPSOperandForm::kLong ? 4 : 0);
  if (kind == tkJump && fErrorCount == 0) std::memcpy(fCode->code.Data() + operand, &operand, 4);
  return operand;
}

void TPSCompiler::EmitElement(int16_t kind, bool withMarker) { EmitOp(kind, withMarker); }

void TPSCompiler::EmitLong(int16_t kind, int32_t value, bool withMarker) {
  if (!fCode || fErrorCount > 0 || !fCodeGen) return;
  TPSToken t;
  t.kind = kind;
  t.SetLong(value);
  PushCode(t, TPSLocation(), withMarker);
}

void TPSCompiler::EmitShort(int16_t kind, int16_t value, bool withMarker) {
  if (!fCode || fErrorCount > 0 || !fCodeGen) return;
  TPSToken t;
  t.kind = kind;
  t.SetShort(value);
  PushCode(t, TPSLocation(), withMarker);
}

void TPSCompiler::EmitToken(const TPSToken& token, const TPSLocation& location, bool withMarker) {
  if (!fCode || !fCodeGen) return;
  TPSToken copy = token;
  PushCode(copy, location, withMarker);
}

void TPSCompiler::PatchJump(int32_t operandOffset, int32_t target) {
  if (operandOffset <= 0 || fErrorCount > 0 || !fCode) return;
  if (operandOffset + 4 > fCode->code.Length()) return;
  std::memcpy(fCode->code.Data() + operandOffset, &target, 4);
}

bool TPSCompiler::FindInAllScopes(const unsigned char* name, TPSLocation& where) {
  for (TPSRoutine* r = fRoutine; r; r = r->enclosing) {
    const int32_t i = r->table->Find(name);
    if (i >= 0) {
      where.table = r->table.get();
      where.entry = i;
      return true;
    }
  }
  if (fOutermost) {
    const int32_t i = fOutermost->Find(name);
    if (i >= 0) {
      where.table = fOutermost;
      where.entry = i;
      return true;
    }
  }
  return false;
}

void TPSCompiler::SetCurrentRoutine(TPSRoutine* routine) {
  fRoutine = routine;
  fTable = routine ? routine->table.get() : fOutermost;
  fCode = routine ? routine->code : nullptr;
}

int32_t TPSCompiler::NewFrameSlot(int64_t size) {
  bool overflow = false;
  const int32_t at = AddToStackFrame(*fTable, size, overflow);
  if (overflow) CompileError(78);
  return at;
}

TPSLocation TPSCompiler::NewTemporary(int16_t type) {
  char name[16];
  std::snprintf(name, sizeof name, "_$T%04u", unsigned(uint16_t(fTemporaryCounter)));
  ++fTemporaryCounter;
  TPSToken t;
  t.kind = tkVariable;
  t.type = type;
  t.SetName(name);
  t.pool = fTable;
  t.poolOffset = NewFrameSlot(FrameSlotSize(type));
  TPSLocation loc;
  loc.table = fTable;
  loc.entry = fTable->Append(t);
  return loc;
}

void TPSCompiler::ReportOpenConstruct(int16_t kind) {
  switch (kind) {
    case tkBegin: CompileError(111); break;
    case tkThen: CompileError(126); break;
    case tkElse: CompileError(127); break;
    case tkFor: CompileError(128); break;
    case tkWhile: CompileError(129); break;
    case tkRepeat: CompileError(130); break;
    case tkCase: CompileError(131); break;
    case tkOtherwise: CompileError(132); break;
    default: break;
  }
}

void TPSCompiler::EndChecks() {
  if (!fFatal)
    while (!fConstructs.empty()) {
      const int16_t k = fConstructs.back();
      fConstructs.pop_back();
      ReportOpenConstruct(k);
    }
  fConstructs.clear();
}

void TPSCompiler::PushConstruct(int16_t kind) { fConstructs.push_back(kind); }

void TPSCompiler::PopConstruct(int16_t kind) {
  if (fConstructs.empty()) return;
  const int16_t top = fConstructs.back();
  if (top != kind) {
    ReportOpenConstruct(top);
    return;
  }
  const int16_t oldDepth = int16_t(fConstructs.size());
  fConstructs.pop_back();
  const int16_t newDepth = int16_t(fConstructs.size());
  if (fCode && fCode->labels) {
    for (TPSLabelEntry& l : *fCode->labels) {
      if (l.labelDepth >= oldDepth) {
        if (kind == tkFor || kind == tkCase)
          l.labelDepth = 32767;
        else if (l.labelDepth != 32767)
          l.labelDepth = newDepth;
      }
      if (l.gotoDepth >= oldDepth) l.gotoDepth = newDepth;
    }
  }
}

TPSLabelEntry* TPSCompiler::FindLabel(int32_t number) {
  if (!fCode || !fCode->labels) return nullptr;
  for (TPSLabelEntry& l : *fCode->labels)
    if (l.number == number) return &l;
  return nullptr;
}
