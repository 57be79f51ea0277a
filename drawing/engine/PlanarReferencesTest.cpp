#include "drawing/engine/PlanarReferences.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/PlaneTable.h"
#include "model/bounds/BoundsServices.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace objtest;

namespace {

std::map<int32_t, ObjectHandle>& Refs() {
  static std::map<int32_t, ObjectHandle> refs;
  return refs;
}

// Copied out: the field sits at an offset that is not a multiple of 4.
int32_t RefOf(ObjectHandle h) {
  const int32_t ref = NodeOf(h)->fPlanarRef;
  return ref;
}

class PlanarReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Refs().clear();
    ObjectModelHooks().refNumberToHandle = [](int32_t ref) -> ObjectHandle {
      auto it = Refs().find(ref);
      return it == Refs().end() ? nullptr : it->second;
    };
    layer_ = doc_.layers[0];
    sheet_ = doc_.layers[1];
    WriteNodeField(sheet_, kLayerKindOffset, int16_t(2));
    definition_ = Make(kSymbolDefNode, 200);
    EnsureContainerEndNode(definition_);
    transformRecord_ = Make(kTransformRecordNode, 60);
    Refs() = {{12, layer_}, {13, sheet_}, {14, definition_}, {15, transformRecord_}};
    NodeOf(layer_)->fRefNumber = 12;
    NodeOf(sheet_)->fRefNumber = 13;
    SetWorkingPlane(-3, TransformMatrix());
  }
  void TearDown() override {
    RemoveWorkingPlane(-3);
    ObjectModelHooks() = TObjectModelHooks{};
    BoundsHooks().getInstanceInsertFlags = nullptr;
    DisposeObjectTree(definition_);
    DisposeObjectNode(transformRecord_);
  }
  ObjectHandle InLayer(ObjectHandle h, ObjectHandle layer, int32_t ref) {
    InsertObject(h, kInsertLastChild, layer);
    NodeOf(h)->fPlanarRef = ref;
    return h;
  }

  TestDocument doc_{2};
  ObjectHandle layer_ = nullptr, sheet_ = nullptr, definition_ = nullptr, transformRecord_ = nullptr;
};

TEST_F(PlanarReferencesTest, WhichObjectsArePlanarAndWhichReferencesAreValid) {
  ObjectHandle line = InLayer(MakeLine(), layer_, 12), group = InLayer(MakeGroup(), layer_, 12);
  ObjectHandle symbol = InLayer(Make(kSymbolNode, 200), layer_, 12);
  int32_t ref = 99;
  EXPECT_TRUE(GetObjectPlanarRef(line, &ref));
  EXPECT_EQ(ref, 12);
  EXPECT_FALSE(GetObjectPlanarRef(group, &ref));  // groups are not planar themselves
  EXPECT_EQ(ref, 0);
  EXPECT_TRUE(GetObjectPlanarRef(symbol, nullptr));
  BoundsHooks().getInstanceInsertFlags = [](ObjectHandle) -> uint16_t { return 0x0100; };
  EXPECT_FALSE(GetObjectPlanarRef(symbol, &ref));  // inserted in walls: not planar
  EXPECT_EQ(GetObjectPlanarRefOrZero(symbol), 0);

  struct Case {
    int32_t ref;
    bool valid;
  } cases[] = {{0, true}, {-1, true}, {-3, true}, {-4, false}, {12, true}, {13, false}, {14, true}, {15, false},
               {99, false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidPlanarRef(c.ref), c.valid) << c.ref;
  EXPECT_TRUE(IsWorkingPlaneRef(-3));
  EXPECT_FALSE(IsWorkingPlaneRef(0));
  {
    TDefaultPlanarRefSaver saver(-3);
    EXPECT_TRUE(IsWorkingPlaneRef(0));  // the default stands in
    NodeOf(line)->fPlanarRef = 0;
    EXPECT_FALSE(IsOnScreenPlane(line));
  }
  EXPECT_TRUE(IsOnScreenPlane(line));
}

TEST_F(PlanarReferencesTest, ClassificationOfReferences) {
  ObjectHandle line = InLayer(MakeLine(), layer_, 0);
  struct Case {
    int32_t ref;
    int code;
  } cases[] = {{0, 1}, {12, 2}, {-1, 3}, {-3, 5}, {14, 6}, {13, 0}, {-9, 0}};
  for (const Case& c : cases) {
    NodeOf(line)->fPlanarRef = c.ref;
    EXPECT_EQ(ClassifyPlanarRef(line), c.code) << c.ref;
    EXPECT_EQ(ClassifyObjectPlane(line), c.code) << c.ref;
  }
  EXPECT_EQ(ClassifyPlanarRef(nullptr), 6);
  EXPECT_EQ(ClassifyObjectPlane(nullptr), 6);
  ObjectHandle extrude = InLayer(Make(kExtrudeNode, 200), layer_, 0);
  EXPECT_EQ(ClassifyObjectPlane(extrude), 0);  // 3D only
  EXPECT_EQ(ClassifyPlanarRef(extrude), 0);
}

TEST_F(PlanarReferencesTest, ReferencesSetThroughGroupsListsAndContainers) {
  ObjectHandle group = InLayer(MakeGroup(), layer_, 0);
  ObjectHandle inner = MakeGroup(), a = MakeLine(), b = MakeLine();
  InsertObject(inner, kInsertLastChild, group);
  InsertObject(a, kInsertLastChild, group);
  InsertObject(b, kInsertLastChild, inner);
  SetPlanarRefDeepInList(group, 12);
  EXPECT_EQ(RefOf(a), 12);
  EXPECT_EQ(RefOf(b), 12);
  SetPlanarRefToGround(a);
  EXPECT_EQ(RefOf(a), -1);
  SetPlanarRefToGround(group);  // not planar: nothing
  EXPECT_EQ(RefOf(b), 12);

  ObjectHandle member = MakeLine();
  InsertObject(member, kInsertLastChild, definition_);
  SetMembersPlanarRef(definition_, 0);
  EXPECT_EQ(RefOf(member), -1);
  SetMembersPlanarRef(definition_, 1);
  EXPECT_EQ(RefOf(member), 0);
}

TEST_F(PlanarReferencesTest, NormalisingBringsReferencesBackToTheirContainer) {
  ObjectHandle onLayer = InLayer(MakeLine(), layer_, 14);
  ObjectHandle onSheet = InLayer(MakeLine(), sheet_, 12);
  ObjectHandle inDefinition = MakeLine();
  InsertObject(inDefinition, kInsertLastChild, definition_);
  NodeOf(inDefinition)->fPlanarRef = 12;
  NormalizePlanarRefToLayer(onLayer);
  EXPECT_EQ(RefOf(onLayer), 12);
  NormalizePlanarRefToLayer(onSheet);
  EXPECT_EQ(RefOf(onSheet), 0);
  NormalizePlanarRefToLayer(inDefinition);
  EXPECT_EQ(RefOf(inDefinition), -1);

  NodeOf(onSheet)->fPlanarRef = 12;
  EXPECT_TRUE(NormalizeSheetLayerPlanarRef(onSheet));
  EXPECT_EQ(RefOf(onSheet), 0);
  EXPECT_TRUE(NormalizeSheetLayerPlanarRef(inDefinition));  // -1 in a definition
  NodeOf(onLayer)->fPlanarRef = 15;
  EXPECT_FALSE(NormalizeSheetLayerPlanarRef(onLayer));  // names a transform record
}

TEST_F(PlanarReferencesTest, GroupingByPlane) {
  EXPECT_TRUE(GroupObjectsByPlane({}, nullptr));
  ObjectHandle a = InLayer(MakeLine(), layer_, 12), b = InLayer(MakeLine(), layer_, 12);
  EXPECT_TRUE(GroupObjectsByPlane({a, b}, nullptr));
  // A working plane that describes the layer's plane: b takes the layer's
  // reference.
  NodeOf(b)->fPlanarRef = -3;
  std::vector<ObjectHandle> second = {a};
  EXPECT_TRUE(GroupObjectsByPlane({a, b}, &second));
  EXPECT_EQ(RefOf(b), 12);
  EXPECT_TRUE(second.empty());
  // A parallel plane 5 above: two planes, nothing changes.
  TransformMatrix lifted;
  lifted.m[11] = 5;
  SetWorkingPlane(-4, lifted);
  NodeOf(b)->fPlanarRef = -4;
  EXPECT_FALSE(GroupObjectsByPlane({a, b}, nullptr));
  EXPECT_EQ(RefOf(b), -4);
  RemoveWorkingPlane(-4);
  // A non-planar object makes the answer false.
  NodeOf(b)->fPlanarRef = 12;
  ObjectHandle group = InLayer(MakeGroup(), layer_, 0);
  EXPECT_FALSE(GroupObjectsByPlane({a, b, group}, nullptr));
}

TEST_F(PlanarReferencesTest, ContainersOfPlanarObjects) {
  ObjectHandle extrude = InLayer(Make(kExtrudeNode, 200), layer_, 0);
  EnsureContainerEndNode(extrude);
  ObjectHandle group = MakeGroup(), line = MakeLine();
  InsertObject(group, kInsertLastChild, extrude);
  InsertObject(line, kInsertLastChild, group);
  TPlanarContainerInfo info;
  ASSERT_TRUE(GetPlanarContainerInfo(line, &info));
  EXPECT_EQ(info.container, extrude);
  EXPECT_TRUE(info.localPlane);
  EXPECT_TRUE(info.extrudeOrSlab);
  EXPECT_TRUE(IsInLocalPlaneContainer(line));
  EXPECT_FALSE(IsInLocalPlaneContainer(InLayer(MakeLine(), layer_, 12)));
  EXPECT_TRUE(IsLocalOrWorkingPlaneContainer(extrude));
  NodeOf(line)->fPlanarRef = -3;
  EXPECT_TRUE(IsLocalOrWorkingPlaneContainer(line));

  // A screen-plane member anywhere below.
  NodeOf(line)->fPlanarRef = -1;
  EXPECT_FALSE(ContainsScreenPlaneMember(extrude));
  NodeOf(line)->fPlanarRef = 0;
  EXPECT_TRUE(ContainsScreenPlaneMember(extrude));

  // Nested in a definition that is not being edited.
  ObjectHandle member = MakeLine();
  InsertObject(member, kInsertLastChild, definition_);
  NodeOf(member)->fPlanarRef = -1;
  ObjectHandle found = nullptr;
  EXPECT_TRUE(IsNestedInEditedDefinition(member, &found));
  EXPECT_EQ(found, definition_);
  NodeOf(member)->fPlanarRef = 0;
  EXPECT_FALSE(IsNestedInEditedDefinition(member, nullptr));
}

TEST_F(PlanarReferencesTest, WalkVisitorsCountAndClearResourceUses) {
  ObjectHandle bitmap = Make(kBitmapNode, 240), fill = Make(kImageFillNode, 60);
  WriteNodeField(bitmap, 236, int16_t(7));
  WriteNodeField(fill, 40, int16_t(8));
  EXPECT_TRUE(IsBitmapWithImageNumber(bitmap, 7));
  EXPECT_FALSE(IsBitmapWithImageNumber(bitmap, 8));
  EXPECT_TRUE(IsNode119WithNumber(fill, 8));
  EXPECT_FALSE(IsNode119WithNumber(bitmap, 7));

  ObjectHandle a = Make(kWorksheetNode, 100), b = Make(kWorksheetNode, 100);
  WriteNodeField(a, 88, int32_t(5));
  WriteNodeField(b, 88, int32_t(5));
  TWorksheetUseCounter counter{0, a};
  CountSameWorksheetUse(b, &counter);
  CountSameWorksheetUse(bitmap, &counter);
  EXPECT_EQ(counter.count, 1);

  ObjectHandle keyed = Make(kKeyedAssociationNode, 42 + 3 * 8);
  WriteNodeField(keyed, 40, int16_t(3));
  const int16_t kinds[3] = {7, 6, 7};
  for (int i = 0; i < 3; ++i) {
    WriteNodeField(keyed, 42 + i * 8, kinds[i]);
    WriteNodeField(keyed, 42 + i * 8 + 4, int32_t(44));
  }
  ClearKind7References(keyed, 44);
  int32_t values[3];
  for (int i = 0; i < 3; ++i) ReadNodeField(keyed, 42 + i * 8 + 4, &values[i]);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 44);
  EXPECT_EQ(values[2], 0);
  // A count beyond the record stops at its end.
  WriteNodeField(keyed, 40, int16_t(300));
  ClearKind7References(keyed, 44);
  for (ObjectHandle h : {bitmap, fill, a, b, keyed}) DisposeObjectNode(h);
}

TEST_F(PlanarReferencesTest, WorkingPlaneRecordsBecomeMatrices) {
  static TransformMatrix handed;
  TransformMatrix out;
  EXPECT_EQ(GetWorkingPlaneMatrix(&out), 1);
  EXPECT_EQ(GetWorkingPlaneMatrix(nullptr), 2);
  const double record[12] = {1, 2, 3, 0, 0, 1, 1, 0, 0, 0, 1, 0};
  EXPECT_EQ(SetWorkingPlaneFromPlaneRecord(record), 1);
  PlanarRefHooks().setWorkingPlane = [](const TransformMatrix& m) {
    handed = m;
    return true;
  };
  EXPECT_EQ(SetWorkingPlaneFromPlaneRecord(record), 0);
  EXPECT_EQ(handed.m[0], 1);   // x axis first
  EXPECT_EQ(handed.m[8], 1);   // the normal third
  EXPECT_EQ(handed.m[11], 3);  // the origin last
  PlanarRefHooks() = TPlanarRefHooks{};
}

TEST_F(PlanarReferencesTest, PropagationRepointsLayerPlanes) {
  ObjectHandle group = InLayer(MakeGroup(), layer_, 0);
  ObjectHandle a = MakeLine(), b = MakeLine();
  InsertObject(a, kInsertLastChild, group);
  InsertObject(b, kInsertLastChild, group);
  NodeOf(a)->fPlanarRef = 12;
  NodeOf(b)->fPlanarRef = -1;  // the ground plane is not a layer plane
  ObjectHandle member = MakeLine();
  InsertObject(member, kInsertLastChild, definition_);
  NodeOf(member)->fPlanarRef = 14;
  EXPECT_TRUE(PropagatePlanarRef(group, 20, nullptr));
  EXPECT_EQ(RefOf(a), 20);
  EXPECT_EQ(RefOf(b), -1);
  EXPECT_TRUE(PropagatePlanarRef(definition_, 20, nullptr));
  EXPECT_EQ(RefOf(member), -1);  // a definition's members take its ground plane
  EXPECT_FALSE(PropagatePlanarRef(group, 21, nullptr));  // 20 names nothing
  // While a document on disk is read its map says what a reference names.
  const TRefMap map = {{20, sheet_}};
  EXPECT_TRUE(HasPlanarRefTarget(a, &map));
  EXPECT_FALSE(HasPlanarRefTarget(a, nullptr));

  // Inside an extrude the members lie on its ground plane.
  ObjectHandle extrude = InLayer(Make(kExtrudeNode, 200), layer_, 0);
  EnsureContainerEndNode(extrude);
  ObjectHandle profile = MakeLine();
  InsertObject(profile, kInsertLastChild, extrude);
  NodeOf(profile)->fPlanarRef = 12;
  ObjectHandle found = nullptr;
  EXPECT_TRUE(IsPlanarMemberContainer(profile, &found));
  EXPECT_EQ(found, extrude);
  EXPECT_EQ(RefOf(profile), -1);
}

TEST_F(PlanarReferencesTest, ActiveContainerPlaneAndScreenPlaneMode) {
  WriteNodeField(layer_, 504, 250.0);
  double record[12];
  ASSERT_TRUE(GetActiveContainerPlane(record));
  EXPECT_EQ(record[2], 250);  // the origin at the layer's elevation
  EXPECT_EQ(record[5], 1);    // the normal upwards
  int32_t ref = 0;
  GetPlanarRefForNewObject(nullptr, &ref);
  EXPECT_EQ(ref, 12);
  SetDocumentScreenPlaneMode(true);
  GetPlanarRefForNewObject(nullptr, &ref);
  EXPECT_EQ(ref, 0);
  SetDocumentScreenPlaneMode(false);

  // A planar symbol raises the default reference for its members.
  ObjectHandle symbol = InLayer(Make(kSymbolNode, 200), layer_, 12);
  {
    TDefaultPlanarRefSaver saver;
    saver.SetFromInstance(symbol);
    EXPECT_EQ(GetDefaultPlanarRef(), 12);
  }
  EXPECT_EQ(GetDefaultPlanarRef(), 0);
}

}  // namespace
