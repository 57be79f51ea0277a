#include "model/objects/LayerPageSetups.h"

#include "model/objects/LayerViews.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace objtest;

namespace {

bool gSeparate = false;

PageSetupRecord Page(double zoom, int32_t size) {
  PageSetupRecord p;
  p.fZoom = zoom;
  p.fCenterX = 10;
  p.fResolution = 300;
  p.fRect[2] = 500;
  for (int i = 0; i < 4; ++i) p.fPageSize[i] = size + i;
  return p;
}

double ZoomOf(ObjectHandle layer) {
  PageSetupRecord p;
  return GetLayerPageSetup(layer, &p) ? p.fZoom : -1;
}

class LayerPageSetupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSeparate = false;
    LayerServiceHooks().separateSheetLayerPageSetups = [] { return gSeparate; };
  }
  void TearDown() override { LayerServiceHooks() = TLayerServiceHooks{}; }
};

TEST_F(LayerPageSetupsTest, StoreAndRead) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  PageSetupRecord out = Page(9, 9);
  EXPECT_FALSE(GetLayerPageSetup(layer, &out));
  EXPECT_EQ(out.fZoom, 9);  // untouched

  ASSERT_TRUE(SetLayerPageSetup(layer, Page(2, 100)));
  ObjectHandle record = FindLayerPageSetupRecord(layer);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(GetNodeType(record), kTagNode);
  EXPECT_EQ(GetNodeSize(record), kLayerPageSetupRecordSize);
  uint16_t flags = 0xFFFF;
  ReadNodeField(record, kLayerPageSetupFlagsOffset, &flags);
  EXPECT_EQ(flags, 0);
  ASSERT_TRUE(GetLayerPageSetup(layer, &out));
  EXPECT_EQ(out.fZoom, 2);
  EXPECT_EQ(out.fResolution, 300);
  EXPECT_EQ(out.fPageSize[3], 103);

  // A second store reuses the record.
  ASSERT_TRUE(SetLayerPageSetup(layer, Page(3, 200)));
  EXPECT_EQ(FindLayerPageSetupRecord(layer), record);
  EXPECT_EQ(ListOf(GetNodeAuxList(layer)).size(), 1u);
  EXPECT_EQ(ZoomOf(layer), 3);
  EXPECT_TRUE(CheckTree(doc.header).empty());

  // Not a layer.
  ObjectHandle line = MakeLine();
  EXPECT_FALSE(SetLayerPageSetup(line, Page(1, 1)));
  EXPECT_FALSE(GetLayerPageSetup(line, &out));
  EXPECT_FALSE(SetLayerPageSetup(nullptr, Page(1, 1)));
  EXPECT_EQ(GetNodeAuxList(line), nullptr);
  DisposeObjectNode(line);
}

TEST_F(LayerPageSetupsTest, RecordInTheOtherByteOrderIsConvertedOnce) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ASSERT_TRUE(SetLayerPageSetup(layer, Page(0, 0)));
  ObjectHandle record = FindLayerPageSetupRecord(layer);
  // Big-endian fixture: zoom 2.0, resolution 72, page size block {1, 2, 3, 4}.
  uint8_t bytes[56] = {};
  const uint8_t zoom[8] = {0x40, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(bytes, zoom, 8);
  bytes[27] = 72;
  for (int i = 0; i < 4; ++i) bytes[40 + 4 * i + 3] = uint8_t(i + 1);
  for (int i = 0; i < 56; ++i) WriteNodeField(record, kLayerPageSetupDataOffset + i, bytes[i]);
  WriteNodeField(record, kLayerPageSetupFlagsOffset, kLayerPageSetupUnconverted);

  PageSetupRecord out;
  for (int pass = 0; pass < 2; ++pass) {  // the second read finds it converted
    ASSERT_TRUE(GetLayerPageSetup(layer, &out));
    EXPECT_EQ(out.fZoom, 2.0);
    EXPECT_EQ(out.fResolution, 72);
    EXPECT_EQ(out.fPageSize[0], 1);
    EXPECT_EQ(out.fPageSize[3], 4);
    uint16_t flags = 0;
    ReadNodeField(record, kLayerPageSetupFlagsOffset, &flags);
    EXPECT_EQ(flags & kLayerPageSetupUnconverted, 0);
  }
}

TEST_F(LayerPageSetupsTest, ShortRecordReadsAsAbsentAndIsReplacedOnStore) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle damaged = Make(kTagNode, 60);
  WriteNodeField(damaged, 40, kLayerPageSetupTag);
  InsertObject(damaged, kInsertLastAttached, layer);
  PageSetupRecord out;
  EXPECT_FALSE(GetLayerPageSetup(layer, &out));
  ASSERT_TRUE(SetLayerPageSetup(layer, Page(5, 5)));
  ObjectHandle record = FindLayerPageSetupRecord(layer);
  EXPECT_EQ(GetNodeSize(record), kLayerPageSetupRecordSize);
  EXPECT_EQ(ListOf(GetNodeAuxList(layer)).size(), 1u);
  EXPECT_EQ(ZoomOf(layer), 5);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(LayerPageSetupsTest, WhichLayersShareAPageSetup) {
  struct Case {
    bool separate;
    int from;                // index of the layer whose setup is set
    double expected[4];      // zoom of design, design, sheet, sheet afterwards (-1: none)
  } cases[] = {
      {false, 0, {7, 7, 7, 7}},
      {false, 2, {7, 7, 7, 7}},
      {true, 1, {7, 7, -1, -1}},
      {true, 3, {-1, -1, -1, 7}},
  };
  for (const Case& c : cases) {
    TestDocument doc(4);
    WriteNodeField(doc.layers[2], kLayerKindOffset, int16_t(2));
    WriteNodeField(doc.layers[3], kLayerKindOffset, int16_t(2));
    gSeparate = c.separate;
    SetPageSetupForLayer(doc.layers[c.from], Page(7, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ZoomOf(doc.layers[i]), c.expected[i]) << c.separate << c.from << i;
  }
}

TEST_F(LayerPageSetupsTest, FirstDesignLayerPageSetup) {
  TestDocument doc(3);
  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));
  PageSetupRecord out;
  EXPECT_FALSE(GetFirstDesignLayerPageSetup(&out));
  SetLayerPageSetup(doc.layers[0], Page(1, 0));  // a sheet layer does not count
  SetLayerPageSetup(doc.layers[2], Page(3, 0));
  ASSERT_TRUE(GetFirstDesignLayerPageSetup(&out));
  EXPECT_EQ(out.fZoom, 3);  // layer 1 has none, layer 2 is the first with one
}

TEST_F(LayerPageSetupsTest, SyncSheetLayerPageSetups) {
  TestDocument doc(3);
  ObjectHandle design = doc.layers[0], sheet = doc.layers[1], sheet2 = doc.layers[2];
  WriteNodeField(sheet, kLayerKindOffset, int16_t(2));
  WriteNodeField(sheet2, kLayerKindOffset, int16_t(2));
  SetLayerPageSetup(design, Page(4, 40));
  SetLayerPageSetup(sheet2, Page(6, 60));
  doc.record.fZoom = 1;

  // From a design layer: sheet layers take the design layer's page, the
  // document's page and zoom stay.
  SyncSheetLayerPageSetups(design);
  EXPECT_EQ(ZoomOf(sheet), 4);
  EXPECT_EQ(ZoomOf(sheet2), 4);
  EXPECT_EQ(doc.record.fPageSetup.fPageSize[0], 0);
  EXPECT_EQ(doc.record.fZoom, 1);

  // From a sheet layer with separate page setups: its own page becomes the
  // document's, its zoom goes through the zoom setter with mode 3.
  gSeparate = true;
  SetLayerPageSetup(sheet2, Page(6, 60));
  static double zoomSet = 0;
  static int modeSet = 0;
  LayerServiceHooks().setZoomFactorAndUpdateDrawingGlobals = [](double zoom, int mode) {
    zoomSet = zoom;
    modeSet = mode;
  };
  SyncSheetLayerPageSetups(sheet2);
  EXPECT_EQ(ZoomOf(sheet), 4);  // not synchronised any more
  EXPECT_EQ(doc.record.fPageSetup.fPageSize[0], 60);
  EXPECT_EQ(doc.record.fPageSetup.fPageSize[3], 63);
  EXPECT_EQ(zoomSet, 6);
  EXPECT_EQ(modeSet, 3);

  // Without the setter the drawing record takes the zoom; a damaged zoom is
  // not taken at all.
  LayerServiceHooks().setZoomFactorAndUpdateDrawingGlobals = nullptr;
  SyncSheetLayerPageSetups(sheet2);
  EXPECT_EQ(doc.record.fZoom, 6);
  SetLayerPageSetup(sheet2, Page(0, 70));
  SyncSheetLayerPageSetups(sheet2);
  EXPECT_EQ(doc.record.fZoom, 6);
  EXPECT_EQ(doc.record.fPageSetup.fPageSize[0], 70);
  SetLayerPageSetup(sheet2, Page(NAN, 80));
  SyncSheetLayerPageSetups(sheet2);
  EXPECT_EQ(doc.record.fZoom, 6);
}

}  // namespace
