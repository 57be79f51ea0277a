// PostScript image blocks: number forms, ASCII85 data, mask and image
// writers, and the PostScript DIB scanner writing its runs into the
// PostScript output file.
#include "drawing/postscript/PSImageOutput.h"

#include "drawing/drawpad/DIBScanners.h"
#include "drawing/objects/PostScriptComments.h"
#include "foundation/memory/TextOutput.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the text written while it is the current output.
class RecordingOutput : public TTextOutput {
 public:
  RecordingOutput() : fSaved(GetCurrentTextOutput()) { SetCurrentTextOutput(this); }
  ~RecordingOutput() override { SetCurrentTextOutput(fSaved); }
  bool Write(std::string_view t) override {
    text.append(t);
    return true;
  }
  std::string text;

 private:
  TTextOutput* fSaved;
};

std::string Encode85(const std::vector<uint8_t>& bytes) {
  RecordingOutput out;
  PixelEncodingASCII85 e;
  e.Reset();
  for (uint8_t b : bytes) e.PutByte(b);
  e.Finish();
  return out.text;
}

// The bytes of the ASCII85 data between "filter\r\n>>\r\nimage\r\n" and "~>".
std::vector<uint8_t> Decode85(const std::string& block) {
  std::vector<uint8_t> out;
  size_t start = block.find("image\r\n");
  size_t end = block.find("~>");
  if (start == std::string::npos || end == std::string::npos) return out;
  uint32_t group = 0;
  int n = 0;
  for (size_t i = start + 7; i < end; ++i) {
    const char c = block[i];
    if (c == '\r' || c == '\n') continue;
    if (c == 'z') {
      out.insert(out.end(), 4, 0);
      continue;
    }
    group = group * 85 + uint32_t(c - '!');
    if (++n == 5) {
      for (int k = 3; k >= 0; --k) out.push_back(uint8_t(group >> (8 * k)));
      group = 0;
      n = 0;
    }
  }
  if (n > 0) {
    const int pending = n - 1;
    for (int k = n; k < 5; ++k) group = group * 85 + 84;
    for (int k = 0; k < pending; ++k) out.push_back(uint8_t(group >> (8 * (3 - k))));
  }
  return out;
}

}  // namespace

TEST(PSImageOutput, NumberForms) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  for (const Case& c : {Case{2.5, 3, "2.5"}, Case{3.0, 3, "3"}, Case{-0.125, 3, "-0.125"}, Case{-0.0001, 3, "0"},
                        Case{1.0 / 3, 6, "0.333333"}, Case{120, 6, "120"}}) {
    EXPECT_EQ(PSRealText(c.value, c.decimals), c.text) << c.value;
  }
  RecordingOutput out;
  PSWriteMatrix(5, 0, 0, -1, 0, 1);
  PSWriteHexByte(0xAB);
  PSWriteInt(-7);
  EXPECT_EQ(out.text, "[5 0 0 -1 0 1 ]AB-7 ");
}

TEST(PSImageOutput, ASCII85Groups) {
  EXPECT_EQ(Encode85({0, 0, 0, 0}), "z~>\r\n");
  EXPECT_EQ(Encode85({0, 0, 0, 1}), "!!!!\"~>\r\n");
  // One pending byte gives two characters.
  EXPECT_EQ(Encode85({255}), "rr~>\r\n");
  // Lines end once 80 characters are out.
  const std::string sixteen = Encode85(std::vector<uint8_t>(64, 1));
  EXPECT_EQ(sixteen.find("\r\n"), 80u);
  EXPECT_EQ(Decode85("image\r\n" + Encode85({9, 8, 7, 6, 5, 0, 0, 0, 0, 3})),
            (std::vector<uint8_t>{9, 8, 7, 6, 5, 0, 0, 0, 0, 3}));
}

TEST(PSImageOutput, MaskRowBytesAndPadding) {
  const uint8_t bits[3 * 34] = {0x12, 0x34, 0, 0, 0xAB, 0xCD};
  const Rect32 d{0, 0, 10, 10};
  for (int rowBytes : {1, 35}) {
    RecordingOutput out;
    EXPECT_FALSE(PSWriteImageMask(bits, rowBytes, 10, 3, false, {}, d, true)) << rowBytes;
    EXPECT_TRUE(out.text.empty());
  }
  RecordingOutput wide;
  EXPECT_TRUE(PSWriteImageMask(bits, 34, 10, 1, false, {}, d, true));
  RecordingOutput out;
  ASSERT_TRUE(PSWriteImageMask(bits, 2, 10, 3, true, TColorTableEntry{65535, 0, 0}, d, true));
  EXPECT_NE(out.text.find("1 0 0 setrgbcolor\r\n"), std::string::npos);
  EXPECT_NE(out.text.find("10 3 true [10 0 0 3 0 0 ]\n"), std::string::npos);
  // The last row first, then the padding to a multiple of 8 bytes.
  EXPECT_NE(out.text.find("imagemask\nABCD00001234" "0000\r\nend\n"), std::string::npos);
  EXPECT_EQ(out.text.rfind("%%EndDocument:\n"), out.text.size() - 15);
}

TEST(PSImageOutput, ImagePixelsByDepth) {
  {
    RecordingOutput out;
    const uint16_t pixel = 0x7FFF;
    const uint8_t padded[4] = {uint8_t(pixel), uint8_t(pixel >> 8)};
    ASSERT_TRUE(PSWriteImage(padded, 4, 16, nullptr, 0, Rect32{0, 0, 1, 1}, Rect32{0, 0, 4, 4}, true));
    EXPECT_EQ(Decode85(out.text), (std::vector<uint8_t>{31, 31, 31}));
    EXPECT_NE(out.text.find("/Decode [0 8.22581 0 8.22581 0 8.22581]"), std::string::npos);
    EXPECT_NE(out.text.find("/DeviceRGB setcolorspace<<\r\n"), std::string::npos);
  }
  {
    RecordingOutput out;
    // Two rows; the source rectangle takes the second pixel of the second.
    const uint8_t bgr[2 * 8] = {1, 1, 1, 2, 2, 2, 0, 0, 0x09, 0x09, 0x09, 0x10, 0x20, 0x30};
    ASSERT_TRUE(PSWriteImage(bgr, 8, 24, nullptr, 0, Rect32{1, 1, 2, 2}, Rect32{10, 20, 30, 60}, true));
    EXPECT_EQ(Decode85(out.text), (std::vector<uint8_t>{0x30, 0x20, 0x10}));
    EXPECT_NE(out.text.find("20 30 translate\r\n40 -20 scale\r\n"), std::string::npos);
    EXPECT_NE(out.text.find("/Width 1 /Height 1 \r\n"), std::string::npos);
    EXPECT_NE(out.text.find("/ImageMatrix [1 0 0 -1 0 1 ]\r\n"), std::string::npos);
    EXPECT_EQ(out.text.find("%%BeginDocument:\r\ngsave\r\n"), 0u);
  }
}

TEST(PSImageOutput, IndexedPaletteAndRefusals) {
  const TColorTableEntry table[4] = {{0xFF00, 0, 0}, {0, 0xFF00, 0}, {0, 0, 0xFF00}, {0x1200, 0x3400, 0x5600}};
  const uint8_t bits[4] = {0x1B};
  {
    RecordingOutput out;
    ASSERT_TRUE(PSWriteImage(bits, 4, 2, table, 4, Rect32{0, 0, 1, 4}, Rect32{0, 0, 1, 4}, true));
    EXPECT_NE(out.text.find("[/Indexed /DeviceRGB 3\r\n<\r\nFF0000 00FF00 0000FF 123456\r\n>\r\n] setcolorspace\r\n"),
              std::string::npos);
    EXPECT_EQ(Decode85(out.text), (std::vector<uint8_t>{0x1B}));
  }
  {
    // A short table: the missing entries are black, nothing is read past it.
    RecordingOutput out;
    ASSERT_TRUE(PSWriteImage(bits, 4, 2, table, 2, Rect32{0, 0, 1, 4}, Rect32{0, 0, 1, 4}, true));
    EXPECT_NE(out.text.find("FF0000 00FF00 000000 000000\r\n"), std::string::npos);
  }
  RecordingOutput out;
  EXPECT_FALSE(PSWriteImage(bits, 4, 8, nullptr, 0, Rect32{0, 0, 1, 1}, Rect32{0, 0, 1, 1}, true));
  EXPECT_FALSE(PSWriteImage(bits, 4, 12, nullptr, 0, Rect32{0, 0, 1, 1}, Rect32{0, 0, 1, 1}, true));
  EXPECT_FALSE(PSWriteImage(bits, 4, 24, nullptr, 0, Rect32{0, 0, 1, 1}, Rect32{}, true));
  EXPECT_FALSE(PSWriteImage(nullptr, 4, 24, nullptr, 0, Rect32{0, 0, 1, 1}, Rect32{0, 0, 1, 1}, true));
  EXPECT_TRUE(out.text.empty());
}

TEST(PSImageOutput, PageFlipUsesThePageState) {
  RecordingOutput out;
  PSPageState() = TPSPageState{792.7, 4};
  const uint8_t bgr[4] = {};
  ASSERT_TRUE(PSWriteImage(bgr, 4, 24, nullptr, 0, Rect32{0, 0, 1, 1}, Rect32{0, 0, 1, 1}, false));
  PSPageState() = TPSPageState{};
  EXPECT_NE(out.text.find("gsave\r\n0 792 translate\n0.25 -0.25 scale\n2 setlinecap\n"), std::string::npos);
}

TEST(PSDIBScanner, RunsGoToThePostScriptOutputFile) {
  // A 24-bit row white, black, black, white: one run of two pixels.
  uint8_t row[12] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255};
  row[3] = 0x10;  // blue of the first black pixel
  ASSERT_TRUE(OpenPSOutputFile());
  PSDIBScanner s(false, true);
  ASSERT_TRUE(s.Begin(row, 24, 4, 1, 12, nullptr, 0));
  EXPECT_FALSE(s.NeedsRowSection());
  EXPECT_TRUE(s.Scan(Rect32{0, 0, 2, 8}));
  Handle data = ClosePSOutputFile(false);
  ASSERT_TRUE(data);
  const std::string text(*data, size_t(GetHandleSize(data)));
  DisposeCommentData(&data);
  EXPECT_EQ(text.find("%%BeginDocument:"), 0u);
  EXPECT_EQ(text.find("%%BeginDocument:", 1), std::string::npos);
  EXPECT_NE(text.find("2 2 translate\r\n4 -2 scale\r\n"), std::string::npos);
  EXPECT_EQ(Decode85(text), (std::vector<uint8_t>{0, 0, 0x10, 0, 0, 0}));
}

TEST(PSDIBScanner, IndexedRunsAreWrittenAsColourRows) {
  // 4 bits a pixel, white at index 3: the run of indices 1, 2 starts inside
  // the first byte.
  const TColorTableEntry table[4] = {{0, 0, 0}, {0xAA00, 0, 0}, {0, 0xBB00, 0}, {0xFFFF, 0xFFFF, 0xFFFF}};
  const uint8_t bits[4] = {0x31, 0x23};
  RecordingOutput out;
  PSDIBScanner s(false, true);
  ASSERT_TRUE(s.Begin(bits, 4, 4, 1, 4, table, 4));
  EXPECT_TRUE(s.NeedsRowSection());
  EXPECT_TRUE(s.Scan(Rect32{0, 0, 1, 4}));
  EXPECT_NE(out.text.find("/Width 2 /Height 1"), std::string::npos);
  EXPECT_NE(out.text.find("/DeviceRGB setcolorspace"), std::string::npos);
  EXPECT_EQ(Decode85(out.text), (std::vector<uint8_t>{0xAA, 0, 0, 0, 0xBB, 0}));
}
