#include "app/startup/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ParsesDocumentsSwitchesAndSkippedArguments) {
  const struct {
    std::vector<std::string> args;
    TShellCommand command;
    std::string file;
    int programCommand;
    size_t errors;
  } cases[] = {
      {{}, TShellCommand::kFileNew, "", 0, 0},
      {{"plan.pln"}, TShellCommand::kFileOpen, "plan.pln", 0, 0},
      // -t, -l and -p each swallow the next plain argument.
      {{"-t", "-l", "a", "b", "c"}, TShellCommand::kFileOpen, "c", 0, 0},
      {{"-p", "x", "y"}, TShellCommand::kFileOpen, "y", 0, 0},
      // Another switch cancels the pending skips.
      {{"-t", "--nologo", "a"}, TShellCommand::kFileOpen, "a", 0, 0},
      // Only the first document counts.
      {{"one", "two"}, TShellCommand::kFileOpen, "one", 0, 0},
      // A document path never carries a program command, whatever its name.
      {{"_DO_CMD:42"}, TShellCommand::kFileOpen, "_DO_CMD:42", 0, 0},
      {{"/home/u/_DO_CMD12 plan.pln"}, TShellCommand::kFileOpen, "/home/u/_DO_CMD12 plan.pln", 0, 0},
      // The numbered command takes its number from its own argument.
      {{"--do-command", "42"}, TShellCommand::kFileNew, "", 42, 0},
      {{"--do-command=7", "plan.pln"}, TShellCommand::kFileOpen, "plan.pln", 7, 0},
      {{"--do-command", "0"}, TShellCommand::kFileNew, "", 0, 1},
      {{"--do-command", "x"}, TShellCommand::kFileNew, "", 0, 1},
      {{"--do-command", "-5"}, TShellCommand::kFileNew, "", 0, 2},  // and "-5" is no switch
      {{"--do-command=99999"}, TShellCommand::kFileNew, "", 0, 1},
      {{"--do-command"}, TShellCommand::kFileNew, "", 0, 1},
      {{"-pt", "plan.pln", "printer", "driver", "port"}, TShellCommand::kFilePrintTo, "plan.pln", 0, 0},
      {{"--register"}, TShellCommand::kAppRegister, "", 0, 0},
      {{"--unregister"}, TShellCommand::kAppUnregister, "", 0, 0},
      {{"--frobnicate"}, TShellCommand::kFileNew, "", 0, 1},
      // After "--" every argument is a document, even one that looks like a switch.
      {{"--", "-t"}, TShellCommand::kFileOpen, "-t", 0, 0},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const TVXCommandLineInfo info = TVXCommandLineInfo::Parse(c.args);
    EXPECT_EQ(info.fShellCommand, c.command);
    EXPECT_EQ(info.fFileName, c.file);
    EXPECT_EQ(info.fProgramCommandNumber, c.programCommand);
    EXPECT_EQ(info.fProgramCommand.empty(), c.programCommand == 0);
    EXPECT_EQ(info.fErrors.size(), c.errors);
  }
}

TEST(CommandLine, ModeSwitches) {
  const TVXCommandLineInfo info = TVXCommandLineInfo::Parse(
      {"-ab", "--new-instance", "--nologo", "--screenshot", "/tmp/shot.png", "-pt", "f", "p", "d", "o"});
  EXPECT_TRUE(info.fAutobuild);
  EXPECT_TRUE(info.fNewInstance);
  EXPECT_FALSE(info.fShowSplash);
  EXPECT_EQ(info.fScreenshotPath, "/tmp/shot.png");
  EXPECT_EQ(info.fPrinterName, "p");
  EXPECT_EQ(info.fDriverName, "d");
  EXPECT_EQ(info.fPortName, "o");
  EXPECT_TRUE(TVXCommandLineInfo::Parse({"--help"}).fShowHelp);
  EXPECT_TRUE(TVXCommandLineInfo::Parse({"-h"}).fShowHelp);
  EXPECT_TRUE(TVXCommandLineInfo::Parse({"--resource-report"}).fResourceReport);
  EXPECT_NE(TVXCommandLineInfo::Usage().find("--do-command N"), std::string::npos);
}

}  // namespace
