#include "model/filing/convert/DocumentTableConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "foundation/strings/PascalStrings.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <cstring>

namespace {

constexpr long kDescriptorSize = 28;
constexpr uint16_t kHeaderBit15 = 0x8000;

// A 16- or 32-bit count, read byte-reversed while the record is still in
// the other byte order.
int64_t CountAt(ObjectHandle r, long at, int width, uint8_t swap) {
  return width == 2 ? int64_t(LoadOrdered<int16_t>(*r, at, swap)) : int64_t(LoadOrdered<int32_t>(*r, at, swap));
}

// ---- Record format ----

enum class FormatStep { k46, k61, k88, k101, k140, k146, kFinal };

FormatStep RecordFormatStep(int format) {
  switch (format) {
    case 46: return FormatStep::k46;
    case 61: return FormatStep::k61;
    case 88: return FormatStep::k88;
    case 101: case 111: case 122: return FormatStep::k101;
    case 140: return FormatStep::k140;
    case 146: case 147: return FormatStep::k146;
    default: return FormatStep::kFinal;
  }
}

long RecordFormatCountAt(FormatStep step) {
  return step <= FormatStep::k88 ? 18 : step <= FormatStep::k140 ? 32 : 40;
}

// The size the layout of `step` gives n descriptors; a record of layout 61
// may still have the size of 46 (the step from 61 then adds the word of 46).
long RecordFormatSize(FormatStep step, long n) {
  switch (step) {
    case FormatStep::k46: case FormatStep::k61: return 24 + kDescriptorSize * n;
    case FormatStep::k88: return 30 + kDescriptorSize * n;
    case FormatStep::k101: case FormatStep::k140: return 44 + kDescriptorSize * n;
    default: return 52 + kDescriptorSize * n;
  }
}

// Whether the record holds the head and the descriptors its count names.
bool RecordFormatFits(ObjectHandle r, FormatStep step, uint8_t swap) {
  const long countAt = RecordFormatCountAt(step);
  const long size = RecordSize(r);
  if (size < countAt + 2) return false;
  const int64_t n = CountAt(r, countAt, 2, swap);
  return n >= 0 && size >= RecordFormatSize(step, long(n));
}

int16_t RecordFormatFrom61(ObjectHandle r, uint8_t swap) {
  const long n = long(CountAt(r, 18, 2, swap));
  if (RecordSize(r) == 24 + kDescriptorSize * n && !InsertRecordBytes(r, 20, 2)) return kConvertNoMemory;
  return InsertRecordBytes(r, 26, 4) ? 0 : kConvertNoMemory;
}

// The fields after the node header move up by `by` (the header grows) and
// the record is cut to the size of the new layout.
int16_t RecordFormatMoveBody(ObjectHandle r, long from, long by, long newSize) {
  if (!InsertRecordBytes(r, from, by) || !ResizeRecordZeroed(r, newSize)) return kConvertNoMemory;
  return 0;
}

int16_t RecordFormatFrom88(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRecordFormatNode, 88)) return err;
  const long n = LoadAt<int16_t>(*r, 18);
  if (const int16_t err = RecordFormatMoveBody(r, 18, 14, 44 + kDescriptorSize * n)) return err;
  return ConvertBaseHeader(88, 0, r);
}

int16_t RecordFormatFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRecordFormatNode, 140)) return err;
  const long n = LoadAt<int16_t>(*r, 32);
  if (const int16_t err = RecordFormatMoveBody(r, 32, 8, 52 + kDescriptorSize * n)) return err;
  if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
  StoreAt<uint16_t>(*r, 18, uint16_t(LoadAt<uint16_t>(*r, 18) & ~kHeaderBit15));
  return 0;
}

// ---- Tables of entries after a count ----

struct TTableLayout {
  long countAt;
  int countWidth;
  long first;
  long stride;
  int bias = 1;  // 1 where the count is the highest index, 0 where it counts entries
};

TTableLayout ReferenceLayoutOf(int format) {
  if (format <= 88) return {18, 2, 20, 4};
  if (format <= 140) return {32, 4, 36, 4};
  if (format <= 147) return {40, 4, 44, 4};
  return {40, 4, 44, 8};
}

// The number of entries (n + 1, none when that is not positive), or -1 when
// the record does not hold them.
long TableEntries(ObjectHandle r, const TTableLayout& layout, uint8_t swap) {
  const long size = RecordSize(r);
  if (size < layout.countAt + layout.countWidth) return -1;
  const int64_t entries = CountAt(r, layout.countAt, layout.countWidth, swap) + layout.bias;
  if (entries <= 0) return 0;
  if (entries > (size - layout.first) / layout.stride) return -1;
  return long(entries);
}

// ---- Reference-number table ----

// Layouts up to 88: the count and the reference number of the header are
// reversed by hand (the entries stay as stored); the entries move from 20
// to 36 and the count becomes 32-bit.
int16_t ReferenceTableFrom88(ObjectHandle r, uint8_t& swap) {
  if (swap) {
    ReverseBytes(RecordBytes(r) + 14, 2);
    ReverseBytes(RecordBytes(r) + 18, 2);
    swap = 0;
  }
  const int32_t n = LoadAt<int16_t>(*r, 18);
  const long entries = TableEntries(r, ReferenceLayoutOf(88), 0);
  if (!InsertRecordBytes(r, 20, 16) || !ResizeRecordZeroed(r, 36 + 4 * entries)) return kConvertNoMemory;
  std::memset(RecordBytes(r) + 18, 0, 14);
  StoreAt<int32_t>(*r, 32, n);
  return ConvertBaseHeader(88, 0, r);
}

int16_t ReferenceTableFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRefTableNode, 140)) return err;
  const int32_t n = LoadAt<int32_t>(*r, 32);
  const long entries = TableEntries(r, ReferenceLayoutOf(140), 0);
  if (!InsertRecordBytes(r, 36, 8) || !ResizeRecordZeroed(r, 44 + 4 * entries)) return kConvertNoMemory;
  if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
  StoreAt<int32_t>(*r, 40, n);
  return 0;
}

// Entries of 4 bytes become 8: the old word first, a zero flag word after.
int16_t ReferenceTableFrom146(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRefTableNode, 146, true)) return err;
  const long entries = TableEntries(r, ReferenceLayoutOf(146), 0);
  if (!ResizeRecordZeroed(r, 44 + 8 * entries)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  for (long i = entries - 1; i >= 0; --i) {
    std::memmove(b + 44 + 8 * i, b + 44 + 4 * i, 4);
    std::memset(b + 48 + 8 * i, 0, 4);
  }
  return ConvertBaseHeader(147, 0, r);
}

// ---- Name table ----

constexpr long kOldNameEntry = 24;
constexpr long kOldNameField = 22;

TTableLayout NameLayoutOf(int format) {
  if (format <= 88) return {18, 2, 20, kOldNameEntry};
  if (format <= 140) return {32, 4, 36, kNameTableEntrySize};
  if (format <= 147) return {40, 4, 44, kNameTableEntrySize};
  return {kNameTableCountOffset, 4, kNameTableEntriesOffset, kNameTableEntrySize};
}

// Copies a name of an old 22-byte field into a zeroed 64-byte field. The old
// field holds at most 21 characters whatever its length byte claims.
void CopyOldName(const unsigned char* field, unsigned char* to) {
  unsigned char name[kOldNameField];
  std::memcpy(name, field, sizeof name);
  if (name[0] > kOldNameField - 1) name[0] = kOldNameField - 1;
  std::memset(to, 0, 64);
  CopyStr255(name, to, 64);
}

// Layouts up to 88: the header's reference number, the count and each
// entry's 16-bit reference number are reversed by hand; the entries widen to
// 68 bytes from 36 with a 32-bit reference number.
int16_t NameTableFrom88(ObjectHandle r, uint8_t& swap) {
  const TTableLayout old = NameLayoutOf(88);
  const long entries = TableEntries(r, old, swap);
  if (swap) {
    unsigned char* b = RecordBytes(r);
    ReverseBytes(b + 14, 2);
    ReverseBytes(b + 18, 2);
    for (long i = 0; i < entries; ++i) ReverseBytes(b + old.first + kOldNameEntry * i, 2);
    swap = 0;
  }
  const int32_t n = LoadAt<int16_t>(*r, 18);
  TRecordCopy copy(r, old.first + kOldNameEntry * entries);
  if (!copy.Valid() || !ResizeRecordZeroed(r, 36 + kNameTableEntrySize * entries)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memset(b + 18, 0, size_t(RecordSize(r) - 18));
  StoreAt<int32_t>(b, 32, n);
  for (long i = 0; i < entries; ++i) {
    const unsigned char* from = copy.Bytes() + old.first + kOldNameEntry * i;
    unsigned char* to = b + 36 + kNameTableEntrySize * i;
    StoreAt<int32_t>(to, 0, LoadAt<int16_t>(from, 0));
    CopyOldName(from + 2, to + 4);
  }
  return ConvertBaseHeader(88, 0, r);
}

// The entries move up by 8 from `first`; the count goes to `countAt` + 8.
int16_t NameTableMoveEntries(ObjectHandle r, const TTableLayout& from) {
  const int32_t n = LoadAt<int32_t>(*r, from.countAt);
  const long entries = TableEntries(r, from, 0);
  if (!InsertRecordBytes(r, from.first, 8) ||
      !ResizeRecordZeroed(r, from.first + 8 + kNameTableEntrySize * entries))
    return kConvertNoMemory;
  StoreAt<int32_t>(*r, from.countAt + 8, n);
  return 0;
}

int16_t NameTableFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kNameTableNode, 140)) return err;
  if (const int16_t err = NameTableMoveEntries(r, NameLayoutOf(140))) return err;
  return ConvertBaseHeader(140, 0, r);
}

int16_t NameTableFrom146(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kNameTableNode, 146, true)) return err;
  if (const int16_t err = NameTableMoveEntries(r, NameLayoutOf(146))) return err;
  unsigned char* b = RecordBytes(r);
  b[40] = 1;
  std::memset(b + 41, 0, 7);
  return ConvertBaseHeader(147, 0, r);
}

unsigned char* NameEntry(ObjectHandle r, long i) {
  return RecordBytes(r) + kNameTableEntriesOffset + kNameTableEntrySize * i;
}

PStr63 NameAt(ObjectHandle r, long i) {
  unsigned char name[64];
  std::memcpy(name, NameEntry(r, i) + 4, sizeof name);
  if (name[0] > 63) name[0] = 63;
  return PStr63(name);
}

bool NameIsTaken(const void* table, ConstStr255Param candidate, void*) {
  return TableHoldsName(ObjectHandle(table), candidate);
}

// Sorts the table by name, makes names that stand twice unique (the later
// one gets a number) and removes the entries of reference number 0 that
// have a name.
int16_t PutNameTableInOrder(ObjectHandle r) {
  long entries = TableEntries(r, NameLayoutOf(162), 0);
  if (entries < 0) return kConvertDamaged;
  if (entries > 1 && !IsNameTableSorted(r)) SortNameTable(r);
  for (long i = 1; i < entries;) {
    const PStr63 name = NameAt(r, i);
    if (CompareTableNames(NameAt(r, i - 1), name) != 0) {
      ++i;
      continue;
    }
    PStr63 unique;
    MakeUniqueName(unique, r, name, NameIsTaken, nullptr);
    if (unique.IsEmpty()) break;  // no free name is left to give
    CopyStr255(unique, NameEntry(r, i) + 4, 64);
    SortNameTable(r);
    i = 1;
  }
  long kept = 0;
  for (long i = 0; i < entries; ++i) {
    if (LoadAt<int32_t>(NameEntry(r, i), 0) == 0 && !NameAt(r, i).IsEmpty()) continue;
    if (kept != i) std::memmove(NameEntry(r, kept), NameEntry(r, i), size_t(kNameTableEntrySize));
    ++kept;
  }
  if (kept == entries) return 0;
  StoreAt<int32_t>(*r, kNameTableCountOffset, int32_t(kept - 1));
  return ResizeRecordZeroed(r, kNameTableEntriesOffset + kNameTableEntrySize * kept) ? 0 : kConvertNoMemory;
}

// ---- Hatch definition ----

constexpr long kOldHatchEntry = 74;
constexpr long kHatchEntry = 60;
constexpr uint8_t kHatchFlag04 = 0x04;
constexpr uint8_t kHatchFlag08 = 0x08;
constexpr uint8_t kHatchFlagsKept = 0x0F;

TTableLayout HatchLayoutOf(int format) {
  if (format <= 88) return {22, 2, 24, kOldHatchEntry, 0};
  if (format <= 140) return {36, 2, 38, kHatchEntry, 0};
  return {44, 2, 48, kHatchEntry, 0};
}

// Layout 61 keeps extended reals: they become doubles in their slots.
void HatchFrom61(ObjectHandle r, uint8_t swap) {
  if (TableEntries(r, HatchLayoutOf(61), swap) > 0)
    ConvertHatchReals61(*r, RecordSize(r), true, swap == 0);
  RecordBytes(r)[19] &= uint8_t(~kHatchFlag04);
}

// Layout 88 to 101: entries of 74 bytes with doubles in 10-byte slots
// become entries of 60 bytes.
int16_t HatchFrom88(ObjectHandle r, uint8_t& swap) {
  const long n = TableEntries(r, HatchLayoutOf(88), swap);
  if (swap) {
    unsigned char* b = RecordBytes(r);
    for (long at : {14L, 20L, 22L}) ReverseBytes(b + at, 2);
    for (long i = 0; i < n; ++i)
      SwapPart("HatchEntryOld", b + 24 + kOldHatchEntry * i, kOldHatchEntry, kSwapIntoMemoryOrder);
    swap = 0;
  }
  TRecordCopy copy(r, 24 + kOldHatchEntry * n);
  if (!copy.Valid() || !ResizeRecordZeroed(r, 38 + kHatchEntry * n)) return kConvertNoMemory;
  const unsigned char* c = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memset(b + 18, 0, size_t(RecordSize(r) - 18));
  b[32] = c[18];
  b[33] = uint8_t(c[19] | kHatchFlag08);
  std::memcpy(b + 34, c + 20, 2);
  StoreAt<int16_t>(b, 36, int16_t(n));
  for (long i = 0; i < n; ++i) {
    const unsigned char* from = c + 24 + kOldHatchEntry * i;
    unsigned char* to = b + 38 + kHatchEntry * i;
    for (int k = 0; k < 7; ++k) std::memcpy(to + 8 * k, from + 10 * k, 8);
    to[56] = from[70];
    to[57] = from[71];
  }
  return ConvertBaseHeader(88, 0, r);
}

int16_t HatchFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kHatchNode, 140)) return err;
  const long n = TableEntries(r, HatchLayoutOf(140), 0);
  TRecordCopy copy(r, 38 + kHatchEntry * n);
  if (!copy.Valid() || !ResizeRecordZeroed(r, 48 + kHatchEntry * n)) return kConvertNoMemory;
  const unsigned char* c = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memset(b + 32, 0, size_t(RecordSize(r) - 32));
  b[41] = uint8_t(c[33] & kHatchFlagsKept);
  StoreAt<int16_t>(b, 46, c[32]);
  std::memcpy(b + 42, c + 34, 2);
  StoreAt<int16_t>(b, 44, int16_t(n));
  for (long i = 0; i < n; ++i) {
    const unsigned char* from = c + 38 + kHatchEntry * i;
    unsigned char* to = b + 48 + kHatchEntry * i;
    std::memcpy(to, from, 56);
    StoreAt<int16_t>(to, 56, from[56]);
    to[58] = from[57];
  }
  return ConvertBaseHeader(140, 0, r);
}

}  // namespace

int16_t ConvertRecordFormatNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r || !*r) return kConvertDamaged;
  FormatStep step = RecordFormatStep(fileVersion);
  if (!RecordFormatFits(r, step, swap)) return kConvertDamaged;
  for (;;) {
    int16_t err = 0;
    switch (step) {
      case FormatStep::k46:
        if (!InsertRecordBytes(r, 20, 2)) return kConvertNoMemory;
        step = FormatStep::k61;
        break;
      case FormatStep::k61:
        if ((err = RecordFormatFrom61(r, swap))) return err;
        step = FormatStep::k88;
        break;
      case FormatStep::k88:
        if ((err = RecordFormatFrom88(r, swap))) return err;
        step = FormatStep::k140;
        break;
      case FormatStep::k101:
        step = FormatStep::k140;
        break;
      case FormatStep::k140:
        if ((err = RecordFormatFrom140(r, swap))) return err;
        step = FormatStep::k146;
        break;
      case FormatStep::k146:
        if ((err = ConvertBaseHeader(147, 0, r))) return err;
        step = FormatStep::kFinal;
        break;
      case FormatStep::kFinal:
        return SwapRecordLayoutOnce(swap, r, kRecordFormatNode, 162, true);
    }
  }
}

namespace {

// The reference and name tables climb the same ladder of older layouts: 88 and
// before are widened to 140, 101 to 122 already have the 140 table, 140 moves on
// to 146, 146/147 to the current layout, which is swapped once at the end.
struct TTableSteps {
  TTableLayout (*layoutOf)(int format);
  int16_t (*from88)(ObjectHandle r, uint8_t& swap);
  int16_t (*from140)(ObjectHandle r, uint8_t& swap);
  int16_t (*from146)(ObjectHandle r, uint8_t& swap);
  int nodeType;
};

int16_t ConvertTableThroughSteps(const TTableSteps& steps, int16_t fileVersion, uint8_t swap, ObjectHandle r) {
  if (!r || !*r) return kConvertDamaged;
  int format = fileVersion;
  if (TableEntries(r, steps.layoutOf(format), swap) < 0) return kConvertDamaged;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 46: case 61: case 88:
        if ((err = steps.from88(r, swap))) return err;
        format = 140;
        break;
      case 101: case 111: case 122:
        format = 140;
        break;
      case 140:
        if ((err = steps.from140(r, swap))) return err;
        format = 146;
        break;
      case 146: case 147:
        if ((err = steps.from146(r, swap))) return err;
        format = 162;
        break;
      default:
        return SwapRecordLayoutOnce(swap, r, steps.nodeType, 162, true);
    }
  }
}

}  // namespace

int16_t ConvertReferenceTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  static const TTableSteps kSteps{ReferenceLayoutOf, ReferenceTableFrom88, ReferenceTableFrom140,
                                  ReferenceTableFrom146, kRefTableNode};
  return ConvertTableThroughSteps(kSteps, fileVersion, swap, *record);
}

int16_t ConvertNameTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  static const TTableSteps kSteps{NameLayoutOf, NameTableFrom88, NameTableFrom140, NameTableFrom146,
                                  kNameTableNode};
  if (const int16_t err = ConvertTableThroughSteps(kSteps, fileVersion, swap, *record)) return err;
  return PutNameTableInOrder(*record);
}

int16_t ConvertHatchNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r || !*r) return kConvertDamaged;
  int format = fileVersion;
  if (TableEntries(r, HatchLayoutOf(format), swap) < 0) return kConvertDamaged;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 61:
        HatchFrom61(r, swap);
        format = 88;
        break;
      case 88:
        if ((err = HatchFrom88(r, swap))) return err;
        format = 140;
        break;
      case 101: case 111: case 122:
        format = 140;
        break;
      case 140:
        if ((err = HatchFrom140(r, swap))) return err;
        format = 146;
        break;
      case 146: case 147:
        if ((err = ConvertBaseHeader(147, 0, r))) return err;
        format = 162;
        break;
      default:
        return SwapRecordLayoutOnce(swap, r, kHatchNode, 162, true);
    }
  }
}

// ---- Workgroup reference list ----

namespace {

constexpr long kBlockListHead = 52;
constexpr long kBlockListEntry = 112;
constexpr long kBlockSlotsAt = 70;  // in an entry of 140 and later
constexpr uint32_t kBlockSlots = 4;
constexpr long kOldBlockEntry = 28;
constexpr long kNamedBlockEntry = 94;
constexpr long kOldListName = 22;
constexpr long kListName = 64;
constexpr int16_t kBlockListHeadWord = 15;

// Where the entries of a layout start and how long each is.
TTableLayout BlockListLayoutOf(int format) {
  switch (format) {
    case 61: case 88: return {18, 2, 20, kOldBlockEntry, 0};
    case 101: case 111: case 122: return {32, 2, 34, kOldBlockEntry, 0};
    case 140: return {32, 2, 34, kNamedBlockEntry, 0};
    default: return {40, 2, kBlockListHead, kBlockListEntry, 0};
  }
}

// The entries of a list (a negative count counts none).
long BlockListEntries(ObjectHandle r, const TTableLayout& layout, uint8_t swap) {
  return long(std::max<int64_t>(CountAt(r, layout.countAt, 2, swap), 0));
}

// The blocks follow the entries, entry by entry: a 32-bit number of block
// slots (at most four), then per slot a 32-bit length and that many bytes (0
// for no block). Walks them from `at`; with `make` each block becomes a new
// handle in its slot of the current layout's entry i. With `oldNames` the
// fourth block must hold the 16-bit count and the 22-byte names it names.
// 0, -50 for data that runs past the record, -108 when a block cannot be made.
int16_t WalkListBlocks(ObjectHandle r, long at, long entries, uint8_t swap, bool oldNames, bool make) {
  const long size = RecordSize(r);
  for (long i = 0; i < entries; ++i) {
    if (make) std::memset(RecordBytes(r) + kBlockListHead + kBlockListEntry * i + kBlockSlotsAt, 0, 4 * kBlockSlots);
    if (size - at < 4) return kConvertDamaged;
    const uint32_t slots = LoadOrdered<uint32_t>(*r, at, swap);
    at += 4;
    if (slots > kBlockSlots) return kConvertDamaged;
    for (uint32_t s = 0; s < slots; ++s) {
      if (size - at < 4) return kConvertDamaged;
      const uint32_t length = LoadOrdered<uint32_t>(*r, at, swap);
      at += 4;
      if (length > uint32_t(size - at)) return kConvertDamaged;
      if (oldNames && s == kBlockSlots - 1 && length > 0) {
        if (length < 2) return kConvertDamaged;
        const int64_t names = CountAt(r, at, 2, swap);
        if (names < 0 || int64_t(length) < 2 + kOldListName * names) return kConvertDamaged;
      }
      if (make && length > 0) {
        Handle block = NewHandle(long(length));
        if (!block) return kConvertNoMemory;
        std::memcpy(*block, RecordBytes(r) + at, length);
        StoreAt<uint32_t>(RecordBytes(r), kBlockListHead + kBlockListEntry * i + kBlockSlotsAt + 4 * long(s),
                          HandleToId(block));
      }
      at += long(length);
    }
  }
  return 0;
}

// The names of an old list block (a 16-bit count m and m names of 22 bytes)
// widen in place to 64-byte fields; the count stays as stored.
int16_t WidenListNames(Handle block, uint8_t swap) {
  const int16_t m = LoadOrdered<int16_t>(*block, 0, swap);
  SetHandleSize(block, 2 + kListName * long(m));
  if (MemError() != noErr) return kConvertNoMemory;
  unsigned char* b = reinterpret_cast<unsigned char*>(*block);
  // From the last name down: a name's new field lies past every old field
  // still to be read.
  for (long k = m - 1; k >= 0; --k) {
    unsigned char name[kOldListName];
    std::memcpy(name, b + 2 + kOldListName * k, sizeof name);
    CopyOldName(name, b + 2 + kListName * k);
  }
  return 0;
}

Handle ListBlock(ObjectHandle r, long entry, int slot) {
  const long at = kBlockListHead + kBlockListEntry * entry + kBlockSlotsAt + 4 * slot;
  const uint32_t id = LoadAt<uint32_t>(RecordBytes(r), at);
  return id ? HandleFromId(id) : nullptr;
}

// The final part of every layout: the blocks become handles in their slots,
// old names widen, the record is cut to its entries and swapped once.
int16_t FinishBlockList(ObjectHandle r, uint8_t swap, bool oldNames, bool stateWords) {
  const long n = BlockListEntries(r, BlockListLayoutOf(162), swap);
  if (const int16_t err = WalkListBlocks(r, kBlockListHead + kBlockListEntry * n, n, swap, oldNames, true)) return err;
  for (long i = 0; oldNames && i < n; ++i)
    if (Handle names = ListBlock(r, i, kBlockSlots - 1))
      if (const int16_t err = WidenListNames(names, swap)) return err;
  if (!ResizeRecordZeroed(r, kBlockListHead + kBlockListEntry * n)) return kConvertNoMemory;
  if (!swap) return 0;
  // The first word of each entry's fourth block (its count of names) is
  // swapped with the record.
  for (long i = 0; i < n; ++i)
    if (Handle names = ListBlock(r, i, kBlockSlots - 1))
      if (GetHandleSize(names) >= 2) ReverseBytes(*names, 2);
  return SwapRecordLayoutOnce(swap, r, kBlockListNode, 162, stateWords);
}

// Entries of 28 bytes widen to 94: a 64-byte name (empty) at 6, the block
// slots and the two words after them from 4 to 70.
int16_t WidenBlockEntriesTo140(ObjectHandle r, uint8_t swap) {
  const long n = BlockListEntries(r, BlockListLayoutOf(122), swap);
  const long grow = (kNamedBlockEntry - kOldBlockEntry) * n;
  if (!InsertRecordBytes(r, 34 + kOldBlockEntry * n, grow)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  for (long i = n - 1; i >= 0; --i) {
    unsigned char* from = b + 34 + kOldBlockEntry * i;
    unsigned char* to = b + 34 + kNamedBlockEntry * i;
    std::memmove(to + kBlockSlotsAt, from + 4, kOldBlockEntry - 4);
    if (to != from) std::memmove(to, from, 3);
    std::memset(to + 3, 0, kBlockSlotsAt - 3);
  }
  return 0;
}

// Entries of 94 bytes widen to 112 from 52; the head gains the count at 40
// (as stored) and the word 15 at 42.
int16_t WidenBlockEntriesToCurrent(ObjectHandle r, uint8_t swap) {
  const long n = BlockListEntries(r, BlockListLayoutOf(140), swap);
  if (!InsertRecordBytes(r, 34 + kNamedBlockEntry * n, 18 + 18 * n)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  for (long i = n - 1; i >= 0; --i) {
    unsigned char* to = b + kBlockListHead + kBlockListEntry * i;
    std::memmove(to, b + 34 + kNamedBlockEntry * i, kNamedBlockEntry);
    to[94] = 1;
    std::memset(to + 95, 0, kBlockListEntry - 95);
  }
  unsigned char count[2];
  std::memcpy(count, b + 32, 2);
  std::memset(b + 34, 0, kBlockListHead - 34);
  std::memcpy(b + 40, count, 2);
  StoreOrdered<int16_t>(b, 42, kBlockListHeadWord, swap);  // in file order for the one swap at the end
  return ConvertBaseHeader(140, swap, r);
}

// Whether the record holds its entries and the blocks after them, in the
// layout of `format`.
bool BlockListFits(ObjectHandle r, int format, uint8_t swap) {
  const TTableLayout layout = BlockListLayoutOf(format);
  const long size = RecordSize(r);
  if (size < layout.countAt + 2) return false;
  const long n = BlockListEntries(r, layout, swap);
  if (n > (size - layout.first) / layout.stride) return false;
  return WalkListBlocks(r, layout.first + layout.stride * n, n, swap, format == 61 || format == 88, false) == 0;
}

}  // namespace

int16_t ConvertBlockTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  // Layouts before 61 had no such list.
  if (!r || !*r || fileVersion < 61) return kConvertDamaged;
  if (!BlockListFits(r, fileVersion, swap)) return kConvertDamaged;
  // The record is swapped once, at the end, in the current layout: every
  // count is read in file order until then.
  const bool oldNames = fileVersion == 61 || fileVersion == 88;
  int format = fileVersion;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 61:
        format = 88;
        break;
      case 88:
        if (!InsertRecordBytes(r, 18, 14)) return kConvertNoMemory;
        if ((err = ConvertBaseHeader(88, swap, r))) return err;
        format = 101;
        break;
      case 101: case 111: case 122:
        if ((err = WidenBlockEntriesTo140(r, swap))) return err;
        format = 140;
        break;
      case 140:
        if ((err = WidenBlockEntriesToCurrent(r, swap))) return err;
        format = 146;
        break;
      case 146: case 147:
        RecordBytes(r)[50] = 1;
        if ((err = ConvertBaseHeader(147, swap, r))) return err;
        format = 162;
        break;
      default:
        // The state words of records from 146 on are in file order.
        return FinishBlockList(r, swap, oldNames, fileVersion >= 146);
    }
  }
}
