#include "model/filing/convert/WallConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "drawing/curves/ArcGeometry.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"

#include <algorithm>
#include <cstring>

std::map<ObjectHandle, TWallConversionEntry> gWallConversionTable;
ObjectHandle gLastConvertedWall = nullptr;
int16_t gReadHeaderWallAttributes[4] = {0, 0, 0, 0};

namespace {

constexpr int kWallType = 68;
constexpr int32_t kOldUnset = 2147483647;

double OldLength(int32_t v) { return double(v) * gOldCoordScale; }

double OldPosition(int32_t v) {
  if (v == -1) return -1.0;
  if (v == kOldUnset) return 1e100;
  return OldLength(v);
}

// Bytes of the values of an entry's kind.
long KindValueBytes(uint8_t kind) {
  switch (kind) {
    case 1: return 12;
    case 2: case 3: return 8;
    case 4: return 16;
    default: return 0;
  }
}

constexpr TWallFields k101{82, -1, -1, 82, 9, 154, 155, 156, 160, 164, -1, -1, -1, -1, 168, 170, kWallEntry101};
constexpr TWallFields k111{84, -1, -1, 84, 9, 156, 157, 158, 162, 166, -1, -1, -1, -1, 170, 172, kWallEntry111};
constexpr TWallFields k140{84, -1, -1, 84, 9, 156, 157, 158, 162, 166, 170, 174, 176, -1, 184, 186, kWallEntry111};
constexpr TWallFields k146{96, -1, -1, 96, 9, 168, 169, 170, 174, 178, 182, 186, 188, -1, 196, 198, kWallEntry111};
constexpr TWallFields k153{96, -1, -1, 96, 9, 168, 169, 170, 174, 178, 182, 186, 188, 196, 198, 200, kWallEntry153};
constexpr TWallFields kCurrent{96, -1, -1, 96, 9, -1, 168, -1, -1, -1, 170, 174, 176, 184, 188, 190,
                               kWallEntryCurrent};

void CopyField(unsigned char* to, long toAt, const unsigned char* from, long fromAt, long bytes) {
  if (fromAt >= 0 && toAt >= 0) std::memcpy(to + toAt, from + fromAt, size_t(bytes));
}

}  // namespace

int16_t CheckedWallCount(ObjectHandle r, const TWallFields& from, long* n) {
  return ReadWallEntryCount(*r, RecordSize(r), from.count, from.first, from.entry.size, n) ? 0 : kConvertDamaged;
}

int16_t RelayoutWallRecord(ObjectHandle r, const TWallFields& from, const TWallFields& to, long newSize, long n) {
  TRecordCopy old(r, RecordSize(r));
  if (!old.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, newSize)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  const unsigned char* o = old.Bytes();
  std::memset(b + to.start, 0, size_t(newSize - to.start));
  CopyField(b, to.arc, o, from.arc, kArcGeometryStoredSize);
  CopyField(b, to.value, o, from.value, 2);
  CopyField(b, to.lengths, o, from.lengths, 8 * to.lengthCount);
  for (auto f : {&TWallFields::a, &TWallFields::b, &TWallFields::g}) CopyField(b, to.*f, o, from.*f, 1);
  for (auto f : {&TWallFields::c, &TWallFields::d, &TWallFields::e, &TWallFields::f})
    CopyField(b, to.*f, o, from.*f, 4);
  CopyField(b, to.h, o, from.h, 8);
  CopyField(b, to.i, o, from.i, 2);
  StoreAt<int16_t>(b, to.count, int16_t(n));
  ConvertWallEntries(b + to.first, to.entry, o + from.first, from.entry, n);
  return 0;
}

int16_t MoveWallFieldsFrom140(ObjectHandle r, const TWallFields& layout) {
  long n = 0;
  if (const int16_t err = CheckedWallCount(r, layout, &n)) return err;
  StoreAt<int16_t>(*r, layout.count, int16_t(n));
  const long used = WallLayoutSize(layout.first, layout.entry.size, n);
  const long moved = (RecordSize(r) < used ? RecordSize(r) : used) - 84;
  if (!ResizeRecordZeroed(r, used + 12)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memmove(b + 96, b + 84, size_t(moved));
  std::memset(b + 84, 0, 12);
  return 0;
}

void ClearWallConversionTable() {
  gWallConversionTable.clear();
  gLastConvertedWall = nullptr;
  std::fill(gReadHeaderWallAttributes, gReadHeaderWallAttributes + 4, int16_t(0));
}

void AddWallConversionEntry(ObjectHandle record, uint8_t byteValue, int32_t first, int32_t second, int32_t third) {
  TWallConversionEntry& entry = gWallConversionTable[record];
  entry.byteValue = byteValue;
  entry.values[0] = first;
  entry.values[1] = second;
  entry.values[2] = third;
}

bool ReadWallEntryCount(const void* record, long size, long countAt, long first, long entrySize, long* count) {
  if (size < first) return false;
  long n = LoadAt<int16_t>(record, countAt);
  if (n < 0) n = 0;
  if (size < first + entrySize * n) return false;
  *count = n;
  return true;
}

void ConvertWallEntries(void* destination, TWallEntryForm to, const void* source, TWallEntryForm from, long count) {
  auto* d = static_cast<unsigned char*>(destination);
  auto* s = static_cast<const unsigned char*>(source);
  for (long k = 0; k < count; ++k, d += to.size, s += from.size) {
    std::memset(d, 0, size_t(to.size));
    if (from.size == kWallEntry88.size) {
      // Old integers: the position, then the kind's values.
      StoreAt<double>(d, 0, OldPosition(LoadAt<int32_t>(s, 0)));
      std::memcpy(d + 8, s + 4, 2);
      d[10] = s[6];
      d[11] = s[7];
      switch (s[6]) {
        case 1:
          StoreAt<double>(d, to.kindValuesAt, OldLength(LoadAt<int32_t>(s, 8)));
          StoreAt<int32_t>(d, to.kindValuesAt + 8, LoadAt<int16_t>(s, 12));
          break;
        case 2: case 3:
          StoreAt<double>(d, to.kindValuesAt, OldLength(LoadAt<int32_t>(s, 8)));
          break;
        case 4:
          StoreAt<double>(d, to.kindValuesAt, OldLength(LoadAt<int32_t>(s, 8)));
          StoreAt<double>(d, to.kindValuesAt + 8, OldLength(LoadAt<int32_t>(s, 12)));
          break;
        default:
          break;
      }
      continue;
    }
    // The fields of the older form keep their places; new ones come before
    // the kind's values.
    std::memcpy(d, s, size_t(from.kindValuesAt));
    std::memcpy(d + to.kindValuesAt, s + from.kindValuesAt, size_t(KindValueBytes(s[10])));
  }
}

int16_t ConvertWall(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    long n = 0;
    switch (format) {
      case 40: case 46: case 61:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, format)) return err;
        // The count is checked before the record grows.
        if (!ReadWallEntryCount(*r, RecordSize(r), 86, 88, kWallEntry88.size, &n)) return kConvertDamaged;
        if (const int16_t err = InsertWallFlagBytes(r)) return err;
        format = 88;
        continue;
      case 88: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, 88)) return err;
        if (!ReadWallEntryCount(*r, RecordSize(r), 94, kWallSize88, kWallEntry88.size, &n)) return kConvertDamaged;
        TRecordCopy old(r, RecordSize(r));
        if (!old.Valid()) return kConvertNoMemory;
        const long size = WallLayoutSize(k101.first, k101.entry.size, n);
        if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
        unsigned char* b = RecordBytes(r);
        const unsigned char* o = old.Bytes();
        // The header part up to 50 stays for the header step.
        std::memset(b + 50, 0, size_t(size - 50));
        for (int i = 0; i < 9; ++i) StoreAt<double>(b, k101.lengths + 8 * i, OldLength(LoadAt<int32_t>(o, 50 + 4 * i)));
        b[k101.a] = o[86];
        b[k101.b] = o[87];
        StoreAt<int32_t>(b, k101.c, LoadAt<int16_t>(o, 88));
        StoreAt<int32_t>(b, k101.d, LoadAt<int16_t>(o, 90));
        StoreAt<int32_t>(b, k101.e, LoadAt<int16_t>(o, 92));
        StoreAt<int16_t>(b, k101.count, int16_t(n));
        ConvertWallEntries(b + k101.first, kWallEntry101, o + kWallSize88, kWallEntry88, n);
        if (const int16_t err = ConvertCommonNodeHeader(88, swap, r)) return err;
        format = 101;
        continue;
      }
      case 101: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, 101)) return err;
        if (const int16_t err = CheckedWallCount(r, k101, &n)) return err;
        TRecordCopy old(r, RecordSize(r));
        if (!old.Valid()) return kConvertNoMemory;
        const long size = WallLayoutSize(k111.first, k111.entry.size, n);
        if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
        unsigned char* b = RecordBytes(r);
        // Everything from 82 moves up by 2; the entries widen to 32 bytes.
        std::memset(b + 82, 0, size_t(size - 82));
        std::memcpy(b + 84, old.Bytes() + 82, size_t(k101.first - 82));
        StoreAt<int16_t>(b, k111.count, int16_t(n));
        WidenWallEntries(b + k111.first, int16_t(n), old.Bytes() + k101.first);
        if (const int16_t err = ConvertCommonNodeHeader(101, 0, r)) return err;
        format = 111;
        continue;
      }
      case 111: case 122: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, format)) return err;
        if (const int16_t err = CheckedWallCount(r, k111, &n)) return err;
        if (const int16_t err = RelayoutWallRecord(r, k111, k140, WallLayoutSize(k140.first, k140.entry.size, n), n))
          return err;
        if (const int16_t err = ConvertCommonNodeHeader(122, swap, r)) return err;
        format = 140;
        continue;
      }
      case 140: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, 140)) return err;
        if (const int16_t err = MoveWallFieldsFrom140(r, k140)) return err;
        if (const int16_t err = ConvertCommonNodeHeader(140, swap, r)) return err;
        format = 146;
        continue;
      }
      case 146: case 147: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, 146, true)) return err;
        if (const int16_t err = CheckedWallCount(r, k146, &n)) return err;
        if (const int16_t err = RelayoutWallRecord(r, k146, k153, WallLayoutSize(k153.first, k153.entry.size, n), n))
          return err;
        RecordBytes(r)[k153.b] = 0;
        if (const int16_t err = ConvertCommonNodeHeader(147, swap, r)) return err;
        format = 153;
        continue;
      }
      case 153: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallType, 153, true)) return err;
        if (const int16_t err = CheckedWallCount(r, k153, &n)) return err;
        const unsigned char* o = RecordBytes(r);
        const uint8_t a = o[k153.a];
        const int32_t c = LoadAt<int32_t>(o, k153.c), d = LoadAt<int32_t>(o, k153.d), e = LoadAt<int32_t>(o, k153.e);
        if (const int16_t err = RelayoutWallRecord(r, k153, kCurrent, kCurrent.first + kCurrent.entry.size * n, n))
          return err;
        AddWallConversionEntry(r, a, d, e, c);
        if (const int16_t err = ConvertCommonNodeHeader(153, swap, r)) return err;
        format = 162;
        continue;
      }
      default: {
        // A format value of no older layout of walls.
        if (format < 153) return kConvertDamaged;
        if (const int16_t err = ConvertCurrentLayoutRecord(swap, record)) return err;
        gLastConvertedWall = *record;
        return 0;
      }
    }
  }
}
