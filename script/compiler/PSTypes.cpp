#include "script/compiler/PSTypes.h"

int32_t FrameSlotSize(int16_t type) {
  switch (type) {
    case kTypeInteger: return 2;
    case kTypeLongint: return 4;
    case kTypeReal: return 8;
    case kTypePoint: return 16;
    case kTypePoint3D: return 24;
    case kTypeVector: return 24;
    case kTypeBoolean: return 2;
    case kTypeString: return 256;
    case kTypeChar: return 2;
    case kTypeHandle: return 4;
    case kTypeColor: return 12;
    case kTypeDynArray: return 22;
    case kTypeBuiltinProcedure: return 72;
    case kTypeRoutineParam: return 72;
    default: return 0;
  }
}

int32_t ValueSize(int16_t type) {
  switch (type) {
    case kTypeBoolean: return 1;
    case kTypeChar: return 1;
    case kTypeDynArray: return 0;
    case kTypeRoutineParam: return 0;
    default: return FrameSlotSize(type);
  }
}

bool IsNumeric(int16_t t) { return t == kTypeInteger || t == kTypeLongint || t == kTypeReal || t == kTypeLength; }
bool IsStringLike(int16_t t) {
  return t == kTypeString || t == kTypeChar || t == kTypeCharArray || t == kTypeLongString;
}
bool IsVectorLike(int16_t t) { return t == kTypePoint3D || t == kTypeVector; }

TPSTypeInfo TPSTypeInfo::Of(const TPSToken& t) {
  TPSTypeInfo info;
  info.code = t.type;
  if (t.type == kTypeArray || t.type == kTypeDynArray) info.array = TPSArrayDescriptor::From(t);
  info.table = t.descriptorTable;
  info.index = t.descriptorIndex;
  return info;
}

void TPSTypeInfo::Into(TPSToken& t) const {
  t.type = code;
  if (code == kTypeArray || code == kTypeDynArray) array.Into(t);
  t.descriptorTable = table;
  t.descriptorIndex = index;
}

bool TPSTypeInfo::IsCharArray() const {
  return (code == kTypeArray || code == kTypeDynArray) && array.elementType == kTypeChar && !array.twoIndexes;
}

int32_t StructureSize(const TPSSymbolTable* table, int32_t index) {
  if (!table || index < 0 || index >= table->Count()) return 0;
  int32_t size;
  std::memcpy(&size, table->At(index).value + 4, 4);
  return size;
}

int64_t ElementSize(const TPSTypeInfo& t) {
  if (t.array.elementType == kTypeStructure) return StructureSize(t.table, t.index);
  return ValueSize(t.array.elementType);
}

namespace {
int32_t FirstField(const TPSSymbolTable* table, int32_t index) {
  int32_t first;
  std::memcpy(&first, table->At(index).value, 4);
  return first;
}
bool TypesMatch(int16_t a, int16_t b) { return a == b || (IsVectorLike(a) && IsVectorLike(b)); }
}  // namespace

bool StructuresEqual(const TPSSymbolTable* ta, int32_t ia, const TPSSymbolTable* tb, int32_t ib, int depth) {
  if (!ta || !tb || ia < 0 || ib < 0 || ia >= ta->Count() || ib >= tb->Count()) return false;
  if (ta == tb && ia == ib) return true;
  if (depth > 32) return false;
  if (StructureSize(ta, ia) != StructureSize(tb, ib)) return false;
  int32_t fa = FirstField(ta, ia), fb = FirstField(tb, ib);
  int guard = 0;
  while (fa > 0 && fb > 0 && fa < ta->Count() && fb < tb->Count() && ++guard < 100000) {
    const TPSToken& a = ta->At(fa);
    const TPSToken& b = tb->At(fb);
    if (!TypesMatch(a.type, b.type)) return false;
    if (a.type == kTypeArray && !ArrayTypesEqual(TPSTypeInfo::Of(a), TPSTypeInfo::Of(b))) return false;
    if (a.type == kTypeStructure &&
        !StructuresEqual(a.descriptorTable, a.descriptorIndex, b.descriptorTable, b.descriptorIndex, depth + 1))
      return false;
    fa = a.nextField;
    fb = b.nextField;
  }
  return fa == 0 && fb == 0;
}

bool ElementTypesCompatible(const TPSTypeInfo& a, const TPSTypeInfo& b) {
  if (!TypesMatch(a.array.elementType, b.array.elementType)) return false;
  if (a.array.twoIndexes != b.array.twoIndexes) return false;
  if (a.array.elementType == kTypeStructure) return StructuresEqual(a.table, a.index, b.table, b.index);
  return true;
}

bool ArrayTypesEqual(const TPSTypeInfo& a, const TPSTypeInfo& b) {
  if (!ElementTypesCompatible(a, b)) return false;
  if (a.array.low1 != b.array.low1 || a.array.high1 != b.array.high1) return false;
  if (a.array.twoIndexes && (a.array.low2 != b.array.low2 || a.array.high2 != b.array.high2)) return false;
  return true;
}

unsigned char UpperMacRoman(unsigned char c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 32);
  if (c == 0x8A) return 0x80;
  if (c == 0x9A) return 0x85;
  if (c == 0x9F) return 0x86;
  return c;
}

std::string ParameterVariableName(const std::string& parameterName) {
  std::string out = "P";
  for (unsigned char c : parameterName) {
    if (out.size() >= 21) break;
    out.push_back(c == ' ' ? '_' : char(UpperMacRoman(c)));
  }
  return out;
}
