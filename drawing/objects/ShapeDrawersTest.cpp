#include "drawing/objects/ShapeDrawers.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/objects/PostScriptComments.h"
#include "foundation/memory/TextOutput.h"
#include "model/attributes/AttributeServices.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A filled shape that logs what it draws; its frames and fill also write a
// word of "PostScript" to the current text output, so that captures show.
class TLoggingArea : public TDraw2DAreaType {
 public:
  TLoggingArea(ObjectHandle object, std::vector<std::string>& log, bool canVector = false)
      : TDraw2DAreaType(object), fLog(log), fCanVector(canVector) {}
  void DrawBitmapFrame() override { Note("bitmap"); }
  void DrawVectorFrame() override { Note("vector"); }
  bool CanDrawVectorFrame() const override { return fCanVector; }
  void DrawBitmapFill() override { Note("fill"); }
  void _DrawGradientFill(ObjectHandle, ObjectHandle) override { Note("gradient"); }
  void _DrawImageFill(ObjectHandle, ObjectHandle) override { Note("image"); }
  void _DrawTileFill(ObjectHandle, ObjectHandle) override { Note("tile"); }

 private:
  void Note(const std::string& what) {
    const int32_t kind = gRedrawContext->GetContextKind();
    fLog.push_back(kind == kOutputScreen ? what : what + "@" + std::to_string(kind));
    WriteText(what);
  }
  std::vector<std::string>& fLog;
  bool fCanVector;
};

class ShapeDrawersTest : public ::testing::Test {
 protected:
  ShapeDrawersTest() : savedHooks_(RedrawContextHooks()), savedContext_(gRedrawContext) {
    gRedrawContext = &context_;
    object_ = objtest::Make(kRectNode, 144);
    SetLine(2, 14);
    NodeOf(object_)->fFill = 1;
    NodeOf(object_)->fOpacity[0] = NodeOf(object_)->fOpacity[1] = 100;
  }
  ~ShapeDrawersTest() override {
    DisposeObjectTree(object_);
    gRedrawContext = savedContext_;
    RedrawContextHooks() = savedHooks_;
  }
  void SetLine(int8_t style, uint8_t weight) {
    NodeOf(object_)->fLineStyle = style;
    NodeOf(object_)->fLineWeight = weight;
  }
  std::vector<std::string> Frame(bool canVector = false) {
    std::vector<std::string> log;
    TLoggingArea drawer(object_, log, canVector);
    drawer._DrawFrame();
    return log;
  }
  std::vector<int32_t> CommentKinds() const {
    std::vector<int32_t> kinds;
    for (const auto& c : pad_.CallsOf(TRecordingDrawPad::Op::PictureComment)) kinds.push_back(c.values[0]);
    return kinds;
  }
  std::string CommentText(size_t i) const {
    const auto calls = pad_.CallsOf(TRecordingDrawPad::Op::PictureComment);
    std::string text;
    for (size_t k = 2; k < calls[i].values.size(); ++k) text += char(calls[i].values[k]);
    return text;
  }

  TRedrawContextHooks savedHooks_;
  TRedrawContext* savedContext_;
  TRecordingDrawPad pad_;
  TRedrawContext context_{&pad_};
  ObjectHandle object_ = nullptr;
};

TEST_F(ShapeDrawersTest, FrameNeedsAStyleAndAWeightUnlessOverridden) {
  struct Case {
    const char* name;
    int8_t style;
    uint8_t weight;
    int16_t patternOverride;  // -1: no override
    uint16_t sizeOverride;    // 0xFFFF: no override
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"solid, weighted", 2, 14, -1, 0xFFFF, {"bitmap"}},
      {"no weight", 2, 0, -1, 0xFFFF, {}},
      {"no style", 0, 14, -1, 0xFFFF, {}},
      {"style overridden", 0, 14, 2, 0xFFFF, {"bitmap"}},
      {"style overridden by none", 2, 14, 0, 0xFFFF, {"bitmap"}},
      {"weight overridden", 2, 0, -1, 3, {"bitmap"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context_.SetDrawingMode(kModeOverridesOn, c.patternOverride >= 0 || c.sizeOverride != 0xFFFF);
    if (c.patternOverride >= 0) context_.SetPenPatternOverride(c.patternOverride);
    if (c.sizeOverride != 0xFFFF) context_.SetPenSizeOverride(c.sizeOverride);
    SetLine(c.style, c.weight);
    EXPECT_EQ(Frame(), c.expected);
  }
}

TEST_F(ShapeDrawersTest, VectorOrBitmapFrame) {
  struct Case {
    const char* name;
    int8_t style;
    bool dashesAsVectors;  // mode 23
    bool feedback;         // mode 14
    bool postScriptPad;
    bool recording;
    bool canVector;
    const char* expected;
  };
  const Case cases[] = {
      {"solid style", 2, true, false, false, false, true, "bitmap"},
      {"dash style, vectors asked", -1, true, false, false, false, false, "vector"},
      {"dash style, vectors not asked", -1, false, false, false, false, true, "bitmap"},
      {"dash style in feedback", -1, true, true, false, false, true, "bitmap"},
      {"PostScript pad, segment-like", -1, true, false, true, false, true, "vector"},
      {"PostScript pad, oval-like", -1, true, false, true, false, false, "bitmap"},
      {"recording a draw list", -1, true, false, false, true, true, "bitmap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context_.SetDrawingMode(kModeLineStyleOverride, c.dashesAsVectors);
    context_.SetDrawingMode(kModeFeedback, c.feedback);
    pad_.postScriptDevice = c.postScriptPad;
    if (c.recording) pad_.BeginDrawList();
    SetLine(c.style, 14);
    EXPECT_EQ(Frame(c.canVector), std::vector<std::string>{c.expected});
    if (c.recording) delete pad_.EndDrawList();
  }
}

TEST_F(ShapeDrawersTest, OwnDashesMakeEveryFrameAVectorFrame) {
  context_.SetDrawingMode(kModeOverridesOn, true);
  context_.SetLineStyleOverride(nullptr, 0);  // sets mode 23
  SetLine(2, 14);
  EXPECT_EQ(Frame(), std::vector<std::string>{"vector"});
}

TEST_F(ShapeDrawersTest, PostScriptPadTest) {
  EXPECT_FALSE(IsPostScriptOutputPad(nullptr));
  EXPECT_FALSE(IsPostScriptOutputPad(&pad_));
  pad_.SetPostScriptOutput(true);
  EXPECT_TRUE(IsPostScriptOutputPad(&pad_));
  pad_.SetPostScriptSuspended(true);
  EXPECT_FALSE(IsPostScriptOutputPad(&pad_));
  pad_.postScriptDevice = true;
  EXPECT_TRUE(IsPostScriptOutputPad(&pad_));
}

TEST_F(ShapeDrawersTest, FillIsDrawnBeforeTheFrame) {
  std::vector<std::string> log;
  TLoggingArea(object_, log)._Draw();
  EXPECT_EQ(log, (std::vector<std::string>{"fill", "bitmap"}));
  EXPECT_TRUE(CommentKinds().empty());  // screen output has no comments
}

TEST_F(ShapeDrawersTest, NoFillWhenTheOverrideFillIsNone) {
  context_.SetDrawingMode(kModeOverridesOn, true);
  context_.SetFillPatternOverride(0);
  std::vector<std::string> log;
  TLoggingArea(object_, log)._Draw();
  EXPECT_EQ(log, std::vector<std::string>{"bitmap"});
}

TEST_F(ShapeDrawersTest, NoFillForObjectsNotDrawnFlat) {
  RedrawContextHooks().needsNoPlanarProjection = [](ObjectHandle) { return false; };
  std::vector<std::string> log;
  TLoggingArea(object_, log)._Draw();
  EXPECT_EQ(log, std::vector<std::string>{"bitmap"});
}

TEST_F(ShapeDrawersTest, NullObjectDrawsNothing) {
  std::vector<std::string> log;
  TLoggingArea drawer(nullptr, log);
  drawer._Draw();
  drawer._DrawFrame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(drawer.UsesVectorFrame());
}

// The PostScript kinds: the stroke and fill are captured as comment 192
// between 190 and 191; kinds 9 and 12 draw nothing more, kind 10 also draws,
// lowered to kind 8 meanwhile.
TEST_F(ShapeDrawersTest, PostScriptKindsWrapTheObjectInComments) {
  struct Case {
    int32_t kind;
    std::vector<std::string> drawn;  // after the two captures
  };
  const Case cases[] = {
      {kOutputPostScriptPrinting, {}},
      {kOutputEPSComments, {}},
      {kOutputPostScriptComments, {"fill@8", "bitmap@8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    pad_.calls.clear();
    context_.SetContext(c.kind, false);
    std::vector<std::string> log;
    TLoggingArea(object_, log)._Draw();
    const std::string k = std::to_string(c.kind);
    std::vector<std::string> expected{"bitmap@" + k, "fill@" + k};
    expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(CommentKinds(), (std::vector<int32_t>{190, 192, 192, 191}));
    EXPECT_EQ(CommentText(1), "fill");
    EXPECT_EQ(CommentText(2), "bitmap");
    EXPECT_EQ(context_.GetContextKind(), c.kind);
    EXPECT_FALSE(context_.fPrintingLowered);
    EXPECT_EQ(PSOutputFileLevel(), 0);
  }
}

ObjectHandle gFillResource = nullptr;
ObjectHandle gFillSpace = nullptr;

// The fill comment holds the PostScript of solid, pattern and gradient
// fills; tile and image fills give none.
TEST_F(ShapeDrawersTest, FillCommentsByFillKind) {
  const TObjectModelHooks savedModel = ObjectModelHooks();
  const TAttributeHooks savedAttributes = AttributeHooks();
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == 40 ? gFillResource : nullptr; };
  AttributeHooks().getOrCreateFillSpace = [](ObjectHandle) { return gFillSpace; };
  gFillSpace = objtest::Make(kFillSpaceNode, 64);
  context_.SetContext(kOutputPostScriptPrinting, false);
  const struct {
    const char* what;
    int32_t fill;
    int resourceType;
    const char* comment;  // null: none
  } cases[] = {
      {"solid", 1, 0, "fill"},
      {"pattern", 5, 0, "fill"},
      {"gradient", -40, kGradientFillNode, "gradient"},
      {"image", -40, kImageFillNode, nullptr},
      {"tile", -40, kTileFillNode, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gFillResource = c.resourceType ? objtest::Make(c.resourceType, 128) : nullptr;
    NodeOf(object_)->fFill = c.fill;
    pad_.calls.clear();
    std::vector<std::string> log;
    TLoggingArea(object_, log)._Draw();
    if (c.comment) {
      ASSERT_EQ(CommentKinds(), (std::vector<int32_t>{190, 192, 192, 191}));
      EXPECT_EQ(CommentText(1), c.comment);
    } else {
      EXPECT_EQ(CommentKinds(), (std::vector<int32_t>{190, 192, 191}));  // the stroke alone
      EXPECT_EQ(CommentText(1), "bitmap");
    }
    if (gFillResource) DisposeObjectTree(gFillResource);
    gFillResource = nullptr;
  }
  DisposeObjectTree(gFillSpace);
  ObjectModelHooks() = savedModel;
  AttributeHooks() = savedAttributes;
}

TEST_F(ShapeDrawersTest, NoStrokeCommentWithoutALine) {
  context_.SetContext(kOutputPostScriptPrinting, false);
  SetLine(0, 14);
  std::vector<std::string> log;
  TLoggingArea(object_, log)._Draw();
  EXPECT_EQ(CommentKinds(), (std::vector<int32_t>{190, 192, 191}));  // the fill alone
}

TEST_F(ShapeDrawersTest, EffectiveFill) {
  NodeOf(object_)->fFill = 5;
  int32_t fill = 0;
  bool comment = false;
  EXPECT_FALSE(TDraw2DAreaType::GetEffectiveFill(&context_, object_, &fill, &comment));
  EXPECT_EQ(fill, 5);
  context_.SetDrawingMode(kModeOverridesOn, true);
  context_.SetFillPatternOverride(7);
  TDraw2DAreaType::GetEffectiveFill(&context_, object_, &fill, &comment);
  EXPECT_EQ(fill, 7);
  int marker = 0;
  context_.SetCropFillOverride(&marker);
  TDraw2DAreaType::GetEffectiveFill(&context_, object_, &fill, &comment);
  EXPECT_EQ(fill, INT32_MIN);
  context_.SetCropFillOverride(nullptr);
  context_.SetContext(kOutputPostScriptComments, false);
  EXPECT_TRUE(TDraw2DAreaType::GetEffectiveFill(&context_, object_, &fill, &comment));
  EXPECT_TRUE(comment);
  context_.SetFillPatternOverride(0);
  TDraw2DAreaType::GetEffectiveFill(&context_, object_, &fill, &comment);
  EXPECT_FALSE(comment);
  EXPECT_FALSE(TDraw2DAreaType::GetEffectiveFill(&context_, nullptr, &fill, &comment));
}

TEST_F(ShapeDrawersTest, FramePenComesFromTheObject) {
  constexpr uint16_t kRed = 35;
  NodeOf(object_)->fPenFore = kRed;
  std::vector<std::string> log;
  TLoggingArea(object_, log).SetupFramePen();
  TPenRecord pen;
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.foreground, (PadColor{255, 0, 0}));
  EXPECT_EQ(pen.pattern, 2);
  EXPECT_EQ(pen.height, 14);  // the weight travels with the pen
}

TEST_F(ShapeDrawersTest, VectorFrameOnPostScriptIsSetSolid) {
  context_.SetDrawingMode(kModeLineStyleOverride, true);
  pad_.postScriptDevice = true;
  SetLine(-1, 14);
  std::vector<std::string> log;
  TLoggingArea drawer(object_, log, true);
  drawer.SetupFramePen();
  TPenRecord pen;
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.pattern, 2);
  EXPECT_EQ(drawer.LineStyle(), -1);  // put back after the call
}

}  // namespace
