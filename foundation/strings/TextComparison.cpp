#include "foundation/strings/TextComparison.h"

#include "foundation/strings/PascalStrings.h"
#include "host/system/SystemLocale.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <vector>

namespace {

unsigned char AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

unsigned char Fold(unsigned char c, bool foldCase = true, bool foldAccents = true) {
  if (c >= 0x80) {
    if (!foldAccents || IsDoubleByteSystem()) return c;
    const unsigned char base = MacRomanBaseLetter(c);
    return base ? (foldCase ? AsciiUpper(base) : base) : c;
  }
  return foldCase ? AsciiUpper(c) : c;
}

// Marks the bytes that belong to double-byte characters (left unfolded).
std::vector<bool> DoubleByteMask(const unsigned char* text, size_t length) {
  std::vector<bool> mask(length, false);
  if (!IsDoubleByteSystem()) return mask;
  for (size_t i = 0; i < length; ++i)
    if (IsAnsiLeadByte(text[i]) && i + 1 < length) mask[i] = mask[i + 1] = true, ++i;
  return mask;
}

size_t Length(const char* s) { return s ? std::strlen(s) : 0; }
const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s ? s : ""); }
const unsigned char* Body(ConstStr255Param s) { return s ? s + 1 : reinterpret_cast<const unsigned char*>(""); }
size_t Length(ConstStr255Param s) { return s ? s[0] : 0; }

// Case mappings of the whole of Unicode, whatever the program's C locale.
wint_t MapCase(wint_t c, bool upper) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (!unicode) return upper ? std::towupper(c) : std::towlower(c);
  return upper ? towupper_l(c, unicode) : towlower_l(c, unicode);
}

}  // namespace

int16_t CompareTextFolded(const unsigned char* a, const unsigned char* b, size_t lengthA, size_t lengthB) {
  const std::vector<bool> maskA = DoubleByteMask(a, lengthA), maskB = DoubleByteMask(b, lengthB);
  for (size_t i = 0; i < std::min(lengthA, lengthB); ++i) {
    const unsigned char fa = maskA[i] ? a[i] : Fold(a[i]);
    const unsigned char fb = maskB[i] ? b[i] : Fold(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

int16_t TextsEqualFolded(const unsigned char* a, const unsigned char* b, size_t lengthA, size_t lengthB) {
  if (lengthA != lengthB) return 1;
  for (size_t i = 0; i < lengthA; ++i) {
    if (a[i] >= 0x80 || b[i] >= 0x80) return CompareTextFolded(a, b, lengthA, lengthB) == 0 ? 0 : 1;
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return 1;
  }
  return 0;
}

bool EqualStr255CStringNoCase(ConstStr255Param a, const char* b) {
  return TextsEqualFolded(Body(a), Bytes(b), Length(a), Length(b)) == 0;
}
bool EqualCStringsNoCase(const char* a, const char* b) {
  return TextsEqualFolded(Bytes(a), Bytes(b), Length(a), Length(b)) == 0;
}
int16_t CompareStr255(ConstStr255Param a, ConstStr255Param b) {
  return CompareTextFolded(Body(a), Body(b), Length(a), Length(b));
}
int16_t CompareStr255ToCString(ConstStr255Param a, const char* b) {
  return CompareTextFolded(Body(a), Bytes(b), Length(a), Length(b));
}
int16_t CompareCStrings(const char* a, const char* b) {
  return CompareTextFolded(Bytes(a), Bytes(b), Length(a), Length(b));
}
int16_t CompareStr255IgnoringCase(ConstStr255Param a, ConstStr255Param b) {
  if (TextsEqualFolded(Body(a), Body(b), Length(a), Length(b)) == 0) return 0;
  return CompareStr255(a, b);
}
int16_t CompareCStringsIgnoringCase(const char* a, const char* b) {
  if (TextsEqualFolded(Bytes(a), Bytes(b), Length(a), Length(b)) == 0) return 0;
  return CompareCStrings(a, b);
}

bool StringsEqual(ConstStr255Param a, ConstStr255Param b, bool caseSensitive, bool diacriticsSensitive) {
  const size_t n = Length(a);
  if (n != Length(b)) return false;
  const unsigned char *pa = Body(a), *pb = Body(b);
  const std::vector<bool> maskA = DoubleByteMask(pa, n), maskB = DoubleByteMask(pb, n);
  for (size_t i = 0; i < n; ++i) {
    const bool plain = maskA[i] || maskB[i];
    const unsigned char fa = plain ? pa[i] : Fold(pa[i], !caseSensitive, !diacriticsSensitive);
    const unsigned char fb = plain ? pb[i] : Fold(pb[i], !caseSensitive, !diacriticsSensitive);
    if (fa != fb) return false;
  }
  return true;
}

bool MatchWildcards(const unsigned char* text, size_t textLength, const unsigned char* pattern,
                    size_t patternLength) {
  // Iterative matching with one back-track point: the last "*" seen.
  size_t t = 0, p = 0, starP = SIZE_MAX, starT = 0;
  while (t < textLength) {
    if (p < patternLength && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t, ++p;
    } else if (p < patternLength && pattern[p] == '*') {
      starP = p++, starT = t;
    } else if (starP != SIZE_MAX) {
      p = starP + 1, t = ++starT;
    } else {
      return false;
    }
  }
  while (p < patternLength && pattern[p] == '*') ++p;
  return p == patternLength;
}

bool MatchesPattern(ConstStr255Param text, ConstStr255Param pattern) {
  const unsigned char* body = Body(pattern);
  const size_t n = Length(pattern);
  const std::vector<bool> mask = DoubleByteMask(body, n);
  bool wild = false;
  for (size_t i = 0; i < n; ++i) wild = wild || (!mask[i] && (body[i] == '?' || body[i] == '*'));
  if (!wild) return StringsEqual(text, pattern, false, false);
  auto upper = [](ConstStr255Param s) {
    std::vector<unsigned char> out(Body(s), Body(s) + Length(s));
    const std::vector<bool> m = DoubleByteMask(out.data(), out.size());
    for (size_t i = 0; i < out.size(); ++i)
      if (!m[i]) out[i] = AsciiUpper(out[i]);
    return out;
  };
  const std::vector<unsigned char> t = upper(text), p = upper(pattern);
  return MatchWildcards(t.data(), t.size(), p.data(), p.size());
}

void QuoteName(StringPtr out, ConstStr255Param name, bool alwaysQuote) {
  const unsigned char* body = Body(name);
  const size_t n = Length(name);
  auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  bool identifier = n > 0 && letter(body[0]);
  for (size_t i = 1; identifier && i < n; ++i) identifier = letter(body[i]) || (body[i] >= '0' && body[i] <= '9');
  if (identifier && !alwaysQuote) {
    std::memmove(out + 1, body, n);
    out[0] = static_cast<unsigned char>(n);
    return;
  }
  std::vector<unsigned char> quoted{'\''};
  for (size_t i = 0; i < n; ++i) {
    const size_t need = body[i] == '\'' ? 2 : 1;
    if (quoted.size() + need + 1 > 255) break;  // room for the closing apostrophe
    quoted.insert(quoted.end(), need, body[i]);
  }
  quoted.push_back('\'');
  std::memcpy(out + 1, quoted.data(), quoted.size());
  out[0] = static_cast<unsigned char>(quoted.size());
}

void CopyStringLimited(ConstStr255Param source, StringPtr destination, uint8_t maximum) {
  if (!source || !destination) return;
  if (source != destination) std::memmove(destination, source, size_t(source[0]) + 1);
  if (destination[0] > maximum) destination[0] = maximum;
}

void GetStringFromList2103(StringPtr out, int16_t index) {
  out[0] = 0;
  GetIndString(out, 2103, index);
}

void ChangeCaseUTF16(int16_t mode, Handle text, size_t count) {
  if (!text || !*text) return;
  const int8_t state = HGetState(text);
  HLock(text);
  count = std::min(count, size_t(GetHandleSize(text)) / sizeof(char16_t));
  auto* units = reinterpret_cast<char16_t*>(*text);
  bool wordStart = true;
  for (size_t i = 0; i < count; ++i) {
    char16_t c = units[i];
    char16_t out = c;
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;  // outside the basic plane: left as it is
    if (!surrogate) {
      const bool up = mode == kCaseUpper || (mode == kCaseTitle && wordStart);
      if (mode == kCaseUpper || mode == kCaseLower || mode == kCaseTitle)
        out = char16_t(MapCase(wint_t(c), up));
    }
    std::memcpy(units + i, &out, sizeof out);
    wordStart = c == '\r' || c == '\n' || c == ' ';
  }
  HSetState(text, state);
}
