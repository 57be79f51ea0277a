#include "architecture/lights/LightData.h"

#include "architecture/lights/LightMaths.h"
#include "architecture/lights/LightObjectVariables.h"
#include "architecture/lights/LightScriptRoutines.h"
#include "host/toolbox/MemoryManager.h"
#include "model/bounds/BoundsServices.h"
#include "model/mesh/MeshServices.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/support/ObjectRoutines.h"
#include "script/runtime/ScriptWarnings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTol = 1e-12;

class LightDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearReportedScriptWarnings(); }
  void TearDown() override {
    LightServices() = TLightServices{};
    ClearReportedScriptWarnings();
  }
  // A light of the kind, as a new light is, in the active layer.
  ObjectHandle MakeLight(int16_t kind, long size = kLightNodeSize) {
    ObjectHandle h = nullptr;
    CreateObject(size, kLightNode, false, &h, 0);
    EXPECT_NE(h, nullptr);
    LightNodeRecord r;
    if (size >= kLightNodeSize && LoadLightNode(h, r)) {
      InitLightNodeFields(r);
      r.fKind = kind;
      StoreLightNode(h, r);
    }
    InsertObject(h, 6, nullptr);
    return h;
  }
  // A line in the active layer (the document frees it).
  static ObjectHandle Line() {
    ObjectHandle h = objtest::MakeLine();
    InsertObject(h, 6, nullptr);
    return h;
  }
  LightNodeRecord Load(ObjectHandle h) {
    LightNodeRecord r{};
    EXPECT_TRUE(LoadLightNode(h, r));
    return r;
  }
  objtest::TestDocument doc;
};

TEST_F(LightDataTest, NewLightsHaveTheDefaults) {
  const LightNodeRecord r = Load(MakeLight(kSpotLight));
  EXPECT_EQ(+r.fIsOn, 1);
  EXPECT_EQ(+r.fBrightness, 1.0);
  EXPECT_EQ(+r.fEmitterValue, 1000.0);
  EXPECT_EQ(+r.fTemperature, 3400.0);
  EXPECT_NEAR(+r.fSpot.fSpread, 0.5235987755982988, kTol);
  EXPECT_NEAR(+r.fSpot.fBeam, 0.2617993877991494, kTol);
  EXPECT_EQ(+r.fSpot.fAngularFalloff, 1);
  EXPECT_EQ(+r.fArea.fEmitterShown, 1);
  EXPECT_EQ(+r.fArea.fByte3, 1);
  EXPECT_EQ(+r.fArea.fUnitChoice, 2);
  EXPECT_EQ(+r.fCustom.fValue56, 2);
  EXPECT_STREQ(LightKindName(kCustomLight), "Custom Light");
  EXPECT_STREQ(LightKindName(9), "");
}

TEST_F(LightDataTest, KindGuardsAnswerNeutralValues) {
  ObjectHandle directional = MakeLight(kDirectionalLight), point = MakeLight(kPointLight),
               spot = MakeLight(kSpotLight), area = MakeLight(kAreaLight), line = MakeLight(kLineLight);
  ObjectHandle notLight = Line();
  // Falloffs.
  SetPointLightFalloff(point, 2);
  EXPECT_EQ(GetLightDistanceFalloff(point), 2);
  LightNodeRecord s = Load(spot);
  s.fPointFalloff = 1;
  s.fSpot.fDistanceFalloff = 2;
  StoreLightNode(spot, s);
  EXPECT_EQ(GetLightDistanceFalloff(spot), 2);  // the spot's, not the point field
  EXPECT_EQ(GetLightDistanceFalloff(directional), 0);
  EXPECT_EQ(SetLightDistanceFalloff(point, 3), 3);
  EXPECT_EQ(GetLightDistanceFalloff(point), 2);  // 3 changes nothing
  EXPECT_EQ(SetSpotAngularFalloff(spot, 3), 3);
  EXPECT_EQ(GetSpotAngularFalloff(spot), 3);
  EXPECT_EQ(SetSpotAngularFalloff(spot, 4), 4);
  EXPECT_EQ(GetSpotAngularFalloff(spot), 3);
  // Directions.
  const WorldPt3 before = GetLightDirectionVector(spot);
  EXPECT_FALSE(SetLightDirectionVector(point, WorldPt3(0, 0, -1)));
  EXPECT_EQ(+Load(point).fSpot.direction[0], before.x);
  EXPECT_NEAR(GetLightDirectionVector(point).x, 1, 0);
  EXPECT_TRUE(SetLightDirectionVector(directional, WorldPt3(0, 0, -3)));
  EXPECT_NEAR(GetLightDirectionVector(directional).z, -1, kTol);
  EXPECT_EQ(GetLightDirectionVector(notLight).x, 1);
  EXPECT_EQ(GetCustomLightUp(spot).x, 1);
  // Emitters.
  EmitterRecord e{};
  EXPECT_FALSE(GetLineEmitter(area, e));
  EXPECT_TRUE(GetAreaEmitter(area, e));
  e.fEmitterShown = 0;
  EXPECT_TRUE(SetAreaEmitter(area, e));
  EXPECT_FALSE(SetAreaEmitter(line, e));
  EXPECT_EQ(+Load(area).fArea.fEmitterShown, 0);
  // Spot values of other kinds.
  EXPECT_EQ(GetSpotSpread(point), 0);
  EXPECT_FALSE(SetSpotBeam(point, 1));
  EXPECT_EQ(GetSpotAimPoint(point).x, kUnsetCoord);
  EXPECT_EQ(GetLightNodeKind(notLight), -1);
}

TEST_F(LightDataTest, SpotAimPoint) {
  ObjectHandle spot = MakeLight(kSpotLight);
  const WorldPt3 aim = GetSpotAimPoint(spot);
  EXPECT_NEAR(aim.x, 1 / std::sqrt(3.0), kTol);
  EXPECT_NEAR(aim.z, -1 / std::sqrt(3.0), kTol);
  EXPECT_FALSE(SetSpotAimPoint(spot, aim));                  // the current aim point
  EXPECT_FALSE(SetSpotAimPoint(spot, WorldPt3(0, 0, 0)));    // on the light
  EXPECT_TRUE(SetSpotAimPoint(spot, WorldPt3(0, 4, 0)));
  EXPECT_NEAR(+Load(spot).fSpot.fAimDistance, 4, kTol);
  EXPECT_NEAR(GetLightDirectionVector(spot).y, 1, kTol);
}

TEST_F(LightDataTest, ShortAndDamagedNodesAnswerNeutralValues) {
  ObjectHandle shortLight = MakeLight(kSpotLight, 200);
  EXPECT_EQ(GetLightNodeKind(shortLight), -1);
  EXPECT_EQ(GetSpotSpread(shortLight), 0);
  EXPECT_FALSE(SetLightDirectionVector(shortLight, WorldPt3(0, 1, 0)));
  EXPECT_EQ(GetLightTableCount(shortLight), -1);
  int16_t kind = 5;
  EXPECT_FALSE(GetLightObjectVariable(shortLight, 55, &kind));
  EXPECT_FALSE(SetLightObjectVariable(shortLight, 50, &kind));
  EXPECT_EQ(GetLightKind(shortLight), 0);
  // The table count is checked against the node's size.
  ObjectHandle custom = MakeLight(kCustomLight);
  struct Case {
    int32_t count;
    long size;
    int32_t answer;
  } cases[] = {{0, 348, 0}, {1, 348, 1}, {2, 348, -1}, {3, 356, 3}, {4, 356, -1},
               {-1, 348, -1}, {0x7FFFFFFF, 348, -1}, {5, 364, 5}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ResizeObjectNode(custom, c.size));
    LightNodeRecord r = Load(custom);
    r.fCustomValueCount = c.count;
    StoreLightNode(custom, r);
    EXPECT_EQ(GetLightTableCount(custom), c.answer) << c.count << " in " << c.size;
  }
}

TEST_F(LightDataTest, ObjectRoutinesAndBoundsReadTheSixteenBitKind) {
  ObjectHandle line = MakeLight(kLineLight);
  LightNodeRecord r = Load(line);
  r.fKind = 0x0105;  // a damaged kind whose low byte is 5
  StoreLightNode(line, r);
  EXPECT_EQ(GetLightNodeKind(line), 0x0105);
  EXPECT_EQ(BoundsHooks().getLightKind(line), 0x0105);
  r.fKind = kLineLight;
  StoreLightNode(line, r);
  EXPECT_EQ(GetLightKind(line), kLineLight);
}

TEST_F(LightDataTest, ColoursFollowTheFillColour) {
  int16_t mapped = 0;
  LightServices().rgbToColorIndex = [](uint16_t r, uint16_t, uint16_t) -> int16_t { return r > 30000 ? 7 : 3; };
  LightServices().colorIndexToColor = [](int16_t i, uint16_t& r, uint16_t& g, uint16_t& b) {
    r = g = b = uint16_t(i * 1000);
  };
  (void)mapped;
  ObjectHandle light = MakeLight(kPointLight);
  const uint16_t red[3] = {65535, 0, 0};
  ASSERT_TRUE(SetLightColor(light, red));
  uint16_t fill = 0;
  ReadNodeField(light, 42, &fill);
  EXPECT_EQ(fill, 7);
  EXPECT_EQ(+Load(light).fColor[0], 1.0);
  EXPECT_EQ(+Load(light).fColor[1], 0.0);
  ASSERT_TRUE(SetLightColorIndex(light, 12));
  ReadNodeField(light, 44, &fill);
  EXPECT_EQ(fill, 12);
  EXPECT_NEAR(+Load(light).fColor[2], 12000 / 65535.0, kTol);
  // A fill colour by class keeps its indexes but the colour still follows.
  uint16_t byClass = 0;
  ReadNodeField(light, 24, &byClass);
  WriteNodeField(light, 24, uint16_t(byClass | 0x40));
  ASSERT_TRUE(SetLightColorIndex(light, 2));
  ReadNodeField(light, 42, &fill);
  EXPECT_EQ(fill, 12);
  EXPECT_NEAR(+Load(light).fColor[0], 2000 / 65535.0, kTol);
}

TEST_F(LightDataTest, VectorLengthIsTaggedData) {
  ObjectHandle light = MakeLight(kDirectionalLight);
  EXPECT_EQ(GetLightVectorLength(light), 1.0);
  ASSERT_TRUE(SetLightVectorLength(light, 2.5));
  EXPECT_EQ(GetLightVectorLength(light), 2.5);
  ASSERT_TRUE(SetLightVectorLength(light, 4));
  EXPECT_EQ(GetLightVectorLength(light), 4.0);
  EXPECT_FALSE(SetLightVectorLength(Line(), 3));
  EXPECT_EQ(GetLightVectorLength(nullptr), 1.0);
}

TEST_F(LightDataTest, ScriptRoutines) {
  ObjectHandle spot = MakeLight(kSpotLight);
  LightNodeRecord r = Load(spot);
  r.fBrightness = 0.359;
  StoreLightNode(spot, r);
  int16_t kind = -1, brightness = -1;
  bool on = false, shadows = true;
  ASSERT_TRUE(ScriptGetLightInfo(spot, kind, brightness, on, shadows));
  EXPECT_EQ(kind, kSpotLight);
  EXPECT_EQ(brightness, 35);  // truncated
  EXPECT_TRUE(on);
  EXPECT_FALSE(shadows);
  ScriptSetLightInfo(spot, kSpotLight, 150, false, true);
  EXPECT_EQ(+Load(spot).fBrightness, 1.5);
  ScriptSetSpreadAngle(spot, 45);
  double degrees = 0;
  ASSERT_TRUE(ScriptGetSpreadAngle(spot, degrees));
  EXPECT_NEAR(degrees, 45, 1e-9);
  ScriptSetLightDirection(spot, -90, 30);
  double h = 0, v = 0;
  ASSERT_TRUE(ScriptGetLightDirection(spot, h, v));
  EXPECT_NEAR(h, -90, 1e-9);
  EXPECT_NEAR(v, 30, 1e-9);
  WorldPt where;
  where.x = 3;
  where.y = 4;
  ScriptSetLightLocation(spot, where, 5);
  WorldPt3 at;
  ASSERT_TRUE(ScriptGetLightLocation(spot, at));
  EXPECT_EQ(at.x, 3);
  EXPECT_EQ(at.y, 4);
  EXPECT_EQ(at.z, 5);
  ScriptSetLightFalloff(spot, 2, 3);
  int16_t distance = -1, angular = -1;
  ASSERT_TRUE(ScriptGetLightFalloff(spot, distance, angular));
  EXPECT_EQ(distance, 2);
  EXPECT_EQ(angular, 3);
  ScriptSetLightColorRGB(spot, 65535, 32768, 0);
  int32_t red = 0, green = 0, blue = 9;
  ASSERT_TRUE(ScriptGetLightColorRGB(spot, red, green, blue));
  EXPECT_EQ(red, 65535);
  EXPECT_EQ(green, 32768);
  EXPECT_EQ(blue, 0);
  EXPECT_TRUE(ScriptContainsLight(spot));
  EXPECT_TRUE(ScriptContainsLight(doc.layers[0]));
  EXPECT_FALSE(ScriptContainsLight(doc.layers[1]));
  EXPECT_TRUE(ReportedScriptWarnings().empty());
}

TEST_F(LightDataTest, ScriptRoutinesWarnForObjectsThatAreNoLight) {
  ObjectHandle line = Line();
  int32_t r = 1, g = 2, b = 3;
  EXPECT_FALSE(ScriptGetLightColorRGB(line, r, g, b));
  ScriptSetLightColorRGB(line, 1, 2, 3);
  int16_t d = 7, a = 8;
  EXPECT_FALSE(ScriptGetLightFalloff(line, d, a));
  ScriptSetLightFalloff(line, 1, 1);
  EXPECT_EQ(r + g + b, 6);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(ReportedScriptWarnings(), (std::vector<int16_t>{92, 92, 92, 92}));
  // The other routines do nothing, silently.
  ScriptSetSpreadAngle(line, 10);
  double degrees = 5;
  EXPECT_FALSE(ScriptGetBeamAngle(line, degrees));
  EXPECT_EQ(ReportedScriptWarnings().size(), 4u);
}

TEST_F(LightDataTest, CreateLightMakesKindsZeroToThree) {
  for (int16_t kind = 0; kind <= 5; ++kind) {
    ObjectHandle h = ScriptCreateLight(1, 2, 3, kind, true, false);
    if (kind > 3) {
      EXPECT_EQ(h, nullptr);
      continue;
    }
    ASSERT_NE(h, nullptr) << kind;
    const LightNodeRecord r = Load(h);
    EXPECT_EQ(+r.fKind, kind);
    EXPECT_EQ(+r.fLocation[2], 3);
    if (kind == kDirectionalLight || kind == kSpotLight) {
      EXPECT_NEAR(GetLightDirectionVector(h).y, 1, kTol);
    }
    if (kind != kPointLight) {
      EXPECT_EQ(GetLightVectorLength(h), 1.0);
    }
  }
  LightScriptServices().activeLayerIsSheet = [] { return true; };
  EXPECT_EQ(ScriptCreateLight(0, 0, 0, 0, true, true), nullptr);
  LightScriptServices() = TLightScriptServices{};
}

TEST_F(LightDataTest, ObjectVariableSelectors) {
  ObjectHandle spot = MakeLight(kSpotLight);
  const uint8_t one = 1, zero = 0;
  const double half = 0.5;
  EXPECT_TRUE(SetLightObjectVariable(spot, 50, &zero));
  EXPECT_TRUE(SetLightObjectVariable(spot, 51, &half));
  EXPECT_TRUE(SetLightObjectVariable(spot, 53, &one));
  const WorldPt3 p(1, 2, 3);
  LightServices().objectLayerElevation = [](ObjectHandle) { return 10.0; };
  EXPECT_TRUE(SetLightObjectVariable(spot, 54, &p, true));
  const double angle = 0.25;
  EXPECT_TRUE(SetLightObjectVariable(spot, 61, &angle));
  EXPECT_TRUE(SetLightObjectVariable(spot, 62, &angle));
  const double horizontal = 30;
  EXPECT_TRUE(SetLightObjectVariable(spot, 57, &horizontal));
  EXPECT_TRUE(SetLightObjectVariable(spot, 64, &one));
  const int16_t falloff = 2;
  EXPECT_TRUE(SetLightObjectVariable(spot, 59, &falloff));
  const LightNodeRecord r = Load(spot);
  EXPECT_EQ(+r.fIsOn, 0);
  EXPECT_EQ(+r.fBrightness, 0.5);
  EXPECT_EQ(+r.fCastShadows, 1);
  EXPECT_EQ(+r.fLocation[2], 13);
  EXPECT_EQ(+r.fSpot.fSpread, 0.25);
  EXPECT_EQ(+r.fLightFlags & kLightSecondShadowKind, kLightSecondShadowKind);
  EXPECT_EQ(+r.fSpot.fDistanceFalloff, 2);
  double read = 0;
  ASSERT_TRUE(GetLightObjectVariable(spot, 57, &read));
  EXPECT_NEAR(read, 30, 1e-9);
  uint8_t flag = 9;
  ASSERT_TRUE(GetLightObjectVariable(spot, 64, &flag));
  EXPECT_EQ(flag, 1);
  int16_t kind = 0;
  ASSERT_TRUE(GetLightObjectVariable(spot, 55, &kind));
  EXPECT_EQ(kind, kSpotLight);
  EXPECT_FALSE(GetLightObjectVariable(spot, 65, &kind));
  EXPECT_FALSE(SetLightObjectVariable(Line(), 50, &one));
}

TEST_F(LightDataTest, ACustomLightLosesItsTableWhenItBecomesASpot) {
  ObjectHandle custom = MakeLight(kCustomLight);
  ASSERT_TRUE(ResizeObjectNode(custom, 344 + 4 * 5));
  LightNodeRecord r = Load(custom);
  r.fCustomValueCount = 5;
  StoreLightNode(custom, r);
  const int16_t spot = kSpotLight;
  ASSERT_TRUE(SetLightObjectVariable(custom, 55, &spot));
  EXPECT_EQ(GetNodeSize(custom), kLightNodeSize);
  EXPECT_EQ(GetLightTableCount(custom), 1);
  EXPECT_EQ(GetLightNodeKind(custom), kSpotLight);
}

}  // namespace
