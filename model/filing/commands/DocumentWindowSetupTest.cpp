#include "model/filing/commands/DocumentWindowSetup.h"

#include "model/filing/commands/FilingTestSupport.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectTestSupport.h"

namespace {

using filingtest::FilingTest;

class WindowSetupTest : public FilingTest {};

template <class T>
T Field(ObjectHandle h, long offset) {
  T v{};
  EXPECT_TRUE(ReadNodeField(h, offset, &v)) << offset;
  return v;
}

TEST_F(WindowSetupTest, NewDocumentHasItsHeaderValuesOneActiveLayerAndAuxiliaryNodes) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(gCurrentDocWindowIndex, kDocumentWindowSlots) << "the highest free number comes first";
  EXPECT_EQ(gCurrentDrawing, &w->fDrawing);
  ObjectHandle header = w->fDrawing.fDocumentHeader;
  EXPECT_EQ(GetNodeType(header), kDocumentHeaderNode);
  EXPECT_EQ(GetNodeSize(header), kDocumentHeaderNodeSize);
  // Values of the new-document table that later steps rely on.
  EXPECT_EQ(Field<uint8_t>(header, 2064), 1);
  EXPECT_EQ(Field<uint8_t>(header, 2065), 1);
  EXPECT_EQ(Field<int32_t>(header, 488), 0) << "no dash-style list yet";
  EXPECT_EQ(Field<uint16_t>(header, 452), 0x841C);
  EXPECT_EQ(Field<int16_t>(header, 502), 72);
  EXPECT_EQ(Field<double>(header, 492), 0.5);
  EXPECT_EQ(Field<uint8_t>(header, 434), 6);
  EXPECT_STREQ(reinterpret_cast<const char*>(NodeOf(header)) + 508, "QuickDraw 3D Interactive");
  // One active design layer, nodes 54 and 57 first in the attached list.
  std::vector<ObjectHandle> layers;
  for (ObjectHandle h = GetNodeFirstChild(header); h; h = GetNodeNext(h))
    if (GetNodeType(h) == kLayerNode) layers.push_back(h);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(w->fDrawing.fActiveLayer, layers[0]);
  EXPECT_EQ(Field<int16_t>(layers[0], kLayerKindOffset), 1);
  ObjectHandle first = GetNodeAuxList(header);
  EXPECT_EQ(GetNodeType(first), kDocAuxNode57);
  EXPECT_EQ(GetNodeType(GetNodeNext(first)), kDocAuxNode54);
  EXPECT_TRUE(objtest::CheckTree(header).empty());
  EXPECT_EQ(w->fLoaded, 1);
  EXPECT_EQ(w->fHasFile, 0);
}

TEST_F(WindowSetupTest, HiddenModeMakesNoViewAndUsesTheSmallRectangle) {
  int views = 0;
  FilingCommandHooks().createDocumentView = [&views](TDocumentWindowRecord&, const int16_t*) {
    ++views;
    return true;
  };
  FilingCommandHooks().clientRect = [](TDocumentWindowRecord&, int16_t out[4]) {
    out[0] = 0, out[1] = 0, out[2] = 600, out[3] = 800;
  };
  gHiddenDocumentMode = 1;
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(views, 0);
  const int16_t expected[4] = {0, 0, 100, 100};
  EXPECT_TRUE(std::equal(expected, expected + 4, CurrentDocumentWindow()->fWindowRect));
  gHiddenDocumentMode = 0;
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(views, 1);
  EXPECT_EQ(CurrentDocumentWindow()->fWindowRect[3], 800);
}

TEST_F(WindowSetupTest, AllSlotsInUseShowsTheAlertAndChangesNothing) {
  for (int i = 0; i < kDocumentWindowSlots; ++i) ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr)) << i;
  const int current = gCurrentDocWindowIndex;
  EXPECT_FALSE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(alerts, (std::vector<Alert>{{143, true}}));
  EXPECT_EQ(gCurrentDocWindowIndex, current);
  EXPECT_EQ(CountOpenDocumentWindows(), kDocumentWindowSlots);
}

TEST_F(WindowSetupTest, AFailedPlatformWindowLeavesTheSlotFree) {
  FilingCommandHooks().createDocumentView = [](TDocumentWindowRecord&, const int16_t*) { return false; };
  EXPECT_FALSE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(CountOpenDocumentWindows(), 0);
  EXPECT_EQ(gDocumentWindowRecords[kDocumentWindowSlots - 1].fDrawing.fDocumentHeader, nullptr);
}

TEST_F(WindowSetupTest, WindowSerialGoesOnAtOneAfter32767) {
  gNextWindowSerial = 32766;
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(CurrentDocumentWindow()->fWindowSerial, 32767);
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(CurrentDocumentWindow()->fWindowSerial, 1);
}

}  // namespace
