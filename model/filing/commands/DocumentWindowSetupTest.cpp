#include "model/filing/commands/DocumentWindowSetup.h"

#include "foundation/strings/testing/PascalText.h"
#include "foundation/values/LengthFormatter.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/values/testing/BuiltUnitTables.h"
#include "host/system/SystemLocale.h"
#include "model/filing/DocumentUnits.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/filing/testing/MemoryRead.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectTestSupport.h"

#include <cstring>
#include <string>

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

// The units a new document starts in, chosen at start-up from the unit
// tables and the locale's measurement system.
class NewDocumentUnitsTest : public WindowSetupTest {
 protected:
  void SetUp() override {
    WindowSetupTest::SetUp();
    saved = NewDocumentDefaults();
    InstallDocumentValueHooks();
  }
  void TearDown() override {
    ValueDocumentHooks() = TValueDocumentHooks();
    SetMeasurementSystemForTesting(0);
    NewDocumentDefaults() = saved;
    WindowSetupTest::TearDown();
  }

  // The units records of a header node, primary and second. A new header
  // sets flags 0x800 and 0x400 of its primary record.
  static void ExpectUnits(ObjectHandle header, TUnitsRecord primary, const TUnitsRecord& second) {
    primary.flags |= 0x800 | 0x400;
    TUnitsRecord read;
    ASSERT_TRUE(ReadHeaderUnits(header, 0, &read));
    EXPECT_EQ(std::memcmp(&read, &primary, sizeof read), 0) << "primary units";
    ASSERT_TRUE(ReadHeaderUnits(header, 1, &read));
    EXPECT_EQ(std::memcmp(&read, &second, sizeof read), 0) << "second units";
  }

  BuiltUnitTables tables;
  TNewDocumentDefaults saved;
};

TEST_F(NewDocumentUnitsTest, NewDocumentReadsAndShowsLengthsInTheLocalesUnitsAndKeepsThemThroughASave) {
  const TUnitsRecord feetAndInches = LoadedUnits(2, 2, 2);
  const TUnitsRecord millimetres = LoadedUnits(6, 8, 8);  // square and cubic metres
  TUnitsRecord imperialSecond = feetAndInches;
  ASSERT_TRUE(LoadLengthUnit(&imperialSecond, 6));
  const struct Case {
    const char* what;
    int system;
    const char* text;
    const char* shown;  // 1066.8 mm as the units show it
    const TUnitsRecord& primary;
    const TUnitsRecord& second;
    bool dualUnits;
  } cases[] = {
      {"US locale: feet and inches, millimetres second", 2, "3'6\"", "3'6\"", feetAndInches, imperialSecond, true},
      {"metric locale: millimetres, feet and inches second", 1, "1066.8", "1067", millimetres, feetAndInches, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetMeasurementSystemForTesting(c.system);
    ASSERT_TRUE(SetUpDefaultUnits());
    EXPECT_EQ(DefaultDualUnitsSwitch(), c.dualUnits);
    ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
    ObjectHandle header = CurrentDocumentWindow()->fDrawing.fDocumentHeader;
    ExpectUnits(header, c.primary, c.second);

    double value = 0;
    ASSERT_TRUE(ParseDimensionText(TestPStr(c.text).bytes, &value, 0, 0));
    EXPECT_NEAR(value, 1066.8, 1e-9);
    std::string shown;
    ASSERT_TRUE(FormatLengthText(1066.8, &shown));
    EXPECT_EQ(shown, c.shown);

    // Saved and read back, the document keeps both records.
    bool ok = false;
    const std::vector<uint8_t> bytes = filingtesting::SaveDocumentBytes(*DocumentHeaderSlot(), &ok);
    ASSERT_TRUE(ok);
    int16_t result = -1;
    ObjectHandle reopened = filingtesting::ReadSavedDocument(bytes, result);
    ASSERT_EQ(result, 0);
    ExpectUnits(reopened, c.primary, c.second);
    DisposeRecordList(reopened);
  }
}

}  // namespace
