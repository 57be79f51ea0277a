// Compiler start, the source reader and the numbered reports of a compilation.
#include "script/compiler/PSCompilerState.h"

#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/strings/TXString.h"
#include "host/system/TextEncoding.h"
#include "script/builtins/BuiltinTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr short kScriptStrings = 5200;
constexpr int kEntryErrorHeading = 1;
constexpr int kEntryWarningHeading = 2;
constexpr int kEntryOutputName = 64;
constexpr int kEntryLineHeader = 65;
constexpr int kEntryFileHeading = 86;
constexpr int kEntryEnciphered = 144;

std::vector<TPSDiagnostic> gLastDiagnostics;
std::string gLastOutput;

std::string MacToUtf8(const std::string& mac) {
  TXString s(mac.c_str());
  s.ConvertMacToWindows();
  return Windows1252ToUtf8(std::string_view(s.fText, size_t(s.fLength)));
}

}  // namespace

bool gScriptDiagnostics = false;
bool gScriptQuiet = false;

ScriptCompilerHooks& ScriptHooks() {
  static ScriptCompilerHooks hooks;
  return hooks;
}

TPSCompiler& Compiler() {
  static TPSCompiler compiler;
  return compiler;
}

const std::vector<TPSDiagnostic>& LastCompileDiagnostics() { return gLastDiagnostics; }
const std::string& LastCompileOutput() { return gLastOutput; }

std::string CompileOutputPath() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = "/tmp";
  }
  std::string name = Compiler().Entry(kEntryOutputName);
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    name = "PlanScript Output.txt";
  return base + "/Planora/" + MacToUtf8(name);
}

std::string TPSCompiler::Entry(int number) {
  TXString s;
  GetIndexedString(s, kScriptStrings, short(number));
  return std::string(s.fText, size_t(s.fLength));
}

std::string TPSCompiler::Message(int number) {
  std::string text = Entry(number);
  if (text.empty()) text = "Message " + std::to_string(number) + " of the compiler.";
  return text;
}

void TPSCompiler::LogOutOfMemory(const char* where) {
  LogMessage(6, "Out of memory in %s.", where);
}

void TPSCompiler::SetFatal() {
  fFatal = true;
  fTok.kind = tkEndOfText;
}

bool TPSCompiler::StartCompiler(int kind, const char* text, int32_t length, const std::string& path,
                                bool keepListing, bool debuggingDisabled) {
  StartScriptSystem();
  fListing = std::make_unique<TPSByteBuffer>(1024);
  fCodeGen = fEcho = false;
  fReportUnknown = true;
  fInString = fIntegerOnly = fLongStrings = fExpressionContext = fAngleMode = fRoutineNamesOnly = false;
  fStatementStart = fFirstInBlock = fBreakpoint = false;
  fRoutine = nullptr;
  fTable = nullptr;
  fCode = nullptr;
  fOutermost = nullptr;
  fLanguageLevel = 10;
  fNameLevel = 0;
  fTargetVersion = 0;
  fColumn = 0;
  fLine.clear();
  fLineIsEnd = false;
  fLineLoaded = false;
  fErrorCount = fWarningCount = 0;
  fFatal = false;
  fTok = TPSToken();
  fLoc = TPSLocation();
  fLastMarkerLine = 0;
  fListingLines = 0;
  fCurrentLineNumber = 0;
  fTokenLine = 0;
  fPreviousKind = 0;
  fSkipCounter = 0;
  fAbort = false;
  fBreakCounter = -10;
  fConstructs.clear();
  fTemporaryCounter = 1;
  fConstantMode = false;
  fSingleOperand = false;
  fNesting = 0;
  fCaseRanges.clear();
  fOperators.clear();
  fTypes.clear();
  fValues.clear();
  fShortCircuit.clear();
  fConstSkip = 0;
  fLastReportLine = -1;
  fDiagnostics.clear();
  fOutput.clear();
  gLastDiagnostics.clear();
  gLastOutput.clear();
  fKeepListing = keepListing && !debuggingDisabled;

  if (gScriptDiagnostics) fStartTime = std::chrono::steady_clock::now();
  try {
    fReader = std::make_unique<Reader>();
  } catch (const std::bad_alloc&) {
    CompileError(60);
    LogOutOfMemory("StartCompiler");
    return false;
  }
  return OpenSource(kind, text, length, path) && !fFatal;
}

bool TPSCompiler::OpenSource(int kind, const char* text, int32_t length, const std::string& path) {
  Reader& r = *fReader;
  r.kind = kind;
  r.path = path;
  if (kind == 0 || kind == 1) {
    r.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (r.fd < 0 || ::fstat(r.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
      if (r.fd >= 0) ::close(r.fd);
      r.fd = -1;
      return false;
    }
    WriteOutput("\n" + Entry(kEntryFileHeading) + " " + path + "\n");
    if (kind == 1) WriteOutput(Entry(kEntryEnciphered) + "\n");
    WriteOutput("\n");
  } else {
    r.text = reinterpret_cast<const unsigned char*>(text);
    r.length = text ? std::max(length, 0) : 0;
    r.atEnd = true;
  }
  fChar = fUpper = ' ';
  try {
    fOutermost = new TPSSymbolTable();
  } catch (const std::bad_alloc&) {
    CompileError(60);
    LogOutOfMemory("ISymObj");
    return false;
  }
  fTable = fOutermost;
  NextChar();
  return true;
}

void TPSCompiler::ReleaseReader() {
  if (fReader && fReader->fd >= 0) ::close(fReader->fd);
  fReader.reset();
}

// The next byte of the source, or 0x04 at its end. An enciphered file's bytes
// are complemented: a compatibility encoding, not a protection.
int TPSCompiler::ReadRawByte() {
  Reader& r = *fReader;
  if (r.fd < 0) {
    if (r.position >= r.length) return 0x04;
    return r.text[r.position++];
  }
  if (r.blockPosition >= r.blockLength) {
    if (r.atEnd) return 0x04;
    ssize_t n;
    do {
      n = ::read(r.fd, r.block, sizeof r.block);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      r.atEnd = true;
      return 0x04;
    }
    r.blockLength = int32_t(n);
    r.blockPosition = 0;
    if (r.kind == 1)
      for (int32_t i = 0; i < r.blockLength; ++i) r.block[i] = uint8_t(~r.block[i]);
  }
  return r.block[r.blockPosition++];
}

// Reads the next line into fLine: CR LF, LF and a lone CR end a line; a line
// of more than 255 characters goes on as the next line.
bool TPSCompiler::ReadLine() {
  Reader& r = *fReader;
  fLine.clear();
  fColumn = 0;
  ++r.lineCount;
  bool sawAny = false;
  for (;;) {
    int c = r.pendingChar >= 0 ? r.pendingChar : ReadRawByte();
    r.pendingChar = -1;
    if (c == 0x04) {
      if (!sawAny) {
        --r.lineCount;  // the end of the text is no line of its own
        return false;
      }
      r.pendingChar = 0x04;
      break;
    }
    sawAny = true;
    if (c == '\n') break;
    if (c == '\r') {
      int next = ReadRawByte();
      if (next != '\n') r.pendingChar = next;
      break;
    }
    fLine.push_back(char(c));
    if (fLine.size() >= 255) break;
  }
  fLineIsEnd = false;
  // The listing keeps each line for the debugger (tabs as two blanks).
  if (fListing) {
    std::string listed;
    if (fReader->kind == 1 || fReader->debuggingDisabled) {
      if (fListingLines == 0) listed = Entry(kEntryEnciphered);
    } else {
      for (char ch : fLine) {
        if (ch == '\t') {
          listed += listed.size() + 2 <= 255 ? "  " : " ";
        } else {
          listed.push_back(ch);
        }
        if (listed.size() >= 255) break;
      }
    }
    unsigned char p[256];
    p[0] = uint8_t(std::min<size_t>(listed.size(), 255));
    std::memcpy(p + 1, listed.data(), p[0]);
    fListing->AddPString(p, false);
  }
  ++fListingLines;
  fCurrentLineNumber = fListingLines;
  return true;
}

// The next character: the columns of a line, then one line end (CR), then
// the next line. At the end of the text the character stays 0x04.
void TPSCompiler::NextChar() {
  if (fLineIsEnd) {
    fChar = fUpper = 0x04;
    return;
  }
  ++fColumn;
  if (!fLineLoaded || fColumn > int32_t(fLine.size()) + 1) {
    fLineLoaded = true;
    if (!fReader || !ReadLine()) {
      fLineIsEnd = true;
      fLine = "\x04";
      fColumn = 1;
      fChar = fUpper = 0x04;
      return;
    }
    fColumn = 1;
  }
  fChar = fColumn <= int32_t(fLine.size()) ? static_cast<unsigned char>(fLine[size_t(fColumn - 1)]) : '\r';
  fUpper = UpperMacRoman(uint8_t(fChar));
}

void TPSCompiler::PutBack(int n) {
  for (int i = 0; i < n; ++i) {
    fColumn -= 2;
    if (fColumn < 0) fColumn = 0;
    NextChar();
  }
}

int TPSCompiler::Peek(int k) const {
  const int32_t at = fColumn - 1 + k;
  if (fLineIsEnd || at < 0) return -1;
  if (at < int32_t(fLine.size())) return static_cast<unsigned char>(fLine[size_t(at)]);
  if (at == int32_t(fLine.size())) return '\r';
  return -1;
}

void TPSCompiler::WriteOutput(const std::string& text) {
  fOutput += text;
  gLastOutput = fOutput;
}

void TPSCompiler::CompileError(int number) {
  ++fErrorCount;
  if (fRoutine) fRoutine->state = kRoutineFailed;
  if (!fFatal) Report(number, false);
}

void TPSCompiler::CompileWarning(int number) {
  ++fWarningCount;
  if (fRoutine && fRoutine->state == kRoutineCompiling) fRoutine->state = kRoutineWarnings;
  if (!fFatal) Report(number, true);
}

// One report: the source line once per line, a pointer line to the column,
// and the heading with the message.
void TPSCompiler::Report(int number, bool warning) {
  const int32_t lineCount = fReader ? fReader->lineCount : 0;
  TPSDiagnostic d;
  d.number = int16_t(number);
  d.warning = warning;
  d.line = lineCount;
  d.column = std::max(1, fColumn - 1);
  fDiagnostics.push_back(d);
  gLastDiagnostics = fDiagnostics;

  std::string format = Entry(kEntryLineHeader);
  if (format.empty()) format = "Line %d: ";
  std::string header;
  // The format takes one number; anything else in it is shown as typed.
  const size_t pct = format.find("%d");
  if (pct != std::string::npos)
    header = format.substr(0, pct) + std::to_string(lineCount) + format.substr(pct + 2);
  else
    header = format;
  for (char& ch : header)
    if (ch == '%') ch = ' ';
  const bool onlyEnd = fLineIsEnd;
  std::string text;
  if (lineCount != fLastReportLine) {
    text += "\n\n";
    if (!onlyEnd) text += header + fLine;
    fLastReportLine = lineCount;
  }
  std::string pointer;
  if (!onlyEnd) {
    pointer.assign(header.size(), ' ');
    for (int32_t i = 0; i < fColumn - 2 && i < int32_t(fLine.size()); ++i)
      pointer += fLine[size_t(i)] == '\t' ? "    " : " ";
    pointer += "|";
    text += "\n" + pointer + "\n";
    if (pointer.size() > 4) pointer.resize(pointer.size() - 4);
  }
  std::string heading = Entry(warning ? kEntryWarningHeading : kEntryErrorHeading);
  if (heading.empty()) heading = warning ? "Warning" : "Error";
  text += pointer + "{ " + heading + ": " + Message(number) + " }\n";
  WriteOutput(text);
}
