#include "drawing/printing/PageSetupRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PageSetupRecordTest, SwapReadsABigEndianRecordAndIsItsOwnInverse) {
  // Big-endian fixture: zoom 1.5, centre (-2, 0), resolution 300, value 7,
  // rectangle {1, -1, 600, 800}, page size {0x01020304, 0, -2, 9}.
  const uint8_t bytes[56] = {
      0x3F, 0xF8, 0, 0, 0, 0, 0, 0,                          // 1.5
      0xC0, 0x00, 0, 0, 0, 0, 0, 0,                          // -2.0
      0, 0, 0, 0, 0, 0, 0, 0,                                // 0.0
      0, 0, 0x01, 0x2C,                                      // 300
      0, 0, 0, 7,                                            // 7
      0, 1, 0xFF, 0xFF, 0x02, 0x58, 0x03, 0x20,              // 1, -1, 600, 800
      1, 2, 3, 4, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 9,
  };
  PageSetupRecord r;
  std::memcpy(&r, bytes, sizeof r);
  SwapPageSetupRecord(r);
  EXPECT_EQ(r.fZoom, 1.5);
  EXPECT_EQ(r.fCenterX, -2.0);
  EXPECT_EQ(r.fCenterY, 0.0);
  EXPECT_EQ(r.fResolution, 300);
  EXPECT_EQ(r.fValue28, 7);
  const int16_t rect[4] = {1, -1, 600, 800};
  const int32_t size[4] = {0x01020304, 0, -2, 9};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.fRect[i], rect[i]);
    EXPECT_EQ(r.fPageSize[i], size[i]);
  }
  SwapPageSetupRecord(r);
  EXPECT_EQ(std::memcmp(&r, bytes, sizeof r), 0);

  PageSetupRecord copy;
  PageSetupRecord::Assign(copy, r);
  EXPECT_EQ(std::memcmp(&copy, &r, sizeof r), 0);
}

}  // namespace
