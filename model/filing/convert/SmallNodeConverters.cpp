#include "model/filing/convert/SmallNodeConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/filing/read/RecordStream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

TSmallNodeHooks& SmallNodeHooks() {
  static TSmallNodeHooks hooks;
  return hooks;
}

namespace {

// A step's answer that ends the walk at once, with result 0.
constexpr int16_t kWalkEnds = 1;

bool Holds(ObjectHandle r, long size) { return RecordSize(r) >= size; }

// The swap in the current layout of a record whose file holds the other
// byte order: by the type's current table, or by the common current swap
// for the types without one.
int16_t SwapCurrent(uint8_t& swap, ObjectHandle* record, int type) {
  if (!swap) return 0;
  if (FindSwapLayout(type, 162)) return SwapRecordLayoutOnce(swap, *record, type, 162, true);
  swap = 0;
  return ConvertCurrentLayoutRecord(1, record);
}

// Runs `step` for every step of the walk from the one the file's format
// value names on (a value that is not a step counts as the next step above
// it, a value above the last step runs none), then checks that the record
// holds the current layout's `currentSize` bytes and swaps it there when the
// file holds the other byte order and no step has swapped it.
template <class StepFn>
int16_t Walk(int16_t fileVersion, uint8_t& swap, ObjectHandle* record, int type, long currentSize,
             std::initializer_list<int> steps, StepFn step) {
  for (int format : steps) {
    if (format < fileVersion) continue;
    const int16_t result = step(format);
    if (result == kWalkEnds) return 0;
    if (result) return result;
  }
  if (!Holds(*record, currentSize)) return kConvertDamaged;
  return SwapCurrent(swap, record, type);
}

// Resizes to `size` and moves `count` bytes from `from` to `to`.
int16_t SizeAndMove(ObjectHandle r, long size, long from, long to, long count) {
  if (!Holds(r, from + count)) return kConvertDamaged;
  if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
  std::memmove(RecordBytes(r) + to, RecordBytes(r) + from, size_t(count));
  return 0;
}

int16_t Resize(ObjectHandle r, long size) { return ResizeRecordZeroed(r, size) ? 0 : kConvertNoMemory; }

// Opens `count` zeroed bytes at `at`, the rest of the record moving up.
int16_t Open(ObjectHandle r, long at, long count) {
  if (!Holds(r, at)) return kConvertDamaged;
  return InsertRecordBytes(r, at, count) ? 0 : kConvertNoMemory;
}

// Swaps a record that holds `size` bytes at least in the layout of `format`.
int16_t SwapIn(uint8_t& swap, ObjectHandle r, int type, int format, long size, bool current = false) {
  if (!Holds(r, size)) return kConvertDamaged;
  return SwapRecordLayoutOnce(swap, r, type, format, current);
}

// A 16-bit count at `at` in memory order, whatever the record's order.
int16_t CountAt(ObjectHandle r, long at, uint8_t swap) {
  int16_t n = LoadAt<int16_t>(RecordBytes(r), at);
  if (swap) ReverseBytes(&n, 2);
  return n;
}

// 16-bit values of an old record that no table names.
int16_t SwapShorts(uint8_t& swap, ObjectHandle r, std::initializer_list<long> offsets) {
  for (long at : offsets)
    if (!Holds(r, at + 2)) return kConvertDamaged;
  if (!swap) return 0;
  for (long at : offsets) ReverseBytes(RecordBytes(r) + at, 2);
  swap = 0;
  return 0;
}

// The steps most records share: from layouts up to 88 the body moves from
// 18 to 32 behind the new base header, from 140 from 32 to 40; records of
// 146 and 147 take the header step of 147 after their swap.
int16_t BodyFrom18(ObjectHandle r) {
  if (const int16_t err = Open(r, 18, 14)) return err;
  return ConvertBaseHeader(88, 0, r);
}
int16_t BodyFrom32(ObjectHandle r) {
  if (const int16_t err = Open(r, 32, 8)) return err;
  return ConvertBaseHeader(140, 0, r);
}
int16_t Step147(uint8_t& swap, ObjectHandle* record, int type, long size) {
  if (!Holds(*record, size)) return kConvertDamaged;
  if (const int16_t err = SwapCurrent(swap, record, type)) return err;
  return ConvertBaseHeader(147, 0, *record);
}

// A body of `count` bytes that moves from 32 to 40 in a record of `size`.
int16_t MovedBodyFrom32(uint8_t& swap, ObjectHandle r, int type, long size, long count) {
  if (const int16_t err = SwapIn(swap, r, type, 140, 32 + count)) return err;
  if (const int16_t err = SizeAndMove(r, size, 32, 40, count)) return err;
  return ConvertBaseHeader(140, 0, r);
}

// End-of-list node: the owner word at 18 (later 32, then 40).
int16_t ConvertEndOfList(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, kEndNode, 44, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, kEndNode, 88, 22)) return err;
      if (const int16_t err = SizeAndMove(r, 36, 18, 32, 4)) return err;
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) {
      if (const int16_t err = SwapIn(swap, r, kEndNode, 140, 36)) return err;
      if (const int16_t err = SizeAndMove(r, 44, 32, 40, 4)) return err;
      return ConvertBaseHeader(140, 0, r);
    }
    return Step147(swap, record, kEndNode, 44);
  });
}

// 2D locus: a point of two old coordinates becomes two doubles.
int16_t ConvertLocus(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, kLocusNode, 72, {88, 101, 140}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, kLocusNode, 88, 34)) return err;
      unsigned char old[34];
      std::memcpy(old, RecordBytes(r), sizeof old);
      if (const int16_t err = Resize(r, 58)) return err;
      unsigned char* b = RecordBytes(r);
      StoreAt<int32_t>(b, 38, LoadAt<int16_t>(old, 24));
      StoreAt<double>(b, 42, LoadAt<int32_t>(old, 26) * gOldCoordScale);
      StoreAt<double>(b, 50, LoadAt<int32_t>(old, 30) * gOldCoordScale);
      return ConvertGraphicHeader(88, 0, r);
    }
    if (step == 101) {
      if (const int16_t err = SwapIn(swap, r, kLocusNode, 101, 58)) return err;
      if (const int16_t err = SizeAndMove(r, 60, 38, 40, 20)) return err;
      return ConvertGraphicHeader(101, 0, r);
    }
    if (const int16_t err = SwapIn(swap, r, kLocusNode, 140, 60)) return err;
    if (const int16_t err = SizeAndMove(r, 72, 40, 52, 20)) return err;
    return ConvertGraphicHeader(140, 0, r);
  });
}

// Node type 42, a grid of 3D points: r × c points of old coordinates become
// points of doubles.
int16_t ConvertPointGrid(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 42, 64, {88, 101, 140}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, 42, 88, 32)) return err;
      const int16_t rows = LoadAt<int16_t>(RecordBytes(r), 28), columns = LoadAt<int16_t>(RecordBytes(r), 30);
      const long points = rows > 0 && columns > 0 ? long(rows) * columns : 0;
      if (!Holds(r, 32 + 12 * points)) return kConvertDamaged;
      TRecordCopy copy(r, 32 + 12 * points);
      if (!copy.Valid()) return kConvertNoMemory;
      if (const int16_t err = Resize(r, 48 + 24 * points)) return err;
      const unsigned char* old = copy.Bytes();
      unsigned char* b = RecordBytes(r);
      StoreAt<int32_t>(b, 38, LoadAt<int16_t>(old, 24));
      std::memcpy(b + 42, old + 26, 6);
      for (long i = 0; i < 3 * points; ++i)
        StoreAt<double>(b, 48 + 8 * i, LoadAt<int32_t>(old, 32 + 4 * i) * gOldCoordScale);
      return ConvertGraphicHeader(88, 0, r);
    }
    if (step == 101) {
      if (const int16_t err = SwapIn(swap, r, 42, 101, 48)) return err;
      if (const int16_t err = Open(r, 38, 4)) return err;
      return ConvertGraphicHeader(101, 0, r);
    }
    if (const int16_t err = SwapIn(swap, r, 42, 140, 52)) return err;
    if (const int16_t err = Open(r, 42, 12)) return err;
    return ConvertGraphicHeader(140, 0, r);
  });
}

// Node type 45: an old integer rectangle becomes an ordered rectangle of
// doubles (the integers unscaled) in front of the rest of the record.
int16_t ConvertType45(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 45, 72, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (!Holds(r, 34)) return kConvertDamaged;
      if (swap) {
        ReverseBytes(RecordBytes(r) + 14, 2);
        SwapFieldRun(RecordBytes(r) + 18, 4, 4);
        swap = 0;
      }
      int32_t old[4];
      std::memcpy(old, RecordBytes(r) + 18, sizeof old);
      if (const int16_t err = Open(r, 34, 30)) return err;
      WorldRect rect;
      OldRectToWorldRect(old, rect);
      const double v4[4] = {rect.top, rect.left, rect.bottom, rect.right};
      std::memcpy(RecordBytes(r) + 32, v4, sizeof v4);
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) {
      if (const int16_t err = SwapIn(swap, r, 45, 140, 64)) return err;
      return BodyFrom32(r);
    }
    return Step147(swap, record, 45, 72);
  });
}

// Node type 48, the record of a record format: its values follow the header.
int16_t ConvertRecordNode(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 48, 46, {46, 88, 140, 147}, [&](int step) -> int16_t {
    switch (step) {
      case 46:
        return Open(r, 20, 2);
      case 88: {
        if (const int16_t err = SwapShorts(swap, r, {14, 18, 20})) return err;
        const int16_t a = LoadAt<int16_t>(RecordBytes(r), 18), b = LoadAt<int16_t>(RecordBytes(r), 20);
        if (const int16_t err = Open(r, 22, 16)) return err;
        StoreAt<int16_t>(RecordBytes(r), 36, b);
        StoreAt<int32_t>(RecordBytes(r), 32, a);
        return ConvertBaseHeader(88, 0, r);
      }
      case 140:
        if (const int16_t err = SwapIn(swap, r, 48, 140, 38)) return err;
        return BodyFrom32(r);
      default:
        return Step147(swap, record, 48, 46);
    }
  });
}

// Node type 49: a 16-bit length n at 18 and a body of n + 4 bytes behind
// it in layout 88.
int16_t ConvertType49(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 49, 46, {61, 88, 140, 147}, [&](int step) -> int16_t {
    switch (step) {
      case 61:
        // Layouts 46 and 61 move their body straight behind the header of
        // layout 101; the walk ends there.
        if (const int16_t err = SwapIn(swap, r, 49, 61, 56)) return err;
        if (const int16_t err = Open(r, 18, 22)) return err;
        if (const int16_t err = ConvertBaseHeader(88, 0, r)) return err;
        return kWalkEnds;
      case 88: {
        // The length comes from the file: the body moved must lie in the
        // record.
        if (!Holds(r, 24)) return kConvertDamaged;
        const int16_t n = CountAt(r, 18, swap);
        if (n < 0 || !Holds(r, 24 + n)) return kConvertDamaged;
        if (const int16_t err = SwapIn(swap, r, 49, 88, 24)) return err;
        if (const int16_t err = SizeAndMove(r, 38 + n, 18, 32, n + 6)) return err;
        return ConvertBaseHeader(88, 0, r);
      }
      case 140:
        if (const int16_t err = SwapIn(swap, r, 49, 140, 38)) return err;
        return BodyFrom32(r);
      default:
        return Step147(swap, record, 49, 46);
    }
  });
}

// Node type 58: two 16-bit values, the first widened, behind the header.
int16_t ConvertType58(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 58, 46, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapShorts(swap, r, {14, 18, 20})) return err;
      const int16_t a = LoadAt<int16_t>(RecordBytes(r), 18), b = LoadAt<int16_t>(RecordBytes(r), 20);
      if (const int16_t err = Resize(r, 38)) return err;
      StoreAt<int16_t>(RecordBytes(r), 36, b);
      StoreAt<int32_t>(RecordBytes(r), 32, a);
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, 58, 46, 6);
    return Step147(swap, record, 58, 46);
  });
}

int16_t ConvertType59(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 59, 40, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapShorts(swap, r, {14})) return err;
      return BodyFrom18(r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, 59, 118, 78);
    return Step147(swap, record, 59, 40);
  });
}

// Node types 61 and 62: a 16-bit count n behind the header and its entries
// (n + 1 16-bit values for 61, n entries of 16 bytes for 62).
int16_t ConvertCountedList(int16_t v, uint8_t swap, ObjectHandle* record, int type) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, type, 42, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (!Holds(r, 20)) return kConvertDamaged;
      const int16_t n = CountAt(r, 18, swap);
      const long bytes = type == 61 ? 2L * (n + 1) : 16L * n;
      if (bytes < 0 || !Holds(r, 20 + bytes)) return kConvertDamaged;
      if (const int16_t err = SwapIn(swap, r, type, 88, 20)) return err;
      if (const int16_t err = SizeAndMove(r, 34 + bytes, 20, 34, bytes)) return err;
      StoreAt<int16_t>(RecordBytes(r), 32, n);
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) {
      if (const int16_t err = SwapIn(swap, r, type, 140, 34)) return err;
      return BodyFrom32(r);
    }
    return Step147(swap, record, type, 42);
  });
}
int16_t ConvertType61(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertCountedList(v, swap, record, 61);
}
int16_t ConvertType62(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertCountedList(v, swap, record, 62);
}

// Node type 74: a 16-bit count and entries of 262 bytes.
int16_t ConvertType74(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 74, 42, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (!Holds(r, 20)) return kConvertDamaged;
      const int16_t n = CountAt(r, 18, swap);
      if (n < 0 || !Holds(r, 20 + 262L * n)) return kConvertDamaged;
      if (const int16_t err = SwapIn(swap, r, 74, 88, 20)) return err;
      if (const int16_t err = SizeAndMove(r, 34 + 262L * n, 18, 32, 262L * n + 2)) return err;
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) {
      if (const int16_t err = SwapIn(swap, r, 74, 140, 34)) return err;
      return BodyFrom32(r);
    }
    return Step147(swap, record, 74, 42);
  });
}

// Node type 75 is only written in the old layout: its body moves behind
// the header of layout 101 whatever the file's format value.
int16_t ConvertType75(int16_t, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  if (const int16_t err = SwapIn(swap, r, 75, 88, 26)) return err;
  if (const int16_t err = Open(r, 18, 22)) return err;
  return ConvertBaseHeader(88, 0, r);
}

// Node type 77, a transform record: three old coordinates become doubles
// and three Fract triples world 3D points.
int16_t ConvertTransformRecord(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 77, 172, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, 77, 88, 102)) return err;
      TRecordCopy copy(r, 102);
      if (!copy.Valid()) return kConvertNoMemory;
      if (const int16_t err = Resize(r, 164)) return err;
      const unsigned char* old = copy.Bytes();
      unsigned char* b = RecordBytes(r);
      std::memcpy(b + 32, old + 18, 32);
      for (int i = 0; i < 3; ++i) StoreAt<double>(b, 64 + 8 * i, LoadAt<int32_t>(old, 50 + 4 * i) * gOldCoordScale);
      for (int i = 0; i < 3; ++i) {
        Fract f[3];
        std::memcpy(f, old + 62 + 12 * i, sizeof f);
        WorldPt3 p;
        FractPoint3ToWorldPt3(f, p);
        const double xyz[3] = {p.x, p.y, p.z};
        std::memcpy(b + 88 + 24 * i, xyz, sizeof xyz);
      }
      std::memcpy(b + 160, old + 98, 4);
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, 77, 172, 132);
    return Step147(swap, record, 77, 172);
  });
}

// Node type 79, the pattern table: the list of pixel patterns of layouts
// up to 122 (each a 16-bit index, a 32-bit length L and L bytes holding a
// pixel map block; the list ends at the first L of 0 or below) becomes a
// table of 36 patterns of 8 bytes, which starts as the program's default
// table.
struct TPatternEntry {
  long at;
  int16_t index;
  int32_t length;
};

int16_t PatternTableFrom122(uint8_t& swap, ObjectHandle r) {
  std::vector<TPatternEntry> entries;
  const long size = RecordSize(r);
  for (long at = 32; at + 6 <= size;) {
    int16_t index = LoadAt<int16_t>(RecordBytes(r), at);
    int32_t length = LoadAt<int32_t>(RecordBytes(r), at + 2);
    if (swap) {
      ReverseBytes(&index, 2);
      ReverseBytes(&length, 4);
    }
    if (length <= 0) break;
    if (length > size - at - 6) return kConvertDamaged;
    entries.push_back({at, index, length});
    at += 6 + length;
  }
  if (swap) {
    SwapNodeHeaderBase(RecordBytes(r));
    for (const TPatternEntry& e : entries) {
      unsigned char* block = RecordBytes(r) + e.at + 6;
      SwapPixelMapBlock(block, block + e.length, kSwapIntoMemoryOrder);
    }
    swap = 0;
  }
  unsigned char table[kPatternTableSize] = {};
  for (int16_t i = 0; i < kPatternTableSize / 8; ++i)
    if (SmallNodeHooks().defaultPattern) SmallNodeHooks().defaultPattern(i, table + 8 * i);
  for (const TPatternEntry& e : entries)
    if (e.index >= 0 && e.index < kPatternTableSize / 8 && e.length >= 28)
      std::memcpy(table + 8 * e.index, RecordBytes(r) + e.at + 26, 8);
  if (const int16_t err = Resize(r, 32 + kPatternTableSize)) return err;
  std::memcpy(RecordBytes(r) + 32, table, sizeof table);
  return 0;
}

int16_t ConvertPatternTable(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 79, 40 + kPatternTableSize, {88, 122, 140, 147}, [&](int step) -> int16_t {
    switch (step) {
      case 88:
        if (const int16_t err = SwapShorts(swap, r, {14})) return err;
        return BodyFrom18(r);
      case 122:
        return PatternTableFrom122(swap, r);
      case 140:
        if (!Holds(r, 32 + kPatternTableSize)) return kConvertDamaged;
        if (swap) SwapNodeHeaderBase(RecordBytes(r));
        swap = 0;
        if (const int16_t err = SizeAndMove(r, 40 + kPatternTableSize, 32, 40, kPatternTableSize)) return err;
        return ConvertBaseHeader(140, 0, r);
      default:
        return Step147(swap, record, 79, 40 + kPatternTableSize);
    }
  });
}

// Node type 80, a colour table of 768 16-bit values.
int16_t ConvertColorTable(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, kColorTableNode, 1576, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, kColorTableNode, 88, 18 + 1536)) return err;
      if (const int16_t err = SizeAndMove(r, 1568, 18, 32, 1536)) return err;
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, kColorTableNode, 1576, 1536);
    return Step147(swap, record, kColorTableNode, 1576);
  });
}

// Node types 90 and 109 keep one layout.
int16_t ConvertUnchangedNode(int16_t, uint8_t swap, ObjectHandle* record, uint8_t*) {
  const int type = RecordBytes(*record)[13];
  if (!Holds(*record, type == 109 ? 70 : 40)) return kConvertDamaged;
  return SwapCurrent(swap, record, type);
}

// Node type 93: seven reals of 10-byte slots become doubles.
int16_t ConvertType93(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 93, 98, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, 93, 88, 88)) return err;
      unsigned char old[88];
      std::memcpy(old, RecordBytes(r), sizeof old);
      if (const int16_t err = Resize(r, 90)) return err;
      unsigned char* b = RecordBytes(r);
      b[89] = old[87];
      b[88] = old[86];
      for (int i = 0; i < 7; ++i) std::memcpy(b + 32 + 8 * i, old + 18 + 10 * i, 8);
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, 93, 98, 58);
    return Step147(swap, record, 93, 98);
  });
}

// Node type 97: three 16-bit values, a 32-bit value and a double.
int16_t ConvertType97(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 97, 58, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapIn(swap, r, 97, 88, 36)) return err;
      unsigned char old[18];
      std::memcpy(old, RecordBytes(r) + 18, sizeof old);
      if (const int16_t err = Resize(r, 50)) return err;
      unsigned char* b = RecordBytes(r);
      std::memcpy(b + 32, old, 6);
      std::memcpy(b + 38, old + 6, 12);
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, 97, 58, 18);
    return Step147(swap, record, 97, 58);
  });
}

// Node type 110, a constraint.
int16_t ConvertConstraint(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  const int16_t err = Walk(v, swap, record, kConstraintRecordNode, 80, {101, 140, 147}, [&](int step) -> int16_t {
    if (step == 101) {
      // References of -1 (none) become 0.
      if (const int16_t e = SwapIn(swap, r, kConstraintRecordNode, 101, 62)) return e;
      for (long at : {36L, 46L})
        if (LoadAt<int32_t>(RecordBytes(r), at) == -1) StoreAt<int32_t>(RecordBytes(r), at, 0);
      return 0;
    }
    if (step == 140) return MovedBodyFrom32(swap, r, kConstraintRecordNode, 70, 30);
    if (const int16_t e = SwapIn(swap, r, kConstraintRecordNode, 147, 70, true)) return e;
    unsigned char old[70];
    std::memcpy(old, RecordBytes(r), sizeof old);
    if (const int16_t e = Resize(r, 80)) return e;
    unsigned char* b = RecordBytes(r);
    std::memcpy(b + 60, old + 50, 4);
    std::memcpy(b + 64, old + 54, 16);
    std::memset(b + 50, 0, 10);
    return ConvertBaseHeader(147, 0, r);
  });
  if (err) return err;
  RecordBytes(r)[57] = LoadAt<int32_t>(RecordBytes(r), 64) < 0 ? 1 : 0;
  return 0;
}

// Node type 117: the layouts of 111 and 122 gain a flag byte (1) at 568 in
// front of their last 68 bytes. Files of format value 140 written by
// version 12.0.0 still hold records of that layout.
int16_t GrowType117(ObjectHandle r) {
  if (const int16_t err = SizeAndMove(r, 638, 568, 570, 68)) return err;
  RecordBytes(r)[568] = 1;
  return 0;
}

int16_t ConvertType117(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  const bool keptOldLayout = v == 140 && gFileProgramVersion[0] == 12 && gFileProgramVersion[1] == 0 &&
                             gFileProgramVersion[2] == 0;
  return Walk(v, swap, record, 117, 646, {122, 140, 147, 153}, [&](int step) -> int16_t {
    switch (step) {
      case 122:
        if (const int16_t err = SwapIn(swap, r, 117, 122, 636)) return err;
        return GrowType117(r);
      case 140:
        if (keptOldLayout)
          if (const int16_t err = GrowType117(r)) return err;
        return MovedBodyFrom32(swap, r, 117, 646, 606);
      case 147:
        return Step147(swap, record, 117, 646);
      default:
        if (!Holds(r, 646)) return kConvertDamaged;
        return SwapCurrent(swap, record, 117);
    }
  });
}

// Node types 115 (a 16-bit value) and 123 (the header alone).
int16_t ConvertType115(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 115, 42, {140, 147}, [&](int step) -> int16_t {
    if (step == 140) return MovedBodyFrom32(swap, r, 115, 42, 2);
    return Step147(swap, record, 115, 42);
  });
}
int16_t ConvertType123(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 123, 40, {140, 147}, [&](int step) -> int16_t {
    if (step == 140) return MovedBodyFrom32(swap, r, 123, 40, 0);
    return Step147(swap, record, 123, 40);
  });
}

// Node type 124, render data: a 16-bit count and entries of 8 bytes.
int16_t ConvertRenderData(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, kKeyedAssociationNode, 42, {140, 147}, [&](int step) -> int16_t {
    if (step == 147) return Step147(swap, record, kKeyedAssociationNode, 42);
    if (!Holds(r, 34)) return kConvertDamaged;
    const int16_t n = CountAt(r, 32, swap);
    const long entries = n < 0 ? 0 : n;
    if (!Holds(r, 34 + 8 * entries)) return kConvertDamaged;
    if (const int16_t err = SwapIn(swap, r, kKeyedAssociationNode, 140, 34)) return err;
    if (const int16_t err = SizeAndMove(r, 42 + 8 * entries, 34, 42, 8 * entries)) return err;
    StoreAt<int16_t>(RecordBytes(r), 40, n);
    return ConvertBaseHeader(140, 0, r);
  });
}

// Node type 125, line-end markers: two old marker descriptions become
// marker records.
int16_t ConvertMarkerRecord(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, kMarkerRecordNode, 60, {140, 147}, [&](int step) -> int16_t {
    if (step == 147) return Step147(swap, record, kMarkerRecordNode, 60);
    if (const int16_t err = SwapIn(swap, r, kMarkerRecordNode, 140, 48)) return err;
    int32_t old[4];
    std::memcpy(old, RecordBytes(r) + 32, sizeof old);
    if (const int16_t err = Resize(r, 60)) return err;
    MarkerFromOldStyle(RecordBytes(r) + 40, old[0], old[1]);
    MarkerFromOldStyle(RecordBytes(r) + 50, old[2], old[3]);
    return ConvertBaseHeader(140, 0, r);
  });
}

int16_t ConvertType126(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 126, 90, {140, 147}, [&](int step) -> int16_t {
    if (step == 147) return Step147(swap, record, 126, 90);
    if (const int16_t err = MovedBodyFrom32(swap, r, 126, 90, 50)) return err;
    return kWalkEnds;
  });
}

int16_t ConvertType128(int16_t v, uint8_t swap, ObjectHandle* record, uint8_t*) {
  ObjectHandle r = *record;
  return Walk(v, swap, record, 128, 40, {88, 140, 147}, [&](int step) -> int16_t {
    if (step == 88) {
      if (const int16_t err = SwapShorts(swap, r, {14})) return err;
      if (const int16_t err = Resize(r, 32)) return err;
      return ConvertBaseHeader(88, 0, r);
    }
    if (step == 140) return MovedBodyFrom32(swap, r, 128, 40, 0);
    return Step147(swap, record, 128, 40);
  });
}

}  // namespace

TNodeConverter SmallNodeConverter(int typeCode) {
  switch (typeCode) {
    case 0: return ConvertEndOfList;
    case 17: return ConvertLocus;
    case 42: return ConvertPointGrid;
    case 45: return ConvertType45;
    case 48: return ConvertRecordNode;
    case 49: return ConvertType49;
    case 58: return ConvertType58;
    case 59: return ConvertType59;
    case 61: return ConvertType61;
    case 62: return ConvertType62;
    case 74: return ConvertType74;
    case 75: return ConvertType75;
    case 77: return ConvertTransformRecord;
    case 79: return ConvertPatternTable;
    case 80: return ConvertColorTable;
    case 90: case 109: return ConvertUnchangedNode;
    case 93: return ConvertType93;
    case 97: return ConvertType97;
    case 110: return ConvertConstraint;
    case 115: return ConvertType115;
    case 117: return ConvertType117;
    case 123: return ConvertType123;
    case 124: return ConvertRenderData;
    case 125: return ConvertMarkerRecord;
    case 126: return ConvertType126;
    case 128: return ConvertType128;
    default: return nullptr;
  }
}
