#include "model/filing/convert/SharedOldSteps.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace {

Handle OldText(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t w, int32_t h, uint8_t just) {
  Handle r = NewHandleClear(64);
  const int32_t rect[4] = {top, left, bottom, right};
  std::memcpy(*r + 26, rect, 16);
  StoreAt<int32_t>(*r, 50, w);
  StoreAt<int32_t>(*r, 54, h);
  (*r)[60] = char(just);
  return r;
}

TEST(SharedOldSteps, OldTextBoxes) {
  Handle left = OldText(10, 0, 0, 40, 30, 4, 1);
  int32_t r[4];
  ASSERT_TRUE(OldTextBox(false, left, r));
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[2], 6);
  EXPECT_EQ(r[3], 30);
  Handle centred = OldText(10, 0, 0, 11, 5, 4, 2);
  ASSERT_TRUE(OldTextBox(false, centred, r));
  EXPECT_EQ(r[3], 7);
  EXPECT_EQ(r[1], 2);
  // Corners of an unturned box are its corners.
  int32_t corners[4][2];
  ASSERT_TRUE(OldTextBoxCorners(left, corners));
  EXPECT_NEAR(corners[3][0], corners[2][0], 1);
  Handle tooShort = NewHandleClear(40);
  EXPECT_FALSE(OldTextBox(false, tooShort, r));
  for (Handle h : {left, centred, tooShort}) DisposeHandle(h);
}

TEST(SharedOldSteps, PictureDataMovesIntoABlockOfItsOwn) {
  // A 208-byte node: no data.
  Handle bare = NewHandleClear(208);
  (*bare)[13] = 22;
  EXPECT_EQ(SplitPictureData(&bare, 162), 0);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(LoadAt<uint32_t>(*bare, 184), 0u);
  DisposeHandle(bare);
  // Format 4 with the long version mark at 218 (not at 214): data from 208.
  Handle four = NewHandleClear(240);
  const unsigned char mark[] = {0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00};
  std::memcpy(*four + 218, mark, sizeof mark);
  EXPECT_EQ(SplitPictureData(&four, 4), 0);
  Handle data = HandleFromId(LoadAt<uint32_t>(*four, 184));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(GetHandleSize(data), 32);
  EXPECT_EQ(std::memcmp(*data + 10, mark, sizeof mark), 0);
  DisposeHandle(data);
  DisposeHandle(four);
  // A node shorter than the fixed part is dropped.
  Handle shortNode = NewHandleClear(100);
  EXPECT_EQ(SplitPictureData(&shortNode, 162), -108);
  EXPECT_EQ(shortNode, nullptr);
}

TEST(SharedOldSteps, ArcWorkRecordAndViewReals) {
  unsigned char work[128] = {};
  InitArcWorkRecord(work);
  EXPECT_EQ(LoadAt<double>(work, 42), -DBL_MAX);
  EXPECT_EQ(LoadAt<double>(work, 50), DBL_MAX);
  EXPECT_EQ(LoadAt<double>(work, 120), 1e100);
  unsigned char view[80];
  for (int i = 0; i < 80; ++i) view[i] = uint8_t(i);
  unsigned char before[80];
  std::memcpy(before, view, 80);
  SwapOldViewReals(view, false);
  EXPECT_EQ(view[0], before[7]);
  EXPECT_EQ(view[8], before[8]);  // the last two bytes of a slot holding a double
  EXPECT_EQ(view[50], before[51]);
  SwapOldViewReals(view, false);
  EXPECT_EQ(std::memcmp(view, before, 80), 0);
}

}  // namespace
