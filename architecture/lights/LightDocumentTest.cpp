// Lights of every kind saved in a native document and opened again keep
// every field of their node.
#include "architecture/lights/LightData.h"
#include "architecture/lights/LightMaths.h"
#include "foundation/memory/ByteAccess.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/mesh/MeshServices.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <cstring>
#include <vector>

namespace {

using filingtest::FilingTest;

class LightDocumentTest : public FilingTest {
 protected:
  bool Run(int16_t kind, const TFileIdentifier& file = TFileIdentifier()) {
    uint8_t out = 0;
    return DoFileCommand(kind, file, &out, false, false);
  }
};

// A light of the kind with a value in every field that differs from the
// defaults; a custom light also gets a table of three values.
ObjectHandle MakeLight(int16_t kind) {
  ObjectHandle h = nullptr;
  CreateObject(kLightNodeSize, kLightNode, false, &h, 0);
  if (!h) return nullptr;
  LightNodeRecord r;
  LoadLightNode(h, r);
  InitLightNodeFields(r);
  r.fKind = kind;
  const double base = 10 * (kind + 1);
  r.fLocation[0] = base + 0.125;
  r.fLocation[1] = -base;
  r.fLocation[2] = base * 3;
  r.fIsOn = kind % 2;
  r.fCastShadows = 1;
  r.fColor[0] = 0.25;
  r.fColor[1] = 0.5 + kind / 100.0;
  r.fColor[2] = 1;
  r.fBrightness = 0.75 + kind;
  r.fBackgroundLink = 2;
  r.fRenderBrightnessMode = 1;
  r.fEmitterFromFile = 1;
  r.fUseTemperature = 1;
  r.fByte151 = 7;
  r.fEmitterValue = 1234.5;
  r.fTemperature = 5600 + kind;
  r.fEmitterUnit = 3;
  r.fLightFlags = kLightSecondShadowKind;
  const WorldPt3 d = AnglesToDirection(10.0 * kind, 20);
  r.fDirection[0] = d.x, r.fDirection[1] = d.y, r.fDirection[2] = d.z;
  r.fPointFalloff = 2;
  r.fSpot.fSpread = 0.4;
  r.fSpot.fBeam = 0.2;
  r.fSpot.fAngularFalloff = 3;
  r.fSpot.fDistanceFalloff = 1;
  r.fSpot.fAimDistance = 12.5;
  r.fArea.fShapeChoice = 1;
  r.fArea.fEmitterShown = 0;
  r.fLine.fUnitChoice = 4;
  r.fLine.fByte7 = 9;
  r.fCustom.fSpin = 33;
  UpdateCustomUp(r.fCustom);
  r.fCustom.fPhotometric[3] = 5;
  r.fCustomValueCount = kind == kCustomLight ? 3 : 1;
  r.fCustom.fFirstValue = 111;
  StoreLightNode(h, r);
  if (kind == kCustomLight) {
    ResizeObjectNode(h, 344 + 4 * 3);
    WriteNodeField(h, 348, int32_t(222));
    WriteNodeField(h, 352, int32_t(333));
  }
  InsertObject(h, 6, nullptr);
  return h;
}

std::vector<uint8_t> LightBytes(ObjectHandle h) {
  const long size = GetNodeSize(h);
  std::vector<uint8_t> bytes(size_t(size), 0);
  std::memcpy(bytes.data(), NodeOf(h), size_t(size));
  // From the location on: the header holds handle ids of the session.
  return std::vector<uint8_t>(bytes.begin() + 88, bytes.end());
}

TEST_F(LightDocumentTest, EveryKindKeepsEveryField) {
  ASSERT_TRUE(Run(kFileNewUntitled));
  std::vector<std::vector<uint8_t>> saved;
  for (int16_t kind = 0; kind <= 5; ++kind) {
    ObjectHandle h = MakeLight(kind);
    ASSERT_NE(h, nullptr);
    saved.push_back(LightBytes(h));
    // Reading sets the table count of the kinds that have no table to 0.
    if (kind <= kSpotLight) StoreAt<int32_t>(saved.back().data(), 270 - 88, 0);
  }
  const TFileIdentifier file(PathOf("lights.pnx").c_str());
  ASSERT_TRUE(Run(kFileQuietSaveAs, file));
  ASSERT_TRUE(Run(kFileClose));
  ASSERT_TRUE(Run(kFileOpen, file));
  std::vector<std::vector<uint8_t>> read;
  for (ObjectHandle h = GetNodeFirstChild(gCurrentDrawing->fActiveLayer); h; h = GetNodeNext(h))
    if (IsLightObject(h)) read.push_back(LightBytes(h));
  ASSERT_EQ(read.size(), saved.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].size(), saved[i].size()) << "kind " << i;
    EXPECT_TRUE(read[i] == saved[i]) << "kind " << i;
  }
  // The custom light's table came back with its node.
  for (ObjectHandle h = GetNodeFirstChild(gCurrentDrawing->fActiveLayer); h; h = GetNodeNext(h))
    if (GetLightNodeKind(h) == kCustomLight) {
      EXPECT_EQ(GetLightTableCount(h), 3);
      int32_t third = 0;
      ReadNodeField(h, 352, &third);
      EXPECT_EQ(third, 333);
    }
}

}  // namespace
