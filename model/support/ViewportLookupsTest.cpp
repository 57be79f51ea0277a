#include "model/support/ViewportLookups.h"

#include "exchange/documents/ReferencePaths.h"
#include "foundation/records/ReferenceLists.h"
#include "foundation/records/TaggedDataOperations.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace objtest;

TEST(ViewportViewSettingsTest, FourFieldsComeFromTheCurrentDrawing) {
  TestDocument doc;
  doc.record.fRenderAngle = 45.0;
  doc.record.fRenderOptionShort = 0x0102;
  doc.record.fRenderOptionDouble = 0.5;
  doc.record.fDocumentOptions = 0x4000;
  TViewportViewSettings s;
  GetViewSettingsForViewport(&s);
  EXPECT_EQ(s.fRenderAngle, 45.0);
  EXPECT_EQ(s.fRenderOptionByte, 0x02);
  EXPECT_EQ(s.fRenderOptionLevel, 3);
  EXPECT_EQ(s.fOptionBit14, 1);
  GetViewSettingsForViewport(nullptr);  // nothing to fill
}

TEST(ViewportViewSettingsTest, WithoutADrawingTheFieldsStay) {
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = nullptr;
  TViewportViewSettings s;
  s.fRenderAngle = 9.0;
  s.fRenderOptionByte = 9;
  s.fRenderOptionLevel = 9;
  s.fOptionBit14 = 9;
  GetViewSettingsForViewport(&s);
  EXPECT_EQ(s.fRenderAngle, 9.0);
  EXPECT_EQ(s.fRenderOptionByte, 9);
  EXPECT_EQ(s.fRenderOptionLevel, 9);
  EXPECT_EQ(s.fOptionBit14, 9);
  gCurrentDrawing = saved;
}

// A document with reference lists: each list is a type-76 node in the header
// list carrying its reference id, holding contexts that store chains.
class ReferenceNodeTest : public ::testing::Test {
 protected:
  ObjectHandle AddList(int16_t id) {
    ObjectHandle list = Make(kTagNode, 60);
    WriteNodeField(list, kReferenceListIdOffset, id);
    InsertObject(list, kInsertLastAttached, doc.header);
    return list;
  }
  ObjectHandle AddContext(ObjectHandle list, const std::vector<int32_t>& chain, int type = kReferenceContextNode) {
    ObjectHandle c = Make(type, 120);
    if (!chain.empty()) {
      EXPECT_TRUE(CreateTaggedDataValue(c, kReferenceChainOwnerTag, kTaggedLongs8, 1, uint32_t(chain.size())));
      for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_TRUE(SetTaggedDataElement(c, kReferenceChainOwnerTag, kTaggedLongs8, 1, long(i), &chain[i]));
    }
    InsertObject(c, kInsertLastAttached, list);
    return c;
  }

  TestDocument doc;
};

TEST_F(ReferenceNodeTest, TheContextWhoseChainIsThePathIsFound) {
  ObjectHandle list3 = AddList(3);
  ObjectHandle list5 = AddList(5);
  ObjectHandle plain = AddContext(list3, {3});
  ObjectHandle nested = AddContext(list3, {7, 3});
  ObjectHandle other = AddContext(list5, {3});
  AddContext(list3, {9, 3}, kGroupNode);  // not a context: passed over
  AddContext(list3, {});                   // a context without a chain
  ObjectHandle own = Make(kReferenceContextNode, 120);
  doc.record.fOwnReferenceContext = own;

  struct Case {
    int16_t kind;
    std::vector<int32_t> path;
    int16_t index;
    ObjectHandle expected;
  } cases[] = {
      {0, {3}, 3, plain},
      {0, {7, 3}, 3, nested},
      {0, {3, 7}, 3, nullptr},  // order counts
      {0, {3}, 5, other},
      {0, {9, 3}, 3, nullptr},
      {0, {}, 3, nullptr},
      {0, {3}, 4, nullptr},  // no list for the index
      {1, {3}, 3, own},      // the drawing's own context
  };
  for (const Case& c : cases) {
    TViewportReferenceRecord record;
    record.fReferenceKind = c.kind;
    record.fPath = c.path;
    EXPECT_EQ(FindReferenceNodeForViewport(&record, c.index), c.expected) << c.kind << " " << c.index;
  }
  EXPECT_EQ(FindReferenceNodeForViewport(nullptr, 3), nullptr);
  DisposeObjectTree(own);
}

TEST_F(ReferenceNodeTest, WithoutADrawingNothingIsFound) {
  AddContext(AddList(3), {3});
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = nullptr;
  TViewportReferenceRecord record;
  record.fPath = {3};
  EXPECT_EQ(FindReferenceNodeForViewport(&record, 3), nullptr);
  record.fReferenceKind = kViewportOwnDocument;
  EXPECT_EQ(FindReferenceNodeForViewport(&record, 3), nullptr);
  gCurrentDrawing = saved;
}

TEST_F(ReferenceNodeTest, ListsAreTellApartByIdAndKind) {
  ObjectHandle contexts = AddList(2);
  AddContext(contexts, {2});
  ObjectHandle classes = AddList(2);
  InsertObject(Make(kClassNode, 80), kInsertLastAttached, classes);
  // A tagged data record whose owner tag begins with the id's bytes is no list.
  ObjectHandle tagged = Make(kTagNode, 60);
  WriteNodeField(tagged, 40, kTaggedDataAuxType);
  WriteNodeField(tagged, kReferenceListIdOffset, int16_t(2));
  InsertObject(tagged, kInsertFirstAttached, doc.header);
  EXPECT_EQ(FindDocumentReferenceList(kReferenceContextNode, 2), contexts);
  EXPECT_EQ(FindDocumentReferenceList(kClassNode, 2), classes);
  EXPECT_EQ(FindDocumentReferenceList(kClassNode, 3), nullptr);
}

TEST(ReferencePathTest, DamagedOrForeignChainsDoNotMatch) {
  ObjectHandle group = Make(kGroupNode, 120);
  EXPECT_FALSE(MatchesReferencePath(group, {}));
  EXPECT_FALSE(MatchesReferencePath(nullptr, {}));
  ObjectHandle ctx = Make(kReferenceContextNode, 120);
  // A chain of the wrong type is no chain.
  ASSERT_TRUE(CreateTaggedDataValue(ctx, kReferenceChainOwnerTag, kTaggedShorts, 1, 2));
  EXPECT_FALSE(MatchesReferencePath(ctx, {0, 0}));
  ASSERT_TRUE(CreateTaggedDataValue(ctx, kReferenceChainOwnerTag, kTaggedLongs8, 1, 2));
  EXPECT_TRUE(MatchesReferencePath(ctx, {0, 0}));
  // A count larger than the value holds: not read past the record.
  void* value = GetTaggedDataEntry(ctx, kReferenceChainOwnerTag, 1);
  ASSERT_NE(value, nullptr);
  const uint32_t huge = 0x40000000;
  std::memcpy(static_cast<unsigned char*>(value) + kTaggedValueCountOffset, &huge, 4);
  std::vector<int32_t> chain;
  EXPECT_FALSE(GetReferenceContextChain(ctx, chain));
  DisposeObjectTree(ctx);
  DisposeObjectTree(group);
}

}  // namespace
