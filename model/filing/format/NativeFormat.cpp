#include "model/filing/format/NativeFormat.h"

#include <cstring>

namespace {

struct TFormatRow {
  int16_t value;
  long headerNodeLength;
  int kindCode;
  bool readable;
};

// In the order in which the recognition tries them.
constexpr TFormatRow kFormats[] = {
    {kFormatValue40, 2072, 52, false}, {kFormatValue46, 2076, 5, false}, {kFormatValue61, 2082, 4, true},
    {kFormatValue88, 2382, 3, true},   {kFormatValue101, 1822, 22, true}, {kFormatValue111, 1916, 25, true},
    {kFormatValue122, 1958, 1, true},  {kFormatValue140, 2034, 1, true}, {kFormatValue146, 2136, 1, true},
    {kFormatValue147, 2136, 1, true},  {kFormatValue153, 2136, 1, true}, {kFormatValue162, 2164, 1, true},
};

const TFormatRow* FindFormat(int value) {
  for (const TFormatRow& row : kFormats)
    if (row.value == value) return &row;
  return nullptr;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t BigEndian16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

uint32_t Reverse32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

bool IsReadableFormatValue(int formatValue) {
  const TFormatRow* row = FindFormat(formatValue);
  return row && row->readable;
}

bool IsKnownFormatValue(int formatValue) { return FindFormat(formatValue) != nullptr; }

long MinimumRecordLength(int formatValue) {
  if (formatValue < kFormatValue101) return 18;
  if (formatValue < kFormatValue146) return 32;
  return 40;
}

long DocumentHeaderNodeLength(int formatValue) {
  const TFormatRow* row = FindFormat(formatValue);
  return row ? row->headerNodeLength : 0;
}

int RecognitionKindCode(int formatValue) {
  const TFormatRow* row = FindFormat(formatValue);
  return row ? row->kindCode : 0;
}

bool IsFileContainerType(int type) {
  switch (type) {
    case 11: case 16: case 24: case 31: case 32: case 34: case 38: case 40: case 51: case 54: case 57:
    case 63: case 65: case 68: case 71: case 78: case 83: case 84: case 86: case 89: case 92:
    case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 118:
      return true;
    default:
      return false;
  }
}

TRecordHead DecodeRecordHead(const uint8_t head[kRecordHeadSize], bool swap) {
  TRecordHead h;
  std::memcpy(&h.fLength, head, 4);
  std::memcpy(&h.fMarker, head + 4, 4);
  if (swap) {
    h.fLength = Reverse32(h.fLength);
    h.fMarker = Reverse32(h.fMarker);
  }
  return h;
}

void EncodeRecordHead(const TRecordHead& head, bool swap, uint8_t out[kRecordHeadSize]) {
  uint32_t words[2] = {head.fLength, head.fMarker};
  if (swap) {
    words[0] = Reverse32(words[0]);
    words[1] = Reverse32(words[1]);
  }
  std::memcpy(out, words, sizeof words);
}

TRecordHeadCheck CheckRecordHead(const TRecordHead& head, int formatValue, uint64_t bytesAfterHead) {
  if (long(head.fLength) < MinimumRecordLength(formatValue) || head.fLength > 0x7FFFFFFFu)
    return TRecordHeadCheck::kTooShort;
  if (uint64_t(head.fLength) - kRecordHeadSize > bytesAfterHead) return TRecordHeadCheck::kPastEndOfFile;
  if (head.fMarker != kRecordContinues && head.fMarker != kRecordEndsList) return TRecordHeadCheck::kBadMarker;
  return TRecordHeadCheck::kSound;
}

TNativeRecognition RecognizeNativeDocument(const uint8_t* bytes, size_t available, uint64_t fileSize,
                                           bool otherFormatClaims) {
  TNativeRecognition r;
  if (!bytes || available < size_t(kRecognitionBytes) || fileSize < uint64_t(kRecognitionBytes)) return r;
  const uint32_t length = BigEndian32(bytes);
  const uint16_t type16 = BigEndian16(bytes + 12);
  const uint8_t type = bytes[13];
  const int16_t value = int16_t(BigEndian16(bytes + 54));
  // The product name: zero-terminated within the 12 bytes of its field.
  const char* name = reinterpret_cast<const char*>(bytes + 58);
  const bool nameMatches = strnlen(name, 12) < 12 && std::strcmp(name, kNativeProductName) == 0;

  for (const TFormatRow& row : kFormats) {
    if (length != uint32_t(row.headerNodeLength) || fileSize <= uint64_t(length) || value != row.value) continue;
    bool typeMatches = false;
    if (row.value <= kFormatValue61) typeMatches = type16 == 32;
    else if (row.value == kFormatValue88) typeMatches = type == 32;
    else typeMatches = type == 32 && nameMatches;
    if (!typeMatches) continue;
    r.fResult = 1;
    r.fFormatValue = row.value;
    r.fKindCode = row.kindCode;
    if (row.value >= kFormatValue111) r.fTextEncoding = bytes[kFileTextEncodingOffset];
    if (row.value >= kFormatValue147 && available >= size_t(kFileViewSwitchWordOffset + 4)) {
      r.fHasViewSwitchWord = true;
      std::memcpy(&r.fViewSwitchWord, bytes + kFileViewSwitchWordOffset, 4);
    }
    return r;
  }
  if (!otherFormatClaims && value >= 47 && value <= 161) {
    r.fResult = 2;
    r.fFormatValue = value;
    r.fKindCode = 52;
  }
  return r;
}
