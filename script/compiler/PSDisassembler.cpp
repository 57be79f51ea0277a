#include "script/compiler/PSDisassembler.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {

const char* Symbol(int16_t k) {
  switch (k) {
    case tkOrElseTest: return "|?";
    case tkAndThenTest: return "&?";
    case tkGreaterEqual: return ">=";
    case tkLessEqual: return "<=";
    case tkGreater: return ">";
    case tkLess: return "<";
    case tkNotEqual: return "<>";
    case tkEqual: return "=";
    case tkBar: return "|";
    case tkOr: return "or";
    case tkMinus: return "-";
    case tkNegate: return "neg";
    case tkPlus: return "+";
    case tkDotProduct: return "dot";
    case tkAmpersand: return "&";
    case tkAnd: return "and";
    case tkMod: return "mod";
    case tkDiv: return "div";
    case tkSlash: return "/";
    case tkStar: return "*";
    case tkPower: return "^";
    case tkNot: return "not";
    case tkLeftBracket: return "[";
    case tkLeftParen: return "(";
    case tkFalse: return "false";
    case tkTrue: return "true";
    case tkNil: return "nil";
    case tkPeriod: return ".";
    case tkComma: return ",";
    case tkRightParen: return ")";
    case tkColon: return ":";
    case tkSemicolon: return ";";
    case tkRightBracket: return "]";
    case tkSimpleAssign: return "<-";
    case tkComponent: return "comp";
    case tkRange: return "..";
    case tkAllocate: return "allocate";
    case tkIf: return "if";
    case tkEndOfText: return "end";
    case tkAssign: return ":=";
    case tkConstant: return "const";
    default: return nullptr;
  }
}

const char* ReferencePrefix(int16_t k) {
  switch (k) {
    case tkVariable: return "var";
    case tkValueParam: return "param";
    case tkUserFunction: return "fn";
    case tkBuiltinFunction: return "builtinfn";
    case tkDeclaredName: return "field";
    case tkUserProcedure: return "proc";
    case tkBuiltinProcedure: return "builtin";
    case tkRoutineParam: return "routineparam";
    case tkPluginParam: return "objparam";
    default: return "ref";
  }
}

std::string NameAt(const TPSRoutine& routine, uint16_t scope, int32_t entry) {
  const TPSSymbolTable* table = nullptr;
  if (scope == kPredefinedScope) {
    table = &PredefinedTable();
  } else {
    const TPSRoutine* r = &routine;
    for (uint16_t i = 0; r && i < scope; ++i) r = r->enclosing;
    if (r)
      table = r->table.get();
    else {
      // Past the chain: the outermost table, which the outermost routine holds.
      const TPSRoutine* outer = &routine;
      while (outer->enclosing) outer = outer->enclosing;
      table = outer->globalTable;
    }
  }
  if (!table || entry < 0 || entry >= table->Count()) return "?";
  return table->At(entry).Name();
}

std::string PoolString(const TPSRoutine& routine, int32_t offset, int32_t length) {
  if (!routine.code || !routine.code->stringPool) return "?";
  const TPSByteBuffer& pool = *routine.code->stringPool;
  if (offset >= 0) {
    if (offset >= pool.Length()) return "?";
    const uint8_t n = pool.Data()[offset];
    if (offset + 1 + n > pool.Length()) return "?";
    return std::string(reinterpret_cast<const char*>(pool.Data() + offset + 1), n);
  }
  const int32_t at = -offset;
  if (length < 0 || at + int64_t(length) > pool.Length()) return "?";
  return std::string(reinterpret_cast<const char*>(pool.Data() + at), size_t(length));
}

std::string Number(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

}  // namespace

std::string DisassembleRoutine(const TPSRoutine& routine) {
  if (!routine.code) return std::string();
  const TPSByteBuffer& code = routine.code->code;
  std::vector<TPSElement> elements;
  std::map<int32_t, size_t> index;
  for (int32_t at = 0; at < code.Length();) {
    TPSElement e;
    const int32_t start = at;
    if (!DecodeElement(code, at, e)) {
      elements.push_back(TPSElement());
      elements.back().kind = -1;
      break;
    }
    index[start] = elements.size();
    elements.push_back(e);
  }
  index[code.Length()] = elements.size();
  auto target = [&](int32_t offset) {
    auto it = index.find(offset);
    return it == index.end() ? std::string("?") : std::to_string(it->second);
  };
  std::string out;
  for (const TPSElement& e : elements) {
    if (!out.empty()) out += ' ';
    if (e.kind == -1) {
      out += "<bad>";
      break;
    }
    if (const char* s = Symbol(e.kind)) {
      out += s;
      continue;
    }
    switch (e.kind) {
      case tkStatementMarker:
        out += "#" + std::to_string(e.line);
        if (e.flags & kMarkerBreakpoint) out += "!";
        break;
      case tkRealConst: out += "real:" + Number(e.real); break;
      case tkDimensionConst: out += "dim:" + Number(e.real); break;
      case tkAngleConst: out += "angle:" + Number(e.real); break;
      case tkLongintConst: out += "long:" + std::to_string(e.longValue); break;
      case tkIntegerConst: out += "int:" + std::to_string(e.shortValue); break;
      case tkCharConst: out += "char:'" + std::string(1, char(e.shortValue & 0xFF)) + "'"; break;
      case tkStringConst:
        out += (e.stringOffset < 0 ? "longstr:'" : "str:'") + PoolString(routine, e.stringOffset, e.stringLength) + "'";
        break;
      case tkUnknownWord: out += "unknown:" + PoolString(routine, e.stringOffset, e.stringLength); break;
      case tkJump: out += "jump->" + target(e.longValue); break;
      case tkGoto: out += "goto:" + std::to_string(e.longValue); break;
      case tkLabelDef: out += "label:" + std::to_string(e.longValue); break;
      case tkConstOffset: out += "+" + std::to_string(e.longValue); break;
      case tkForTo:
      case tkForDownto:
        out += std::string(e.kind == tkForTo ? "forto:" : "fordownto:") + NameAt(routine, e.scope, e.entry) + "->" +
               target(e.longValue);
        break;
      default:
        if (OperandForm(e.kind) == TPSOperandForm::kReference) {
          out += std::string(ReferencePrefix(e.kind)) + ":" + NameAt(routine, e.scope, e.entry);
          if (e.scope != 0 && e.scope != kPredefinedScope) out += "^" + std::to_string(e.scope);
        } else {
          out += "k" + std::to_string(e.kind);
        }
        break;
    }
  }
  return out;
}
