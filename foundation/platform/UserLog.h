// The user log: one line per event, with date, process id, seconds since
// start and level. During start-up lines are held in memory and written out,
// filtered by level, once buffering is switched off.
#pragma once

#include <string>
#include <vector>

extern unsigned char gLoggingOn;
extern unsigned char gBufferLogMessages;
extern unsigned short gLoggingLevel;

struct TLogBufferEntry {
  unsigned short level;
  std::string line;
};

// Folder that receives "PN User Log.txt"; empty until the standard folders
// are known, and while it is empty lines written without buffering are lost.
void SetUserLogFolder(const std::string& folderPath);

void WriteUserLog(unsigned short level, int unused, const char* message);
int LogMessage(unsigned short level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int LogTimer(unsigned short level, double seconds, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The lines buffered so far (start-up) and a reset for tests.
const std::vector<TLogBufferEntry>& GetBufferedLogLines();
void ResetUserLogForTesting();
