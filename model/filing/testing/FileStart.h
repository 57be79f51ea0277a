// Test support: the first bytes of a native file as the recognition reads
// them, written field by field.
#pragma once

#include "model/filing/format/NativeFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace filingtesting {

inline void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 24);
  b[at + 1] = uint8_t(v >> 16);
  b[at + 2] = uint8_t(v >> 8);
  b[at + 3] = uint8_t(v);
}

inline void PutBE16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// `size` bytes (at least the recognition's), zero but for the header word at
// 0, node type 32 at byte 13, the format value at 54, the product name at 58
// and the text encoding at 79.
inline std::vector<uint8_t> NativeFileStart(uint32_t word0, int16_t format, uint8_t encoding,
                                            size_t size = kRecognitionBytes, const char* name = kNativeProductName) {
  std::vector<uint8_t> b(size, 0);
  PutBE32(b, 0, word0);
  b[13] = 32;
  PutBE16(b, 54, uint16_t(format));
  std::memcpy(&b[58], name, std::strlen(name));
  b[79] = encoding;
  return b;
}

}  // namespace filingtesting
