#include "foundation/records/TaggedDataAccess.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "modeling/composite/KeyedTable.h"
#include "sdk/callbacks/ObjectListCallbacks.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char kAllocFailure[] = "TaggedDataAccess failed to allocate TaggedDataAccessImp_\n";
const char kFlattenFailure[] = "TaggedDataAccess::Flatten Failure\n";

// Largest table a record may hold: its 32-bit data total and the handle size
// around it must not overflow.
constexpr uint64_t kMaxTableBytes = 0x7FFF0000u;

// Lays the table out for the values in ascending key order.
void WriteTable(Handle record, const std::map<uint16_t, TaggedValueCopy>& values) {
  char* table = *record + kTaggedRecordTableOffset;
  KeyedTableInit(table, static_cast<uint16_t>(values.size()));
  for (const auto& [key, value] : values) KeyedTableAppend(table, key, value.data, value.size);
}

void FreeValues(std::map<uint16_t, TaggedValueCopy>& values) {
  for (auto& [key, value] : values) std::free(value.data);
  values.clear();
}

}  // namespace

TaggedDataAccessImp_::~TaggedDataAccessImp_() { FreeValues(fValues); }

TaggedDataAccess::TaggedDataAccess(ObjectHandle object, OSType ownerTag, bool rewriteInPlace)
    : fImp(new (std::nothrow) TaggedDataAccessImp_(object, ownerTag, rewriteInPlace)) {
  if (!fImp) {
    SetMemErrorFlag();
    throw TKVDataMapException(kAllocFailure);
  }
  Unflatten();
}

TaggedDataAccess::~TaggedDataAccess() {
  if (!fImp->fWrittenBack) {
    try {
      Flatten();
    } catch (const TKVException& e) {
      // Destructors run during unwinding too; a failed write-back keeps the
      // old record and is reported through the memory-error flag and the log.
      SetMemErrorFlag();
      LogMessage(1, "%s", e.what());
    } catch (const std::bad_alloc&) {
      SetMemErrorFlag();
    }
  }
  delete fImp;
}

void TaggedDataAccess::Unflatten() {
  Handle record = FindTaggedDataRecord(fImp->fObject, fImp->fOwnerTag);
  ForEachTaggedValue(
      record,
      [](uint16_t key, const void* value, uint32_t, void* self) {
        static_cast<TaggedDataAccess*>(self)->SetData(key, value);
      },
      this);
  fImp->fWrittenBack = false;
}

void* TaggedDataAccess::GetData(uint16_t key) {
  auto it = fImp->fValues.find(key);
  if (it == fImp->fValues.end()) return nullptr;
  fImp->fWrittenBack = false;
  return it->second.data;
}

bool TaggedDataAccess::SetData(uint16_t key, const void* value) {
  uint32_t size = TaggedValueSize(value);
  if (!size || fImp->fValues.count(key)) return false;
  void* copy = std::malloc(size);
  if (!copy) {
    SetMemErrorFlag();
    return false;
  }
  std::memcpy(copy, value, size);
  try {
    fImp->fValues.emplace(key, TaggedValueCopy{copy, size});
  } catch (const std::bad_alloc&) {
    std::free(copy);
    SetMemErrorFlag();
    return false;
  }
  fImp->fWrittenBack = false;
  return true;
}

void TaggedDataAccess::RemoveData(uint16_t key) {
  auto it = fImp->fValues.find(key);
  if (it == fImp->fValues.end()) return;
  std::free(it->second.data);
  fImp->fValues.erase(it);
  fImp->fWrittenBack = false;
}

void TaggedDataAccess::ClearData() {
  FreeValues(fImp->fValues);
  fImp->fWrittenBack = false;
}

void TaggedDataAccess::Flatten() {
  ObjectHandle object = fImp->fObject;
  if (!object) return;
  const auto& values = fImp->fValues;
  uint64_t n = values.size();
  uint64_t sizes = 0;
  for (const auto& [key, value] : values) sizes += value.size;
  uint64_t tableBytes = sizes + 6 * (n + 1);
  if (n > 0xFFFE || tableBytes > kMaxTableBytes) throw TKVDataMapException(kFlattenFailure);
  long recordBytes = static_cast<long>(kTaggedRecordOverhead + tableBytes);

  Handle old = FindTaggedDataRecord(object, fImp->fOwnerTag);
  bool inPlace = fImp->fRewriteInPlace && old;

  if (values.empty() && !inPlace) {
    // Replace mode: an empty map leaves no record.
    if (old && !fImp->fRewriteInPlace) CB_DeleteObject(old, true);
    fImp->fWrittenBack = true;
    return;
  }

  Handle record = old;
  if (inPlace) {
    if (!ResizeLockedHandle(old, recordBytes)) throw TKVDataMapException(kFlattenFailure);
  } else {
    // The new record is complete before the old one goes, so a failure here
    // leaves the object's data as it was.
    record = NewAuxRecord(object, kTaggedDataAuxType, static_cast<uint32_t>(recordBytes));
    if (!record) throw TKVDataMapException(kFlattenFailure);
    std::memset(*record + kTaggedRecordVersionOffset, 0, size_t(recordBytes - kTaggedRecordVersionOffset));
  }
  char* r = *record;
  r[kTaggedRecordVersionOffset] = kTaggedRecordCurrentVersion;
  r[kTaggedRecordFlagsOffset] = static_cast<char>(r[kTaggedRecordFlagsOffset] & ~kTaggedRecordSwapPending);
  std::memcpy(r + kTaggedRecordTagOffset, &fImp->fOwnerTag, sizeof(OSType));
  WriteTable(record, values);
  if (old && record != old) CB_DeleteObject(old, true);
  fImp->fWrittenBack = true;
}
