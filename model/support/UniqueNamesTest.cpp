#include "model/support/UniqueNames.h"

#include "model/objects/ObjectTestSupport.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace objtest;

std::string Text(const PStr63& s) { return std::string(reinterpret_cast<const char*>(s.Data()) + 1, s.Length()); }

void SetLayerName(ObjectHandle layer, const std::string& name) {
  unsigned char* p = reinterpret_cast<unsigned char*>(*layer) + kLayerNameOffset;
  p[0] = static_cast<unsigned char>(name.size());
  std::memcpy(p + 1, name.data(), name.size());
}

TEST(UniqueNamesTest, NamesAreMadeUniqueInASetWithoutRegardToCase) {
  TNameSet names{PStr63("wall"), PStr63("WALL-2"), PStr63("Door7")};
  struct Case {
    const char* base;
    const char* expected;
  } cases[] = {{"Wall", "Wall-3"}, {"door7", "door8"}, {"Window", "Window"}};
  for (const Case& c : cases) {
    PStr63 out;
    MakeUniqueNameInSet(out, names, PStr63(c.base));
    EXPECT_EQ(Text(out), c.expected);
  }
}

TEST(UniqueNamesTest, LayerNamesAreCountedOnAmongTheDocumentsLayers) {
  TestDocument doc(3);
  SetLayerName(doc.layers[0], "Layer-1");
  SetLayerName(doc.layers[1], "Layer-2");
  SetLayerName(doc.layers[2], "Plan");
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {{"layer-1", "layer-3"}, {"Plan", "Plan-2"}, {"Section", "Section"}};
  for (const Case& c : cases) {
    PStr63 name(c.name);
    MakeUniqueLayerName(name);
    EXPECT_EQ(Text(name), c.expected);
  }
}

// A stored name table (type 55) and reference table (type 33).
ObjectHandle MakeNameTable(const std::vector<std::pair<int32_t, std::string>>& entries, int32_t storedLast) {
  ObjectHandle t = Make(55, 52 + 68 * long(entries.size()));
  WriteNodeField(t, 48, storedLast);
  for (size_t k = 0; k < entries.size(); ++k) {
    unsigned char* e = reinterpret_cast<unsigned char*>(*t) + 52 + 68 * k;
    std::memcpy(e, &entries[k].first, 4);
    e[4] = static_cast<unsigned char>(entries[k].second.size());
    std::memcpy(e + 5, entries[k].second.data(), entries[k].second.size());
  }
  return t;
}

std::vector<std::pair<int32_t, std::string>> EntriesOf(ObjectHandle t) {
  int32_t last = 0;
  ReadNodeField(t, 48, &last);
  std::vector<std::pair<int32_t, std::string>> v;
  for (int32_t k = 0; k <= last; ++k) {
    const unsigned char* e = reinterpret_cast<const unsigned char*>(*t) + 52 + 68 * k;
    int32_t r;
    std::memcpy(&r, e, 4);
    v.push_back({r, std::string(reinterpret_cast<const char*>(e) + 5, e[4])});
  }
  return v;
}

TEST(UniqueNamesTest, RepairSortsRenamesDuplicatesAndRebuildsPositions) {
  ObjectHandle names = MakeNameTable(
      {{0, ""}, {3, "Wall"}, {1, "Door"}, {2, "wall"}, {0, "Ghost"}, {4, "Wall-2"}, {5, ""}}, 6);
  const int32_t refCount = 5;
  ObjectHandle refs = Make(33, 44 + 8 * (refCount + 1));
  WriteNodeField(refs, 40, refCount);
  for (int32_t r = 1; r <= refCount; ++r) WriteNodeField(refs, 44 + 8 * r + 4, int32_t(99));

  ASSERT_TRUE(RepairNameTable(names, refs));
  using E = std::vector<std::pair<int32_t, std::string>>;
  // Equal names sort by number; the later one is renamed.
  EXPECT_EQ(EntriesOf(names), (E{{0, ""}, {1, "Door"}, {2, "wall"}, {4, "Wall-2"}, {3, "Wall-3"}}));
  std::vector<int32_t> positions;
  for (int32_t r = 1; r <= refCount; ++r) {
    int32_t p = -1;
    ReadNodeField(refs, 44 + 8 * r + 4, &p);
    positions.push_back(p);
  }
  EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 4, 3, 0}));
  DisposeObjectNode(names);
  DisposeObjectNode(refs);
}

TEST(UniqueNamesTest, RepairCutsCountsToWhatTheBlocksHold) {
  // A count far beyond the block, and a reference count beyond its block.
  ObjectHandle names = MakeNameTable({{0, ""}, {2, "B"}, {1, "A"}}, 100000);
  ObjectHandle refs = Make(33, 44 + 8 * 2);  // room for slot 1 only
  WriteNodeField(refs, 40, int32_t(50));
  ASSERT_TRUE(RepairNameTable(names, refs));
  using E = std::vector<std::pair<int32_t, std::string>>;
  EXPECT_EQ(EntriesOf(names), (E{{0, ""}, {1, "A"}, {2, "B"}}));
  int32_t p = -1;
  ReadNodeField(refs, 44 + 8 + 4, &p);
  EXPECT_EQ(p, 1);

  // Without a reference table the names are still repaired; a block too
  // small for a table is refused.
  ObjectHandle small = Make(55, 50);
  EXPECT_FALSE(RepairNameTable(small, nullptr));
  EXPECT_FALSE(RepairNameTable(nullptr, refs));
  EXPECT_TRUE(RepairNameTable(names, nullptr));
  for (ObjectHandle h : {names, refs, small}) DisposeObjectNode(h);
}

TEST(UniqueNamesTest, ARepairedDocumentTableFindsItsObjectsAgain) {
  TestDocument doc(1);
  ObjectHandle door = MakeLine(), wall = MakeLine(), beam = MakeLine();
  for (ObjectHandle h : {door, wall, beam}) InsertObject(h, kInsertLastChild, doc.layers[0]);
  SetObjectName(PStr63("Door"), door);
  SetObjectName(PStr63("Wall"), wall);
  SetObjectName(PStr63("Beam"), beam);
  ObjectHandle names = CurrentNameTable();
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(EntriesOf(names).size(), 4u);

  // As a damaged document might hold it: out of order, and Beam's entry
  // renamed to the same name as Wall's.
  unsigned char* base = reinterpret_cast<unsigned char*>(*names) + 52;
  unsigned char entry[68];
  std::memcpy(entry, base + 68 * 1, 68);
  std::memcpy(base + 68 * 1, base + 68 * 3, 68);
  std::memcpy(base + 68 * 3, entry, 68);
  for (int k = 1; k <= 3; ++k)
    if (std::memcmp(base + 68 * k + 4, "\004Beam", 5) == 0) std::memcpy(base + 68 * k + 4, "\004Wall", 5);
  ASSERT_FALSE(IsNameTableSorted(names));

  ASSERT_TRUE(RepairNameTable(names, CurrentRefTable()));
  EXPECT_TRUE(IsNameTableSorted(names));
  const int32_t beamRef = NodeOf(beam)->fRefNumber, wallRef = NodeOf(wall)->fRefNumber;
  // The later of the two equal entries (by number) took the new name.
  const ObjectHandle renamed = beamRef > wallRef ? beam : wall;
  const ObjectHandle kept = renamed == beam ? wall : beam;
  EXPECT_EQ(FindObjectByName(PStr63("Door")), door);
  EXPECT_EQ(FindObjectByName(PStr63("Wall")), kept);
  EXPECT_EQ(FindObjectByName(PStr63("Wall-2")), renamed);
  PStr63 name;
  GetObjectName(name, renamed);
  EXPECT_EQ(Text(name), "Wall-2");
  GetObjectName(name, door);
  EXPECT_EQ(Text(name), "Door");
}

}  // namespace
