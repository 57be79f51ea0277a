#include "host/system/CrashHandler.h"

#include <cerrno>
#include <cfenv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace hostcrash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
constexpr size_t kPathBytes = PATH_MAX + 64;
constexpr size_t kAltStackBytes = 64 * 1024;
constexpr int kMaxFrames = 64;

struct TState {
  bool installed = false;
  char folder[kPathBytes] = {};
  char logPath[kPathBytes] = {};
  char version[256] = {};
  struct sigaction previous[kSignalCount] = {};
  stack_t previousStack = {};
  bool stackInstalled = false;
};

TState gState;
alignas(16) char gAltStack[kAltStackBytes];
volatile sig_atomic_t gHandling = 0;

// --- async-signal-safe text building ---

struct TLine {
  char text[1024];
  size_t length = 0;

  void Add(const char* s) {
    while (s && *s && length + 1 < sizeof text) text[length++] = *s++;
    text[length] = 0;
  }
  void AddUnsigned(uint64_t value, unsigned base, int minDigits = 1) {
    char digits[24];
    int n = 0;
    do {
      const unsigned d = unsigned(value % base);
      digits[n++] = char(d < 10 ? '0' + d : 'A' + d - 10);
      value /= base;
    } while (value != 0 && n < 24);
    while (n < minDigits && n < 24) digits[n++] = '0';
    char out[25];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = 0;
    Add(out);
  }
  void AddSigned(int64_t value) {
    if (value < 0) {
      Add("-");
      AddUnsigned(uint64_t(0) - uint64_t(value), 10);
    } else {
      AddUnsigned(uint64_t(value), 10);
    }
  }
};

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= size_t(n);
  }
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// The log's line prefix, "[MM/DD/YYYY hh:mm:ss pid seconds level] ", with
// the time in UTC (the local time zone cannot be read safely here).
void AddLogPrefix(TLine& line) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t days = int64_t(now.tv_sec) / 86400;
  int64_t secs = int64_t(now.tv_sec) % 86400;
  // Civil date from days since 1970-01-01.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  line.Add("[");
  line.AddUnsigned(uint64_t(month), 10, 2);
  line.Add("/");
  line.AddUnsigned(uint64_t(day), 10, 2);
  line.Add("/");
  line.AddSigned(year);
  line.Add(" ");
  line.AddUnsigned(uint64_t(secs / 3600), 10, 2);
  line.Add(":");
  line.AddUnsigned(uint64_t(secs / 60 % 60), 10, 2);
  line.Add(":");
  line.AddUnsigned(uint64_t(secs % 60), 10, 2);
  line.Add(" ");
  line.AddSigned(int64_t(getpid()));
  line.Add(" 0.000000 1] ");
}

void LogLine(const char* text) {
  if (gState.logPath[0] == 0) return;
  const int fd = open(gState.logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  TLine line;
  AddLogPrefix(line);
  line.Add(text);
  line.Add("\n");
  WriteAll(fd, line.text, line.length);
  close(fd);
}

// Opens the first free report name exclusively; -1 when none can be made.
int CreateReportFile() {
  if (gState.folder[0] == 0) return -1;
  // The user data folder is made when it is missing (its parent must exist).
  if (mkdir(gState.folder, 0700) != 0 && errno != EEXIST) return -1;
  for (uint64_t n = 0;; ++n) {
    TLine path;
    path.Add(gState.folder);
    if (path.length > 0 && path.text[path.length - 1] != '/') path.Add("/");
    path.Add("PNCrashDump");
    if (n > 0) path.AddUnsigned(n, 10);
    path.Add(".dmp");
    if (path.length + 1 >= sizeof path.text) return -1;
    const int fd = open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
}

void WriteReport(int fd, int sig, const siginfo_t* info) {
  TLine text;
  text.Add("Planora crash report\n");
  text.Add("Version: ");
  text.Add(gState.version);
  text.Add("\nProcess: ");
  text.AddSigned(int64_t(getpid()));
  text.Add("\nSignal: ");
  text.AddSigned(sig);
  text.Add(" (");
  text.Add(SignalName(sig));
  text.Add(")\nCode: ");
  text.AddSigned(info ? info->si_code : 0);
  text.Add("\nAddress: 0x");
  text.AddUnsigned(info ? uint64_t(uintptr_t(info->si_addr)) : 0, 16, 16);
  text.Add("\nBacktrace:\n");
  WriteAll(fd, text.text, text.length);
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  if (count > 0) backtrace_symbols_fd(frames, count, fd);
  static const char kEnd[] = "End of report\n";
  WriteAll(fd, kEnd, sizeof kEnd - 1);
}

void RestoreDefaultAndRaise(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  // The signal is blocked while the handler runs: it is delivered on return,
  // with its default action (a fault re-executes and ends there anyway).
  raise(sig);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (gHandling) {
    // A fault inside the handler: end without another report.
    RestoreDefaultAndRaise(sig);
    return;
  }
  gHandling = 1;
  TLine line;
  line.Add("WINEXCEPTION - FPFilter caught Windows exception 0x");
  line.AddUnsigned(uint64_t(sig), 16, 8);
  LogLine(line.text);
  const int fd = CreateReportFile();
  if (fd < 0) {
    LogLine("WINEXCEPTION - error creating file for minidump.");
  } else {
    WriteReport(fd, sig, info);
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    LogLine(synced ? "WINEXCEPTION - successfully wrote crash log minidump."
                   : "WINEXCEPTION - error writing minidump file.");
  }
  RestoreDefaultAndRaise(sig);
}

void CopyText(char* out, size_t size, const std::string& text) {
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

bool InstallCrashHandler(const TCrashReportSetup& setup) {
  if (setup.dumpFolder.size() >= PATH_MAX || setup.userLogPath.size() >= PATH_MAX) return false;
  CopyText(gState.folder, sizeof gState.folder, setup.dumpFolder);
  CopyText(gState.logPath, sizeof gState.logPath, setup.userLogPath);
  CopyText(gState.version, sizeof gState.version, setup.versionText);
  if (gState.installed) return true;

  // The first backtrace loads the unwinder, which allocates: do it now, not
  // inside the handler.
  void* warm[2];
  (void)backtrace(warm, 2);

  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  stack.ss_flags = 0;
  gState.stackInstalled = sigaltstack(&stack, &gState.previousStack) == 0;

  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gState.previous[i]);
  gHandling = 0;
  gState.installed = true;
  return true;
}

void UninstallCrashHandler() {
  if (!gState.installed) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gState.previous[i], nullptr);
  if (gState.stackInstalled) {
    // Another alternate stack may have been set meanwhile; only ours is put back.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == gAltStack &&
        !(current.ss_flags & SS_ONSTACK))
      sigaltstack(&gState.previousStack, nullptr);
  }
  gState.installed = false;
  gState.stackInstalled = false;
}

bool CrashHandlerInstalled() { return gState.installed; }

std::string CrashDumpFileName(int n) {
  return n <= 0 ? std::string("PNCrashDump.dmp") : "PNCrashDump" + std::to_string(n) + ".dmp";
}

void WriteCrashLogLine(const char* line) { LogLine(line); }

void SetFloatingPointState() {
  // Every floating-point exception stays masked: results become infinities
  // and NaNs, never traps.
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
  static uint16_t savedControlWord = 0;
  uint16_t control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = uint16_t(control | 0x3F);  // the six x87 exception masks
  if (savedControlWord == 0) savedControlWord = control;
  __asm__ volatile("fnclex");
  __asm__ volatile("fldcw %0" : : "m"(savedControlWord));
  // SSE: flags cleared, every exception masked, flush-to-zero and
  // denormals-are-zero on.
  unsigned csr = _mm_getcsr();
  csr &= ~0x3Fu;
  csr |= 0x9FC0u;
  _mm_setcsr(csr);
#endif
}

TFloatingPointControl CurrentFloatingPointControl() {
  TFloatingPointControl control;
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("fnstcw %0" : "=m"(control.x87));
  control.sse = _mm_getcsr();
#endif
  return control;
}

void RestoreFloatingPointControl(const TFloatingPointControl& control) {
#if defined(__x86_64__) || defined(__i386__)
  if (control.x87 == 0) return;
  __asm__ volatile("fnclex");
  __asm__ volatile("fldcw %0" : : "m"(control.x87));
  _mm_setcsr(control.sse);
#else
  (void)control;
#endif
}

}  // namespace hostcrash
