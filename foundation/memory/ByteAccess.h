// Reading and writing fixed-size fields at byte offsets of records kept in
// blocks (no alignment assumed), and reversing the bytes of a field in place
// for records stored in the other byte order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

template <class T, class Offset>
T LoadAt(const void* block, Offset at) {
  T v;
  std::memcpy(&v, static_cast<const char*>(block) + at, sizeof v);
  return v;
}

template <class T, class Offset>
void StoreAt(void* block, Offset at, T v) {
  std::memcpy(static_cast<char*>(block) + at, &v, sizeof v);
}

inline void ReverseBytes(void* field, std::size_t size) {
  auto* b = static_cast<unsigned char*>(field);
  std::reverse(b, b + size);
}
