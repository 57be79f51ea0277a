#include "model/undo/NameTable.h"

#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/ObjectNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace objtest;

int32_t Ref(ObjectHandle h) { return NodeOf(h)->fRefNumber; }

PStr63 Name(const char* text) { return PStr63(text); }

std::string Text(const PStr63& s) { return std::string(reinterpret_cast<const char*>(s.Data()) + 1, s.Length()); }

void SetLayerName(ObjectHandle layer, const char* text) {
  PStr63 name(text);
  for (unsigned i = 0; i <= name.Length(); ++i)
    WriteNodeField(layer, kLayerNameOffset + long(i), name.Data()[i]);
}

class NameTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiscardUndoHistory();
    ObjectModelHooks() = TObjectModelHooks{};
  }
  void TearDown() override {
    for (ObjectHandle h : fLoose) DisposeObjectTree(h);
    DiscardUndoHistory();
  }
  // A free line node with a reference number in the test document.
  ObjectHandle Numbered() {
    ObjectHandle h = MakeLine();
    fLoose.push_back(h);
    EXPECT_NE(AssignObjectRefNumber(h), 0);
    return h;
  }

  TestDocument doc;
  std::vector<ObjectHandle> fLoose;
};

TEST_F(NameTableTest, ReferenceNumbersMapBackToTheirObjectsAndNothingElse) {
  ObjectHandle a = Numbered();
  ObjectHandle b = Numbered();
  const int32_t ra = Ref(a), rb = Ref(b);
  EXPECT_EQ(ra, 1);
  EXPECT_EQ(rb, 2);
  EXPECT_EQ(GetRefTableCount(), 2);

  struct Case {
    int32_t ref;
    ObjectHandle expected;
  } cases[] = {{ra, a}, {rb, b}, {0, nullptr}, {-1, nullptr}, {3, nullptr}, {kMaxRefNumber + 1, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(RefNumberToHandle(c.ref), c.expected) << c.ref;

  // The object-model hook reaches the same table unless something else is
  // installed.
  EXPECT_EQ(ObjectModelHooks().refNumberToHandle(ra), a);
}

TEST_F(NameTableTest, DisposedOrRenumberedObjectsAreNotAnswered) {
  ObjectHandle a = Numbered();
  const int32_t r = Ref(a);
  NodeOf(a)->fRefNumber = 0;  // no longer carries the number
  EXPECT_EQ(RefNumberToHandle(r), nullptr);
  NodeOf(a)->fRefNumber = r;
  EXPECT_EQ(RefNumberToHandle(r), a);

  fLoose.clear();
  DisposeObjectTree(a);  // disposed without freeing its number
  EXPECT_EQ(RefNumberToHandle(r), nullptr);
  ObjectHandle b = MakeLine();  // may reuse the handle
  fLoose.push_back(b);
  EXPECT_EQ(RefNumberToHandle(r), nullptr);
}

TEST_F(NameTableTest, LowestFreedNumberIsReusedBeforeTheTableGrows) {
  ObjectHandle a = Numbered();
  Numbered();
  ObjectHandle c = Numbered();
  FreeRefNumber(Ref(a));
  FreeRefNumber(Ref(c));
  ObjectHandle d = MakeLine();
  fLoose.push_back(d);
  EXPECT_EQ(GetObjectRefNumber(d), 1);
  ObjectHandle e = MakeLine();
  fLoose.push_back(e);
  EXPECT_EQ(GetObjectRefNumber(e), 3);
  EXPECT_EQ(GetRefTableCount(), 3);
  // End nodes and null never get one.
  EXPECT_EQ(GetObjectRefNumber(nullptr), 0);
  ObjectHandle end = GetNodeLastChild(doc.layers[0]);
  ASSERT_TRUE(IsEndNode(end));
  EXPECT_EQ(GetObjectRefNumber(end), 0);
}

TEST_F(NameTableTest, NamesAreFoundCaseInsensitivelyAndKeptSorted) {
  const char* names[] = {"Wall", "door", "Beam", "axis"};
  std::vector<ObjectHandle> objects;
  for (const char* n : names) {
    objects.push_back(Numbered());
    ASSERT_TRUE(AddNameTableEntry(Name(n), Ref(objects.back()))) << n;
  }
  EXPECT_EQ(GetNameTableCount(), 4);
  struct Case {
    const char* name;
    int index;  // into objects, -1 none
  } cases[] = {{"Wall", 0}, {"WALL", 0}, {"wall", 0}, {"Door", 1}, {"beam", 2}, {"Axis", 3},
               {"Wal", -1}, {"Walls", -1}, {"", -1}, {"zzz", -1}, {"0", -1}};
  for (const Case& c : cases) {
    const int32_t expectedRef = c.index < 0 ? 0 : Ref(objects[size_t(c.index)]);
    EXPECT_EQ(FindRefNumberByName(Name(c.name)), expectedRef) << c.name;
    EXPECT_EQ(NameTableContains(Name(c.name)), c.index >= 0) << c.name;
    EXPECT_EQ(FindObjectByName(Name(c.name)), c.index < 0 ? nullptr : objects[size_t(c.index)]) << c.name;
  }
  PStr63 out;
  GetRefNumberName(out, Ref(objects[1]));
  EXPECT_EQ(Text(out), "door");
  GetRefNumberName(out, 999);
  EXPECT_EQ(Text(out), "");
}

TEST_F(NameTableTest, EntriesThatWouldBreakTheTableAreRefused) {
  ObjectHandle a = Numbered();
  ObjectHandle b = Numbered();
  const int32_t ra = Ref(a), rb = Ref(b);
  ASSERT_TRUE(AddNameTableEntry(Name("Slab"), ra));
  struct Case {
    const char* why;
    const char* name;
    int32_t ref;
  } cases[] = {
      {"name taken in another case", "SLAB", rb},
      {"number already named", "Other", ra},
      {"empty name", "", rb},
      {"number without a slot", "Other", 77},
      {"number 0", "Other", 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(AddNameTableEntry(Name(c.name), c.ref)) << c.why;
  EXPECT_EQ(GetNameTableCount(), 1);
  EXPECT_EQ(FindRefNumberByName(Name("slab")), ra);
}

TEST_F(NameTableTest, FreeingANamedNumberRecordsTheOldNameForUndo) {
  ObjectHandle a = Numbered();
  const int32_t r = Ref(a);
  ASSERT_TRUE(AddNameTableEntry(Name("Roof"), r));
  const size_t before = CountUndoPrimitives();
  FreeRefNumber(r);
  EXPECT_EQ(CountUndoPrimitives(), before + 1);
  EXPECT_FALSE(NameTableContains(Name("Roof")));
  EXPECT_EQ(RefNumberToHandle(r), nullptr);
  EXPECT_EQ(Ref(a), r);  // the object keeps its number
  // Freeing an unnamed number records nothing.
  ObjectHandle b = Numbered();
  FreeRefNumber(Ref(b));
  EXPECT_EQ(CountUndoPrimitives(), before + 1);
}

TEST_F(NameTableTest, DeletingAnObjectWithItsNumberFreesNumberAndName) {
  ObjectHandle a = MakeLine();
  InsertObject(a, kInsertLastChild, doc.layers[0]);
  SetObjectName(Name("Gone"), a);
  const int32_t r = Ref(a);
  ASSERT_EQ(FindObjectByName(Name("Gone")), a);
  DeleteObjectAndRefNumber(&a);
  EXPECT_EQ(RefNumberToHandle(r), nullptr);
  EXPECT_FALSE(NameTableContains(Name("Gone")));
}

TEST_F(NameTableTest, TransferMovesNumberAndNameOnlyToAnUnnumberedObject) {
  ObjectHandle from = Numbered();
  const int32_t r = Ref(from);
  ASSERT_TRUE(AddNameTableEntry(Name("Stair"), r));
  ObjectHandle numbered = Numbered();
  EXPECT_FALSE(TransferRefNumber(from, numbered));
  EXPECT_FALSE(TransferRefNumber(from, nullptr));
  EXPECT_FALSE(TransferRefNumber(from, from));

  ObjectHandle to = MakeLine();
  fLoose.push_back(to);
  ASSERT_TRUE(TransferRefNumber(from, to));
  EXPECT_EQ(Ref(to), r);
  EXPECT_EQ(Ref(from), 0);
  EXPECT_EQ(FindObjectByName(Name("Stair")), to);
  // `from` no longer has a number to give.
  ObjectHandle other = MakeLine();
  fLoose.push_back(other);
  EXPECT_FALSE(TransferRefNumber(from, other));
}

TEST_F(NameTableTest, LayersAreFoundByTheirStoredName) {
  SetLayerName(doc.layers[0], "Ground Floor");
  SetLayerName(doc.layers[1], "Roof");
  EXPECT_EQ(FindLayerByName(Name("roof")), doc.layers[1]);
  EXPECT_EQ(FindLayerByName(Name("Ground Floor")), doc.layers[0]);
  EXPECT_EQ(FindLayerByName(Name("Ground")), nullptr);
  // A damaged length byte is read within the node and cut to 63.
  WriteNodeField(doc.layers[1], kLayerNameOffset, uint8_t(250));
  EXPECT_EQ(FindLayerByName(Name("roof")), nullptr);
  // A node too short for a name is passed over.
  ObjectHandle stub = Make(kLayerNode, kLayerNameOffset);
  InsertObject(stub, kInsertFirstChild, doc.header);
  EXPECT_EQ(FindLayerByName(Name("Ground Floor")), doc.layers[0]);
}

TEST(NameTableWithoutDocumentTest, EveryLookupAnswersNone) {
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = nullptr;
  ObjectHandle h = MakeLine();
  EXPECT_EQ(GetObjectRefNumber(h), 0);
  EXPECT_EQ(RefNumberToHandle(1), nullptr);
  EXPECT_EQ(FindRefNumberByName(Name("x")), 0);
  EXPECT_FALSE(NameTableContains(Name("x")));
  EXPECT_EQ(FindLayerByName(Name("x")), nullptr);
  EXPECT_EQ(FindFreeRefNumber(), 0);
  EXPECT_FALSE(AddNameTableEntry(Name("x"), 1));
  FreeRefNumber(1);
  SetObjectName(Name("x"), h);
  EXPECT_EQ(Ref(h), 0);
  DisposeObjectTree(h);
  gCurrentDrawing = saved;
}

TEST(NameTableCompareTest, OrderFoldsAsciiCaseThenLength) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{"abc", "ABC", 0}, {"abc", "abd", -1}, {"abc", "ab", 1}, {"", "a", -1},
               {"a_", "A", 1},     {"Z", "a", 1},     {"\x8a", "\x8a", 0}};
  for (const Case& c : cases) {
    int r = CompareTableNames(Name(c.a), Name(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  EXPECT_EQ(CompareTableNames(nullptr, Name("")), 0);
}

}  // namespace
