#include "model/filing/convert/ClassConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"
#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <cstring>
#include <new>
#include <vector>

int32_t gClassIndexTable[256] = {};

namespace {

constexpr int kClassType = 94;
constexpr int kClassIndexTableType = 35;
constexpr long kOldNameSize = 22;

// Copies the first `size` bytes of the record aside and resizes it to
// `newSize` with everything after the header part `keep` cleared.
bool Rebuild(ObjectHandle r, unsigned char* old, long size, long newSize, long keep) {
  std::memcpy(old, *r, size_t(size));
  if (!ResizeRecordZeroed(r, newSize)) return false;
  std::memset(RecordBytes(r) + keep, 0, size_t(newSize - keep));
  return true;
}

int16_t ClassFrom88(ObjectHandle r, uint8_t& swap) {
  if (RecordSize(r) < kClassSize88) return kConvertDamaged;
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kClassType, 88)) return err;
  unsigned char old[kClassSize88];
  if (!Rebuild(r, old, kClassSize88, kClassSize101, 18)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 32, old + 18, 8);
  StoreAt<int32_t>(b, 40, LoadAt<int16_t>(old, 26));
  std::memcpy(b + 44, old + 28, 4);
  std::memcpy(b + 48, old + 32, 2);
  for (int i = 0; i < 6; ++i) StoreAt<int32_t>(b, 50 + 4 * i, LoadAt<int16_t>(old, 34 + 2 * i));
  return ConvertBaseHeader(88, 0, r);
}

int16_t ClassFrom122(ObjectHandle r, uint8_t& swap) {
  if (RecordSize(r) < kClassSize101) return kConvertDamaged;
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kClassType, 101)) return err;
  unsigned char old[kClassSize101];
  if (!Rebuild(r, old, kClassSize101, kClassSize140, 48)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 64, old + 48, 28);
  // The packed value at 44 becomes two identical old marker descriptions.
  for (long at : {48L, 56L}) {
    StoreAt<int16_t>(b, at, int16_t(int8_t(old[45]) >> 2));
    std::memcpy(b + at + 2, old + 46, 2);
    b[at + 4] = old[44];
  }
  return ConvertBaseHeader(122, 0, r);
}

int16_t ClassFrom140(ObjectHandle r, uint8_t& swap) {
  if (RecordSize(r) < kClassSize140) return kConvertDamaged;
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kClassType, 140)) return err;
  unsigned char old[kClassSize140];
  if (!Rebuild(r, old, kClassSize140, kClassSizeCurrent, 40)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 40, old + 32, 2);
  for (int i = 0; i < 4; ++i) StoreAt<uint16_t>(b, 42 + 2 * i, old[34 + i]);
  b[50] = old[38];
  b[51] = old[39];
  std::memcpy(b + 52, old + 40, 4);
  b[56] = old[44];
  b[57] = b[58] = 100;
  MarkerFromOldStyle(b + 60, LoadAt<int32_t>(old, 48), LoadAt<int32_t>(old, 52));
  MarkerFromOldStyle(b + 70, LoadAt<int32_t>(old, 56), LoadAt<int32_t>(old, 60));
  std::memcpy(b + 80, old + 64, 2);
  std::memcpy(b + 82, old + 66, 24);
  b[106] = old[90];
  b[107] = old[91];
  return ConvertBaseHeader(140, 0, r);
}

// The 16-bit count of a class index table and whether the record holds its
// n + 1 entries of `entrySize` bytes from `first` (none when n + 1 is not
// positive).
bool TableCount(ObjectHandle r, long countAt, long first, long entrySize, int16_t* n) {
  if (RecordSize(r) < first) return false;
  *n = LoadAt<int16_t>(*r, countAt);
  const long entries = long(*n) + 1;
  return entries <= 0 || RecordSize(r) >= first + entrySize * entries;
}

long EntryCount(int16_t n) { return n + 1 > 0 ? long(n) + 1 : 0; }

// Table of names (formats 46 and 61): the names move to 42, n to 40. The
// table keeps this form for the pass after the read.
int16_t NameTableFrom61(ObjectHandle r, uint8_t swap) {
  if (RecordSize(r) < 20) return kConvertDamaged;
  if (swap) {
    ReverseBytes(RecordBytes(r) + 14, 2);
    ReverseBytes(RecordBytes(r) + 18, 2);
  }
  int16_t n = 0;
  if (!TableCount(r, 18, 20, kOldNameSize, &n)) return kConvertDamaged;
  const long names = EntryCount(n) * kOldNameSize;
  if (!ResizeRecordZeroed(r, RecordSize(r) + kOldNameSize)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memmove(b + 42, b + 20, size_t(names));
  std::memset(b + 20, 0, 20);
  StoreAt<int16_t>(b, 40, n);
  return ConvertBaseHeader(88, 0, r);
}

int16_t IndexTableFrom88(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kClassIndexTableType, 88)) return err;
  int16_t n = 0;
  if (!TableCount(r, 18, 20, 2, &n)) return kConvertDamaged;
  const long count = EntryCount(n);
  std::vector<int16_t> entries(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i) entries[size_t(i)] = LoadAt<int16_t>(*r, 20 + 2 * i);
  if (!ResizeRecordZeroed(r, 34 + 4 * count)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memset(b + 18, 0, size_t(16 + 4 * count));
  StoreAt<int16_t>(b, 32, n);
  for (long i = 0; i < count; ++i) StoreAt<int32_t>(b, 34 + 4 * i, entries[size_t(i)]);
  return ConvertBaseHeader(88, 0, r);
}

int16_t IndexTableFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kClassIndexTableType, 140)) return err;
  int16_t n = 0;
  if (!TableCount(r, 32, 34, 4, &n)) return kConvertDamaged;
  const long count = EntryCount(n);
  if (!ResizeRecordZeroed(r, 42 + 4 * count)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memmove(b + 42, b + 34, size_t(4 * count));
  std::memset(b + 32, 0, 10);
  StoreAt<int16_t>(b, 40, n);
  return ConvertBaseHeader(140, 0, r);
}

bool IsBlankName(const PStr63& name) {
  for (unsigned i = 1; i <= name.Length(); ++i)
    if (name[i] != ' ') return false;
  return true;
}

// The front of the class list: before its first class, or its only child.
void InsertAtFrontOfClassList(ObjectHandle cls) {
  if (ObjectHandle first = GetFirstObjectInAuxNode57())
    InsertObject(cls, kInsertBefore, first);
  else if (ObjectHandle list = GetDocumentAuxNode57())
    InsertObject(cls, kInsertFirstChild, list);
}

void DefaultMarker(unsigned char* at) {
  TMarkerPart marker;
  marker.style = 0;
  marker.size = 2048;
  marker.angle = 15;
  if (AttributeHooks().normalizeMarker) AttributeHooks().normalizeMarker(&marker);
  std::memcpy(at, &marker, sizeof marker);
}

// A new class of an old name, at the front of the class list; its reference
// number, or -1 when it cannot be made.
int32_t NewClassFromOldName(const PStr63& name) {
  ObjectHandle cls = nullptr;
  NewObjectNode(kClassSizeCurrent, kClassType, false, &cls);
  if (!cls) return -1;
  SetObjectName(name, cls);
  InsertAtFrontOfClassList(cls);
  unsigned char* b = RecordBytes(cls);
  b[40] = uint8_t((b[40] & ~kClassUseAttributes) | kClassUseTextures);
  StoreAt<uint16_t>(b, 42, 255);
  StoreAt<uint16_t>(b, 44, 0);
  StoreAt<uint16_t>(b, 46, 255);
  StoreAt<uint16_t>(b, 48, 0);
  b[50] = 2;
  b[51] = 1;
  SetObjectFillPattern(cls, 1, 0);
  b = RecordBytes(cls);
  DefaultMarker(b + 60);
  DefaultMarker(b + 70);
  StoreAt<uint16_t>(b, 80, 0);
  std::memset(b + 82, 0, 24);
  return LoadAt<int32_t>(b, 14);
}

// A name for a class read without one (entry 101 of list 2103); SetObjectName
// makes it unique among the document's names.
void NameUnnamedClass(ObjectHandle cls) {
  Str255 text;
  GetIndString(text, kClassNameStrings, kUnnamedClassItem);
  PStr63 name(text);
  SetObjectName(name, cls);
}

void MoveClassToFront(int32_t ref) {
  ObjectHandle cls = RefNumberToHandle(ref);
  if (!cls || GetNodeType(cls) != kClassType) return;
  UnlinkObject(cls);
  InsertAtFrontOfClassList(cls);
}

}  // namespace

void ClearClassIndexTable() { std::memset(gClassIndexTable, 0, sizeof gClassIndexTable); }

int16_t ConvertClassNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  const int format = fileVersion;
  if (format <= 88)
    if (const int16_t err = ClassFrom88(r, swap)) return err;
  if (format <= 122)
    if (const int16_t err = ClassFrom122(r, swap)) return err;
  if (format <= 140)
    if (const int16_t err = ClassFrom140(r, swap)) return err;
  if (format <= 147)
    if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
  return ConvertCurrentLayoutRecord(swap, record);
}

int16_t ConvertClassIndexTable(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    switch (format) {
      case 46: case 61:
        return NameTableFrom61(r, swap);
      case 88:
        if (const int16_t err = IndexTableFrom88(r, swap)) return err;
        format = 140;
        continue;
      case 101: case 111: case 122: case 140:
        if (const int16_t err = IndexTableFrom140(r, swap)) return err;
        format = 146;
        continue;
      case 146: case 147:
        if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
        format = 153;
        continue;
      default:
        if (format < 153) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t MakeClassesFromOldNames(ObjectHandle* table) {
  if (!table || !*table || !**table) return 0;
  ObjectHandle r = *table;
  int16_t n = 0;
  if (!TableCount(r, 40, 42, kOldNameSize, &n)) return kConvertDamaged;
  const long count = EntryCount(n);
  std::vector<PStr63> names;
  try {
    names.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    return kConvertNoMemory;
  }
  for (long i = 0; i < count; ++i) {
    const unsigned char* name = RecordBytes(r) + 42 + kOldNameSize * i;
    // A length byte and at most 21 characters.
    unsigned char text[kOldNameSize];
    std::memcpy(text, name, sizeof text);
    if (text[0] > kOldNameSize - 1) text[0] = kOldNameSize - 1;
    names[size_t(i)].Assign(text);
  }
  if (!ResizeRecordZeroed(r, 42 + 4 * count)) return kConvertNoMemory;
  std::memset(RecordBytes(r) + 42, 0, size_t(4 * count));
  for (long i = 0; i < count; ++i) {
    const int32_t ref = names[size_t(i)].IsEmpty() ? -1 : NewClassFromOldName(names[size_t(i)]);
    StoreAt<int32_t>(RecordBytes(r), 42 + 4 * i, ref);
  }
  return 0;
}

int16_t FinishClassIndexTable(ObjectHandle* table, int16_t formatValue) {
  if (formatValue != 46 && formatValue != 61 && formatValue != 88) return 0;
  if (formatValue != 88)
    if (const int16_t err = MakeClassesFromOldNames(table)) return err;
  if (!table || !*table || !**table) return 0;
  ObjectHandle r = *table;
  int16_t n = 0;
  if (!TableCount(r, 40, 42, 4, &n)) return kConvertDamaged;
  const long count = EntryCount(n);
  auto entry = [&](long i) { return LoadAt<int32_t>(*r, 42 + 4 * i); };

  ObjectHandle header = gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr;
  int32_t noClass = 0;
  if (header && GetNodeSize(header) >= kHeaderSecondClassOffset + 4) {
    if (count > 0) WriteNodeField(header, kHeaderNoClassOffset, entry(0));
    if (count > 1) WriteNodeField(header, kHeaderSecondClassOffset, entry(1));
    ReadNodeField(header, kHeaderNoClassOffset, &noClass);
    // The active class held an old index; one without an entry takes the
    // class that stands in for indices without a class.
    int32_t active = 0;
    ReadNodeField(header, kHeaderActiveClassOffset, &active);
    WriteNodeField(header, kHeaderActiveClassOffset, active >= 0 && active < count ? entry(active) : noClass);
  }
  for (long i = 0; i < 256; ++i) {
    const int32_t ref = i < count ? entry(i) : -1;
    gClassIndexTable[i] = ref != -1 ? ref : noClass;
  }
  for (long i = 0; i < count; ++i) {
    if (entry(i) == -1) continue;
    ObjectHandle cls = RefNumberToHandle(entry(i));
    if (!cls || GetNodeType(cls) != kClassType || GetNodeSize(cls) < kClassSizeCurrent) continue;
    RecordBytes(cls)[106] = RecordBytes(cls)[107] = gHeaderByteTable[i];
    PStr63 name;
    GetRefNumberName(name, entry(i));
    if (IsBlankName(name)) NameUnnamedClass(cls);
  }
  if (header && GetNodeSize(header) >= kHeaderSecondClassOffset + 4) {
    int32_t second = 0;
    ReadNodeField(header, kHeaderSecondClassOffset, &second);
    MoveClassToFront(second);
    MoveClassToFront(noClass);
  }
  return 0;
}

void PostTranslateClassIndexTables(ObjectHandle header, int16_t formatValue) {
  if (!header) return;
  for (ObjectHandle node = GetNodeAuxList(header); node;) {
    ObjectHandle next = GetNodeNext(node);
    if (GetNodeType(node) == kClassIndexTableType) FinishClassIndexTable(&node, formatValue);
    node = next;
  }
}
