#include "foundation/strings/TXUniString.h"

#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint64_t kMaxUnits = 0x3FFFFFF0;

size_t UnitCount(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char32_t CodePointAt(const char16_t* t, unsigned length, unsigned p) {
  if (IsHigh(t[p]) && p + 1 < length && IsLow(t[p + 1]))
    return 0x10000 + ((char32_t(t[p]) - 0xD800) << 10) + (char32_t(t[p + 1]) - 0xDC00);
  return t[p];
}

char32_t CodePointBefore(const char16_t* t, unsigned p) {
  if (IsLow(t[p - 1]) && p >= 2 && IsHigh(t[p - 2]))
    return 0x10000 + ((char32_t(t[p - 2]) - 0xD800) << 10) + (char32_t(t[p - 1]) - 0xDC00);
  return t[p - 1];
}

// Characters that attach to the one before them.
bool IsExtending(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) ||
         (c >= 0xFE00 && c <= 0xFE0F) ||                         // variation selectors
         (c >= 0xE0100 && c <= 0xE01EF) ||                       // variation selectors supplement
         c == 0x200C || c == 0x200D ||                           // zero-width non-joiner and joiner
         (c >= 0x1F3FB && c <= 0x1F3FF) ||                       // emoji skin-tone modifiers
         (c >= 0xE0020 && c <= 0xE007F);                         // emoji tag characters
}

bool IsPictograph(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
         (c >= 0x2B00 && c <= 0x2BFF);
}

}  // namespace

bool IsCharacterStop(const char16_t* t, unsigned length, unsigned pos) {
  if (!t || pos == 0 || pos >= length) return true;
  if (IsLow(t[pos]) && IsHigh(t[pos - 1])) return false;
  if (t[pos - 1] == u'\r' && t[pos] == u'\n') return false;
  char32_t c = CodePointAt(t, length, pos);
  if (IsExtending(c)) return false;
  if (CodePointBefore(t, pos) == 0x200D && IsPictograph(c)) return false;
  return true;
}

bool SnapToCharacterStop(const char16_t* text, unsigned length, unsigned pos, bool forward, unsigned* out) {
  if (!out) return false;
  pos = std::min(pos, length);
  *out = pos;
  if (pos == 0 || pos == length) return true;
  if (!text) return false;
  unsigned p = pos;
  if (forward)
    while (p < length && !IsCharacterStop(text, length, p)) ++p;
  else
    while (p > 0 && !IsCharacterStop(text, length, p)) --p;
  *out = p;
  return true;
}

TXUniString::TXUniString() : fChars(nullptr), fCapacity(0), fLength(0) { Reserve(16); }

TXUniString::TXUniString(const char16_t* text) : TXUniString(text, UnitCount(text)) {}

TXUniString::TXUniString(const char16_t* text, size_t n) : fChars(nullptr), fCapacity(0), fLength(0) {
  if (!text) n = 0;
  if (n >= kMaxUnits || !Reserve(static_cast<unsigned>((n / 16 + 1) * 16))) return;
  Append(text, n);
}

TXUniString::TXUniString(const TXUniString& other) : TXUniString(other.GetText(), other.fLength) {}

TXUniString& TXUniString::operator=(const TXUniString& other) {
  if (&other == this) return *this;
  Clear(true);
  Append(other);
  return *this;
}

TXUniString::~TXUniString() {
  ::operator delete(fChars);
  fChars = nullptr;
  fCapacity = 0;
  fLength = 0;
}

bool TXUniString::Reserve(unsigned n) {
  if (n == 0) n = 1;
  if (n <= fLength) n = fLength + 1;
  if (n == fCapacity && fChars) return true;
  auto* chars = n <= kMaxUnits ? static_cast<char16_t*>(NewNoThrow(sizeof(char16_t) * n)) : nullptr;
  if (!chars) {
    SetMemErrorFlag();
    return false;
  }
  if (fChars) std::memcpy(chars, fChars, sizeof(char16_t) * (fLength + 1));
  else chars[0] = 0;
  ::operator delete(fChars);
  fChars = chars;
  fCapacity = n;
  return true;
}

void TXUniString::Clear(bool keepBlock) {
  fLength = 0;
  if (!keepBlock) Reserve(1);
  if (fChars) fChars[0] = 0;
}

bool TXUniString::Append(const char16_t* units, size_t n) {
  if (n == 0 || !units) return true;
  // Units inside this string's own array survive a reallocation by offset.
  ptrdiff_t offset = (fChars && units >= fChars && units < fChars + fCapacity) ? units - fChars : -1;
  bool ok = true;
  if (uint64_t(fLength) + n >= fCapacity) {
    uint64_t want = (uint64_t(fLength) + n + 16) & ~uint64_t(15);
    ok = want <= kMaxUnits && Reserve(static_cast<unsigned>(want));
    if (!ok && want > kMaxUnits) SetMemErrorFlag();
    if (ok && offset >= 0) units = fChars + offset;
  }
  if (!ok) {
    if (!fChars) return false;
    n = std::min<size_t>(n, fCapacity - fLength - 1);
  }
  std::memmove(fChars + fLength, units, sizeof(char16_t) * n);
  fLength += static_cast<uint32_t>(n);
  fChars[fLength] = 0;
  return ok;
}

bool TXUniString::Append(const TXUniString& other) { return Append(other.fChars, other.fLength); }

void TXUniString::DeleteRange(unsigned first, unsigned count) {
  if (first >= fLength || count == 0) return;
  count = std::min(count, fLength - first);
  unsigned from = first, to = first + count;
  // A failed snap leaves the end where it was.
  SnapToCharacterStop(fChars, fLength, first, true, &from);
  SnapToCharacterStop(fChars, fLength, first + count, true, &to);
  if (to <= from) return;
  std::memmove(fChars + from, fChars + to, sizeof(char16_t) * (fLength - to + 1));
  fLength -= to - from;
}
