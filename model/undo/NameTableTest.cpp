#include "model/undo/NameTable.h"

#include "foundation/platform/ResourceFiles.h"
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

  // A header-like group without tables, disposed with the test.
  ObjectHandle MakeGroupOwned() {
    ObjectHandle g = MakeGroup();
    fLoose.push_back(g);
    return g;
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

ObjectHandle Attached(ObjectHandle header, int type) {
  for (ObjectHandle a = GetNodeAuxList(header); a; a = GetNodeNext(a))
    if (GetNodeType(a) == type) return a;
  return nullptr;
}

template <class T>
T Field(ObjectHandle h, long offset) {
  T v{};
  EXPECT_TRUE(ReadNodeField(h, offset, &v)) << offset;
  return v;
}

TEST_F(NameTableTest, TablesAreAttachedRecordsOfTheHeaderInTheirFileLayout) {
  ObjectHandle a = Numbered();
  ObjectHandle b = Numbered();
  ASSERT_TRUE(AddNameTableEntry(Name("Wall"), Ref(b)));
  ObjectHandle refs = Attached(doc.header, kRefTableNode);
  ObjectHandle names = Attached(doc.header, kNameTableNode);
  ASSERT_NE(refs, nullptr);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(Field<int32_t>(refs, 40), 2);
  EXPECT_EQ(Field<uint32_t>(refs, 44 + 8 * 1), HandleToId(a));
  EXPECT_EQ(Field<uint32_t>(refs, 44 + 8 * 2), HandleToId(b));
  EXPECT_EQ(Field<int32_t>(refs, 48 + 8 * 2), 1);  // b's cached name index
  EXPECT_EQ(Field<int32_t>(names, 48), 1);
  EXPECT_EQ(Field<int32_t>(names, 52), 0);  // the sentinel: number 0, empty name
  EXPECT_EQ(Field<uint8_t>(names, 56), 0);
  EXPECT_EQ(Field<int32_t>(names, 52 + 68), Ref(b));
  EXPECT_EQ(Field<uint8_t>(names, 56 + 68), 4);
  EXPECT_EQ(Field<uint8_t>(names, 57 + 68), 'W');
  // The sentinel is never a name of the document, though the table holds it.
  EXPECT_FALSE(NameTableContains(Name("")));
  EXPECT_TRUE(TableHoldsName(names, Name("")));
  EXPECT_TRUE(IsNameTableSorted(names));
}

TEST_F(NameTableTest, NameSlotsAndCachedIndexesFollowTheSortedEntries) {
  const char* sorted[] = {"B", "D", "F", "H", "K"};
  std::vector<int32_t> refs;
  for (const char* n : sorted) {
    refs.push_back(Ref(Numbered()));
    ASSERT_TRUE(AddNameTableEntry(Name(n), refs.back()));
  }
  struct Case {
    const char* name;
    int32_t slot;
  } cases[] = {{"A", 0}, {"b", 1}, {"C", 1}, {"D", 2}, {"G", 3}, {"K", 5}, {"Z", 5}};
  for (const Case& c : cases) EXPECT_EQ(FindNameSlot(Name(c.name)), c.slot) << c.name;

  // Removing entry 2 of 5 moves the cached indexes of the later entries down.
  ObjectHandle refTable = CurrentRefTable(), nameTable = CurrentNameTable();
  RemoveNameAt(2);
  auto cached = [&](int32_t r) { return Field<int32_t>(refTable, 48 + 8 * r); };
  EXPECT_EQ(cached(refs[2]), 2);
  EXPECT_EQ(cached(refs[3]), 3);
  EXPECT_EQ(cached(refs[4]), 4);
  EXPECT_EQ(cached(refs[1]), 0);
  EXPECT_EQ(FindNameIndex(nameTable, refTable, refs[1]), 0);

  // A stale cache falls back to a scan and is mended.
  WriteNodeField(refTable, 48 + 8 * refs[4], int32_t(1));
  EXPECT_EQ(FindNameIndex(nameTable, refTable, refs[4]), 4);
  EXPECT_EQ(cached(refs[4]), 4);

  // An unsorted table (as a damaged file may bring) is sorted again.
  WriteNodeField(nameTable, 52 + 68 * 1 + 5, uint8_t('Y'));  // "B" becomes "Y"
  EXPECT_FALSE(IsNameTableSorted(nameTable));
  SortNameTable(nameTable);
  RebuildNameIndexCache(nameTable, refTable);
  EXPECT_TRUE(IsNameTableSorted(nameTable));
  EXPECT_EQ(FindRefNumberByName(Name("y")), refs[0]);
  PStr63 out;
  GetRefNumberName(out, refs[0]);
  EXPECT_EQ(Text(out), "Y");
}

TEST_F(NameTableTest, DamagedCountsAreReadWithinTheTables) {
  ObjectHandle a = Numbered();
  ASSERT_TRUE(AddNameTableEntry(Name("Door"), Ref(a)));
  WriteNodeField(CurrentRefTable(), kRefTableCountOffset, int32_t(1000000));
  WriteNodeField(CurrentNameTable(), kNameTableCountOffset, int32_t(1000000));
  EXPECT_EQ(RefNumberToHandle(999999), nullptr);
  EXPECT_LE(GetRefTableCount(), int32_t((GetNodeSize(CurrentRefTable()) - 44) / 8));
  EXPECT_EQ(FindRefNumberByName(Name("Door")), Ref(a));
  EXPECT_EQ(FindRefNumberByName(Name("Zzz")), 0);
  WriteNodeField(CurrentRefTable(), kRefTableCountOffset, int32_t(-5));
  EXPECT_EQ(RefNumberToHandle(Ref(a)), nullptr);
}

TEST_F(NameTableTest, LookupsFollowTheSelectedTablesUntilTheDocumentIsSelectedAgain) {
  ObjectHandle mine = Numbered();
  ASSERT_TRUE(AddNameTableEntry(Name("Mine"), Ref(mine)));
  // A second document's tables.
  ObjectHandle otherHeader = MakeGroup();
  ObjectHandle mainHeader = doc.record.fDocumentHeader;
  doc.record.fDocumentHeader = otherHeader;
  doc.record.fNameTables.reset();
  ObjectHandle theirs = MakeLine();
  fLoose.push_back(theirs);
  AssignObjectRefNumber(theirs);
  ASSERT_TRUE(AddNameTableEntry(Name("Theirs"), Ref(theirs)));
  doc.record.fDocumentHeader = mainHeader;
  doc.record.fNameTables.reset();
  EXPECT_EQ(FindObjectByName(Name("Mine")), mine);

  ASSERT_TRUE(SelectDocumentTables(otherHeader));
  EXPECT_EQ(FindObjectByName(Name("Theirs")), theirs);
  EXPECT_EQ(FindObjectByName(Name("Mine")), nullptr);
  SelectDocumentListContext();
  EXPECT_EQ(FindObjectByName(Name("Mine")), mine);
  EXPECT_FALSE(SelectDocumentTables(MakeGroupOwned()));

  // The name of a number in another window, with the current tables kept.
  PStr63 out;
  GetRefNumberNameInWindow(out, Ref(mine), 0);
  EXPECT_EQ(Text(out), "Mine");
  GetRefNumberNameInWindow(out, Ref(mine), 5);  // a window without document
  EXPECT_EQ(Text(out), "");
  GetRefNumberNameInWindow(out, Ref(mine), 18);
  EXPECT_EQ(Text(out), "");
  EXPECT_EQ(FindObjectByName(Name("Mine")), mine);
  DisposeObjectTree(otherHeader);
}

TEST_F(NameTableTest, NumbersLeaveAndFollowTheirObjects) {
  ObjectHandle a = Numbered();
  const int32_t r = Ref(a);
  EXPECT_EQ(UnregisterObjectRef(a), r);
  EXPECT_EQ(RefNumberToHandle(r), nullptr);
  EXPECT_EQ(Ref(a), r);
  EXPECT_EQ(UnregisterObjectRef(a), 0);
  SetRefTableSlot(r, a);
  EXPECT_EQ(RefNumberToHandle(r), a);
  // A resource of type 47 mirrors its number in its type-48 record.
  ObjectHandle resource = Make(47, 60);
  fLoose.push_back(resource);
  ObjectHandle mirror = Make(48, 44);
  InsertObject(mirror, kInsertLastAttached, resource);
  const int32_t rr = FindFreeRefNumber();
  SetRefTableSlot(rr, resource);
  EXPECT_EQ(Field<int32_t>(mirror, 40), rr);
}

TEST_F(NameTableTest, TheRefNamePrimitiveAlternatesBetweenRemovingAndEnteringTheName) {
  ObjectHandle a = Numbered();
  const int32_t r = Ref(a);
  TUndoRefNamePrimitive taken(Name("Stair"), r, 1);  // the name was taken away
  EXPECT_EQ(taken.NameRemoved(), 0);
  taken.Swap();
  EXPECT_EQ(FindObjectByName(Name("stair")), a);
  EXPECT_TRUE(NodeStateHas(a, kNodeSelected));
  taken.Swap();
  EXPECT_FALSE(NameTableContains(Name("Stair")));
  TUndoRefNamePrimitive given(Name("Ramp"), r, 0);  // the name was given
  ASSERT_TRUE(AddNameTableEntry(Name("Ramp"), r));
  given.Swap();
  EXPECT_FALSE(NameTableContains(Name("Ramp")));
  given.Swap();
  EXPECT_TRUE(NameTableContains(Name("Ramp")));
}

TEST(NameTableWithoutDocumentTest, EveryLookupAnswersNone) {
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = nullptr;
  // Without a name table a number's name is the list's stand-in text.
  Str255 standIn;
  GetIndexedPString(standIn, 2103, 3);
  PStr63 name;
  GetRefNumberName(name, 1);
  EXPECT_EQ(CompareTableNames(name, standIn), 0);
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
