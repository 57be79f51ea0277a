// The factory, the savers, regions and device transforms.
#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/objects/RedrawContext.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Op = TRecordingDrawPad::Op;

// Back ends that make recording pads, installed for one test.
class FakeBackEnds {
 public:
  FakeBackEnds() {
    saved_ = DrawPadBackEnds();
    DrawPadBackEnds().newOffscreen = [](const Rect32&, int16_t, bool, bool argb) -> TDrawPad* {
      return new TRecordingDrawPad(argb ? kPadKindPicture : kPadKindOffscreen);
    };
    DrawPadBackEnds().newDevicePad = [](const TDrawPadDevice& d) -> TDrawPad* { return new TRecordingDrawPad(d.kind); };
    DrawPadBackEnds().newPDF = [](const TDrawPadDevice& d) -> TDrawPad* { return new TRecordingDrawPad(d.kind); };
  }
  ~FakeBackEnds() { DrawPadBackEnds() = saved_; }

 private:
  TDrawPadBackEnds saved_;
};

TEST(DrawPadFactory, KindsSelectTheBackEnd) {
  struct Case {
    int16_t kind;
    uint32_t offscreen;  // 0: none
    uint32_t printer;
    uint32_t pdf;
  };
  const Case cases[] = {
      {0, kPadKindOffscreen, kPadKindPrinter, 0}, {1, 0, 0, 0},
      {3, kPadKindOffscreen, kPadKindPrinter, 0}, {4, kPadKindPicture, 0, 0},
      {5, 0, 0, kPadKindPDF},                       {6, 0, 0, 0},
  };
  FakeBackEnds fake;
  for (const Case& c : cases) {
    TDrawPad* off = NewDrawPad({0, 0, 10, 10}, 32, true, c.kind);
    TDrawPad* printer = NewPrinterDrawPad({}, c.kind);
    TDrawPad* pdf = TDrawPadFactory::NewPDFDrawPad({}, c.kind);
    EXPECT_EQ(off ? off->Kind() : 0, c.offscreen) << c.kind;
    EXPECT_EQ(printer ? printer->Kind() : 0, c.printer) << c.kind;
    EXPECT_EQ(pdf ? pdf->Kind() : 0, c.pdf) << c.kind;
    delete off;
    delete printer;
    delete pdf;
  }
  TDrawPad* window = NewWindowDrawPad({}, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Kind(), kPadKindWindow);
  delete window;
  EXPECT_EQ(GetDrawPadFactory(), GetDrawPadFactory());
}

TEST(DrawPadFactory, WithoutBackEndsNothingIsMade) {
  TDrawPadBackEnds saved = DrawPadBackEnds();
  DrawPadBackEnds() = TDrawPadBackEnds{};
  EXPECT_EQ(NewDrawPad({0, 0, 10, 10}, 32, true, 0), nullptr);
  EXPECT_EQ(TDrawPadFactory::NewPDFDrawPad({}, 5), nullptr);
  DrawPadBackEnds() = saved;
}

TEST(DrawPadFactory, PDFTargets) {
  TPDFTarget target;
  InitPDFTargetFrom(&target, TFileIdentifier("/tmp/out.pdf"), 1, 2);
  EXPECT_TRUE(target.file.IsValid());
  EXPECT_EQ(target.saveOption, 1);
  EXPECT_EQ(target.maskedPatternOption, 2);
  TFileIdentifier copy;
  EXPECT_TRUE(CopyIdentifierIfValid(target.file, &copy));
  EXPECT_STREQ(copy.GetFullPathCStr(), "/tmp/out.pdf");
  InitPDFTarget(&target);
  EXPECT_FALSE(target.file.IsValid());
  EXPECT_FALSE(CopyIdentifierIfValid(target.file, &copy));
}

TEST(DrawPadSavers, PenSaverRestoresThePatternBeforeThePen) {
  TRecordingDrawPad pad;
  Pattern8 own{{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
  pad.SetPenPat(own);
  pad.SetPen(3, {1, 2, 3}, {4, 5, 6}, 72, 3);
  pad.SetTransferMode(2);
  {
    TDrawPadPenSaver saver(&pad);
    pad.SetPattern(72, Pattern8{});
    pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
    pad.SetTransferMode(0);
    pad.device.clear();
    saver.Restore();
  }
  TPenRecord pen;
  pad.GetPen(&pen);
  EXPECT_EQ(pen, (TPenRecord{{1, 2, 3}, {4, 5, 6}, 3, 3, 72}));
  Pattern8 got;
  pad.GetPattern(72, &got);
  EXPECT_EQ(got, own);
  EXPECT_EQ(pad.GetTransferMode(), 2);
  std::vector<Op> ops;
  for (const auto& c : pad.device) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<Op>{Op::SetTransferMode, Op::SetPattern, Op::SetPen}));
}

TEST(DrawPadSavers, OpacityReplacesTransferModeWhenThePadHasIt) {
  TRecordingDrawPad pad;
  pad.features = 1u << kPadFeatureOpacity | 1u << kPadFeatureTransferModes;
  TDrawPadPenSaver saver(&pad);
  saver.Restore();
  EXPECT_TRUE(pad.DeviceCallsOf(Op::SetTransferMode).empty());
}

TEST(DrawPadSavers, ClipSaverPutsTheClipBack) {
  TRecordingDrawPad pad;
  pad.SetDrawRect({0, 0, 100, 100});
  Rect16 first{10, 10, 20, 20};
  pad.SetClipRect(&first);
  {
    TDrawPadClipSaver saver(&pad);
    Rect16 inner{0, 0, 5, 5};
    pad.SetClipRect(&inner);
    {
      TDrawPadClipSuspender suspend(saver);
      Rect32 b;
      pad.GetClipBounds(&b);
      EXPECT_EQ(b, (Rect32{10, 10, 20, 20}));
    }
    Rect32 b;
    pad.GetClipBounds(&b);
    EXPECT_EQ(b, (Rect32{0, 0, 5, 5}));
  }
  Rect32 b;
  pad.GetClipBounds(&b);
  EXPECT_EQ(b, (Rect32{10, 10, 20, 20}));
}

TEST(DrawPadSavers, PadsThatSaveTheirOwnStateOnlyPushAndPop) {
  TRecordingDrawPad pad;
  pad.pushesState = true;
  {
    TDrawPadClipSaver clip(&pad);
    TDrawPadTransformSaver transform(&pad);
  }
  std::vector<Op> ops;
  for (const auto& c : pad.device) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<Op>{Op::PushGraphicsState, Op::PushGraphicsState, Op::PopGraphicsState,
                                  Op::PopGraphicsState}));
}

TEST(DrawPadSavers, TransformSaverRestoresTheWorldTransform) {
  TRecordingDrawPad pad;
  pad.transform.SetTranslation(3, 4);
  {
    TDrawPadTransformSaver saver(&pad);
    pad.transform.SetScale(2, 2);
  }
  EXPECT_EQ(pad.transform.dx, 3);
  EXPECT_EQ(pad.transform.m11, 1);
}

TEST(DrawPadSavers, ClipStackPadsPushOnlyUnderACropFill) {
  TRecordingDrawPad pad;
  pad.features = 1u << kPadFeatureClipStack;
  TRedrawContext context(&pad);
  TRedrawContext* saved = gRedrawContext;
  gRedrawContext = &context;
  { TDrawPadClipSaver saver(&pad); }
  EXPECT_TRUE(pad.DeviceCallsOf(Op::SetClip).empty());
  gRedrawContext = saved;
}

TEST(DrawPadSavers, ClipPointBudgetComesBackInReverseOrder) {
  int32_t saved = gClipPointBudget;
  gClipPointBudget = 1000;
  {
    TClipPointBudgetScope outer;
    gClipPointBudget = 2000;
    {
      TClipPointBudgetScope inner;  // remembers 2000, which is not written back
      gClipPointBudget = 10;
    }
    EXPECT_EQ(gClipPointBudget, 10);
  }
  EXPECT_EQ(gClipPointBudget, 1000);
  gClipPointBudget = saved;
}

TEST(DrawPadSavers, StateSaverRestoresFontCanvasAndOrigin) {
  TRecordingDrawPad pad;
  pad.SetFontSize(12);
  pad.SetCanvasColor({9, 9, 9});
  pad.SetDeviceOrigin(5, 6);
  {
    TDrawPadStateSaver saver(&pad);
    pad.SetFontSize(30);
    pad.SetCanvasColor(kPadWhite);
    pad.SetDeviceOrigin(0, 0);
  }
  EXPECT_EQ(pad.GetFontSize(), 12);
  EXPECT_EQ(pad.GetCanvasColor(), (PadColor{9, 9, 9}));
  int32_t h, v;
  pad.GetDeviceOrigin(&h, &v);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(v, 6);
  TDrawPadStateSaver none(nullptr);  // a null pad is a no-op
}

TEST(DrawPadSavers, OpacityLayersBeginOnlyForTranslucentPens) {
  struct Case {
    double opacity;
    uint8_t pen, fill;
    uint32_t kind;
    bool begun;
  };
  const Case cases[] = {
      {100, 100, 50, kPadKindOffscreen, false},
      {50, 100, 100, kPadKindOffscreen, true},
      {100, 40, 100, kPadKindOffscreen, true},
      {50, 100, 100, kPadKindPDF, false},
  };
  for (const Case& c : cases) {
    TRecordingDrawPad pad(c.kind);
    pad.opacity = c.opacity;
    pad.penOpacity = c.pen;
    pad.fillOpacity = c.fill;
    {
      TDrawPadOpacityLayer layer(&pad, nullptr);
      EXPECT_EQ(layer.Begun(), c.begun);
    }
    EXPECT_EQ(pad.DeviceCallsOf(Op::EndOpacityLayer).size(), c.begun ? 1u : 0u);
  }
}

TEST(Region, RectanglesOvalsAndPolygons) {
  TRegion r;
  EXPECT_TRUE(r.IsEmpty());
  r.SetRect(0, 0, 10, 1);
  EXPECT_FALSE(r.IsEmpty());
  const Point16 two[] = {{0, 0}, {10, 10}};
  PolyHandle line = NewPolyFromPoints(two, 2);
  EXPECT_TRUE(r.SetPolygon(line));
  EXPECT_TRUE(r.IsEmpty());
  DisposeHandle(line);

  TRegion oval;
  oval.SetOval(0, 0, 20, 10);
  Rect32 b;
  oval.GetBounds(&b);
  EXPECT_EQ(b, (Rect32{0, 0, 10, 20}));
  EXPECT_FALSE(oval.ContainsRect(0, 0, 1, 1));  // the corner is outside
  EXPECT_TRUE(oval.ContainsRect(9, 4, 11, 6));

  TKVPoly tri;
  tri.points = {{0, 0}, {0, 10}, {10, 0}};  // (v, h): a right triangle
  TRegion t;
  t.SetPolygon(tri);
  long area = 0;
  for (const Rect32& x : t.Rects()) area += long(x.bottom - x.top) * (x.right - x.left);
  EXPECT_NEAR(area, 50, 5);
}

TEST(Region, SetOperations) {
  TRegion a, b, u, i, d;
  a.SetRect(0, 0, 10, 10);
  b.SetRect(5, 5, 15, 15);
  u.Union(a, b);
  i.Intersect(a, b);
  d.Difference(a, b);
  auto area = [](const TRegion& r) {
    long s = 0;
    for (const Rect32& x : r.Rects()) s += long(x.bottom - x.top) * (x.right - x.left);
    return s;
  };
  EXPECT_EQ(area(u), 175);
  EXPECT_EQ(area(i), 25);
  EXPECT_EQ(area(d), 75);
  TRegion touching, c;
  touching.SetRect(10, 0, 20, 10);
  c.Intersect(a, touching);
  EXPECT_TRUE(c.IsEmpty());
  d.Offset(100, 0);
  Rect32 bounds;
  d.GetBounds(&bounds);
  EXPECT_EQ(bounds, (Rect32{0, 100, 10, 110}));
}

TEST(DeviceTransform, CombineAppliesTheFirstThenTheSecond) {
  TDeviceTransform move, turn, both;
  move.SetTranslation(5, 0);
  turn.SetRotation(-std::numbers::pi / 2);  // a = +90 degrees
  TDeviceTransform::Combine(move, turn, &both);
  double x, y;
  both.TransformPoint(0, 0, &x, &y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 5, 1e-12);
  double bx, by;
  both.InverseRotatePoint(x, y, &bx, &by);
  EXPECT_NEAR(bx, 0, 1e-12);
  EXPECT_NEAR(by, 0, 1e-12);
}

TEST(DeviceTransform, NearlyEqualAndClamping) {
  TDeviceTransform a, b;
  b.dx = 1e-14;
  EXPECT_TRUE(TDeviceTransform::IsNearlyEqual(a, b));
  b.dx = 0;
  b.m11 = 1.0 + 1e-12;
  EXPECT_FALSE(TDeviceTransform::IsNearlyEqual(a, b));
  TDeviceTransform big;
  big.SetScale(1e6, 1);
  Point32 out;
  EXPECT_FALSE(big.TransformPointTruncated({1000000, 0}, &out));
  EXPECT_EQ(out.h, 2147483647);
  TDeviceTransform m;
  m.SetRotationMirrorTranslation(0.3, true, 1, 2);
  EXPECT_NEAR(m.m22, -std::cos(-0.3), 1e-15);
  EXPECT_EQ(m.dy, 2);
}

}  // namespace

namespace {

TEST(DeviceTransform, RectangleCornersAndViewMatrices) {
  TDeviceTransform move;
  move.SetTranslation(10, 20);
  Point32 corners[4];
  ASSERT_TRUE(move.TransformRectCornersRounded({0, 0, 5, 8}, corners));
  EXPECT_EQ(corners[0], (Point32{10, 20}));
  EXPECT_EQ(corners[2], (Point32{18, 25}));
  ASSERT_TRUE(move.InverseRotateRectCorners({20, 10, 25, 18}, corners));
  EXPECT_EQ(corners[2], (Point32{8, 5}));
  TransformMatrix mirrored;  // x mirrored: a negative determinant
  mirrored.m[0] = -1;
  TDeviceTransform t;
  TDeviceTransform::FromTransformMatrix(&t, mirrored);
  EXPECT_NEAR(t.m22, -std::cos(-std::numbers::pi), 1e-12);
}

}  // namespace

namespace {

// A pad that keeps cached layers in a pad of its own.
class LayerPad : public TRecordingDrawPad {
 public:
  bool BeginCachedLayer(const Rect16*, TDrawPad** layerPad) override {
    *layerPad = &layer;
    return true;
  }
  bool EndCachedLayer(TDrawPad* layerPad, int32_t* layerId) override {
    ended = layerPad;
    if (layerId) *layerId = 7;
    return true;
  }
  TRecordingDrawPad layer;
  TDrawPad* ended = nullptr;
};

int gSuspends = 0, gResumes = 0;
bool gSuspended = false;

TEST(DrawPadSavers, CachedLayersSwitchThePadAndSuspendPresenting) {
  TPresentationHooks saved = PresentationHooks();
  PresentationHooks().isSuspended = [] { return gSuspended; };
  PresentationHooks().suspend = [] { ++gSuspends; };
  PresentationHooks().resume = [] { ++gResumes; };
  LayerPad owner;
  TDrawPad* pad = &owner;
  int32_t id = -1;
  {
    TDrawPadCachedLayerScope scope(pad, nullptr, &id);
    EXPECT_TRUE(scope.Begun());
    EXPECT_EQ(pad, &owner.layer);  // drawing goes to the layer's pad
    EXPECT_EQ(id, 0);
  }
  EXPECT_EQ(pad, &owner);
  EXPECT_EQ(owner.ended, &owner.layer);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(gSuspends, 1);
  EXPECT_EQ(gResumes, 1);
  gSuspended = true;  // already suspended by someone else: left to them
  { TDrawPadCachedLayerScope scope(pad, nullptr, &id); }
  EXPECT_EQ(gSuspends, 1);
  EXPECT_EQ(gResumes, 1);
  TRecordingDrawPad plain;  // pads without layers begin nothing
  TDrawPad* plainPad = &plain;
  {
    TDrawPadCachedLayerScope scope(plainPad, nullptr, &id);
    EXPECT_FALSE(scope.Begun());
  }
  EXPECT_EQ(id, 0);
  PresentationHooks() = saved;
}

}  // namespace
