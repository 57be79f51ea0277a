// The user log: one line per event, with date, process id, seconds since
// start and level. During start-up lines are held in memory and written out,
// filtered by level, once buffering is switched off.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

extern unsigned char gLoggingOn;
extern unsigned char gBufferLogMessages;
extern unsigned short gLoggingLevel;

struct TLogBufferEntry {
  unsigned short level;
  std::string line;
};

// The log file "PN User Log.txt" in the user's root folder (the standard
// folders), opened for appending for one line or one flush and closed when
// the holder ends. Empty while the standard folders are not built or when the
// file cannot be opened: such lines are lost.
class TUserLogFile {
 public:
  TUserLogFile() = default;
  ~TUserLogFile();
  TUserLogFile(const TUserLogFile&) = delete;
  TUserLogFile& operator=(const TUserLogFile&) = delete;

  bool Open();
  FILE* Get() const { return fFile; }

 private:
  FILE* fFile = nullptr;
};

// The file's full path; empty while the standard folders are not built.
std::string GetUserLogFilePath();

void WriteUserLog(unsigned short level, int unused, const char* message);
int LogMessage(unsigned short level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int LogTimer(unsigned short level, double seconds, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The seconds spent writing the log since the program started.
double GetLoggingTime();
bool LogBufferFlushed();

// The last lines of a session, written as the program shuts down: the
// terminate line and the total time the log took.
void LogSessionEnd();

// The lines buffered so far (start-up) and a reset for tests.
const std::vector<TLogBufferEntry>& GetBufferedLogLines();
void ResetUserLogForTesting();
