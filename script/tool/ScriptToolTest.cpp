#include "script/compiler/PSTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
};

ToolRun Check(const std::string& path, const char* verb = "check") {
  ToolRun run;
  const std::string command = std::string("'") + PLANORA_SCRIPT_TOOL + "' " + verb + " '" + path + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ScriptTool, FaultyScriptPrintsLinePointerAndMessageAndFails) {
  pstest::TempDataHome data;
  const std::string path = (data.Path() / "faulty.pss").string();
  std::ofstream(path) << "PROCEDURE Main;\nVAR n: INTEGER;\nBEGIN\n  IF n THEN n := 1;\nEND;\nRUN(Main);\n";
  const ToolRun run = Check(path);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Line 4:   IF n THEN n := 1;"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("|\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("{ Error: A BOOLEAN value is expected. }"), std::string::npos) << run.out;
}

TEST(ScriptTool, SoundScriptExitsZero) {
  pstest::TempDataHome data;
  const std::string path = (data.Path() / "sound.pss").string();
  std::ofstream(path) << "PROCEDURE Main;\nVAR n: INTEGER;\nBEGIN\n  n := 2;\n  WriteLn(n);\nEND;\nRUN(Main);\n";
  const ToolRun run = Check(path);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
}

TEST(ScriptTool, RunPrintsTheOutputAndTheRunTimeErrorWithRoutineAndLine) {
  pstest::TempDataHome data;
  const std::string path = (data.Path() / "run.pss").string();
  std::ofstream(path) << "PROCEDURE Main;\nVAR v: ARRAY[1..3] OF LONGINT; i: LONGINT;\nBEGIN\n  FOR i := 1 TO 3 DO "
                         "v[i] := i * i;\n  WriteLn('sum ', v[1] + v[2] + v[3]);\n  i := 4;\n  v[i] := 0;\n"
                         "  WriteLn('not reached');\nEND;\nRUN(Main);\n";
  const ToolRun run = Check(path, "run");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("sum 14\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Run-time error: MAIN - line 7: The index lies outside the bounds of the array."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;
}

TEST(ScriptTool, SoundRunExitsZero) {
  pstest::TempDataHome data;
  const std::string path = (data.Path() / "sound.pss").string();
  std::ofstream(path) << "PROCEDURE Main;\nBEGIN\n  WriteLn(Sqrt(2):0:4);\nEND;\nRUN(Main);\n";
  const ToolRun run = Check(path, "run");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("1.4142\n"), std::string::npos) << run.out;
}

TEST(ScriptTool, MissingFileFails) {
  pstest::TempDataHome data;
  EXPECT_EQ(Check((data.Path() / "none.pss").string()).status, 1);
}

}  // namespace
