#include "foundation/platform/UserLog.h"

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
  char folder[] = "/tmp/planora-log-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  SetUserLogFolder(folder);
  gLoggingOn = 1;
  LogMessage(2, "Launch %s", "Application");
  LogMessage(6, "Startup: After Global Inits");
  int n = LogTimer(1, 1.5, "finished %d requests", 3);
  EXPECT_EQ(GetBufferedLogLines().size(), 3u);  // not filtered while buffered
  EXPECT_EQ(n, int(std::string("TIMER: 1.500000 sec | finished 3 requests").size()));

  gBufferLogMessages = 0;
  LogMessage(7, "gBufferLogMessages off - real time logging beginning");  // above the level: only flushes
  LogMessage(2, "live line");
  std::string log = readFile(std::string(folder) + "/PN User Log.txt");
  EXPECT_NE(log.find("] Launch Application\n"), std::string::npos);
  EXPECT_NE(log.find("TIMER: 1.500000 sec | finished 3 requests\n"), std::string::npos);
  EXPECT_NE(log.find("live line\n"), std::string::npos);
  EXPECT_EQ(log.find("After Global Inits"), std::string::npos);
  EXPECT_EQ(log.find("real time logging"), std::string::npos);
  EXPECT_TRUE(GetBufferedLogLines().empty());

  std::remove((std::string(folder) + "/PN User Log.txt").c_str());
  rmdir(folder);
  SetUserLogFolder("");
  ResetUserLogForTesting();
}

}  // namespace
