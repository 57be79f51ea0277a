#include "drawing/shapes/RotBoxDataAccessor.h"

#include "drawing/shapes/BoxNodeHandler.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A box kept in memory, with the rectangle rule for its local bounds.
class TPlainBox : public TRotBoxDataAccessor {
 public:
  RotBoxData box;
  bool GetRotBoxData(RotBoxData& out) override {
    out = box;
    return true;
  }
  bool SetRotBoxData(const RotBoxData& b) override {
    box = b;
    return true;
  }
  WorldRect GetLocalBounds(const RotBoxData& b) override { return RectangleRuleLocalBounds(b); }
};

class TValues : public RotBoxFieldValues {
 public:
  std::vector<std::pair<int, double>> values;
  int Count() const override { return int(values.size()); }
  int FieldId(int i) const override { return values[size_t(i)].first; }
  bool Value(int i, double* out) const override {
    *out = values[size_t(i)].second;
    return true;
  }
};

WorldQuad QuadOf(TRotBoxDataAccessor& a) {
  RotBoxData b;
  a.GetRotBoxData(b);
  WorldQuad q;
  q.SetEmpty();
  GetRotBoxQuad(b, a.GetLocalBounds(b), &q);
  return q;
}

void ExpectPoint(const WorldPt& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

struct DragCase {
  const char* name;
  int16_t handle;
  int edgeMode, cornerMode;
  WorldPt anchor, start, current;
  double width, height;
  WorldPt corners[4];  // the quad after the drag
};

TEST(RotBoxReshapeTest, HandleDragsStretchMirrorAndRotate) {
  const DragCase cases[] = {
      {"corner stretch", 1, 0, 0, WorldPt(0, 0), WorldPt(10, 4), WorldPt(20, 8), 20, 8,
       {WorldPt(0, 8), WorldPt(20, 8), WorldPt(0, 0), WorldPt(20, 0)}},
      {"corner against the far anchor", 3, 0, 0, WorldPt(10, 4), WorldPt(0, 0), WorldPt(-10, -4), 20, 8,
       {WorldPt(-10, 4), WorldPt(10, 4), WorldPt(-10, -4), WorldPt(10, -4)}},
      {"across the anchor mirrors", 1, 0, 0, WorldPt(0, 0), WorldPt(10, 4), WorldPt(-10, 4), 10, 4,
       {WorldPt(0, 4), WorldPt(-10, 4), WorldPt(0, 0), WorldPt(-10, 0)}},
      {"start on the anchor's vertical keeps the width", 1, 0, 0, WorldPt(0, 0), WorldPt(0, 4), WorldPt(7, 8), 10,
       8, {WorldPt(0, 8), WorldPt(10, 8), WorldPt(0, 0), WorldPt(10, 0)}},
      {"edge handle stretches the height only", 5, 0, 0, WorldPt(5, 0), WorldPt(5, 4), WorldPt(9, 6), 10, 6,
       {WorldPt(0, 6), WorldPt(10, 6), WorldPt(0, 0), WorldPt(10, 0)}},
      {"proportional corner", 1, 0, 1, WorldPt(0, 0), WorldPt(10, 4), WorldPt(18, 13), 20, 8,
       {WorldPt(0, 8), WorldPt(20, 8), WorldPt(0, 0), WorldPt(20, 0)}},
      {"corner rotates about the anchor", 1, 0, 2, WorldPt(0, 0), WorldPt(10, 0), WorldPt(0, 10), 10, 4,
       {WorldPt(-4, 0), WorldPt(-4, 10), WorldPt(0, 0), WorldPt(0, 10)}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPlainBox box;
    box.box.width = 10;
    box.box.height = 4;
    ASSERT_TRUE(box.ApplyHandleDrag(c.anchor, c.start, c.current, c.handle, c.edgeMode, c.cornerMode, nullptr));
    EXPECT_NEAR(box.box.width, c.width, 1e-9);
    EXPECT_NEAR(box.box.height, c.height, 1e-9);
    const WorldQuad q = QuadOf(box);
    for (int i = 0; i < 4; ++i) ExpectPoint(q.corner[i], c.corners[i].x, c.corners[i].y);
  }
}

TEST(RotBoxReshapeTest, TypedValuesAndCursors) {
  TPlainBox box;
  box.box.width = 10;
  box.box.height = 4;
  TValues values;
  values.values = {{1, 25}, {2, 2}, {9, 100}};
  ASSERT_TRUE(box.ApplyHandleDrag(WorldPt(0, 0), WorldPt(10, 4), WorldPt(10, 4), 1, 0, 0, &values));
  EXPECT_NEAR(box.box.width, 25, 1e-9);
  EXPECT_NEAR(box.box.height, 2, 1e-9);
  TPlainBox flat;  // a typed width for a box without width keeps factor 1
  flat.box.width = 0;
  flat.box.height = 4;
  values.values = {{1, 0}};
  ASSERT_TRUE(flat.ApplyHandleDrag(WorldPt(0, 0), WorldPt(0, 4), WorldPt(0, 4), 1, 0, 0, &values));
  EXPECT_EQ(flat.box.width, 0);
  EXPECT_EQ(GetHandleCursorId(5, 1, 0), 900);
  EXPECT_EQ(GetHandleCursorId(5, 0, 2), 107);
  EXPECT_EQ(GetHandleCursorId(2, 0, 2), 900);
  EXPECT_EQ(GetHandleCursorId(2, 2, 0), 107);
  WorldQuad q;
  box.TrackHandle(WorldPt(0, 0), WorldPt(25, 2), WorldPt(50, 4), 1, 0, 0, nullptr, &q);
  ExpectPoint(q.corner[1], 50, 4);
  EXPECT_NEAR(box.box.width, 25, 1e-9);  // tracking leaves the object alone
}

class BoxNode {
 public:
  explicit BoxNode(int type) { NewObjectNode(type == kRoundRectNode ? kRoundRectEnd : kRotBoxEnd, type, false, &h); }
  ~BoxNode() { DisposeObjectNode(h); }
  ObjectHandle h = nullptr;
};

TEST(BoxRotBoxTest, StoredBoxesKeepTheirOutline) {
  BoxNode rect(kRectNode);
  TBoxNodeHandler handler(rect.h);
  RotBoxData box;
  MakeAxisAngleRotation(3, 30, box.transform);
  box.transform.m[9] = 5;
  box.transform.m[10] = 6;
  box.width = 10;
  box.height = 4;
  ASSERT_TRUE(handler.SetRotBoxData(box));
  RotBoxData read;
  ASSERT_TRUE(handler.GetRotBoxData(read));
  EXPECT_NEAR(read.width, 10, 1e-9);
  EXPECT_NEAR(read.height, 4, 1e-9);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(read.transform.m[i], box.transform.m[i], 1e-9) << i;

  // A mirrored frame: a negative height and the same outline.
  RotBoxData mirrored = box;
  mirrored.transform = TransformMatrix();
  mirrored.transform.m[4] = -1;  // local y points down
  WorldQuad wanted;
  wanted.SetEmpty();
  GetRotBoxQuad(mirrored, RectangleRuleLocalBounds(mirrored), &wanted);
  ASSERT_TRUE(handler.SetRotBoxData(mirrored));
  EXPECT_LT(handler.GetRotBoxHeight(), 0);
  WorldQuad got;
  handler.GetCorners(&got);
  WorldRect a, b;
  for (int i = 0; i < 4; ++i) a.UniteWithPoint(wanted.corner[i]), b.UniteWithPoint(got.corner[i]);
  EXPECT_TRUE(a.IsNearlyEqual(b));
}

TEST(BoxRotBoxTest, RoundedCornersStayInProportion) {
  struct Case {
    const char* name;
    double width, height, alongHeight, alongWidth;
    double newWidth, newHeight;
    double wantHeightwise, wantWidthwise;
  };
  const Case cases[] = {
      {"equal corners take the smaller", 100, 50, 10, 10, 200, 50, 10, 10},
      {"unequal corners scale apart", 100, 50, 10, 20, 200, 100, 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxNode rr(kRoundRectNode);
    TRBoxNodeHandler handler(rr.h);
    handler.SetRotBoxOrigin(WorldPt(0, 0));
    handler.SetRotBoxDirection(WorldPt(1, 0));
    handler.SetRotBoxWidth(c.width);
    handler.SetRotBoxHeight(c.height);
    double h = c.alongHeight, w = c.alongWidth;
    handler.SetCornerDiameters(&h, &w);
    RotBoxData box;
    handler.GetRotBoxData(box);
    box.width = c.newWidth;
    box.height = c.newHeight;
    ASSERT_TRUE(handler.SetRotBoxData(box));
    double gotH = 0, gotW = 0;
    handler.GetCornerDiameters(&gotH, &gotW);
    EXPECT_NEAR(gotH, c.wantHeightwise, 1e-9);
    EXPECT_NEAR(gotW, c.wantWidthwise, 1e-9);
  }
  // A factory accessor for a box object is its handler.
  BoxNode rect(kRectNode);
  std::unique_ptr<TRotBoxDataAccessor> accessor(CreateRotBoxDataAccessor(rect.h, 1));
  EXPECT_NE(accessor, nullptr);
}

}  // namespace
