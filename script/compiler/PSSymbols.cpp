#include "script/compiler/PSSymbols.h"

#include "script/compiler/PSCompiler.h"

#include <algorithm>

TPSSymbolTable::TPSSymbolTable(const TPSSymbolTable& other)
    : frameSize(other.frameSize),
      parameterCount(other.parameterCount),
      fEntries(other.fEntries),
      fByName(other.fByName),
      fOwns(false) {}

TPSSymbolTable::~TPSSymbolTable() {
  if (!fOwns) return;
  for (TPSToken& e : fEntries)
    if ((e.kind == tkUserProcedure || e.kind == tkUserFunction) && e.type >= 44) delete e.Routine();
}

void TPSSymbolTable::Index(int32_t i) {
  const TPSToken& e = fEntries[size_t(i)];
  fByName[std::string(reinterpret_cast<const char*>(e.name + 1), e.name[0])].push_back(i);
}

int32_t TPSSymbolTable::Append(const TPSToken& entry) {
  fEntries.push_back(entry);
  const int32_t i = int32_t(fEntries.size()) - 1;
  Index(i);
  return i;
}

int32_t TPSSymbolTable::Find(const unsigned char* name) const {
  auto it = fByName.find(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  if (it == fByName.end()) return -1;
  for (int32_t i : it->second) {
    const TPSToken& e = fEntries[size_t(i)];
    // The index is by the name entered; an entry renamed since is checked.
    if (e.kind != tkDeclaredName && std::memcmp(e.name, name, size_t(name[0]) + 1) == 0) return i;
  }
  return -1;
}

namespace {
bool NameLess(const unsigned char* a, const unsigned char* b) {
  const int n = std::min(a[0], b[0]);
  const int c = std::memcmp(a + 1, b + 1, size_t(n));
  return c < 0 || (c == 0 && a[0] < b[0]);
}
}  // namespace

void TPSSymbolTable::SortByName() {
  std::stable_sort(fEntries.begin(), fEntries.end(),
                   [](const TPSToken& a, const TPSToken& b) { return NameLess(a.name, b.name); });
  fEntries.shrink_to_fit();
  fByName.clear();
  for (int32_t i = 0; i < int32_t(fEntries.size()); ++i) Index(i);
}

int32_t TPSSymbolTable::BinarySearch(const unsigned char* name, int nameLevel) const {
  auto it = std::lower_bound(fEntries.begin(), fEntries.end(), name,
                             [](const TPSToken& e, const unsigned char* n) { return NameLess(e.name, n); });
  if (it == fEntries.end() || std::memcmp(it->name, name, size_t(name[0]) + 1) != 0) return -1;
  if (it->availability != 1 && nameLevel >= 10) return -1;
  return int32_t(it - fEntries.begin());
}

void TPSSymbolTable::ClearEntry(int32_t i) {
  TPSToken& e = fEntries[size_t(i)];
  e.SetRoutine(nullptr);
  e.kind = tkDeclaredName;  // no longer found, and not released with the table
}

int32_t AddToStackFrame(TPSSymbolTable& table, int64_t size, bool& overflow) {
  overflow = false;
  if (size < 0) size = 0;
  size += size & 1;
  if (table.frameSize + size > INT32_MAX) {
    overflow = true;
    return 0;
  }
  const int32_t at = int32_t(table.frameSize);
  table.frameSize += size;
  return at;
}

TPSRoutine::TPSRoutine(TPSRoutine* enclosingRoutine)
    : table(std::make_unique<TPSSymbolTable>()), enclosing(enclosingRoutine), code(new TPSCode) {}

TPSRoutine::TPSRoutine(const TPSRoutine& other) { CopyFrom(other); }

TPSRoutine& TPSRoutine::operator=(const TPSRoutine& other) {
  if (this != &other) {
    Release();
    CopyFrom(other);
  }
  return *this;
}

TPSRoutine::~TPSRoutine() {
  if (ScriptHooks().routineDeleted) ScriptHooks().routineDeleted(this);
  Release();
}

void TPSRoutine::SetName(const std::string& s) {
  const size_t n = std::min<size_t>(s.size(), 21);
  name[0] = uint8_t(n);
  std::memcpy(name + 1, s.data(), n);
}

void TPSRoutine::Release() {
  ReleaseCode(code);
  code = nullptr;
  table.reset();
  if (!borrowsGlobalTable) delete globalTable;
  globalTable = nullptr;
  listing.reset();
  completionCallbacks.clear();
  runList.reset();
}

void TPSRoutine::CopyFrom(const TPSRoutine& other) {
  state = other.state == kRoutineRunning ? kRoutineReady : other.state;
  reserved = 0;
  releaseAfterRun = 0;
  borrowsGlobalTable = other.borrowsGlobalTable;
  // The copy's tables do not own the routines their entries name: those stay
  // with the routine that was copied.
  table = other.table ? std::make_unique<TPSSymbolTable>(*other.table) : nullptr;
  globalTable = other.globalTable ? new TPSSymbolTable(*other.globalTable) : nullptr;
  borrowsGlobalTable = 0;
  enclosing = other.enclosing;
  code = other.code;
  if (code) ++code->references;
  resultEntry = other.resultEntry;
  std::memcpy(name, other.name, sizeof name);
  listing = other.listing ? std::make_unique<TPSByteBuffer>(*other.listing) : nullptr;
  completionCallbacks = other.completionCallbacks;
  runList = other.runList;
}

TPSSymbolTable& PredefinedTable() {
  static TPSSymbolTable table(false);
  return table;
}
