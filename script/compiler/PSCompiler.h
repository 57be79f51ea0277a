// The PlanScript compiler: one pass from source text to the code streams of
// routine records. Its state is program-wide; one compilation runs at a time.
#pragma once

#include "script/compiler/PSSymbols.h"
#include "script/compiler/PSTypes.h"

#include <cstdio>
#include <string>
#include <vector>

// One numbered report of a compilation.
struct TPSDiagnostic {
  int16_t number = 0;
  bool warning = false;
  int32_t line = 0;    // line of the source being read, from 1
  int32_t column = 0;  // column of the pointer, from 1
};

// A parameter of a parametric object as the compiler declares it.
struct TPSObjectParameter {
  std::string name;
  int16_t parameterType = 0;
};

// The parameter format of a parametric object's record: the list marker and
// its fields in order.
struct TPSParameterFormat {
  bool parameterList = true;  // carries the marker "/"
  std::vector<TPSObjectParameter> fields;
};

// Hooks that the interpreter and the application fill in.
struct ScriptCompilerHooks {
  // Asked about every 21 statements or declarations; true stops the compile.
  bool (*checkUserBreak)() = nullptr;
  // Starts running a compiled routine (source kinds 4 and 5, and script
  // files); answers true when a run was started.
  bool (*startRun)(TPSRoutine* routine, int kind, const TPSParameterFormat* format, const void* values) = nullptr;
  // Drops queued input events; nothing without a window.
  void (*discardPendingEvents)() = nullptr;
  // Shows a script alert (1015, 1017, 1018) and answers the button chosen.
  int (*showAlert)(int alertId, const std::string& path) = nullptr;
  // Whether a document is open (script files run only then).
  bool (*documentIsOpen)() = nullptr;
  // Lets the user choose a script file (file-type set 12) with the prompt
  // that item `promptIndex` of string list 320 holds; empty when cancelled.
  std::string (*chooseScriptFile)(short promptIndex) = nullptr;
  // The selection indication and the rulers of the current window follow a
  // script file run.
  void (*updateSelectionIndication)() = nullptr;
  void (*refreshRulers)() = nullptr;
  // A compiled routine is being deleted: a run of it that waits for the
  // user is dropped.
  void (*routineDeleted)(TPSRoutine* routine) = nullptr;
};
ScriptCompilerHooks& ScriptHooks();

// What the last compilation reported, for tests and the script tool.
const std::vector<TPSDiagnostic>& LastCompileDiagnostics();
// The text the last compilation wrote to the compile output.
const std::string& LastCompileOutput();
// Full path of the compile output file.
std::string CompileOutputPath();

// The script-diagnostics option (timing lines, warnings judged by the user).
extern bool gScriptDiagnostics;
// The quiet flag: no alerts to the user.
extern bool gScriptQuiet;

class TPSCompiler;
TPSCompiler& Compiler();
