#include "host/system/CrashHandler.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    char templ[] = "/tmp/planora-crash-XXXXXX";
    path = mkdtemp(templ);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the crash in a child process with the handler installed; answers the
// child's wait status.
int CrashChild(const fs::path& folder, const std::function<void()>& crash) {
  const pid_t pid = fork();
  if (pid == 0) {
    hostcrash::TCrashReportSetup setup;
    setup.dumpFolder = folder.string();
    setup.userLogPath = (folder / "PN User Log.txt").string();
    setup.versionText = "Planora 1.2.3 test";
    if (!hostcrash::InstallCrashHandler(setup)) _exit(90);
    crash();
    _exit(91);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace

TEST(CrashHandler, FatalSignalsLeaveAReportAndEndTheProcessBySignal) {
  struct Case {
    const char* name;
    int signal;
    std::function<void()> crash;
  };
  const Case cases[] = {
      {"raised SIGSEGV", SIGSEGV, [] { raise(SIGSEGV); }},
      {"write to a read-only page", SIGSEGV,
       [] {
         void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile char*>(page) = 1;
       }},
      {"abort", SIGABRT, [] { std::abort(); }},
      {"SIGFPE (integer division by zero is a crash, not resumed)", SIGFPE, [] { raise(SIGFPE); }},
      {"SIGBUS", SIGBUS, [] { raise(SIGBUS); }},
      {"SIGILL", SIGILL, [] { raise(SIGILL); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const int status = CrashChild(folder.path, c.crash);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);

    const fs::path dump = folder.path / "PNCrashDump.dmp";
    ASSERT_TRUE(fs::exists(dump));
    struct stat st {};
    ASSERT_EQ(stat(dump.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string report = ReadAll(dump);
    EXPECT_NE(report.find("Version: Planora 1.2.3 test"), std::string::npos) << report;
    EXPECT_NE(report.find("Signal: " + std::to_string(c.signal) + " ("), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
    EXPECT_NE(report.find("End of report"), std::string::npos);
    // At least one frame line below the backtrace head.
    EXPECT_GT(report.size(), report.find("Backtrace:\n") + 12);

    const std::string log = ReadAll(folder.path / "PN User Log.txt");
    char code[16];
    std::snprintf(code, sizeof code, "0x%8.8X", unsigned(c.signal));
    EXPECT_NE(log.find(std::string("WINEXCEPTION - FPFilter caught Windows exception ") + code), std::string::npos)
        << log;
    EXPECT_NE(log.find("WINEXCEPTION - successfully wrote crash log minidump."), std::string::npos) << log;
  }
}

TEST(CrashHandler, ReportsTakeTheFirstFreeNameAndNeverOverwrite) {
  TempFolder folder;
  std::ofstream(folder.path / "PNCrashDump.dmp") << "old 0";
  std::ofstream(folder.path / "PNCrashDump1.dmp") << "old 1";
  const int status = CrashChild(folder.path, [] { raise(SIGSEGV); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadAll(folder.path / "PNCrashDump.dmp"), "old 0");
  EXPECT_EQ(ReadAll(folder.path / "PNCrashDump1.dmp"), "old 1");
  EXPECT_NE(ReadAll(folder.path / "PNCrashDump2.dmp").find("SIGSEGV"), std::string::npos);

  EXPECT_EQ(hostcrash::CrashDumpFileName(0), "PNCrashDump.dmp");
  EXPECT_EQ(hostcrash::CrashDumpFileName(1), "PNCrashDump1.dmp");
  EXPECT_EQ(hostcrash::CrashDumpFileName(12), "PNCrashDump12.dmp");
}

TEST(CrashHandler, AMissingDataFolderIsMadeAndOneThatCannotBeMadeStillEndsTheProcess) {
  TempFolder folder;
  int status = CrashChild(folder.path / "data", [] { raise(SIGSEGV); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(fs::exists(folder.path / "data" / "PNCrashDump.dmp"));

  status = CrashChild(folder.path / "no" / "such", [] { raise(SIGSEGV); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_FALSE(fs::exists(folder.path / "no"));
}

TEST(CrashHandler, InstallAndUninstallPutThePreviousActionsBack) {
  struct sigaction before {};
  sigaction(SIGSEGV, nullptr, &before);
  TempFolder folder;
  hostcrash::TCrashReportSetup setup;
  setup.dumpFolder = folder.path.string();
  ASSERT_TRUE(hostcrash::InstallCrashHandler(setup));
  EXPECT_TRUE(hostcrash::CrashHandlerInstalled());
  hostcrash::UninstallCrashHandler();
  EXPECT_FALSE(hostcrash::CrashHandlerInstalled());
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
  EXPECT_FALSE(hostcrash::InstallCrashHandler({std::string(PATH_MAX + 1, 'x'), "", ""}));
}

TEST(CrashHandler, FloatingPointExceptionsStayMaskedAndDivideToInfinity) {
  // In a child, as the state also turns on flush-to-zero.
  const pid_t pid = fork();
  if (pid == 0) {
    hostcrash::SetFloatingPointState();
    volatile double zero = 0.0;
    volatile double one = 1.0;
    const double q = one / zero;
    hostcrash::SetFloatingPointState();
    _exit(q > 1e308 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
