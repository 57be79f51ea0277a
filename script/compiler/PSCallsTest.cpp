// Calls of built-ins with a syntax of their own, and the checks of routines
// given as arguments. Stand-in built-ins are registered here under test
// names, each with one parameter form (or a routine number the compiler
// treats specially) to check alone.
#include "script/builtins/BuiltinTable.h"
#include "script/compiler/PSProgramTable.h"
#include "script/compiler/PSTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pstest::Compile;
using pstest::Diagnostics;
using pstest::Numbers;
using pstest::Program;

void Register(int16_t kind, const char* name, int16_t number, std::initializer_list<uint8_t> codes,
              int16_t result = 0) {
  TPSToken t;
  t.kind = kind;
  t.type = kind == tkBuiltinFunction ? kTypeBuiltinFunction : kTypeBuiltinProcedure;
  t.SetName(name);
  t.availability = 1;
  t.SetShort(number);
  int i = 0;
  for (uint8_t c : codes) t.value[2 + i++] = c;
  t.resultType = result;
  PredefinedTable().Append(t);
}

class BuiltinCalls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartScriptSystem();
    static bool registered = false;
    if (registered) return;
    registered = true;
    Register(tkBuiltinProcedure, "TESTCOLOR", 9001, {32});
    Register(tkBuiltinProcedure, "TESTSTYLE", 9002, {35});
    Register(tkBuiltinFunction, "TESTCOUNT", 9003, {47}, kTypeLongint);
    Register(tkBuiltinProcedure, "TESTANGLE", 9004, {7});
    Register(tkBuiltinProcedure, "TESTINLAYER", kBuiltinForEachObjectInLayer, {45});
    Register(tkBuiltinProcedure, "TESTTEMPTOOL", kBuiltinRunTempTool, {45});
    Register(tkBuiltinProcedure, "TESTLAYOUT", kBuiltinRunLayoutDialog, {44});
    Register(tkBuiltinProcedure, "TESTDASH", kBuiltinSetDashStyle, {1, 1, 1, 1});
    Register(tkBuiltinProcedure, "TESTPOINT", 9005, {9});
    PredefinedTable().SortByName();
  }
  pstest::TempDataHome fData;
};

struct Row {
  const char* name;
  std::string text;
  const char* expected;  // diagnostics, or "code:" and the code
};

TEST_F(BuiltinCalls, SpecialArgumentSyntax) {
  const std::string vars = "n: LONGINT; x: REAL; h: HANDLE; a: ARRAY[1..5] OF REAL; b: ARRAY[1..2, 1..2] OF REAL; "
                           "f: ARRAY[1..3] OF BOOLEAN;";
  const Row rows[] = {
      {"PolyOfThreePoints", Program(vars, "Poly(0, 0, 10, 0, 10, 10);"), ""},
      {"PolyOfOnePoint", Program(vars, "Poly(0, 0);"), "E20"},
      {"Poly3D", Program(vars, "Poly3D(0, 0, 0, 1, 1, 1);"), ""},
      {"PointAsDistanceAndAngle", Program(vars, "TESTPOINT(10, #45);"), ""},
      {"TextBlock", Program(vars, "BeginText;\n'" + std::string(300, 'y') + "'\nEndText;"), ""},
      {"TextBlockWithoutEnd", Program(vars, "BeginText;\n'abc'\nn := 1;"), "E77 E9"},
      {"EndTextAlone", Program(vars, "EndText;"), "E76"},
      {"StyleSet", Program(vars, "TESTSTYLE([Bold, Italic, Shadow]);"), ""},
      {"StyleSetWrongElement", Program(vars, "TESTSTYLE([Bold, 3]);"), "E59"},
      {"StyleSetWithoutBracket", Program(vars, "TESTSTYLE(Bold);"), "E59 E118"},
      {"ColourIndex", Program(vars, "TESTCOLOR(255);"), ""},
      {"ColourIndexTooLarge", Program(vars, "TESTCOLOR(256);"), "E58"},
      {"ColourComponents", Program(vars, "TESTCOLOR(65535, 0, 12.4);"), ""},
      {"ColourComponentTooLarge", Program(vars, "TESTCOLOR(1, 70000, 0);"), "E58"},
      {"CriteriaText", Program(vars, "n := TESTCOUNT((T=WALL) & (L='Plan'));"), ""},
      {"CriteriaTooLong", Program(vars, "n := TESTCOUNT(L='" + std::string(300, 'q') + "');"), "E37"},
      {"AngleArgument", Program(vars, "TESTANGLE(#N45dE);"), ""},
      {"DashStyleEndsAfterThree", Program(vars, "TESTDASH(1, 2, 3);"), ""},
      {"DashStyleOfTwo", Program(vars, "TESTDASH(1, 2);"), "E20"},
      {"SortArray", Program(vars, "SortArray(a, 5, 0);"), ""},
      {"SortTwoDimensions", Program(vars, "SortArray(b, 2, 0);"), "E146"},
      {"SortBooleans", Program(vars, "SortArray(f, 3, 0);"), "E147"},
      {"SortByMissingField",
       "PROCEDURE T;\nTYPE R = STRUCTURE k: LONGINT; s: STRING; END;\nVAR recs: ARRAY[1..4] OF R;\nBEGIN\n"
       "SortArray(recs, 4, 3);\nEND;\nRUN(T);",
       "E149"},
      {"SortByBooleanField",
       "PROCEDURE T;\nTYPE R = STRUCTURE k: LONGINT; b: BOOLEAN; END;\nVAR recs: ARRAY[1..4] OF R;\nBEGIN\n"
       "SortArray(recs, 4, 2);\nEND;\nRUN(T);",
       "E148"},
      {"VerifyLibraryRoutine",
       Program("ok: BOOLEAN;", "IF VerifyLibraryRoutine('MyRoutine') THEN MyRoutine(1, 'x');\nok := MyRoutine(2) "
                                "= 3;"),
       ""},
      {"CallbackFunction",
       "PROCEDURE T;\nFUNCTION F(h: HANDLE): BOOLEAN;\nBEGIN\nF := TRUE;\nEND;\nBEGIN\nTESTINLAYER(F);\nEND;\n"
       "RUN(T);",
       ""},
      {"CallbackProcedure",
       "PROCEDURE T;\nPROCEDURE P(h: HANDLE);\nBEGIN\nEND;\nBEGIN\nTESTINLAYER(P);\nEND;\nRUN(T);", "E124"},
      {"TempToolSignature",
       "PROCEDURE T;\nFUNCTION F(a, b: LONGINT): LONGINT;\nBEGIN\nF := a;\nEND;\nBEGIN\nTESTTEMPTOOL(F);\nEND;\n"
       "RUN(T);",
       "E168"},
      {"LayoutDialogWithNil", Program(vars, "TESTLAYOUT(NIL);"), ""},
      {"RoutineExpectedAsArgument", Program(vars, "ForEachObject(n, (ALL));"), "E95"},
  };
  for (const Row& r : rows) {
    auto routine = Compile(r.text);
    EXPECT_EQ(Numbers(), r.expected) << r.name << "\n" << Diagnostics();
    EXPECT_EQ(routine != nullptr, std::string(r.expected).empty()) << r.name;
  }
}

TEST_F(BuiltinCalls, WrittenElements) {
  auto r = Compile(Program("n: LONGINT;", "n := TESTCOUNT((T=WALL) & (L='Pl''an'));"));
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(DisassembleRoutine(*r), "#4 var:N := builtinfn:TESTCOUNT str:'(T=WALL) & (L='Pl'an')' ; #5 end");

  r = Compile(Program("n: LONGINT;", "TESTSTYLE([Bold, Underline]);"));
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(DisassembleRoutine(*r), "#4 builtin:TESTSTYLE char:'\x05' ; #5 end");

  // A line end inside the text is kept as CR.
  const std::string first(200, 'y'), second(100, 'z');
  r = Compile(Program("n: LONGINT;", "BeginText;\n'" + first + "\n" + second + "'\nEndText;"));
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(DisassembleRoutine(*r), "#4 builtin:BEGINTEXT ; longstr:'" + first + "\r" + second + "' ; #8 end");

  // The long text never sits at pool offset 0, so it reads back long.
  ASSERT_NE(r->code->stringPool, nullptr);
  TPSElement e;
  int32_t at = 0;
  bool sawLong = false;
  while (DecodeElement(r->code->code, at, e))
    if (e.kind == tkStringConst) sawLong = e.stringOffset < 0 && e.stringLength == 301;
  EXPECT_TRUE(sawLong);
}

}  // namespace
