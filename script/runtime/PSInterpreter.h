// The PlanScript interpreter: runs the compiled code of routines on its own
// frames and value stack, calls user routines (recursion included) and the
// built-in routines, and reports run-time errors with the routine, the line
// of the last statement and the message.
#pragma once

#include "script/compiler/PSCompiler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A run-time value: numbers, BOOLEAN, CHAR, STRING, HANDLE, POINT (x, y),
// POINT3D and VECTOR (x, y, z), and whole arrays as raw bytes.
struct TPSValue {
  int16_t type = kTypeNone;
  int64_t whole = 0;   // INTEGER, LONGINT, BOOLEAN, CHAR, HANDLE
  double real = 0;     // REAL
  std::string text;    // STRING; the bytes of an ARRAY
  double vec[3] = {};  // POINT, POINT3D, VECTOR
  TPSArrayDescriptor array;
  // STRUCTURE values and arrays of structures: the type's table and entry.
  const TPSSymbolTable* table = nullptr;
  int32_t index = 0;

  static TPSValue Long(int64_t v) { TPSValue r; r.type = kTypeLongint; r.whole = v; return r; }
  static TPSValue Real(double v) { TPSValue r; r.type = kTypeReal; r.real = v; return r; }
  static TPSValue Bool(bool v) { TPSValue r; r.type = kTypeBoolean; r.whole = v ? 1 : 0; return r; }
  static TPSValue String(std::string s) { TPSValue r; r.type = kTypeString; r.text = std::move(s); return r; }

  bool IsWhole() const { return type == kTypeInteger || type == kTypeLongint; }
  double AsReal() const { return type == kTypeReal || type == kTypeLength ? real : double(whole); }
  bool AsBool() const { return whole != 0; }
};

struct TDynBlock;

// Storage of one variable or component: its address and type. A VAR
// argument is handed on as such a reference (pointer-sized address). Inside
// a dynamic array the reference is the array's block and an offset, so that
// re-allocating the array while the reference is held never leaves it
// pointing at freed memory.
struct TPSVarRef {
  uint8_t* address = nullptr;
  TDynBlock* block = nullptr;
  int64_t offset = 0;
  int16_t type = kTypeNone;
  TPSArrayDescriptor array;  // ARRAY and DYNARRAY
  int64_t elementSize = 0;
  const TPSSymbolTable* table = nullptr;  // STRUCTURE (or its arrays): the type's table and entry
  int32_t index = 0;
};

// The call context of one built-in call: the evaluated arguments (VAR
// arguments as references) and the result of a function.
struct TBuiltinCallContext {
  int16_t routine = 0;
  std::vector<TPSValue> args;
  std::vector<TPSVarRef> varArgs;  // parallel to args; address null for value arguments
  TPSValue result;
  bool hasResult = false;
};

using TBuiltinRoutine = void (*)(TBuiltinCallContext& call);

// The built-in dispatcher: the routine of a number, null when it has no case.
TBuiltinRoutine BuiltinRoutineFor(int16_t number);
void SetBuiltinRoutine(int16_t number, TBuiltinRoutine routine);  // tests: stand-in built-ins

// Interactive built-ins (a point, a rectangle, a line, a tool from the
// user) pause the run: the built-in calls SuspendForInteractiveInput while it
// runs, every level of the run returns, and the run waits until the tool has
// its answer and calls ResumeSuspendedScript. The completion then sets the
// call's VAR arguments (and result), they are written back and the run goes
// on after the call. Refused (false) outside a built-in call, inside a
// function and in runs that native code or another run's built-in started.
using TInteractiveCompletion = std::function<void(TBuiltinCallContext& call)>;
bool SuspendForInteractiveInput(TInteractiveCompletion completion);
// Resumes the run paused last; false when none waits.
bool ResumeSuspendedScript();
// Runs waiting for the user.
int SuspendedScriptCount();

// Run-time errors and warnings (codes are items of string list 5201).
void ReportRuntimeError(int16_t code, const std::string& extra = std::string());
void ReportRuntimeWarning(int16_t code, const std::string& extra = std::string());

// What the last runs reported, one line each (tests and the script tool).
const std::vector<std::string>& RuntimeMessages();
void ClearRuntimeMessages();

// Hooks the application and the script tool fill in.
struct ScriptRunHooks {
  // Polled while a script runs; true stops it (the user's break).
  bool (*userBreak)() = nullptr;
  // Receives the text of Write and WriteLn; null: standard output.
  void (*writeOutput)(const std::string& text) = nullptr;
  // A run begins or ends (every run, nested ones included), and a
  // statement that may run long is reached: the object model keeps its
  // nesting depth and turns the wait cursor from these.
  void (*enterRun)() = nullptr;
  void (*leaveRun)() = nullptr;
  void (*spinCursor)(int32_t every) = nullptr;
};
ScriptRunHooks& RunHooks();

// Runs a compiled main routine to its end (or until an interactive built-in
// pauses it), calls its completion callbacks and releases it when it asks to
// be; a paused run does both when it ends after its resumption. Answers true when the run had no
// run-time error. Nested runs (a run started while one is active) share the
// error state; the run state is reset only after the outermost one.
bool RunScriptRoutine(TPSRoutine* routine);

// Calls a user FUNCTION or PROCEDURE declared in the main routine (or the
// main routine itself) from native code, with value arguments; a function's
// result is handed back in `result`. False when it could not be called or
// the call had a run-time error.
bool CallScriptRoutine(TPSRoutine* main, const std::string& name, const std::vector<TPSValue>& args,
                       TPSValue* result);

// The run bracket: the first entry resets the run's error state and marks
// the run active; the last exit marks it ended. Runs and plug-in brackets
// share it, so a run inside either is nested.
void EnterScriptRunDepth();
void LeaveScriptRunDepth();

// Installs the interpreter as the compiler's run hook.
void InstallScriptInterpreter();

// Limits that keep an untrusted script from exhausting the program: call
// depth, and the bytes of one dynamic array.
constexpr int kMaxScriptCallDepth = 1000;
constexpr int64_t kMaxDynamicArrayBytes = int64_t(256) << 20;
