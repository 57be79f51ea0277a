#include "sdk/callbacks/ProgramVariables.h"

#include "model/filing/DrawingRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ProgramVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = gCurrentDrawing;
    gCurrentDrawing = &doc;
  }
  void TearDown() override { gCurrentDrawing = saved; }
  TDrawingRecord doc;
  TDrawingRecord* saved = nullptr;
};

TEST_F(ProgramVariablesTest, RenderOptionDoubleIsAnsweredAsItsLevel) {
  struct Case {
    double stored;
    int16_t level;
  } cases[] = {{0.0, 1}, {0.25, 2}, {0.5, 3}, {0.75, 4}, {0.3, 4}, {-1.0, 4}};
  for (const Case& c : cases) {
    doc.fRenderOptionDouble = c.stored;
    int16_t level = 0;
    EXPECT_TRUE(CB_GetProgramVariable(kProgramVariableRenderOptionDouble, &level));
    EXPECT_EQ(level, c.level) << c.stored;
  }
}

TEST_F(ProgramVariablesTest, EachSelectorWritesOnlyTheBytesOfItsType) {
  doc.fRenderAngle = 37.5;
  doc.fRenderOptionShort = 0x1234;
  doc.fDocumentOptions = 0x4000 | 0x0008;
  unsigned char buffer[16];

  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableRenderAngle, buffer));
  double angle = 0;
  std::memcpy(&angle, buffer, 8);
  EXPECT_EQ(angle, 37.5);
  EXPECT_EQ(buffer[8], 0xEE);

  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableRenderOptionShort, buffer));
  EXPECT_EQ(buffer[0], 0x34);  // the low byte only
  EXPECT_EQ(buffer[1], 0xEE);

  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableOptionBit14, buffer));
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1], 0xEE);
  doc.fDocumentOptions = 0xBFFF;  // every bit but 14
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableOptionBit14, buffer));
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(ProgramVariablesTest, UnansweredCallsLeaveTheBufferAlone) {
  unsigned char buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  for (int16_t s : {kProgramVariableOptionBit14, kProgramVariableRenderOptionShort,
                    kProgramVariableRenderOptionDouble, kProgramVariableRenderAngle})
    EXPECT_FALSE(CB_GetProgramVariable(s, nullptr)) << s;
  EXPECT_FALSE(CB_GetProgramVariable(-1, buffer));
  EXPECT_FALSE(CB_GetProgramVariable(110, buffer));
  gCurrentDrawing = nullptr;
  for (int16_t s : {kProgramVariableOptionBit14, kProgramVariableRenderOptionShort,
                    kProgramVariableRenderOptionDouble, kProgramVariableRenderAngle})
    EXPECT_FALSE(CB_GetProgramVariable(s, buffer)) << s;
  for (unsigned char b : buffer) EXPECT_EQ(b, 0xEE);
}

}  // namespace
