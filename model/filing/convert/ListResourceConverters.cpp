#include "model/filing/convert/ListResourceConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/support/UniqueNames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDashStyleListType = 30;
constexpr int kDimensionStandardListType = 39;

// Where a list keeps its count and items in one layout, how its header and
// items are swapped.
struct TListLayout {
  long countAt, first, stride;
  const char* itemPart;  // null: the layout's table swaps the record
  TSwapEra header;
};

// The items the count of a list layout names, or -1 (see CountedItems).
long ItemCount(ObjectHandle r, const TListLayout& at, uint8_t swap) {
  return CountedItems(r, at.countAt, at.first, at.stride, swap);
}

// Swaps the header, the count and the items of a list whose items have a
// swap of their own; `stateWords` for the layouts whose state and link
// words are swapped too.
void SwapListByItems(uint8_t& swap, ObjectHandle r, const TListLayout& at, long count, bool stateWords) {
  if (!swap) return;
  unsigned char* b = RecordBytes(r);
  if (at.header == TSwapEra::kHdr88) {
    ReverseBytes(b + 14, 2);
  } else {
    SwapNodeHeaderBase(b);
    if (stateWords) {
      ReverseBytes(b + 18, 2);
      ReverseBytes(b + 30, 2);
    }
  }
  ReverseBytes(b + at.countAt, 2);
  for (long i = 0; i < count; ++i) SwapPart(at.itemPart, b + at.first + at.stride * i, at.stride, kSwapIntoMemoryOrder);
  swap = 0;
}

// ---------------------------------------------------------------------------
// Dash styles.

constexpr TListLayout kDash88{18, 20, kDashItemSize88, "Type30ItemOld", TSwapEra::kHdr88};
constexpr TListLayout kDash101{32, 34, kDashItemSize101, "Type30ItemMid", TSwapEra::kHdrBase};
constexpr TListLayout kDash146{40, 42, kDashItemSize101, "Type30ItemMid", TSwapEra::kHdrFull};

// The room the older layouts keep for items; a longer list gets room for
// every item it has.
long DashListSize(long first, long count, long room) { return first + kDashItemSize101 * std::max(count, room); }

// An item of 142 bytes (extended reals and Fixed values) as 258 bytes of
// doubles: end positions past the item's count repeat the last one, their
// points are (0, 0).
void WidenDashItem(unsigned char* to, const unsigned char* from) {
  to[0] = from[0];
  to[1] = from[1];
  StoreAt<double>(to, 2, ExtendedRealAsDouble(from + 2));
  StoreAt<double>(to, 90, ExtendedRealAsDouble(from + 52));
  const int n = from[1];
  double last = 0.0;
  for (int k = 0; k < 10; ++k) {
    if (k < n) {
      last = FixedToDouble(LoadAt<int32_t>(from, 12 + 4 * k));
      StoreAt<double>(to, 98 + 16 * k, FixedToDouble(LoadAt<int32_t>(from, 62 + 8 * k)));
      StoreAt<double>(to, 106 + 16 * k, FixedToDouble(LoadAt<int32_t>(from, 66 + 8 * k)));
    }
    StoreAt<double>(to, 10 + 8 * k, last);
  }
}

// The names of a dash-style list of the current layout.
unsigned char* DashName(unsigned char* b, long i) { return b + 42 + kDashItemSizeCurrent * i + 260; }

}  // namespace

int16_t ConvertDashStyleList(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 46: case 61: case 88: {
        const long count = ItemCount(r, kDash88, swap);
        if (count < 0) return kConvertDamaged;
        SwapListByItems(swap, r, kDash88, count, false);
        const long rebuilt = DashListSize(34, count, 24);
        const int16_t err = RebuildRecord(r, rebuilt, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 32, old + 18, 2);
          for (long i = 0; i < count; ++i)
            WidenDashItem(b + 34 + kDashItemSize101 * i, old + 20 + kDashItemSize88 * i);
        });
        if (err) return err;
        if (const int16_t e = ConvertBaseHeader(88, 0, r)) return e;
        format = 111;
        break;
      }
      case 101: case 111: case 122: case 140: {
        // Layout 111 keeps room for 128 items, 140 for 32; the items stay
        // where they are up to 140, where they move behind the larger header.
        const long count = ItemCount(r, kDash101, swap);
        if (count < 0) return kConvertDamaged;
        SwapListByItems(swap, r, kDash101, count, false);
        const long rebuilt = DashListSize(42, count, 32);
        const int16_t err = RebuildRecord(r, rebuilt, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 40, old + 32, 2);
          std::memcpy(b + 42, old + 34, size_t(kDashItemSize101 * count));
        });
        if (err) return err;
        if (const int16_t e = ConvertBaseHeader(140, 0, r)) return e;
        format = 146;
        break;
      }
      case 146: case 147: {
        const long count = ItemCount(r, kDash146, swap);
        if (count < 0) return kConvertDamaged;
        SwapListByItems(swap, r, kDash146, count, true);
        const long size = 42 + kDashItemSizeCurrent * count;
        const int16_t err = RebuildRecord(r, size, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 32, old + 32, 10);  // the header's last bytes and the count
          for (long i = 0; i < count; ++i) {
            unsigned char* item = b + 42 + kDashItemSizeCurrent * i;
            std::memcpy(item, old + 42 + kDashItemSize101 * i, size_t(kDashItemSize101));
            StoreAt<int16_t>(item, 258, int16_t(i));
          }
        });
        if (err) return err;
        for (long i = 0; i < count; ++i) {
          PStr63 name;
          MakeUniqueDashStyleName(name, nullptr, r);
          std::memcpy(DashName(RecordBytes(r), i), name.Data(), size_t(name.Length()) + 1);
        }
        if (const int16_t e = ConvertBaseHeader(147, 0, r)) return e;
        format = 162;
        break;
      }
      default:
        if (ItemCount(r, {40, 42, kDashItemSizeCurrent, nullptr, TSwapEra::kNone}, swap) < 0) return kConvertDamaged;
        return SwapRecordLayoutOnce(swap, r, kDashStyleListType, 162, true);
    }
  }
}

namespace {

// ---------------------------------------------------------------------------
// Dimension standards.

constexpr TListLayout kStandards88{26, 28, kDimensionStandardSize88, "Type39Item92", TSwapEra::kHdr88};

// Where the 32-bit value and the count of the list are in each layout.
struct TStandardsPlaces {
  long value, count, first, stride;
};
TStandardsPlaces StandardsPlaces(int format) {
  if (format <= 88) return {24, 26, 28, kDimensionStandardSize88};
  if (format == 101) return {38, 42, 44, kDimensionStandardSize101};
  if (format <= 140) return {40, 44, 46, kDimensionStandardSize101};
  if (format <= 153) return {52, 56, 58, kDimensionStandardSize146};
  return {52, 56, 58, kDimensionStandardSizeCurrent};
}

long StandardCount(ObjectHandle r, int format, uint8_t swap) {
  const TStandardsPlaces at = StandardsPlaces(format);
  return ItemCount(r, {at.count, at.first, at.stride, nullptr, TSwapEra::kNone}, swap);
}

// Layout 88 to 101: Fracts become doubles, the fields move apart and the
// flag bit 0x40 of byte 91 is set, with byte 141 telling that it was not.
void WidenStandard(unsigned char* to, const unsigned char* from) {
  for (int i = 0; i < 11; ++i) StoreAt<double>(to, 8 * i, FractToDouble(LoadAt<int32_t>(from, 4 * i)));
  std::memcpy(to + 88, from + 44, 10);
  std::memcpy(to + 98, from + 54, 6);
  std::memcpy(to + 104, from + 60, 22);
  std::memcpy(to + 126, from + 82, 4);
  std::memcpy(to + 130, from + 86, 2);
  StoreAt<double>(to, 132, FractToDouble(LoadAt<int32_t>(from, 88)));
  const bool set = (to[91] & 0x40) != 0;
  to[91] = uint8_t(to[91] | 0x40);
  to[141] = set ? 0 : 1;
}

// Layouts 111 and 122: the low two bits of bytes 92, 95 and 96 move to
// bytes 142, 143 and 144.
void SplitStandardBytes(unsigned char* item) {
  const long from[3] = {92, 95, 96};
  for (int k = 0; k < 3; ++k) {
    item[142 + k] = uint8_t(item[from[k]] & 3);
    item[from[k]] = uint8_t(item[from[k]] >> 2);
  }
}

// Layout 140 to 146: the two old marker descriptions become marker records.
void StandardTo146(unsigned char* to, const unsigned char* from) {
  std::memcpy(to, from, 92);
  to[93] = from[93];
  to[94] = from[94];
  to[97] = from[97];
  std::memcpy(to + 104, from + 104, 23);
  std::memcpy(to + 130, from + 130, 11);
  const int32_t style1 = int32_t(uint32_t(from[92]) | uint32_t(LoadAt<uint16_t>(from, 98)) << 16);
  const int32_t size1 = int32_t(uint32_t(from[127]) | uint32_t(from[142]) << 24);
  const int32_t style2 = int32_t(uint32_t(from[96]) | uint32_t(LoadAt<uint16_t>(from, 102)) << 16);
  const int32_t size2 = int32_t(uint32_t(from[129]) | uint32_t(from[144]) << 24);
  MarkerFromOldStyle(to + 146, style1, size1);
  MarkerFromOldStyle(to + 156, style2, size2);
}

}  // namespace

int16_t ConvertDimensionStandardList(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 46: {
        // The widening keeps room for 21 items.
        const long count = StandardCount(r, 46, swap);
        if (count < 0 || count > 21) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionStandardListType, 46)) return err;
        if (const int16_t err = WidenType39Items(r)) return err;
        format = 61;
        break;
      }
      case 61: {
        const long count = StandardCount(r, 61, swap);
        if (count < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionStandardListType, 61)) return err;
        for (long i = 0; i < count; ++i) RecordBytes(r)[28 + kDimensionStandardSize88 * i + 53] = 0;
        format = 88;
        break;
      }
      case 88: {
        const long count = StandardCount(r, 88, swap);
        if (count < 0) return kConvertDamaged;
        if (swap) ReverseBytes(RecordBytes(r) + 24, 2);
        SwapListByItems(swap, r, kStandards88, count, false);
        const long size = 44 + kDimensionStandardSize101 * count;
        const int16_t err = RebuildRecord(r, size, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 18, old + 18, 6);  // the attributes the graphic header step moves
          StoreAt<int32_t>(b, 38, LoadAt<int16_t>(old, 24));
          std::memcpy(b + 42, old + 26, 2);
          for (long i = 0; i < count; ++i)
            WidenStandard(b + 44 + kDimensionStandardSize101 * i, old + 28 + kDimensionStandardSize88 * i);
        });
        if (err) return err;
        if (const int16_t e = ConvertGraphicHeader(88, 0, r)) return e;
        format = 101;
        break;
      }
      case 101:
        if (StandardCount(r, 101, swap) < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionStandardListType, 101)) return err;
        if (!InsertRecordBytes(r, 38, 2)) return kConvertNoMemory;
        if (const int16_t err = ConvertGraphicHeader(101, 0, r)) return err;
        format = 111;
        break;
      case 111: case 122: case 140: {
        const long count = StandardCount(r, 140, swap);
        if (count < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionStandardListType, 140)) return err;
        if (format < 140)
          for (long i = 0; i < count; ++i) SplitStandardBytes(RecordBytes(r) + 46 + kDimensionStandardSize101 * i);
        const long size = 58 + kDimensionStandardSize146 * count;
        const int16_t err = RebuildRecord(r, size, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 32, old + 32, 8);  // the attributes the graphic header step converts
          std::memcpy(b + 52, old + 40, 4);
          std::memcpy(b + 56, old + 44, 2);
          for (long i = 0; i < count; ++i)
            StandardTo146(b + 58 + kDimensionStandardSize146 * i, old + 46 + kDimensionStandardSize101 * i);
        });
        if (err) return err;
        if (const int16_t e = ConvertGraphicHeader(140, 0, r)) return e;
        format = 146;
        break;
      }
      case 146: case 147: case 153: {
        const long count = StandardCount(r, 146, swap);
        if (count < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kDimensionStandardListType, 146, true)) return err;
        const long current = kDimensionStandardSizeCurrent;
        const int16_t err = RebuildRecord(r, 58 + current * count, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 32, old + 32, 26);
          for (long i = 0; i < count; ++i) {
            unsigned char* item = b + 58 + current * i;
            std::memcpy(item, old + 58 + kDimensionStandardSize146 * i, size_t(kDimensionStandardSize146));
            WriteDefaultMarkerRecord(item + 166);
          }
        });
        if (err) return err;
        if (const int16_t e = ConvertGraphicHeader(int16_t(format), 0, r)) return e;
        format = 162;
        break;
      }
      default:
        if (StandardCount(r, 162, swap) < 0) return kConvertDamaged;
        return SwapRecordLayoutOnce(swap, r, kDimensionStandardListType, 162, true);
    }
  }
}
