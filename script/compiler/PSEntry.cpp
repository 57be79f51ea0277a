// The top of a compilation (CompileSource), its close (FinishCompilation)
// and the entry points through which scripts are compiled and run.
#include "script/compiler/ScriptEntry.h"

#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/strings/TXString.h"
#include "model/undo/UndoManager.h"
#include "host/system/TextEncoding.h"
#include "script/builtins/BuiltinTable.h"
#include "script/compiler/PSCompilerState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr ResType kTextResourceType = FourCharCode("TEXT");
constexpr int kEntryTimingLabel = 3;
constexpr int kEntryStatementRoutine = 142;

void WriteCompileOutputFile(const std::string& macText) {
  if (macText.empty()) return;
  const std::string path = CompileOutputPath();
  const std::string folder = path.substr(0, path.rfind('/'));
  // The folder and those above it are made when missing.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  TXString s(macText.c_str());
  s.ConvertMacToWindows();
  const std::string utf8 = Windows1252ToUtf8(std::string_view(s.fText, size_t(s.fLength)));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  size_t done = 0;
  while (done < utf8.size()) {
    const ssize_t n = ::write(fd, utf8.data() + done, utf8.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
}

int ShowAlert(int id, const std::string& path) {
  if (ScriptHooks().showAlert) return ScriptHooks().showAlert(id, path);
  return 1;
}

std::map<int32_t, std::unique_ptr<TPSRoutine>>& ResourceScripts() {
  static std::map<int32_t, std::unique_ptr<TPSRoutine>> cache;
  return cache;
}

// The platform task flag: off while cached scripts run.
bool gPlatformTask = true;
struct PlatformTaskOff {
  bool saved = gPlatformTask;
  PlatformTaskOff() { gPlatformTask = false; }
  ~PlatformTaskOff() { gPlatformTask = saved; }
};

void DiscardPendingEvents() {
  if (gPlatformTask && ScriptHooks().discardPendingEvents) ScriptHooks().discardPendingEvents();
}

}  // namespace

bool RunScriptSourceStarted(int kind, const std::string& path, std::function<void()> done);

TScriptRunState& ScriptRunState() {
  static TScriptRunState state;
  return state;
}

void LogScriptStatus(const char* message, const std::string& name) {
  if (name.empty())
    LogMessage(6, "PlanScript: %s.", message);
  else
    LogMessage(6, "PlanScript: %s \"%s\".", message, name.c_str());
}

bool IsEncipheredScriptName(const std::string& fileName) {
  const std::string name = fileName.substr(0, 255);
  if (name.size() <= 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'x' && (tail[3] | 0x20) == 't';
}

bool TPSCompiler::JudgeWarnings() {
  if (!gScriptDiagnostics || gScriptQuiet) return false;
  return ShowAlert(1015, fReader ? fReader->path : std::string()) != 1;
}

bool TPSCompiler::FinishCompilation(const std::string& path) {
  fOperators.clear();
  fOperators.shrink_to_fit();
  fTypes.clear();
  fTypes.shrink_to_fit();
  fValues.clear();
  fValues.shrink_to_fit();
  fShortCircuit.clear();
  fConstructs.clear();
  if (gScriptDiagnostics) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - fStartTime).count();
    char text[32];
    std::snprintf(text, sizeof text, "%8.2f", seconds);
    WriteOutput("\n" + Entry(kEntryTimingLabel) + text + "\n");
  }
  bool discard = false;
  if (fErrorCount > 0 && fWarningCount >= 0) {
    if (!gScriptQuiet) ShowAlert(1018, path);
    LogMessage(6, "PlanScript: had errors during compile.");
    discard = fWarningCount < 0;
  } else if (fErrorCount == 0 && fWarningCount > 0 && JudgeWarnings()) {
    ++fErrorCount;
    LogMessage(6, "PlanScript: had fatal warnings during compile.");
    discard = true;
  } else {
    discard = fWarningCount < 0;
  }
  ReleaseReader();
  fListing.reset();
  WriteCompileOutputFile(fOutput);
  return discard;
}

TPSRoutine* CompileSource(const TPSParameterFormat* format, const std::vector<TPSObjectParameter>* definitions,
                          int kind, const char* text, int32_t length, const std::string& path, bool keepListing,
                          bool debuggingDisabled) {
  TPSCompiler& c = Compiler();
  if (!c.StartCompiler(kind, text, length, path, keepListing, debuggingDisabled)) {
    c.FinishCompilation(path);
    delete c.fOutermost;
    c.fOutermost = nullptr;
    return nullptr;
  }
  c.NextTokenUnwritten();
  TPSRoutine* result = nullptr;
  auto isRun = [&]() { return c.fTok.kind == tkBuiltinProcedure && c.fTok.Short() == kBuiltinRun; };

  if (c.fTok.kind == tkProcedure) {
    if (format || definitions) {
      c.GetBlock(format, definitions);
      if (isRun() && !c.fFatal) {
        c.EndChecks();
        result = c.CompileRunCall();
      } else if (c.fTok.kind != tkEndOfText && !c.fFatal) {
        c.CompileError(133);
      }
    } else {
      while (c.fTok.kind == tkProcedure && !c.fFatal) c.GetBlock(nullptr, nullptr);
      if (isRun() && !c.fFatal) {
        c.EndChecks();
        result = c.CompileRunCall();
      } else if (c.fTok.kind != tkEndOfText && !c.fFatal) {
        c.SkipToSeparator(42);
      }
    }
  } else {
    // Statement form: the whole text is the body of one routine. A script
    // file that already had errors in its first word says so.
    if (c.fErrorCount > 0 && (kind == kScriptFile || kind == kScriptFileEnciphered)) c.CompileError(5);
    TPSRoutine* routine = c.fErrorCount > 0 ? nullptr : new TPSRoutine(c.fRoutine);
    if (routine) {
      std::string name = c.Entry(kEntryStatementRoutine);
      routine->SetName(name.empty() ? "Script" : name);
      c.SetCurrentRoutine(routine);
      routine->state = kRoutineCompiling;
      c.fCodeGen = true;
      c.fEcho = true;
      c.fPreviousKind = 0;
      c.fFirstInBlock = true;
      TPSTokenSet follow;
      follow.Add(tkSemicolon);
      follow.Add(tkEnd);
      follow.Add(tkEndOfText);
      while (c.fTok.kind != tkEnd && c.fTok.kind != tkEndOfText && !c.fFatal) {
        c.ParseStatement(follow);
        c.fAbort = false;
        if (c.fTok.kind == tkSemicolon) {
          c.NextToken();
        } else {
          if (c.fTok.kind != tkEnd && c.fTok.kind != tkEndOfText) c.CompileError(29);
          break;
        }
      }
      c.fStatementStart = true;
      c.EmitElement(tkEndOfText, true);
      c.EndChecks();
      if (routine->state == kRoutineCompiling) {
        routine->state = kRoutineReady;
      } else if (routine->state == kRoutineWarnings) {
        if (c.fErrorCount == 0 && c.JudgeWarnings()) {
          routine->state = kRoutineFailed;
          ++c.fErrorCount;
          c.fWarningCount = -1;
          if (kind == kScriptFile || kind == kScriptFileEnciphered) {
            c.fFatal = true;
            LogMessage(6, "PlanScript: had fatal warnings during import text compile.");
          } else {
            LogMessage(6, "PlanScript: had fatal warnings during macro compile.");
          }
        } else {
          c.fWarningCount = 0;
          routine->state = kRoutineReady;
        }
      }
      result = routine;
    }
  }

  if (result && (c.fErrorCount > 0 || result->state != kRoutineReady || c.fFatal)) {
    delete result;
    result = nullptr;
  }
  if (result && c.fKeepListing && c.fListing) result->listing = std::move(c.fListing);
  c.SetCurrentRoutine(nullptr);
  c.fCodeGen = false;
  if (c.FinishCompilation(path) && result) {
    delete result;
    result = nullptr;
  }
  if (result) {
    c.fOutermost->Shrink();
    result->globalTable = c.fOutermost;
  } else {
    delete c.fOutermost;
  }
  c.fOutermost = nullptr;
  c.fTable = nullptr;
  return result;
}

namespace {
bool gRunningScriptFile = false;
constexpr short kUndoRunScript = 94;  // item of string list 270
constexpr short kPromptRunScript = 8;  // items of string list 320
constexpr short kPromptImportScript = 29;

// Runs a chosen script file inside one undo event, ended when the run ends
// or at once when no run starts.
void RunChosenScriptFile(short prompt, bool running) {
  const ScriptCompilerHooks& hooks = ScriptHooks();
  if (!hooks.chooseScriptFile) return;
  const std::string path = hooks.chooseScriptFile(prompt);
  if (path.empty()) return;
  if (running && hooks.updateSelectionIndication) hooks.updateSelectionIndication();
  BeginUndoEvent(kUndoRunScript);
  if (running) gRunningScriptFile = true;
  auto finished = std::make_shared<bool>(false);
  auto end = [finished, running] {
    if (*finished) return;
    *finished = true;
    EndUndoEvent();
    if (running) gRunningScriptFile = false;
  };
  const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  LogScriptStatus("CompileAndExecuteFile - PlanScript file", path);
  const bool started = RunScriptSourceStarted(IsEncipheredScriptName(name) ? kScriptFileEnciphered : kScriptFile,
                                              path, end);
  if (!started) end();
  if (running && hooks.refreshRulers) hooks.refreshRulers();
}
}  // namespace

void RunScriptFileCommand() { RunChosenScriptFile(kPromptRunScript, true); }
void ImportScriptCommand() { RunChosenScriptFile(kPromptImportScript, false); }
bool IsRunningScriptFile() { return gRunningScriptFile; }

bool CompileScriptFile(int kind, const std::string& path, std::function<void()> done) {
  TPSRoutine* routine = CompileSource(nullptr, nullptr, kind, nullptr, 0, path, false, kind == 1);
  if (!routine) return false;
  const ScriptCompilerHooks& hooks = ScriptHooks();
  if (hooks.documentIsOpen && hooks.documentIsOpen() && hooks.startRun) {
    if (done) routine->completionCallbacks.push_back(done);
    routine->completionCallbacks.push_back(OnScriptRunFinished);
    routine->releaseAfterRun = 1;
    if (hooks.startRun(routine, kind, nullptr, nullptr)) return true;
  }
  delete routine;
  return false;
}

bool RunScriptSourceStarted(int kind, const std::string& path, std::function<void()> done) {
  TScriptRunState& state = ScriptRunState();
  if (!state.runActive) {
    state.runtimeErrors = 0;
    state.warningsWritten = false;
    DiscardPendingEvents();
  }
  const bool started = CompileScriptFile(kind, path, std::move(done));
  if (!started && !state.runActive) DiscardPendingEvents();
  return started;
}

TPSRoutine* RunScriptSource(int kind, const std::string& path, bool keepOutput, const char* text, int32_t length,
                            TPSRoutine* routine, const TPSParameterFormat* format, const void* values,
                            std::function<void()> done, const std::vector<TPSObjectParameter>* definitions) {
  TScriptRunState& state = ScriptRunState();
  (void)keepOutput;
  if (!state.runActive) {
    state.runtimeErrors = 0;
    state.warningsWritten = false;
    DiscardPendingEvents();
  }
  TPSRoutine* result = nullptr;
  bool started = false;
  switch (kind) {
    case kScriptFile:
    case kScriptFileEnciphered:
      started = CompileScriptFile(kind, path, done);
      break;
    case kScriptText:
      result = CompileSource(nullptr, nullptr, kind, text, length, path, false, false);
      break;
    case kScriptParametricText:
      result = CompileSource(format, definitions, kind, text, length, path, false, false);
      break;
    case kScriptMacro:
    case kScriptParametricRun: {
      if (!routine) break;
      if (done) routine->completionCallbacks.push_back(done);
      routine->completionCallbacks.push_back(OnScriptRunFinished);
      TPSRoutine* run = routine;
      if (kind == kScriptParametricRun && routine->state == kRoutineRunning) {
        run = new TPSRoutine(*routine);
        run->releaseAfterRun = 1;
      }
      if (ScriptHooks().startRun) started = ScriptHooks().startRun(run, kind, format, values);
      // A routine handed over to a run that never started is released here.
      if (!started && run != routine) delete run;
      if (!started && run == routine && routine->releaseAfterRun) delete routine;
      break;
    }
    default:
      break;
  }
  if (!started && !state.runActive) DiscardPendingEvents();
  return result;
}

void CompileAndExecuteFile(const std::string& path, bool enciphered, bool keepOutput, std::function<void()> done) {
  LogScriptStatus("CompileAndExecuteFile - PlanScript file", path);
  RunScriptSource(enciphered ? kScriptFileEnciphered : kScriptFile, path, keepOutput, nullptr, 0, nullptr, nullptr,
                  nullptr, std::move(done), nullptr);
}

TPSRoutine* CompileChars(const char* text, int32_t length, const std::string* path) {
  if (!text) return nullptr;
  if (path)
    LogScriptStatus("CompileChars - Compiling from memory:", *path);
  else
    LogScriptStatus("CompileChars - Compiling PlanScript from memory.", std::string());
  return RunScriptSource(kScriptText, path ? *path : std::string(), false, text, length, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
}

void ExecuteMacro(TPSRoutine* routine, bool keepOutput, bool releaseAfterRun, std::function<void()> done) {
  if (!routine) return;
  LogScriptStatus("ExecuteMacro - Running PlanScript macro:", routine->Name());
  if (releaseAfterRun) routine->releaseAfterRun = 1;
  RunScriptSource(kScriptMacro, std::string(), keepOutput, nullptr, 0, routine, nullptr, nullptr, std::move(done),
                  nullptr);
}

TPSRoutine* CompileParametric(const TPSParameterFormat* format, const std::vector<TPSObjectParameter>* definitions,
                              const char* text, int32_t length, bool showAlerts, const std::string& path) {
  if (!text) return nullptr;
  const bool quiet = gScriptQuiet;
  if (!showAlerts) gScriptQuiet = true;
  if (!path.empty()) LogScriptStatus("CompileParametric - Compiling PlanScript from memory:", path);
  TPSRoutine* r = RunScriptSource(kScriptParametricText, path, false, text, length, nullptr, format, nullptr, nullptr,
                                  format ? nullptr : definitions);
  gScriptQuiet = quiet;
  return r;
}

void ExecuteParametric(TPSRoutine* routine, const TPSParameterFormat* format, const void* values, bool keepOutput,
                       std::function<void()> done) {
  if (!routine) return;
  LogScriptStatus("ExecuteParametric - Running PlanScript Parametric:", routine->Name());
  RunScriptSource(kScriptParametricRun, std::string(), keepOutput, nullptr, 0, routine, format, values,
                  std::move(done), nullptr);
}

void OnScriptRunFinished() {
  TScriptRunState& state = ScriptRunState();
  if (state.runActive) return;
  LogMessage(6, "PlanScript: finished execution.");
  if (state.runtimeErrors > 0) {
    if (!gScriptQuiet) ShowAlert(1018, std::string());
    LogMessage(6, "PlanScript: had errors during execution.");
  } else if (state.warningsWritten) {
    LogMessage(6, "PlanScript: had warnings during execution.");
    if (gScriptDiagnostics && !gScriptQuiet) {
      LogMessage(6, "PlanScript: displayed warnings to user.");
      ShowAlert(1017, std::string());
    }
  }
}

bool CacheTextResourceScript(int32_t id) {
  Handle h = GetResourceHandle(kTextResourceType, short(id));
  if (!h) return false;
  LockResourceHandle(h);
  const long size = GetResourceByteSize(h);
  TPSRoutine* routine = CompileChars(static_cast<const char*>(*h), int32_t(size), nullptr);
  UnlockResourceHandle(h);
  ReleaseResourceHandle(h);
  if (!routine) return false;
  ResourceScripts()[id].reset(routine);
  return true;
}

bool RunCachedScript(int32_t key) {
  auto& cache = ResourceScripts();
  auto it = cache.find(key);
  if (it == cache.end()) return false;
  PlatformTaskOff off;
  ExecuteMacro(it->second.get(), false, false, nullptr);
  return true;
}

bool ForgetCachedScript(int32_t key) { return ResourceScripts().erase(key) > 0; }

void ReleaseCachedScripts() { ResourceScripts().clear(); }

bool RunTextResourceOnce(int32_t id) {
  Handle h = GetResourceHandle(kTextResourceType, short(id));
  if (!h) return false;
  LockResourceHandle(h);
  const long size = GetResourceByteSize(h);
  std::unique_ptr<TPSRoutine> routine(CompileChars(static_cast<const char*>(*h), int32_t(size), nullptr));
  UnlockResourceHandle(h);
  ReleaseResourceHandle(h);
  if (!routine) return false;
  PlatformTaskOff off;
  // The run owns the routine from here: it is released when the run ends.
  ExecuteMacro(routine.release(), true, true, nullptr);
  return true;
}
