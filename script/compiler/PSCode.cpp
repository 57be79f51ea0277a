#include "script/compiler/PSCode.h"

#include <algorithm>
#include <new>

namespace {
int32_t gBufferLimit = -1;
}

void TPSByteBuffer::SetLimitForTesting(int32_t limit) { gBufferLimit = limit; }

TPSByteBuffer::TPSByteBuffer(int32_t initialCapacity) {
  if (initialCapacity > 0) fBytes.reserve(size_t(initialCapacity));
}

int32_t TPSByteBuffer::AppendUnpadded(const void* bytes, int32_t n) {
  if (n < 0) return -1;
  const int64_t newLength = int64_t(fBytes.size()) + n;
  if (newLength > INT32_MAX) return -1;
  if (gBufferLimit >= 0 && newLength > gBufferLimit) return -1;
  const int32_t at = Length();
  try {
    // Grows by at least half again, so that appending stays linear.
    if (fBytes.capacity() < size_t(newLength))
      fBytes.reserve(std::max(size_t(newLength) + 1024, fBytes.capacity() + fBytes.capacity() / 2));
    if (bytes)
      fBytes.insert(fBytes.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + n);
    else
      fBytes.resize(size_t(newLength), 0);
  } catch (const std::bad_alloc&) {
    fBytes.resize(size_t(at));
    return -1;
  }
  return at;
}

int32_t TPSByteBuffer::Append(const void* bytes, int32_t n) {
  if (n < 0) return -1;
  const int32_t padded = n + (n & 1);
  const int32_t at = AppendUnpadded(nullptr, padded);
  if (at < 0) return -1;
  if (bytes && n) std::memcpy(fBytes.data() + at, bytes, size_t(n));
  return at;
}

int32_t TPSByteBuffer::AddPString(const unsigned char* s, bool reuse) {
  const int32_t n = int32_t(s[0]) + 1;
  if (reuse) {
    for (int32_t at : fReusable)
      if (at + n <= Length() && std::memcmp(fBytes.data() + at, s, size_t(n)) == 0) return at;
  }
  const int32_t at = Append(s, n);
  if (at >= 0 && reuse) {
    try {
      fReusable.push_back(at);
    } catch (const std::bad_alloc&) {
      // Only reuse is lost.
    }
  }
  return at;
}

bool TPSByteBuffer::Pop(void* out, int32_t n) {
  if (n < 0 || n > Length()) return false;
  std::memcpy(out, fBytes.data() + Length() - n, size_t(n));
  fBytes.resize(fBytes.size() - size_t(n));
  return true;
}

void TPSToken::SetName(const std::string& s) {
  const size_t n = std::min<size_t>(s.size(), 21);
  name[0] = uint8_t(n);
  std::memcpy(name + 1, s.data(), n);
}

TPSArrayDescriptor TPSArrayDescriptor::From(const TPSToken& t) {
  TPSArrayDescriptor d;
  std::memcpy(&d.low1, t.value + 0, 2);
  std::memcpy(&d.high1, t.value + 2, 2);
  std::memcpy(&d.low2, t.value + 4, 2);
  std::memcpy(&d.high2, t.value + 6, 2);
  std::memcpy(&d.elementType, t.value + 8, 2);
  d.twoIndexes = t.value[10];
  return d;
}

void TPSArrayDescriptor::Into(TPSToken& t) const {
  std::memcpy(t.value + 0, &low1, 2);
  std::memcpy(t.value + 2, &high1, 2);
  std::memcpy(t.value + 4, &low2, 2);
  std::memcpy(t.value + 6, &high2, 2);
  std::memcpy(t.value + 8, &elementType, 2);
  t.value[10] = twoIndexes;
}

int64_t TPSArrayDescriptor::Count() const {
  int64_t n = int64_t(high1) - low1 + 1;
  if (twoIndexes) n *= int64_t(high2) - low2 + 1;
  return n < 0 ? 0 : n;
}

TPSCode::TPSCode() : code(2000) {}

TPSByteBuffer& TPSCode::Pool() {
  if (!stringPool) stringPool = std::make_unique<TPSByteBuffer>(1024);
  return *stringPool;
}

void ReleaseCode(TPSCode* code) {
  if (!code) return;
  if (code->references > 0)
    --code->references;
  else
    delete code;
}

TPSOperandForm OperandForm(int16_t kind) {
  switch (kind) {
    case tkVariable: case tkValueParam: case tkUserFunction: case tkBuiltinFunction: case tkDeclaredName:
    case tkUserProcedure: case tkBuiltinProcedure: case tkRoutineParam: case tkPluginParam:
      return TPSOperandForm::kReference;
    case tkRealConst: case tkDimensionConst: case tkAngleConst:
      return TPSOperandForm::kReal;
    case tkStringConst: case tkUnknownWord:
      return TPSOperandForm::kString;
    case tkCharConst: case tkIntegerConst: case tkSkippedMarker:
      return TPSOperandForm::kShort;
    case tkLongintConst: case tkConstOffset: case tkGoto: case tkJump: case tkLabelDef:
      return TPSOperandForm::kLong;
    case tkForTo: case tkForDownto:
      return TPSOperandForm::kForLoop;
    case tkStatementMarker:
      return TPSOperandForm::kMarker;
    default:
      return TPSOperandForm::kNone;
  }
}

namespace {
template <typename T>
bool ReadAt(const TPSByteBuffer& b, int32_t at, T& out) {
  if (at < 0 || int64_t(at) + int64_t(sizeof(T)) > b.Length()) return false;
  std::memcpy(&out, b.Data() + at, sizeof(T));
  return true;
}
}  // namespace

bool DecodeElement(const TPSByteBuffer& code, int32_t& offset, TPSElement& out) {
  int32_t at = offset;
  out = TPSElement();
  out.offset = at;
  if (!ReadAt(code, at, out.kind)) return false;
  if (out.kind <= 0 || out.kind > tkInvalidChar) return false;
  at += 2;
  switch (OperandForm(out.kind)) {
    case TPSOperandForm::kNone:
      break;
    case TPSOperandForm::kReference:
      if (!ReadAt(code, at, out.scope) || !ReadAt(code, at + 2, out.entry)) return false;
      at += 6;
      break;
    case TPSOperandForm::kForLoop:
      if (!ReadAt(code, at, out.scope) || !ReadAt(code, at + 2, out.entry) || !ReadAt(code, at + 6, out.longValue))
        return false;
      at += 10;
      break;
    case TPSOperandForm::kReal:
      if (!ReadAt(code, at, out.real)) return false;
      at += 8;
      break;
    case TPSOperandForm::kString:
      if (!ReadAt(code, at, out.stringOffset)) return false;
      at += 4;
      if (out.stringOffset < 0) {
        if (!ReadAt(code, at, out.stringLength)) return false;
        at += 4;
      }
      break;
    case TPSOperandForm::kShort:
      if (!ReadAt(code, at, out.shortValue)) return false;
      at += 2;
      break;
    case TPSOperandForm::kLong:
      if (!ReadAt(code, at, out.longValue)) return false;
      at += 4;
      break;
    case TPSOperandForm::kMarker:
      if (!ReadAt(code, at, out.line) || !ReadAt(code, at + 4, out.flags)) return false;
      at += 6;
      break;
  }
  offset = at;
  return true;
}
