// The runs DIB scanners find: blank pixels by depth, clipping, the ink's
// bounds, and the one-pixel-high images a pad receives.
#include "drawing/drawpad/DIBScanners.h"

#include "drawing/drawpad/RecordingDrawPad.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the runs it is handed.
class RunRecorder : public DIBScanner {
 public:
  explicit RunRecorder(bool alpha = false) : DIBScanner(alpha) {}
  struct Emitted {
    Run run;
    Rect32 destination;
  };
  std::vector<Emitted> runs;
  int stopAfter = -1;

 protected:
  bool EmitRun(const Run& run, const Rect32& d) override {
    runs.push_back({run, d});
    return stopAfter < 0 || int(runs.size()) < stopAfter;
  }
};

// A 24-bit row: 'w' white, 'k' black.
std::vector<uint8_t> Row24(const char* pixels, int rowBytes) {
  std::vector<uint8_t> row(size_t(rowBytes), 0);
  for (int i = 0; pixels[i]; ++i) {
    const uint8_t v = pixels[i] == 'w' ? 255 : 0;
    row[size_t(3 * i)] = row[size_t(3 * i + 1)] = row[size_t(3 * i + 2)] = v;
  }
  return row;
}

TEST(DIBScanners, RunsOfARowEndAtBlankPixelsAndAtTheRowsEnd) {
  const auto bits = Row24("wkkwk", 16);
  RunRecorder s;
  ASSERT_TRUE(s.Begin(bits.data(), 24, 5, 1, 16, nullptr, 0));
  ASSERT_TRUE(s.Scan(Rect32{0, 0, 1, 10}));
  ASSERT_EQ(s.runs.size(), 2u);
  EXPECT_EQ(s.runs[0].run.first, 1);
  EXPECT_EQ(s.runs[0].run.end, 3);
  EXPECT_EQ(s.runs[0].destination, (Rect32{0, 2, 1, 6}));
  EXPECT_EQ(s.runs[1].run.first, 4);
  EXPECT_EQ(s.runs[1].run.end, 5);
  EXPECT_EQ(s.runs[1].destination.right, 10);  // the last pixel's right edge
}

TEST(DIBScanners, WhiteOnlyEmitsNothingAndHasNoBounds) {
  const auto bits = Row24("wwww", 12);
  BoundsDIBScanner s;
  ASSERT_TRUE(s.Begin(bits.data(), 24, 4, 1, 12, nullptr, 0));
  Rect32 bounds{1, 1, 2, 2};
  EXPECT_TRUE(s.GetBounds(&bounds));
  EXPECT_EQ(bounds, (Rect32{0, 0, 0, 0}));
}

TEST(DIBScanners, BoundsAreTheInksExtentInPixels) {
  std::vector<uint8_t> bits;
  for (const char* row : {"wwww", "wkww", "wwkw"}) {
    const auto r = Row24(row, 12);
    bits.insert(bits.end(), r.begin(), r.end());
  }
  BoundsDIBScanner s;
  ASSERT_TRUE(s.Begin(bits.data(), 24, 4, 3, 12, nullptr, 0));
  Rect32 bounds;
  EXPECT_TRUE(s.GetBounds(&bounds));
  EXPECT_EQ(bounds, (Rect32{1, 1, 3, 3}));
}

TEST(DIBScanners, AClipKeepsRunsToItsPart) {
  const auto bits = Row24("kkkk", 12);
  RunRecorder s;
  ASSERT_TRUE(s.Begin(bits.data(), 24, 4, 1, 12, nullptr, 0));
  s.SetClip(Rect32{0, 0, 1, 20});  // the left half of a 40-pixel destination
  ASSERT_TRUE(s.Scan(Rect32{0, 0, 1, 40}));
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0].run.first, 0);
  EXPECT_EQ(s.runs[0].run.end, 2);
  // Rows wholly outside the clip are passed over.
  s.runs.clear();
  s.SetClip(Rect32{5, 0, 9, 40});
  ASSERT_TRUE(s.Scan(Rect32{0, 0, 1, 40}));
  EXPECT_TRUE(s.runs.empty());
}

TEST(DIBScanners, BlankPixelsByDepth) {
  // 8 bits: index 3 is white in the table.
  TColorTableEntry table[4] = {{0, 0, 0}, {65535, 0, 0}, {0, 0, 65535}, {65535, 65535, 65535}};
  const uint8_t indexed[4] = {3, 1, 3, 2};
  RunRecorder s8;
  ASSERT_TRUE(s8.Begin(indexed, 8, 4, 1, 4, table, 4));
  EXPECT_EQ(s8.WhiteIndices(), (std::vector<int>{3}));
  s8.Scan(Rect32{0, 0, 1, 4});
  ASSERT_EQ(s8.runs.size(), 2u);
  EXPECT_EQ(s8.runs[0].run.first, 1);
  EXPECT_EQ(s8.runs[1].run.first, 3);
  // 32 bits with alpha: a zero top byte is blank; without: white is.
  const uint32_t argb[2] = {0x00FFFFFF & 0x00123456, 0xFFFFFFFF};
  RunRecorder alpha(true), plain(false);
  ASSERT_TRUE(alpha.Begin(argb, 32, 2, 1, 8, nullptr, 0));
  ASSERT_TRUE(plain.Begin(argb, 32, 2, 1, 8, nullptr, 0));
  alpha.Scan(Rect32{0, 0, 1, 2});
  plain.Scan(Rect32{0, 0, 1, 2});
  ASSERT_EQ(alpha.runs.size(), 1u);
  EXPECT_EQ(alpha.runs[0].run.first, 1);
  ASSERT_EQ(plain.runs.size(), 1u);
  EXPECT_EQ(plain.runs[0].run.first, 0);
  EXPECT_EQ(plain.runs[0].run.end, 1);
  // 16 bits without alpha: the low 15 bits set are white.
  const uint16_t rgb555[2] = {0x7FFF, 0x001F};
  RunRecorder s16;
  ASSERT_TRUE(s16.Begin(rgb555, 16, 2, 1, 4, nullptr, 0));
  s16.Scan(Rect32{0, 0, 1, 2});
  ASSERT_EQ(s16.runs.size(), 1u);
  EXPECT_EQ(s16.runs[0].run.first, 1);
}

TEST(DIBScanners, InvalidBitmapsAndStoppedScans) {
  const uint8_t bits[16] = {};
  RunRecorder s;
  EXPECT_FALSE(s.Begin(bits, 24, 4, 1, 10, nullptr, 0));  // row bytes not a multiple of 4
  EXPECT_FALSE(s.Scan(Rect32{0, 0, 1, 4}));
  EXPECT_FALSE(s.Begin(bits, 8, 4, 1, 4, nullptr, 0));   // no colour table
  EXPECT_FALSE(s.Begin(bits, 24, 0, 1, 4, nullptr, 0));
  EXPECT_FALSE(s.Begin(nullptr, 24, 1, 1, 4, nullptr, 0));
  EXPECT_FALSE(s.Begin(bits, 12, 1, 1, 4, nullptr, 0));
  const auto row = Row24("kwkwk", 16);
  ASSERT_TRUE(s.Begin(row.data(), 24, 5, 1, 16, nullptr, 0));
  s.stopAfter = 1;
  EXPECT_FALSE(s.Scan(Rect32{0, 0, 1, 5}));
  EXPECT_EQ(s.runs.size(), 1u);
}

TEST(DIBScanners, APadReceivesEachRunAsOneRowImage) {
  TRecordingDrawPad pad;
  const auto bits = Row24("wkkw", 12);
  DrawPadDIBScanner s(&pad, false);
  ASSERT_TRUE(s.BeginWithTable(bits.data(), 24, 4, 1, 12, nullptr, 0));
  // The recording pad draws no images: the scan stops at the first run it
  // refuses, having handed it over.
  EXPECT_FALSE(s.Scan(Rect32{0, 0, 2, 8}));
}

}  // namespace
