#include "foundation/platform/UserLog.h"

#include "foundation/files/StandardFolders.h"
#include "foundation/platform/ProgramClock.h"
#include "host/system/FileSystem.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

unsigned char gLoggingOn = 0;
unsigned char gBufferLogMessages = 1;
unsigned short gLoggingLevel = 2;

namespace {

std::vector<TLogBufferEntry> gLogBuffer;
bool gLogBufferFlushed = false;
double gLoggingTime = 0;
constexpr const char* kUserLogFileName = "PN User Log.txt";

std::string makePrefix(unsigned short level, double seconds) {
  char when[256];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%m/%d/%Y %H:%M:%S", &local);
  char prefix[512];
  std::snprintf(prefix, sizeof prefix, "[%s %ld %f %d] ", when, long(getpid()), seconds, int(level));
  return prefix;
}

}  // namespace

std::string GetUserLogFilePath() {
  if (!StandardFoldersInitialised()) return {};
  TFolderIdentifier folder;
  if (!GetUserRootFolder(folder) || !folder.IsValid()) return {};
  TFileIdentifier file(folder, kUserLogFileName);
  if (!file.IsValid()) return {};
  return file.GetFullPathCStr();
}

TUserLogFile::~TUserLogFile() {
  if (fFile) std::fclose(fFile);
}

bool TUserLogFile::Open() {
  if (fFile) return true;
  const std::string path = GetUserLogFilePath();
  if (path.empty()) return false;
  fFile = std::fopen(hostfs::ToSystemPath(path).c_str(), "a+");
  return fFile != nullptr;
}

void WriteUserLog(unsigned short level, int, const char* message) {
  if (!gLoggingOn) return;
  if (!message) message = "";
  if (!gLogBufferFlushed && !gBufferLogMessages) {
    double start = SecondsSinceStart();
    {
      TUserLogFile file;
      if (file.Open())
        for (const TLogBufferEntry& e : gLogBuffer)
          if (e.level <= gLoggingLevel) std::fprintf(file.Get(), "%s\n", e.line.c_str());
    }
    gLogBuffer.clear();
    gLogBufferFlushed = true;
    gLoggingTime += SecondsSinceStart() - start;
  }
  if (!gBufferLogMessages && level > gLoggingLevel) return;
  double start = SecondsSinceStart();
  std::string prefix = makePrefix(level, start);
  if (gBufferLogMessages) {
    gLogBuffer.push_back({level, prefix + message});
  } else {
    TUserLogFile file;
    if (file.Open()) std::fprintf(file.Get(), "%s%s\n", prefix.c_str(), message);
  }
  gLoggingTime += SecondsSinceStart() - start;
}

int LogMessage(unsigned short level, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  WriteUserLog(level, 0, text);
  return n;
}

int LogTimer(unsigned short level, double seconds, const char* format, ...) {
  // The duration goes into the template first; the caller's arguments are
  // applied to the result, so the caller's format must not consume them twice.
  std::string caller = format ? format : "";
  int need = std::snprintf(nullptr, 0, "TIMER: %f sec | ", seconds);
  std::string templ(size_t(need) + 1, '\0');
  std::snprintf(templ.data(), templ.size(), "TIMER: %f sec | ", seconds);
  templ.resize(size_t(need));
  // A '%' in the duration text cannot occur, so only the caller's format
  // carries conversions.
  templ += caller;
  char text[1024];
  va_list args;
  va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int n = std::vsnprintf(text, sizeof text, templ.c_str(), args);
#pragma GCC diagnostic pop
  va_end(args);
  WriteUserLog(level, 0, text);
  return n;
}

double GetLoggingTime() { return gLoggingTime; }
bool LogBufferFlushed() { return gLogBufferFlushed; }

void LogSessionEnd() {
  LogTimer(5, gLoggingTime, "cumulative logging time for this session");
  LogMessage(2, "Terminate Application (TApplicationMain::SetDownMisc)");
}

const std::vector<TLogBufferEntry>& GetBufferedLogLines() { return gLogBuffer; }

void ResetUserLogForTesting() {
  gLogBuffer.clear();
  gLogBufferFlushed = false;
  gLoggingOn = 0;
  gBufferLogMessages = 1;
  gLoggingLevel = 2;
  gLoggingTime = 0;
}
