// A record laid out by hand, field by field, as the layout table of its
// format value gives it, in either byte order: the fixtures of the tests of
// older documents. A field marked as swapped is written in the file's byte
// order; one the layout does not swap (bytes, texts, words the layout keeps
// as they are) is written as it stands.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace filingtesting {

class TLaidOutRecord {
 public:
  TLaidOutRecord(long size, bool bigEndian) : fBytes(size_t(size), 0), fBigEndian(bigEndian) {}

  void U8(long at, uint8_t v) { fBytes.at(size_t(at)) = v; }
  void I16(long at, int16_t v, bool swapped = true) { Field(at, &v, 2, swapped); }
  void U16(long at, uint16_t v, bool swapped = true) { Field(at, &v, 2, swapped); }
  void I32(long at, int32_t v, bool swapped = true) { Field(at, &v, 4, swapped); }
  void U32(long at, uint32_t v, bool swapped = true) { Field(at, &v, 4, swapped); }
  void F64(long at, double v, bool swapped = true) { Field(at, &v, 8, swapped); }
  // An 80-bit extended real, from the machine's own long double.
  void Ext80(long at, long double v, bool swapped = true) {
    unsigned char b[16] = {};
    std::memcpy(b, &v, sizeof v < 16 ? sizeof v : 16);
    Field(at, b, 10, swapped);
  }
  // Four doubles: the empty rectangle.
  void EmptyRect(long at, bool swapped = true) {
    const double v[4] = {-1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308,
                         -1.7976931348623157e308};
    for (int i = 0; i < 4; ++i) F64(at + 8 * i, v[i], swapped);
  }
  // A length-prefixed text.
  void Text(long at, const char* text) {
    const size_t n = std::strlen(text);
    U8(at, uint8_t(n));
    std::memcpy(fBytes.data() + at + 1, text, n);
  }

  std::vector<uint8_t>& Bytes() { return fBytes; }
  bool BigEndian() const { return fBigEndian; }

 private:
  void Field(long at, const void* v, int width, bool swapped) {
    unsigned char b[16];
    std::memcpy(b, v, size_t(width));
    if (fBigEndian && swapped)
      for (int i = 0; i < width / 2; ++i) std::swap(b[i], b[width - 1 - i]);
    std::memcpy(fBytes.data() + at, b, size_t(width));
  }

  std::vector<uint8_t> fBytes;
  bool fBigEndian;
};

}  // namespace filingtesting
