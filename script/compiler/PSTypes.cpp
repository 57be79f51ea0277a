#include "script/compiler/PSTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    // A procedural parameter's slot holds a copy of the bound routine's
    // symbol entry.
    case kTypeBuiltinProcedure: return kRoutineSlotSize;
    case kTypeRoutineParam: return kRoutineSlotSize;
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
bool IsVarParameterCode(int code) {
  return code == 2 || code == 4 || code == 6 || code == 13 || code == 17 || code == 19 || code == 21 || code == 23 ||
         code == 25 || code == 27 || code == 29 || code == 31 || code == 37 || code == 39 || code == 41;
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

int16_t RoundToShort(double x) {
  if (!(x == x)) return 0;
  const double r = std::round(x);
  if (r <= -32768.0) return INT16_MIN;
  if (r >= 32767.0) return INT16_MAX;
  return int16_t(r);
}

int64_t WholeNumber(double x) {
  if (!(x == x)) return 0;
  if (x <= -9.2e18) return INT64_MIN;
  if (x >= 9.2e18) return INT64_MAX;
  return int64_t(x);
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

namespace {

TPSByteBuffer* PoolOf(const TPSToken& v) {
  return v.pool && v.poolOffset >= 0 ? static_cast<TPSByteBuffer*>(v.pool) : nullptr;
}

bool PoolHas(const TPSByteBuffer* pool, int32_t at, int32_t n) {
  return pool && at >= 0 && n >= 0 && int64_t(at) + n <= pool->Length();
}

}  // namespace

void ValueAsString(const TPSToken& v, unsigned char out[256]) {
  out[0] = 0;
  const bool isChar = v.kind == tkCharConst || v.type == kTypeChar;
  const TPSByteBuffer* pool = PoolOf(v);
  if (isChar) {
    unsigned char c = v.value[0];
    if (pool && PoolHas(pool, v.poolOffset, 1)) c = pool->Data()[v.poolOffset];
    out[0] = 1;
    out[1] = c;
    return;
  }
  if (v.type != kTypeString && v.type != kTypeLongString) return;
  switch (v.kind) {
    case tkVariable: case tkValueParam: case tkConstant: case tkStringConst: case tkPluginParam:
      break;
    default:
      return;
  }
  if (pool) {
    if (!PoolHas(pool, v.poolOffset, 1)) return;
    const uint8_t n = pool->Data()[v.poolOffset];
    if (!PoolHas(pool, v.poolOffset, 1 + n)) return;
    std::memcpy(out, pool->Data() + v.poolOffset, size_t(n) + 1);
    return;
  }
  if (v.block) {
    const size_t n = std::min<size_t>(v.block->size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, v.block->data(), n);
    return;
  }
  const uint8_t n = std::min<uint8_t>(v.value[0], 7);
  out[0] = n;
  std::memcpy(out + 1, v.value + 1, n);
}

void StoreStringIntoValue(const unsigned char* s, TPSToken& v) {
  v.block.reset();
  v.type = kTypeString;
  if (v.kind == tkConstant) {
    v.kind = tkStringConst;
    v.pool = nullptr;
    v.poolOffset = -1;
  }
  if (TPSByteBuffer* pool = PoolOf(v)) {
    if (PoolHas(pool, v.poolOffset, 1 + s[0])) std::memcpy(pool->Data() + v.poolOffset, s, size_t(s[0]) + 1);
    return;
  }
  std::memset(v.value, 0, sizeof v.value);
  if (s[0] <= 7)
    std::memcpy(v.value, s, size_t(s[0]) + 1);
  else
    v.block = std::make_shared<std::string>(reinterpret_cast<const char*>(s + 1), s[0]);
}

bool ValueAsVector(const TPSToken& v, double out[3]) {
  if (!IsVectorLike(v.type)) return false;
  if (const TPSByteBuffer* pool = PoolOf(v)) {
    if (!PoolHas(pool, v.poolOffset, 24)) return false;
    std::memcpy(out, pool->Data() + v.poolOffset, 24);
    return true;
  }
  if (!v.block || v.block->size() != 24) return false;
  std::memcpy(out, v.block->data(), 24);
  return true;
}

void StoreVectorIntoValue(const double in[3], TPSToken& v) {
  v.type = kTypeVector;
  if (TPSByteBuffer* pool = PoolOf(v)) {
    if (PoolHas(pool, v.poolOffset, 24)) std::memcpy(pool->Data() + v.poolOffset, in, 24);
    return;
  }
  v.block = std::make_shared<std::string>(reinterpret_cast<const char*>(in), 24);
}

bool ValueAsPoint(const TPSToken& v, double out[2]) {
  if (v.type != kTypePoint) return false;
  if (const TPSByteBuffer* pool = PoolOf(v)) {
    if (!PoolHas(pool, v.poolOffset, 16)) return false;
    std::memcpy(out, pool->Data() + v.poolOffset, 16);
    return true;
  }
  if (!v.block || v.block->size() != 16) return false;
  std::memcpy(out, v.block->data(), 16);
  return true;
}

void StorePointIntoValue(const double in[2], TPSToken& v) {
  v.type = kTypePoint;
  if (TPSByteBuffer* pool = PoolOf(v)) {
    if (PoolHas(pool, v.poolOffset, 16)) std::memcpy(pool->Data() + v.poolOffset, in, 16);
    return;
  }
  v.block = std::make_shared<std::string>(reinterpret_cast<const char*>(in), 16);
}

int64_t VariableSize(const TPSToken& entry, const TPSByteBuffer* frame) {
  const TPSTypeInfo type = TPSTypeInfo::Of(entry);
  switch (entry.type) {
    case kTypeArray:
      return type.array.Count() * ElementSize(type);
    case kTypeDynArray: {
      TPSTypeInfo current = type;
      if (frame && PoolHas(frame, entry.poolOffset, 8)) {
        std::memcpy(&current.array.low1, frame->Data() + entry.poolOffset, 2);
        std::memcpy(&current.array.high1, frame->Data() + entry.poolOffset + 2, 2);
        std::memcpy(&current.array.low2, frame->Data() + entry.poolOffset + 4, 2);
        std::memcpy(&current.array.high2, frame->Data() + entry.poolOffset + 6, 2);
      }
      return current.array.Count() * ElementSize(current);
    }
    case kTypeStructure:
      return StructureSize(type.table, type.index);
    default:
      return FrameSlotSize(entry.type);
  }
}
