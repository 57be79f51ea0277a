#include "model/filing/convert/OldLayoutRecords.h"

#include "foundation/memory/ByteAccess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OldLayoutRecords, SizesCountNegativeCountsAsNone) {
  EXPECT_EQ(PolylineSizeV111(-1), 80);
  EXPECT_EQ(PolylineSizeV111(2), 152);
  EXPECT_EQ(ClassIndexTableSize140(int16_t(0x8000)), 42);
  EXPECT_EQ(ClassIndexTableSize88(3), 46);
  EXPECT_EQ(Type88SizeV101(1), 128);
  EXPECT_EQ(NameBlockSize64(2), 130);
  EXPECT_EQ(MeshSizeV111(1), 168);
  EXPECT_EQ(OldTextSize(1, 2, 3), 96 + 2 + 28 + 12);
  EXPECT_EQ(SavedViewSizeV61(1, 0), 186);
  EXPECT_EQ(SavedViewSizeV61(0, 1), 184);
}

TEST(OldLayoutRecords, ListCountsFromEndOffsets) {
  std::vector<unsigned char> r(300, 0);
  EXPECT_EQ(SavedViewListCountV61(r.data()), 0);
  StoreAt<int16_t>(r.data(), 180, 191);
  EXPECT_EQ(SavedViewListCountV61(r.data()), 3);
  StoreAt<int32_t>(r.data(), 270, 274 + 10);
  EXPECT_EQ(SavedViewListCountV101(r.data()), 2);
}

TEST(OldLayoutRecords, SmallCopiesAndCodes) {
  EXPECT_EQ(VerticalAlignmentFromOldCode(0), 4);
  EXPECT_EQ(VerticalAlignmentFromOldCode(1), 1);
  EXPECT_EQ(VerticalAlignmentFromOldCode(2), 1);
  EXPECT_EQ(VerticalAlignmentFromOldCode(3), 2);
  EXPECT_EQ(VerticalAlignmentFromOldCode(4), 3);
  EXPECT_TRUE(IsAnyOfSix(24, 1, 4, 8, 16, 24, 32));
  EXPECT_FALSE(IsAnyOfSix(2, 1, 4, 8, 16, 24, 32));
  const int32_t p[2] = {10, 40}, q[2] = {30, 5};
  int32_t rect[4];
  OldRectFromPoints(p, q, rect);
  EXPECT_EQ(rect[0], 30);
  EXPECT_EQ(rect[1], 5);
  EXPECT_EQ(rect[2], 10);
  EXPECT_EQ(rect[3], 40);
  unsigned char option[2] = {0xF0, 0x00};
  SetOptionBit100(option, 1);
  SetOptionBit200(option, 1);
  EXPECT_EQ(option[1], 0x03);
  SetOptionBit100(option, 0);
  EXPECT_EQ(option[1], 0x02);
  EXPECT_EQ(option[0], 0xF0);
  unsigned char entry[8];
  FillEntryHead8(entry, 1, -2, 3, 4, 5, 6);
  EXPECT_EQ(LoadAt<int16_t>(entry, 2), -2);
  EXPECT_EQ(entry[7], 6);
  std::vector<unsigned char> texture(146), copy(146, 0);
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = uint8_t(i + 1);
  CopyTextureMapping(copy.data(), texture.data());
  EXPECT_EQ(copy[97], 0);  // the pad byte after the byte at 96
  copy[97] = texture[97];
  EXPECT_EQ(copy, texture);
}

}  // namespace
