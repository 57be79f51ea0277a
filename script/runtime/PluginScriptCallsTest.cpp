#include "script/runtime/PluginScriptCalls.h"

#include "script/builtins/BuiltinTable.h"
#include "script/compiler/PSProgramTable.h"
#include "script/compiler/PSTestSupport.h"
#include "script/compiler/ScriptEntry.h"
#include "script/runtime/PSInterpreter.h"

#include <gtest/gtest.h>

namespace {

double gOriginX = 5, gOriginY = 7;
bool GetOrigin(double& x, double& y) {
  x = gOriginX, y = gOriginY;
  return true;
}
void SetOrigin(double x, double y) { gOriginX = x, gOriginY = y; }

std::string gOut;
void Capture(const std::string& text) { gOut += text; }

TEST(PluginScriptCalls, BracketNestsAndRestoresFlagsAndOrigin) {
  pstest::TempDataHome home;
  StartScriptSystem();
  PluginHooks() = PluginCallHooks{GetOrigin, SetOrigin};
  RunHooks().writeOutput = Capture;
  ClearRuntimeMessages();
  gOut.clear();
  auto* object = new CPlanScript;
  object->BeginPluginScriptCalls();
  EXPECT_TRUE(gScriptRunning);
  EXPECT_TRUE(gSuppressScriptMessages);
  EXPECT_TRUE(ScriptRunState().runActive);
  EXPECT_EQ(gOriginX, 0);
  EXPECT_EQ(object->References(), 2);

  object->BeginPluginScriptCalls();
  EXPECT_EQ(ScriptRunDepth(), 2);
  // A run inside the bracket is nested: it leaves the run active, and its
  // reports are silent.
  std::unique_ptr<TPSRoutine> r = pstest::Compile(pstest::Program(pstest::kVars, "WriteLn(1); GetPt(x, y);"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(RunScriptRoutine(r.get()));
  EXPECT_EQ(gOut, "1\n");
  EXPECT_TRUE(RuntimeMessages().empty());
  EXPECT_TRUE(ScriptRunState().runActive);
  object->EndPluginScriptCalls();
  EXPECT_TRUE(gSuppressScriptMessages);
  EXPECT_TRUE(ScriptRunState().runActive);

  object->EndPluginScriptCalls();
  EXPECT_FALSE(gScriptRunning);
  EXPECT_FALSE(gSuppressScriptMessages);
  EXPECT_FALSE(ScriptRunState().runActive);
  EXPECT_EQ(ScriptRunDepth(), 0);
  EXPECT_EQ(gOriginX, 5);
  EXPECT_EQ(gOriginY, 7);
  EXPECT_EQ(object->References(), 1);
  object->Release();
  PluginHooks() = PluginCallHooks();
  RunHooks() = ScriptRunHooks();
}

}  // namespace
