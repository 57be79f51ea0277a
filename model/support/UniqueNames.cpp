#include "model/support/UniqueNames.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/PascalStrings.h"
#include "host/toolbox/ResourceManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int16_t kDefaultLayerNameList = 1001;
constexpr int16_t kDefaultLayerNameIndex = 10;
constexpr int16_t kDefaultLayerSuffixList = 2103;
constexpr int16_t kDefaultLayerSuffixIndex = 100;
// Length a layer name is cut to before "-" and a counter are appended when
// the layer names cannot be collected.
constexpr unsigned kShortLayerStem = 53;

// Stored layouts of the two tables. Reference table: count at 40; slot r
// (1 .. count) holds the handle id at 44 + 8r and the index of the object's
// name entry at 48 + 8r. Name table: the last index at 48; entry k (0 ..
// last) holds a reference number at 52 + 68k and a 64-byte length-prefixed
// name at 56 + 68k; entry 0 is the empty sentinel.
constexpr long kRefCountAt = 40;
constexpr long kRefSlotsAt = 44;
constexpr long kRefSlotBytes = 8;
constexpr long kNameLastAt = 48;
constexpr long kNameEntriesAt = 52;
constexpr long kNameEntryBytes = 68;

bool TakenInSet(const void* context, ConstStr255Param candidate, void*) {
  const auto* names = static_cast<const TNameSet*>(context);
  return names->count(PStr63(candidate)) != 0;
}

// The stored name of a layer, read within the node and cut to 63 characters.
bool ReadLayerName(ObjectHandle layer, PStr63& out) {
  out.Clear();
  const long size = GetNodeSize(layer);
  if (GetNodeType(layer) != kLayerNode || size <= kLayerNameOffset) return false;
  const unsigned char* stored = reinterpret_cast<const unsigned char*>(*layer) + kLayerNameOffset;
  const unsigned len = std::min<unsigned>({stored[0], 63u, unsigned(size - kLayerNameOffset - 1)});
  for (unsigned i = 1; i <= len; ++i) out.AppendChar(char(stored[i]));
  return true;
}

struct NameEntry {
  int32_t refNumber;
  PStr63 name;
};

bool EntryLess(const NameEntry& a, const NameEntry& b) {
  const int c = CompareTableNames(a.name, b.name);
  return c != 0 ? c < 0 : a.refNumber < b.refNumber;
}

}  // namespace

bool TNameLess::operator()(const PStr63& a, const PStr63& b) const { return CompareTableNames(a, b) < 0; }

void MakeUniqueNameInSet(PStr63& out, const TNameSet& names, ConstStr255Param base) {
  MakeUniqueName(out, &names, base, TakenInSet, nullptr);
}

namespace {

constexpr int16_t kDefaultDashStyleNameIndex = 102;
constexpr long kDashStyleCountAt = 40, kDashStylesAt = 42, kDashStyleSize = 324, kDashStyleNameAt = 260;

bool TakenInDashStyleList(const void* context, ConstStr255Param candidate, void*) {
  auto list = static_cast<ObjectHandle>(const_cast<void*>(context));
  const long size = list && *list ? GetHandleSize(list) : 0;
  if (size < kDashStylesAt) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(*list);
  int16_t count = 0;
  std::memcpy(&count, b + kDashStyleCountAt, 2);
  for (long i = 0; i < count && kDashStylesAt + kDashStyleSize * (i + 1) <= size; ++i) {
    Str255 name;
    const unsigned char* stored = b + kDashStylesAt + kDashStyleSize * i + kDashStyleNameAt;
    name[0] = std::min<unsigned char>(stored[0], 63);
    std::memcpy(name + 1, stored + 1, name[0]);
    if (EqualStr255NoCase(name, candidate)) return true;
  }
  return false;
}

}  // namespace

void MakeUniqueDashStyleName(PStr63& out, ConstStr255Param name, ObjectHandle list) {
  PStr63 base;
  if (name && name[0]) {
    base.Assign(name);
  } else {
    Str255 text;
    GetIndString(text, kDefaultLayerSuffixList, kDefaultDashStyleNameIndex);
    base.Assign(text);
    base.AppendCString(base.IsEmpty() ? "1" : " 1");
  }
  MakeUniqueName(out, list, base.Data(), TakenInDashStyleList, nullptr);
}

void MakeUniqueLayerName(PStr63& name) {
  if (name.IsEmpty()) {
    Str255 text;
    GetIndString(text, kDefaultLayerNameList, kDefaultLayerNameIndex);
    name.Assign(text);
    GetIndString(text, kDefaultLayerSuffixList, kDefaultLayerSuffixIndex);
    for (unsigned i = 1; i <= text[0]; ++i) name.AppendChar(char(text[i]));
  }
  if (!FindLayerByName(name)) return;

  ObjectHandle first = gCurrentDrawing ? GetDocumentLayerList(gCurrentDrawing) : nullptr;
  try {
    TNameSet names;
    for (ObjectHandle h = first; h && GetNodeType(h) != kEndNode; h = GetNodeNext(h)) {
      PStr63 layerName;
      if (ReadLayerName(h, layerName)) names.insert(layerName);
    }
    PStr63 unique;
    MakeUniqueNameInSet(unique, names, name);
    name = unique;
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    PStr63 stem;
    for (unsigned i = 1; i <= name.Length() && i <= kShortLayerStem; ++i) stem.AppendChar(char(name[i]));
    // A document holds far fewer layers than the counter can reach, so a
    // free name is met long before the counter runs out.
    for (long n = 1; n < 1000000000L; ++n) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "-%ld", n);
      PStr63 candidate = stem;
      candidate.AppendCString(suffix);
      if (!FindLayerByName(candidate)) {
        name = candidate;
        return;
      }
    }
  }
}

bool RepairNameTable(ObjectHandle nameTable, ObjectHandle refTable) {
  const long nameSize = GetNodeSize(nameTable);
  if (nameSize < kNameEntriesAt) return false;
  int32_t last = 0;
  ReadNodeField(nameTable, kNameLastAt, &last);
  // The entries the block really holds.
  const long fits = (nameSize - kNameEntriesAt) / kNameEntryBytes;
  if (last < 0) last = 0;
  if (last > fits - 1) last = int32_t(fits - 1);
  if (last < 0) return false;  // not even the sentinel fits

  std::vector<NameEntry> entries;
  try {
    entries.reserve(size_t(last) + 1);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  unsigned char* base = reinterpret_cast<unsigned char*>(*nameTable);
  for (int32_t k = 0; k <= last; ++k) {
    const unsigned char* e = base + kNameEntriesAt + kNameEntryBytes * k;
    NameEntry entry;
    std::memcpy(&entry.refNumber, e, 4);
    unsigned char raw[64];
    std::memcpy(raw, e + 4, 64);
    if (raw[0] > 63) raw[0] = 63;
    entry.name.Assign(raw);
    entries.push_back(entry);
  }

  try {
    if (!std::is_sorted(entries.begin(), entries.end(),
                        [](const NameEntry& a, const NameEntry& b) { return CompareTableNames(a.name, b.name) < 0; }))
      std::stable_sort(entries.begin(), entries.end(), EntryLess);

    // A name that an earlier entry already carries is made unique against
    // every name of the table (the new ones included).
    TNameSet names;
    for (const NameEntry& e : entries)
      if (!e.name.IsEmpty()) names.insert(e.name);
    bool renamed = false;
    for (size_t i = 1; i < entries.size(); ++i) {
      if (entries[i].name.IsEmpty() || CompareTableNames(entries[i].name, entries[i - 1].name) != 0) continue;
      PStr63 unique;
      MakeUniqueNameInSet(unique, names, entries[i].name);
      if (unique.IsEmpty()) continue;
      names.insert(unique);
      entries[i].name = unique;
      renamed = true;
    }
    if (renamed) std::stable_sort(entries.begin(), entries.end(), EntryLess);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }

  // One empty sentinel first; no entry after it without a name or without
  // a reference number.
  std::vector<NameEntry> kept;
  try {
    kept.reserve(entries.size() + 1);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  kept.push_back(NameEntry{0, PStr63()});
  for (const NameEntry& e : entries)
    if (!e.name.IsEmpty() && e.refNumber != 0) kept.push_back(e);
  // A damaged sentinel that carries a name adds an entry: never more than
  // the block holds.
  if (kept.size() > size_t(fits)) kept.resize(size_t(fits));

  base = reinterpret_cast<unsigned char*>(*nameTable);
  std::memset(base + kNameEntriesAt, 0, size_t(kNameEntryBytes) * size_t(last + 1));
  for (size_t k = 0; k < kept.size(); ++k) {
    unsigned char* e = base + kNameEntriesAt + kNameEntryBytes * long(k);
    std::memcpy(e, &kept[k].refNumber, 4);
    std::memcpy(e + 4, kept[k].name.Data(), kept[k].name.Length() + 1u);
  }
  WriteNodeField(nameTable, kNameLastAt, int32_t(kept.size() - 1));

  // The name positions of the reference table.
  const long refSize = GetNodeSize(refTable);
  if (refSize >= kRefSlotsAt) {
    int32_t count = 0;
    ReadNodeField(refTable, kRefCountAt, &count);
    const long slots = (refSize - kRefSlotsAt) / kRefSlotBytes - 1;
    if (count < 0) count = 0;
    if (count > slots) count = int32_t(std::max<long>(slots, 0));
    for (int32_t r = 1; r <= count; ++r) WriteNodeField(refTable, kRefSlotsAt + kRefSlotBytes * r + 4, int32_t(0));
    for (size_t k = 1; k < kept.size(); ++k) {
      const int32_t r = kept[k].refNumber;
      if (r >= 1 && r <= count) WriteNodeField(refTable, kRefSlotsAt + kRefSlotBytes * r + 4, int32_t(k));
    }
  }
  return true;
}
