// Entry points that compile and run PlanScript: script files, text in
// memory, macros and the scripts of parametric objects.
#pragma once

#include "script/compiler/PSCompiler.h"

#include <functional>
#include <string>
#include <vector>

// Source kinds.
enum : int {
  kScriptFile = 0,
  kScriptFileEnciphered = 1,
  kScriptText = 2,
  kScriptParametricText = 3,
  kScriptMacro = 4,
  kScriptParametricRun = 5,
};

// Whether a script file name names an enciphered source: longer than four
// characters and ending in ".xxt", in any case.
bool IsEncipheredScriptName(const std::string& fileName);

// The program-wide state of script runs that the entry points keep.
struct TScriptRunState {
  bool runActive = false;
  int runtimeErrors = 0;
  bool warningsWritten = false;
};
TScriptRunState& ScriptRunState();

// Compiles a source into its main routine (null on errors); the caller owns
// the result.
TPSRoutine* CompileSource(const TPSParameterFormat* format, const std::vector<TPSObjectParameter>* definitions,
                          int kind, const char* text, int32_t length, const std::string& path, bool keepListing,
                          bool debuggingDisabled);

// Compiles a script file and, when a document is open, runs it. Answers true
// when a run was started.
bool CompileScriptFile(int kind, const std::string& path, std::function<void()> done);

TPSRoutine* RunScriptSource(int kind, const std::string& path, bool keepOutput, const char* text, int32_t length,
                            TPSRoutine* routine, const TPSParameterFormat* format, const void* values,
                            std::function<void()> done, const std::vector<TPSObjectParameter>* definitions);

void CompileAndExecuteFile(const std::string& path, bool enciphered, bool keepOutput, std::function<void()> done);
TPSRoutine* CompileChars(const char* text, int32_t length, const std::string* path);
void ExecuteMacro(TPSRoutine* routine, bool keepOutput, bool releaseAfterRun, std::function<void()> done);
TPSRoutine* CompileParametric(const TPSParameterFormat* format, const std::vector<TPSObjectParameter>* definitions,
                              const char* text, int32_t length, bool showAlerts, const std::string& path);
void ExecuteParametric(TPSRoutine* routine, const TPSParameterFormat* format, const void* values, bool keepOutput,
                       std::function<void()> done);

// The Run Script command: the user chooses a script file, which runs inside
// one undo event; IsRunningScriptFile answers true until its run ends.
void RunScriptFileCommand();
// The Import Script command: the same without the running flag.
void ImportScriptCommand();
bool IsRunningScriptFile();

// Compiles a 'TEXT' resource and runs it once, keeping the script output.
bool RunTextResourceOnce(int32_t id);

// Called when a run ends: status lines, alerts and the per-run state.
void OnScriptRunFinished();

// The cache of compiled scripts of 'TEXT' resources.
bool CacheTextResourceScript(int32_t id);
bool RunCachedScript(int32_t key);
bool ForgetCachedScript(int32_t key);
void ReleaseCachedScripts();

// Writes a status line of the user log: "PlanScript: <message> "<name>"."
void LogScriptStatus(const char* message, const std::string& name);
