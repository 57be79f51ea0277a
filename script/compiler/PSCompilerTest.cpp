#include "script/compiler/PSTestSupport.h"
#include "script/compiler/PSProgramTable.h"

#include "foundation/platform/testing/LogLines.h"
#include "script/builtins/BuiltinTable.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using pstest::Compile;
using pstest::Diagnostics;
using pstest::Numbers;
using pstest::CodeCase;
using pstest::DiagnosticCase;
using pstest::Program;
using pstest::kVars;

std::string CodeOf(const std::string& text) {
  auto r = Compile(text);
  if (!r) return "no routine: " + Diagnostics();
  return DisassembleRoutine(*r);
}

class CompiledCode : public ::testing::TestWithParam<CodeCase> {
 protected:
  pstest::TempDataHome fData;
};

TEST_P(CompiledCode, WritesTheExpectedElements) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(CodeOf(c.text), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Compiler, CompiledCode, ::testing::ValuesIn(pstest::CodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- diagnostics: numbers, lines and columns ---

class CompileDiagnostics : public ::testing::TestWithParam<DiagnosticCase> {
 protected:
  pstest::TempDataHome fData;
};

TEST_P(CompileDiagnostics, ReportsNumbersWithLineAndColumn) {
  const DiagnosticCase& c = GetParam();
  Compile(c.text);
  EXPECT_EQ(Numbers(), c.expected) << c.text << "\n" << Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(Compiler, CompileDiagnostics, ::testing::ValuesIn(pstest::DiagnosticCases()),
                         [](const auto& info) { return std::string(info.param.name); });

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
  EXPECT_GE(FrameSlotSize(kTypeRoutineParam), int32_t(sizeof(TPSToken)));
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

namespace {

struct HookScope {
  ScriptCompilerHooks saved = ScriptHooks();
  bool diagnostics = gScriptDiagnostics;
  bool quiet = gScriptQuiet;
  ~HookScope() {
    ScriptHooks() = saved;
    gScriptDiagnostics = diagnostics;
    gScriptQuiet = quiet;
  }
};

std::vector<int> gAlerts;
int gBreakAfter = 0;

TEST(CompileEntry, UserBreakStopsTheCompile) {
  pstest::TempDataHome data;
  HookScope hooks;
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  gBreakAfter = 0;
  ScriptHooks().checkUserBreak = [] { return ++gBreakAfter >= 1; };
  std::string body;
  for (int i = 0; i < 40; ++i) body += "a := 1;\n";
  EXPECT_EQ(Compile(Program("a: LONGINT;", body)), nullptr);
  EXPECT_EQ(Numbers(), "E11");
  // The first test comes after the eleventh statement.
  EXPECT_EQ(LastCompileDiagnostics()[0].line, 4 + 11);
  EXPECT_TRUE(logtesting::Logged("Command period while compiling."));
}

TEST(CompileEntry, WarningsAreFatalOnlyWhenTheUserSaysSo) {
  pstest::TempDataHome data;
  HookScope hooks;
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  const std::string text = "{$STRICT 8}\n" + Program("d: DYNARRAY OF CHAR;", "");
  gScriptQuiet = false;
  gScriptDiagnostics = false;
  EXPECT_NE(Compile(text), nullptr);
  gScriptQuiet = false;  // Compile sets the quiet flag; the alert needs it off
  gScriptDiagnostics = true;
  gAlerts.clear();
  ScriptHooks().showAlert = [](int id, const std::string&) {
    gAlerts.push_back(id);
    return 2;
  };
  std::unique_ptr<TPSRoutine> r(CompileChars(text.data(), int32_t(text.size()), nullptr));
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(gAlerts, std::vector<int>{1015});
  EXPECT_TRUE(logtesting::Logged("PlanScript: had fatal warnings during compile."));
  // The first button goes on with the warnings.
  ScriptHooks().showAlert = [](int id, const std::string&) {
    gAlerts.push_back(id);
    return 1;
  };
  r.reset(CompileChars(text.data(), int32_t(text.size()), nullptr));
  EXPECT_NE(r, nullptr);
}

TEST(CompileEntry, ErrorsShowTheAlertUnlessQuiet) {
  pstest::TempDataHome data;
  HookScope hooks;
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  gAlerts.clear();
  ScriptHooks().showAlert = [](int id, const std::string&) {
    gAlerts.push_back(id);
    return 1;
  };
  const std::string text = "zz := 1;";
  gScriptQuiet = false;
  EXPECT_EQ(CompileChars(text.data(), int32_t(text.size()), nullptr), nullptr);
  EXPECT_EQ(gAlerts, std::vector<int>{1018});
  gScriptQuiet = true;
  EXPECT_EQ(CompileChars(text.data(), int32_t(text.size()), nullptr), nullptr);
  EXPECT_EQ(gAlerts.size(), 1u);
  EXPECT_TRUE(logtesting::Logged("PlanScript: had errors during compile."));
}

std::vector<TPSRoutine*> gStarted;

TEST(CompileEntry, MacrosAndParametricRunsStartThroughTheHook) {
  pstest::TempDataHome data;
  HookScope hooks;
  gStarted.clear();
  ScriptHooks().startRun = [](TPSRoutine* r, int, const TPSParameterFormat*, const void*) {
    gStarted.push_back(r);
    return true;
  };
  auto routine = Compile("WriteLn('hi');");
  ASSERT_NE(routine, nullptr) << Diagnostics();
  ExecuteMacro(routine.get(), false, false, nullptr);
  ASSERT_EQ(gStarted.size(), 1u);
  EXPECT_EQ(gStarted[0], routine.get());
  ExecuteMacro(nullptr, false, false, nullptr);
  EXPECT_EQ(gStarted.size(), 1u);

  // A parametric routine that is running runs as a copy that shares its code.
  routine->state = kRoutineRunning;
  ExecuteParametric(routine.get(), nullptr, nullptr, false, nullptr);
  ASSERT_EQ(gStarted.size(), 2u);
  EXPECT_NE(gStarted[1], routine.get());
  EXPECT_EQ(gStarted[1]->code, routine->code);
  EXPECT_EQ(gStarted[1]->releaseAfterRun, 1);
  EXPECT_EQ(routine->state, kRoutineRunning);
  delete gStarted[1];
}

TEST(CompileEntry, CachedScriptsAnswerForTheirKeys) {
  EXPECT_FALSE(RunCachedScript(12345));
  EXPECT_FALSE(ForgetCachedScript(12345));
}

TEST(CompileEntry, DebugDirectiveKeepsTheListingAndBreakpointsMarkTheirStatement) {
  pstest::TempDataHome data;
  auto r = Compile("{$DEBUG}\nPROCEDURE T;\nVAR a: LONGINT;\nBEGIN\na := 1;\n{$BREAKPOINT}\na := 2;\nEND;\nRUN(T);");
  ASSERT_NE(r, nullptr) << Diagnostics();
  ASSERT_NE(r->listing, nullptr);
  EXPECT_GT(r->listing->Length(), 0);
  EXPECT_EQ(DisassembleRoutine(*r), "#5 var:A <- long:1 ; #7! var:A <- long:2 ; #8 end");
  auto plain = Compile(Program("a: LONGINT;", "a := 1;"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->listing, nullptr);
}

}  // namespace

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(Types, StringsLiveInlineInABlockOrInAPool) {
  TPSToken v;
  v.kind = tkVariable;
  const unsigned char seven[] = {7, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
  StoreStringIntoValue(seven, v);
  EXPECT_EQ(v.block, nullptr);
  EXPECT_EQ(v.value[0], 7);
  unsigned char out[256];
  ValueAsString(v, out);
  EXPECT_EQ(Text(out), "abcdefg");

  const unsigned char eight[] = {8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  StoreStringIntoValue(eight, v);
  ASSERT_NE(v.block, nullptr);
  ValueAsString(v, out);
  EXPECT_EQ(Text(out), "abcdefgh");

  // A constant becomes a string constant; a CHAR reads as one character.
  TPSToken c;
  c.kind = tkConstant;
  c.type = kTypeLongint;
  StoreStringIntoValue(seven, c);
  EXPECT_EQ(c.kind, tkStringConst);
  EXPECT_EQ(c.type, kTypeString);
  TPSToken ch;
  ch.kind = tkCharConst;
  ch.type = kTypeChar;
  ch.value[0] = 'q';
  ValueAsString(ch, out);
  EXPECT_EQ(Text(out), "q");

  // In a pool the string is written at its offset.
  TPSByteBuffer pool;
  pool.Append(nullptr, 256);
  TPSToken inPool;
  inPool.kind = tkVariable;
  inPool.pool = &pool;
  inPool.poolOffset = 0;
  StoreStringIntoValue(eight, inPool);
  EXPECT_EQ(pool.Data()[0], 8);
  ValueAsString(inPool, out);
  EXPECT_EQ(Text(out), "abcdefgh");
}

TEST(Types, PointsAndVectorsKeepTheirLayout) {
  TPSToken v;
  v.kind = tkVariable;
  const double xyz[3] = {1, 2, 3};
  StoreVectorIntoValue(xyz, v);
  EXPECT_EQ(v.type, kTypeVector);
  double back[3] = {};
  ASSERT_TRUE(ValueAsVector(v, back));
  EXPECT_EQ(back[2], 3);
  v.type = kTypePoint3D;  // interchangeable with VECTOR
  EXPECT_TRUE(ValueAsVector(v, back));

  TPSToken p;
  const double yx[2] = {7, 8};
  StorePointIntoValue(yx, p);
  double point[2] = {};
  ASSERT_TRUE(ValueAsPoint(p, point));
  EXPECT_EQ(point[0], 7);
  EXPECT_FALSE(ValueAsVector(p, back));
}

TEST(Types, VariableSizes) {
  TPSToken a;
  a.kind = tkVariable;
  TPSTypeInfo t;
  t.code = kTypeArray;
  t.array = {1, 10, 1, 10, kTypeReal, 1};
  t.Into(a);
  EXPECT_EQ(VariableSize(a, nullptr), 800);
  TPSToken d;
  TPSTypeInfo dyn;
  dyn.code = kTypeDynArray;
  dyn.array.elementType = kTypeInteger;
  dyn.Into(d);
  d.poolOffset = 0;
  TPSByteBuffer frame;
  const int16_t bounds[4] = {1, 5, 0, 0};
  frame.Append(bounds, 8);
  frame.Append(nullptr, 14);
  EXPECT_EQ(VariableSize(d, &frame), 10);
  TPSToken s;
  s.type = kTypeString;
  EXPECT_EQ(VariableSize(s, nullptr), 256);
}

}  // namespace

namespace {

// The code of a routine declared in the main routine.
std::string NestedCode(const TPSRoutine& main, const char* name) {
  for (int32_t i = 0; i < main.table->Count(); ++i) {
    const TPSToken& e = main.table->At(i);
    if ((e.kind == tkUserProcedure || e.kind == tkUserFunction) && e.Name() == name && e.Routine())
      return DisassembleRoutine(*e.Routine());
  }
  return "no routine " + std::string(name);
}

TEST(NestedRoutines, FunctionNameIsItsResultExceptOnTheRightSide) {
  pstest::TempDataHome data;
  auto r = Compile("PROCEDURE T;\nFUNCTION F(n: LONGINT): LONGINT;\nBEGIN\nF := n * F(n - 1);\nEND;\nBEGIN\nEND;\n"
                   "RUN(T);");
  ASSERT_NE(r, nullptr) << Diagnostics();
  // The result variable F is in F's own table; the call F one level out.
  EXPECT_EQ(NestedCode(*r, "F"), "#4 var:F := param:N fn:F^1 param:N long:1 - ) * ; #5 end");
}

TEST(NestedRoutines, StringConstantOfAnEnclosingRoutineIsCopiedIntoThePool) {
  pstest::TempDataHome data;
  auto r = Compile("PROCEDURE T;\nCONST greeting = 'hello world';\nPROCEDURE P;\nVAR s: STRING;\nBEGIN\n"
                   "s := greeting;\nEND;\nBEGIN\nEND;\nRUN(T);");
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(NestedCode(*r, "P"), "#6 var:S <- str:'hello world' ; #7 end");
}

}  // namespace

namespace {

std::string gChosen;
bool gRunningDuringRun = false;
std::function<void()> gFinish;

TEST(ScriptCommands, RunScriptFileRunsTheChosenFileUntilItsRunEnds) {
  pstest::TempDataHome data;
  HookScope hooks;
  gChosen = (data.Path() / "run.pss").string();
  {
    std::ofstream f(gChosen);
    f << "WriteLn('hi');\n";
  }
  ScriptHooks().chooseScriptFile = [](short prompt) { return prompt == 8 ? gChosen : std::string(); };
  ScriptHooks().documentIsOpen = [] { return true; };
  ScriptHooks().startRun = [](TPSRoutine* r, int, const TPSParameterFormat*, const void*) {
    gRunningDuringRun = IsRunningScriptFile();
    // The run ends later: its completion callbacks run then.
    gFinish = [r] {
      for (auto& callback : r->completionCallbacks) callback();
      delete r;
    };
    return true;
  };
  gRunningDuringRun = false;
  RunScriptFileCommand();
  EXPECT_TRUE(gRunningDuringRun);
  EXPECT_TRUE(IsRunningScriptFile());
  gFinish();
  EXPECT_FALSE(IsRunningScriptFile());

  // Without a document nothing runs and the command ends at once.
  ScriptHooks().documentIsOpen = [] { return false; };
  RunScriptFileCommand();
  EXPECT_FALSE(IsRunningScriptFile());
  // A cancelled chooser does nothing; the import command asks its own prompt.
  ScriptHooks().chooseScriptFile = [](short) { return std::string(); };
  ImportScriptCommand();
  EXPECT_FALSE(IsRunningScriptFile());
}

}  // namespace

namespace {

TEST(CompileOutput, FoldersOfTheOutputFileAreMade) {
  pstest::TempDataHome data;
  const std::string nested = (data.Path() / "a" / "b").string();
  ::setenv("XDG_DATA_HOME", nested.c_str(), 1);
  Compile("zz := 1;");
  EXPECT_EQ(CompileOutputPath().rfind(nested + "/Planora/", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(CompileOutputPath()));
}

}  // namespace

namespace {

TEST(ProgramStructure, RunPicksTheSecondOfTwoProcedures) {
  pstest::TempDataHome data;
  auto r = Compile("PROCEDURE A;\nBEGIN\nEND;\nPROCEDURE B;\nBEGIN\nA;\nEND;\nRUN(B);");
  ASSERT_NE(r, nullptr) << Diagnostics();
  EXPECT_EQ(r->Name(), "B");
  // A stays in the global table that the main routine owns; B calls it there.
  ASSERT_NE(r->globalTable, nullptr);
  EXPECT_GE(r->globalTable->Find(reinterpret_cast<const unsigned char*>("\x01" "A")), 0);
  EXPECT_EQ(DisassembleRoutine(*r), "#6 proc:A^1 ; #7 end");
}

TEST(ProgramStructure, StructureFieldsFollowEachOther) {
  pstest::TempDataHome data;
  auto r = Compile("PROCEDURE T;\nTYPE R = STRUCTURE a, b: REAL; s: STRING; END;\nBEGIN\nEND;\nRUN(T);");
  ASSERT_NE(r, nullptr) << Diagnostics();
  const TPSSymbolTable& t = *r->table;
  const int32_t type = t.Find(reinterpret_cast<const unsigned char*>("\x01" "R"));
  ASSERT_GE(type, 0);
  EXPECT_EQ(StructureSize(&t, type), 8 + 8 + 256);
  int32_t field;
  std::memcpy(&field, t.At(type).value, 4);
  std::vector<int32_t> offsets;
  for (; field > 0; field = t.At(field).nextField) offsets.push_back(t.At(field).poolOffset);
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 8, 16}));
}

TEST(ProgramStructure, HeadingWithAnErrorSkipsTheBody) {
  pstest::TempDataHome data;
  Compile("PROCEDURE T(a: LONGINT\nBEGIN\nEND;\nRUN(T);");
  EXPECT_EQ(Numbers().substr(0, 3), "E35");
  EXPECT_NE(Numbers().find("E42"), std::string::npos);
}

}  // namespace

namespace {

TEST(CompileOutput, DiagnosticsOptionAddsTheCompileTime) {
  pstest::TempDataHome data;
  const bool saved = gScriptDiagnostics;
  gScriptDiagnostics = true;
  Compile("zz := 1;");
  gScriptDiagnostics = saved;
  const std::string& out = LastCompileOutput();
  ASSERT_GE(out.size(), 10u);
  const std::string tail = out.substr(out.size() - 9);  // "%8.2f" and the line end
  EXPECT_EQ(tail.back(), '\n');
  EXPECT_EQ(tail[5], '.') << out;
}

}  // namespace
