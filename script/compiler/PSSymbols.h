// Symbol tables, routine records and stack frames of compiled PlanScript.
#pragma once

#include "script/compiler/PSCode.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Routine states.
constexpr int32_t kRoutineNew = 0;
constexpr int32_t kRoutineCompiling = 1;
constexpr int32_t kRoutineWarnings = 2;
constexpr int32_t kRoutineFailed = 3;
constexpr int32_t kRoutineReady = 5;
constexpr int32_t kRoutineSuspended = 6;  // waits for the user inside an interactive built-in
constexpr int32_t kRoutineRunning = 7;
constexpr int32_t kRoutineEndedWithError = 8;   // its last run stopped with a run-time error
constexpr int32_t kRoutineRanWithWarnings = 9;  // its last run reported warnings

// The names declared in one routine, with the size of its frame. The frame is
// laid out at compile time but only allocated when the routine runs, so the
// compiler keeps its size alone.
class TPSSymbolTable {
 public:
  explicit TPSSymbolTable(bool ownsReferences = true) : fOwns(ownsReferences) {}
  TPSSymbolTable(const TPSSymbolTable& other);
  TPSSymbolTable& operator=(const TPSSymbolTable&) = delete;
  ~TPSSymbolTable();

  // Appends an entry; answers its entry offset (its index).
  int32_t Append(const TPSToken& entry);
  int32_t Count() const { return int32_t(fEntries.size()); }
  TPSToken& At(int32_t i) { return fEntries[size_t(i)]; }
  const TPSToken& At(int32_t i) const { return fEntries[size_t(i)]; }
  // Linear search by upper-case name, skipping entries of kind 82; -1 when absent.
  int32_t Find(const unsigned char* name) const;
  // Predefined table: sorts by name, then answers entries by binary search
  // (visible when their availability is 1 or the name level is below 10).
  void SortByName();
  int32_t BinarySearch(const unsigned char* name, int nameLevel) const;
  void Shrink() { fEntries.shrink_to_fit(); }
  // Drops what an entry refers to without releasing it (a routine handed to
  // the caller).
  void ClearEntry(int32_t i);

  int64_t frameSize = 0;
  int16_t parameterCount = 0;

 private:
  void Index(int32_t i);
  std::vector<TPSToken> fEntries;
  // Entry indexes by name, in the order entered: lookups read only the
  // entries of their name.
  std::unordered_map<std::string, std::vector<int32_t>> fByName;
  bool fOwns;
};

// Appends a frame slot of size bytes (rounded up to even); answers its offset.
// Sets overflow when the frame would pass 2,147,483,647 bytes (the caller
// reports it) and answers 0 then.
int32_t AddToStackFrame(TPSSymbolTable& table, int64_t size, bool& overflow);

// A routine: the main program, a PROCEDURE, a FUNCTION or a statement body.
class TPSRoutine {
 public:
  explicit TPSRoutine(TPSRoutine* enclosing = nullptr);
  TPSRoutine(const TPSRoutine& other);  // runs a routine that is already running
  TPSRoutine& operator=(const TPSRoutine& other);
  ~TPSRoutine();

  int32_t state = kRoutineNew;
  uint8_t reserved = 0;
  uint8_t releaseAfterRun = 0;
  uint8_t borrowsGlobalTable = 0;
  std::unique_ptr<TPSSymbolTable> table;
  TPSSymbolTable* globalTable = nullptr;  // owned unless borrowed
  TPSRoutine* enclosing = nullptr;
  TPSCode* code = nullptr;
  int32_t resultEntry = -1;
  unsigned char name[22] = {};
  std::unique_ptr<TPSByteBuffer> listing;
  std::vector<std::function<void()>> completionCallbacks;
  std::shared_ptr<void> runList;  // attached by the interpreter

  std::string Name() const { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }
  void SetName(const std::string& s);

 private:
  void Release();
  void CopyFrom(const TPSRoutine& other);
};

// The program-wide table of built-in routines and constants.
TPSSymbolTable& PredefinedTable();
