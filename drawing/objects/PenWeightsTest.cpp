#include "drawing/objects/PenWeights.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/ViewMetrics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(PenWeights, RescalingAndWhoRescales) {
  EXPECT_EQ(RescaleLineWeight(0, 1.0), 1);  // a weight of 0 draws at 1
  EXPECT_EQ(RescaleLineWeight(14, 2.0), 7);
  EXPECT_EQ(RescaleLineWeight(15, 2.0), 8);  // half rounds up
  EXPECT_EQ(RescaleLineWeight(255, 0.5), 255);
  EXPECT_EQ(RescaleLineWeight(10, 0), 10);
  for (int kind : {8, 9, 16, 18}) EXPECT_TRUE(RescalesLineWeight(kind, false)) << kind;
  for (int kind : {2, 7, 17, 19}) EXPECT_FALSE(RescalesLineWeight(kind, false)) << kind;
  EXPECT_TRUE(RescalesLineWeight(2, true));

  EXPECT_TRUE(SendsLineWidthComment(8, false));
  EXPECT_FALSE(SendsLineWidthComment(8, true));
  EXPECT_TRUE(SendsLineWidthComment(17, true));
  EXPECT_FALSE(SendsLineWidthComment(12, false));
  EXPECT_FALSE(SendsLineWidthComment(2, false));
}

TEST(PenWeights, LineWidthCommentValues) {
  struct Case {
    int weight;
    double resolution;
    int pixels;
    bool sent;
    int16_t numerator, denominator;
  } cases[] = {
      {14, 72, 1, true, 126, 125},    // 1008 / 1000 reduced by 2, 2, 2
      {7, 300, 2, true, 21, 20},      // 2100 / 2000
      {7, 2001, 2, false, 0, 0},      // resolution too high
      {7, 300, 0, false, 0, 0},       // no pixels
      {251, 997, 250, true, 128, 128},  // no small common factors: the 128ths form
      {1, 72, 200, false, 0, 0},      // too thin for the 128ths form
  };
  for (const Case& c : cases) {
    int16_t n = 0, d = 0;
    EXPECT_EQ(LineWidthCommentValues(c.weight, c.resolution, c.pixels, &n, &d), c.sent) << c.weight;
    if (!c.sent) continue;
    EXPECT_EQ(n, c.numerator) << c.weight;
    EXPECT_EQ(d, c.denominator) << c.weight;
  }
}

class CommentPad : public TRecordingDrawPad {
 public:
  void PictureComment(int16_t kind, int16_t size, const void* data) override {
    std::vector<int16_t> v(size_t(size) / 2);
    std::memcpy(v.data(), data, size_t(size));
    comments.push_back({kind, v});
  }
  struct Comment {
    int16_t kind;
    std::vector<int16_t> values;
  };
  std::vector<Comment> comments;
};

TEST(PenWeights, TheCommentReachesThePad) {
  int16_t table[kLineWeightPixelTableSize];
  std::memcpy(table, LineWeightPixelTable, sizeof table);
  int16_t widths[kLineWeightPixelTableSize] = {};
  widths[14] = 1;
  SetLineWeightPixelTable(widths);
  CommentPad pad;
  SendLineWidthComment(&pad, 14);
  SendLineWidthComment(&pad, 15);  // 0 pixels: nothing
  SendLineWidthComment(nullptr, 14);
  ASSERT_EQ(pad.comments.size(), 1u);
  EXPECT_EQ(pad.comments[0].kind, kLineWidthComment);
  EXPECT_EQ(pad.comments[0].values, (std::vector<int16_t>{126, 125}));
  SetLineWeightPixelTable(table);
}

TEST(PenWeights, UnzoomedPenPixels) {
  EXPECT_EQ(UnzoomedPenPixels(72, 14), 1);
  EXPECT_EQ(UnzoomedPenPixels(300, 5), 2);  // 1.5 rounds away from zero
  EXPECT_EQ(UnzoomedPenPixels(72, 1), 1);   // 0 becomes 1
  EXPECT_EQ(UnzoomedPenPixels(1e9, 255), 32767);
}

}  // namespace
