#include "model/geometry/PageConversions.h"

#include "drawing/printing/PageInfoHandlers.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr long kHeaderSize = 1900;

// A node that disposes itself.
struct TOwnedNode {
  TOwnedNode(int type, long size) { NewObjectNode(size, type, false, &h); }
  ~TOwnedNode() { DisposeObjectTree(h); }
  ObjectHandle h = nullptr;
};

// A current drawing with a full-size header, layer scale S and unit factor U.
class PageConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_.fDocumentHeader = header_.h;
    gCurrentDrawing = &record_;
  }
  void TearDown() override {
    gCurrentDrawing = savedDrawing_;
    gCurrentUnits = savedUnits_;
  }
  void Set(double layerScale, double unitFactor) {
    record_.fLayerScale = layerScale;
    gCurrentUnits.fUnitFactor = unitFactor;
  }

  TOwnedNode header_{kDocumentHeaderNode, kHeaderSize};
  TDrawingRecord record_;

 private:
  TDrawingRecord* savedDrawing_ = gCurrentDrawing;
  TDocumentUnitsRecord savedUnits_ = gCurrentUnits;
};

TEST_F(PageConversionsTest, PageAndWorldLengths) {
  struct Case {
    double s, u, page, world;
  } cases[] = {{1, 1, 1, 25.4}, {2, 1, 1, 50.8}, {1, 0.5, 2, 25.4}, {4, 2, 0.25, 50.8}};
  for (const Case& c : cases) {
    Set(c.s, c.u);
    EXPECT_DOUBLE_EQ(PageToWorldLength(c.page), c.world);
    EXPECT_DOUBLE_EQ(PageUnitsToWorld(c.page), c.world);
    EXPECT_DOUBLE_EQ(WorldToPageLength(c.world), c.page);
  }
  // Without a current drawing S counts as 1, and PageUnitsToWorld drops U.
  Set(3, 2);
  gCurrentDrawing = nullptr;
  EXPECT_DOUBLE_EQ(PageToWorldLength(1), 50.8);
  EXPECT_DOUBLE_EQ(PageUnitsToWorld(1), 25.4);
  // A broken units record gives 0, not infinity.
  Set(1, 0);
  EXPECT_EQ(WorldToPageLength(10), 0);
}

TEST_F(PageConversionsTest, PageCoordinatesFromTheOriginWithYDownward) {
  Set(2, 1);
  WorldPt p;
  PagePtToWorldPt(0, 0, p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_DOUBLE_EQ(PageYToWorldY(1), -50.8);
  PageInfoAccess(header_.h).SetPageOrigin(1, -2);
  EXPECT_DOUBLE_EQ(PageXToWorldX(1), 2 * 50.8);
  EXPECT_DOUBLE_EQ(PageYToWorldY(1), 50.8);
}

TEST_F(PageConversionsTest, ViewPixelsAboutTheScreenCentre) {
  Set(1, 1);
  record_.fZoom = 2;
  record_.fScreenPixelsPerInch = 72;
  const int16_t rect[4] = {0, 0, 400, 600};  // top, left, bottom, right
  std::copy(rect, rect + 4, record_.fScreenRect);
  record_.fViewCenterH = 3;
  record_.fViewCenterV = 5;
  EXPECT_DOUBLE_EQ(ViewHToPageX(300), 3);
  EXPECT_DOUBLE_EQ(ViewVToPageY(200), 5);
  EXPECT_DOUBLE_EQ(ViewHToPageX(444), 4);
  EXPECT_DOUBLE_EQ(ViewVToPageY(56), 4);
  WorldPt p;
  ViewPtToWorldPt(int32_t(uint32_t(444) << 16 | 56), p);  // h high, v low
  EXPECT_DOUBLE_EQ(p.x, 4 * 25.4);
  EXPECT_DOUBLE_EQ(p.y, -4 * 25.4);
  // A view without a zoom maps every pixel to the view centre.
  record_.fZoom = 0;
  EXPECT_DOUBLE_EQ(ViewHToPageX(444), 3);
}

TEST_F(PageConversionsTest, DocumentUnits) {
  WriteNodeField(header_.h, kHeaderUnitsValueOffset, 25.4 / 10);  // a unit of 10 mm
  EXPECT_DOUBLE_EQ(DocumentUnitsToWorld(3), 30);
  EXPECT_DOUBLE_EQ(WorldLengthInDocumentUnits(30), 3);
  double length = 2, area = 2;
  ConvertDocumentLengthInPlace(length);
  ConvertDocumentAreaInPlace(area);
  EXPECT_DOUBLE_EQ(length, 20);
  EXPECT_DOUBLE_EQ(area, 200);

  TOwnedNode other(kDocumentHeaderNode, kHeaderSize);
  WriteNodeField(other.h, kHeaderUnitsValueOffset, 25.4);
  EXPECT_DOUBLE_EQ(DocumentUnitsToWorld(3, other.h), 3);
  TOwnedNode layer(kLayerNode, 600);
  EXPECT_EQ(DocumentUnitsToWorld(3, layer.h), 0);
  // A header whose units value is 0 would give infinite lengths.
  WriteNodeField(other.h, kHeaderUnitsValueOffset, 0.0);
  EXPECT_EQ(DocumentUnitsToWorld(3, other.h), 0);
  gCurrentDrawing = nullptr;
  EXPECT_EQ(DocumentUnitsToWorld(3), 0);
  EXPECT_EQ(WorldLengthInDocumentUnits(3), 0);
}

TEST_F(PageConversionsTest, PageInfoOfAHeaderOrItsActiveSheetLayer) {
  {
    PageInfoAccess none(nullptr);
    EXPECT_FALSE(none.HasHandler());
    EXPECT_EQ(none.GetPageCount1(), 0);
    EXPECT_EQ(none.GetPageCount2(), 0);
    none.SetPageCount1(3);  // nothing happens
    EXPECT_EQ(none.GetPageOrigin().h, 0);
  }
  {
    PageInfoAccess header(header_.h);
    header.SetPageSize1(11);
    header.SetPageSize2(8.5);
    header.SetPageCount1(2);
    header.SetPageCount2(3);
    header.SetSizedByPages(true);
  }
  int16_t across = 0;
  double width = 0;
  ReadNodeField(header_.h, kHeaderPagesAcrossOffset, &across);
  ReadNodeField(header_.h, kHeaderDrawingWidthOffset, &width);
  EXPECT_EQ(across, 2);
  EXPECT_EQ(width, 11);

  // With a sheet layer active, the header's access reads the layer.
  TOwnedNode sheet(kLayerNode, 620);
  WriteNodeField(sheet.h, kLayerKindOffset, int16_t(2));
  WriteNodeField(sheet.h, kSheetPagesDownOffset, int16_t(7));
  record_.fActiveLayer = sheet.h;
  {
    PageInfoAccess access(header_.h);
    EXPECT_EQ(access.GetPageCount2(), 7);
    EXPECT_FALSE(access.GetSizedByPages());
  }
  // A design layer has no page information of its own.
  WriteNodeField(sheet.h, kLayerKindOffset, int16_t(1));
  EXPECT_FALSE(PageInfoAccess(sheet.h).HasHandler());
  EXPECT_EQ(PageInfoAccess(header_.h).GetPageCount2(), 3);
  // A header too small for its page fields reads 0 and ignores writes.
  TOwnedNode small(kDocumentHeaderNode, 144);
  PageInfoAccess access(small.h);
  access.SetPageOrigin(4, 5);
  EXPECT_EQ(access.GetPageOrigin().h, 0);
  EXPECT_EQ(access.GetPageSize1(), 0);
}

TEST_F(PageConversionsTest, PageBoundsInWorld) {
  Set(1, 1);
  // A document without a page size takes the letter page, centred.
  WorldRect page = GetPageBoundsInWorld();
  EXPECT_NEAR(page.left, -107.95, 1e-9);
  EXPECT_NEAR(page.right, 107.95, 1e-9);
  EXPECT_NEAR(page.top, 139.7, 1e-9);
  EXPECT_NEAR(page.bottom, -139.7, 1e-9);
  // A page of 10 by 4 inches moved by its origin (1, 2) inches, at scale 2:
  // right and down in world terms (the page's vertical runs downward).
  Set(2, 1);
  WriteNodeField(header_.h, kHeaderDrawingWidthOffset, 10.0);
  WriteNodeField(header_.h, kHeaderDrawingHeightOffset, 4.0);
  PageInfoAccess(header_.h).SetPageOrigin(1, 2);
  double hw = 0, hh = 0;
  GetHalfPageSizeInches(&hw, &hh);
  EXPECT_EQ(hw, 5);
  EXPECT_EQ(hh, 2);
  page = GetPageBoundsInWorld();
  const double k = 50.8;
  EXPECT_NEAR(page.left, (-5 + 1) * k, 1e-9);
  EXPECT_NEAR(page.right, (5 + 1) * k, 1e-9);
  EXPECT_NEAR(page.top, (2 - 2) * k, 1e-9);
  EXPECT_NEAR(page.bottom, (-2 - 2) * k, 1e-9);
  // One side of 0 falls back to the letter page again.
  WriteNodeField(header_.h, kHeaderDrawingHeightOffset, 0.0);
  GetHalfPageSizeInches(&hw, &hh);
  EXPECT_EQ(hw, 4.25);
  EXPECT_EQ(hh, 5.5);
}

}  // namespace
