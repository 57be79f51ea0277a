#include "model/filing/convert/AttachedRecordConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/records/TaggedData.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/WallConverter.h"

#include <algorithm>
#include <cstring>

TAttachedRecordHooks& AttachedRecordHooks() {
  static TAttachedRecordHooks hooks;
  return hooks;
}

namespace {

constexpr int kWallComponentListType = 69;
constexpr int kRoundWallType = 89;
constexpr int kDefaultWallType = 127;

// The four attribute values new components take: those of the wall or
// default-wall record converted just before the list, else the document
// header's.
void ComponentAttributes(int16_t out[4]) {
  std::copy(gReadHeaderWallAttributes, gReadHeaderWallAttributes + 4, out);
  ObjectHandle wall = gLastConvertedWall;
  if (!wall || !*wall) return;
  const int type = GetNodeType(wall);
  const long at = type == kWallNode || type == kRoundWallType ? 42 : type == kDefaultWallType ? 64 : 0;
  if (at && RecordSize(wall) >= at + 8)
    for (int i = 0; i < 4; ++i) out[i] = LoadAt<int16_t>(RecordBytes(wall), at + 2 * i);
}

}  // namespace

int16_t ConvertWallComponentList(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88: {
        const long count = CountedItems(r, 18, 20, kWallComponentEntry88, swap);
        if (count < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallComponentListType, 88)) return err;
        const long size = 34 + kWallComponentEntry101 * count;
        const int16_t err = RebuildRecord(r, size, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 32, old + 18, 2);
          for (long i = 0; i < count; ++i) {
            const unsigned char* from = old + 20 + kWallComponentEntry88 * i;
            unsigned char* to = b + 34 + kWallComponentEntry101 * i;
            StoreAt<double>(to, 0, LoadAt<int32_t>(from, 0) * gOldCoordScale);
            StoreAt<double>(to, 8, LoadAt<int32_t>(from, 4) * gOldCoordScale);
            to[16] = from[8];
            to[17] = from[9];
            StoreAt<int32_t>(to, 18, LoadAt<int16_t>(from, 10));
            to[22] = from[12];
            to[23] = from[13];
          }
        });
        if (err) return err;
        if (const int16_t e = ConvertBaseHeader(88, 0, r)) return e;
        format = 101;
        break;
      }
      case 101: case 111: case 122: {
        const long count = CountedItems(r, 32, 34, kWallComponentEntry101, swap);
        if (count < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallComponentListType, 122)) return err;
        if (format == 101)
          for (long i = 0; i < count; ++i) RecordBytes(r)[34 + kWallComponentEntry101 * i + 17] = 0;
        ObjectHandle wall = gLastConvertedWall;
        const int wallType = wall && *wall ? GetNodeType(wall) : -1;
        if ((wallType == kWallNode || wallType == kRoundWallType) && AttachedRecordHooks().fixConvertedWallThickness)
          AttachedRecordHooks().fixConvertedWallThickness(wall, r);
        format = 140;
        break;
      }
      case 140: {
        // n components, then n + 1 boundary entries; a list whose count is
        // even lacks the last boundary entry, whose bytes stay 0.
        const long m = CountedItems(r, 32, 34, kWallComponentEntry101, swap);
        if (m < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallComponentListType, 140)) return err;
        const long n = m / 2;
        int16_t attributes[4];
        ComponentAttributes(attributes);
        const long rebuilt = 42 + kWallComponentEntry146 * m;
        const int16_t err = RebuildRecord(r, rebuilt, [&](const unsigned char* old, unsigned char* b) {
          StoreAt<int16_t>(b, 40, int16_t(n));
          const unsigned char* entries = old + 34;
          for (long i = 0; i < n; ++i) {
            const unsigned char* from = entries + kWallComponentEntry101 * i;
            unsigned char* to = b + 42 + kWallComponentEntry146 * i;
            std::memcpy(to + 68, from, 16);
            to[84] = from[16];
            to[85] = from[17];
            std::memcpy(to + 86, from + 18, 4);
            for (long k = 0; k < 2; ++k)
              if (n + i + k < m) std::memcpy(to + 90 + 2 * k, entries + kWallComponentEntry101 * (n + i + k) + 22, 2);
            const int16_t values[6] = {attributes[0], attributes[1], attributes[2],
                                       attributes[3], attributes[2], attributes[3]};
            std::memcpy(to + 94, values, sizeof values);
          }
        });
        if (err) return err;
        if (const int16_t e = ConvertBaseHeader(140, 0, r)) return e;
        format = 147;
        break;
      }
      case 146: case 147: {
        const long count = CountedItems(r, 40, 42, kWallComponentEntry146, swap);
        if (count < 0) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWallComponentListType, 147, true)) return err;
        if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
        const long size = 42 + kWallComponentEntryCurrent * count;
        const int16_t err = RebuildRecord(r, size, [&](const unsigned char* old, unsigned char* b) {
          std::memcpy(b + 32, old + 32, 10);
          for (long i = 0; i < count; ++i) {
            const unsigned char* from = old + 42 + kWallComponentEntry146 * i;
            unsigned char* to = b + 42 + kWallComponentEntryCurrent * i;
            std::memcpy(to, from, 84);  // name, 32-bit value and two doubles
            to[100] = to[101] = 1;
            std::memcpy(to + 112, from + 84, 25);  // bytes, 32-bit value, two byte pairs, six values, bytes
          }
        });
        if (err) return err;
        if (const int16_t e = ConvertBaseHeader(153, 0, r)) return e;
        format = 162;
        break;
      }
      default:
        // Lists of format value 153 have the current entries.
        if (CountedItems(r, 40, 42, kWallComponentEntryCurrent, swap) < 0) return kConvertDamaged;
        return SwapRecordLayoutOnce(swap, r, kWallComponentListType, 162, true);
    }
  }
}

namespace {

constexpr OSType kObsoleteTag = FourCharCode("RODT");
constexpr OSType kRenderDataTag = FourCharCode("RDDT");
constexpr OSType kFillStyleTag = FourCharCode("FSTL");
constexpr OSType kStyleOwner = FourCharCode("stlo");
constexpr OSType kViewportOwner = FourCharCode("vpdn");

// Sets or clears `bits` of the 16-bit word at `at` of tagged value 1 of a
// "DMDT" record, when the value holds it.
void SetEntryOneBits(ObjectHandle r, long at, uint16_t set, uint16_t clear) {
  uint32_t extent = 0;
  auto* value = static_cast<unsigned char*>(GetTaggedDataRecordEntryExtent(r, 1, &extent));
  if (!value || extent < uint32_t(at + 2)) return;
  StoreAt<uint16_t>(value, at, uint16_t((LoadAt<uint16_t>(value, at) | set) & ~clear));
}

// Render data whose flag word says it is still in the other byte order: its
// kind and three 32-bit values reversed.
void FixTaggedDataOrder(ObjectHandle r) {
  if (RecordSize(r) < 62) return;
  unsigned char* b = RecordBytes(r);
  if (!(LoadAt<uint16_t>(b, 44) & 0x100)) return;
  for (long at : {46L, 50L, 54L, 58L}) ReverseBytes(b + at, 4);
  StoreAt<uint16_t>(b, 44, uint16_t(LoadAt<uint16_t>(b, 44) & ~0x100));
}

}  // namespace

int16_t ConvertTagNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard) {
  ObjectHandle r = *record;
  auto tag = [&] { return LoadAt<uint32_t>(RecordBytes(r), 40); };
  auto drop = [&] {
    if (discard) *discard = 1;
  };
  for (int format = fileVersion;;) {
    switch (format) {
      case 46: case 61: case 88:
        // The record stays in the file's order until the step from 140.
        if (!InsertRecordBytes(r, 18, 14)) return RecordSize(r) < 18 ? kConvertDamaged : kConvertNoMemory;
        if (const int16_t err = ConvertBaseHeader(88, swap, r)) return err;
        format = 140;
        break;
      case 101: case 111: case 122: case 140:
        if (RecordSize(r) < 36) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kTagNode, 140)) return err;
        if (!InsertRecordBytes(r, 32, 8)) return kConvertNoMemory;
        if (tag() == kTaggedDataAuxType && AttachedRecordHooks().convertTaggedData140)
          if (const int16_t err = AttachedRecordHooks().convertTaggedData140(140, r)) return err;
        if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
        format = 147;
        break;
      case 146: case 147:
        if (RecordSize(r) < 44) return kConvertDamaged;
        if (swap) ConvertCurrentLayoutRecord(swap, record);
        swap = 0;
        if (tag() == kObsoleteTag && fileVersion >= 146) drop();
        if (tag() == kTaggedDataAuxType) {
          const OSType owner = GetTaggedDataRecordTag(r);
          if (owner == kStyleOwner) {
            uint32_t extent = 0;
            auto* value = static_cast<unsigned char*>(GetTaggedDataRecordEntryExtent(r, 1, &extent));
            const bool shown = value && extent >= 4 && (LoadAt<uint16_t>(value, 2) & 0x100);
            SetEntryOneBits(r, 2, shown ? 0x1000 : 0, shown ? 0x2000 : 0x3000);
          } else if (owner == kViewportOwner) {
            SetEntryOneBits(r, 4, 0x1000, 0);
          }
        }
        if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
        format = 162;
        break;
      default: {
        if (RecordSize(r) < 44) return kConvertDamaged;
        if (swap) ConvertCurrentLayoutRecord(swap, record);
        const OSType t = tag();
        if (t == kObsoleteTag && fileVersion >= 146) drop();
        if (t == kRenderDataTag) {
          FixTaggedDataOrder(r);
          if (AttachedRecordHooks().upgradeRDDTRecord) return AttachedRecordHooks().upgradeRDDTRecord(r);
        }
        if (t == kFillStyleTag && AttachedRecordHooks().upgradeFSTLRecord)
          return AttachedRecordHooks().upgradeFSTLRecord(r);
        return 0;
      }
    }
  }
}
