#include "drawing/shapes/ScaleObject.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

namespace {

using objtest::TestDocument;

// Every shape doubles about the origin: its stored bounds double with it.
TEST(ScaleObjectTest, ShapesScaleAboutTheOriginWithTheirBounds) {
  TestDocument doc(1);
  ObjectHandle line = nullptr;
  ASSERT_TRUE(CreateLineObject(&line, WorldPt(10, 20), WorldPt(30, -40), kActiveClass, false));
  InsertObject(line, kInsertLastChild, doc.layers[0]);
  ASSERT_TRUE(ScaleObject(line, 2));
  WorldPt end;
  ASSERT_TRUE(ReadNodeField(line, kLineEndOffset, &end));
  EXPECT_EQ(end.x, 60);
  EXPECT_EQ(end.y, -80);

  std::vector<ObjectHandle> shapes(6, nullptr);
  shapes[0] = line;
  CreateRectObject(&shapes[1], WorldPt(10, 20), WorldPt(1, 0), 30, 40, kActiveClass, true, false, false);
  CreateOvalObject(&shapes[2], WorldPt(10, 20), WorldPt(1, 0), 30, 40, kActiveClass, true, false, false);
  CreateRoundRectObject(&shapes[3], WorldPt(10, 20), WorldPt(1, 0), 30, 40, kActiveClass, true, false, false, 6, 8,
                        false);
  CreatePolygonObject(&shapes[4], 3, true, false, false, kActiveClass);
  const WorldPt vertices[3] = {WorldPt(10, 20), WorldPt(40, 20), WorldPt(40, 60)};
  WriteNodeField(shapes[4], kPolygonCountOffset, int16_t(3));
  for (int i = 0; i < 3; ++i) WriteNodeField(shapes[4], kPolygonVerticesOffset + i * kPolygonVertexSize, vertices[i]);
  RecalcObjectBounds(shapes[4]);
  ArcGeometry arc;
  ASSERT_TRUE(arc.SetByCenterRadiusAngles(WorldPt(25, 40), 15, 0, 1));
  CreateArcObjectDefined(&shapes[5], true, arc);
  for (ObjectHandle shape : shapes) {
    ASSERT_NE(shape, nullptr);
    if (shape == line) continue;
    WorldRect before, after;
    ASSERT_TRUE(GetNodeBounds(shape, &before));
    ASSERT_TRUE(ScaleObject(shape, 2)) << int(GetNodeType(shape));
    ASSERT_TRUE(GetNodeBounds(shape, &after));
    EXPECT_NEAR(after.left, 2 * before.left, 1e-9) << int(GetNodeType(shape));
    EXPECT_NEAR(after.top, 2 * before.top, 1e-9) << int(GetNodeType(shape));
    EXPECT_NEAR(after.right, 2 * before.right, 1e-9) << int(GetNodeType(shape));
    EXPECT_NEAR(after.bottom, 2 * before.bottom, 1e-9) << int(GetNodeType(shape));
  }
  double alongHeight = 0, alongWidth = 0;
  ASSERT_TRUE(TRBoxNodeHandler(shapes[3]).GetCornerDiameters(&alongHeight, &alongWidth));
  EXPECT_DOUBLE_EQ(alongHeight + alongWidth, 28);
  ArcGeometry scaled;
  ASSERT_TRUE(GetArcObjectDefinition(shapes[5], &scaled));
  EXPECT_NEAR(scaled.GetRadius(), 30, 1e-9);

  EXPECT_FALSE(ScaleObject(shapes[1], 0));
  EXPECT_FALSE(ScaleObject(nullptr, 2));
}

}  // namespace
