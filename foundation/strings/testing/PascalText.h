// Test support: length-prefixed texts made from and read back into strings.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstring>
#include <string>

// A length-prefixed copy of a text of at most 255 bytes.
struct TestPStr {
  explicit TestPStr(const std::string& s) {
    bytes[0] = static_cast<unsigned char>(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  Str255 bytes = {};
};

inline std::string TextOfPStr(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
