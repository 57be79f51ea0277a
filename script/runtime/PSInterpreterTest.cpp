#include "script/runtime/PSInterpreter.h"

#include "script/builtins/BuiltinTable.h"
#include "script/compiler/PSProgramTable.h"
#include "model/objects/ObjectTestSupport.h"
#include "script/compiler/PSTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string gOutput;
void Capture(const std::string& text) { gOutput += text; }

int gBreakAfter = -1;
bool BreakAfterCount() { return gBreakAfter >= 0 && gBreakAfter-- == 0; }

// Compiles a program, runs it and answers what it wrote; errors are the
// run-time messages.
class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScriptSystem();
    InstallScriptInterpreter();
    RunHooks().writeOutput = Capture;
    RunHooks().userBreak = BreakAfterCount;
    gOutput.clear();
    gBreakAfter = -1;
    ClearRuntimeMessages();
  }
  void TearDown() override { RunHooks() = ScriptRunHooks(); }

  // Runs the program; answers its output, then " !" and the messages.
  std::string Exec(const std::string& text) {
    gOutput.clear();
    ClearRuntimeMessages();
    std::unique_ptr<TPSRoutine> r = pstest::Compile(text);
    if (!r) return "compile: " + pstest::Diagnostics();
    fLastCode = DisassembleRoutine(*r);
    RunScriptRoutine(r.get());
    std::string out = gOutput;
    for (const std::string& m : RuntimeMessages()) out += " !" + m;
    return out;
  }
  pstest::TempDataHome fHome;
  std::string fLastCode;
};

TEST_F(Run, Programs) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const std::string V = pstest::kVars + " d: DYNARRAY[] OF LONGINT; v: ARRAY[1..5] OF REAL;";
  const std::vector<Case> cases = {
      // Promotion and the operators.
      {"RealDivision", pstest::Program(V, "x := 7 / 2; WriteLn(x);"), "3.5\n"},
      {"DivAndMod", pstest::Program(V, "a := 7 DIV 2; b := -7 MOD 3; WriteLn(a, ' ', b);"), "3 -1\n"},
      {"Power", pstest::Program(V, "a := 2 ^ 10; x := 2 ^ 0.5; WriteLn(a, ' ', x:0:3);"), "1024 1.414\n"},
      {"PowerGroupsRight", pstest::Program(V, "a := 2 ^ 3 ^ 2; WriteLn(a);"), "512\n"},
      {"MixedPromotion", pstest::Program(V, "n := 3; a := 100000; x := n * a + 0.5; WriteLn(x:0:1);"),
       "300000.5\n"},
      {"IntegerWrapsInSixteenBits", pstest::Program(V, "n := 32767; n := n + n; WriteLn(n);"), "-2\n"},
      {"LongintTargetOfReal", pstest::Program(V, "a := 2.5; b := Trunc(-2.7); WriteLn(a, ' ', b);"), "3 -2\n"},
      {"NearlyEqualReals", pstest::Program(V, "ok := 0.1 + 0.2 = 0.3; f := 0.1 + 0.2 > 0.3; WriteLn(ok, ' ', f);"),
       "TRUE FALSE\n"},
      {"StringsJoinAndCompare",
       pstest::Program(V, "s := 'ab'; ch := 'c'; s := Concat(s, ch); ok := s < 'abd'; WriteLn(s, ' ', ok, ' ', Concat(s, 1));"),
       "abc TRUE abc1\n"},
      {"WriteWidths", pstest::Program(V, "n := 7; x := 2.5; WriteLn('[', n:3, '][', x:6:2, ']');"), "[  7][  2.50]\n"},
      {"ShortCircuitOrSkipsDivision", pstest::Program(V, "a := 0; ok := (a = 0) | (10 DIV a > 1); WriteLn(ok);"),
       "TRUE\n"},
      {"ShortCircuitAndSkips", pstest::Program(V, "a := 0; ok := (a <> 0) & (10 DIV a > 1); WriteLn(ok);"),
       "FALSE\n"},
      {"DivisionByZeroWarnsAndGoesOn", pstest::Program(V, "a := 0; a := 5 DIV a; WriteLn(a);"),
       "0\n !Run-time warning: T - line 4: #56"},
      {"ArithmeticFunctions",
       pstest::Program(V, "WriteLn(Sqrt(16):0:1, ' ', Abs(-3), ' ', Round(2.5), ' ', Sqr(3):0:0, ' ', "
                          "ArcTan(1) * 4:0:5, ' ', Ord('A'), Chr(66));"),
       "4.0 3 3 9 3.14159 65B\n"},
      // Catalogued routines without a case compile and stop the run with an
      // error naming them; an unknown parameter list is read unchecked, as a
      // function in an expression and as a procedure in a statement.
      {"CataloguedFunctionWithoutCase", pstest::Program(V, "WriteLn(Ang2Vec(30, 1));"),
       " !Run-time error: T - line 4: #161 ANG2VEC"},
      {"UncheckedFunction", pstest::Program(V, "WriteLn(1); a := ActLayer + 1;"),
       "1\n !Run-time error: T - line 4: #161 ACTLAYER"},
      {"UncheckedFunctionWithArguments", pstest::Program(V, "a := FObject(1, 'b') + ActLayer(a, 2);"),
       " !Run-time error: T - line 4: #161 FOBJECT"},
      {"KnownSignatureIsChecked", pstest::Program(V, "a := NumSObj('layer');"), "compile: E71@4:21"},
      {"UncheckedProcedureWithArguments", pstest::Program(V, "DSelectAll(1, 'a', x); WriteLn(2);"),
       " !Run-time error: T - line 4: #161 DSELECTALL"},
      {"StyleSetOfCatalogue", pstest::Program(V, "TextFace([Bold, Italic, Underline, Outline, Shadow]);"),
       " !Run-time error: T - line 4: #161 TEXTFACE"},
      // Text routines on each form of text: STRING, fixed character array,
      // DYNARRAY OF CHAR.
      {"TextQueries",
       pstest::Program(V, "s := 'abcdef'; WriteLn(Len(s), ' ', Copy(s, 5, 10), ' ', Pos('b', 'abcb'), ' ', Pos('', 'abc'), "
                          "' ', Pos('abc', 'ab'), '[', Copy('abc', 4, 1), ']');"),
       "6 ef 2 0 0[]\n"},
      {"CopyWithBadIndexWarns", pstest::Program(V, "WriteLn('[', Copy('abc', 0, 1), ']');"),
       "[]\n !Run-time warning: T - line 4: #21"},
      {"DeleteInsertUpperOnAString",
       pstest::Program(V, "s := 'abcdef'; Delete(s, 5, 10); Insert('XY', s, 2); UprString(s); WriteLn(s);"), "AXYBCD\n"},
      {"InsertIntoAFullStringCuts",
       pstest::Program(V, "FOR i := 1 TO 254 DO s := Concat(s, 'a'); Insert('xy', s, 1); WriteLn(Len(s), Copy(s, 1, 2));"),
       "255xa\n"},
      {"FixedCharacterArrayKeepsItsSize",
       pstest::Program("c: ARRAY[1..6] OF CHAR; s: STRING;",
                       "c := 'abcdef'; Delete(c, 6, 1); s := c; Write('[', s, ']'); Insert('xy', c, 5); s := c; WriteLn(s);"),
       "[abcde ]abcdxy\n"},
      {"DynamicTextGrowsAndShrinks",
       pstest::Program("cs: DYNARRAY[] OF CHAR; s: STRING;",
                       "ALLOCATE cs[1..1]; cs := 'abc'; Insert('xy', cs, 4); s := cs; Write(s, ' ');\n"
                       "Insert('q', cs, 7); Delete(cs, 1, 2); s := cs; WriteLn(s, ' ', Len(cs));"),
       "abcxy cxy 3\n"},
      {"DeleteOutsideAStringStops", pstest::Program(V, "s := 'abc'; Delete(s, 0, 1); WriteLn('not reached');"),
       " !Run-time error: T - line 4: #21"},
      {"NumbersAndTexts",
       pstest::Program(V, "WriteLn(Str2Num('-1.5e2'):0:1, ' ', Num2Str(2, 3.14159), ' ', Num2Str(0, 2.5), ' ', "
                          "Num2Str(0, -2.5), ' ', Num2Str(3, -1.0005), ' [', Num2Str(11, 1), ']');"),
       "-150.0 3.14 3 -2 -1.000 []\n"},
      {"TextThatIsNoNumberWarns", pstest::Program(V, "x := Str2Num('12abc'); WriteLn(x:0:1);"),
       "0.0\n !Run-time warning: T - line 4: #22 12abc"},
      {"NoDocumentHasNoLayers", pstest::Program(V, "WriteLn(NumLayers);"), "0\n"},
      // Control statements.
      {"IfElse", pstest::Program(V, "a := 3; IF a > 2 THEN WriteLn('big') ELSE WriteLn('small');"), "big\n"},
      {"WhileAndRepeat", pstest::Program(V, "WHILE a < 5 DO a := a + 1; REPEAT b := b + 2 UNTIL b >= 7; WriteLn(a, b);"),
       "58\n"},
      {"ForToAndDownto", pstest::Program(V, "FOR i := 1 TO 3 DO Write(i); FOR i := 3 DOWNTO 1 DO Write(i); WriteLn;"),
       "123321\n"},
      {"ForEmptyRange", pstest::Program(V, "FOR i := 5 TO 1 DO Write(i); WriteLn(i);"), "5\n"},
      {"ForCharStopsAtEnd", pstest::Program(V, "FOR ch := 'x' TO 'z' DO Write(ch); WriteLn(ch);"), "xyzz\n"},
      {"ForIntegerAtTopOfRange", pstest::Program(V, "FOR n := 32766 TO 32767 DO Write(n, ' '); WriteLn(n);"),
       "32766 32767 32767\n"},
      {"Case", pstest::Program(V, "FOR n := 1 TO 4 DO CASE n OF 1: Write('a'); 2, 3: Write('b'); OTHERWISE Write('c') "
                                  "END; WriteLn;"),
       "abbc\n"},
      {"Goto", "PROCEDURE T;\nLABEL 10;\nVAR a: LONGINT;\nBEGIN\n10: a := a + 1;\nIF a < 5 THEN GOTO 10;\nWriteLn(a);\n"
               "END;\nRUN(T);",
       "5\n"},
      // Arrays.
      {"StaticArray", pstest::Program(V, "FOR i := 1 TO 5 DO v[i] := i * 1.5; WriteLn(v[2] + v[5]:0:1, ' ', v[3]:0:1);"),
       "10.5 4.5\n"},
      {"TwoIndexes", pstest::Program("m: ARRAY[1..2, 1..3] OF LONGINT; i, j: LONGINT;",
                                     "FOR i := 1 TO 2 DO FOR j := 1 TO 3 DO m[i, j] := i * 10 + j; WriteLn(m[2, 3], m[1, 2]);"),
       "2312\n"},
      {"Allocate", pstest::Program(V, "ALLOCATE d[1..10]; d[10] := 42; i := 10; WriteLn(d[i]);"), "42\n"},
      {"AllocateAgainKeepsElements", pstest::Program(V, "ALLOCATE d[1..2]; d[2] := 9; ALLOCATE d[1..5]; WriteLn(d[2], d[5]);"),
       "90\n"},
      // Re-allocating keeps every element that exists before and after.
      {"MoreColumnsKeepEveryElement",
       pstest::Program("m: DYNARRAY[,] OF LONGINT; i, j: LONGINT;",
                       "ALLOCATE m[1..3, 1..4]; FOR i := 1 TO 3 DO FOR j := 1 TO 4 DO m[i, j] := i * 10 + j;\n"
                       "ALLOCATE m[1..4, 1..6]; WriteLn(m[2, 4], ' ', m[3, 1], ' ', m[3, 6], ' ', m[1, 5], ' ', m[4, 1]);"),
       "24 31 0 0 0\n"},
      {"FewerColumnsWarnAndKeepTheFirst",
       pstest::Program("m: DYNARRAY[,] OF LONGINT; i, j: LONGINT;",
                       "ALLOCATE m[1..3, 1..4]; FOR i := 1 TO 3 DO FOR j := 1 TO 4 DO m[i, j] := i * 10 + j;\n"
                       "ALLOCATE m[1..3, 1..2]; WriteLn(m[3, 2], ' ', m[2, 1]);"),
       "32 21\n !Run-time warning: T - line 5: #120 M"},
      {"ShrinkingOverZerosIsQuiet", pstest::Program(V, "ALLOCATE d[1..5]; d[2] := 4; ALLOCATE d[1..3]; WriteLn(d[2]);"),
       "4\n"},
      {"ShrinkingOverElementsWarns", pstest::Program(V, "ALLOCATE d[1..5]; d[5] := 4; ALLOCATE d[1..3]; WriteLn(d[3]);"),
       "0\n !Run-time warning: T - line 4: #120 D"},
      {"MovedLowBoundWarns", pstest::Program(V, "ALLOCATE d[1..3]; d[1] := 7; ALLOCATE d[0..2]; WriteLn(d[0]);"),
       "7\n !Run-time warning: T - line 4: #112 D"},
      {"IndexOutOfBounds", pstest::Program(V, "i := 6;\nv[i] := 1; WriteLn('not reached');"),
       " !Run-time error: T - line 5: #52"},
      {"DynamicArrayBeforeAllocate", pstest::Program(V, "d[1] := 1;"), " !Run-time error: T - line 4: #115"},
      {"AllocateBoundsReversed", pstest::Program(V, "a := 5; ALLOCATE d[a..1];"), " !Run-time error: T - line 4: #119"},
      {"AllocateTooLarge", pstest::Program("d: DYNARRAY[,] OF REAL; a: LONGINT;", "a := 30000; ALLOCATE d[1..a, 1..a];"),
       " !Run-time error: T - line 4: #124 D"},
      // Structures: fields, nested structures, arrays of structures, whole copies.
      {"StructureFields",
       "PROCEDURE T;\nTYPE P = STRUCTURE x, y: REAL; END;\nR = STRUCTURE cnt: LONGINT; title: STRING; pos: P; "
       "pts: ARRAY[1..3] OF P; END;\nVAR w, q: R; i: LONGINT;\nBEGIN\nw.cnt := 3; w.title := 'door'; w.pos.y := 2.5;\n"
       "FOR i := 1 TO 3 DO w.pts[i].x := i;\nq := w; q.cnt := 4;\nWriteLn(w.cnt, q.cnt, ' ', q.title, ' ', q.pos.y:0:1, ' ', "
       "q.pts[3].x:0:1, ' ', w.pos.x:0:1);\nEND;\nRUN(T);",
       "34 door 2.5 3.0 0.0\n"},
      {"ArrayOfStructures",
       "PROCEDURE T;\nTYPE P = STRUCTURE x, y: REAL; END;\nVAR v: ARRAY[1..4] OF P; d: DYNARRAY[] OF P; i: LONGINT;\n"
       "BEGIN\nALLOCATE d[1..4];\nFOR i := 1 TO 4 DO BEGIN v[i].y := i * 2; d[i] := v[i]; END;\n"
       "WriteLn(d[3].y:0:1, ' ', v[4].y:0:1);\nEND;\nRUN(T);",
       "6.0 8.0\n"},
      // Whole structures and arrays compare field by field and element by
      // element: strings by their characters, reals exactly, points nearly.
      {"StructureEquality",
       "PROCEDURE T;\nTYPE P = STRUCTURE x: REAL; s: STRING; pt: POINT; END;\nR = STRUCTURE p: P; n: INTEGER; END;\n"
       "VAR a, b: R;\nBEGIN\na.p.s := 'long text'; a.p.s := 'ab'; b.p.s := 'ab'; a.p.x := 1.5; b.p.x := 1.5;\n"
       "a.p.pt.x := 0.1 + 0.2; b.p.pt.x := 0.3;\nWrite(a = b, ' ');\nb.n := 1; Write(a = b, ' ', a <> b, ' ');\n"
       "b.n := 0; b.p.s := 'ac'; WriteLn(a = b);\nEND;\nRUN(T);",
       "TRUE FALSE TRUE FALSE\n"},
      {"ArrayEquality",
       pstest::Program("u, w: ARRAY[1..3] OF STRING; i: LONGINT;",
                       "FOR i := 1 TO 3 DO BEGIN u[i] := 'something'; u[i] := 'x'; w[i] := 'x'; END;\n"
                       "Write(u = w, ' '); w[3] := 'y'; WriteLn(u = w);"),
       "TRUE FALSE\n"},
      // A whole dynamic array takes an array of its shape, or a text.
      {"WholeDynamicArrays",
       pstest::Program("d, e: DYNARRAY[] OF LONGINT; v: ARRAY[1..3] OF LONGINT; cs: DYNARRAY[] OF CHAR; s: STRING;",
                       "ALLOCATE d[1..3]; ALLOCATE e[0..2]; d[2] := 5; e := d; v := e; ALLOCATE cs[1..1];\n"
                       "cs := 'planora'; s := cs; WriteLn(e[1], ' ', v[2], ' ', s, ' ', cs[7]);"),
       "5 5 planora a\n"},
      {"TextIntoACharacterArray",
       pstest::Program("a: ARRAY[1..5] OF CHAR; s: STRING;", "a := 'planora'; s := a; Write(s, ' ');\n"
                                                           "a := 'xy'; WriteLn(a[1], a[2], a[3]);"),
       "plano xya\n"},
      {"WholeDynamicArrayOfAnotherShape",
       pstest::Program("d, e: DYNARRAY[] OF LONGINT;", "ALLOCATE d[1..3]; ALLOCATE e[1..4];\ne := d;"),
       " !Run-time error: T - line 5: #123"},
      {"WholeDynamicArrayNotAllocated", pstest::Program("d, e: DYNARRAY[] OF LONGINT;", "ALLOCATE d[1..3];\ne := d;"),
       " !Run-time error: T - line 5: #115"},
      // User routines.
      {"Recursion", "PROCEDURE T;\nFUNCTION F(n: LONGINT): LONGINT;\nBEGIN\nIF n < 2 THEN F := 1 ELSE F := n * F(n - 1);\n"
                    "END;\nBEGIN\nWriteLn(F(10), ' ', F(3) + F(4));\nEND;\nRUN(T);",
       "3628800 30\n"},
      {"VarParameters", "PROCEDURE T;\nVAR a, b: LONGINT;\nPROCEDURE Swap(VAR p, q: LONGINT);\nVAR tmp: LONGINT;\n"
                        "BEGIN\ntmp := p; p := q; q := tmp;\nEND;\nBEGIN\na := 1; b := 2; Swap(a, b); WriteLn(a, b);\nEND;\n"
                        "RUN(T);",
       "21\n"},
      {"EnclosingVariables", "PROCEDURE T;\nVAR total: LONGINT;\nPROCEDURE Add(n: LONGINT);\nPROCEDURE Inner;\nBEGIN\n"
                             "total := total + n;\nEND;\nBEGIN\nInner;\nEND;\nBEGIN\nAdd(2); Add(5); WriteLn(total);\nEND;\n"
                             "RUN(T);",
       "7\n"},
      {"FunctionArgumentsNest", "PROCEDURE T;\nFUNCTION G(a, b: REAL): REAL;\nBEGIN\nG := a - b;\nEND;\nBEGIN\n"
                                "WriteLn(G(G(10, 4), Sqrt(4)) + 1:0:1, ' ', G(1, G(2, 3)):0:1);\nEND;\nRUN(T);",
       "5.0 2.0\n"},
      // Procedural parameters: user routines (seeing their own enclosing
      // variables), built-ins, and parameters handed on.
      {"ProceduralParameters",
       "PROCEDURE T;\nVAR total: LONGINT;\nFUNCTION Sq(x: REAL): REAL;\nBEGIN\nSq := x * x;\nEND;\n"
       "FUNCTION Apply(FUNCTION f(x: REAL): REAL; v: REAL): REAL;\nBEGIN\nApply := f(v) + 1;\nEND;\n"
       "FUNCTION Again(FUNCTION g(x: REAL): REAL; v: REAL): REAL;\nBEGIN\nAgain := Apply(g, v) * 10;\nEND;\n"
       "PROCEDURE Add(VAR n: LONGINT);\nBEGIN\ntotal := total + n; n := 0;\nEND;\n"
       "PROCEDURE Each(PROCEDURE p(VAR n: LONGINT));\nVAR k: LONGINT;\nBEGIN\nk := 4; p(k); k := 5; p(k); Write(k, ' ');\nEND;\n"
       "BEGIN\nWrite(Apply(Sq, 3):0:1, ' ', Apply(Sqrt, 16):0:1, ' ', Again(Sq, 2):0:1, ' ');\nEach(Add);\n"
       "WriteLn(total);\nEND;\nRUN(T);",
       "10.0 5.0 50.0 0 9\n"},
      // A VAR argument inside a dynamic array that the callee re-allocates
      // follows the array: it never writes freed memory.
      {"VarArgumentSurvivesGrowth",
       "PROCEDURE T;\nVAR d: DYNARRAY[] OF LONGINT;\nPROCEDURE P(VAR x: LONGINT; n: LONGINT);\nBEGIN\n"
       "ALLOCATE d[1..n]; x := 5;\nEND;\nBEGIN\nALLOCATE d[1..2]; P(d[2], 30000); WriteLn(d[2]);\n"
       "P(d[2], 1);\nWriteLn('not reached');\nEND;\nRUN(T);",
       "5\n !Run-time warning: P - line 5: #120 D !Run-time error: P - line 5: #52"},
      {"EndlessRecursionStops", "PROCEDURE T;\nPROCEDURE P(n: LONGINT);\nBEGIN\nP(n + 1);\nEND;\nBEGIN\nP(1);\n"
                                "WriteLn('not reached');\nEND;\nRUN(T);",
       " !Run-time error: P - line 4: #7 P"},
      // A routine number without a case stops the run and runs nothing after it.
      {"BuiltinWithoutCase", pstest::Program(V, "GetPt(x, y); WriteLn('not reached');"),
       " !Run-time error: T - line 4: #161 GETPT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Exec(c.text), c.expected) << c.name << "\n" << fLastCode;
  }
}

// A routine keeps a mark of how its last run ended; running it again
// clears the mark.
TEST_F(Run, LayerCountOfTheCurrentDocument) {
  objtest::TestDocument document(3);
  // A function without arguments inside expressions and other calls.
  const std::string body = "n := NumLayers; WriteLn(n, ' ', NumLayers + 1, ' ', Sqrt(NumLayers + 6):0:1, ' ', Sqr(NumLayers));";
  EXPECT_EQ(Exec(pstest::Program(pstest::kVars, body)), "3 4 3.0 9\n");
}

TEST_F(Run, TheRoutineKeepsHowItsLastRunEnded) {
  std::unique_ptr<TPSRoutine> clean = pstest::Compile(pstest::Program(pstest::kVars, "a := 1;"));
  ASSERT_TRUE(clean);
  EXPECT_TRUE(RunScriptRoutine(clean.get()));
  EXPECT_EQ(clean->state, kRoutineReady);
  std::unique_ptr<TPSRoutine> warns = pstest::Compile(pstest::Program(pstest::kVars, "a := 0; a := 5 DIV a;"));
  std::unique_ptr<TPSRoutine> fails = pstest::Compile(pstest::Program(pstest::kVars, "i := 0; a := 1; GetPt(x, y);"));
  ASSERT_TRUE(warns && fails);
  EXPECT_TRUE(RunScriptRoutine(warns.get()));
  EXPECT_EQ(warns->state, kRoutineRanWithWarnings);
  EXPECT_FALSE(RunScriptRoutine(fails.get()));
  EXPECT_EQ(fails->state, kRoutineEndedWithError);
  // Marked routines run again.
  ClearRuntimeMessages();
  EXPECT_FALSE(RunScriptRoutine(fails.get()));
  EXPECT_EQ(RuntimeMessages().size(), 1u);
  EXPECT_EQ(fails->state, kRoutineEndedWithError);
  EXPECT_TRUE(RunScriptRoutine(warns.get()));
  EXPECT_EQ(warns->state, kRoutineRanWithWarnings);
}

TEST_F(Run, EndlessLoopStopsOnTheBreak) {
  gBreakAfter = 50;
  EXPECT_EQ(Exec(pstest::Program(pstest::kVars, "WHILE TRUE DO a := a + 1;")), " !Run-time error: T - line 4: #165");
  gBreakAfter = 3;
  ClearRuntimeMessages();
  EXPECT_EQ(Exec("PROCEDURE T;\nLABEL 1;\nBEGIN\n1: GOTO 1;\nEND;\nRUN(T);"), " !Run-time error: T - line 4: #165");
}

TEST_F(Run, ErrorsCountInTheRunStateAndTheErrorOutput) {
  ScriptRunState().runtimeErrors = 0;
  Exec(pstest::Program(pstest::kVars, "i := 0;\nWriteLn(1);\nGetPt(x, y);"));
  EXPECT_EQ(ScriptRunState().runtimeErrors, 1);
  EXPECT_FALSE(ScriptRunState().runActive);
  std::ifstream in(fHome.Path() / "Planora" / "PlanScript Errors.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("T - line 6: #161 GETPT"), std::string::npos) << text;
}

// A stand-in built-in that starts a run of its own while the outer run
// waits in the call: the inner run's error does not stop the outer one.
TPSRoutine* gInner = nullptr;
void RunInner(TBuiltinCallContext&) { RunScriptRoutine(gInner); }

TEST_F(Run, NestedRunsShareTheOutputAndKeepTheOuterRunGoing) {
  std::unique_ptr<TPSRoutine> inner = pstest::Compile(pstest::Program(pstest::kVars, "WriteLn('inner'); GetPt(x, y);"));
  ASSERT_TRUE(inner);
  gInner = inner.get();
  SetBuiltinRoutine(kBuiltinMessage, RunInner);
  const std::string out = Exec(pstest::Program(pstest::kVars, "WriteLn('before'); Message('x'); WriteLn('after');"));
  SetBuiltinRoutine(kBuiltinMessage, nullptr);
  EXPECT_EQ(out, "before\ninner\nafter\n !Run-time error: T - line 4: #161 GETPT");
  EXPECT_FALSE(ScriptRunState().runActive);
}

TEST_F(Run, NativeCodeCallsScriptFunctions) {
  std::unique_ptr<TPSRoutine> r = pstest::Compile(
      "PROCEDURE Main;\nFUNCTION Area(w, h: REAL): REAL;\nBEGIN\nArea := w * h;\nEND;\n"
      "FUNCTION Caption(n: INTEGER): STRING;\nBEGIN\nCaption := Concat('No. ', n);\nEND;\n"
      "PROCEDURE Fail(n: LONGINT);\nVAR v: ARRAY[1..2] OF LONGINT;\nBEGIN\nv[n] := 1;\nEND;\nBEGIN\nEND;\nRUN(Main);");
  ASSERT_TRUE(r) << pstest::Diagnostics();
  TPSValue result;
  ASSERT_TRUE(CallScriptRoutine(r.get(), "Area", {TPSValue::Real(2.5), TPSValue::Long(4)}, &result));
  EXPECT_EQ(result.type, kTypeReal);
  EXPECT_DOUBLE_EQ(result.real, 10.0);
  ASSERT_TRUE(CallScriptRoutine(r.get(), "caption", {TPSValue::Long(7)}, &result));
  EXPECT_EQ(result.text, "No. 7");
  EXPECT_FALSE(CallScriptRoutine(r.get(), "Area", {TPSValue::Real(1)}, &result));
  EXPECT_FALSE(CallScriptRoutine(r.get(), "Nothing", {}, &result));
  EXPECT_FALSE(CallScriptRoutine(r.get(), "Fail", {TPSValue::Long(3)}, nullptr));
  EXPECT_TRUE(CallScriptRoutine(r.get(), "Fail", {TPSValue::Long(2)}, nullptr));
}

}  // namespace
