// The built-in catalogue as the compiler's table holds it after start-up,
// and scripts that call catalogued routines.
#include "script/builtins/BuiltinTable.h"

#include "foundation/strings/testing/PascalText.h"
#include "script/compiler/PSTestSupport.h"
#include "script/compiler/PSTypes.h"
#include "script/runtime/PSInterpreter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The predefined entry of a name as a script writes it, or null.
const TPSToken* Lookup(const std::string& written) {
  std::string upper = written.substr(0, 20);
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  const TestPStr name(upper);
  const int32_t i = PredefinedTable().BinarySearch(name.bytes, 0);
  return i < 0 ? nullptr : &PredefinedTable().At(i);
}

std::vector<int> Codes(const TPSToken& t) {
  std::vector<int> codes;
  for (int i = 0; i < 10 && t.value[2 + i]; ++i) codes.push_back(t.value[2 + i]);
  return codes;
}

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { StartScriptSystem(); }
};

TEST_F(Catalogue, EveryNameIsFoundWithItsNumber) {
  std::set<int> numbers;
  std::set<std::string> shared;
  int routines = 0, constants = 0;
  for (const PredefinedEntry& e : BuiltinCatalogue()) {
    const TPSToken* t = Lookup(e.name);
    ASSERT_NE(t, nullptr) << e.name;
    EXPECT_EQ(t->kind, e.kind) << e.name;
    // Names are cut to 20 characters: the one pair that shares its first 20
    // is found under one entry.
    if (t->Short() != e.routineNumber) shared.insert(e.name);
    if (e.kind == tkIntegerConst) {
      ++constants;
      continue;
    }
    ++routines;
    numbers.insert(e.routineNumber);
    EXPECT_EQ(CatalogueRoutine(e.routineNumber), &e) << e.name;
  }
  EXPECT_EQ(shared.size(), 1u);
  EXPECT_TRUE(shared.count("GetTreeControlSelectedItem") || shared.count("GetTreeControlSelectedItemText"));
  EXPECT_EQ(constants, 17);
  EXPECT_EQ(routines, 1580);
  EXPECT_EQ(numbers.size(), 1580u) << "a routine number is listed twice";
  // Numbers inside the ranges that no entry names have no routine.
  for (int16_t unused : {99, 743, 1999, 3071, 3700, 13028, 13114}) EXPECT_EQ(CatalogueRoutine(unused), nullptr) << unused;
}

TEST_F(Catalogue, EntriesCarryTheirKindSignatureAndStatus) {
  constexpr int16_t F = tkBuiltinFunction, P = tkBuiltinProcedure, C = tkIntegerConst;
  constexpr int U = kUncheckedArguments;
  struct Row {
    const char* name;
    int16_t kind;
    int16_t number;
    std::vector<int> codes;
    int16_t result;
    int32_t status;
    int obsoleteMajor, obsoleteMinor;
  };
  const Row rows[] = {
      {"SelectAll", P, 100, {}, 0, 1, 0, 0},
      {"ZCoordinate", F, 742, {47}, kTypeReal, 1, 0, 0},
      {"GetWorkingPlaneMat", P, 13113, {3, 15, 15, 15}, 0, 1, 0, 0},
      {"SetTrapeziumAttributes", P, 2163, {28, 1, 20, 8, 8, 20, 8, 7, 7, 7}, 0, 1, 0, 0},
      {"CreateImageProp", F, 2602, {22, 3, 5, 5, 20, 20, 20, 20, 20}, kTypeHandle, 1, 0, 0},
      {"Comp", P, 408, {18, 18, 19, 19}, 0, 1, 0, 0},
      {"Ord", F, 239, {24}, kTypeInteger, 1, 0, 0},
      {"Copy", F, 244, {26, 1, 1}, kTypeCharArray, 1, 0, 0},
      {"TextFace", P, 164, {35}, 0, 1, 0, 0},
      {"TrackObject", P, 3013, {44, 29, 15}, 0, 1, 0, 0},
      {"FillFore", P, 152, {32}, 0, 1, 0, 0},
      {"Sqrt", F, 235, {5}, kTypeReal, 1, 0, 0},
      // Signatures of the routines' own tables: VAR forms, texts, no arguments.
      {"NumSObj", F, 292, {28}, kTypeLongint, 1, 0, 0},
      {"NumSelectedObjects", F, 3067, {}, kTypeLongint, 1, 0, 0},
      {"AddSolid", F, 592, {28, 28, 29}, kTypeInteger, 1, 0, 0},
      {"AngDialog3D", P, 207, {22, 22, 22, 22, 6, 6, 6}, 0, 1, 0, 0},
      {"GetName", F, 276, {28}, kTypeString, 1, 0, 0},
      {"Num2Str", F, 248, {1, 5}, kTypeString, 1, 0, 0},
      {"UprString", P, 366, {27}, 0, 1, 0, 0},
      // Known by name and number only: arguments are read unchecked.
      {"ActLayer", P, 249, {U}, 0, 1, 0, 0},
      {"AcquireExportPDFSettingsAndLocation", P, 2824, {U}, 0, 1, 0, 0},
      // Legacy and obsolete entries.
      {"GetItemText", P, 3052, {U}, 0, 0, 0, 0},
      {"DoMenuText", P, 524, {U}, 0, 0, 8, 0},
      {"SetWSCellBorder", P, 2359, {28, 1, 1, 1, 1, 20, 20, 20, 20, 20}, 0, 0, 12, 0},
      {"GetType", F, 298, {28}, kTypeInteger, 0, 16, 0},
      {"BeginDialog", P, 435, {U}, 0, 2, 15, 0},
      // Constants: INTEGER values.
      {"Bold", C, 1302, {}, 0, 1, 0, 0},
      {"TextBarC", C, 1312, {}, 0, 1, 0, 0},
      {"DialogTimerEventMessageC", C, 13028, {}, 0, 1, 0, 0},
  };
  for (const Row& r : rows) {
    const TPSToken* t = Lookup(r.name);
    ASSERT_NE(t, nullptr) << r.name;
    EXPECT_EQ(t->kind, r.kind) << r.name;
    EXPECT_EQ(t->type, r.kind == F ? kTypeBuiltinFunction : r.kind == P ? kTypeBuiltinProcedure : kTypeInteger)
        << r.name;
    EXPECT_EQ(t->Short(), r.number) << r.name;
    if (r.kind != C) {
      EXPECT_EQ(Codes(*t), r.codes) << r.name;
    }
    if (r.kind == F) {
      EXPECT_EQ(t->resultType, r.result) << r.name;
    }
    EXPECT_EQ(t->availability, r.status) << r.name;
    EXPECT_EQ(t->version, r.obsoleteMajor) << r.name;
    EXPECT_EQ(t->version2, r.obsoleteMinor) << r.name;
  }
}

TEST_F(Catalogue, StyleConstantsMakeOneByteInASet) {
  int sum = 0;
  for (const char* name : {"Bold", "Italic", "Underline", "Outline", "Shadow"}) sum |= StyleBitOf(Lookup(name)->Short());
  EXPECT_EQ(sum, 31);
  EXPECT_EQ(StyleBitOf(Lookup("HandC")->Short()), 0);
}

}  // namespace
