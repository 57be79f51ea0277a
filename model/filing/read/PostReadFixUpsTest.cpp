#include "model/filing/read/PostReadFixUps.h"

#include "drawing/printing/PrintRecordNode.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/convert/ClassConverters.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/CurrentFixtureDocument.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace readtest;

namespace {

// The fixture document (class 6 in its resource container, layer 5) with
// its tables current.
class PostReadFixUpsTest : public CurrentFixtureDocument {
 protected:
  void SetUp() override {
    CurrentFixtureDocument::SetUp();
    std::fill(std::begin(gClassIndexTable), std::end(gClassIndexTable), 0);
  }
  void TearDown() override {
    CurrentFixtureDocument::TearDown();
    ResetAllGetSteps();
    ResetPostReadFixUpHooks();
    DisposeConvertedPrintNode();
    gSwapOnRead = 0;
  }
  ObjectHandle Add(ObjectHandle node) {
    InsertObject(node, kInsertLastChild, Layer());
    return node;
  }
};

}  // namespace

TEST_F(PostReadFixUpsTest, TheOldestNamedViewsLoseTheirNameFieldWithinTheirRecord) {
  struct Case {
    const char* what;
    int format;
    long size;
    int16_t n;
    long expectedSize;  // the size before when nothing changes
    int16_t expectedN;
  };
  const Case cases[] = {
      {"length as stored", 61, 72 + 6 + 10, 10, 40 + 6 + 10, 10},
      {"format value 40", 40, 72 + 6 + 4, 4, 40 + 6 + 4, 4},
      // A length beyond the record moves only what the record holds.
      {"length past the record", 61, 72 + 6 + 10, 30000, 40 + 6 + 10, 10},
      {"negative length", 46, 72 + 6 + 10, -5, 40 + 6, 0},
      {"record too short", 61, 76, 2, 76, 2},
      {"later format value", 88, 72 + 6 + 10, 10, 72 + 6 + 10, 10},
  };
  int32_t ref = 9;  // free numbers of the fixture's reference table
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectHandle view = Add(Node(kNamedViewNode, c.size, 3));
    Put<int32_t>(view, 14, ref);
    SetRefTableSlot(ref, view);
    std::memcpy(*view + 40, "\x04" "Hall", 5);
    Put<int16_t>(view, 72, c.n);
    const std::vector<char> before(*view, *view + c.size);
    EXPECT_EQ(FixUpNodeAfterRead(view, c.format), 0);
    ASSERT_EQ(GetNodeSize(view), c.expectedSize);
    int16_t n = 0;
    ReadNodeField(view, c.expectedSize == c.size ? 72 : 40, &n);
    EXPECT_EQ(n, c.expectedN);
    if (c.expectedSize != c.size) {
      // What followed the length moved down by the 32 bytes of the name.
      EXPECT_TRUE(std::equal(*view + 42, *view + c.expectedSize, before.begin() + 74));
      PStr63 name;
      GetObjectName(name, view);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.Data()) + 1, name.Length()), "Hall");
    } else {
      EXPECT_TRUE(std::equal(*view, *view + c.size, before.begin()));
    }
    RemoveObjectName(ref);
    SetRefTableSlot(ref, nullptr);
    UnlinkObject(view);
    DisposeRecordList(view);
  }
}

TEST_F(PostReadFixUpsTest, SavedViewsOfOldFilesMapTheirClassesAndDropUnknownOnes) {
  gClassIndexTable[3] = 6;    // the fixture's class
  gClassIndexTable[255] = 5;  // a layer, not a class
  ObjectHandle view = Add(Node(kSavedViewNode, 282 + 3 * 5 + 1, 4));
  Put<int32_t>(view, kSavedViewClassOffset, 3);
  Put<int32_t>(view, kSavedViewList2CountOffset, 3);
  Put<int32_t>(view, kSavedViewList2Offset, 282);
  const int32_t entries[] = {3, 300, 0x10003};
  for (int i = 0; i < 3; ++i) {
    Put<int32_t>(view, 282 + 5 * i, entries[i]);
    (*view)[282 + 5 * i + 4] = char(i + 1);
  }
  Put<int16_t>(view, kSavedViewRenderModeOffset, 11);
  AllGetSteps().renderSwitch2 = [] { return false; };
  const long size = GetNodeSize(view);
  FixUpNodeAfterRead(view, 88);
  EXPECT_EQ(GetNodeSize(view), size);
  int32_t value = 0, count = 0;
  ReadNodeField(view, kSavedViewClassOffset, &value);
  EXPECT_EQ(value, 6);
  ReadNodeField(view, kSavedViewList2CountOffset, &count);
  ASSERT_EQ(count, 2);
  for (int i = 0; i < 2; ++i) {
    ReadNodeField(view, 282 + 5 * i, &value);
    EXPECT_EQ(value, 6);
  }
  EXPECT_EQ((*view)[282 + 4], 1);
  EXPECT_EQ((*view)[282 + 5 + 4], 3);
  int16_t mode = -1;
  ReadNodeField(view, kSavedViewRenderModeOffset, &mode);
  EXPECT_EQ(mode, 0);

  // A list past the record is left alone; later files keep their classes.
  Put<int32_t>(view, kSavedViewList2CountOffset, 1000);
  Put<int32_t>(view, kSavedViewClassOffset, 3);
  const std::vector<char> before(*view + 268, *view + size);
  FixUpNodeAfterRead(view, 88);
  ReadNodeField(view, kSavedViewClassOffset, &value);
  EXPECT_EQ(value, 6);
  EXPECT_TRUE(std::equal(*view + 272, *view + size, before.begin() + 4));
  Put<int32_t>(view, kSavedViewClassOffset, 3);
  FixUpNodeAfterRead(view, 101);
  ReadNodeField(view, kSavedViewClassOffset, &value);
  EXPECT_EQ(value, 3);
}

TEST_F(PostReadFixUpsTest, ARecordWhoseFormatIsNotARecordFormatLosesIt) {
  for (int32_t ref : {5, 0, 99}) {  // a layer, none, beyond the table
    SCOPED_TRACE(ref);
    ObjectHandle record = Add(Node(kRecordNode, 60, 5));
    Put<int32_t>(record, kRecordFormatRefOffset, ref);
    const std::vector<char> before(*record + 44, *record + 60);
    FixUpNodeAfterRead(record, 162);
    int32_t value = -1;
    ReadNodeField(record, kRecordFormatRefOffset, &value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(std::equal(*record + 44, *record + 60, before.begin()));
  }
}

TEST_F(PostReadFixUpsTest, TheHeaderTakesOverTheConvertedPrintRecordAndFollowsItsScale) {
  ObjectHandle old = NewPrintRecordNode(0);
  ASSERT_TRUE(old);
  InsertObject(old, kInsertLastAttached, document);
  gConvertedPrintNode = NewPrintRecordNode(kOldPrintRecordSize);
  ASSERT_TRUE(gConvertedPrintNode);
  ObjectHandle converted = gConvertedPrintNode;
  Put<int16_t>(converted, kPrintScaleOffset, 50);
  Put<double>(document, kHeaderPrintScaleFactorOffset, 1.0);
  int pages = 0, options = 0;
  PostReadFixUpHooks().fitPageToPaper = [&pages](ObjectHandle) { ++pages; };
  PostReadFixUpHooks().addWorkflowOptions = [&options](ObjectHandle) { ++options; };
  FixUpNodeAfterRead(document, 88);
  EXPECT_EQ(gConvertedPrintNode, nullptr);
  EXPECT_EQ(DocumentPrintNode(document), converted);
  double factor = 0;
  ReadNodeField(document, kHeaderPrintScaleFactorOffset, &factor);
  EXPECT_DOUBLE_EQ(factor, 2.0);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(options, 1);

  // A current file: a factor that agrees stays; no page fitting, no options.
  Put<int16_t>(converted, kPrintScaleOffset, 33);
  Put<double>(document, kHeaderPrintScaleFactorOffset, 3.0);
  FixUpNodeAfterRead(document, 162);
  ReadNodeField(document, kHeaderPrintScaleFactorOffset, &factor);
  EXPECT_DOUBLE_EQ(factor, 3.0);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(options, 1);
}

TEST_F(PostReadFixUpsTest, SubsystemFixUpsGoThroughTheirHooks) {
  std::vector<int> seen;
  PostReadFixUpHooks().fixUpViewport = [&seen](ObjectHandle, int v) { seen.push_back(122 * 1000 + v); };
  PostReadFixUpHooks().fixUpRoundWall = [&seen](ObjectHandle, int v) { seen.push_back(89 * 1000 + v); };
  PostReadFixUpHooks().fixUpDimension = [&seen](ObjectHandle, int v) { seen.push_back(63 * 1000 + v); };
  for (int type : {kViewportNode, kRoundWallNode, kDimensionNode}) Add(Node(type, 60, type));
  FixUpDocumentAfterRead(document, 146);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{63146, 89146, 122146}));
}
