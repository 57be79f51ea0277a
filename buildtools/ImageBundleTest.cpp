#include "buildtools/ImageBundle.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint32_t Read32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

const char* const kTwoImages =
    "# two images\n"
    "image 10 3 2\n"
    "  color . 00000000\n"
    "  color # FF0000FF\n"
    "  #.#\n"
    "  .#.\n"
    "end\n"
    "\n"
    "image 11 1 1\n"
    "  color x 00FF0080\n"
    "  x\n"
    "end\n";

TEST(ImageBundle, ImageTextsGiveTheirPixels) {
  std::vector<TBundleImage> images;
  std::string error;
  ASSERT_TRUE(ReadImageText(kTwoImages, "a.itext", &images, &error)) << error;
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].id, 10);
  EXPECT_EQ(images[0].width, 3);
  EXPECT_EQ(images[0].rgba, (std::vector<uint32_t>{0xFF0000FF, 0, 0xFF0000FF, 0, 0xFF0000FF, 0}));
  EXPECT_EQ(images[1].rgba, std::vector<uint32_t>{0x00FF0080});
}

TEST(ImageBundle, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"picture 1 2 2\n", "a.itext:1: expected: image ID WIDTH HEIGHT"},
      {"image 0 2 2\n", "a.itext:1: image id or size out of range"},
      {"image 1 2 1\n  color . 0000\n", "a.itext:2: expected: color C RRGGBBAA"},
      {"image 1 2 1\n  color . 00000000\n  ...\n", "a.itext:3: a row of 2 characters expected"},
      {"image 1 2 1\n  .x\n", "a.itext:2: no color for '.'"},
      {"image 1 1 2\n  color . 00000000\n  .\nend\n", "a.itext:4: image 1 has too few rows"},
      {"image 1 1 1\n  color . 00000000\n  .\n", "a.itext:3: image 1 has no end"},
  };
  for (const Case& c : cases) {
    std::vector<TBundleImage> images;
    std::string error;
    EXPECT_FALSE(ReadImageText(c.text, "a.itext", &images, &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(ImageBundle, PNGFilesAreSoundAndTheBundleStoresThemTrimmed) {
  std::vector<TBundleImage> images;
  ASSERT_TRUE(ReadImageText(kTwoImages, "a.itext", &images, nullptr));
  const std::vector<uint8_t> png = EncodePNG(images[0]);
  ASSERT_GT(png.size(), 57u);
  const std::vector<uint8_t> signature{137, 80, 78, 71, 13, 10, 26, 10};
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), signature);
  // Every chunk's CRC covers its type and data; the IDAT inflates to the rows.
  std::vector<uint8_t> raw;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = Read32(png, at);
    const std::string type(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
    EXPECT_EQ(uint32_t(crc32(0L, png.data() + at + 4, uInt(length + 4))), Read32(png, at + 8 + length)) << type;
    if (type == "IDAT") {
      raw.resize(2 * (1 + 3 * 4));  // two rows of a filter byte and three pixels
      uLongf size = uLongf(raw.size());
      ASSERT_EQ(uncompress(raw.data(), &size, png.data() + at + 8, length), Z_OK);
      EXPECT_EQ(size, raw.size());
    }
    at += 12 + length;
  }
  EXPECT_EQ(raw[0], 0);  // no filter
  EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 1, raw.begin() + 5), (std::vector<uint8_t>{0xFF, 0, 0, 0xFF}));

  std::vector<uint8_t> bundle;
  std::string error;
  ASSERT_TRUE(MakeImageBundle(images, &bundle, &error)) << error;
  EXPECT_EQ(Read32(bundle, 0), kBundleTag);
  EXPECT_EQ(bundle[4] << 8 | bundle[5], 2);
  EXPECT_EQ(bundle[6] << 8 | bundle[7], 10);
  const size_t size = size_t(bundle[8] << 8 | bundle[9]);
  EXPECT_EQ(size, png.size());
  // The entry is the file without its signature and the end chunk's type and CRC.
  EXPECT_EQ(std::vector<uint8_t>(bundle.begin() + 10, bundle.begin() + 10 + long(size) - 16),
            std::vector<uint8_t>(png.begin() + 8, png.end() - 8));
  EXPECT_EQ(bundle[10 + size - 16] << 8 | bundle[11 + size - 16], 11);
}

TEST(ImageBundle, DuplicatesAndOversizedImagesAreRefused) {
  std::vector<TBundleImage> images;
  ASSERT_TRUE(ReadImageText(kTwoImages, "a.itext", &images, nullptr));
  images.push_back(images[1]);
  std::vector<uint8_t> bundle;
  std::string error;
  EXPECT_FALSE(MakeImageBundle(images, &bundle, &error));
  EXPECT_EQ(error, "image 11 is defined twice");
  // Noise does not compress: 128 x 128 random pixels pass 16,384 bytes.
  TBundleImage noise{12, 128, 128, {}};
  uint32_t seed = 1;
  for (int i = 0; i < 128 * 128; ++i) noise.rgba.push_back(seed = seed * 1664525u + 1013904223u);
  EXPECT_FALSE(MakeImageBundle({noise}, &bundle, &error));
  EXPECT_EQ(error, "image 12 is too large for the bundle");
}

}  // namespace
