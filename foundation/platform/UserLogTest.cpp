#include "foundation/platform/UserLog.h"

#include "foundation/files/testing/StandardFolderTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(UserLog, NothingIsLoggedWhileLoggingIsOff) {
  ResetUserLogForTesting();
  LogMessage(1, "dropped %d", 1);
  EXPECT_TRUE(GetBufferedLogLines().empty());
}

TEST(UserLog, BufferedLinesAreFilteredByLevelWhenFlushed) {
  ResetUserLogForTesting();
  StandardFolderTree tree;
  gLoggingOn = 1;
  LogMessage(2, "Launch %s", "Application");
  LogMessage(6, "Startup: After Global Inits");
  int n = LogTimer(1, 1.5, "finished %d requests", 3);
  EXPECT_EQ(GetBufferedLogLines().size(), 3u);  // not filtered while buffered
  EXPECT_EQ(n, int(std::string("TIMER: 1.500000 sec | finished 3 requests").size()));

  // The folder tree is built during start-up, while lines are still held.
  InitStandardFolders();
  gBufferLogMessages = 0;
  LogMessage(7, "gBufferLogMessages off - real time logging beginning");  // above the level: only flushes
  LogMessage(2, "live line");
  EXPECT_EQ(GetUserLogFilePath(), tree / "user/PN User Log.txt");
  std::string log = readFile(tree / "user/PN User Log.txt");
  EXPECT_NE(log.find("] Launch Application\n"), std::string::npos);
  EXPECT_NE(log.find("TIMER: 1.500000 sec | finished 3 requests\n"), std::string::npos);
  EXPECT_NE(log.find("live line\n"), std::string::npos);
  EXPECT_EQ(log.find("After Global Inits"), std::string::npos);
  EXPECT_EQ(log.find("real time logging"), std::string::npos);
  EXPECT_TRUE(GetBufferedLogLines().empty());

  ResetUserLogForTesting();
}

TEST(UserLog, LinesBeforeTheFolderTreeExistAreLostWithoutHarm) {
  ResetUserLogForTesting();
  DisposeStandardFolders();
  gLoggingOn = 1;
  gBufferLogMessages = 0;
  EXPECT_EQ(GetUserLogFilePath(), "");
  LogMessage(1, "nowhere to go");
  EXPECT_TRUE(LogBufferFlushed());
  ResetUserLogForTesting();
}

TEST(UserLog, LevelFiltersLiveLinesAndTheSessionEndsWithTheLoggingTime) {
  ResetUserLogForTesting();
  StandardFolderTree tree;
  InitStandardFolders();
  gLoggingOn = 1;
  gBufferLogMessages = 0;
  gLoggingLevel = 5;
  LogMessage(3, "kept at three");
  LogMessage(6, "dropped at six");
  LogMessage(2, "100%% sure");
  LogSessionEnd();
  const std::string log = readFile(tree / "user/PN User Log.txt");
  EXPECT_NE(log.find("kept at three\n"), std::string::npos);
  EXPECT_EQ(log.find("dropped at six"), std::string::npos);
  EXPECT_NE(log.find(" 2] 100% sure\n"), std::string::npos);
  EXPECT_NE(log.find(" 2] Terminate Application (TApplicationMain::SetDownMisc)\n"), std::string::npos);
  EXPECT_NE(log.find(" 5] TIMER: "), std::string::npos);
  EXPECT_NE(log.find(" sec | cumulative logging time for this session\n"), std::string::npos);
  // One line feed per line and no carriage returns.
  EXPECT_EQ(log.find('\r'), std::string::npos);
  ResetUserLogForTesting();
}

}  // namespace
