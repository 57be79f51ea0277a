#include "model/objects/ObjectProperties.h"

#include "foundation/records/BooleanPropertyRecords.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace objtest;

namespace {

int gSelectionMarks = 0;
std::set<std::tuple<ObjectHandle, int32_t, int32_t>> gRecords;
int gRecordAdds = 0;
std::vector<int32_t> gQueued;
bool gInLayerPlane = true;
std::map<int32_t, ObjectHandle> gRefs;
bool gOverride = false;

class ObjectPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TObjectModelHooks& h = ObjectModelHooks();
    h.markSelectionChanged = [] { ++gSelectionMarks; };
    h.getObjectPropertyIndex = [](int32_t id, int32_t cat) { return cat == 1 && id < 100 ? int(id) : -1; };
    h.findPropertyRecord = [](ObjectHandle o, int32_t id, int32_t cat) {
      return gRecords.count({o, id, cat}) != 0;
    };
    h.addPropertyRecord = [](ObjectHandle o, int32_t id, int32_t cat) {
      ++gRecordAdds;
      return gRecords.insert({o, id, cat}).second;
    };
    h.removePropertyRecord = [](ObjectHandle o, int32_t id, int32_t cat) { gRecords.erase({o, id, cat}); };
    h.isInLayerPlane = [](ObjectHandle) { return gInLayerPlane; };
    h.queueConstraintUpdate = [](int32_t ref) { gQueued.push_back(ref); };
    h.refNumberToHandle = [](int32_t ref) {
      auto it = gRefs.find(ref);
      return it == gRefs.end() ? ObjectHandle(nullptr) : it->second;
    };
    h.isInsertionOverrideOn = [] { return gOverride; };
    h.getPluginObjectProperty = [](ObjectHandle, int property) { return property == 7; };
  }
  void TearDown() override {
    ObjectModelHooks() = TObjectModelHooks{};
    gSelectionMarks = 0;
    gRecords.clear();
    gRecordAdds = 0;
    gQueued.clear();
    gInLayerPlane = true;
    gRefs.clear();
    gOverride = false;
  }
};

TEST_F(ObjectPropertiesTest, SelectionFlag) {
  ObjectHandle a = MakeLine(false);
  ObjectHandle poly = Make(kRenderPolygonNode, 100);
  gSelectionMarks = 0;
  SetObjectSelected(a, false);  // unchanged: nothing marked
  EXPECT_EQ(gSelectionMarks, 0);
  SetObjectSelected(a, true);
  EXPECT_EQ(gSelectionMarks, 1);
  EXPECT_TRUE(IsSelectedAndShown(a));
  NodeOf(a)->fState |= kNodeLocked;
  EXPECT_FALSE(IsSelectedAndShown(a));
  SetObjectSelected(poly, true);  // render polygons announce nothing
  EXPECT_EQ(gSelectionMarks, 1);
  EXPECT_TRUE(NodeStateHas(poly, kNodeSelected));
  SetObjectSelected(nullptr, true);
  EXPECT_FALSE(IsSelectedAndShown(nullptr));
  DisposeObjectNode(a);
  DisposeObjectNode(poly);
}

TEST_F(ObjectPropertiesTest, BooleanProperties) {
  ObjectHandle a = MakeLine();
  NodeOf(a)->fProperties = 0xFFFF;
  SetObjectBoolProperty(a, 3, false, 1);
  EXPECT_EQ(NodeOf(a)->fProperties, 0xFFF7);
  NodeOf(a)->fProperties = 0xFFFF;
  SetObjectBoolProperty(a, 9, false, 1);
  EXPECT_EQ(NodeOf(a)->fProperties, 0xFDFF);
  SetObjectBoolProperty(a, 9, true, 1);
  EXPECT_TRUE(GetObjectBoolProperty(a, 9, 1));
  // Not listed in the registry: reads false and cannot be set.
  NodeOf(a)->fProperties = 0;
  SetObjectBoolProperty(a, 3, true, 2);
  EXPECT_FALSE(GetObjectBoolProperty(a, 3, 2));
  EXPECT_EQ(NodeOf(a)->fProperties, 0);
  // Index 16 and more: a property record, made once.
  SetObjectBoolProperty(a, 20, true, 1);
  SetObjectBoolProperty(a, 20, true, 1);
  EXPECT_EQ(gRecordAdds, 1);
  EXPECT_EQ(gRecords.size(), 1u);
  EXPECT_TRUE(GetObjectBoolProperty(a, 20, 1));
  SetObjectBoolProperty(a, 20, false, 1);
  EXPECT_FALSE(GetObjectBoolProperty(a, 20, 1));
  EXPECT_EQ(NodeOf(a)->fProperties, 0);
  DisposeObjectNode(a);
}

// Without installed record entries, properties with an index of 16 or more
// are the object's own 'TFDT' records.
TEST_F(ObjectPropertiesTest, HighPropertiesAreAttachedRecordsByDefault) {
  TObjectModelHooks& h = ObjectModelHooks();
  h.findPropertyRecord = nullptr;
  h.addPropertyRecord = nullptr;
  h.removePropertyRecord = nullptr;
  ObjectHandle a = MakeLine();
  SetObjectBoolProperty(a, 20, true, 1);
  SetObjectBoolProperty(a, 20, true, 1);
  EXPECT_TRUE(GetObjectBoolProperty(a, 20, 1));
  EXPECT_FALSE(GetObjectBoolProperty(a, 21, 1));
  EXPECT_EQ(NodeOf(a)->fProperties, 0);
  ObjectHandle record = GetNodeAuxList(a);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(GetNodeNext(record), nullptr) << "set twice, one record";
  EXPECT_EQ(FindTFDTRecord(a, 20, 1), record);
  SetObjectBoolProperty(a, 20, false, 1);
  EXPECT_FALSE(GetObjectBoolProperty(a, 20, 1));
  EXPECT_EQ(GetNodeAuxList(a), nullptr);
  DisposeObjectTree(a);
}

TEST_F(ObjectPropertiesTest, HandleFromNodeFollowsLinks) {
  ObjectHandle g = MakeGroup();
  ObjectHandle a = MakeLine(), b = MakeLine();
  InsertObject(a, kInsertLastChild, g);
  InsertObject(b, kInsertLastChild, g);
  ObjectHandle rec = Make(kTagNode, 60);
  InsertObject(rec, kInsertLastAttached, b);
  ObjectHandle lonely = MakeLine();
  ObjectHandle withAux = MakeLine();
  InsertObject(Make(kTagNode, 60), kInsertLastAttached, withAux);
  for (ObjectHandle h : {a, b, rec, withAux, GetNodeLastChild(g)}) EXPECT_EQ(HandleFromNode(NodeOf(h)), h);
  EXPECT_EQ(HandleFromNode(NodeOf(lonely)), nullptr);
  EXPECT_EQ(HandleFromNode(nullptr), nullptr);
  DisposeObjectTree(g);
  DisposeObjectTree(lonely);
  DisposeObjectTree(withAux);
}

TEST_F(ObjectPropertiesTest, PlanarReferenceQueuesConstrainedObjects) {
  ObjectHandle a = MakeLine();
  NodeOf(a)->fRefNumber = 42;
  SetObjectPlanarRef(a, 5);  // no constraint record: nothing queued
  EXPECT_EQ(int32_t(NodeOf(a)->fPlanarRef), 5);
  EXPECT_TRUE(gQueued.empty());
  InsertObject(Make(kConstraintRecordNode, 60), kInsertLastAttached, a);
  SetObjectPlanarRef(a, 6);  // in a layer plane before and after: nothing
  EXPECT_TRUE(gQueued.empty());
  gInLayerPlane = false;
  SetObjectPlanarRef(a, 6);  // unchanged: nothing
  EXPECT_TRUE(gQueued.empty());
  SetObjectPlanarRef(a, 7);
  EXPECT_EQ(gQueued, (std::vector<int32_t>{42}));
  NodeOf(a)->fRefNumber = 0;  // no reference number: nothing
  SetObjectPlanarRef(a, 8);
  EXPECT_EQ(gQueued.size(), 1u);
  DisposeObjectTree(a);
}

TEST_F(ObjectPropertiesTest, WallInserts) {
  ObjectHandle sym = Make(kSymbolNode, 120), plug = Make(kPluginObjectNode, 300), line = MakeLine();
  ObjectHandle def = Make(kSymbolDefNode, 160);
  NodeOf(def)->fRefNumber = 77;
  gRefs[77] = def;
  WriteNodeField(sym, kSymbolDefRefOffset, int32_t(77));
  EXPECT_TRUE(IsWallInsertType(sym, false));
  EXPECT_FALSE(IsWallInsertType(line, false));
  EXPECT_FALSE(IsWallInsertType(nullptr, true));
  EXPECT_FALSE(IsWallInsertType(plug, false));  // property 7 set
  EXPECT_TRUE(IsWallInsertType(plug, true));
  gOverride = true;
  EXPECT_TRUE(IsWallInsertType(plug, false));
  gOverride = false;

  EXPECT_TRUE(CanInsertIntoWall(sym, false));
  WriteNodeField(def, 144, uint8_t(0x40));
  EXPECT_FALSE(CanInsertIntoWall(sym, false));
  gOverride = true;
  EXPECT_TRUE(CanInsertIntoWall(sym, false));
  for (ObjectHandle h : {sym, plug, line, def}) DisposeObjectNode(h);
}

// A keyed association record with the given entries (count stored as given).
ObjectHandle MakeKeyed(std::vector<std::pair<int16_t, int32_t>> entries, int16_t storedCount) {
  ObjectHandle r = Make(kKeyedAssociationNode, kKeyedEntriesOffset + long(entries.size()) * kKeyedEntrySize);
  WriteNodeField(r, kKeyedCountOffset, storedCount);
  for (size_t i = 0; i < entries.size(); ++i) {
    WriteNodeField(r, kKeyedEntriesOffset + long(i) * 8, entries[i].first);
    WriteNodeField(r, kKeyedEntriesOffset + long(i) * 8 + 4, entries[i].second);
  }
  return r;
}

TEST_F(ObjectPropertiesTest, KeyedAssociations) {
  ObjectHandle obj = MakeLine();
  ObjectHandle rec = MakeKeyed({{5, 1}, {4, 2}, {5, 3}, {5, 1}, {8, 9}}, 5);
  InsertObject(rec, kInsertFirstAttached, obj);
  EXPECT_EQ(FindKeyedValue(obj, 5), 1);
  EXPECT_EQ(FindKeyedValue(obj, 6), 0);
  EXPECT_EQ(FindKeyedValue(nullptr, 5), 0);

  EXPECT_TRUE(RemoveObjectKeyedEntry(obj, 5, 1));  // the last matching entry
  EXPECT_EQ(KeyedEntriesOf(rec), (std::vector<std::pair<int16_t, int32_t>>{{5, 1}, {4, 2}, {5, 3}, {8, 9}}));
  EXPECT_EQ(GetNodeSize(rec), kKeyedEntriesOffset + 4 * kKeyedEntrySize);
  EXPECT_FALSE(RemoveKeyedEntry(5, 2, rec));
  EXPECT_TRUE(RemoveKeyedEntries(5, rec));  // removes every one
  EXPECT_EQ(KeyedEntriesOf(rec), (std::vector<std::pair<int16_t, int32_t>>{{4, 2}, {8, 9}}));
  EXPECT_FALSE(RemoveKeyedEntries(5, rec));

  ASSERT_TRUE(AppendKeyedEntry(rec));
  EXPECT_EQ(GetKeyedEntryCount(rec), 3);
  EXPECT_TRUE(SetKeyedEntry(rec, 2, 6, -4));
  EXPECT_EQ(FindKeyedValue(obj, 6), -4);
  EXPECT_EQ(GetNodeOwner(rec), obj);  // still linked after growing
  EXPECT_EQ(GetNodeAuxList(obj), rec);
  EXPECT_TRUE(NodeStateHas(rec, kNodeVisible));
  EXPECT_EQ(HGetState(rec) & kHandleLockedBit, kHandleLockedBit);
  DisposeObjectTree(obj);
}

TEST_F(ObjectPropertiesTest, KeyedCountsThatDoNotFitAreCut) {
  ObjectHandle tooMany = MakeKeyed({{1, 10}, {2, 20}}, 100);
  EXPECT_EQ(GetKeyedEntryCount(tooMany), 2);
  EXPECT_TRUE(RemoveKeyedEntry(2, 20, tooMany));
  EXPECT_EQ(KeyedEntriesOf(tooMany), (std::vector<std::pair<int16_t, int32_t>>{{1, 10}}));
  int16_t stored = 0;
  ReadNodeField(tooMany, kKeyedCountOffset, &stored);
  EXPECT_EQ(stored, 1);
  ObjectHandle negative = MakeKeyed({{1, 10}}, -3);
  EXPECT_EQ(GetKeyedEntryCount(negative), 0);
  int16_t k;
  int32_t v;
  EXPECT_FALSE(GetKeyedEntry(negative, 0, &k, &v));
  ObjectHandle notKeyed = MakeLine();
  EXPECT_EQ(GetKeyedEntryCount(notKeyed), 0);
  EXPECT_FALSE(AppendKeyedEntry(notKeyed));
  for (ObjectHandle h : {tooMany, negative, notKeyed}) DisposeObjectNode(h);
}

}  // namespace
