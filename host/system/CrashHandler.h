// The program's one crash handler. A fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) is caught on an alternate stack; the handler writes a text
// report (signal, code, address, backtrace, version) to the first free name
// of PNCrashDump.dmp, PNCrashDump1.dmp, ... in the crash folder (created
// exclusively, mode 0600), appends the crash lines to the user log, and then
// lets the signal end the process as it would have without the handler.
//
// Everything the handler needs (folder, log path, version text) is copied
// into fixed buffers when it is installed: the handler itself makes only
// async-signal-safe calls and allocates nothing. Nothing is ever sent
// anywhere: reports stay in the user's folder.
#pragma once

#include <cstdint>
#include <string>

namespace hostcrash {

struct TCrashReportSetup {
  std::string dumpFolder;   // where the reports go; empty: no report is written
  std::string userLogPath;  // the user log; empty: no log line
  std::string versionText;  // written into the report
};

// Installs the handler for the five signals (each previous action saved) on
// an alternate stack of its own. Installing again replaces the setup.
bool InstallCrashHandler(const TCrashReportSetup& setup);
// Puts the previous actions back.
void UninstallCrashHandler();
bool CrashHandlerInstalled();

// The file name of report n: "PNCrashDump.dmp" for 0, "PNCrashDumpN.dmp" after.
std::string CrashDumpFileName(int n);

// Floating-point state the program keeps: every exception masked in the x87
// and SSE units, SSE flags cleared, flush-to-zero and denormals-are-zero on.
// The first call records the x87 control word; later calls restore it (after
// foreign libraries ran).
void SetFloatingPointState();

// The floating-point control state as it is, and putting it back (the
// program's handlers restore what was in force before them at shut-down).
struct TFloatingPointControl {
  uint16_t x87 = 0;
  uint32_t sse = 0;
};
TFloatingPointControl CurrentFloatingPointControl();
void RestoreFloatingPointControl(const TFloatingPointControl& control);

// Writes one line straight to the user log file with the log's own prefix
// (date, process id, level), outside the log's buffering: used by the
// terminate handler, when the normal log may not be usable any more.
void WriteCrashLogLine(const char* line);

}  // namespace hostcrash
