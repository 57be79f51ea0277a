// Runs that wait for the user: an interactive built-in (here a stand-in
// GetPt) pauses the run, and resuming it goes on after the call, level by
// level, until the run ends.
#include "script/runtime/PSInterpreter.h"

#include "script/builtins/BuiltinTable.h"
#include "script/compiler/PSProgramTable.h"
#include "script/compiler/PSTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string gOutput;
void Capture(const std::string& text) { gOutput += text; }

// The point the stand-in "user" picks next; each pick moves it on by 1.
double gPickX = 0;
bool gLastSuspendAccepted = false;

void PausingGetPt(TBuiltinCallContext&) {
  gLastSuspendAccepted = SuspendForInteractiveInput([](TBuiltinCallContext& call) {
    call.args.at(0) = TPSValue::Real(gPickX);
    call.args.at(1) = TPSValue::Real(gPickX * 10);
    gPickX += 1;
  });
}

TPSRoutine* gInner = nullptr;
void RunInner(TBuiltinCallContext&) { RunScriptRoutine(gInner); }

int gEntered = 0, gLeft = 0, gSpins = 0;

class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScriptSystem();
    InstallScriptInterpreter();
    RunHooks().writeOutput = Capture;
    SetBuiltinRoutine(kBuiltinGetPt, PausingGetPt);
    gOutput.clear();
    gPickX = 1;
    ClearRuntimeMessages();
  }
  void TearDown() override {
    while (ResumeSuspendedScript()) {
    }
    SetBuiltinRoutine(kBuiltinGetPt, nullptr);
    SetBuiltinRoutine(kBuiltinMessage, nullptr);
    RunHooks() = ScriptRunHooks();
  }
  // Compiled routines live until the runs still waiting were resumed.
  TPSRoutine* Compile(const std::string& text) {
    std::unique_ptr<TPSRoutine> r = pstest::Compile(text);
    EXPECT_TRUE(r) << pstest::Diagnostics();
    fRoutines.push_back(std::move(r));
    return fRoutines.back().get();
  }
  // The output and the run-time messages since the last call.
  std::string Take() {
    std::string out = gOutput;
    for (const std::string& m : RuntimeMessages()) out += " !" + m;
    gOutput.clear();
    ClearRuntimeMessages();
    return out;
  }
  pstest::TempDataHome fHome;
  std::vector<std::unique_ptr<TPSRoutine>> fRoutines;
};

TEST_F(Pause, AProcedureGoesOnAfterThePickThenItsCaller) {
  TPSRoutine* r = Compile(
      "PROCEDURE Main;\nVAR k: LONGINT;\nPROCEDURE Pick(n: LONGINT);\nVAR x, y: REAL; i: LONGINT;\nBEGIN\n"
      "FOR i := 1 TO n DO BEGIN\nGetPt(x, y);\nWrite(k, ':', x:0:0, ',', y:0:0, ' ');\nk := k + 1;\nEND;\nEND;\n"
      "BEGIN\nk := 10; WriteLn('start');\nPick(2);\nWriteLn('end ', k);\nEND;\nRUN(Main);");
  ASSERT_TRUE(r);
  int callbacks = 0;
  r->completionCallbacks.push_back([&] { ++callbacks; });
  EXPECT_TRUE(RunScriptRoutine(r));
  EXPECT_EQ(Take(), "start\n");
  EXPECT_EQ(SuspendedScriptCount(), 1);
  EXPECT_EQ(r->state, kRoutineSuspended);
  EXPECT_EQ(callbacks, 0);

  // Each resumption goes on inside the loop until the next pick.
  ASSERT_TRUE(ResumeSuspendedScript());
  EXPECT_EQ(Take(), "10:1,10 ");
  EXPECT_EQ(SuspendedScriptCount(), 1);
  ASSERT_TRUE(ResumeSuspendedScript());
  EXPECT_EQ(Take(), "11:2,20 end 12\n");
  EXPECT_EQ(SuspendedScriptCount(), 0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_NE(r->state, kRoutineSuspended);
  EXPECT_FALSE(ResumeSuspendedScript());
}

TEST_F(Pause, APickInTheMainRoutineAndVarArgumentsInADynamicArray) {
  TPSRoutine* r = Compile(pstest::Program(
      pstest::kVars + " d: DYNARRAY[] OF REAL;", "ALLOCATE d[1..2]; GetPt(d[1], d[2]); WriteLn(d[1]:0:0, ' ', d[2]:0:0);"));
  ASSERT_TRUE(r);
  RunScriptRoutine(r);
  EXPECT_EQ(SuspendedScriptCount(), 1);
  ASSERT_TRUE(ResumeSuspendedScript());
  EXPECT_EQ(Take(), "1 10\n");
  EXPECT_EQ(SuspendedScriptCount(), 0);
}

TEST_F(Pause, AnErrorAfterTheResumptionEndsTheWholeRun) {
  TPSRoutine* r = Compile(
      "PROCEDURE Main;\nPROCEDURE P;\nVAR x, y: REAL; v: ARRAY[1..2] OF LONGINT; i: LONGINT;\nBEGIN\nGetPt(x, y);\n"
      "i := 3;\nv[i] := 1;\nEND;\nBEGIN\nP;\nWriteLn('not reached');\nEND;\nRUN(Main);");
  ASSERT_TRUE(r);
  RunScriptRoutine(r);
  ASSERT_TRUE(ResumeSuspendedScript());
  EXPECT_EQ(Take(), " !Run-time error: P - line 7: #52");
  EXPECT_EQ(SuspendedScriptCount(), 0);
  // The routine can run again.
  RunScriptRoutine(r);
  EXPECT_EQ(SuspendedScriptCount(), 1);
}

// The compiler refuses a pick written inside a function; one in a procedure
// that a function calls is refused when the run reaches it.
TEST_F(Pause, APickUnderAFunctionIsRefused) {
  TPSRoutine* r = Compile(
      "PROCEDURE Main;\nVAR r: REAL;\nPROCEDURE P;\nVAR x, y: REAL;\nBEGIN\nGetPt(x, y);\nEND;\nFUNCTION F: REAL;\n"
      "BEGIN\nP;\nF := 1;\nEND;\nBEGIN\nr := F;\nWriteLn('not reached');\nEND;\nRUN(Main);");
  ASSERT_TRUE(r);
  EXPECT_FALSE(RunScriptRoutine(r));
  EXPECT_EQ(Take(), " !Run-time error: P - line 6: #149 GETPT");
  EXPECT_EQ(SuspendedScriptCount(), 0);
}

TEST_F(Pause, PicksAreRefusedInRunsNativeCodeOrABuiltinStarted) {
  TPSRoutine* r = Compile(
      "PROCEDURE Main;\nPROCEDURE P;\nVAR x, y: REAL;\nBEGIN\nGetPt(x, y);\nEND;\nBEGIN\nEND;\nRUN(Main);");
  ASSERT_TRUE(r);
  EXPECT_FALSE(CallScriptRoutine(r, "P", {}, nullptr));
  EXPECT_EQ(Take(), " !Run-time error: P - line 5: #150 GETPT");

  TPSRoutine* inner =
      Compile(pstest::Program(pstest::kVars, "GetPt(x, y); WriteLn('not reached');"));
  ASSERT_TRUE(inner);
  gInner = inner;
  SetBuiltinRoutine(kBuiltinMessage, RunInner);
  TPSRoutine* outer =
      Compile(pstest::Program(pstest::kVars, "Message('x'); WriteLn('outer goes on');"));
  ASSERT_TRUE(outer);
  RunScriptRoutine(outer);
  EXPECT_EQ(Take(), "outer goes on\n !Run-time error: T - line 4: #150 GETPT");
  EXPECT_EQ(SuspendedScriptCount(), 0);
}

TEST_F(Pause, ARunStartedWhileOneWaitsNestsAboveIt) {
  TPSRoutine* first =
      Compile(pstest::Program(pstest::kVars, "WriteLn('first'); GetPt(x, y); WriteLn('first ', x:0:0);"));
  TPSRoutine* second = Compile(pstest::Program(pstest::kVars, "WriteLn('second'); GetPt(x, y); WriteLn('second ', x:0:0);"));
  ASSERT_TRUE(first && second);
  // The second releases itself at its end.
  second->releaseAfterRun = true;
  for (auto& kept : fRoutines)
    if (kept.get() == second) (void)kept.release();
  RunScriptRoutine(first);
  // The first routine cannot run again while it waits.
  EXPECT_FALSE(RunScriptRoutine(first));
  RunScriptRoutine(second);
  EXPECT_EQ(Take(), "first\nsecond\n !Run-time error: line 0: #8 T");
  EXPECT_EQ(SuspendedScriptCount(), 2);
  // The last one paused resumes first.
  ASSERT_TRUE(ResumeSuspendedScript());
  ASSERT_TRUE(ResumeSuspendedScript());
  EXPECT_EQ(Take(), "second 1\nfirst 2\n");
  EXPECT_EQ(SuspendedScriptCount(), 0);
}

// Deleting a routine whose run waits drops the run: nothing resumes into
// freed memory.
TEST_F(Pause, DeletingAWaitingRoutineDropsItsRun) {
  auto r = pstest::Compile(
      "PROCEDURE Main;\nPROCEDURE P;\nVAR x, y: REAL;\nBEGIN\nGetPt(x, y);\nEND;\nBEGIN\nP;\nEND;\nRUN(Main);");
  ASSERT_TRUE(r);
  int callbacks = 0;
  r->completionCallbacks.push_back([&] { ++callbacks; });
  RunScriptRoutine(r.get());
  EXPECT_EQ(SuspendedScriptCount(), 1);
  r.reset();
  EXPECT_EQ(SuspendedScriptCount(), 0);
  EXPECT_FALSE(ResumeSuspendedScript());
  EXPECT_EQ(callbacks, 0);
}

TEST_F(Pause, SuspendingOutsideABuiltinCallIsRefused) {
  EXPECT_FALSE(SuspendForInteractiveInput(nullptr));
  EXPECT_FALSE(ResumeSuspendedScript());
}

// Every run, nested ones too, enters and leaves the object model's count,
// and long runs turn the wait cursor.
TEST_F(Pause, RunsDriveTheModelsRunHooks) {
  gEntered = gLeft = gSpins = 0;
  RunHooks().enterRun = [] { ++gEntered; };
  RunHooks().leaveRun = [] { ++gLeft; };
  RunHooks().spinCursor = [](int32_t every) {
    EXPECT_EQ(every, 256);
    ++gSpins;
  };
  TPSRoutine* inner = Compile(pstest::Program(pstest::kVars, "a := 1;"));
  ASSERT_TRUE(inner);
  gInner = inner;
  SetBuiltinRoutine(kBuiltinMessage, RunInner);
  TPSRoutine* outer =
      Compile(pstest::Program(pstest::kVars, "FOR i := 1 TO 1000 DO a := a + i; Message('x');"));
  ASSERT_TRUE(outer);
  EXPECT_TRUE(RunScriptRoutine(outer));
  EXPECT_EQ(gEntered, 2);
  EXPECT_EQ(gLeft, 2);
  EXPECT_GE(gSpins, 1000);
}

}  // namespace
