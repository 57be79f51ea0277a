#include "script/runtime/PSInterpreter.h"

#include "foundation/platform/UserLog.h"
#include "foundation/strings/TXString.h"
#include "script/builtins/BuiltinTable.h"
#include "script/compiler/ScriptEntry.h"
#include "script/runtime/PluginScriptCalls.h"
#include "script/runtime/ScriptWarnings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <new>

namespace {

// Run-time error codes (items of string list 5201).
constexpr int16_t kErrNoMemory = 7;
constexpr int16_t kErrRoutineNotReady = 8;
constexpr int16_t kErrIndexOutOfRange = 52;
constexpr int16_t kErrDivisionByZero = 56;  // a warning: the run goes on
constexpr int16_t kErrArrayNotAllocated = 115;
constexpr int16_t kErrBoundsReversed = 119;
constexpr int16_t kErrArrayMismatch = 123;
constexpr int16_t kErrArrayNoMemory = 124;
constexpr int16_t kErrInteractiveInFunction = 149;
constexpr int16_t kErrInteractiveForbidden = 150;
constexpr int16_t kErrBadCode = 160;
constexpr int16_t kErrNoSuchBuiltin = 161;
constexpr int16_t kErrUserBreak = 165;
constexpr int16_t kErrUnsupported = 166;
constexpr int16_t kWarnIntegerRange = 38;
constexpr int16_t kWarnLongintRange = 39;
constexpr int16_t kWarnLowBoundMoved = 112;
constexpr int16_t kWarnSecondLowBoundMoved = 113;
constexpr int16_t kWarnElementsLost = 120;
// Statements between turns of the wait cursor during a long run.
constexpr int32_t kSpinCursorEvery = 256;

// Thrown to unwind a run after a run-time error or the user's break.
struct TScriptStop {};

struct TRunErrors {
  int errors = 0;
  int warnings = 0;
  bool stop = false;
  std::string routine;
  uint32_t line = 0;
};
TRunErrors gRun;
int gRunDepth = 0;
bool gSavedRunning = false;

std::vector<std::string>& Messages() {
  static std::vector<std::string> m;
  return m;
}

std::string ListText(int16_t code) {
  TXString text;
  text.SetFromStringList(5201, code);
  return text.IsEmpty() ? std::string() : std::string(text.fText, size_t(text.fLength));
}

std::string ErrorOutputPath() {
  const std::string compile = CompileOutputPath();
  return compile.substr(0, compile.rfind('/') + 1) + "PlanScript Errors.txt";
}

void WriteErrorOutput(const std::string& line) {
  const std::string path = ErrorOutputPath();
  std::error_code ec;
  std::filesystem::create_directories(path.substr(0, path.rfind('/')), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
  ::close(fd);
}

void Report(bool error, int16_t code, const std::string& extra) {
  if (gRun.stop) return;
  std::string message = code == 0 ? extra : ListText(code);
  if (message.empty()) message = "#" + std::to_string(code);
  if (code != 0 && !extra.empty()) message += " " + extra;
  std::string line = ListText(error ? 1 : 2);
  if (line.empty()) line = error ? "Run-time error" : "Run-time warning";
  line += ": ";
  if (!gRun.routine.empty()) line += gRun.routine + " - ";
  line += "line " + std::to_string(gRun.line) + ": " + message;
  if (!gSuppressScriptMessages) {
    if (Messages().size() < 1000) Messages().push_back(line);
    WriteErrorOutput(line);
    LogMessage(3, "PlanScript: %s", line.c_str());
  }
  if (!error) {
    ScriptRunState().warningsWritten = true;
    ++gRun.warnings;
  }
  if (error) {
    ++gRun.errors;
    ++ScriptRunState().runtimeErrors;
    gRun.stop = true;
  }
}

}  // namespace

void ReportRuntimeError(int16_t code, const std::string& extra) { Report(true, code, extra); }
void ReportRuntimeWarning(int16_t code, const std::string& extra) { Report(false, code, extra); }
const std::vector<std::string>& RuntimeMessages() { return Messages(); }
void ClearRuntimeMessages() { Messages().clear(); }

struct TDynBlock {
  std::vector<uint8_t> bytes;
};

ScriptRunHooks& RunHooks() {
  static ScriptRunHooks hooks;
  return hooks;
}

namespace {

[[noreturn]] void Fail(int16_t code, const std::string& extra = std::string()) {
  ReportRuntimeError(code, extra);
  throw TScriptStop();
}

// ---------------------------------------------------------------------------
// Frames: the storage of one activation, laid out as the compiler planned.


struct TFrame;

// The routine a procedural parameter stands for: a user routine with the
// frame its enclosing routine runs in, or a built-in's table entry.
struct TRoutineBinding {
  TPSRoutine* routine = nullptr;
  TFrame* link = nullptr;
  bool builtin = false;
  TPSToken entry;
};

struct TFrame {
  TPSRoutine* routine = nullptr;
  TFrame* up = nullptr;  // the frame of the enclosing routine
  std::vector<uint8_t> data;
  std::map<int32_t, TPSVarRef> refs;  // VAR parameters by entry index
  std::map<int32_t, TRoutineBinding> routines;  // procedural parameters by entry index
  std::vector<std::unique_ptr<TDynBlock>> blocks;
};

// A dynamic array's 22-byte slot: four 16-bit bounds, then the address of
// its element block (null until allocated).
struct TDynSlot {
  int16_t low1, high1, low2, high2;
  TDynBlock* block;
};
static_assert(sizeof(TDynSlot) <= 24);

TDynSlot ReadDyn(const uint8_t* p) {
  TDynSlot s;
  std::memcpy(&s.low1, p, 8);
  std::memcpy(&s.block, p + 8, sizeof s.block);
  return s;
}
void WriteDyn(uint8_t* p, const TDynSlot& s) {
  std::memcpy(p, &s.low1, 8);
  std::memcpy(p + 8, &s.block, sizeof s.block);
}

int16_t Clamp16(int64_t v, bool warn) {
  if (v < -32768 || v > 32767) {
    if (warn) ReportRuntimeWarning(kWarnIntegerRange);
  }
  return int16_t(uint16_t(uint64_t(v)));
}

int32_t RealToLong(double x) {
  if (!(x >= -2147483648.0 && x <= 2147483647.0)) {
    ReportRuntimeWarning(kWarnLongintRange);
    if (std::isnan(x)) return 0;
    return x < 0 ? -2147483647 : 2147483647;
  }
  return int32_t(std::llround(x));
}

// Bytes a reference covers.
int64_t StorageSize(const TPSVarRef& r) {
  switch (r.type) {
    case kTypeArray: return r.array.Count() * r.elementSize;
    case kTypeStructure: return StructureSize(r.table, r.index);
    case kTypeDynArray: return 22;
    default: return std::max<int32_t>(ValueSize(r.type), 1);
  }
}

// The current address of a reference; one into a dynamic array is found
// again in the array's block and checked against its present size.
uint8_t* Address(const TPSVarRef& r, int64_t size) {
  if (!r.block) return r.address;
  if (r.offset < 0 || r.offset + size > int64_t(r.block->bytes.size())) Fail(kErrIndexOutOfRange);
  return r.block->bytes.data() + r.offset;
}

bool IsVarArgument(const TPSVarRef& r) { return r.address || r.block; }

void Advance(TPSVarRef& r, int64_t n) {
  r.address += n;
  r.offset += n;
}

std::string Pascal(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

bool IsCharDynArray(const TPSVarRef& r) { return r.array.elementType == kTypeChar && !r.array.twoIndexes; }

// A whole dynamic array as a value: an array with its present bounds; a
// one-dimensional DYNARRAY OF CHAR reads as a STRING (empty before it is
// allocated).
TPSValue LoadDynArray(const TPSVarRef& r) {
  const TDynSlot slot = ReadDyn(Address(r, 22));
  if (!slot.block) {
    if (IsCharDynArray(r)) return TPSValue::String(std::string());
    Fail(kErrArrayNotAllocated);
  }
  const std::vector<uint8_t>& bytes = slot.block->bytes;
  if (IsCharDynArray(r))
    return TPSValue::String(std::string(bytes.begin(), bytes.begin() + std::min<ptrdiff_t>(ptrdiff_t(bytes.size()), 255)));
  TPSValue v;
  v.type = kTypeArray;
  v.array = r.array;
  v.array.low1 = slot.low1;
  v.array.high1 = slot.high1;
  v.array.low2 = slot.low2;
  v.array.high2 = slot.high2;
  v.table = r.table;
  v.index = r.index;
  v.text.assign(bytes.begin(), bytes.end());
  return v;
}

// A whole array value fits an array target with the same element type and
// as many elements in each dimension.
void CheckArrayFits(const TPSArrayDescriptor& target, const TPSSymbolTable* table, int32_t index, int64_t bytes,
                    const TPSValue& v) {
  auto rows = [](const TPSArrayDescriptor& d) { return int64_t(d.high1) - d.low1; };
  auto columns = [](const TPSArrayDescriptor& d) { return d.twoIndexes ? int64_t(d.high2) - d.low2 : 0; };
  const bool vectors = IsVectorLike(target.elementType) && IsVectorLike(v.array.elementType);
  if (v.type != kTypeArray || int64_t(v.text.size()) != bytes ||
      (target.elementType != v.array.elementType && !vectors) || target.twoIndexes != v.array.twoIndexes ||
      rows(target) != rows(v.array) || columns(target) != columns(v.array) ||
      (target.elementType == kTypeStructure && !StructuresEqual(table, index, v.table, v.index)))
    Fail(kErrArrayMismatch);
}

// Assigns a whole dynamic array: an array value of the same shape is
// copied into its elements; a DYNARRAY OF CHAR takes a text's characters
// and as many elements.
void StoreDynArray(const TPSVarRef& r, const TPSValue& v) {
  uint8_t* at = Address(r, 22);
  TDynSlot slot = ReadDyn(at);
  if (!slot.block) Fail(kErrArrayNotAllocated);
  if (IsCharDynArray(r) && (v.type == kTypeString || v.type == kTypeChar)) {
    const std::string text = v.type == kTypeChar ? std::string(1, char(v.whole)) : v.text;
    if (text.empty()) Fail(kErrBoundsReversed);
    const int64_t high = int64_t(slot.low1) + int64_t(text.size()) - 1;
    if (high > 32767) Fail(kErrIndexOutOfRange);
    slot.block->bytes.assign(text.begin(), text.end());
    slot.high1 = int16_t(high);
    WriteDyn(at, slot);
    return;
  }
  TPSArrayDescriptor now = r.array;
  now.low1 = slot.low1;
  now.high1 = slot.high1;
  now.low2 = slot.low2;
  now.high2 = slot.high2;
  std::vector<uint8_t>& bytes = slot.block->bytes;
  CheckArrayFits(now, r.table, r.index, int64_t(bytes.size()), v);
  if (!bytes.empty()) std::memcpy(bytes.data(), v.text.data(), bytes.size());
}

TPSValue Load(const TPSVarRef& r) {
  TPSValue v;
  v.type = r.type;
  v.table = r.table;
  v.index = r.index;
  const uint8_t* p = Address(r, StorageSize(r));
  switch (r.type) {
    case kTypeInteger: { int16_t x; std::memcpy(&x, p, 2); v.whole = x; break; }
    case kTypeLongint:
    case kTypeHandle: { int32_t x; std::memcpy(&x, p, 4); v.whole = x; break; }
    case kTypeReal:
    case kTypeLength: std::memcpy(&v.real, p, 8); v.type = kTypeReal; break;
    case kTypeBoolean:
    case kTypeChar: v.whole = p[0]; break;
    case kTypeString: v.text = Pascal(p); break;
    case kTypePoint: std::memcpy(&v.vec[1], p, 8); std::memcpy(&v.vec[0], p + 8, 8); break;
    case kTypePoint3D:
    case kTypeVector: std::memcpy(v.vec, p, 24); break;
    case kTypeArray:
      v.array = r.array;
      v.text.assign(reinterpret_cast<const char*>(p), size_t(r.array.Count() * r.elementSize));
      break;
    case kTypeStructure:
      v.text.assign(reinterpret_cast<const char*>(p), size_t(StructureSize(r.table, r.index)));
      break;
    case kTypeDynArray: return LoadDynArray(r);
    default: Fail(kErrUnsupported);
  }
  return v;
}

void Store(const TPSVarRef& r, const TPSValue& v) {
  uint8_t* p = Address(r, StorageSize(r));
  auto needNumber = [&] {
    if (!(v.IsWhole() || v.type == kTypeReal || v.type == kTypeLength)) Fail(kErrArrayMismatch);
  };
  switch (r.type) {
    case kTypeInteger: {
      needNumber();
      const int16_t x = v.type == kTypeReal ? Clamp16(std::llround(v.real), true)
                                            : Clamp16(v.whole, v.type != kTypeInteger);
      std::memcpy(p, &x, 2);
      break;
    }
    case kTypeLongint: {
      needNumber();
      const int32_t x = v.type == kTypeReal ? RealToLong(v.real) : int32_t(uint32_t(uint64_t(v.whole)));
      std::memcpy(p, &x, 4);
      break;
    }
    case kTypeHandle: { const int32_t x = int32_t(v.whole); std::memcpy(p, &x, 4); break; }
    case kTypeReal:
    case kTypeLength: { needNumber(); const double x = v.AsReal(); std::memcpy(p, &x, 8); break; }
    case kTypeBoolean: p[0] = v.whole ? 1 : 0; break;
    case kTypeChar:
      p[0] = v.type == kTypeString ? (v.text.empty() ? 0 : uint8_t(v.text[0])) : uint8_t(v.whole);
      break;
    case kTypeString: {
      std::string s = v.type == kTypeChar ? std::string(1, char(v.whole)) : v.text;
      if (s.size() > 255) s.resize(255);
      p[0] = uint8_t(s.size());
      std::memcpy(p + 1, s.data(), s.size());
      break;
    }
    case kTypePoint: std::memcpy(p, &v.vec[1], 8); std::memcpy(p + 8, &v.vec[0], 8); break;
    case kTypePoint3D:
    case kTypeVector: std::memcpy(p, v.vec, 24); break;
    case kTypeArray: {
      const size_t n = size_t(r.array.Count() * r.elementSize);
      if (r.array.elementType == kTypeChar && !r.array.twoIndexes && (v.type == kTypeString || v.type == kTypeChar)) {
        // A text fills a character array from its first element, at most
        // as many characters as the array holds.
        const std::string text = v.type == kTypeChar ? std::string(1, char(v.whole)) : v.text;
        std::memcpy(p, text.data(), std::min(n, text.size()));
        break;
      }
      CheckArrayFits(r.array, r.table, r.index, int64_t(n), v);
      std::memcpy(p, v.text.data(), n);
      break;
    }
    case kTypeDynArray: StoreDynArray(r, v); break;
    case kTypeStructure: {
      const size_t n = size_t(StructureSize(r.table, r.index));
      if (v.type != kTypeStructure || v.text.size() != n) Fail(kErrArrayMismatch);
      std::memcpy(p, v.text.data(), n);
      break;
    }
    default: Fail(kErrUnsupported);
  }
}

// ---------------------------------------------------------------------------

// The routines that wait for the user (a point, a rectangle, a line, a
// tool): they pause the run.
bool IsInteractiveBuiltin(int16_t number) {
  return number == kBuiltinGetPt || number == kBuiltinGetRect || number == kBuiltinGetLine ||
         number == kBuiltinGetPtL || number == kBuiltinCallTool;
}

class InterpreterState;
// The built-in call in progress and its interpreter; a pause asked for by
// the built-in.
TBuiltinCallContext* gActiveCall = nullptr;
InterpreterState* gActiveInterpreter = nullptr;
bool gPauseRequested = false;
TInteractiveCompletion gPauseCompletion;

// One level of a paused run: a procedure's frame and the code position
// where its statements go on.
struct TRunLevel {
  std::unique_ptr<TFrame> frame;
  int32_t resume = 0;
  uint32_t line = 0;
};

// The values an expression works on, innermost operands on top.
using ValueStack = std::vector<TPSValue>;

// The state of one run: its global storage, call depth, value stack, the
// pause of an interactive built-in and the flags of the running routine.
class InterpreterState {
 public:
  explicit InterpreterState(TPSRoutine* main) : fMain(main) {
    if (main->globalTable) fGlobal.data.assign(size_t(std::max<int64_t>(main->globalTable->frameSize, 0)), 0);
  }

  // Runs a routine whose frame has been prepared, from a code position
  // (0: its start). When an interactive built-in pauses the run, every
  // level returns and fLevels holds where each goes on.
  void Execute(TFrame& frame, int32_t from = 0);
  void Bind(TPSRoutine* r, TFrame& frame, const std::vector<TPSValue>& args);
  TPSValue ResultOf(TPSRoutine* r, TFrame& frame);
  TFrame* StaticLinkFor(TPSRoutine* r, TFrame* from);
  // Finishes the interactive call that paused the run: its completion
  // gives the answer, then the VAR arguments are written back.
  void FinishPausedCall();
  TFrame fGlobal;
  int fDepth = 0;
  // Interactive built-ins are refused here: the run was started by native
  // code or inside another run's built-in call, and inside functions.
  bool fInteractiveForbidden = false;
  int fFunctionDepth = 0;
  // Set while the levels return after an interactive built-in paused the
  // run; the levels then gather innermost first.
  bool fPausing = false;
  std::vector<TRunLevel> fLevels;
  TBuiltinCallContext fPausedCall;
  TInteractiveCompletion fCompletion;

 private:
  struct TReader {
    const TPSByteBuffer* code = nullptr;
    TPSRoutine* routine = nullptr;
    int32_t pos = 0;
    TPSElement Peek() const {
      TPSElement e;
      int32_t at = pos;
      if (!DecodeElement(*code, at, e)) e.kind = tkEndOfText;
      return e;
    }
    TPSElement Next() {
      TPSElement e;
      if (!DecodeElement(*code, pos, e)) Fail(kErrBadCode);
      return e;
    }
  };

  const TPSToken& EntryOf(const TPSElement& e, TFrame& frame, TFrame** owner);
  TPSVarRef Reference(const TPSElement& e, TFrame& frame, TReader& rd, bool selectors = true);
  void Selectors(TPSVarRef& ref, TFrame& frame, TReader& rd);
  TPSValue Evaluate(TFrame& frame, TReader& rd);
  TPSValue Constant(const TPSElement& e, TReader& rd);
  void Apply(int16_t op, std::vector<TPSValue>& stack, size_t base);
  // The value stack, shared by nested evaluations (each works above its base).
  ValueStack fStack;
  TPSValue CallUser(const TPSElement& e, TFrame& frame, TReader& rd, bool function);
  TPSValue CallRoutine(TPSRoutine* r, TFrame* link, TFrame& frame, TReader& rd, bool function);
  TPSValue CallBuiltin(const TPSElement& e, TFrame& frame, TReader& rd, bool function);
  TPSValue CallBuiltinEntry(const TPSToken& entry, TFrame& frame, TReader& rd, bool function);
  // Procedural parameters: what an argument binds, and a call through one.
  TRoutineBinding RoutineArgument(const TPSElement& a, TFrame& frame);
  const TRoutineBinding& Binding(const TPSElement& e, TFrame& frame);
  TPSValue CallParam(const TPSElement& e, TFrame& frame, TReader& rd, bool function);
  void Allocate(TFrame& frame, TReader& rd);
  void PollBreak() {
    if (RunHooks().spinCursor) RunHooks().spinCursor(kSpinCursorEvery);
    if (++fPoll < 64) return;
    fPoll = 0;
    if (RunHooks().userBreak && RunHooks().userBreak()) Fail(kErrUserBreak);
  }

  TPSRoutine* fMain;
  int fPoll = 0;
};

TFrame* InterpreterState::StaticLinkFor(TPSRoutine* r, TFrame* from) {
  for (TFrame* f = from; f; f = f->up)
    if (f->routine == r->enclosing) return f;
  return nullptr;
}

const TPSToken& InterpreterState::EntryOf(const TPSElement& e, TFrame& frame, TFrame** owner) {
  const TPSSymbolTable* table = nullptr;
  TFrame* f = &frame;
  if (e.scope == kPredefinedScope) {
    table = &PredefinedTable();
    f = nullptr;
  } else {
    for (uint16_t i = 0; f && i < e.scope; ++i) f = f->up;
    if (f) {
      table = f->routine->table.get();
    } else {
      f = &fGlobal;
      table = fMain->globalTable;
    }
  }
  if (!table || e.entry < 0 || e.entry >= table->Count()) Fail(kErrBadCode);
  if (owner) *owner = f;
  return table->At(e.entry);
}

TPSVarRef InterpreterState::Reference(const TPSElement& e, TFrame& frame, TReader& rd, bool selectors) {
  TFrame* owner = nullptr;
  const TPSToken& entry = EntryOf(e, frame, &owner);
  TPSVarRef ref;
  if (!owner) Fail(kErrBadCode);
  if (entry.byReference) {
    auto it = owner->refs.find(e.entry);
    if (it == owner->refs.end()) Fail(kErrBadCode);
    ref = it->second;
  } else {
    const int64_t size = VariableSize(entry, nullptr);
    if (entry.poolOffset < 0 || entry.poolOffset + std::max<int64_t>(size, 0) > int64_t(owner->data.size()))
      Fail(kErrBadCode);
    ref.address = owner->data.data() + entry.poolOffset;
    ref.type = entry.type;
    if (entry.type == kTypeArray || entry.type == kTypeDynArray) {
      ref.array = TPSArrayDescriptor::From(entry);
      ref.elementSize = ElementSize(TPSTypeInfo::Of(entry));
    }
    ref.table = entry.descriptorTable;
    ref.index = entry.descriptorIndex;
  }
  if (selectors) Selectors(ref, frame, rd);
  return ref;
}

void InterpreterState::Selectors(TPSVarRef& ref, TFrame& frame, TReader& rd) {
  for (;;) {
    const TPSElement s = rd.Peek();
    // A selector applies only to a value that has parts; otherwise the
    // element belongs to what follows (an index list without its closing
    // bracket ends at the next selector of the outer variable).
    const bool arrays = ref.type == kTypeArray || ref.type == kTypeDynArray;
    const bool parts = arrays || ref.type == kTypeStructure || ref.type == kTypePoint || ref.type == kTypePoint3D ||
                       ref.type == kTypeVector || ref.type == kTypeColor;
    if (!parts) return;
    if (s.kind == tkConstOffset) {
      rd.Next();
      if (ref.type == kTypeStructure) {
        // A field: the first one of the structure type at that offset (a
        // nested structure comes before its own first field).
        const TPSSymbolTable* t = ref.table;
        if (!t || ref.index < 0 || ref.index >= t->Count()) Fail(kErrBadCode);
        int32_t f;
        std::memcpy(&f, t->At(ref.index).value, 4);
        int guard = 0;
        while (f > 0 && f < t->Count() && t->At(f).poolOffset != s.longValue && ++guard < 100000)
          f = t->At(f).nextField;
        if (f <= 0 || f >= t->Count()) Fail(kErrBadCode);
        const TPSToken& field = t->At(f);
        Advance(ref, field.poolOffset);
        ref.type = field.type;
        if (field.type == kTypeArray || field.type == kTypeDynArray) {
          ref.array = TPSArrayDescriptor::From(field);
          ref.elementSize = ElementSize(TPSTypeInfo::Of(field));
        }
        ref.table = field.descriptorTable;
        ref.index = field.descriptorIndex;
        continue;
      }
      // A precomputed element offset into an ARRAY.
      if (ref.type != kTypeArray) Fail(kErrBadCode);
      if (s.longValue < 0 || s.longValue + ref.elementSize > ref.array.Count() * ref.elementSize)
        Fail(kErrIndexOutOfRange);
      Advance(ref, s.longValue);
      ref.type = ref.array.elementType;
    } else if (s.kind == tkLeftBracket ||
               (s.kind == tkComponent && (ref.type == kTypeArray || ref.type == kTypeDynArray))) {
      rd.Next();
      const bool simple = s.kind == tkComponent;
      TPSArrayDescriptor d = ref.array;
      uint8_t* base = ref.address;
      TDynBlock* dynamic = nullptr;
      if (ref.type == kTypeDynArray) {
        const TDynSlot slot = ReadDyn(Address(ref, 22));
        dynamic = slot.block;
        if (!slot.block) Fail(kErrArrayNotAllocated);
        d.low1 = slot.low1, d.high1 = slot.high1, d.low2 = slot.low2, d.high2 = slot.high2;
        base = slot.block->bytes.data();
      } else if (ref.type != kTypeArray) {
        Fail(kErrBadCode);
      } else {
        base = Address(ref, ref.array.Count() * ref.elementSize);
      }
      // A general index is an expression; a simple one (after a component
      // element) is one constant or one plain variable.
      auto index = [&] {
        TPSValue v;
        if (simple) {
          const TPSElement x = rd.Next();
          if (x.kind == tkVariable || x.kind == tkValueParam)
            v = Load(Reference(x, frame, rd, false));
          else
            v = Constant(x, rd);
        } else {
          v = Evaluate(frame, rd);
        }
        if (v.type == kTypeReal) return int64_t(RealToLong(v.real));
        if (!v.IsWhole() && v.type != kTypeChar) Fail(kErrBadCode);
        return v.whole;
      };
      const int64_t i = index();
      int64_t number = i - d.low1;
      if (i < d.low1 || i > d.high1) Fail(kErrIndexOutOfRange);
      if (d.twoIndexes) {
        const int16_t k = rd.Peek().kind;
        if (k == tkComma || k == tkComponent) rd.Next();
        const int64_t j = index();
        if (j < d.low2 || j > d.high2) Fail(kErrIndexOutOfRange);
        number = number * (int64_t(d.high2) - d.low2 + 1) + (j - d.low2);
      }
      if (!simple && rd.Peek().kind == tkRightBracket) rd.Next();
      ref.address = base + number * ref.elementSize;
      if (dynamic) {
        ref.block = dynamic;
        ref.offset = number * ref.elementSize;
      } else if (ref.block) {
        ref.offset += number * ref.elementSize;
      }
      ref.type = d.elementType;
      if (ref.type == kTypeArray || ref.type == kTypeDynArray) Fail(kErrUnsupported);
    } else if (s.kind == tkComponent) {
      rd.Next();
      const TPSElement n = rd.Next();
      const int32_t at = n.kind == tkIntegerConst ? n.shortValue : n.longValue;
      if (ref.type == kTypeVector) {
        if (at < 1 || at > 3) Fail(kErrIndexOutOfRange);
        Advance(ref, (at - 1) * 8);
        ref.type = kTypeReal;
      } else if (ref.type == kTypePoint || ref.type == kTypePoint3D) {
        if (at < 0 || at > (ref.type == kTypePoint ? 8 : 16)) Fail(kErrIndexOutOfRange);
        Advance(ref, at);
        ref.type = kTypeReal;
      } else if (ref.type == kTypeColor) {
        if (at < 0 || at > 8) Fail(kErrIndexOutOfRange);
        Advance(ref, at);
        ref.type = kTypeLongint;
      } else {
        Fail(kErrBadCode);
      }
    } else {
      return;
    }
  }
}

TPSValue InterpreterState::Constant(const TPSElement& e, TReader& rd) {
  TPSValue v;
  switch (e.kind) {
    case tkIntegerConst: v.type = kTypeInteger; v.whole = e.shortValue; break;
    case tkLongintConst: v.type = kTypeLongint; v.whole = e.longValue; break;
    case tkRealConst:
    case tkDimensionConst:
    case tkAngleConst: v.type = kTypeReal; v.real = e.real; break;
    case tkCharConst: v.type = kTypeChar; v.whole = uint8_t(e.shortValue & 0xFF); break;
    case tkTrue: v = TPSValue::Bool(true); break;
    case tkFalse: v = TPSValue::Bool(false); break;
    case tkNil: v.type = kTypeHandle; v.whole = 0; break;
    case tkStringConst: {
      v.type = kTypeString;
      const TPSCode* code = rd.routine->code;
      if (!code || !code->stringPool) Fail(kErrBadCode);
      const TPSByteBuffer& pool = *code->stringPool;
      if (e.stringOffset >= 0) {
        if (e.stringOffset >= pool.Length() || e.stringOffset + 1 + pool.Data()[e.stringOffset] > pool.Length())
          Fail(kErrBadCode);
        v.text = Pascal(pool.Data() + e.stringOffset);
      } else {
        const int64_t at = -int64_t(e.stringOffset);
        if (e.stringLength < 0 || at + e.stringLength > pool.Length()) Fail(kErrBadCode);
        v.text.assign(reinterpret_cast<const char*>(pool.Data() + at), size_t(e.stringLength));
      }
      break;
    }
    default: Fail(kErrBadCode);
  }
  return v;
}

bool NearlyEqual(double a, double b);

// Stored values of one type compared as the language does: numbers
// exactly, points and vectors nearly, strings by their characters, arrays
// element by element and structures field by field.
bool StoredEqual(int16_t type, const TPSSymbolTable* table, int32_t index, const TPSArrayDescriptor& array,
                 const uint8_t* a, const uint8_t* b, int depth);

bool FieldsEqual(const TPSSymbolTable* t, int32_t index, const uint8_t* a, const uint8_t* b, int depth) {
  if (!t || index < 0 || index >= t->Count() || depth > 32) return false;
  int32_t f;
  std::memcpy(&f, t->At(index).value, 4);
  for (int guard = 0; f > 0 && f < t->Count() && guard < 100000; ++guard) {
    const TPSToken& field = t->At(f);
    if (!StoredEqual(field.type, field.descriptorTable, field.descriptorIndex, TPSArrayDescriptor::From(field),
                     a + field.poolOffset, b + field.poolOffset, depth + 1))
      return false;
    f = field.nextField;
  }
  return true;
}

bool StoredEqual(int16_t type, const TPSSymbolTable* table, int32_t index, const TPSArrayDescriptor& array,
                 const uint8_t* a, const uint8_t* b, int depth) {
  switch (type) {
    case kTypeReal:
    case kTypeLength: {
      double x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      return x == y;
    }
    case kTypePoint:
    case kTypePoint3D:
    case kTypeVector: {
      double x[3] = {}, y[3] = {};
      const size_t n = type == kTypePoint ? 16 : 24;
      std::memcpy(x, a, n);
      std::memcpy(y, b, n);
      return NearlyEqual(x[0], y[0]) && NearlyEqual(x[1], y[1]) && NearlyEqual(x[2], y[2]);
    }
    case kTypeString: return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
    case kTypeStructure: return FieldsEqual(table, index, a, b, depth);
    case kTypeArray: {
      TPSTypeInfo element;
      element.array = array;
      element.table = const_cast<TPSSymbolTable*>(table);
      element.index = index;
      const int64_t size = ElementSize(element);
      for (int64_t i = 0; i < array.Count(); ++i)
        if (!StoredEqual(array.elementType, table, index, TPSArrayDescriptor(), a + i * size, b + i * size, depth + 1))
          return false;
      return true;
    }
    default: {
      const int64_t n = ValueSize(type);
      return n <= 0 || std::memcmp(a, b, size_t(n)) == 0;
    }
  }
}

bool SameBounds(const TPSArrayDescriptor& a, const TPSArrayDescriptor& b) {
  const bool vectors = (a.elementType == kTypePoint3D || a.elementType == kTypeVector) &&
                       (b.elementType == kTypePoint3D || b.elementType == kTypeVector);
  return (a.elementType == b.elementType || vectors) && a.twoIndexes == b.twoIndexes && a.low1 == b.low1 &&
         a.high1 == b.high1 && (!a.twoIndexes || (a.low2 == b.low2 && a.high2 == b.high2));
}

// Whole arrays (same element type and bounds) and structures (same layout).
bool WholeValuesEqual(const TPSValue& l, const TPSValue& r) {
  const auto* a = reinterpret_cast<const uint8_t*>(l.text.data());
  const auto* b = reinterpret_cast<const uint8_t*>(r.text.data());
  if (l.text.size() != r.text.size()) return false;
  if (l.type == kTypeStructure)
    return StructuresEqual(l.table, l.index, r.table, r.index) && FieldsEqual(l.table, l.index, a, b, 0);
  if (!SameBounds(l.array, r.array)) return false;
  TPSArrayDescriptor whole = l.array;
  return StoredEqual(kTypeArray, l.table, l.index, whole, a, b, 0);
}

bool IsOperator(int16_t k) { return k >= tkGreaterEqual && k <= tkNot && k != tkUnaryPlus; }
bool IsConstantKind(int16_t k) {
  return k == tkIntegerConst || k == tkLongintConst || k == tkRealConst || k == tkDimensionConst ||
         k == tkAngleConst || k == tkCharConst || k == tkTrue || k == tkFalse || k == tkNil || k == tkStringConst;
}

bool NearlyEqual(double a, double b) {
  double bound = 1e-13;
  const double m = std::max(std::fabs(a), std::fabs(b));
  if (std::fabs(a) > bound && std::fabs(b) > bound) bound *= m;
  return std::fabs(a - b) <= bound;
}

void InterpreterState::Apply(int16_t op, std::vector<TPSValue>& stack, size_t base) {
  if (op == tkNegate || op == tkNot) {
    if (stack.size() <= base) Fail(kErrBadCode);
    TPSValue& v = stack.back();
    if (op == tkNot) {
      v.whole = v.whole ? 0 : 1;
    } else if (v.type == kTypeInteger) {
      v.whole = int16_t(uint16_t(-uint64_t(v.whole)));
    } else if (v.type == kTypeLongint) {
      v.whole = int32_t(uint32_t(-uint64_t(v.whole)));
    } else if (v.type == kTypeReal) {
      v.real = -v.real;
    } else {
      for (double& c : v.vec) c = -c;
    }
    return;
  }
  if (stack.size() < base + 2) Fail(kErrBadCode);
  TPSValue r = std::move(stack.back());
  stack.pop_back();
  TPSValue l = std::move(stack.back());
  stack.pop_back();
  TPSValue out;
  auto isStr = [](const TPSValue& v) { return v.type == kTypeString || v.type == kTypeChar; };
  auto str = [](const TPSValue& v) { return v.type == kTypeChar ? std::string(1, char(v.whole)) : v.text; };
  const bool numbers = (l.IsWhole() || l.type == kTypeReal) && (r.IsWhole() || r.type == kTypeReal);
  const bool real = numbers && (l.type == kTypeReal || r.type == kTypeReal);
  const bool bothInteger = l.type == kTypeInteger && r.type == kTypeInteger;
  auto wrap = [&](int64_t x) {
    TPSValue v;
    v.type = bothInteger ? kTypeInteger : kTypeLongint;
    v.whole = bothInteger ? int64_t(int16_t(uint16_t(uint64_t(x)))) : int64_t(int32_t(uint32_t(uint64_t(x))));
    return v;
  };
  switch (op) {
    case tkGreaterEqual: case tkLessEqual: case tkGreater: case tkLess: case tkNotEqual: case tkEqual: {
      int c = 0;
      bool eq = false;
      if (real) {
        const double a = l.AsReal(), b = r.AsReal();
        eq = NearlyEqual(a, b);
        c = eq ? 0 : (a < b ? -1 : 1);
      } else if (numbers || ((l.type == kTypeBoolean || l.type == kTypeHandle) && l.type == r.type) ||
                 (l.type == kTypeChar && r.type == kTypeChar)) {
        c = l.whole < r.whole ? -1 : l.whole > r.whole;
        eq = c == 0;
      } else if (isStr(l) && isStr(r)) {
        const std::string a = str(l), b = str(r);
        c = a.compare(b);
        c = c < 0 ? -1 : c > 0;
        eq = a == b;
      } else if (l.type == r.type && (l.type == kTypePoint || l.type == kTypePoint3D || l.type == kTypeVector)) {
        eq = NearlyEqual(l.vec[0], r.vec[0]) && NearlyEqual(l.vec[1], r.vec[1]) && NearlyEqual(l.vec[2], r.vec[2]);
        c = eq ? 0 : 1;
      } else if ((l.type == kTypeArray && r.type == kTypeArray) ||
                 (l.type == kTypeStructure && r.type == kTypeStructure)) {
        eq = WholeValuesEqual(l, r);
        c = eq ? 0 : 1;
      } else {
        Fail(kErrArrayMismatch);
      }
      bool b = false;
      switch (op) {
        case tkEqual: b = eq; break;
        case tkNotEqual: b = !eq; break;
        case tkGreater: b = c > 0; break;
        case tkLess: b = c < 0; break;
        case tkGreaterEqual: b = eq || c > 0; break;
        default: b = eq || c < 0; break;
      }
      stack.push_back(TPSValue::Bool(b));
      return;
    }
    case tkOr: case tkBar: stack.push_back(TPSValue::Bool(l.whole || r.whole)); return;
    case tkAnd: case tkAmpersand: stack.push_back(TPSValue::Bool(l.whole && r.whole)); return;
    case tkPlus:
      if (isStr(l) && isStr(r)) {
        out = TPSValue::String(str(l) + str(r));
      } else if (real) {
        out = TPSValue::Real(l.AsReal() + r.AsReal());
      } else if (numbers) {
        out = wrap(l.whole + r.whole);
      } else if (l.type == r.type && l.type != kTypeNone) {
        out = l;
        for (int i = 0; i < 3; ++i) out.vec[i] += r.vec[i];
      } else {
        Fail(kErrArrayMismatch);
      }
      break;
    case tkMinus:
      if (real) {
        out = TPSValue::Real(l.AsReal() - r.AsReal());
      } else if (numbers) {
        out = wrap(l.whole - r.whole);
      } else if (l.type == r.type && (l.type == kTypePoint || l.type == kTypePoint3D || l.type == kTypeVector)) {
        out = l;
        for (int i = 0; i < 3; ++i) out.vec[i] -= r.vec[i];
      } else {
        Fail(kErrArrayMismatch);
      }
      break;
    case tkStar:
      if (real) {
        out = TPSValue::Real(l.AsReal() * r.AsReal());
      } else if (numbers) {
        out = TPSValue::Long(int32_t(uint32_t(uint64_t(l.whole) * uint64_t(r.whole))));
      } else if (l.type == kTypeVector && r.type == kTypeVector) {
        out = l;
        out.vec[0] = l.vec[1] * r.vec[2] - l.vec[2] * r.vec[1];
        out.vec[1] = l.vec[2] * r.vec[0] - l.vec[0] * r.vec[2];
        out.vec[2] = l.vec[0] * r.vec[1] - l.vec[1] * r.vec[0];
      } else if (l.IsWhole() || l.type == kTypeReal) {
        out = r;
        for (double& c : out.vec) c *= l.AsReal();
      } else if (r.IsWhole() || r.type == kTypeReal) {
        out = l;
        for (double& c : out.vec) c *= r.AsReal();
      } else {
        Fail(kErrArrayMismatch);
      }
      break;
    case tkSlash:
      if (numbers) {
        if (r.AsReal() == 0) {
          ReportRuntimeWarning(kErrDivisionByZero);
          out = TPSValue::Real(0);
        } else {
          out = TPSValue::Real(l.AsReal() / r.AsReal());
        }
      } else if (r.IsWhole() || r.type == kTypeReal) {
        out = l;
        if (r.AsReal() == 0)
          ReportRuntimeWarning(kErrDivisionByZero);
        else
          for (double& c : out.vec) c /= r.AsReal();
      } else {
        Fail(kErrArrayMismatch);
      }
      break;
    case tkDiv:
    case tkMod: {
      if (!numbers) Fail(kErrArrayMismatch);
      const int64_t a = l.type == kTypeReal ? RealToLong(l.real) : l.whole;
      const int64_t b = r.type == kTypeReal ? RealToLong(r.real) : r.whole;
      if (b == 0) {
        ReportRuntimeWarning(kErrDivisionByZero);
        out = wrap(op == tkDiv ? 0 : a);
      } else {
        out = wrap(op == tkDiv ? a / b : a % b);
      }
      if (!bothInteger) out.type = kTypeLongint;
      break;
    }
    case tkPower: {
      if (!numbers) Fail(kErrArrayMismatch);
      const double p = std::pow(l.AsReal(), r.AsReal());
      if (!real && p >= -2147483648.0 && p <= 2147483647.0 && p == std::floor(p))
        out = TPSValue::Long(int64_t(p));
      else
        out = TPSValue::Real(p);
      break;
    }
    case tkDotProduct:
      out = TPSValue::Real(l.vec[0] * r.vec[0] + l.vec[1] * r.vec[1] + l.vec[2] * r.vec[2]);
      break;
    default: Fail(kErrBadCode);
  }
  stack.push_back(std::move(out));
}

TPSValue InterpreterState::Evaluate(TFrame& frame, TReader& rd) {
  ValueStack& stack = fStack;
  const size_t base = stack.size();
  // Values left above the base by an evaluation that failed are dropped.
  struct TDrop {
    std::vector<TPSValue>& s;
    size_t base;
    ~TDrop() { s.resize(base); }
  } drop{stack, base};
  for (;;) {
    const TPSElement e = rd.Peek();
    if (IsConstantKind(e.kind)) {
      rd.Next();
      stack.push_back(Constant(e, rd));
    } else if (e.kind == tkVariable || e.kind == tkValueParam) {
      rd.Next();
      const TPSVarRef ref = Reference(e, frame, rd);
      stack.push_back(Load(ref));
    } else if (e.kind == tkUserFunction) {
      rd.Next();
      stack.push_back(CallUser(e, frame, rd, true));
    } else if (e.kind == tkBuiltinFunction) {
      rd.Next();
      stack.push_back(CallBuiltin(e, frame, rd, true));
    } else if (e.kind == tkRoutineParam) {
      rd.Next();
      stack.push_back(CallParam(e, frame, rd, true));
    } else if (e.kind == tkOrElseTest || e.kind == tkAndThenTest) {
      rd.Next();
      if (stack.size() <= base) Fail(kErrBadCode);
      const bool decided = e.kind == tkOrElseTest ? stack.back().AsBool() : !stack.back().AsBool();
      if (decided) {
        // Pass over the right operand up to the matching closer.
        const int16_t closer = e.kind == tkOrElseTest ? tkBar : tkAmpersand;
        int nested = 0;
        for (;;) {
          const TPSElement s = rd.Next();
          if (s.kind == tkEndOfText) Fail(kErrBadCode);
          if (s.kind == e.kind) ++nested;
          if (s.kind == closer && nested-- == 0) break;
        }
      } else {
        // The closer combines the left operand with the right one.
      }
    } else if (IsOperator(e.kind)) {
      rd.Next();
      Apply(e.kind, stack, base);
    } else {
      break;
    }
  }
  if (stack.size() != base + 1) Fail(kErrBadCode);
  return std::move(stack.back());
}

void InterpreterState::Bind(TPSRoutine* r, TFrame& frame, const std::vector<TPSValue>& args) {
  const TPSSymbolTable& t = *r->table;
  for (int i = 0; i < int(args.size()) && i < t.Count(); ++i) {
    const TPSToken& formal = t.At(i);
    TPSVarRef ref;
    ref.address = frame.data.data() + formal.poolOffset;
    ref.type = formal.type;
    ref.table = formal.descriptorTable;
    ref.index = formal.descriptorIndex;
    if (formal.type == kTypeArray) {
      ref.array = TPSArrayDescriptor::From(formal);
      ref.elementSize = ElementSize(TPSTypeInfo::Of(formal));
    }
    if (formal.poolOffset < 0 || formal.poolOffset + VariableSize(formal, nullptr) > int64_t(frame.data.size()))
      Fail(kErrBadCode);
    Store(ref, args[size_t(i)]);
  }
}

TPSValue InterpreterState::ResultOf(TPSRoutine* r, TFrame& frame) {
  if (r->resultEntry < 0) return TPSValue();
  const TPSToken& entry = r->table->At(r->resultEntry);
  TPSVarRef ref;
  ref.address = frame.data.data() + entry.poolOffset;
  ref.type = entry.type;
  ref.table = entry.descriptorTable;
  ref.index = entry.descriptorIndex;
  if (entry.type == kTypeArray) {
    ref.array = TPSArrayDescriptor::From(entry);
    ref.elementSize = ElementSize(TPSTypeInfo::Of(entry));
  }
  return Load(ref);
}

// The native stack of the thread that started the outermost run; deep
// recursion ends with error 7 well before it runs out.
uintptr_t gStackBase = 0;
constexpr uintptr_t kMaxNativeStack = 3u << 20;

TPSValue InterpreterState::CallUser(const TPSElement& e, TFrame& frame, TReader& rd, bool function) {
  const TPSToken& entry = EntryOf(e, frame, nullptr);
  TPSRoutine* r = entry.Routine();
  if (!r || !r->table || !r->code) Fail(kErrRoutineNotReady, entry.Name());
  return CallRoutine(r, StaticLinkFor(r, &frame), frame, rd, function);
}

TRoutineBinding InterpreterState::RoutineArgument(const TPSElement& a, TFrame& frame) {
  TRoutineBinding b;
  switch (a.kind) {
    case tkUserProcedure:
    case tkUserFunction: {
      const TPSToken& entry = EntryOf(a, frame, nullptr);
      b.routine = entry.Routine();
      if (!b.routine) Fail(kErrRoutineNotReady, entry.Name());
      // Declared where the caller can see it: its enclosing routine's frame
      // is on the caller's chain.
      b.link = StaticLinkFor(b.routine, &frame);
      return b;
    }
    case tkBuiltinProcedure:
    case tkBuiltinFunction:
      b.builtin = true;
      b.entry = EntryOf(a, frame, nullptr);
      return b;
    case tkRoutineParam: return Binding(a, frame);
    default: Fail(kErrBadCode);
  }
}

const TRoutineBinding& InterpreterState::Binding(const TPSElement& e, TFrame& frame) {
  TFrame* owner = nullptr;
  EntryOf(e, frame, &owner);
  if (!owner) Fail(kErrBadCode);
  const auto it = owner->routines.find(e.entry);
  if (it == owner->routines.end()) Fail(kErrBadCode);
  return it->second;
}

TPSValue InterpreterState::CallParam(const TPSElement& e, TFrame& frame, TReader& rd, bool function) {
  const TRoutineBinding b = Binding(e, frame);
  if (b.builtin) return CallBuiltinEntry(b.entry, frame, rd, function);
  if (!b.routine || !b.routine->table || !b.routine->code) Fail(kErrRoutineNotReady, b.routine ? b.routine->Name() : "");
  return CallRoutine(b.routine, b.link, frame, rd, function);
}

TPSValue InterpreterState::CallRoutine(TPSRoutine* r, TFrame* link, TFrame& frame, TReader& rd, bool function) {
  const int count = std::min<int>(r->table->parameterCount, r->table->Count());
  auto callee = std::make_unique<TFrame>();
  callee->routine = r;
  callee->up = link;
  callee->data.assign(size_t(std::max<int64_t>(r->table->frameSize, 0)), 0);
  std::vector<TPSValue> values;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (rd.Peek().kind != tkComma) Fail(kErrBadCode);
      rd.Next();
    }
    const TPSToken& formal = r->table->At(i);
    if (formal.byReference) {
      const TPSElement v = rd.Next();
      if (v.kind != tkVariable && v.kind != tkValueParam) Fail(kErrBadCode);
      TPSVarRef ref = Reference(v, frame, rd);
      if (ref.type != formal.type && !(IsNumeric(ref.type) && IsNumeric(formal.type))) Fail(kErrArrayMismatch);
      callee->refs[i] = ref;
      values.push_back(TPSValue());
    } else if (formal.kind == tkRoutineParam) {
      callee->routines[i] = RoutineArgument(rd.Next(), frame);
      values.push_back(TPSValue());
    } else {
      values.push_back(Evaluate(frame, rd));
    }
  }
  if (count > 0 && rd.Peek().kind == tkRightParen) rd.Next();
  const uintptr_t here = reinterpret_cast<uintptr_t>(&values);
  if (fDepth >= kMaxScriptCallDepth || (gStackBase && gStackBase > here && gStackBase - here > kMaxNativeStack))
    Fail(kErrNoMemory, r->Name());
  // Value arguments are stored after all arguments were read, so that a
  // VAR parameter's slot is never written.
  for (int i = 0; i < count; ++i) {
    if (r->table->At(i).byReference || r->table->At(i).kind == tkRoutineParam) continue;
    const TPSToken& formal = r->table->At(i);
    TPSVarRef ref;
    ref.address = callee->data.data() + formal.poolOffset;
    ref.type = formal.type;
    ref.table = formal.descriptorTable;
    ref.index = formal.descriptorIndex;
    if (formal.type == kTypeArray) {
      ref.array = TPSArrayDescriptor::From(formal);
      ref.elementSize = ElementSize(TPSTypeInfo::Of(formal));
    }
    if (formal.poolOffset < 0 || formal.poolOffset + VariableSize(formal, nullptr) > int64_t(callee->data.size()))
      Fail(kErrBadCode);
    Store(ref, values[size_t(i)]);
  }
  const std::string callerName = gRun.routine;
  const uint32_t callerLine = gRun.line;
  ++fDepth;
  if (function) ++fFunctionDepth;
  Execute(*callee);
  if (function) --fFunctionDepth;
  --fDepth;
  gRun.routine = callerName;
  gRun.line = callerLine;
  if (fPausing) {
    // The callee's level was recorded as it returned; it keeps its frame.
    if (fLevels.empty() || fLevels.back().frame) Fail(kErrBadCode);
    fLevels.back().frame = std::move(callee);
    return TPSValue();
  }
  return function ? ResultOf(r, *callee) : TPSValue();
}

TPSValue InterpreterState::CallBuiltin(const TPSElement& e, TFrame& frame, TReader& rd, bool function) {
  return CallBuiltinEntry(EntryOf(e, frame, nullptr), frame, rd, function);
}

TPSValue InterpreterState::CallBuiltinEntry(const TPSToken& entry, TFrame& frame, TReader& rd, bool function) {
  TBuiltinCallContext call;
  call.routine = entry.Short();
  const TBuiltinRoutine routine = BuiltinRoutineFor(call.routine);
  const bool write = call.routine == kBuiltinWrite || call.routine == kBuiltinWriteLn ||
                     call.routine == kBuiltinWriteMac || call.routine == kBuiltinWriteLnMac;
  uint8_t params[10];
  std::memcpy(params, entry.value + 2, 10);
  int fixed = 0;
  while (fixed < 10 && params[fixed]) ++fixed;
  // Arguments: fixed lists by their type codes (variables for the VAR codes);
  // open lists (Write, Concat) up to their closing element. A Write
  // argument may carry a width and a precision after ':'.
  // A function with an empty list takes no arguments; only Concat among
  // the functions reads its list by its own rules.
  const bool open = params[0] == kUncheckedArguments || (fixed == 0 && (!function || call.routine == kBuiltinConcat));
  for (int i = 0;; ++i) {
    const TPSElement next = rd.Peek();
    if (open) {
      if (i == 0 && (next.kind == tkSemicolon || next.kind == tkRightParen || next.kind == tkEndOfText ||
                     next.kind == tkStatementMarker || next.kind == tkJump))
        break;
    } else if (i >= fixed) {
      break;
    }
    if (i > 0) {
      if (next.kind != tkComma) break;
      rd.Next();
    }
    const uint8_t code = open ? 0 : params[i];
    if (IsVarParameterCode(code)) {
      const TPSElement v = rd.Next();
      if (v.kind != tkVariable && v.kind != tkValueParam) Fail(kErrBadCode);
      call.varArgs.push_back(Reference(v, frame, rd));
      call.args.push_back(Load(call.varArgs.back()));
    } else {
      call.args.push_back(Evaluate(frame, rd));
      call.varArgs.push_back(TPSVarRef());
    }
    if (write) {
      // Width and precision ride along as two more numbers per argument.
      TPSValue& arg = call.args.back();
      int64_t width = -1, digits = -1;
      if (rd.Peek().kind == tkColon) {
        rd.Next();
        width = Evaluate(frame, rd).whole;
        if (rd.Peek().kind == tkColon) {
          rd.Next();
          digits = Evaluate(frame, rd).whole;
        }
      }
      arg.array.low1 = int16_t(std::clamp<int64_t>(width, -1, 255));
      arg.array.high1 = int16_t(std::clamp<int64_t>(digits, -1, 255));
    }
    if (open && rd.Peek().kind != tkComma) break;
  }
  // The closing parenthesis after an argument list; one that follows a call
  // without arguments belongs to the enclosing call.
  if ((open || fixed > 0) && rd.Peek().kind == tkRightParen) rd.Next();
  if (!routine) {
    // A routine number without a case: nothing runs, the arguments are
    // passed over and the run stops with an error naming the routine.
    Fail(kErrNoSuchBuiltin, entry.Name());
  }
  if (IsInteractiveBuiltin(call.routine)) {
    // A run can pause only where it can be rebuilt: at a statement of a
    // procedure that the run itself entered.
    if (fInteractiveForbidden) Fail(kErrInteractiveForbidden, entry.Name());
    if (fFunctionDepth > 0 || function) Fail(kErrInteractiveInFunction, entry.Name());
  }
  TBuiltinCallContext* const outerCall = gActiveCall;
  InterpreterState* const outerInterpreter = gActiveInterpreter;
  gActiveCall = &call;
  gActiveInterpreter = this;
  routine(call);
  gActiveCall = outerCall;
  gActiveInterpreter = outerInterpreter;
  if (gRun.stop) throw TScriptStop();
  if (gPauseRequested && function) {
    gPauseRequested = false;
    gPauseCompletion = nullptr;
    Fail(kErrInteractiveInFunction, entry.Name());
  }
  if (gPauseRequested) {
    // The built-in waits for the user: the call is finished when the run
    // resumes; every level returns now.
    gPauseRequested = false;
    fCompletion = std::move(gPauseCompletion);
    gPauseCompletion = nullptr;
    fPausedCall = std::move(call);
    fPausing = true;
    return TPSValue();
  }
  for (size_t i = 0; i < call.varArgs.size(); ++i)
    if (IsVarArgument(call.varArgs[i])) Store(call.varArgs[i], call.args[i]);
  if (function && !call.hasResult) Fail(kErrBadCode, entry.Name());
  return call.result;
}

// Moves the rows of a two-dimensional array's elements when its column
// count changes, so that every element (i, j) that exists before and after
// keeps its value; with zero-fill, the new places are cleared. The block
// holds at least the larger of the two layouts.
void RearrangeRows(uint8_t* data, int64_t oldRows, int64_t oldColumns, int64_t newRows, int64_t newColumns,
                   int64_t elementSize, bool zeroFill) {
  const int64_t oldLength = elementSize * oldColumns;
  const int64_t newLength = elementSize * newColumns;
  const int64_t kept = std::min(oldRows, newRows);
  if (newLength < oldLength) {
    for (int64_t k = 1; k < kept; ++k) std::memmove(data + k * newLength, data + k * oldLength, size_t(newLength));
    if (zeroFill) std::memset(data + kept * newLength, 0, size_t((newRows - kept) * newLength));
    return;
  }
  for (int64_t k = kept - 1; k >= 0; --k) {
    std::memmove(data + k * newLength, data + k * oldLength, size_t(oldLength));
    std::memset(data + k * newLength + oldLength, 0, size_t(newLength - oldLength));
  }
  if (zeroFill) std::memset(data + kept * newLength, 0, size_t((newRows - kept) * newLength));
}

void InterpreterState::Allocate(TFrame& frame, TReader& rd) {
  const TPSElement v = rd.Next();
  if (v.kind != tkVariable && v.kind != tkValueParam) Fail(kErrBadCode);
  TFrame* owner = nullptr;
  const TPSToken& entry = EntryOf(v, frame, &owner);
  if (entry.type != kTypeDynArray || entry.byReference) Fail(kErrBadCode);
  if (entry.poolOffset < 0 || entry.poolOffset + 22 > int64_t(owner->data.size())) Fail(kErrBadCode);
  uint8_t* slotAt = owner->data.data() + entry.poolOffset;
  const TPSArrayDescriptor d = TPSArrayDescriptor::From(entry);
  const int64_t elementSize = ElementSize(TPSTypeInfo::Of(entry));
  if (rd.Next().kind != tkLeftBracket) Fail(kErrBadCode);
  auto bound = [&] {
    const TPSValue b = Evaluate(frame, rd);
    const int64_t x = b.type == kTypeReal ? RealToLong(b.real) : b.whole;
    if (x < -32768 || x > 32767) Fail(kErrIndexOutOfRange);
    return int16_t(x);
  };
  TDynSlot slot = ReadDyn(slotAt);
  TDynSlot next = slot;
  next.low1 = bound();
  if (rd.Next().kind != tkRange) Fail(kErrBadCode);
  next.high1 = bound();
  if (next.high1 < next.low1) Fail(kErrBoundsReversed);
  next.low2 = next.high2 = 0;
  if (rd.Peek().kind == tkComma) {
    rd.Next();
    if (!d.twoIndexes) Fail(kErrArrayMismatch);
    next.low2 = bound();
    if (rd.Next().kind != tkRange) Fail(kErrBadCode);
    next.high2 = bound();
    if (next.high2 < next.low2) Fail(kErrBoundsReversed);
  } else if (d.twoIndexes) {
    Fail(kErrArrayMismatch);
  }
  if (rd.Peek().kind == tkRightBracket) rd.Next();
  const int64_t count = (int64_t(next.high1) - next.low1 + 1) * (d.twoIndexes ? int64_t(next.high2) - next.low2 + 1 : 1);
  const int64_t bytes = count * elementSize;
  // Growing that fails keeps the old block and the old bounds.
  if (bytes > kMaxDynamicArrayBytes) Fail(kErrArrayNoMemory, entry.Name());
  const int64_t oldRows = int64_t(slot.high1) - slot.low1 + 1;
  const int64_t newRows = int64_t(next.high1) - next.low1 + 1;
  const int64_t oldColumns = d.twoIndexes ? int64_t(slot.high2) - slot.low2 + 1 : 1;
  const int64_t newColumns = d.twoIndexes ? int64_t(next.high2) - next.low2 + 1 : 1;
  if (slot.block) {
    // At most one warning that elements are lost; else one for each index
    // whose low bound moved (elements keep their places, not their indexes).
    const std::vector<uint8_t>& old = slot.block->bytes;
    bool lost = newRows < oldRows &&
                (d.twoIndexes || std::any_of(old.begin() + std::min<int64_t>(bytes, int64_t(old.size())), old.end(),
                                             [](uint8_t b) { return b != 0; }));
    if (lost) ReportRuntimeWarning(kWarnElementsLost, entry.Name());
    else if (next.low1 != slot.low1) ReportRuntimeWarning(kWarnLowBoundMoved, entry.Name());
    if (d.twoIndexes) {
      if (newColumns < oldColumns) {
        if (!lost) ReportRuntimeWarning(kWarnElementsLost, entry.Name());
        lost = true;
      } else if (next.low2 != slot.low2) {
        ReportRuntimeWarning(kWarnSecondLowBoundMoved, entry.Name());
      }
    }
  }
  const bool rearrange = slot.block && d.twoIndexes && newColumns != oldColumns;
  try {
    if (!slot.block) {
      owner->blocks.push_back(std::make_unique<TDynBlock>());
      next.block = owner->blocks.back().get();
    }
    std::vector<uint8_t>& b = next.block->bytes;
    if (bytes < int64_t(b.size())) {
      // Shrinking: the rows move into place first.
      if (rearrange) RearrangeRows(b.data(), oldRows, oldColumns, newRows, newColumns, elementSize, false);
      b.resize(size_t(bytes));
    } else {
      b.resize(size_t(bytes), 0);
      if (rearrange) RearrangeRows(b.data(), oldRows, oldColumns, newRows, newColumns, elementSize, true);
    }
  } catch (const std::bad_alloc&) {
    Fail(kErrArrayNoMemory, entry.Name());
  }
  WriteDyn(slotAt, next);
}

void InterpreterState::FinishPausedCall() {
  TBuiltinCallContext call = std::move(fPausedCall);
  fPausedCall = TBuiltinCallContext();
  TInteractiveCompletion completion = std::move(fCompletion);
  fCompletion = nullptr;
  if (completion) completion(call);
  if (gRun.stop) throw TScriptStop();
  for (size_t i = 0; i < call.varArgs.size() && i < call.args.size(); ++i)
    if (IsVarArgument(call.varArgs[i])) Store(call.varArgs[i], call.args[i]);
}

void InterpreterState::Execute(TFrame& frame, int32_t from) {
  TPSRoutine* r = frame.routine;
  TReader rd;
  rd.code = &r->code->code;
  rd.routine = r;
  if (from < 0 || from > rd.code->Length()) Fail(kErrBadCode);
  rd.pos = from;
  gRun.routine = r->Name();
  auto paused = [&] {
    if (!fPausing) return false;
    TRunLevel level;
    level.resume = rd.pos;
    level.line = gRun.line;
    fLevels.push_back(std::move(level));
    return true;
  };
  for (;;) {
    const TPSElement e = rd.Next();
    switch (e.kind) {
      case tkStatementMarker:
        gRun.line = e.line;
        PollBreak();
        break;
      case tkSemicolon:
      case tkLabelDef:
        break;
      case tkEndOfText:
        return;
      case tkVariable:
      case tkValueParam: {
        const TPSVarRef target = Reference(e, frame, rd);
        const TPSElement op = rd.Next();
        if (op.kind != tkAssign && op.kind != tkSimpleAssign) Fail(kErrBadCode);
        Store(target, Evaluate(frame, rd));
        break;
      }
      case tkIf: {
        const TPSValue c = Evaluate(frame, rd);
        const TPSElement j = rd.Next();
        if (j.kind != tkJump) Fail(kErrBadCode);
        if (!c.AsBool()) {
          if (j.longValue <= j.offset) PollBreak();
          rd.pos = j.longValue;
        }
        break;
      }
      case tkJump:
        if (e.longValue <= e.offset) PollBreak();
        rd.pos = e.longValue;
        break;
      case tkForTo:
      case tkForDownto: {
        TPSVarRef counter;
        {
          TPSElement ref = e;
          ref.kind = tkVariable;
          TFrame* owner = nullptr;
          const TPSToken& entry = EntryOf(ref, frame, &owner);
          if (entry.byReference) {
            counter = owner->refs.at(ref.entry);
          } else {
            counter.address = owner->data.data() + entry.poolOffset;
            counter.type = entry.type;
          }
        }
        const TPSElement limitRef = rd.Next();
        if (limitRef.kind != tkVariable) Fail(kErrBadCode);
        const TPSValue limit = Load(Reference(limitRef, frame, rd));
        TPSValue value = Load(counter);
        const bool more = e.kind == tkForTo ? value.whole < limit.whole : value.whole > limit.whole;
        if (more) {
          // Compared before stepping, so a CHAR or INTEGER counter at the
          // end of its range never wraps.
          value.whole += e.kind == tkForTo ? 1 : -1;
          Store(counter, value);
          PollBreak();
          rd.pos = e.longValue;
        }
        break;
      }
      case tkUserProcedure:
        CallUser(e, frame, rd, false);
        gRun.routine = r->Name();
        if (paused()) return;
        break;
      case tkBuiltinProcedure:
        CallBuiltin(e, frame, rd, false);
        if (paused()) return;
        break;
      case tkRoutineParam:
        CallParam(e, frame, rd, false);
        gRun.routine = r->Name();
        if (paused()) return;
        break;
      case tkGoto: {
        if (!r->code->labels) Fail(kErrBadCode);
        int32_t to = -1;
        for (const TPSLabelEntry& l : *r->code->labels)
          if (l.number == e.longValue) to = l.codeOffset;
        if (to < 0) Fail(kErrBadCode);
        if (to <= e.offset) PollBreak();
        rd.pos = to;
        break;
      }
      case tkAllocate:
        Allocate(frame, rd);
        break;
      default:
        Fail(kErrBadCode);
    }
  }
}

// Nested runs share one error state; the outermost run resets it.
struct TRunBracket {
  TRunBracket() { EnterScriptRunDepth(); }
  ~TRunBracket() { LeaveScriptRunDepth(); }
};

}  // namespace

void EnterScriptRunDepth() {
  if (gRunDepth++ == 0) {
    gRun = TRunErrors();
    int marker = 0;
    gStackBase = reinterpret_cast<uintptr_t>(&marker);
    gSavedRunning = gScriptRunning;
  }
  gScriptRunning = true;
  ScriptRunState().runActive = true;
  if (RunHooks().enterRun) RunHooks().enterRun();
}

void LeaveScriptRunDepth() {
  if (gRunDepth == 0) return;
  if (RunHooks().leaveRun) RunHooks().leaveRun();
  if (--gRunDepth == 0) {
    ScriptRunState().runActive = false;
    gScriptRunning = gSavedRunning;
    gStackBase = 0;
  }
}

int ScriptRunDepth() { return gRunDepth; }

namespace {

// A run of a main routine, or a call of a script routine from native code:
// its interpreter state and the levels still to run, innermost first (the
// main routine's last). A paused run keeps both until it is resumed.
struct CPascalRuntime {
  virtual ~CPascalRuntime() = default;
  CPascalRuntime* below = nullptr;  // the runtime this one runs inside
  TPSRoutine* routine = nullptr;
  int32_t status = 0;  // the routine's status before the run
  std::unique_ptr<InterpreterState> interpreter;
  std::vector<TRunLevel> levels;
};

// The runtimes executing statements now, innermost on top (a run started
// inside a built-in call of another cannot pause), and the paused runs, of
// which the last one paused resumes first.
struct CPascalRuntimeStack {
  virtual ~CPascalRuntimeStack() = default;
  CPascalRuntime* top = nullptr;
  int32_t count = 0;
  std::vector<std::unique_ptr<CPascalRuntime>> paused;

  void PushRuntime(CPascalRuntime& runtime) {
    runtime.below = top;
    top = &runtime;
    ++count;
  }
  void PopRuntime() {
    if (!top) return;
    top = top->below;
    --count;
  }
};

CPascalRuntimeStack& RuntimeStack() {
  static CPascalRuntimeStack stack;
  return stack;
}

std::vector<std::unique_ptr<CPascalRuntime>>& PausedRuns() { return RuntimeStack().paused; }

// Runs the levels from the innermost outwards, each from where it goes on.
// True when an interactive built-in paused the run again: the levels then
// hold the new pause, the outer levels not yet run kept after it.
bool ContinueRun(CPascalRuntime& run) {
  InterpreterState& in = *run.interpreter;
  while (!run.levels.empty()) {
    TRunLevel level = std::move(run.levels.front());
    run.levels.erase(run.levels.begin());
    in.fDepth = int(run.levels.size());
    gRun.line = level.line;
    in.Execute(*level.frame, level.resume);
    if (in.fPausing) {
      in.fPausing = false;
      if (in.fLevels.empty() || in.fLevels.back().frame) Fail(kErrBadCode);
      in.fLevels.back().frame = std::move(level.frame);
      for (TRunLevel& outer : run.levels) in.fLevels.push_back(std::move(outer));
      run.levels = std::move(in.fLevels);
      in.fLevels.clear();
      return true;
    }
  }
  return false;
}

// Starts or resumes a run inside the run bracket. Answers true when it had
// no run-time error; `paused` tells whether it waits for the user again.
bool DriveRun(CPascalRuntime& run, bool& paused) {
  paused = false;
  TRunBracket bracket;
  const int errorsBefore = gRun.errors;
  const int warningsBefore = gRun.warnings;
  const bool stopBefore = gRun.stop;
  gRun.stop = false;
  RuntimeStack().PushRuntime(run);
  TPSRoutine* const routine = run.routine;
  // A mark of the last run is cleared when the routine runs again.
  if (run.status == kRoutineEndedWithError || run.status == kRoutineRanWithWarnings) run.status = kRoutineReady;
  try {
    if (!run.interpreter) {
      if (!routine->code || !routine->table || run.status == kRoutineRunning || run.status == kRoutineSuspended)
        Fail(kErrRoutineNotReady, routine->Name());
      run.interpreter = std::make_unique<InterpreterState>(routine);
      run.interpreter->fInteractiveForbidden = RuntimeStack().count > 1;
      TRunLevel main;
      main.frame = std::make_unique<TFrame>();
      main.frame->routine = routine;
      main.frame->data.assign(size_t(std::max<int64_t>(routine->table->frameSize, 0)), 0);
      run.levels.push_back(std::move(main));
      routine->state = kRoutineRunning;
    } else {
      routine->state = kRoutineRunning;
      run.interpreter->FinishPausedCall();
    }
    paused = ContinueRun(run);
  } catch (const TScriptStop&) {
    paused = false;
  } catch (const std::bad_alloc&) {
    paused = false;
    gRun.stop = false;
    ReportRuntimeError(kErrNoMemory);
  }
  RuntimeStack().PopRuntime();
  const bool ok = gRun.errors == errorsBefore;
  if (routine->state == kRoutineRunning) {
    if (paused)
      routine->state = kRoutineSuspended;
    else if (!ok && run.status == kRoutineReady)
      routine->state = kRoutineEndedWithError;
    else if (gRun.warnings != warningsBefore && run.status == kRoutineReady)
      routine->state = kRoutineRanWithWarnings;
    else
      routine->state = run.status;
  }
  gRun.stop = stopBefore || !ok;
  if (gRunDepth > 1) gRun.stop = stopBefore;
  return ok;
}

// A run that went to its end (or stopped): its completion callbacks run and
// the routine is released when it asks to be.
void EndRun(std::unique_ptr<CPascalRuntime> run) {
  TPSRoutine* const routine = run->routine;
  run.reset();
  std::vector<std::function<void()>> callbacks;
  callbacks.swap(routine->completionCallbacks);
  for (auto& f : callbacks)
    if (f) f();
  if (routine->releaseAfterRun) delete routine;
}

}  // namespace

bool RunScriptRoutine(TPSRoutine* routine) {
  if (!routine) return false;
  auto run = std::make_unique<CPascalRuntime>();
  run->routine = routine;
  run->status = routine->state;
  bool paused = false;
  const bool ok = DriveRun(*run, paused);
  if (paused)
    PausedRuns().push_back(std::move(run));
  else
    EndRun(std::move(run));
  return ok;
}

bool SuspendForInteractiveInput(TInteractiveCompletion completion) {
  if (!gActiveCall || !gActiveInterpreter || gPauseRequested) return false;
  if (gActiveInterpreter->fInteractiveForbidden || gActiveInterpreter->fFunctionDepth > 0) return false;
  gPauseRequested = true;
  gPauseCompletion = std::move(completion);
  return true;
}

bool ResumeSuspendedScript() {
  if (PausedRuns().empty()) return false;
  std::unique_ptr<CPascalRuntime> run = std::move(PausedRuns().back());
  PausedRuns().pop_back();
  bool paused = false;
  DriveRun(*run, paused);
  if (paused)
    PausedRuns().push_back(std::move(run));
  else
    EndRun(std::move(run));
  return true;
}

int SuspendedScriptCount() { return int(PausedRuns().size()); }

bool CallScriptRoutine(TPSRoutine* main, const std::string& name, const std::vector<TPSValue>& args,
                       TPSValue* result) {
  if (!main || !main->table) return false;
  TPSRoutine* r = nullptr;
  TPSToken key;
  std::string upper = name;
  for (char& ch : upper) ch = char(UpperMacRoman(uint8_t(ch)));
  key.SetName(upper);
  if (main->Name() == key.Name()) {
    r = main;
  } else {
    const int32_t i = main->table->Find(key.name);
    if (i >= 0 && (main->table->At(i).kind == tkUserFunction || main->table->At(i).kind == tkUserProcedure))
      r = main->table->At(i).Routine();
  }
  if (!r || !r->code || !r->table) return false;
  TRunBracket bracket;
  const int errorsBefore = gRun.errors;
  const bool stopBefore = gRun.stop;
  gRun.stop = false;
  bool ok = false;
  CPascalRuntime runtime;
  runtime.routine = r;
  RuntimeStack().PushRuntime(runtime);
  try {
    const int count = std::min<int>(r->table->parameterCount, r->table->Count());
    if (int(args.size()) != count) Fail(162, r->Name());
    for (int i = 0; i < count; ++i)
      if (r->table->At(i).byReference || r->table->At(i).kind == tkRoutineParam) Fail(162, r->Name());
    runtime.interpreter = std::make_unique<InterpreterState>(main);
    InterpreterState& interpreter = *runtime.interpreter;
    interpreter.fInteractiveForbidden = true;
    TFrame mainFrame;
    mainFrame.routine = main;
    mainFrame.data.assign(size_t(std::max<int64_t>(main->table->frameSize, 0)), 0);
    TFrame frame;
    frame.routine = r;
    frame.up = r == main ? nullptr : &mainFrame;
    frame.data.assign(size_t(std::max<int64_t>(r->table->frameSize, 0)), 0);
    interpreter.Bind(r, frame, args);
    interpreter.Execute(frame);
    if (result) *result = interpreter.ResultOf(r, frame);
    ok = gRun.errors == errorsBefore;
  } catch (const TScriptStop&) {
  } catch (const std::bad_alloc&) {
    gRun.stop = false;
    ReportRuntimeError(kErrNoMemory);
  }
  RuntimeStack().PopRuntime();
  gRun.stop = stopBefore;
  return ok;
}

namespace {
bool StartRun(TPSRoutine* routine, int, const TPSParameterFormat*, const void*) {
  RunScriptRoutine(routine);
  return true;
}

// A routine deleted while a run of it waits: the run is dropped unfinished
// (its frames go; its completion callbacks never run).
void DropPausedRunsOf(TPSRoutine* routine) {
  auto& runs = PausedRuns();
  for (auto it = runs.begin(); it != runs.end();)
    it = (*it)->routine == routine ? runs.erase(it) : it + 1;
}
}  // namespace

void InstallScriptInterpreter() {
  ScriptHooks().startRun = StartRun;
  ScriptHooks().routineDeleted = DropPausedRunsOf;
  // Warnings of the built-in routines appear with the run's own.
  gScriptWarningHook = [](int16_t code) { ReportRuntimeWarning(code); };
}
