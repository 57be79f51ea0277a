#include "model/bounds/PlanarBounds.h"

#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/BoundsTestSupport.h"
#include "model/walkers/ObjectWalkers.h"

using namespace boundstest;

namespace {

class PlanarBoundsTest : public BoundsFixture {};

// A layer plane that is a working plane: the second layer by its reference.
constexpr int32_t kPlaneRef = 700;

bool QuadHas(const WorldQuad& q, const std::vector<WorldPt>& corners) {
  for (const WorldPt& want : corners) {
    bool found = false;
    for (const WorldPt& c : q.corner) found = found || (std::fabs(c.x - want.x) < 1e-9 && std::fabs(c.y - want.y) < 1e-9);
    if (!found) return false;
  }
  return true;
}

int gRecalcs = 0;

}  // namespace

TEST_F(PlanarBoundsTest, QuadsInTheObjectsPlane) {
  GiveRef(Layer(1), kPlaneRef);
  const double c30 = std::cos(3.14159265358979323846 / 6), s30 = 0.5;

  // A rectangle turned by 30 degrees in a working plane: its true corners.
  ObjectHandle turned = Rect(0, 0, 10, 4, 30);
  NodeOf(turned)->fPlanarRef = kPlaneRef;
  WorldQuad q;
  ASSERT_TRUE(GetObjectPlanarQuad(turned, q));
  EXPECT_TRUE(QuadHas(q, {{0, 0}, {10 * c30, 10 * s30}, {-4 * s30, 4 * c30}, {10 * c30 - 4 * s30, 10 * s30 + 4 * c30}}));

  // In the layer plane: the quad of its ordinary 2D bounds.
  ObjectHandle plain = Polygon({{0, 0}, {30, 0}, {15, 40}});
  RecalcObjectBounds(plain);
  ASSERT_TRUE(GetObjectPlanarQuad(plain, q));
  WorldRect r;
  GetQuadBounds(q, r);
  EXPECT_TRUE(RectIs(r, 40, 0, 0, 30));

  // A line and a polygon in a working plane, by their own points.
  ObjectHandle line = Line({5, 5}, {-5, 15});
  NodeOf(line)->fPlanarRef = kPlaneRef;
  ASSERT_TRUE(GetObjectPlanarQuad(line, q));
  GetQuadBounds(q, r);
  EXPECT_TRUE(RectIs(r, 15, -5, 5, 5));

  // Null and non-planar objects: empty and false.
  ObjectHandle poly3D = Poly3D({{0, 0, 0}, {1, 1, 1}});
  for (ObjectHandle h : {ObjectHandle(nullptr), poly3D}) {
    q = WorldQuad::FromRect(WorldRect(1, 0, 0, 1));
    EXPECT_FALSE(GetObjectPlanarQuad(h, q));
    EXPECT_TRUE(q.IsEmpty());
  }
  // A picture without an image handler leaves the caller's quad and answers
  // true.
  ObjectHandle picture = Visible(Make(kPictNode, 144));
  NodeOf(picture)->fPlanarRef = kPlaneRef;
  q = WorldQuad::FromRect(WorldRect(1, 0, 0, 1));
  EXPECT_TRUE(GetObjectPlanarQuad(picture, q));
  GetQuadBounds(q, r);
  EXPECT_TRUE(RectIs(r, 1, 0, 0, 1));
  for (ObjectHandle h : {turned, plain, line, poly3D, picture}) DisposeObjectTree(h);
}

// A symbol whose definition has empty stored bounds gets them computed once.
TEST_F(PlanarBoundsTest, SymbolDefinitionBoundsAreComputedOnlyWhenStale) {
  GiveRef(Layer(1), kPlaneRef);
  ObjectHandle def = Definition(801, {Rect(0, 0, 10, 20)});
  StoreNodeBounds(def, WorldRect());
  ObjectHandle symbol = Symbol(def, 100, 0, 90);
  NodeOf(symbol)->fPlanarRef = kPlaneRef;
  gRecalcs = 0;
  BoundsHooks().updateLightDerivedData = nullptr;
  WorldQuad q;
  ASSERT_TRUE(GetObjectPlanarQuad(symbol, q));
  WorldRect r;
  GetQuadBounds(q, r);
  EXPECT_TRUE(RectIs(r, 10, 80, 0, 100));
  EXPECT_TRUE(RectIs(StoredBounds(def), 20, 0, 0, 10));
  // The second call uses the stored bounds as they are: a change to them shows.
  StoreNodeBounds(def, WorldRect(1, 0, 0, 1));
  ASSERT_TRUE(GetObjectPlanarQuad(symbol, q));
  GetQuadBounds(q, r);
  EXPECT_TRUE(RectIs(r, 1, 99, 0, 100));
  DisposeObjectTree(symbol);
  DisposeObjectTree(def);
}

// Walking a list with a group: the group node adds nothing, its members count
// when the walk enters it.
TEST_F(PlanarBoundsTest, WalkerCallbackSkipsGroupNodes) {
  ObjectHandle a = Rect(0, 0, 10, 10);
  ObjectHandle b = Rect(20, 20, 5, 5);
  ObjectHandle g = Group({b});
  StoreNodeBounds(g, WorldRect(1000, -1000, -1000, 1000));  // would show if the group counted
  InsertObject(a, kInsertLastChild, Layer());
  InsertObject(g, kInsertLastChild, Layer());
  {
    TAddPlanarBoundsForEachObjectHandler add;
    ForEachObject(&TForEachObjectHandler::Proc, GetNodeFirstChild(Layer()), 0, 0, &add);
    WorldRect r;
    GetQuadBounds(add.Quad(), r);
    EXPECT_TRUE(RectIs(r, 10, 0, 0, 10));
  }
  {
    TAddPlanarBoundsForEachObjectHandler add;
    ForEachObject(&TForEachObjectHandler::Proc, GetNodeFirstChild(Layer()), 0, kWalkEnterGroupsLayers, &add);
    WorldRect r;
    GetQuadBounds(add.Quad(), r);
    EXPECT_TRUE(RectIs(r, 25, 0, 0, 25));
  }
}
