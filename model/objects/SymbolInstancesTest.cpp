#include "model/objects/SymbolInstances.h"

#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using objtest::Make;
using objtest::TestDocument;

class SymbolInstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = SymbolInstanceServices();
    def = Make(kSymbolDefNode, 200);
    EnsureContainerEndNode(def);
    NodeOf(def)->fRefNumber = 33;
    NodeOf(def)->fClass = 7;
  }
  void TearDown() override {
    SymbolInstanceServices() = saved;
    DisposeObjectTree(def);
  }
  TSymbolInstanceServices saved;
  TestDocument doc;
  ObjectHandle def = nullptr;
};

template <class T>
T Field(ObjectHandle h, long offset) {
  T v{};
  EXPECT_TRUE(ReadNodeField(h, offset, &v));
  return v;
}

TEST_F(SymbolInstancesTest, PlacementFromPointHeightAndAngle) {
  doc.record.fAttributes.fillFore = 11;
  doc.record.fAttributes.fillBack = 12;
  doc.record.fAttributes.penFore = 13;
  doc.record.fAttributes.penBack = 14;
  doc.record.fAttributes.byClassDefaults = 0xFFFF;  // everything by class...
  ObjectHandle sym = NewSymbolInstance(WorldPt(10, 20), 5, 90, nullptr, def);
  ASSERT_TRUE(sym);
  TransformMatrix m;
  ASSERT_TRUE(GetSymbolInstanceTransform(sym, m));
  // (1, 0, 0) turns to (0, 1, 0), then moves by (10, 20, 5).
  WorldPt3 p;
  TransformPoint(WorldPt3(1, 0, 0), m, p);
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 21, 1e-12);
  EXPECT_NEAR(p.z, 5, 1e-12);
  TransformPoint(WorldPt3(0, 0, 1), m, p);
  EXPECT_NEAR(p.z, 6, 1e-12);

  // The defaults of a new instance.
  const NodeRecord* n = NodeWithSize(sym, kSymbolNodeSize);
  ASSERT_TRUE(n);
  EXPECT_EQ(GetNodeSize(sym), kSymbolNodeSize);
  EXPECT_EQ(Field<int32_t>(sym, kSymbolDefRefOffset), 33);
  EXPECT_EQ(Field<int32_t>(sym, kSymbolField94Offset), 0);
  for (long offset : {kSymbolScaleOffset, kSymbolScaleXOffset, kSymbolScaleYOffset, kSymbolScaleZOffset})
    EXPECT_EQ(Field<double>(sym, offset), 1.0) << offset;
  EXPECT_EQ(int(n->fLineStyle), 2);
  EXPECT_EQ(int32_t(n->fFill), 0);
  // ... yet line style, pen and fill colours are the instance's own.
  EXPECT_EQ(uint16_t(n->fFillFore), 11);
  EXPECT_EQ(uint16_t(n->fFillBack), 12);
  EXPECT_EQ(uint16_t(n->fPenFore), 13);
  EXPECT_EQ(uint16_t(n->fPenBack), 14);
  EXPECT_EQ(n->fByClass & (kLSByClass | kPenColorByClass | kFillColorByClass), 0);
  EXPECT_TRUE(n->fState & kNodeSelected);
  EXPECT_NE(int32_t(n->fClass), 7);  // the active class, not the definition's
  EXPECT_FALSE(GetNodeOwner(sym));
  DisposeObjectTree(sym);
}

TEST_F(SymbolInstancesTest, GivenTransformIsCopied) {
  TransformMatrix t;
  MakeAxisAngleRotation(1, 30, t);
  TranslateTransform(t, 1, 2, 3);
  for (ObjectHandle sym : {NewSymbolInstance(WorldPt(5, 5), 9, 45, &t, def), NewSymbolInstanceWithTransform(&t, def),
                           NewSymbolInstanceAt(WorldPt(0, 0), 0, 0, def, &t)}) {
    ASSERT_TRUE(sym);
    TransformMatrix m;
    GetSymbolInstanceTransform(sym, m);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.m[i], t.m[i]) << i;
    DisposeObjectTree(sym);
  }
  EXPECT_FALSE(NewSymbolInstanceWithTransform(nullptr, def));
  EXPECT_FALSE(NewSymbolInstance(WorldPt(0, 0), 0, 0, nullptr, nullptr));
}

TEST_F(SymbolInstancesTest, DefinitionClassAndRecordCopies) {
  WriteNodeField(def, kSymbolDefFlagsOffset, kSymbolDefInsertInOwnClass);
  std::vector<ObjectHandle> records;
  for (int16_t tag : {11, 22}) {
    ObjectHandle r = Make(kSymbolRecordNode, 60);
    WriteNodeField(r, 40, tag);
    InsertObject(r, kInsertLastAttached, def);
    records.push_back(r);
  }
  ObjectHandle other = Make(44, 62);  // not a record attachment
  InsertObject(other, kInsertLastAttached, def);

  ObjectHandle sym = NewSymbolInstance(WorldPt(0, 0), 0, 0, nullptr, def);
  ASSERT_TRUE(sym);
  EXPECT_EQ(int32_t(NodeOf(sym)->fClass), 7);
  std::vector<int16_t> tags;
  for (ObjectHandle r = GetNodeAuxList(sym); r; r = GetNodeNext(r)) {
    EXPECT_EQ(GetNodeType(r), kSymbolRecordNode);
    EXPECT_EQ(std::find(records.begin(), records.end(), r), records.end()) << "a copy, not the record";
    tags.push_back(Field<int16_t>(r, 40));
  }
  EXPECT_EQ(tags, (std::vector<int16_t>{11, 22}));
  EXPECT_EQ(objtest::ListOf(GetNodeAuxList(def)), (std::vector<ObjectHandle>{records[0], records[1], other}));
  EXPECT_TRUE(objtest::CheckTree(sym).empty());
  DisposeObjectTree(sym);
}

TEST_F(SymbolInstancesTest, PurgeScanMarksInsteadOfComputingBounds) {
  static std::vector<std::pair<char, ObjectHandle>> calls;
  calls.clear();
  static bool scanning;
  SymbolInstanceServices().isPurgeScanActive = [] { return scanning; };
  SymbolInstanceServices().setPurgeScanMark = [](ObjectHandle h, bool) { calls.push_back({'m', h}); };
  SymbolInstanceServices().recalcObjectBounds = [](ObjectHandle h) { calls.push_back({'b', h}); };
  for (bool scan : {true, false}) {
    scanning = scan;
    calls.clear();
    ObjectHandle sym = NewSymbolInstance(WorldPt(0, 0), 0, 0, nullptr, def);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, scan ? 'm' : 'b');
    EXPECT_EQ(calls[0].second, sym);
    DisposeObjectTree(sym);
  }
}

TEST_F(SymbolInstancesTest, NoMemoryAnswersNull) {
  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  EXPECT_FALSE(NewSymbolInstance(WorldPt(0, 0), 0, 0, nullptr, def));
  SetMemoryBudget(budget);
}

}  // namespace
