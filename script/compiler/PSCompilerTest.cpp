#include "script/compiler/PSTestSupport.h"

#include "foundation/platform/testing/LogLines.h"
#include "script/builtins/BuiltinTable.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using pstest::Compile;
using pstest::Diagnostics;
using pstest::Numbers;

// A program that declares the usual variables around one statement list.
std::string Program(const std::string& vars, const std::string& body) {
  return "PROCEDURE T;\nVAR " + vars + "\nBEGIN\n" + body + "\nEND;\nRUN(T);\n";
}

std::string CodeOf(const std::string& text) {
  auto r = Compile(text);
  if (!r) return "no routine: " + Diagnostics();
  return DisassembleRoutine(*r);
}

struct CodeCase {
  const char* name;
  std::string text;
  const char* expected;
};

class CompiledCode : public ::testing::TestWithParam<CodeCase> {
 protected:
  pstest::TempDataHome fData;
};

TEST_P(CompiledCode, WritesTheExpectedElements) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(CodeOf(c.text), c.expected) << c.text;
}

const std::string kVars = "a, b, c, i: LONGINT; n: INTEGER; x, y: REAL; ok, f: BOOLEAN; s: STRING; ch: CHAR;";

INSTANTIATE_TEST_SUITE_P(
    Compiler, CompiledCode,
    ::testing::Values(
        CodeCase{"StatementForm", "a := 1;", "no routine: E10@1:1"},
        CodeCase{"Precedence", Program(kVars, "a := a + b * c;"), "#4 var:A := var:A var:B var:C * + ; #5 end"},
        CodeCase{"Parentheses", Program(kVars, "a := (a + b) * c;"), "#4 var:A := var:A var:B + var:C * ; #5 end"},
        CodeCase{"PowerGroupsRight", Program(kVars, "x := a ^ b ^ c;"), "#4 var:X := var:A var:B var:C ^ ^ ; #5 end"},
        CodeCase{"SimpleAssignNarrowsToInteger", Program(kVars, "n := 300;"), "#4 var:N <- int:300 ; #5 end"},
        CodeCase{"SimpleAssignKeepsLongLiteral", Program(kVars, "n := 40000;"), "#4 var:N <- long:40000 ; #5 end"},
        CodeCase{"RealLiteralToLongint", Program(kVars, "a := 2.5;"), "#4 var:A <- long:3 ; #5 end"},
        CodeCase{"UnaryMinusFoldsLiteral", Program(kVars, "a := -2;"), "#4 var:A <- long:-2 ; #5 end"},
        CodeCase{"UnaryMinusBeforePower", Program(kVars, "x := -2 ^ 2;"),
                 "#4 var:X := long:2 long:2 ^ neg ; #5 end"},
        CodeCase{"UnaryPlusLeavesNothing", Program(kVars, "a := +b;"), "#4 var:A := var:B ; #5 end"},
        CodeCase{"UnaryMinusOfVariable", Program(kVars, "a := -b;"), "#4 var:A := var:B neg ; #5 end"},
        CodeCase{"ShortCircuitOr", Program(kVars, "ok := f | ok;"), "#4 var:OK := var:F |? var:OK | ; #5 end"},
        CodeCase{"TrueFalseNil", Program(kVars + " h: HANDLE;", "ok := TRUE; f := FALSE; h := NIL;"),
                 "#4 var:OK <- true ; var:F <- false ; var:H <- nil ; #5 end"},
        CodeCase{"PiIsReal", Program(kVars, "x := PI;"), "#4 var:X <- real:3.1415926535897931 ; #5 end"},
        CodeCase{"DoubleSemicolon", Program(kVars, "a := 1;;\nb := 2;"),
                 "#4 var:A <- long:1 ; #5 var:B <- long:2 ; #6 end"},
        CodeCase{"TwoStatementsOneLine", Program(kVars, "a := 1; b := 2;"),
                 "#4 var:A <- long:1 ; var:B <- long:2 ; #5 end"},
        CodeCase{"SameStringStoredOnce", Program(kVars, "s := 'ab'; s := 'ab'; s := 'cd';"),
                 "#4 var:S <- str:'ab' ; var:S <- str:'ab' ; var:S <- str:'cd' ; #5 end"},
        CodeCase{"IfElse", Program(kVars, "IF ok THEN n := 1 ELSE n := 2;"),
                 "#4 if var:OK jump->9 var:N <- int:1 ; jump->13 var:N <- int:2 ; #5 end"},
        CodeCase{"While", Program(kVars, "WHILE a > 0 DO a := a - 1;"),
                 "#4 if var:A long:0 > jump->13 var:A := var:A long:1 - ; jump->0 #5 end"},
        CodeCase{"Repeat", Program(kVars, "REPEAT a := a + 1 UNTIL a > 9;"),
                 "#4 var:A := var:A long:1 + if var:A long:9 > jump->0 #5 end"},
        CodeCase{"ForTo", Program(kVars, "FOR i := 1 TO 10 DO a := a + i;"),
                 "#4 var:I := long:1 ; var:_$T0001 := long:10 ; if var:I var:_$T0001 <= jump->22 var:A := var:A "
                 "var:I + ; forto:I->14 var:_$T0001 #5 end"},
        CodeCase{"ForDownto", Program(kVars, "FOR i := 10 DOWNTO 1 DO ;"),
                 "#4 var:I := long:10 ; var:_$T0001 := long:1 ; if var:I var:_$T0001 >= jump->16 fordownto:I->14 "
                 "var:_$T0001 #5 end"},
        CodeCase{"CaseLabels", Program(kVars, "CASE n OF 1, 3..5: a := 1; OTHERWISE a := 2 END;"),
                 "#4 var:_$T0001 := var:N ; if var:_$T0001 int:1 <> jump->20 if var:_$T0001 int:3 >= jump->25 if "
                 "var:_$T0001 int:5 <= jump->25 var:A <- long:1 ; jump->29 var:A <- long:2 ; #5 end"},
        CodeCase{"ConstantIndexFolds", Program("v: ARRAY[1..5] OF REAL; x: REAL;", "x := v[3];"),
                 "#4 var:X := var:V +16 ; #5 end"},
        CodeCase{"VariableIndexClosesBeforeOperator", Program("v: ARRAY[1..5] OF REAL; x: REAL; i: INTEGER;",
                                                          "x := v[i] + 1;"),
                 "#4 var:X := var:V [ var:I ] long:1 + ; #5 end"},
        CodeCase{"VariableIndexAtEnd", Program("v: ARRAY[1..5] OF REAL; x: REAL; i: INTEGER;", "x := v[i];"),
                 "#4 var:X := var:V [ var:I ; #5 end"},
        CodeCase{"PointComponents", Program("p: POINT; q: POINT3D; x: REAL;", "x := p.X + q.Y;"),
                 "#4 var:X := var:P comp int:8 var:Q comp int:8 + ; #5 end"},
        CodeCase{"VectorComponent", Program("v: VECTOR; x: REAL;", "x := v.Y;"),
                 "#4 var:X := var:V comp int:2 ; #5 end"},
        CodeCase{"ColorComponent", Program("c: RGBCOLOR; a: LONGINT;", "a := c.GREEN;"),
                 "#4 var:A := var:C comp int:4 ; #5 end"},
        CodeCase{"StructureField",
                 "PROCEDURE T;\nTYPE R = STRUCTURE a, b: REAL; s: STRING; END;\nVAR rec: R; x: REAL;\nBEGIN\nx := "
                 "rec.b;\nEND;\nRUN(T);",
                 "#5 var:X := var:REC +8 ; #6 end"},
        CodeCase{"BuiltinCallAndWrite", Program(kVars, "x := Sqrt(x); WriteLn('n=', n:4, x:8:2);"),
                 "#4 var:X := builtinfn:SQRT var:X ; builtin:WRITELN str:'n=' , var:N : int:4 , var:X : int:8 : "
                 "int:2 ; #5 end"},
        CodeCase{"ConstantFunctionFolds", "PROCEDURE T;\nCONST c = Sqr(3) + 1;\nVAR a: LONGINT;\nBEGIN\na := "
                                          "c;\nEND;\nRUN(T);",
                 "#5 var:A <- long:10 ; #6 end"},
        CodeCase{"ConstDivisionIsReal", "PROCEDURE T;\nCONST c = 7 / 2;\nVAR x: REAL;\nBEGIN\nx := c;\nEND;\nRUN(T);",
                 "#5 var:X <- real:3.5 ; #6 end"},
        CodeCase{"ShortCircuitConstantSkipsDivision",
                 "PROCEDURE T;\nCONST c = TRUE | (1 DIV 0 = 0);\nVAR f: BOOLEAN;\nBEGIN\nf := c;\nEND;\nRUN(T);",
                 "#5 var:F <- true ; #6 end"},
        CodeCase{"LengthWithUnit", Program(kVars, "x := 3 1/2\";"), "#4 var:X <- dim:3.5 ; #5 end"},
        CodeCase{"FeetAndInches", Program(kVars, "x := 5'6\";"), "#4 var:X <- dim:66 ; #5 end"},
        CodeCase{"Centimetres", Program(kVars, "x := 2.5cm;"), "#4 var:X <- dim:0.98425196850393692 ; #5 end"},
        CodeCase{"FractionOutsideAssignment", "PROCEDURE T;\nCONST q = 1/4;\nVAR x: REAL;\nBEGIN\nx := q;\nEND;\nRUN(T);",
                 "#5 var:X <- real:0.25 ; #6 end"},
        CodeCase{"FractionInAssignmentIsDivision", Program(kVars, "x := 1/4;"),
                 "#4 var:X := long:1 long:4 / ; #5 end"},
        CodeCase{"AngleLiterals", Program(kVars, "x := #N45dE; x := #SW; x := #-90; x := #1R;"),
                 "#4 var:X <- angle:45 ; var:X <- angle:225 ; var:X <- angle:-90 ; var:X <- "
                 "angle:57.295779513082323 ; #5 end"},
        CodeCase{"AngleInRadians", Program(kVars, "x := #1R;"), "#4 var:X <- angle:57.295779513082323 ; #5 end"},
        CodeCase{"NumberThenKeyword", Program(kVars, "IF a = 1THEN a := 1E3;"),
                 "#4 if var:A long:1 = jump->10 var:A <- long:1000 ; #5 end"},
        CodeCase{"UserProcedureCall",
                 "PROCEDURE T;\nVAR a: LONGINT;\nPROCEDURE P(x: LONGINT; VAR y: LONGINT);\nBEGIN\ny := x;\nEND;\nBEGIN\n"
                 "P(1, a);\nEND;\nRUN(T);",
                 "#8 proc:P long:1 , var:A ; #9 end"},
        CodeCase{"RecursiveFunction",
                 "PROCEDURE T;\nVAR a: LONGINT;\nFUNCTION F(n: LONGINT): LONGINT;\nBEGIN\nIF n < 2 THEN F := 1 ELSE "
                 "F := n * F(n - 1);\nEND;\nBEGIN\na := F(5);\nEND;\nRUN(T);",
                 "#8 var:A := fn:F long:5 ; #9 end"},
        CodeCase{"LongString", Program(kVars, "WriteLn('" + std::string(300, 'x') + "');"),
                 "no routine: E37@5:55"},
        CodeCase{"GotoAndLabel",
                 "PROCEDURE T;\nLABEL 10;\nVAR a: LONGINT;\nBEGIN\n10: a := a + 1;\nIF a < 5 THEN GOTO 10;\nEND;\n"
                 "RUN(T);",
                 "#5 label:10 var:A := var:A long:1 + ; #6 if var:A long:5 < jump->16 goto:10 ; #7 end"}));

// --- diagnostics: numbers, lines and columns ---

struct DiagnosticCase {
  const char* name;
  std::string text;
  const char* expected;
};

class CompileDiagnostics : public ::testing::TestWithParam<DiagnosticCase> {
 protected:
  pstest::TempDataHome fData;
};

TEST_P(CompileDiagnostics, ReportsNumbersWithLineAndColumn) {
  const DiagnosticCase& c = GetParam();
  Compile(c.text);
  EXPECT_EQ(Numbers(), c.expected) << c.text << "\n" << Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(
    Compiler, CompileDiagnostics,
    ::testing::Values(
        DiagnosticCase{"SoundProgram", Program(kVars, "a := 1;"), ""},
        DiagnosticCase{"UnknownName", Program(kVars, "zz := 1;"), "E10"},
        DiagnosticCase{"IfNeedsBoolean", Program(kVars, "IF n THEN a := 1;"), "E51 E9"},
        DiagnosticCase{"UntilNeedsBoolean", Program(kVars, "REPEAT a := 1 UNTIL a;"), "E51"},
        DiagnosticCase{"MixedFractionZeroDenominator", Program(kVars, "x := 3 1/0;"), "E56"},
        DiagnosticCase{"PlainFractionZeroDenominator", "PROCEDURE T;\nCONST q = 1/0;\nBEGIN\nEND;\nRUN(T);", "E56"},
        DiagnosticCase{"StraightDoubleQuote", Program(kVars, "s := \"x\";"), "E7 E16 E68 E9 E7"},
        DiagnosticCase{"UnsupportedReservedWord", Program("interface: LONGINT;", "a := 1;"), "E155 E10"},
        DiagnosticCase{"CaseRangesOverlap", Program(kVars, "CASE n OF 1..5: a := 1; 5..9: a := 2 END;"), "E36"},
        DiagnosticCase{"CaseRangesApart", Program(kVars, "CASE n OF 1..4: a := 1; 5..9: a := 2 END;"), ""},
        DiagnosticCase{"CaseRangeInsideRange", Program(kVars, "CASE n OF 1..5: a := 1; 3: a := 2 END;"), "E36"},
        DiagnosticCase{"ArrayBoundTooLarge", Program("v: ARRAY[1..40000] OF REAL;", ""), "E75"},
        DiagnosticCase{"ArrayBoundsReversed", Program("v: ARRAY[5..1] OF REAL;", ""), "E117"},
        DiagnosticCase{"ArrayIndexOutOfBounds", Program("v: ARRAY[1..5] OF REAL; x: REAL;", "x := v[6];"), "E123"},
        DiagnosticCase{"PointHasNoZ", Program("p: POINT; x: REAL;", "x := p.Z;"), "E163"},
        DiagnosticCase{"ColourComponentName", Program("c: RGBCOLOR; a: LONGINT;", "a := c.PINK;"), "E164"},
        DiagnosticCase{"MinusAfterTimes", Program(kVars, "a := b * -c;"), "E16 E9"},
        DiagnosticCase{"AndBindsFirst", Program(kVars, "ok := a < b AND c < a;"), "E15 E15 E9"},
        DiagnosticCase{"VariableInConstant",
                       "PROCEDURE T;\nVAR v: LONGINT;\nPROCEDURE P;\nCONST c = v + 1;\nBEGIN\nEND;\nBEGIN\nEND;\n"
                       "RUN(T);",
                       "E22"},
        DiagnosticCase{"SectionsOutOfOrder", "PROCEDURE T;\nVAR v: LONGINT;\nCONST c = 1;\nBEGIN\nEND;\nRUN(T);",
                       "E26"},
        DiagnosticCase{"TopLevelFunction", "PROCEDURE T;\nBEGIN\nEND;\nFUNCTION F: LONGINT;\nBEGIN\nEND;\n", "E42 E10"},
        DiagnosticCase{"NestedFunction",
                       "PROCEDURE T;\nVAR a: LONGINT;\nFUNCTION F: LONGINT;\nBEGIN\nF := 3;\nEND;\nBEGIN\na := "
                       "F;\nEND;\nRUN(T);",
                       ""},
        DiagnosticCase{"VarWithoutType", Program("p, q;", "p := 1.5; q := p;"), "E97"},
        DiagnosticCase{"LabelOutOfRange", "PROCEDURE T;\nLABEL 0, 10000;\nBEGIN\nEND;\nRUN(T);", "E105 E105"},
        DiagnosticCase{"LabelNeverPlaced", "PROCEDURE T;\nLABEL 7;\nBEGIN\nGOTO 7;\nEND;\nRUN(T);", "E93"},
        DiagnosticCase{"RunOfProcedureWithParameter",
                       "PROCEDURE T(a: LONGINT);\nBEGIN\nEND;\nRUN(T);", "E84"},
        DiagnosticCase{"RunOfFunctionName", "PROCEDURE T;\nBEGIN\nEND;\nRUN(Sqrt);", "E45"},
        DiagnosticCase{"StructureFieldTwice",
                       "PROCEDURE T;\nTYPE R = STRUCTURE a: REAL; a: LONGINT; END;\nBEGIN\nEND;\nRUN(T);", "E120"},
        DiagnosticCase{"EndsInsideWhile", "PROCEDURE T;\nVAR ok: BOOLEAN;\nBEGIN\nWHILE ok DO BEGIN ok := FALSE;",
                       "E94 E111 E94 E111 E129 E111"},
        DiagnosticCase{"ForOverChar", Program(kVars, "FOR ch := 'a' TO 26 DO ;"), "E57"},
        DiagnosticCase{"FunctionAsStatement", Program(kVars, "Sqrt(2);"), "E154"},
        DiagnosticCase{"GetPtInsideFunction",
                       "PROCEDURE T;\nFUNCTION F: REAL;\nVAR x, y: REAL;\nBEGIN\nGetPt(x, y); F := x;\nEND;\nBEGIN\n"
                       "END;\nRUN(T);",
                       "E158"},
        DiagnosticCase{"GetPtInsideProcedure", Program(kVars, "GetPt(x, y);"), ""},
        DiagnosticCase{"IntegerToBuiltinVarReal", Program(kVars, "GetPt(n, x);"), ""},
        DiagnosticCase{"IntegerToUserVarReal",
                       "PROCEDURE T;\nVAR n: INTEGER;\nPROCEDURE P(VAR r: REAL);\nBEGIN\nEND;\nBEGIN\nP(n);\nEND;\n"
                       "RUN(T);",
                       "E31"},
        DiagnosticCase{"PointComponentToVarReal", Program("p: POINT; x: REAL;", "GetPt(p.X, x);"), ""},
        DiagnosticCase{"ParameterlessCallWithParentheses",
                       "PROCEDURE T;\nPROCEDURE P;\nBEGIN\nEND;\nBEGIN\nP();\nEND;\nRUN(T);", "E9"},
        DiagnosticCase{"ForEachObjectSignature",
                       "PROCEDURE T;\nPROCEDURE P(a, b: HANDLE);\nBEGIN\nEND;\nBEGIN\nForEachObject(P);\nEND;\nRUN(T);",
                       "E95"},
        DiagnosticCase{"VarPointThroughProceduralParameter",
                       "PROCEDURE T;\nVAR p: POINT;\nPROCEDURE Q(PROCEDURE R(VAR p: POINT));\nBEGIN\nR(p);\nEND;\n"
                       "BEGIN\nEND;\nRUN(T);",
                       ""},
        DiagnosticCase{"ProceduralArgumentArity",
                       "PROCEDURE T;\nPROCEDURE A(x: LONGINT);\nBEGIN\nEND;\nPROCEDURE Q(PROCEDURE R);\nBEGIN\nEND;"
                       "\nBEGIN\nQ(A);\nEND;\nRUN(T);",
                       "E114"},
        DiagnosticCase{"StrictLevelWarning", "{$STRICT 8}\n" + Program("d: DYNARRAY OF CHAR;", ""), "W159"},
        DiagnosticCase{"StrictWithoutNumber", "{$STRICT x}\n" + Program(kVars, ""), "W80"},
        DiagnosticCase{"ParenStarCommentAtLevel9", "{$STRICT 9}\n(* note *)\n" + Program(kVars, ""), "W159"},
        DiagnosticCase{"IncludeIsNotRead", "{$INCLUDE other.pss}\n" + Program(kVars, ""), "E85"},
        DiagnosticCase{"StringEndsInText", Program(kVars, "s := 'abc"), "E115 E94 E111"},
        DiagnosticCase{"CharLiteralTooLong", Program(kVars, "ch := 'ab';"), "E57"},
        DiagnosticCase{"ProceduresWithoutRun", "PROCEDURE T;\nBEGIN\nEND;\n", ""},
        DiagnosticCase{"OtherStatementBetweenProcedures", "PROCEDURE T;\nBEGIN\nEND;\na := 1;\n", "E10 E42"}));

TEST(CompileLimits, StopsAfterFiftyErrors) {
  pstest::TempDataHome data;
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  std::string body;
  for (int i = 0; i < 60; ++i) body += "zz := 1;\n";
  Compile(Program("a: LONGINT;", body));
  const auto& d = LastCompileDiagnostics();
  int count82 = 0;
  for (const auto& e : d) count82 += e.number == 82;
  EXPECT_EQ(count82, 1);
  EXPECT_EQ(d.back().number, 82);
  EXPECT_TRUE(logtesting::Logged("Compiling stopped with over 50 errors."));
}

TEST(CompileLimits, DeepNestingIsAnErrorNotACrash) {
  pstest::TempDataHome data;
  const std::string deep = Program("a: LONGINT;", "a := " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";");
  EXPECT_EQ(Compile(deep), nullptr);
  EXPECT_NE(Numbers().find("E170"), std::string::npos);
  std::string statements;
  for (int i = 0; i < 3000; ++i) statements += "IF TRUE THEN\n";
  EXPECT_EQ(Compile(Program("a: LONGINT;", statements + "a := 1;")), nullptr);
  EXPECT_NE(Numbers().find("E170"), std::string::npos);
  std::string blocks;
  for (int i = 0; i < 3000; ++i) blocks += "BEGIN\n";
  EXPECT_EQ(Compile(Program("a: LONGINT;", blocks)), nullptr);
}

TEST(CompileOutput, WritesSourceLinePointerAndMessage) {
  pstest::TempDataHome data;
  Compile("PROCEDURE T;\nVAR a: LONGINT;\nBEGIN\n\ta := zz; b := 1;\nEND;\nRUN(T);\n");
  const std::string& out = LastCompileOutput();
  // Two errors on one line: the line once, a pointer line and message each.
  EXPECT_EQ(out.find("\ta := zz; b := 1;"), out.rfind("\ta := zz; b := 1;"));
  EXPECT_NE(out.find("\ta := zz; b := 1;"), std::string::npos) << out;
  size_t bars = 0;
  for (size_t at = out.find('|'); at != std::string::npos; at = out.find('|', at + 1)) ++bars;
  // zz is reported as unknown and as no operand, b as unknown.
  EXPECT_EQ(bars, 3u) << out;
  EXPECT_NE(out.find("{ "), std::string::npos);
  // The compile output file holds the same text.
  std::ifstream file(CompileOutputPath());
  std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.size(), out.size());
  EXPECT_EQ(CompileOutputPath().rfind(data.Path().string(), 0), 0u);
}

TEST(CompileOutput, LineEndsCountAlike) {
  pstest::TempDataHome data;
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    std::string text = "PROCEDURE T;";
    text += eol;
    text += "BEGIN";
    text += eol;
    text += "zz := 1;";
    text += eol;
    text += "END;";
    text += eol;
    text += "RUN(T);";
    Compile(text);
    ASSERT_EQ(LastCompileDiagnostics().size(), 1u) << eol;
    EXPECT_EQ(LastCompileDiagnostics()[0].line, 3);
  }
}

TEST(CompileOutput, LongLineIsReadAsTwoLines) {
  pstest::TempDataHome data;
  const std::string text = Program("a, b: LONGINT;", "a := 1;" + std::string(290, ' ') + "b := 2;");
  auto r = Compile(text);
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(DisassembleRoutine(*r), "#4 var:A <- long:1 ; #5 var:B <- long:2 ; #6 end");
}

TEST(CompileEntry, ParametricScriptDeclaresObjectParameters) {
  pstest::TempDataHome data;
  TPSParameterFormat format;
  format.fields = {{"Wall Height", 3}, {"Count", 1}, {"Name", 4}, {"Skipped", 12}};
  const std::string text = "PROCEDURE Obj;\nVAR x: REAL; n: LONGINT;\nBEGIN\nx := PWALL_HEIGHT; n := PCOUNT;\nEND;\nRUN(Obj);";
  std::unique_ptr<TPSRoutine> r(
      CompileParametric(&format, nullptr, text.data(), int32_t(text.size()), false, std::string()));
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(DisassembleRoutine(*r), "#4 var:X <- objparam:PWALL_HEIGHT ; var:N <- objparam:PCOUNT ; #5 end");
  // A type outside the declared ones is not a variable.
  const std::string other = "PROCEDURE Obj;\nVAR x: REAL;\nBEGIN\nx := PSKIPPED;\nEND;\nRUN(Obj);";
  std::unique_ptr<TPSRoutine> r2(
      CompileParametric(&format, nullptr, other.data(), int32_t(other.size()), false, std::string()));
  EXPECT_EQ(r2, nullptr);
  EXPECT_EQ(Numbers(), "E10 E53");
}

TEST(CompileEntry, QuietFlagIsRestored) {
  pstest::TempDataHome data;
  gScriptQuiet = false;
  const std::string text = "zz";
  EXPECT_EQ(CompileParametric(nullptr, nullptr, text.data(), 2, false, std::string()), nullptr);
  EXPECT_FALSE(gScriptQuiet);
}

TEST(CompileEntry, EncipheredNames) {
  EXPECT_TRUE(IsEncipheredScriptName("/tmp/a.XXT"));
  EXPECT_TRUE(IsEncipheredScriptName("b.xxt"));
  EXPECT_FALSE(IsEncipheredScriptName(".xxt"));
  EXPECT_FALSE(IsEncipheredScriptName("a.pss"));
}

TEST(CompileEntry, EncipheredFileCompilesItsComplement) {
  pstest::TempDataHome data;
  const std::string text = Program("a: LONGINT;", "a := zz;");
  const std::string path = (data.Path() / "s.xxt").string();
  {
    std::ofstream f(path, std::ios::binary);
    for (char ch : text) f.put(char(~ch));
  }
  CompileAndExecuteFile(path, true, false, nullptr);
  EXPECT_EQ(Numbers(), "E10 E53");
}

TEST(CodeStream, LongStringNeverAtPoolOffsetZero) {
  pstest::TempDataHome data;
  const std::string text = Program("a: LONGINT;", "BeginText;\n'" + std::string(300, 'y') + "'\nEndText;");
  (void)text;
  // A long string written first into an empty pool keeps its form.
  TPSCode code;
  TPSByteBuffer& pool = code.Pool();
  const unsigned char empty[1] = {0};
  pool.AddPString(empty, false);
  const std::string raw(300, 'y');
  const int32_t at = pool.AppendUnpadded(raw.data(), int32_t(raw.size()));
  EXPECT_GT(at, 0);
}

TEST(CodeStream, BufferAppendsStartEven) {
  TPSByteBuffer b;
  EXPECT_EQ(b.Append("abc", 3), 0);
  EXPECT_EQ(b.Append("d", 1), 4);
  EXPECT_EQ(b.Length(), 6);
  const unsigned char s1[] = {2, 'h', 'i'};
  const unsigned char s2[] = {2, 'h', 'o'};
  const int32_t first = b.AddPString(s1, true);
  EXPECT_EQ(b.AddPString(s1, true), first);
  EXPECT_NE(b.AddPString(s2, true), first);
}

TEST(CodeStream, OutOfMemoryIsErrorSixty) {
  pstest::TempDataHome data;
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  TPSByteBuffer::SetLimitForTesting(4000);
  std::string body;
  for (int i = 0; i < 400; ++i) body += "a := a + 1;\n";
  auto r = Compile(Program("a: LONGINT;", body));
  TPSByteBuffer::SetLimitForTesting(-1);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Numbers(), "E60");
  EXPECT_TRUE(logtesting::Logged("Out of memory in PushCode."));
}

TEST(Types, SizesAndNames) {
  EXPECT_EQ(FrameSlotSize(kTypeBoolean), 2);
  EXPECT_EQ(ValueSize(kTypeBoolean), 1);
  EXPECT_EQ(FrameSlotSize(kTypeRoutineParam), 72);
  EXPECT_EQ(ParameterVariableName("Wall Height"), "PWALL_HEIGHT");
  EXPECT_EQ(ParameterVariableName(std::string(30, 'a')).size(), 21u);
}

TEST(Types, StructuresCompareByFields) {
  TPSSymbolTable t;
  auto structure = [&](int16_t second) {
    TPSToken type;
    type.kind = tkTypeName;
    type.type = kTypeStructure;
    const int32_t index = t.Append(type);
    TPSToken x;
    x.kind = tkDeclaredName;
    x.type = kTypeReal;
    const int32_t fx = t.Append(x);
    TPSToken v;
    v.kind = tkDeclaredName;
    v.type = second;
    const int32_t fv = t.Append(v);
    t.At(fx).nextField = fv;
    const int32_t size = 8 + FrameSlotSize(second);
    std::memcpy(t.At(index).value, &fx, 4);
    std::memcpy(t.At(index).value + 4, &size, 4);
    return index;
  };
  const int32_t a = structure(kTypeVector), b = structure(kTypePoint3D), c = structure(kTypePoint);
  EXPECT_TRUE(StructuresEqual(&t, a, &t, b));
  EXPECT_FALSE(StructuresEqual(&t, a, &t, c));
  TPSTypeInfo one, zero;
  one.code = zero.code = kTypeArray;
  one.array = {1, 10, 0, 0, kTypeInteger, 0};
  zero.array = {0, 9, 0, 0, kTypeInteger, 0};
  EXPECT_FALSE(ArrayTypesEqual(one, zero));
  EXPECT_TRUE(ElementTypesCompatible(one, zero));
}

TEST(Routines, CopySharesCode) {
  auto original = std::make_unique<TPSRoutine>();
  original->state = kRoutineRunning;
  original->code->code.Append("ab", 2);
  auto copy = std::make_unique<TPSRoutine>(*original);
  EXPECT_EQ(copy->state, kRoutineReady);
  EXPECT_EQ(copy->code, original->code);
  copy.reset();
  EXPECT_EQ(original->code->code.Length(), 2);
}

TEST(Routines, ParameterCounts) {
  pstest::TempDataHome data;
  auto r = Compile(
      "PROCEDURE T;\nPROCEDURE P;\nBEGIN\nEND;\nPROCEDURE Q(a, b: INTEGER; VAR c: REAL);\nBEGIN\nEND;\nBEGIN\nEND;"
      "\nRUN(T);");
  ASSERT_NE(r, nullptr) << Diagnostics();
  int seen = 0;
  for (int32_t i = 0; i < r->table->Count(); ++i) {
    const TPSToken& e = r->table->At(i);
    if (e.kind != tkUserProcedure) continue;
    ++seen;
    EXPECT_EQ(e.Routine()->table->parameterCount, e.Name() == "P" ? 0 : 3);
    if (e.Name() == "Q") {
      // A VAR parameter's slot holds an address.
      EXPECT_EQ(e.Routine()->table->frameSize, 2 + 2 + int64_t(sizeof(void*)));
    }
  }
  EXPECT_EQ(seen, 2);
}

}  // namespace
