#include "drawing/objects/PostScriptComments.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/memory/TextOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PostScriptCommentsTest : public ::testing::Test {
 protected:
  PostScriptCommentsTest() : saved_(gRedrawContext) { gRedrawContext = &context_; }
  ~PostScriptCommentsTest() override { gRedrawContext = saved_; }
  std::vector<TRecordingDrawPad::Call> Comments() const {
    return pad_.CallsOf(TRecordingDrawPad::Op::PictureComment);
  }
  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> kinds;
    for (const auto& c : Comments()) kinds.push_back(c.values[0]);
    return kinds;
  }
  static std::string Text(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }

  TRedrawContext* saved_;
  TRecordingDrawPad pad_;
  TRedrawContext context_{&pad_};
};

TEST_F(PostScriptCommentsTest, CapturedTextIsHandedToTheCaller) {
  THandleOutput before(nullptr, false);
  SetCurrentTextOutput(&before);
  ASSERT_TRUE(OpenPSOutputFile());
  EXPECT_NE(GetCurrentTextOutput(), &before);
  WriteText("newpath");
  Handle text = ClosePSOutputFile(false);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Text(text), "newpath");
  EXPECT_EQ(GetCurrentTextOutput(), &before);
  EXPECT_TRUE(Comments().empty());
  DisposeCommentData(&text);
  EXPECT_EQ(text, nullptr);
  SetCurrentTextOutput(nullptr);
}

TEST_F(PostScriptCommentsTest, NestedOpensSendOnlyAtTheOuterClose) {
  ASSERT_TRUE(OpenPSOutputFile());
  ASSERT_TRUE(OpenPSOutputFile());
  WriteText("a");
  EXPECT_EQ(ClosePSOutputFile(true), nullptr);
  EXPECT_TRUE(Comments().empty());
  WriteText("b");
  EXPECT_EQ(ClosePSOutputFile(true), nullptr);
  EXPECT_EQ(Kinds(), std::vector<int32_t>{kCommentPostScriptHandle});
  EXPECT_EQ(Comments()[0].values[1], 2);
  EXPECT_EQ(PSOutputFileLevel(), 0);
}

TEST_F(PostScriptCommentsTest, AnInnerCloseKeepsTheOuterWritesOutOfTheCallersText) {
  ASSERT_TRUE(OpenPSOutputFile());
  ASSERT_TRUE(OpenPSOutputFile());
  WriteText("inner");
  Handle inner = ClosePSOutputFile(false);
  ASSERT_NE(inner, nullptr);
  WriteText("outer");
  Handle outer = ClosePSOutputFile(false);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(Text(inner), "inner");
  EXPECT_EQ(Text(outer), "outer");
  DisposeCommentData(&inner);
  DisposeCommentData(&outer);
}

TEST_F(PostScriptCommentsTest, LongTextGoesOutInPieces) {
  Handle data = NewHandle(40000);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(SendCommentData(data));
  const auto comments = Comments();
  ASSERT_EQ(comments.size(), 3u);
  EXPECT_EQ(comments[0].values[1], 16384);
  EXPECT_EQ(comments[1].values[1], 16384);
  EXPECT_EQ(comments[2].values[1], 7232);
  SetHandleSize(data, 0);
  EXPECT_FALSE(SendCommentData(data));  // an empty handle sends nothing
  EXPECT_FALSE(SendCommentData(nullptr));
  EXPECT_EQ(Comments().size(), 3u);
  DisposeHandle(data);
}

TEST_F(PostScriptCommentsTest, GroupAndArrowCommentsOnlyForTheCommentKinds) {
  struct Case {
    bool atStart, atEnd;
    std::vector<int32_t> kinds;
  };
  const Case cases[] = {
      {true, true, {140, 172, 173, 141}},
      {true, false, {140, 171, 173, 141}},
      {false, true, {140, 170, 173, 141}},
      {false, false, {140, 173, 141}},
  };
  for (const Case& c : cases) {
    pad_.calls.clear();
    context_.SetContext(kOutputPictureComments, false);
    SendGroupComment(true);
    BeginArrowComment(c.atStart, c.atEnd);
    EndArrowComment();
    SendGroupComment(false);
    EXPECT_EQ(Kinds(), c.kinds);
  }
  pad_.calls.clear();
  context_.SetContext(kOutputPrinting, false);
  SendGroupComment(true);
  BeginArrowComment(true, true);
  SendPostScriptBracket(true);
  EXPECT_TRUE(Kinds().empty());
  context_.SetContext(kOutputEPSComments, false);
  SendPostScriptBracket(true);
  SendPostScriptBracket(false);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{190, 191}));
}

}  // namespace
