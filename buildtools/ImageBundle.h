// The program's small images as text, and the image bundle made of them at
// build time.
//
// An image text holds images drawn as rows of characters:
//
//   # a comment (between images only)
//   image 10999 16 14          (id, width, height)
//     color . 00000000         (a character and its RRGGBBAA colour)
//     color # 404040FF
//     ....##..........         (height rows of width characters)
//   end
//
// The bundle ("Icons.dat"), every number big-endian: a 32-bit tag, a 16-bit
// entry count, then per image its 16-bit id, the 16-bit size of its whole
// PNG file and that file without its 8-byte signature and the last 8 bytes
// of its end chunk (which the reader puts back).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TBundleImage {
  int16_t id = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgba;  // row by row, 0xRRGGBBAA
};

// Reads the images of a text; false with a message naming the file and the
// line at the first error.
bool ReadImageText(const std::string& text, const std::string& fileName, std::vector<TBundleImage>* out,
                   std::string* error);

// A PNG file of the image: 8-bit RGBA, one IDAT chunk.
std::vector<uint8_t> EncodePNG(const TBundleImage& image);

// The largest PNG file a bundle entry may hold.
constexpr size_t kBundlePNGMaximum = 16384;
constexpr uint32_t kBundleTag = 0x504E4249;  // 'PNBI'

// The bundle of the images; false with a message when two images share an
// id or one does not fit an entry.
bool MakeImageBundle(const std::vector<TBundleImage>& images, std::vector<uint8_t>* out, std::string* error);
