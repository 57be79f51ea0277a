#include "drawing/objects/PolyOutput.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/PostScriptComments.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/memory/TextOutput.h"
#include "drawing/objects/HatchDefinition.h"
#include "drawing/shapes/FillStyle.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/PolylineVertices.h"
#include "model/objects/TypedCreators.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

struct V {
  double x, y;
  uint8_t flags = kPolylineVertexFlag;
};

ObjectHandle MakePolyline(const std::vector<V>& vs) {
  ObjectHandle h = objtest::Make(kPolylineNode, kPolylineVerticesOffset + kPolylineVertexSize * long(vs.size()));
  WriteNodeField(h, kPolylineCountOffset, int16_t(vs.size()));
  for (size_t i = 0; i < vs.size(); ++i) {
    const long at = kPolylineVerticesOffset + kPolylineVertexSize * long(i);
    WriteNodeField(h, at, WorldPt(vs[i].x, vs[i].y));
    WriteNodeField(h, at + 16, vs[i].flags);
  }
  return h;
}

std::vector<uint8_t> Flags(ObjectHandle h) {
  std::vector<uint8_t> out;
  for (int i = 0; i < GetPolylineVertexCount(h); ++i) {
    PolylineVertex v;
    GetPolylineVertex(h, i, &v);
    out.push_back(v.flags);
  }
  return out;
}

class PolyOutputTest : public ::testing::Test {
 protected:
  PolyOutputTest() : savedView_(gCurrentLayerViewRecord), savedContext_(gRedrawContext) {
    gCurrentLayerViewRecord.fValues[0] = 1;
    gCurrentLayerViewRecord.fValues[1] = 0;
    gCurrentLayerViewRecord.fValues[2] = 0;
    gRedrawContext = &context_;
  }
  ~PolyOutputTest() override {
    for (ObjectHandle h : owned_) DisposeObjectTree(h);
    if (gCurrentDashStyles) DisposeHandle(gCurrentDashStyles);
    gCurrentDashStyles = nullptr;
    gRedrawContext = savedContext_;
    gCurrentLayerViewRecord = savedView_;
  }
  ObjectHandle Owned(ObjectHandle h) {
    owned_.push_back(h);
    return h;
  }
  std::vector<int32_t> CommentKinds() const {
    std::vector<int32_t> kinds;
    for (const auto& c : pad_.CallsOf(Op::PictureComment)) kinds.push_back(c.values[0]);
    return kinds;
  }
  // What the drawing writes while a PostScript capture is open.
  template <typename F>
  std::string Captured(F f) {
    EXPECT_TRUE(OpenPSOutputFile());
    f();
    Handle h = ClosePSOutputFile(false);
    std::string text = h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
    DisposeCommentData(&h);
    return text;
  }

  LayerViewRecord savedView_;
  TRedrawContext* savedContext_;
  TRecordingDrawPad pad_;
  TRedrawContext context_{&pad_};
  std::vector<ObjectHandle> owned_;
};

TEST_F(PolyOutputTest, ReversalKeepsEveryEdgeVisibleAsItWas) {
  struct Case {
    std::vector<uint8_t> before, after;
  };
  const Case cases[] = {
      {{0x80, 0, 0x80, 0x80}, {0x80, 0, 0x80, 0x80}},
      {{0x80, 0, 0x80, 0}, {0x80, 0, 0x80, 0}},
      {{0, 0x80, 0x80, 0x80}, {0x80, 0x80, 0, 0x80}},
  };
  for (const Case& c : cases) {
    std::vector<V> vs;
    for (size_t i = 0; i < c.before.size(); ++i) vs.push_back({double(i), double(i * i), c.before[i]});
    ObjectHandle h = Owned(MakePolyline(vs));
    ReversePolylineVertices(h);
    EXPECT_EQ(Flags(h), c.after);
    EXPECT_EQ(GetVertexPoint(h, 0).x, 3);
    EXPECT_EQ(GetVertexPoint(h, 3).x, 0);
  }
}

TEST_F(PolyOutputTest, OrientationReversesOnlyTheOtherWinding) {
  ObjectHandle square = Owned(MakePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(PolyWinding(square), 1);
  EXPECT_TRUE(OrientPolyline(square, 1));
  EXPECT_EQ(GetVertexPoint(square, 1).x, 10);  // unchanged
  EXPECT_TRUE(OrientPolyline(square, -1));
  EXPECT_EQ(PolyWinding(square), -1);
  EXPECT_FALSE(OrientPolyline(Owned(objtest::Make(kLineNode, kLineNodeSize)), 1));
}

TEST_F(PolyOutputTest, VectorFramesDashTheirStyle) {
  TDashRecord r;
  r.count = 2;
  r.positions = {0, 4, 6};
  gCurrentDashStyles = NewDashTable(&r, 1);
  const Point16 pts[] = {{0, 0}, {0, 10}, {10, 10}};
  PolyHandle poly = NewPolyFromPoints(pts, 3);
  TQDPolyReference ref;
  ref.kind = TQDPolyReference::kPolygon;
  ref.poly = poly;
  context_.SetContext(kOutputPictureComments, false);
  context_.DrawQDPolyVectorFrame(ref, -1, 0);
  EXPECT_FALSE(pad_.CallsOf(Op::FrameDashedPoly).empty() && pad_.CallsOf(Op::DrawDashedLine).empty());
  EXPECT_EQ(CommentKinds(), (std::vector<int32_t>{140, 141}));
  pad_.calls.clear();
  context_.DrawQDPolyVectorFrame(ref, 2, 0);
  EXPECT_TRUE(pad_.CallsOf(Op::FrameDashedPoly).empty());
  EXPECT_TRUE(pad_.CallsOf(Op::DrawDashedLine).empty());
  DisposeHandle(poly);
}

TEST_F(PolyOutputTest, PostScriptPolylinePathsWithAHole) {
  ObjectHandle outline = Owned(MakePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  ObjectHandle hole = MakePolyline({{2, 2}, {4, 2}, {4, 4}});  // the same winding
  InsertObject(hole, kInsertFirstAttached, outline);
  context_.SetContext(kOutputPostScriptPrinting, false);
  const std::string text = Captured([&] { context_.DrawQDPolyBitMapFill(MakePolylineReference(outline), nullptr); });
  EXPECT_EQ(text,
            "gsave\r\nnewpath\r\n"
            "0 0 moveto\r\n10 0 lineto\r\n10 -10 lineto\r\n0 -10 lineto\r\n0 0 lineto\r\n"
            "4 -4 moveto\r\n4 -2 lineto\r\n2 -2 lineto\r\n4 -4 lineto\r\n"  // the hole reversed
            "closepath\r\nfill\r\ngrestore\r\n");
  EXPECT_TRUE(CommentKinds().empty());  // all of it went to the capture

  // EPS fills of polylines with holes write nothing; frames write each part.
  context_.SetContext(kOutputEPSComments, false);
  EXPECT_EQ(Captured([&] { context_.DrawQDPolyBitMapFill(MakePolylineReference(outline), nullptr); }), "");
  const std::string frames =
      Captured([&] { context_.DrawQDPolyBitMapFrame(MakePolylineReference(outline)); });
  EXPECT_NE(frames.find("stroke\r\ngrestore\r\ngsave\r\nnewpath\r\n4 -4 moveto"), std::string::npos);
}

TEST_F(PolyOutputTest, ScreenPolylinesThroughPadPathsOrPolygons) {
  ObjectHandle outline = Owned(MakePolyline({{0, 0}, {10, 0}, {10, 10}}));
  context_.DrawQDPolyBitMapFrame(MakePolylineReference(outline));
  EXPECT_EQ(pad_.CallsOf(Op::FramePoly).size() + pad_.CallsOf(Op::FrameLargePoly).size(), 1u);
  pad_.calls.clear();
  context_.DrawQDPolyBitMapFill(MakePolylineReference(outline), nullptr);
  EXPECT_EQ(pad_.CallsOf(Op::PaintPoly).size(), 1u);
}

TEST_F(PolyOutputTest, QuestionsByOutputKind) {
  struct Case {
    int32_t kind;
    bool holes, arcs, smoothing;
    bool a, b, c, d;
  };
  const Case cases[] = {
      {kOutputScreen, false, true, false, false, false, false, true},
      {kOutputPrinting, false, true, true, false, false, false, true},
      {kOutputPostScriptPrinting, true, false, false, true, true, false, true},
      {kOutputPostScriptComments, true, false, true, true, true, false, true},
      {kOutputEPSComments, false, false, false, true, false, false, false},
      {kOutputPostScriptFile, false, true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    context_.SetContext(c.kind, false);
    EXPECT_EQ(ContextCanFillPolylineWithHolesImp(), c.holes);
    EXPECT_EQ(DrawPadCanHandleArcs(), c.arcs);
    EXPECT_EQ(DrawPadCanHandleRoundedRectangles(), c.arcs);
    EXPECT_EQ(NeedsArrowSmoothing(), c.smoothing);
    bool a, b, cc, d;
    GetEmbeddedEPSProcessingInfo(&a, &b, &cc, &d);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, c.c);
    EXPECT_EQ(d, c.d);
  }
}

TEST_F(PolyOutputTest, RotatedPolylinesWithHiddenEdgesOrHolesAreDuplicated) {
  EXPECT_FALSE(DrawRotatedPolylineWithDuplicate(Owned(MakePolyline({{0, 0}, {1, 0}, {1, 1}}))));
  EXPECT_TRUE(DrawRotatedPolylineWithDuplicate(Owned(MakePolyline({{0, 0, 0}, {1, 0}, {1, 1}}))));
  // A hidden edge at the last corner does not count.
  EXPECT_FALSE(DrawRotatedPolylineWithDuplicate(Owned(MakePolyline({{0, 0}, {1, 0}, {1, 1, 0}}))));
  ObjectHandle outline = Owned(MakePolyline({{0, 0}, {10, 0}, {10, 10}}));
  InsertObject(MakePolyline({{2, 2}, {4, 2}, {4, 4}}), kInsertFirstAttached, outline);
  EXPECT_TRUE(DrawRotatedPolylineWithDuplicate(outline));
  EXPECT_TRUE(DrawingRotatedObjWithDuplicate(outline));

  ObjectHandle arc = Owned(objtest::Make(kArcNode, kArcNodeSize));
  ArcGeometry g;
  ASSERT_TRUE(g.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1)));
  ASSERT_TRUE(SetArcObjectDefinition(arc, g, false));
  EXPECT_TRUE(DrawingRotatedObjWithDuplicate(arc));  // a part of a circle
  ASSERT_TRUE(g.SetCircle(WorldPt(0, 0), WorldPt(1, 0)));
  ASSERT_TRUE(SetArcObjectDefinition(arc, g, false));
  EXPECT_FALSE(DrawingRotatedObjWithDuplicate(arc));
  context_.SetContext(kOutputPostScriptPrinting, false);
  EXPECT_TRUE(DrawingRotatedObjWithDuplicate(arc));
}

TEST_F(PolyOutputTest, SimpleFills) {
  EXPECT_TRUE(IsSimpleFill(0, true, nullptr));
  EXPECT_TRUE(IsSimpleFill(1, true, nullptr));
  EXPECT_TRUE(IsSimpleFill(40, true, nullptr));
  EXPECT_FALSE(IsSimpleFill(-77, true, nullptr));  // names nothing

  static ObjectHandle hatch = nullptr;
  hatch = Owned(objtest::Make(kHatchResourceType, 48));
  const TObjectModelHooks saved = ObjectModelHooks();
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == 77 ? hatch : ObjectHandle(nullptr); };
  struct Case {
    uint16_t flags;
    bool checked;
  };
  for (const Case& c : {Case{kHatchFollowsTransform, true}, Case{0, false},
                        Case{kHatchFollowsTransform | kHatchScaledByLayer, false}}) {
    WriteNodeField(hatch, 40, c.flags);
    EXPECT_EQ(IsSimpleFill(-77, true, nullptr), c.checked) << c.flags;
    EXPECT_TRUE(IsSimpleFill(-77, false, nullptr));
  }
  ObjectModelHooks() = saved;
}

}  // namespace
