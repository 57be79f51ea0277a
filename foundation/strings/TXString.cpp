#include "foundation/strings/TXString.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/CharacterSets.h"
#include "host/system/SystemLocale.h"
#include "script/builtins/MbcsBytes.h"
#include "ui/text/MbcsByteType.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kInlineTag = 2;
constexpr unsigned char kHeapTag = 1;
// The inline block offers 127 bytes after its tag; it serves capacities whose
// value + 2 stays below 128.
constexpr uint64_t kInlineLimit = 128;
// Largest capacity a string may ask for; keeps every size computation in range.
constexpr uint64_t kMaxCapacity = 0x7FFFFF00;

const char kEmptyText[1] = {0};

unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// strcmp/strncmp with unsigned bytes and, optionally, ASCII case folding.
int CompareBytes(const char* a, const char* b, size_t n, bool noCase) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (noCase) ca = AsciiLower(ca), cb = AsciiLower(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

// Byte classes of a text (0 single, 1 lead, 2 trail). On systems without
// double-byte characters, or when the work array cannot be had (the
// memory-error flag is then raised), every byte is single.
class ByteClasses {
 public:
  ByteClasses(const char* text, unsigned length) {
    if (!IsDoubleByteSystem() || !AnsiCodePageHasLeadBytes() || length == 0) return;
    fTypes = static_cast<int*>(NewNoThrow(sizeof(int) * size_t(length)));
    if (!fTypes) {
      SetMemErrorFlag();
      return;
    }
    ClassifyMbcsBytes(text, fTypes, static_cast<int>(std::min<unsigned>(length, 0x7FFFFFFF)), 0);
  }
  ~ByteClasses() { ::operator delete(fTypes); }
  ByteClasses(const ByteClasses&) = delete;
  ByteClasses& operator=(const ByteClasses&) = delete;
  int operator[](unsigned i) const { return fTypes ? fTypes[i] : kMbcsSingle; }
  bool Any() const { return fTypes != nullptr; }

 private:
  int* fTypes = nullptr;
};

// Work buffer from NewNoThrow, released with the plain operator delete.
struct WorkBuffer {
  explicit WorkBuffer(size_t n) : p(n ? static_cast<char*>(NewNoThrow(n)) : nullptr) {}
  ~WorkBuffer() { ::operator delete(p); }
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;
  char* p;
};

const TStringTableEntry kEmptyStringTable[] = {{0, nullptr}};
const TStringTableEntry* gStringTable = kEmptyStringTable;

}  // namespace

unsigned RoundedStringCapacity(uint64_t n) {
  uint64_t c = (n + 2 + 15) & ~uint64_t(15);
  return c > kMaxCapacity ? 0 : static_cast<unsigned>(c);
}

// ---------------------------------------------------------------------------
// Block management

bool TXString::HasHeapBlock() const {
  return fCapacity != 0 && fLengthPrefixed && fLengthPrefixed != fInlineBlock + 1;
}

bool TXString::Owns(const char* p) const {
  return fLengthPrefixed && p >= reinterpret_cast<const char*>(fLengthPrefixed) &&
         p < reinterpret_cast<const char*>(fLengthPrefixed) + fCapacity;
}

bool TXString::Reallocate(unsigned newCapacity) {
  if (newCapacity == fCapacity && fCapacity != 0) return true;
  // The block always holds at least the length byte and a terminator.
  if (newCapacity < 2) newCapacity = 2;
  if (newCapacity > kMaxCapacity) {
    SetMemErrorFlag();
    return false;
  }
  unsigned char* oldBlock = fLengthPrefixed ? fLengthPrefixed - 1 : nullptr;
  const bool oldHeap = HasHeapBlock();
  unsigned char* block;
  if (oldHeap || uint64_t(newCapacity) + 2 >= kInlineLimit) {
    long size = long(newCapacity) + 1;
    if (oldHeap && newCapacity > fCapacity) {
      // A heap block that grows is given room beyond its capacity (half as
      // much again, while memory is plentiful), so that a run of appends does
      // not copy the whole text at every 16-byte step. The capacity itself
      // stays the rounded value.
      long physical = GetPtrSize(reinterpret_cast<Ptr>(oldBlock));
      if (size <= physical) {
        fCapacity = newCapacity;
        return true;
      }
      long roomy = std::min<long>(physical + physical / 2, long(kMaxCapacity) + 1);
      if (roomy > size && GetFreeMemory() - (roomy - size) > kMemoryReserveBytes + size) size = roomy;
    }
    block = reinterpret_cast<unsigned char*>(NewPointerChecked(size));
    if (!block) return false;  // the allocation has raised the memory-error flag
    block[0] = kHeapTag;
  } else {
    block = fInlineBlock;
    block[0] = kInlineTag;
  }
  if (fCapacity == 0) {
    // No block before: start empty.
    block[1] = 0;
    block[2] = 0;
  } else if (block != oldBlock) {
    std::memcpy(block + 1, fLengthPrefixed, std::min(newCapacity, fCapacity));
  }
  if (oldHeap) DisposePointer(reinterpret_cast<Ptr>(oldBlock));
  fLengthPrefixed = block + 1;
  fText = reinterpret_cast<char*>(block + 2);
  fCapacity = newCapacity;
  return true;
}

void TXString::InitCapacity(unsigned n) {
  fCapacity = 0;
  fLength = 0;
  // Until a block is had, both views show the empty text of the inline block.
  fInlineBlock[0] = 0;
  fInlineBlock[1] = 0;
  fInlineBlock[2] = 0;
  fLengthPrefixed = fInlineBlock + 1;
  fText = reinterpret_cast<char*>(fInlineBlock + 2);
  if (uint64_t(n) + 2 > 0xFFFFFFFFu) return;
  unsigned cap = RoundedStringCapacity(n);
  if (cap == 0) {
    SetMemErrorFlag();
    return;
  }
  if (!Reallocate(cap)) {
    fCapacity = 0;
    return;
  }
  fLengthPrefixed[0] = 0;
  fText[0] = 0;
}

bool TXString::Reserve(unsigned n) {
  if (uint64_t(fCapacity) >= uint64_t(n) + 2) return true;
  unsigned cap = RoundedStringCapacity(n);
  if (cap == 0) {
    SetMemErrorFlag();
    return false;
  }
  return Reallocate(cap);
}

// Makes room for newLength characters with the rounded growth of appends.
bool TXString::GrowFor(uint64_t newLength) {
  if (newLength + 2 <= fCapacity) return true;
  unsigned cap = RoundedStringCapacity(newLength);
  if (cap == 0) {
    SetMemErrorFlag();
    return false;
  }
  return Reallocate(cap);
}

void TXString::SetLengthFields(unsigned n) {
  fLength = n;
  fText[n] = 0;
  fLengthPrefixed[0] = static_cast<unsigned char>(std::min(n, 255u));
}

void TXString::Clear(bool keepBlock) {
  if (fCapacity == 0) return;
  SetLengthFields(0);
  if (!keepBlock) Reallocate(2);
}

bool TXString::SetLength(unsigned n) {
  if (n == 0) {
    if (fCapacity != 0) SetLengthFields(0);
    return Reallocate(2);
  }
  if (n < fLength) {
    SetLengthFields(n);
    return true;
  }
  return Reserve(n);
}

StringPtr TXString::SetLengthAndGetStr255(unsigned n) {
  SetLength(n);
  return fLengthPrefixed;
}

void TXString::SyncLength() {
  if (fCapacity == 0) return;
  // Search only the block: a text written without terminator stops at its end.
  const void* z = std::memchr(fText, 0, fCapacity - 1);
  unsigned n = z ? static_cast<unsigned>(static_cast<const char*>(z) - fText) : fCapacity - 2;
  SetLengthFields(n);
}

TXString::~TXString() {
  if (HasHeapBlock()) DisposePointer(reinterpret_cast<Ptr>(fLengthPrefixed - 1));
  fCapacity = 0;
  fLength = 0;
  fLengthPrefixed = nullptr;
  fText = nullptr;
}

// ---------------------------------------------------------------------------
// Construction and assignment

TXString::TXString() { InitCapacity(30); }

TXString::TXString(const TXString& other) {
  InitCapacity(other.fLength);
  Append(other.fText);
}

TXString::TXString(const char* text) {
  InitCapacity(text ? static_cast<unsigned>(std::min<size_t>(std::strlen(text), kMaxCapacity)) : 0);
  Append(text);
}

TXString::TXString(ConstStr255Param s) {
  InitCapacity(s ? s[0] : 0);
  Append(s);
}

TXString::TXString(ConstStr255Param s, bool reserve255) {
  InitCapacity(s ? s[0] : 0);
  if (reserve255) Reserve(255);
  Append(s);
}

TXString::TXString(const char* src, size_t n) {
  InitCapacity(static_cast<unsigned>(std::min<size_t>(n, kMaxCapacity)));
  Assign(src, n);
}

TXString& TXString::operator=(const TXString& other) { return Assign(other); }
TXString& TXString::operator=(const char* text) { return Assign(text); }

TXString& TXString::Assign(const TXString& other) {
  if (&other == this) return *this;
  Clear(true);
  return Append(other.fText);
}

TXString& TXString::Assign(const char* text) {
  if (text && Owns(text)) {
    // A text inside this string's own block: move it down in place.
    size_t n = std::strlen(text);
    std::memmove(fText, text, n);
    SetLengthFields(static_cast<unsigned>(n));
    return *this;
  }
  Clear(true);
  return Append(text);
}

TXString& TXString::Assign(ConstStr255Param s) {
  if (s && Owns(reinterpret_cast<const char*>(s))) {
    TXString copy(s);
    return Assign(copy);
  }
  Clear(true);
  return Append(s);
}

bool TXString::Assign(const char* src, size_t n) {
  if (n > kMaxCapacity) {
    SetMemErrorFlag();
    return false;
  }
  if (src && Owns(src)) {
    TXString copy(src, n);
    if (copy.fLength != n) return false;
    return Assign(copy.fText, n);
  }
  if (!GrowFor(n)) return false;
  size_t k = src ? strnlen(src, n) : 0;
  std::memcpy(fText, src ? src : "", k);
  std::memset(fText + k, 0, n - k);
  SetLengthFields(static_cast<unsigned>(n));
  return true;
}

TXString& TXString::AssignRepeated(char c, unsigned n) {
  if (!GrowFor(n)) return *this;
  std::memset(fText, c, n);
  SetLengthFields(n);
  return *this;
}

TXString& TXString::SetInteger(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return Assign(buf);
}

// ---------------------------------------------------------------------------
// Appending and inserting

TXString& TXString::AppendBytes(const char* src, size_t n) {
  if (!src || n == 0) return *this;
  // A source inside this string's own block survives a reallocation by offset.
  ptrdiff_t offset = Owns(src) ? src - reinterpret_cast<const char*>(fLengthPrefixed) : -1;
  if (!GrowFor(uint64_t(fLength) + n)) return *this;
  if (offset >= 0) src = reinterpret_cast<const char*>(fLengthPrefixed) + offset;
  std::memmove(fText + fLength, src, n);
  SetLengthFields(fLength + static_cast<unsigned>(n));
  return *this;
}

TXString& TXString::Append(const char* text) { return text ? AppendBytes(text, std::strlen(text)) : *this; }

TXString& TXString::Append(ConstStr255Param s) {
  return s ? AppendBytes(reinterpret_cast<const char*>(s + 1), s[0]) : *this;
}

TXString& TXString::Append(const TXString& other) { return Append(other.fText); }

TXString& TXString::AppendChar(char c) {
  if (c != 0 && uint64_t(fLength) + 3 <= fCapacity) {
    fText[fLength] = c;
    SetLengthFields(fLength + 1);
    return *this;
  }
  const char text[2] = {c, 0};
  return Append(text);
}

TXString& TXString::AppendInteger(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return Append(buf);
}

TXString& TXString::InsertBytes(unsigned pos, const char* src, size_t n) {
  if (!src || n == 0 || pos > fLength) return *this;
  if (Owns(src)) {
    TXString copy(src, n);
    if (copy.fLength != n) return *this;
    return InsertBytes(pos, copy.fText, n);
  }
  if (!GrowFor(uint64_t(fLength) + n)) return *this;
  std::memmove(fText + pos + n, fText + pos, fLength - pos + 1);
  std::memcpy(fText + pos, src, n);
  SetLengthFields(fLength + static_cast<unsigned>(n));
  return *this;
}

TXString& TXString::Insert(unsigned pos, const char* text) {
  return text ? InsertBytes(pos, text, std::strlen(text)) : *this;
}

TXString& TXString::InsertRepeated(unsigned pos, char c, unsigned n) {
  // Inserting zero characters would insert an empty text.
  if (n == 0 || c == 0 || pos > fLength) return *this;
  if (!GrowFor(uint64_t(fLength) + n)) return *this;
  std::memmove(fText + pos + n, fText + pos, fLength - pos + 1);
  std::memset(fText + pos, c, n);
  SetLengthFields(fLength + n);
  return *this;
}

TXString& TXString::DeleteRange(unsigned pos, unsigned count) {
  if (pos >= fLength || count == 0) return *this;
  count = std::min(count, fLength - pos);
  std::memmove(fText + pos, fText + pos + count, fLength - pos - count + 1);
  SetLengthFields(fLength - count);
  return *this;
}

TXString& TXString::SetCharAt(unsigned i, char c) {
  if (i < fLength) fText[i] = c;
  else if (i == fLength) AppendChar(c);
  return *this;
}

TXString& TXString::Truncate(unsigned n) {
  if (n >= fLength) return *this;
  // Never keep the first half of a double-byte character.
  if (n >= 2 && GetMbcsByteType(fText, static_cast<int>(n - 1)) == kMbcsLead) --n;
  SetLength(n);
  return *this;
}

// ---------------------------------------------------------------------------
// Access, comparison, conversion

const char* TXString::CharAt(unsigned i, bool allowEnd) const {
  if (i < fLength || (allowEnd && i == fLength && fCapacity != 0)) return fText + i;
  return kEmptyText;
}

void TXString::CopyToCString(char* dst) const {
  if (!dst) return;
  std::memcpy(dst, fText, size_t(fLength) + 1);
}

void TXString::CopyToStr255(StringPtr dst) const {
  if (!dst) return;
  unsigned n = std::min(fLength, 255u);
  dst[0] = static_cast<unsigned char>(n);
  std::memcpy(dst + 1, fText, n);
}

unsigned TXString::WideLength() const {
  return static_cast<unsigned>(AnsiToUtf16(fText, std::strlen(fText), nullptr, 0)) + 1;
}

void TXString::CopyToWide(char16_t* dst) const {
  if (!dst) return;
  size_t n = AnsiToUtf16(fText, std::strlen(fText), dst, SIZE_MAX);
  dst[n] = 0;
}

int TXString::CompareCString(const char* s) const { return CompareBytes(fText, s ? s : "", SIZE_MAX, false); }

int TXString::CompareNoCase(const char* s) const { return CompareBytes(fText, s ? s : "", SIZE_MAX, true); }

int TXString::CompareStr255(ConstStr255Param s) const {
  static const unsigned char kEmpty[1] = {0};
  if (!s) s = kEmpty;
  // The Str255 has no terminator: compare its s[0] characters, stopping early
  // only where this text ends.
  int r = CompareBytes(fText, reinterpret_cast<const char*>(s + 1), std::min<size_t>(s[0], size_t(fLength) + 1), false);
  if (r == 0 && fLength != s[0]) return 1;
  return r;
}

int TXString::CompareStr255NoCase(ConstStr255Param s) const {
  static const unsigned char kEmpty[1] = {0};
  if (!s) s = kEmpty;
  int r = CompareBytes(fText, reinterpret_cast<const char*>(s + 1), std::min<size_t>(s[0], size_t(fLength) + 1), true);
  if (r == 0 && fLength != s[0]) return 1;
  return r;
}

int TXString::ToInteger() const { return std::atoi(fText); }
double TXString::ToReal() const { return std::atof(fText); }

TXString& TXString::MakeUpper() {
  ByteClasses classes(fText, fLength);
  for (unsigned i = 0; i < fLength; ++i)
    if (classes[i] == kMbcsSingle) fText[i] = static_cast<char>(AsciiUpper(static_cast<unsigned char>(fText[i])));
  return *this;
}

TXString& TXString::MakeLower() {
  ByteClasses classes(fText, fLength);
  for (unsigned i = 0; i < fLength; ++i)
    if (classes[i] == kMbcsSingle) fText[i] = static_cast<char>(AsciiLower(static_cast<unsigned char>(fText[i])));
  return *this;
}

// ---------------------------------------------------------------------------
// Search

int TXString::FindChar(char c, unsigned start) const {
  if (start >= fLength) return -1;
  ByteClasses classes(fText, fLength);
  for (unsigned i = start; i < fLength; ++i)
    if (fText[i] == c && classes[i] == kMbcsSingle) return static_cast<int>(i);
  return -1;
}

int TXString::FindCharRaw(char c, unsigned start) const {
  for (unsigned i = start; i < fLength; ++i)
    if (fText[i] == c) return static_cast<int>(i);
  return -1;
}

int TXString::ReverseFindChar(char c, bool skipDoubleByte) const {
  if (!skipDoubleByte) {
    for (unsigned i = fLength; i-- > 0;)
      if (fText[i] == c) return static_cast<int>(i);
    return -1;
  }
  ByteClasses classes(fText, fLength);
  for (unsigned i = fLength; i-- > 0;)
    if (fText[i] == c && classes[i] == kMbcsSingle) return static_cast<int>(i);
  return -1;
}

int TXString::FindFirstOf(const TXString& set) const {
  for (unsigned i = 0; i < fLength; ++i)
    if (set.FindChar(fText[i]) >= 0) return static_cast<int>(i);
  return -1;
}

int TXString::FindFirstOfCStr(const char* set) const { return FindFirstOf(TXString(set)); }

int TXString::FindFirstNotOf(const TXString& set) const {
  for (unsigned i = 0; i < fLength; ++i)
    if (set.FindChar(fText[i]) < 0) return static_cast<int>(i);
  return -1;
}

int TXString::FindFirstNotOfCStr(const char* set) const { return FindFirstNotOf(TXString(set)); }

int TXString::FindLastNotOf(const TXString& set) const {
  for (unsigned i = fLength; i-- > 0;)
    if (set.FindChar(fText[i]) < 0) return static_cast<int>(i);
  return -1;
}

int TXString::FindLastNotOfCStr(const char* set) const { return FindLastNotOf(TXString(set)); }

namespace {
// First occurrence of sub in text[0..n), matching only at character starts
// (a double-byte character is stepped over as a whole).
int FindAtCharacterStarts(const char* text, size_t n, const char* sub) {
  size_t m = std::strlen(sub);
  if (m == 0) return 0;
  const bool mbcs = IsDoubleByteSystem() && AnsiCodePageHasLeadBytes();
  size_t i = 0;
  while (i + m <= n) {
    if (std::memcmp(text + i, sub, m) == 0) return static_cast<int>(i);
    i += (mbcs && IsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < n) ? 2 : 1;
  }
  return -1;
}
}  // namespace

int TXString::Find(unsigned start, const char* sub, bool ignoreCase) const {
  if (fLength == 0 || start >= fLength || !sub) return -1;
  // The search runs over the zero-terminated text from start on.
  size_t n = strnlen(fText + start, fLength - start);
  if (!ignoreCase) {
    int r = FindAtCharacterStarts(fText + start, n, sub);
    return r < 0 ? -1 : r + static_cast<int>(start);
  }
  TXString text(fText + start);
  TXString pattern(sub);
  if (text.fLength != n || pattern.fLength != std::strlen(sub)) return -1;  // no memory for the copies
  text.MakeUpper();
  pattern.MakeUpper();
  int r = FindAtCharacterStarts(text.fText, n, pattern.fText);
  return r < 0 ? -1 : r + static_cast<int>(start);
}

// ---------------------------------------------------------------------------
// Editing by pattern

TXString& TXString::ReplaceAll(const char* from, const char* to, bool ignoreCase) {
  if (!from || !*from) return *this;
  if (!to) to = "";
  // Copies, so that texts inside this string stay valid while it changes.
  TXString fromCopy(from), toCopy(to);
  const unsigned fromLen = fromCopy.fLength, toLen = toCopy.fLength;
  unsigned pos = 0;
  for (;;) {
    int at = Find(pos, fromCopy.fText, ignoreCase);
    if (at < 0) break;
    DeleteRange(static_cast<unsigned>(at), fromLen);
    unsigned afterDelete = fLength;
    Insert(static_cast<unsigned>(at), toCopy.fText);
    // A failed insertion (no memory) ends the replacement.
    if (toLen != 0 && fLength == afterDelete) break;
    pos = static_cast<unsigned>(at) + toLen;
  }
  return *this;
}

TXString& TXString::ReplaceAllChar(const char* from, char to, bool ignoreCase) {
  const char text[2] = {to, 0};
  return ReplaceAll(from, text, ignoreCase);
}

TXString& TXString::TrimLeft() {
  unsigned i = 0;
  while (i < fLength && (fText[i] == ' ' || fText[i] == '\t')) ++i;
  return DeleteRange(0, i);
}

TXString& TXString::TrimRight() {
  unsigned i = fLength;
  while (i > 0 && (fText[i - 1] == ' ' || fText[i - 1] == '\t')) --i;
  // A text made only of blanks and tabs stays as it is.
  if (i > 0 && i < fLength) SetLengthFields(i);
  return *this;
}

TXString& TXString::EnsureTrailingBackslash() {
  if (fLength == 0 || fText[fLength - 1] != '\\') AppendChar('\\');
  return *this;
}

// ---------------------------------------------------------------------------
// Substrings

TXString TXString::Mid(unsigned pos, unsigned count) const {
  TXString result;
  if (pos >= fLength) return result;
  count = std::min(count, fLength - pos);
  result.AppendBytes(fText + pos, count);
  return result;
}

TXString TXString::Right(unsigned n) const { return Mid(fLength - n, n); }
TXString TXString::Left(unsigned n) const { return Mid(0, n); }
TXString TXString::Substring(unsigned pos) const { return Mid(pos, fLength - pos); }

TXString TXString::LeadingSpan(bool notInSet, const char* set) const {
  TXString setText(set);
  int i = notInSet ? FindFirstNotOf(setText) : FindFirstOf(setText);
  if (i > 0) return Left(static_cast<unsigned>(i));
  return TXString();
}

// ---------------------------------------------------------------------------
// Formatting and texts of the program

bool TXString::Format(const char* fmt, ...) {
  if (!fmt) fmt = "";
  // Formatted into a separate buffer first (a larger one when the text needs
  // it), so that the block is never written past its end and arguments may
  // point into this string's own text.
  char small[512];
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  const char* text = small;
  char* large = nullptr;
  if (n >= int(sizeof small)) {
    large = uint64_t(n) + 2 <= kMaxCapacity ? static_cast<char*>(NewNoThrow(size_t(n) + 1)) : nullptr;
    if (large) {
      std::vsnprintf(large, size_t(n) + 1, fmt, again);
      text = large;
    }
  }
  va_end(again);
  if (n < 0) {
    // The format itself failed: the text is emptied.
    Clear(true);
    return false;
  }
  if (n >= int(sizeof small) && !large) {
    SetMemErrorFlag();
    return false;
  }
  unsigned len = static_cast<unsigned>(std::strlen(text));
  bool ok = fCapacity >= len + 2 || Reallocate(len + 2);
  if (ok) {
    std::memcpy(fText, text, len);
    SetLengthFields(len);
    ok = Reallocate(len + 2);
  }
  ::operator delete(large);
  return ok;
}

void SetStringTable(const TStringTableEntry* table) { gStringTable = table ? table : kEmptyStringTable; }
const TStringTableEntry* GetStringTable() { return gStringTable; }

bool TXString::LoadFromStringTable(unsigned id) {
  const char* found = nullptr;
  for (const TStringTableEntry* e = gStringTable; e->text; ++e)
    if (e->id == id) {
      found = e->text;
      break;
    }
  if (!found) {
    Clear(true);
    return true;
  }
  size_t n = std::strlen(found);
  if (!GrowFor(n)) {
    if (fCapacity != 0) SetLengthFields(0);
    Reallocate(2);
    return false;
  }
  std::memcpy(fText, found, n);
  SetLengthFields(static_cast<unsigned>(n));
  return true;
}

// ---------------------------------------------------------------------------
// Windows character set

namespace {
constexpr size_t kTranslationChunk = 16384;

// Length of the next chunk from pos: at most kTranslationChunk bytes, never
// ending between the two bytes of a double-byte character. *type carries the
// byte class across chunks.
size_t NextChunk(const char* text, size_t pos, size_t length, int* type) {
  size_t n = std::min(kTranslationChunk, length - pos);
  if (!IsDoubleByteSystem() || !AnsiCodePageHasLeadBytes()) return n;
  int t = *type, lastType = kMbcsSingle;
  for (size_t i = 0; i < n; ++i) lastType = t = NextMbcsByteType(t, static_cast<unsigned char>(text[pos + i]));
  if (lastType == kMbcsLead && pos + n < length && n > 1) {
    --n;
    // Reclassify up to the shortened end.
    t = *type;
    for (size_t i = 0; i < n; ++i) t = NextMbcsByteType(t, static_cast<unsigned char>(text[pos + i]));
  }
  *type = t;
  return n;
}
}  // namespace

unsigned TXString::ConvertWindowsToMac() {
  if (fLength == 0) return 0;
  // The translation never changes the number of bytes.
  WorkBuffer work(size_t(fLength) + 1);
  if (!work.p) {
    SetMemErrorFlag();
    return 0;
  }
  size_t pos = 0;
  int type = kMbcsSingle;
  while (pos < fLength) {
    size_t n = NextChunk(fText, pos, fLength, &type);
    TranslateWindowsToMac(fText + pos, work.p + pos, n);
    pos += n;
  }
  work.p[fLength] = 0;
  Clear(true);
  Append(work.p);
  return fLength;
}

unsigned TXString::ConvertMacToWindows() {
  if (fLength == 0) return 0;
  const size_t outLength = MacToWindowsLength(fText, fLength, false);
  WorkBuffer work(outLength + 1);
  if (!work.p) {
    SetMemErrorFlag();
    return 0;
  }
  // Room for the longer text first, so that a failure leaves the text as it was.
  if (!GrowFor(outLength)) return 0;
  size_t pos = 0, out = 0;
  int type = kMbcsSingle;
  while (pos < fLength) {
    size_t n = NextChunk(fText, pos, fLength, &type);
    out += TranslateMacToWindows(fText + pos, work.p + out, n, false);
    pos += n;
  }
  work.p[out] = 0;
  Clear(true);
  Append(work.p);
  return fLength;
}

// ---------------------------------------------------------------------------
// Concatenation

TXString ConcatStrings(const TXString& a, const TXString& b) {
  TXString r(a);
  r.Append(b);
  return r;
}

TXString ConcatStrings(const TXString& a, char c) {
  TXString r(a);
  r.AppendChar(c);
  return r;
}

TXString ConcatStrings(const TXString& a, const char* b) {
  TXString r(a);
  r.Append(b);
  return r;
}

TXString ConcatStrings(const TXString& a, ConstStr255Param b) {
  TXString r(a);
  r.Append(b);
  return r;
}

TXString ConcatStrings(const char* a, const TXString& b) {
  TXString r(a);
  r.Append(b);
  return r;
}
