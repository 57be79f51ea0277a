#include "foundation/platform/IconImages.h"

#include "foundation/platform/testing/ScratchResourceFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Filled(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

void Put16(std::vector<uint8_t>& d, size_t at, int v) {
  d[at] = uint8_t(v >> 8);
  d[at + 1] = uint8_t(v);
}

// A colour table of n entries, entry i grey level i.
std::vector<uint8_t> ColorTable(int n) {
  std::vector<uint8_t> d(8 + 8 * size_t(n), 0);
  Put16(d, 6, n - 1);
  for (int i = 0; i < n; ++i) {
    Put16(d, 8 + 8 * size_t(i), i);
    for (int c = 0; c < 3; ++c) Put16(d, 10 + 8 * size_t(i) + 2 * size_t(c), i * 257);
  }
  return d;
}

// A colour icon of the depth, w × h, with a 32 × 32 mask when asked.
std::vector<uint8_t> ColorIcon(int w, int h, int depth, bool mask32) {
  std::vector<uint8_t> d(82, 0);
  const int rowBytes = (w * depth + 15) / 16 * 2;
  Put16(d, 4, 0x8000 | rowBytes);
  Put16(d, 10, h);
  Put16(d, 12, w);
  Put16(d, 32, depth);
  const int maskRows = mask32 ? 32 : h, maskRowBytes = mask32 ? 4 : 0;
  Put16(d, 54, maskRowBytes);
  Put16(d, 60, maskRows);
  Put16(d, 62, mask32 ? 32 : 0);
  d.insert(d.end(), size_t(maskRowBytes * maskRows), 0xFF);
  const std::vector<uint8_t> table = ColorTable(depth <= 8 ? 4 : 1);
  d.insert(d.end(), table.begin(), table.end());
  d.insert(d.end(), size_t(rowBytes * h), 0x01);
  return d;
}

class IconImages : public ::testing::Test {
 protected:
  void Add(const char (&type)[5], int16_t id, const std::vector<uint8_t>& data) { fFile.Add(type, id, data); }
  ScratchResourceFile fFile;
};

TEST_F(IconImages, KindsDescribeTheirPixelsAndMasks) {
  Add("ICN#", 200, Filled(256, 0x0F));
  Add("ICON", 201, Filled(128, 0xF0));
  Add("SICN", 202, Filled(64, 0x33));
  Add("SICN", 203, Filled(32, 0x44));
  Add("SICN", 204, Filled(48, 0x44));
  Add("ics#", 205, Filled(64, 0x55));
  Add("icl8", 206, Filled(1024, 3));
  Add("ICN#", 206, Filled(256, 0xFF));
  Add("icl8", 207, Filled(1024, 3));  // no mask
  Add("clut", kIconColorTableId, ColorTable(256));
  struct Case {
    short id;
    int kind;
    bool ok;
    int16_t width, depth, rowBytes;
    bool mask;
    long maskOffset;  // from the pixels
  } cases[] = {
      {200, kImageLargeWithMask, true, 32, 1, 4, true, 128},
      {201, kImageLarge1, true, 32, 1, 4, false, 0},
      {202, kImageSmallList, true, 16, 1, 2, true, 32},
      {203, kImageSmallList, true, 16, 1, 2, true, 0},  // a 32-byte list is its own mask
      {204, kImageSmallList, false, 0, 0, 0, false, 0},
      {205, kImageSmallWithMask, true, 16, 1, 2, true, 32},
      {206, kImageLarge8WithMask, true, 32, 8, 32, true, 0},
      {207, kImageLarge8WithMask, false, 0, 0, 0, false, 0},
      {208, kImageLarge1, false, 0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    TKVImage image;
    EXPECT_EQ(image.SetFromResource(c.id, c.kind), c.ok) << c.id;
    TImagePixels pixels, mask;
    if (!c.ok) {
      EXPECT_EQ(image.Kind(), kImageEmpty) << c.id;
      EXPECT_FALSE(image.GetPixels(&pixels));
      continue;
    }
    ASSERT_TRUE(image.GetPixels(&pixels)) << c.id;
    EXPECT_EQ(pixels.width, c.width) << c.id;
    EXPECT_EQ(pixels.depth, c.depth) << c.id;
    EXPECT_EQ(pixels.rowBytes, c.rowBytes) << c.id;
    EXPECT_EQ(image.GetMask(&mask), c.mask) << c.id;
    if (c.mask && c.kind != kImageLarge8WithMask) {
      EXPECT_EQ(mask.bits - pixels.bits, c.maskOffset) << c.id;
    }
    if (c.depth == 1) {
      EXPECT_EQ(pixels.palette.count, 2);
      EXPECT_EQ(pixels.palette.rgb[0][0], 255);  // white, then black
      EXPECT_EQ(pixels.palette.rgb[1][0], 0);
    } else {
      EXPECT_EQ(pixels.palette.count, 256);
      EXPECT_EQ(pixels.palette.rgb[200][1], 200);
    }
    EXPECT_EQ(image.ResourceId(), c.id);
  }
}

TEST_F(IconImages, ColourIconsAreCheckedAgainstTheirSize) {
  Add("cicn", 300, ColorIcon(16, 16, 8, true));
  Add("cicn", 301, ColorIcon(32, 32, 32, false));
  std::vector<uint8_t> cut = ColorIcon(16, 16, 8, true);
  cut.resize(cut.size() - 1);
  Add("cicn", 302, cut);
  std::vector<uint8_t> oddDepth = ColorIcon(16, 16, 8, false);
  Put16(oddDepth, 32, 3);
  Add("cicn", 303, oddDepth);
  std::vector<uint8_t> hugeTable = ColorIcon(16, 16, 8, false);
  Put16(hugeTable, 82 + 6, 0x7FFF);  // entries far past the data
  Add("cicn", 304, hugeTable);
  Add("cicn", 305, std::vector<uint8_t>(40, 0));

  TKVImage image;
  ASSERT_TRUE(image.SetFromResource(300, kImageColorIcon));
  TImagePixels pixels, mask;
  ASSERT_TRUE(image.GetPixels(&pixels));
  EXPECT_EQ(pixels.width, 16);
  EXPECT_EQ(pixels.depth, 8);
  EXPECT_EQ(pixels.palette.count, 4);
  EXPECT_EQ(pixels.bits[0], 0x01);
  ASSERT_TRUE(image.GetMask(&mask));
  EXPECT_EQ(mask.width, 32);
  EXPECT_EQ(mask.bits[0], 0xFF);

  ASSERT_TRUE(image.SetFromResource(301, kImageColorIcon));
  EXPECT_FALSE(image.GetMask(&mask));  // no 32 × 32 mask and more than one bit
  ASSERT_TRUE(image.GetPixels(&pixels));
  EXPECT_EQ(pixels.depth, 32);
  EXPECT_EQ(pixels.rowBytes, 128);

  for (short id : {302, 303, 304, 305, 306}) {
    EXPECT_FALSE(image.SetFromResource(id, kImageColorIcon)) << id;
    EXPECT_EQ(image.Kind(), kImageEmpty);
  }
}

TEST(IconImagesPixels, BuffersHandlesAndAlignment) {
  const uint8_t bits[4] = {1, 2, 3, 4};
  TImagePalette palette;
  palette.count = 300;  // more than a palette holds
  TKVImage image;
  EXPECT_FALSE(image.SetFromPixels(nullptr, 2, 2, 8, 2, &palette));
  EXPECT_FALSE(image.SetFromPixels(bits, 2, 2, 8, 1, &palette));  // rows too short
  ASSERT_TRUE(image.SetFromPixels(bits, 2, 2, 8, 2, &palette));
  TImagePixels pixels;
  ASSERT_TRUE(image.GetPixels(&pixels));
  EXPECT_NE(pixels.bits, bits);  // a copy
  EXPECT_EQ(pixels.bits[3], 4);
  EXPECT_EQ(pixels.palette.count, 256);
  EXPECT_FALSE(image.GetMask(&pixels));

  // Only the 8-bit kinds take handles; others leave them with the caller.
  Handle icon = NewHandleClear(1024), mask = NewHandleClear(256);
  EXPECT_FALSE(image.SetFromHandles(icon, mask, kImageLarge1));
  EXPECT_EQ(image.Kind(), kImageEmpty);
  DisposeHandle(icon);
  DisposeHandle(mask);

  AlignedRect r;
  AlignRect(&r, 32, 24, 16, 16, 36);
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 4);
  AlignRect(&r, 32, 24, 16, 16, 0x10 | 2);
  EXPECT_EQ(r.left, 16);
  EXPECT_EQ(r.top, 8);
  AlignRect(&r, 32, 24, 16, 16, 0);
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 16);

  TImagePalette fromTable;
  EXPECT_FALSE(PaletteFromColorTable(bits, 4, &fromTable));
}

}  // namespace
