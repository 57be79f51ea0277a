#include "model/objects/LayerVisibility.h"

#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/Walkers.h"

#include <gtest/gtest.h>

#include <map>

using namespace objtest;

namespace {

std::map<int32_t, ObjectHandle> gRefs;
bool gRendering = false;

class LayerVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectModelHooks().refNumberToHandle = [](int32_t ref) {
      auto it = gRefs.find(ref);
      return it == gRefs.end() ? ObjectHandle(nullptr) : it->second;
    };
    ObjectModelHooks().isRenderingViewport = [] { return gRendering; };
  }
  void TearDown() override {
    ObjectModelHooks() = TObjectModelHooks{};
    for (auto& [ref, h] : gRefs) DisposeObjectNode(h);
    gRefs.clear();
    gRendering = false;
    gWalkAllObjects = 0;
  }
  ObjectHandle MakeClass(int32_t ref, int8_t visibility, int8_t second = 0) {
    ObjectHandle c = Make(kClassNode, 120);
    NodeOf(c)->fRefNumber = ref;
    WriteNodeField(c, kClassVisibilityOffset, visibility);
    WriteNodeField(c, kClassVisibility2Offset, second);
    gRefs[ref] = c;
    return c;
  }
};

TEST_F(LayerVisibilityTest, LayerVisibilityRules) {
  TestDocument doc(3);
  ObjectHandle active = doc.layers[0], other = doc.layers[1], sheet = doc.layers[2];
  WriteNodeField(sheet, kLayerKindOffset, int16_t(2));
  WriteNodeField(active, kLayerVisibilityOffset, int16_t(-1));
  WriteNodeField(other, kLayerVisibilityOffset, int16_t(2));

  EXPECT_EQ(GetLayerVisibility(active, false), kVisible);  // active even when its own value is invisible
  EXPECT_EQ(GetLayerVisibility(active, true), kInvisible);
  EXPECT_EQ(GetLayerVisibility(other, false), kGrayed);
  EXPECT_EQ(GetLayerVisibility(sheet, false), kInvisible);  // a sheet layer that is not active
  WriteNodeField(other, kLayerVisibilityOffset, int16_t(0));
  EXPECT_EQ(GetLayerVisibility(other, false), kVisible);
  doc.record.fGrayOtherLayers = 1;
  EXPECT_EQ(GetLayerVisibility(other, false), kGrayed);
  doc.record.fShowOtherLayers = 0;
  EXPECT_EQ(GetLayerVisibility(other, false), kInvisible);
  doc.record.fShowOtherLayers = 1;
  doc.record.fGrayOtherLayers = 0;
  // With a sheet layer active every other layer is invisible.
  doc.record.fActiveLayer = sheet;
  EXPECT_EQ(GetLayerVisibility(sheet, false), kVisible);
  EXPECT_EQ(GetLayerVisibility(other, false), kInvisible);
  doc.record.fActiveLayer = active;
  // Unified view: a layer that does not take part is invisible.
  ObjectModelHooks().isUnifiedViewOn = [] { return true; };
  ObjectModelHooks().layerTakesPartInUnifiedView = [](ObjectHandle) { return false; };
  EXPECT_EQ(GetLayerVisibility(other, false), kInvisible);
  ObjectModelHooks().isUnifiedViewOn = nullptr;

  // Not a layer, or a layer record too short to hold the value.
  ObjectHandle line = MakeLine();
  ObjectHandle shortLayer = Make(kLayerNode, 200);
  EXPECT_EQ(GetLayerVisibility(line, true), kInvisible);
  EXPECT_EQ(GetLayerVisibility(shortLayer, true), kInvisible);
  EXPECT_EQ(GetLayerVisibility(nullptr, false), kInvisible);
  DisposeObjectNode(line);
  DisposeObjectNode(shortLayer);
}

TEST_F(LayerVisibilityTest, ClassVisibilityRules) {
  TestDocument doc(1);
  MakeClass(10, kInvisible);
  MakeClass(11, kVisible);
  MakeClass(12, kGrayed, kInvisible);
  MakeClass(13, kVisible);
  doc.record.fActiveClass = 10;
  doc.record.fDefaultClass = 13;

  // An object of the active class is visible even when the class is invisible...
  EXPECT_EQ(GetClassVisibility(10, -1, false), kVisible);
  EXPECT_EQ(GetClassVisibility(10, -1, true), kInvisible);
  // ...except while a viewport is rendered.
  gRendering = true;
  EXPECT_EQ(GetClassVisibility(10, -1, false), kInvisible);
  gRendering = false;
  EXPECT_EQ(GetClassVisibility(10, 11, false), kInvisible);  // another class named active
  EXPECT_EQ(GetClassVisibility(12, -1, false), kGrayed);
  EXPECT_EQ(GetClassVisibility(-5, -1, false), kInvisible);
  // A reference that names no class falls back to the default class.
  ObjectHandle notAClass = MakeLine();
  gRefs[20] = notAClass;
  WriteNodeField(gRefs[13], kClassVisibilityOffset, int8_t(kGrayed));
  EXPECT_EQ(GetClassVisibility(20, -1, false), kGrayed);
  EXPECT_EQ(GetClassVisibility(99, -1, true), kGrayed);
  doc.record.fDefaultClass = 98;  // and no class at all
  EXPECT_EQ(GetClassVisibility(99, -1, false), kInvisible);

  doc.record.fGrayOtherClasses = 1;
  EXPECT_EQ(GetClassVisibility(11, -1, false), kGrayed);
  doc.record.fShowOtherClasses = 0;
  EXPECT_EQ(GetClassVisibility(11, -1, false), kInvisible);
  EXPECT_EQ(GetClassVisibility(11, -1, true), kVisible);

  // The second visibility reads its own byte and options.
  doc.record.fActiveClass2 = 11;
  EXPECT_EQ(GetSecondClassVisibility(12, -1, false), kInvisible);
  EXPECT_EQ(GetSecondClassVisibility(11, -1, false), kVisible);
  doc.record.fGrayOtherClasses2 = 1;
  EXPECT_EQ(GetSecondClassVisibility(13, -1, false), kGrayed);

  // Objects: by their class; a layer link in a design-layer viewport always shows.
  doc.record.fShowOtherClasses = 1;
  doc.record.fGrayOtherClasses = 0;
  ObjectHandle link = Make(kLayerLinkNode, 194);
  NodeOf(link)->fClass = 12;
  EXPECT_EQ(GetObjectClassVisibility(link, -1, false), kGrayed);
  ObjectModelHooks().isInDLViewportAuxList = [](ObjectHandle) { return true; };
  EXPECT_EQ(GetObjectClassVisibility(link, -1, false), kVisible);
  DisposeObjectNode(link);
}

TEST_F(LayerVisibilityTest, WhichLayersWalksEnter) {
  TestDocument doc(2);
  ObjectHandle active = doc.layers[0], other = doc.layers[1];
  EXPECT_TRUE(IsLayerShownForWalk(other));
  WriteNodeField(other, kLayerVisibilityOffset, int16_t(kGrayed));
  EXPECT_FALSE(IsLayerShownForWalk(other));  // a grayed layer is not entered
  gWalkAllObjects = 1;
  EXPECT_TRUE(IsLayerShownForWalk(other));
  gWalkAllObjects = 0;
  WriteNodeField(other, kLayerVisibilityOffset, int16_t(kVisible));

  static double otherScale = 2.0;
  ObjectModelHooks().getLayerScale = [](ObjectHandle) { return otherScale; };
  EXPECT_FALSE(IsLayerShownForWalk(other));  // another scale
  otherScale = 1.0 + 1e-15;                  // equal within tolerance
  EXPECT_TRUE(IsLayerShownForWalk(other));
  ObjectModelHooks().getLayerViewKind = [](ObjectHandle) { return 0; };
  EXPECT_FALSE(IsLayerShownForWalk(other));  // not a plan view and not active
  EXPECT_TRUE(IsLayerShownForWalk(active));
  ObjectModelHooks().isUnifiedViewOn = [] { return true; };
  EXPECT_TRUE(IsLayerShownForWalk(other));
}

}  // namespace
