#include "model/support/ObjectNames.h"

#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace objtest;

int32_t Ref(ObjectHandle h) { return NodeOf(h)->fRefNumber; }

PStr63 Name(const std::string& text) { return PStr63(text.c_str()); }
std::string Text(const PStr63& s) { return std::string(reinterpret_cast<const char*>(s.Data()) + 1, s.Length()); }

bool TakenInSet(const void* context, ConstStr255Param candidate, void*) {
  const auto* set = static_cast<const std::set<std::string>*>(context);
  return set->count(std::string(reinterpret_cast<const char*>(candidate) + 1, candidate[0])) != 0;
}

std::string Unique(const std::string& base, const std::set<std::string>& taken) {
  PStr63 out;
  MakeUniqueName(out, &taken, Name(base), TakenInSet, nullptr);
  return Text(out);
}

TEST(MakeUniqueNameTest, CountsOnFromTheTrailingNumber) {
  const std::string a63(63, 'A');
  struct Case {
    std::string base;
    std::set<std::string> taken;
    std::string expected;
  } cases[] = {
      {"Wall", {}, "Wall"},
      {"Wall", {"Wall"}, "Wall-2"},
      {"Wall", {"Wall", "Wall-2", "Wall-3"}, "Wall-4"},
      {"Wall-2", {"Wall-2"}, "Wall-3"},
      {"Wall-007", {"Wall-007"}, "Wall-008"},
      {"Wall-009", {"Wall-009"}, "Wall-010"},
      {"Wall0", {"Wall0"}, "Wall1"},
      {"Wall-", {"Wall-"}, "Wall-2"},
      {"", {}, "1"},
      {"", {"1"}, "2"},
      // Ten digits are no counter: the whole name is the stem.
      {"1234567890", {"1234567890"}, "1234567890-2"},
      // Nine digits are one, and it wraps from 999,999,999 to 1.
      {"X999999999", {"X999999999"}, "X1"},
      // A full-length name makes room for its counter.
      {a63, {a63}, std::string(61, 'A') + "-2"},
      {a63 + "BBB", {a63}, std::string(61, 'A') + "-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Unique(c.base, c.taken), c.expected) << c.base;
}

TEST(MakeUniqueNameTest, WithoutATestTheBaseStands) {
  PStr63 out;
  MakeUniqueName(out, nullptr, Name("Wall"), nullptr, nullptr);
  EXPECT_EQ(Text(out), "Wall");
}

class ObjectNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiscardUndoHistory();
    ObjectModelHooks() = TObjectModelHooks{};
  }
  void TearDown() override { DiscardUndoHistory(); }

  ObjectHandle NewLine() {
    ObjectHandle h = MakeLine();
    InsertObject(h, kInsertLastChild, doc.layers[0]);
    return h;
  }
  std::string NameOf(ObjectHandle h) {
    PStr63 out;
    GetObjectName(out, h);
    return Text(out);
  }

  TestDocument doc;
};

TEST_F(ObjectNamesTest, NamingGivesANumberAndMakesTheNameUnique) {
  ObjectHandle a = NewLine();
  ObjectHandle b = NewLine();
  EXPECT_EQ(Ref(a), 0);
  SetObjectName(Name("Wall"), a);
  EXPECT_NE(Ref(a), 0);
  SetObjectName(Name("wall"), b);  // the same name in another case is taken
  EXPECT_EQ(NameOf(a), "Wall");
  EXPECT_EQ(NameOf(b), "wall-2");
  EXPECT_EQ(FindObjectByName(Name("WALL-2")), b);
  // Renaming drops the old entry.
  SetObjectName(Name("Beam"), a);
  EXPECT_FALSE(NameTableContains(Name("Wall")));
  EXPECT_EQ(FindObjectByName(Name("beam")), a);
}

TEST_F(ObjectNamesTest, EmptyOrOneBlankRemovesTheName) {
  struct Case {
    const char* name;
    bool removes;
  } cases[] = {{"", true}, {" ", true}, {"  ", false}, {" a", false}};
  for (const Case& c : cases) {
    ObjectHandle h = NewLine();
    SetObjectName(Name("Keep"), h);
    SetObjectName(Name(c.name), h);
    EXPECT_EQ(NameOf(h).empty(), c.removes) << "[" << c.name << "]";
    EXPECT_EQ(NameTableContains(Name("Keep")), false) << "[" << c.name << "]";
    SetObjectName(Name(""), h);
  }
}

TEST_F(ObjectNamesTest, EachChangeRecordsItsUndoPrimitives) {
  ObjectHandle h = NewLine();
  struct Step {
    const char* name;
    size_t primitives;  // added by this step
  } steps[] = {
      {"Door", 1},  // new name
      {"Door", 2},  // the same again: old removed, new entered
      {"Gate", 2},  // rename
      {" ", 1},     // removal
      {"", 0},      // nothing to remove
  };
  for (const Step& s : steps) {
    const size_t before = CountUndoPrimitives();
    SetObjectName(Name(s.name), h);
    EXPECT_EQ(CountUndoPrimitives() - before, s.primitives) << "[" << s.name << "]";
  }
}

TEST_F(ObjectNamesTest, AStaleNumberNeverNamesAnotherObject) {
  ObjectHandle a = NewLine();
  SetObjectName(Name("First"), a);
  ObjectHandle b = NewLine();
  NodeOf(b)->fRefNumber = Ref(a);  // e.g. a raw copy
  SetObjectName(Name("Second"), b);
  EXPECT_NE(Ref(b), Ref(a));
  EXPECT_EQ(NameOf(a), "First");
  EXPECT_EQ(NameOf(b), "Second");
}

TEST_F(ObjectNamesTest, ViewportRenamingLiftsUndoOption34ForTheCall) {
  ObjectHandle vp = Make(kViewportNode, 200);
  InsertObject(vp, kInsertLastChild, doc.layers[0]);
  SetUndoOption(34);
  SetObjectName(Name("Section A"), vp);
  EXPECT_TRUE(HasUndoOption(34));
  EXPECT_EQ(NameOf(vp), "Section A");
  ClearUndoOption(34);
  SetObjectName(Name("Section B"), vp);
  EXPECT_FALSE(HasUndoOption(34));
}

TEST_F(ObjectNamesTest, GetObjectByNamePrefersNamedObjectsOverLayers) {
  auto setLayerName = [](ObjectHandle layer, const char* text) {
    PStr63 n(text);
    for (unsigned i = 0; i <= n.Length(); ++i) WriteNodeField(layer, kLayerNameOffset + long(i), n.Data()[i]);
  };
  setLayerName(doc.layers[0], "Plan");
  setLayerName(doc.layers[1], "Site");
  ObjectHandle a = NewLine();
  SetObjectName(Name("Site"), a);
  const std::string long63(63, 'L');
  ObjectHandle b = NewLine();
  SetObjectName(Name(long63), b);

  struct Case {
    std::string name;
    ObjectHandle expected;
  } cases[] = {
      {"Site", a},
      {"plan", doc.layers[0]},
      {"Nothing", nullptr},
      {"", nullptr},
      {long63 + "XYZ", b},  // cut to 63 characters first
  };
  for (const Case& c : cases) EXPECT_EQ(GetObjectByName(Name(c.name)), c.expected) << c.name;
  PStr255 full(reinterpret_cast<const char*>((long63 + "XYZ").c_str()));
  EXPECT_EQ(GetObjectByName(full), b);
}

}  // namespace
