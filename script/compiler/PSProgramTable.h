// The table of small PlanScript programs that the compiler's tests check,
// each with its compiled code or its diagnostics. The fuzz target of the
// compiler starts from the same programs.
#pragma once

#include <string>
#include <vector>

namespace pstest {

// A program that declares the usual variables around one statement list.
inline std::string Program(const std::string& vars, const std::string& body) {
  return "PROCEDURE T;\nVAR " + vars + "\nBEGIN\n" + body + "\nEND;\nRUN(T);\n";
}

inline const std::string kVars = "a, b, c, i: LONGINT; n: INTEGER; x, y: REAL; ok, f: BOOLEAN; s: STRING; ch: CHAR;";

struct CodeCase {
  const char* name;
  std::string text;
  const char* expected;
};

struct DiagnosticCase {
  const char* name;
  std::string text;
  const char* expected;
};

inline std::vector<CodeCase> CodeCases() {
  return {{"StatementForm", "a := 1;", "no routine: E10@1:1"},
        {"Precedence", Program(kVars, "a := a + b * c;"), "#4 var:A := var:A var:B var:C * + ; #5 end"},
        {"Parentheses", Program(kVars, "a := (a + b) * c;"), "#4 var:A := var:A var:B + var:C * ; #5 end"},
        {"PowerGroupsRight", Program(kVars, "x := a ^ b ^ c;"), "#4 var:X := var:A var:B var:C ^ ^ ; #5 end"},
        {"SimpleAssignNarrowsToInteger", Program(kVars, "n := 300;"), "#4 var:N <- int:300 ; #5 end"},
        {"SimpleAssignKeepsLongLiteral", Program(kVars, "n := 40000;"), "#4 var:N <- long:40000 ; #5 end"},
        {"RealLiteralToLongint", Program(kVars, "a := 2.5;"), "#4 var:A <- long:3 ; #5 end"},
        {"UnaryMinusFoldsLiteral", Program(kVars, "a := -2;"), "#4 var:A <- long:-2 ; #5 end"},
        {"UnaryMinusBeforePower", Program(kVars, "x := -2 ^ 2;"),
                 "#4 var:X := long:2 long:2 ^ neg ; #5 end"},
        {"UnaryPlusLeavesNothing", Program(kVars, "a := +b;"), "#4 var:A := var:B ; #5 end"},
        {"UnaryMinusOfVariable", Program(kVars, "a := -b;"), "#4 var:A := var:B neg ; #5 end"},
        {"ShortCircuitOr", Program(kVars, "ok := f | ok;"), "#4 var:OK := var:F |? var:OK | ; #5 end"},
        {"TrueFalseNil", Program(kVars + " h: HANDLE;", "ok := TRUE; f := FALSE; h := NIL;"),
                 "#4 var:OK <- true ; var:F <- false ; var:H <- nil ; #5 end"},
        {"PiIsReal", Program(kVars, "x := PI;"), "#4 var:X <- real:3.1415926535897931 ; #5 end"},
        {"DoubleSemicolon", Program(kVars, "a := 1;;\nb := 2;"),
                 "#4 var:A <- long:1 ; #5 var:B <- long:2 ; #6 end"},
        {"TwoStatementsOneLine", Program(kVars, "a := 1; b := 2;"),
                 "#4 var:A <- long:1 ; var:B <- long:2 ; #5 end"},
        {"SameStringStoredOnce", Program(kVars, "s := 'ab'; s := 'ab'; s := 'cd';"),
                 "#4 var:S <- str:'ab' ; var:S <- str:'ab' ; var:S <- str:'cd' ; #5 end"},
        {"IfElse", Program(kVars, "IF ok THEN n := 1 ELSE n := 2;"),
                 "#4 if var:OK jump->9 var:N <- int:1 ; jump->13 var:N <- int:2 ; #5 end"},
        {"While", Program(kVars, "WHILE a > 0 DO a := a - 1;"),
                 "#4 if var:A long:0 > jump->13 var:A := var:A long:1 - ; jump->0 #5 end"},
        {"Repeat", Program(kVars, "REPEAT a := a + 1 UNTIL a > 9;"),
                 "#4 var:A := var:A long:1 + if var:A long:9 > jump->0 #5 end"},
        {"ForTo", Program(kVars, "FOR i := 1 TO 10 DO a := a + i;"),
                 "#4 var:I := long:1 ; var:_$T0001 := long:10 ; if var:I var:_$T0001 <= jump->22 var:A := var:A "
                 "var:I + ; forto:I->14 var:_$T0001 #5 end"},
        {"ForDownto", Program(kVars, "FOR i := 10 DOWNTO 1 DO ;"),
                 "#4 var:I := long:10 ; var:_$T0001 := long:1 ; if var:I var:_$T0001 >= jump->16 fordownto:I->14 "
                 "var:_$T0001 #5 end"},
        {"CaseLabels", Program(kVars, "CASE n OF 1, 3..5: a := 1; OTHERWISE a := 2 END;"),
                 "#4 var:_$T0001 := var:N ; if var:_$T0001 int:1 <> jump->20 if var:_$T0001 int:3 >= jump->25 if "
                 "var:_$T0001 int:5 <= jump->25 var:A <- long:1 ; jump->29 var:A <- long:2 ; #5 end"},
        {"ConstantIndexFolds", Program("v: ARRAY[1..5] OF REAL; x: REAL;", "x := v[3];"),
                 "#4 var:X := var:V +16 ; #5 end"},
        {"VariableIndexClosesBeforeOperator", Program("v: ARRAY[1..5] OF REAL; x: REAL; i: INTEGER;",
                                                          "x := v[i] + 1;"),
                 "#4 var:X := var:V [ var:I ] long:1 + ; #5 end"},
        {"VariableIndexAtEnd", Program("v: ARRAY[1..5] OF REAL; x: REAL; i: INTEGER;", "x := v[i];"),
                 "#4 var:X := var:V [ var:I ; #5 end"},
        {"PointComponents", Program("p: POINT; q: POINT3D; x: REAL;", "x := p.X + q.Y;"),
                 "#4 var:X := var:P comp int:8 var:Q comp int:8 + ; #5 end"},
        {"VectorComponent", Program("v: VECTOR; x: REAL;", "x := v.Y;"),
                 "#4 var:X := var:V comp int:2 ; #5 end"},
        {"ColorComponent", Program("c: RGBCOLOR; a: LONGINT;", "a := c.GREEN;"),
                 "#4 var:A := var:C comp int:4 ; #5 end"},
        {"StructureField",
                 "PROCEDURE T;\nTYPE R = STRUCTURE a, b: REAL; s: STRING; END;\nVAR rec: R; x: REAL;\nBEGIN\nx := "
                 "rec.b;\nEND;\nRUN(T);",
                 "#5 var:X := var:REC +8 ; #6 end"},
        {"BuiltinCallAndWrite", Program(kVars, "x := Sqrt(x); WriteLn('n=', n:4, x:8:2);"),
                 "#4 var:X := builtinfn:SQRT var:X ; builtin:WRITELN str:'n=' , var:N : int:4 , var:X : int:8 : "
                 "int:2 ; #5 end"},
        {"ConstantFunctionFolds", "PROCEDURE T;\nCONST c = Sqr(3) + 1;\nVAR a: LONGINT;\nBEGIN\na := "
                                          "c;\nEND;\nRUN(T);",
                 "#5 var:A <- long:10 ; #6 end"},
        {"ConstDivisionIsReal", "PROCEDURE T;\nCONST c = 7 / 2;\nVAR x: REAL;\nBEGIN\nx := c;\nEND;\nRUN(T);",
                 "#5 var:X <- real:3.5 ; #6 end"},
        {"ShortCircuitConstantSkipsDivision",
                 "PROCEDURE T;\nCONST c = TRUE | (1 DIV 0 = 0);\nVAR f: BOOLEAN;\nBEGIN\nf := c;\nEND;\nRUN(T);",
                 "#5 var:F <- true ; #6 end"},
        {"LengthWithUnit", Program(kVars, "x := 3 1/2\";"), "#4 var:X <- dim:3.5 ; #5 end"},
        {"FeetAndInches", Program(kVars, "x := 5'6\";"), "#4 var:X <- dim:66 ; #5 end"},
        {"Centimetres", Program(kVars, "x := 2.5cm;"), "#4 var:X <- dim:0.98425196850393692 ; #5 end"},
        {"FractionOutsideAssignment", "PROCEDURE T;\nCONST q = 1/4;\nVAR x: REAL;\nBEGIN\nx := q;\nEND;\nRUN(T);",
                 "#5 var:X <- real:0.25 ; #6 end"},
        {"FractionInAssignmentIsDivision", Program(kVars, "x := 1/4;"),
                 "#4 var:X := long:1 long:4 / ; #5 end"},
        {"AngleLiterals", Program(kVars, "x := #N45dE; x := #SW; x := #-90; x := #1R;"),
                 "#4 var:X <- angle:45 ; var:X <- angle:225 ; var:X <- angle:-90 ; var:X <- "
                 "angle:57.295779513082323 ; #5 end"},
        {"AngleInRadians", Program(kVars, "x := #1R;"), "#4 var:X <- angle:57.295779513082323 ; #5 end"},
        {"NumberThenKeyword", Program(kVars, "IF a = 1THEN a := 1E3;"),
                 "#4 if var:A long:1 = jump->10 var:A <- long:1000 ; #5 end"},
        {"UserProcedureCall",
                 "PROCEDURE T;\nVAR a: LONGINT;\nPROCEDURE P(x: LONGINT; VAR y: LONGINT);\nBEGIN\ny := x;\nEND;\nBEGIN\n"
                 "P(1, a);\nEND;\nRUN(T);",
                 "#8 proc:P long:1 , var:A ; #9 end"},
        {"RecursiveFunction",
                 "PROCEDURE T;\nVAR a: LONGINT;\nFUNCTION F(n: LONGINT): LONGINT;\nBEGIN\nIF n < 2 THEN F := 1 ELSE "
                 "F := n * F(n - 1);\nEND;\nBEGIN\na := F(5);\nEND;\nRUN(T);",
                 "#8 var:A := fn:F long:5 ; #9 end"},
        {"LongString", Program(kVars, "WriteLn('" + std::string(300, 'x') + "');"),
                 "no routine: E37@5:55"},
        {"GotoAndLabel",
                 "PROCEDURE T;\nLABEL 10;\nVAR a: LONGINT;\nBEGIN\n10: a := a + 1;\nIF a < 5 THEN GOTO 10;\nEND;\n"
                 "RUN(T);",
                 "#5 label:10 var:A := var:A long:1 + ; #6 if var:A long:5 < jump->16 goto:10 ; #7 end"},
        {"NotBindsBeforeEquals", Program(kVars, "ok := NOT ok = f;"), "#4 var:OK := var:OK not var:F = ; #5 end"},
        {"LeadingMinusBeforeVariable", Program(kVars, "a := -b * c;"), "#4 var:A := var:B neg var:C * ; #5 end"},
        {"AndThenShortCircuit", Program(kVars, "ok := ok & f;"), "#4 var:OK := var:OK &? var:F & ; #5 end"},
        {"CharCaseLabels", Program(kVars, "CASE ch OF 'a': n := 1; 'b', 'c': n := 2 END;"),
         "#4 var:_$T0001 := var:CH ; if var:_$T0001 char:'a' = jump->15 var:N <- int:1 ; jump->29 if var:_$T0001 "
         "char:'b' <> jump->25 if var:_$T0001 char:'c' = jump->29 var:N <- int:2 jump->29 #5 end"},
        {"StringCompare", Program(kVars, "ok := s < 'abc';"), "#4 var:OK := var:S str:'abc' < ; #5 end"},
        {"ConstantSineFolds", "PROCEDURE T;\nCONST c = Sin(0.5);\nVAR x: REAL;\nBEGIN\nx := c;\nEND;\nRUN(T);",
         "#5 var:X <- real:0.47942553860420301 ; #6 end"},
        {"WhileBodyCompound", Program(kVars, "WHILE a < 3 DO BEGIN a := a + 1; b := a END;"),
         "#4 if var:A long:3 < jump->17 var:A := var:A long:1 + ; var:B <- var:A ; jump->0 #5 end"}};
}

inline std::vector<DiagnosticCase> DiagnosticCases() {
  return {{"SoundProgram", Program(kVars, "a := 1;"), ""},
        {"UnknownName", Program(kVars, "zz := 1;"), "E10"},
        {"IfNeedsBoolean", Program(kVars, "IF n THEN a := 1;"), "E51 E9"},
        {"UntilNeedsBoolean", Program(kVars, "REPEAT a := 1 UNTIL a;"), "E51"},
        {"MixedFractionZeroDenominator", Program(kVars, "x := 3 1/0;"), "E56"},
        {"PlainFractionZeroDenominator", "PROCEDURE T;\nCONST q = 1/0;\nBEGIN\nEND;\nRUN(T);", "E56"},
        {"StraightDoubleQuote", Program(kVars, "s := \"x\";"), "E7 E16 E68 E9 E7"},
        {"UnsupportedReservedWord", Program("interface: LONGINT;", "a := 1;"), "E155 E10"},
        {"CaseRangesOverlap", Program(kVars, "CASE n OF 1..5: a := 1; 5..9: a := 2 END;"), "E36"},
        {"CaseRangesApart", Program(kVars, "CASE n OF 1..4: a := 1; 5..9: a := 2 END;"), ""},
        {"CaseRangeInsideRange", Program(kVars, "CASE n OF 1..5: a := 1; 3: a := 2 END;"), "E36"},
        {"ArrayBoundTooLarge", Program("v: ARRAY[1..40000] OF REAL;", ""), "E75"},
        {"ArrayBoundsReversed", Program("v: ARRAY[5..1] OF REAL;", ""), "E117"},
        {"ArrayIndexOutOfBounds", Program("v: ARRAY[1..5] OF REAL; x: REAL;", "x := v[6];"), "E123"},
        {"PointHasNoZ", Program("p: POINT; x: REAL;", "x := p.Z;"), "E163"},
        {"ColourComponentName", Program("c: RGBCOLOR; a: LONGINT;", "a := c.PINK;"), "E164"},
        {"MinusAfterTimes", Program(kVars, "a := b * -c;"), "E16 E9"},
        {"AndBindsFirst", Program(kVars, "ok := a < b AND c < a;"), "E15 E15 E9"},
        {"VariableInConstant",
                       "PROCEDURE T;\nVAR v: LONGINT;\nPROCEDURE P;\nCONST c = v + 1;\nBEGIN\nEND;\nBEGIN\nEND;\n"
                       "RUN(T);",
                       "E22"},
        {"SectionsOutOfOrder", "PROCEDURE T;\nVAR v: LONGINT;\nCONST c = 1;\nBEGIN\nEND;\nRUN(T);",
                       "E26"},
        {"TopLevelFunction", "PROCEDURE T;\nBEGIN\nEND;\nFUNCTION F: LONGINT;\nBEGIN\nEND;\n", "E42 E10"},
        {"NestedFunction",
                       "PROCEDURE T;\nVAR a: LONGINT;\nFUNCTION F: LONGINT;\nBEGIN\nF := 3;\nEND;\nBEGIN\na := "
                       "F;\nEND;\nRUN(T);",
                       ""},
        {"VarWithoutType", Program("p, q;", "p := 1.5; q := p;"), "E97"},
        {"LabelOutOfRange", "PROCEDURE T;\nLABEL 0, 10000;\nBEGIN\nEND;\nRUN(T);", "E105 E105"},
        {"LabelNeverPlaced", "PROCEDURE T;\nLABEL 7;\nBEGIN\nGOTO 7;\nEND;\nRUN(T);", "E93"},
        {"RunOfProcedureWithParameter",
                       "PROCEDURE T(a: LONGINT);\nBEGIN\nEND;\nRUN(T);", "E84"},
        {"RunOfFunctionName", "PROCEDURE T;\nBEGIN\nEND;\nRUN(Sqrt);", "E45"},
        {"StructureFieldTwice",
                       "PROCEDURE T;\nTYPE R = STRUCTURE a: REAL; a: LONGINT; END;\nBEGIN\nEND;\nRUN(T);", "E120"},
        {"EndsInsideWhile", "PROCEDURE T;\nVAR ok: BOOLEAN;\nBEGIN\nWHILE ok DO BEGIN ok := FALSE;",
                       "E94 E111 E94 E111 E129 E111"},
        {"ForOverChar", Program(kVars, "FOR ch := 'a' TO 26 DO ;"), "E57"},
        {"FunctionAsStatement", Program(kVars, "Sqrt(2);"), "E154"},
        {"GetPtInsideFunction",
                       "PROCEDURE T;\nFUNCTION F: REAL;\nVAR x, y: REAL;\nBEGIN\nGetPt(x, y); F := x;\nEND;\nBEGIN\n"
                       "END;\nRUN(T);",
                       "E158"},
        {"GetPtInsideProcedure", Program(kVars, "GetPt(x, y);"), ""},
        {"IntegerToBuiltinVarReal", Program(kVars, "GetPt(n, x);"), ""},
        {"IntegerToUserVarReal",
                       "PROCEDURE T;\nVAR n: INTEGER;\nPROCEDURE P(VAR r: REAL);\nBEGIN\nEND;\nBEGIN\nP(n);\nEND;\n"
                       "RUN(T);",
                       "E31"},
        {"PointComponentToVarReal", Program("p: POINT; x: REAL;", "GetPt(p.X, x);"), ""},
        {"ParameterlessCallWithParentheses",
                       "PROCEDURE T;\nPROCEDURE P;\nBEGIN\nEND;\nBEGIN\nP();\nEND;\nRUN(T);", "E9"},
        {"ForEachObjectSignature",
                       "PROCEDURE T;\nPROCEDURE P(a, b: HANDLE);\nBEGIN\nEND;\nBEGIN\nForEachObject(P, (ALL));\nEND;\nRUN(T);",
                       "E95"},
        {"VarPointThroughProceduralParameter",
                       "PROCEDURE T;\nVAR p: POINT;\nPROCEDURE Q(PROCEDURE R(VAR p: POINT));\nBEGIN\nR(p);\nEND;\n"
                       "BEGIN\nEND;\nRUN(T);",
                       ""},
        {"ProceduralArgumentArity",
                       "PROCEDURE T;\nPROCEDURE A(x: LONGINT);\nBEGIN\nEND;\nPROCEDURE Q(PROCEDURE R);\nBEGIN\nEND;"
                       "\nBEGIN\nQ(A);\nEND;\nRUN(T);",
                       "E114"},
        {"StrictLevelWarning", "{$STRICT 8}\n" + Program("d: DYNARRAY OF CHAR;", ""), "W159"},
        {"StrictWithoutNumber", "{$STRICT x}\n" + Program(kVars, ""), "W80"},
        {"ParenStarCommentAtLevel9", "{$STRICT 9}\n(* note *)\n" + Program(kVars, ""), "W159"},
        {"IncludeIsNotRead", "{$INCLUDE other.pss}\n" + Program(kVars, ""), "E85"},
        {"StringEndsInText", Program(kVars, "s := 'abc"), "E115 E94 E111"},
        {"CharLiteralTooLong", Program(kVars, "ch := 'ab';"), "E57"},
        {"ProceduresWithoutRun", "PROCEDURE T;\nBEGIN\nEND;\n", ""},
        {"FunctionNameInsideItsBody",
         "PROCEDURE T;\nFUNCTION F(n: LONGINT): LONGINT;\nBEGIN\nF := n * F(n - 1);\nEND;\nBEGIN\nEND;\nRUN(T);",
         ""},
        {"ConstantFromEnclosingRoutine",
         "PROCEDURE T;\nCONST greeting = 'hello world';\nPROCEDURE P;\nVAR s: STRING;\nBEGIN\ns := greeting;\n"
         "END;\nBEGIN\nEND;\nRUN(T);",
         ""},
        {"GotoIntoFor",
         "PROCEDURE T;\nLABEL 10;\nVAR i: LONGINT;\nBEGIN\nGOTO 10;\nFOR i := 1 TO 3 DO BEGIN\n10: i := i;\nEND;"
         "\nEND;\nRUN(T);",
         "W21"},
        {"GotoIntoForAfterwards",
         "PROCEDURE T;\nLABEL 10;\nVAR i: LONGINT;\nBEGIN\nFOR i := 1 TO 3 DO BEGIN\n10: i := i;\nEND;\nGOTO 10;"
         "\nEND;\nRUN(T);",
         "W21"},
        {"GotoWithinTheSameLevel",
         "PROCEDURE T;\nLABEL 10;\nVAR i: LONGINT;\nBEGIN\n10: i := 1;\nGOTO 10;\nEND;\nRUN(T);", ""},
        {"RepeatBodyThenJunk", Program(kVars, "REPEAT a := 1 b := 2 UNTIL ok;"), "E9"},
        {"ConstantCallNotAllowed",
         "PROCEDURE T;\nCONST c = Concat('a', 'b');\nBEGIN\nEND;\nRUN(T);", "E23"},
        {"DivisionByZeroInConstantOr", "PROCEDURE T;\nCONST c = TRUE OR (1 DIV 0 = 0);\nBEGIN\nEND;\nRUN(T);",
         "E56"},
        {"DivOfReals", Program(kVars, "a := x DIV 2;"), "W55"},
        {"VectorDotProductNeedsVectors", Program(kVars, "x := a \xA5 b;"), "E69"},
        {"StructureAssignment",
         "PROCEDURE T;\nTYPE R = STRUCTURE a: REAL; END;\nQ = STRUCTURE b: LONGINT; END;\nVAR r1: R; q1: Q;\n"
         "BEGIN\nr1 := q1;\nEND;\nRUN(T);",
         "E15"},
        {"ArrayAssignmentNeedsFit", Program("u: ARRAY[1..3] OF REAL; v: ARRAY[1..3] OF LONGINT;", "u := v;"), "E15"},
        {"AllocateOfParameter",
         "PROCEDURE T;\nPROCEDURE P(VAR d: DYNARRAY OF REAL);\nBEGIN\nALLOCATE d[1..5];\nEND;\nBEGIN\nEND;\nRUN(T);",
         "E143"},
        {"AllocateBoundsReversed", Program("d: DYNARRAY OF REAL;", "ALLOCATE d[5..1];"), "E117"},
        {"ArrayFunctionResult", "PROCEDURE T;\nFUNCTION F: DYNARRAY OF REAL;\nBEGIN\nEND;\nBEGIN\nEND;\nRUN(T);",
         "E145"},
        {"AssignToConstant", "PROCEDURE T;\nCONST c = 1;\nBEGIN\nc := 2;\nEND;\nRUN(T);", "E99"},
        {"ElseOutOfPlace", Program(kVars, "ELSE a := 1;"), "E102 E9"},
        {"HugeWriteWidth", Program(kVars, "WriteLn(n:44444444444444444444444444444444444444444444444);"), ""},
        {"NotANumberBound", "PROCEDURE T;\nCONST c = ArcSin(2);\nVAR v: ARRAY[1..c] OF REAL;\nBEGIN\nEND;\nRUN(T);",
         "E75"},
        {"HugeRealDiv", "PROCEDURE T;\nCONST c = 1E300 DIV 2;\nBEGIN\nEND;\nRUN(T);", "W55"},
        {"OtherStatementBetweenProcedures", "PROCEDURE T;\nBEGIN\nEND;\na := 1;\n", "E10 E42"}};
}

}  // namespace pstest
