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

// A field read or written byte-reversed when `reversed` is set: in a record
// still waiting in the other byte order, or a big-endian field.
template <class T, class Offset>
T LoadOrdered(const void* block, Offset at, bool reversed) {
  T v = LoadAt<T>(block, at);
  if (reversed) ReverseBytes(&v, sizeof v);
  return v;
}

template <class T, class Offset>
void StoreOrdered(void* block, Offset at, T v, bool reversed) {
  if (reversed) ReverseBytes(&v, sizeof v);
  StoreAt<T>(block, at, v);
}
