#include "model/handlers/HandlerClassTree.h"

#include "model/handlers/HandlerTestSupport.h"
#include "model/objects/ObjectLists.h"

#include <string>
#include <vector>

using namespace handlertest;

namespace {

constexpr long kNodeSize = 144;

std::vector<std::string> gEvents;

// Classes that log their construction and destruction around the classes
// under test, so that the order of the parts and the single base part show.
struct TLoggedCSG : CSGTreeHandler {
  explicit TLoggedCSG(ObjectHandle h) : TGraphicObjectHandler(h), CSGTreeHandler(h) { gEvents.push_back("+csg"); }
  ~TLoggedCSG() override { gEvents.push_back("-csg"); }
};

}  // namespace

class ClassTreeTest : public HandlerTest {};

TEST_F(ClassTreeTest, CombinedClassesShareOneBasePart) {
  TNode node(kSolidCSGNode, kNodeSize);
  CSGTreeHandler csg(node);
  TGraphicObjectHandler* viaContainer = static_cast<TContainerObjectHandler*>(&csg);
  TGraphicObjectHandler* via3D = static_cast<TGraphic3DObjectHandler*>(&csg);
  EXPECT_EQ(viaContainer, via3D);
  EXPECT_EQ(viaContainer->GetObject(), node.get());

  TParametricHandler parametric(node);
  EXPECT_EQ(static_cast<TGraphicObjectHandler*>(&parametric)->GetObject(), node.get());
}

TEST_F(ClassTreeTest, DeletingThroughAnyPartFreesTheWholeObjectOnce) {
  TNode node(kSolidCSGNode, kNodeSize);
  for (int via = 0; via < 3; ++via) {
    gEvents.clear();
    auto* h = new TLoggedCSG(node);
    switch (via) {
      case 0: delete static_cast<TGraphicObjectHandler*>(h); break;
      case 1: delete static_cast<TGraphic3DObjectHandler*>(h); break;
      default: delete static_cast<TContainerObjectHandler*>(h); break;
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"+csg", "-csg"})) << via;
  }
}

TEST_F(ClassTreeTest, ParametricHandlerStartsWithItsFieldsSetAndResetsThroughThePlugInCode) {
  TNode node(kPluginObjectNode, kNodeSize);
  TParametricHandler h(node);
  EXPECT_EQ(h.fHidePathProfileGroups, 1);
  EXPECT_EQ(h.fDrawFlag, 0);
  EXPECT_EQ(h.fDrawOption, 0);
  EXPECT_EQ(h.fSnapMode, 0);
  EXPECT_EQ(h.fContentsCleared, 0);

  EXPECT_FALSE(h.Reset(kResetAfterPlanTransform));  // no plug-in code
  ObjectHandle record = nullptr;
  ObjectHandle format = nullptr;
  EXPECT_FALSE(h.FindParametricRecord(&record, &format));

  static int16_t lastReason = 0;
  HandlerServices().resetParametricObject = [](ObjectHandle, int16_t reason) {
    lastReason = reason;
    return true;
  };
  EXPECT_TRUE(h.Reset(kResetAfterPlanTransform));
  EXPECT_EQ(lastReason, kResetAfterPlanTransform);
}

TEST_F(ClassTreeTest, RoofEdgesAndElementsResetTrueAndDrawNothing) {
  TNode edgeNode(kRoofEdgeNode, kNodeSize);
  TNode elementNode(kRoofElementNode, kNodeSize);
  TRoofEdgeHandler edge(edgeNode);
  TRoofAdornerHandler element(elementNode);
  for (TGraphicObjectHandler* h : {static_cast<TGraphicObjectHandler*>(&edge), static_cast<TGraphicObjectHandler*>(&element)}) {
    EXPECT_TRUE(h->Reset(0));
    h->Draw();
    h->DrawSimplified();
    int32_t result = 0;
    EXPECT_FALSE(h->PickTest(Unread<TPickWalkContext>(), 0, &result));
  }
}

TEST_F(ClassTreeTest, MeshAnswersItsStoredCube) {
  TNode mesh(kMeshNode, kNodeSize);
  const WorldCube stored(WorldPt3(3, 4, 5), WorldPt3(-1, -2, -3));
  WriteNodeField(mesh.get(), offsetof(NodeRecord, fBounds3D), stored);
  TMeshHandler h(mesh);
  WorldCube cube;
  h.Get3DBounds(cube);
  EXPECT_EQ(std::memcmp(&cube, &stored, sizeof cube), 0);

  // A node too small to hold a cube leaves the caller's cube alone.
  TNode small(kMeshNode, 100);
  TMeshHandler smallHandler(small);
  WorldCube untouched;
  smallHandler.Get3DBounds(untouched);
  EXPECT_TRUE(untouched.IsEmpty());
}

// ---------------------------------------------------------------------------
// Solids

namespace {
ObjectHandle gBRep = nullptr;
std::vector<ObjectHandle> gTextureCalls;
}  // namespace

TEST_F(ClassTreeTest, SolidWithoutBoundaryRepresentationHasNoFaces) {
  TNode solid(kSolidNode, kNodeSize);
  TSolidHandler h(solid);
  TRecordedFaces faces;
  EXPECT_FALSE(h.Get3DFaces(faces));
  int16_t status = -1;
  h.Get3DFacesStatus(status, faces);
  EXPECT_EQ(status, 0);

  // A lookup that answers a node of another type counts as none.
  TNode notBRep(kMeshNode, kNodeSize);
  gBRep = notBRep.get();
  HandlerServices().findSolidBRep = [](ObjectHandle) { return gBRep; };
  EXPECT_FALSE(h.Get3DFaces(faces));
  EXPECT_EQ(faces.faces, 0);
}

TEST_F(ClassTreeTest, SolidFacesComeFromItsBoundaryRepresentationTaggedWithTheSolid) {
  TNode solid(kSolidNode, kNodeSize);
  TNode brep(kBRepNode, kNodeSize);
  gBRep = brep.get();
  HandlerServices().findSolidBRep = [](ObjectHandle) { return gBRep; };
  HandlerServices().brepFaces = [](ObjectHandle b, T3DFaceHandlerFunctions& c) {
    if (b != gBRep) return false;
    for (int face = 0; face < 2; ++face) {
      if (!c.BeginFace(3)) return false;
      for (int i = 0; i < 3; ++i)
        if (!c.AddVertex(WorldPt3(face, i, 0), true)) return false;
      if (!c.EndFace()) return false;
    }
    return true;
  };
  TSolidHandler h(solid);
  TRecordedFaces faces;
  EXPECT_TRUE(h.Get3DFaces(faces));
  EXPECT_EQ(faces.faces, 2);
  EXPECT_EQ(faces.vertices.size(), 6u);
  ASSERT_EQ(faces.owners.size(), 2u);
  for (const auto& owner : faces.owners) {
    EXPECT_EQ(owner.first, solid.get());
    EXPECT_EQ(owner.second, solid.get());
  }
}

TEST_F(ClassTreeTest, SolidsFindTheirBoundaryRepresentationAmongAttachedRecordsAndMembers) {
  // Nodes linked into the solid are freed with it.
  auto make = [](int type) {
    ObjectHandle h = nullptr;
    NewObjectNode(kNodeSize, type, false, &h);
    return h;
  };
  {
    TNode solid(kSolidNode, kNodeSize);
    EXPECT_EQ(FindSolidBRepNode(solid), nullptr);
    ObjectHandle other = make(kMeshNode), brep = make(kBRepNode), later = make(kBRepNode);
    ASSERT_TRUE(InsertObject(other, kInsertLastAttached, solid));
    EXPECT_EQ(FindSolidBRepNode(solid), nullptr);
    ASSERT_TRUE(InsertObject(brep, kInsertLastAttached, solid));
    ASSERT_TRUE(InsertObject(later, kInsertLastAttached, solid));
    EXPECT_EQ(FindSolidBRepNode(solid), brep);  // the first one

    // The default lookup serves the solid's faces.
    HandlerServices().brepFaces = [](ObjectHandle b, T3DFaceHandlerFunctions& c) {
      return GetNodeType(b) == kBRepNode && c.BeginFace(0);
    };
    TRecordedFaces faces;
    EXPECT_TRUE(TSolidHandler(solid).Get3DFaces(faces));
    EXPECT_EQ(faces.faces, 1);
  }
  {
    // A container's members are searched after its attached records.
    TNode csg(kSolidCSGNode, kNodeSize);
    ObjectHandle member = make(kBRepNode);
    ASSERT_TRUE(InsertObject(member, kInsertLastChild, csg));
    EXPECT_EQ(FindSolidBRepNode(csg), member);
  }
  EXPECT_EQ(FindSolidBRepNode(nullptr), nullptr);
}

TEST_F(ClassTreeTest, TextureReferencesAreCollectedOnlyWhileTexturesAreAvailable) {
  TNode solidNode(kSolidNode, kNodeSize);
  TNode csgNode(kSolidCSGNode, kNodeSize);
  TSolidHandler solid(solidNode);
  CSGTreeHandler csg(csgNode);
  HandlerServices().collectTextureReferences = [](ObjectHandle o, TMapList&, bool) { gTextureCalls.push_back(o); };
  struct Case {
    const char* name;
    bool (*available)();
    std::vector<ObjectHandle> expected;
  };
  const Case cases[] = {
      {"no rendering code", nullptr, {}},
      {"textures unavailable", [] { return false; }, {}},
      {"textures available", [] { return true; }, {solidNode.get(), csgNode.get()}},
  };
  for (const Case& c : cases) {
    gTextureCalls.clear();
    HandlerServices().texturesAvailable = c.available;
    solid.AddTextureReferences(Unread<TMapList>(), true);
    csg.AddTextureReferences(Unread<TMapList>(), true);
    EXPECT_EQ(gTextureCalls, c.expected) << c.name;
  }
}

namespace {

// A hybrid object that counts its plan drawings.
class TCountingHybrid : public THybridObjectHandler {
 public:
  explicit TCountingHybrid(ObjectHandle h) : TGraphicObjectHandler(h), THybridObjectHandler(h) {}
  bool Reset(int16_t) override { return true; }
  void GetStoredBounds(WorldRect&) override {}
  void Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) override {}
  void Get3DPoints(int16_t&, T3DPointHandlerFunctions&) override {}
  bool Get3DFaces(T3DFaceHandlerFunctions&) override { return true; }
  void DrawPlan() override { ++plans; }
  int plans = 0;
};

int gWireFrames = 0;

TEST_F(ClassTreeTest, HybridDrawsItsPlanInThePlanProjectionOnly) {
  const TViewSettingsSaver savedView;
  auto saved = HandlerServices().drawWireFrame;
  HandlerServices().drawWireFrame = [](TGraphic3DObjectHandler&) { ++gWireFrames; };
  gWireFrames = 0;
  TNode node(kRoofNode, kNodeSize);
  TCountingHybrid hybrid(node.get());
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  hybrid.Draw();
  EXPECT_EQ(hybrid.plans, 1);
  EXPECT_EQ(gWireFrames, 0);
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  hybrid.Draw();
  EXPECT_EQ(hybrid.plans, 1);
  EXPECT_EQ(gWireFrames, 1);
  HandlerServices().drawWireFrame = saved;
}

}  // namespace
