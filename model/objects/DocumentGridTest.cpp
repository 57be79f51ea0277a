#include "model/objects/DocumentGrid.h"

#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TOwnedHeader {
  explicit TOwnedHeader(long size) { NewObjectNode(size, kDocumentHeaderNode, false, &h); }
  ~TOwnedHeader() { DisposeObjectTree(h); }
  ObjectHandle h = nullptr;
};

TEST(DocumentGridTest, StepsComeFromTheHeaderOrTheirDefaults) {
  TOwnedHeader header(2164);
  WriteNodeField(header.h, kHeaderSnapGridXOffset, 5.0);
  WriteNodeField(header.h, kHeaderSnapGridYOffset, -1.0);  // negative: default
  WriteNodeField(header.h, kHeaderReferenceGridXOffset, 50.0);
  WriteNodeField(header.h, kHeaderReferenceGridYOffset, 1e-12);  // nearly 0: default
  WriteNodeField(header.h, kHeaderGridAngleOffset, 30.0);
  WriteNodeField(header.h, kHeaderSheetReferenceGridXOffset, 7.0);
  WriteNodeField(header.h, kHeaderSheetGridAngleOffset, 15.0);
  struct Case {
    bool sheet, metric;
    TDocumentGrid expected;
  } cases[] = {
      {false, false, {5, 3.175, 50, 12.7, 30}},
      {false, true, {5, 20, 50, 100, 30}},
      {true, false, {3.175, 3.175, 7, 12.7, 15}},
  };
  for (const Case& c : cases) {
    WriteNodeField(header.h, kHeaderUnitsFlagsOffset, uint16_t(c.metric ? 0x403 : 0x402));
    const TDocumentGrid g = GetDocumentGrid(header.h, c.sheet);
    EXPECT_EQ(g.snapX, c.expected.snapX) << c.sheet << c.metric;
    EXPECT_EQ(g.snapY, c.expected.snapY) << c.sheet << c.metric;
    EXPECT_EQ(g.referenceX, c.expected.referenceX) << c.sheet << c.metric;
    EXPECT_EQ(g.referenceY, c.expected.referenceY) << c.sheet << c.metric;
    EXPECT_EQ(g.angle, c.expected.angle) << c.sheet << c.metric;
  }
  double stored = 0;
  ReadNodeField(header.h, kHeaderSnapGridYOffset, &stored);
  EXPECT_EQ(stored, -1.0);  // reading never repairs the document
}

TEST(DocumentGridTest, AHeaderTooSmallOrAnotherNodeGivesTheDefaults) {
  TOwnedHeader small(200);
  const TDocumentGrid g = GetDocumentGrid(small.h, false);
  EXPECT_EQ(g.referenceX, 12.7);
  EXPECT_EQ(g.snapY, 3.175);
  EXPECT_EQ(g.angle, 0);
  EXPECT_EQ(GetDocumentGrid(nullptr, true).referenceY, 12.7);
}

}  // namespace
