#include "model/support/ObjectNames.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/PascalStrings.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoSystem.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int32_t kMaxNameCounter = 999999999;
constexpr unsigned kMaxSuffixDigits = 9;
// Undo option that a viewport's renaming lifts for the time of the call.
constexpr int kViewportRenameUndoOption = 34;

int DigitCount(int32_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

bool TakenInNameTable(const void*, ConstStr255Param candidate, void*) { return NameTableContains(candidate); }

bool IsNoName(const PStr63& name) { return name.IsEmpty() || (name.Length() == 1 && name[1] == ' '); }

void RecordName(ConstStr255Param name, int32_t r, short flag) {
  std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoRefNamePrimitive(name, r, flag));
  if (!p) SetMemErrorFlag();
  AddUndoPrimitive(std::move(p));
}

}  // namespace

int32_t AssignObjectRefNumber(ObjectHandle object) {
  NodeRecord* n = NodeOf(object);
  if (!n || n->fType == kEndNode) return 0;
  if (!EnsureDocumentNameTables(gCurrentDrawing)) return 0;
  if (n->fRefNumber != 0 && RefNumberToHandle(n->fRefNumber) == object) return n->fRefNumber;
  const int32_t r = FindFreeRefNumber();
  if (r == 0) return 0;
  SetRefTableSlot(r, object);
  return r;
}

int32_t GetObjectRefNumber(ObjectHandle object) {
  NodeRecord* n = NodeOf(object);
  if (!n) return 0;
  return n->fRefNumber != 0 ? n->fRefNumber : AssignObjectRefNumber(object);
}

void SetObjectName(ConstStr255Param name, ObjectHandle object) {
  if (!NodeOf(object)) return;
  // A viewport is renamed with the option lifted; it comes back at once when
  // an event records, otherwise when the call ends.
  const bool liftOption = GetNodeType(object) == kViewportNode && HasUndoOption(kViewportRenameUndoOption);
  bool restoreAtEnd = false;
  if (liftOption) {
    ClearUndoOption(kViewportRenameUndoOption);
    if (!IsUndoNotRecording())
      SetUndoOption(kViewportRenameUndoOption);
    else
      restoreAtEnd = true;
  }

  // The number the object is registered under in this document (a number
  // that names another object here, or none, gives it a fresh one), so that
  // a stale number never names someone else's entry.
  const int32_t r = AssignObjectRefNumber(object);
  if (r != 0) {
    const PStr63 newName(name);
    PStr63 old;
    GetRefNumberName(old, r);
    if (!old.IsEmpty()) {
      RecordName(old, r, 1);
      RemoveNameTableEntry(r);
    }
    if (!IsNoName(newName)) {
      PStr63 unique;
      MakeUniqueObjectName(unique, newName);
      if (!unique.IsEmpty() && AddNameTableEntry(unique, r)) RecordName(unique, r, 0);
    }
  }

  if (restoreAtEnd) SetUndoOption(kViewportRenameUndoOption);
}

void GetObjectName(PStr63& out, ObjectHandle object) {
  NodeRecord* n = NodeOf(object);
  if (!n || n->fRefNumber == 0 || RefNumberToHandle(n->fRefNumber) != object) {
    out.Clear();
    return;
  }
  GetRefNumberName(out, n->fRefNumber);
}

void MakeUniqueName(PStr63& out, const void* context, ConstStr255Param base, NameTakenTest isTaken,
                    void* userData) {
  PStr63 name(base);
  if (name.IsEmpty()) name.AppendChar('1');
  if (!isTaken || !isTaken(context, name, userData)) {
    out = name;
    return;
  }

  // Split off a trailing number of at most 9 digits.
  unsigned digits = 0;
  while (digits < name.Length() && name[name.Length() - digits] >= '0' && name[name.Length() - digits] <= '9')
    ++digits;
  bool hasSuffix = digits > 0 && digits <= kMaxSuffixDigits;
  int32_t value = 0;
  int zeros = 0;
  unsigned stemLength = name.Length();
  if (hasSuffix) {
    stemLength = name.Length() - digits;
    bool leading = true;
    for (unsigned i = stemLength + 1; i <= name.Length(); ++i) {
      value = value * 10 + (name[i] - '0');
      if (leading && name[i] == '0')
        ++zeros;
      else
        leading = false;
    }
  }
  const bool addHyphen = !hasSuffix && !(stemLength > 0 && name[stemLength] == '-');

  int32_t counter = hasSuffix ? value : 1;
  for (int32_t tries = 0; tries < kMaxNameCounter; ++tries) {
    int32_t n = counter + 1;
    if (n > kMaxNameCounter || n < 1) n = 1;
    if (n == 1)
      zeros -= 1;
    else
      zeros -= DigitCount(n) - DigitCount(n - 1);

    char suffix[80];
    unsigned len = 0;
    if (addHyphen) suffix[len++] = '-';
    for (int z = 0; z < zeros && len < 63; ++z) suffix[len++] = '0';
    len += unsigned(std::snprintf(suffix + len, sizeof suffix - len, "%ld", long(n)));
    if (len > 63) len = 63;

    PStr63 candidate;
    const unsigned keep = stemLength + len > 63 ? 63 - len : stemLength;
    for (unsigned i = 1; i <= keep; ++i) candidate.AppendChar(char(name[i]));
    for (unsigned i = 0; i < len; ++i) candidate.AppendChar(suffix[i]);
    if (!isTaken(context, candidate, userData)) {
      out = candidate;
      return;
    }
    counter = n;
  }
  out.Clear();
}

void MakeUniqueObjectName(PStr63& out, ConstStr255Param base) {
  if (!EnsureDocumentNameTables(gCurrentDrawing)) {
    out.Clear();
    return;
  }
  MakeUniqueName(out, nullptr, base, TakenInNameTable, nullptr);
}

ObjectHandle GetObjectByName(ConstStr255Param name) {
  const PStr63 key(name);
  if (NameTableContains(key)) return RefNumberToHandle(FindRefNumberByName(key));
  return FindLayerByName(key);
}
