// Helpers for the bounds tests: a current document whose reference numbers
// resolve through a small table, objects of the common kinds placed with
// their geometry, and comparisons of rectangles and boxes.
#pragma once

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/bounds/Bounds3D.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/BoundsServices.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/ProfileGrids.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/SymbolInstances.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace boundstest {

using objtest::Make;
using objtest::MakeGroup;
using objtest::TestDocument;
using objtest::CheckTree;

inline std::map<int32_t, ObjectHandle>& RefTable() {
  static std::map<int32_t, ObjectHandle> table;
  return table;
}

inline ObjectHandle LookUpRef(int32_t ref) {
  auto it = RefTable().find(ref);
  return it == RefTable().end() ? nullptr : it->second;
}

inline void GiveRef(ObjectHandle h, int32_t ref) {
  NodeOf(h)->fRefNumber = ref;
  RefTable()[ref] = h;
}

// A document with two layers, a plain top/plan view and the hooks put back
// afterwards.
class BoundsFixture : public ::testing::Test {
 public:
  ObjectHandle Layer(int i = 0) const { return doc.layers[size_t(i)]; }

 protected:
  void SetUp() override {
    savedView = gCurrentViewSettings;
    savedHooks = BoundsHooks();
    savedModelHooks = ObjectModelHooks();
    gCurrentViewSettings = ViewSettingsRecord();
    ObjectModelHooks().refNumberToHandle = &LookUpRef;
    RefTable().clear();
    SetPlanRotationActive(false);
  }
  void TearDown() override {
    SetPlanRotationActive(false);
    gCurrentViewSettings = savedView;
    BoundsHooks() = savedHooks;
    ObjectModelHooks() = savedModelHooks;
    RefTable().clear();
  }
  ViewSettingsRecord savedView;
  TBoundsHooks savedHooks;
  TObjectModelHooks savedModelHooks;
  TestDocument doc;
};

inline ObjectHandle Visible(ObjectHandle h) {
  NodeOf(h)->fState |= kNodeVisible;
  return h;
}

inline ObjectHandle Rect(double left, double bottom, double width, double height, double angle = 0) {
  ObjectHandle h = nullptr;
  const double rad = angle * 3.14159265358979323846 / 180;
  CreateRectObject(&h, WorldPt(left, bottom), WorldPt(std::cos(rad), std::sin(rad)), width, height, kActiveClass,
                   false, false, false);
  return Visible(h);
}

inline ObjectHandle Line(WorldPt a, WorldPt b) {
  ObjectHandle h = Make(kLineNode, kLineNodeSize);
  WriteNodeField(h, kLineStartOffset, a);
  WriteNodeField(h, kLineEndOffset, b);
  return Visible(h);
}

inline ObjectHandle Polygon(const std::vector<WorldPt>& points) {
  ObjectHandle h = nullptr;
  CreatePolygonObject(&h, int(points.size()), false, false, false, kActiveClass);
  WriteNodeField(h, kPolygonCountOffset, int16_t(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    WriteNodeField(h, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, points[i]);
  return Visible(h);
}

inline ObjectHandle Group(const std::vector<ObjectHandle>& members) {
  ObjectHandle g = MakeGroup();
  for (ObjectHandle m : members) InsertObject(m, kInsertLastChild, g);
  return Visible(g);
}

// A symbol definition (kind 0: 2D only, 1: 3D, 2: both) holding the members.
inline ObjectHandle Definition(int32_t ref, const std::vector<ObjectHandle>& members, uint8_t kind = 0) {
  ObjectHandle d = Make(kSymbolDefNode, 200);
  EnsureContainerEndNode(d);
  WriteNodeField(d, kSymbolDefKindOffset, kind);
  for (ObjectHandle m : members) InsertObject(m, kInsertLastChild, d);
  GiveRef(d, ref);
  return Visible(d);
}

inline ObjectHandle Symbol(ObjectHandle definition, double x, double y, double angle = 0) {
  ObjectHandle s = Make(kSymbolNode, kSymbolNodeSize);
  WriteNodeField(s, kSymbolDefRefOffset, int32_t(NodeOf(definition)->fRefNumber));
  TransformMatrix m;
  MakeAxisAngleRotation(3, angle, m);
  TranslateTransform(m, x, y, 0);
  WriteNodeField(s, kSymbolTransformOffset, m);
  const double ones[3] = {1, 1, 1};
  WriteNodeField(s, kSymbolScaleXOffset, ones);
  return Visible(s);
}

inline ObjectHandle Poly3D(const std::vector<WorldPt3>& points) {
  ObjectHandle h = Make(kPoly3DNode, kPoly3DHeaderSize + long(points.size()) * kPoly3DVertexSize);
  WriteNodeField(h, kFaceCountOffset, int16_t(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    WriteNodeField(h, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, points[i]);
  return Visible(h);
}

inline ::testing::AssertionResult RectIs(const WorldRect& r, double top, double left, double bottom, double right) {
  const double tol = 1e-9;
  if (std::fabs(r.top - top) <= tol && std::fabs(r.left - left) <= tol && std::fabs(r.bottom - bottom) <= tol &&
      std::fabs(r.right - right) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right
                                       << ") wanted (" << top << ", " << left << ", " << bottom << ", " << right << ")";
}

inline ::testing::AssertionResult CubeIs(const WorldCube& c, WorldPt3 low, WorldPt3 high) {
  const double tol = 1e-9;
  if (std::fabs(c.low.x - low.x) <= tol && std::fabs(c.low.y - low.y) <= tol && std::fabs(c.low.z - low.z) <= tol &&
      std::fabs(c.high.x - high.x) <= tol && std::fabs(c.high.y - high.y) <= tol &&
      std::fabs(c.high.z - high.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got low (" << c.low.x << ", " << c.low.y << ", " << c.low.z << ") high ("
                                       << c.high.x << ", " << c.high.y << ", " << c.high.z << ")";
}

}  // namespace boundstest

namespace boundstest {

inline ObjectHandle Extrude(double w, double h, double z0, double z1, double dx, double dy) {
  ObjectHandle x = Make(kExtrudeNode, 264);
  EnsureContainerEndNode(x);
  TransformMatrix m;
  TranslateTransform(m, dx, dy, 0);
  WriteNodeField(x, kExtrudeTransformOffset, m);
  ObjectHandle p = Polygon({WorldPt(0, 0), WorldPt(w, 0), WorldPt(w, h), WorldPt(0, h)});
  WriteNodeField(p, kPolygonFlagsOffset, uint16_t(0x0100));
  EXPECT_TRUE(BuildExtrudeGrid(z0, z1, p, x, false));
  DisposeObjectTree(p);
  return Visible(x);
}

}  // namespace boundstest
