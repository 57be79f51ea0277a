#include "model/filing/convert/RoundWallConverter.h"

#include "drawing/curves/ArcGeometry.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/GeometryConverters.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"

#include <cstring>

namespace {

constexpr int kRoundWallType = 89;

// Layout 101 keeps the arc as separate fields (flags at 82, points from 84);
// from 111 on it is the 66-byte arc block.
constexpr TWallFields k101{82, -1, 148, 150, 5, 190, 191, 192, 196, 200, -1, -1, -1, -1, 204, 206, kWallEntry101};
constexpr TWallFields k111{84, 84, 150, 152, 5, 192, 193, 194, 198, 202, -1, -1, -1, -1, 206, 208, kWallEntry111};
constexpr TWallFields k140{84, 84, 150, 152, 5, 192, 193, 194, 198, 202, 206, 210, 212, -1, 220, 222, kWallEntry111};
constexpr TWallFields k146{96, 96, 162, 164, 5, 204, 205, 206, 210, 214, 218, 222, 224, -1, 232, 234, kWallEntry111};
constexpr TWallFields k153{96, 96, 162, 164, 5, 204, 205, 206, 210, 214, 218, 222, 224, 232, 234, 236, kWallEntry153};
constexpr TWallFields kCurrent{96, 96, 162, 164, 5, -1, -1, -1, -1, -1, 204, 208, 210, 218, 222, 224,
                               kWallEntryCurrent};

// The step from 61 and 88: integer fields become doubles, the arc is built
// from the old rectangle points, angles and flags.
int16_t ConvertFrom88(ObjectHandle r) {
  long n = 0;
  if (!ReadWallEntryCount(*r, RecordSize(r), 114, kRoundWallSize88, kWallEntry88.size, &n)) return kConvertDamaged;
  TRecordCopy old(r, RecordSize(r));
  if (!old.Valid()) return kConvertNoMemory;
  const long size = WallLayoutSize(k101.first, k101.entry.size, n);
  if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  const unsigned char* o = old.Bytes();
  // The header part up to 50 stays for the header step.
  std::memset(b + 50, 0, size_t(size - 50));
  std::memcpy(b + k101.value, o + 84, 2);
  for (int i = 0; i < 5; ++i) StoreAt<double>(b, k101.lengths + 8 * i, LoadAt<int32_t>(o, 86 + 4 * i) * gOldCoordScale);
  b[k101.a] = o[106];
  b[k101.b] = o[107];
  StoreAt<int32_t>(b, k101.c, LoadAt<int16_t>(o, 108));
  StoreAt<int32_t>(b, k101.d, LoadAt<int16_t>(o, 110));
  StoreAt<int32_t>(b, k101.e, LoadAt<int16_t>(o, 112));
  StoreAt<int16_t>(b, k101.count, int16_t(n));
  ConvertWallEntries(b + k101.first, kWallEntry101, o + kRoundWallSize88, kWallEntry88, n);
  const ArcGeometry arc = BuildOldArc(LoadAt<uint16_t>(o, 50), OldWorldPoint(o, 52), OldWorldPoint(o, 60),
                                      OldWorldPoint(o, 68), FixedToDouble(LoadAt<Fixed>(o, 76)),
                                      FixedToDouble(LoadAt<Fixed>(o, 80)));
  StoreOldArcFields(b, 82, 84, arc);
  return ConvertCommonNodeHeader(88, 0, r);
}

// The step from 101: everything from 148 moves up by 2, the arc fields
// become the arc block at 84, the entries widen to 32 bytes.
int16_t ConvertFrom101(ObjectHandle r) {
  long n = 0;
  if (const int16_t err = CheckedWallCount(r, k101, &n)) return err;
  TRecordCopy old(r, RecordSize(r));
  if (!old.Valid()) return kConvertNoMemory;
  const long size = WallLayoutSize(k111.first, k111.entry.size, n);
  if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  const unsigned char* o = old.Bytes();
  std::memset(b + 82, 0, size_t(size - 82));
  std::memcpy(b + k111.value, o + k101.value, size_t(k101.first - k101.value));
  StoreAt<int16_t>(b, k111.count, int16_t(n));
  const ArcGeometry arc =
      BuildOldArc(LoadAt<uint16_t>(o, 82), StoredWorldPoint(o, 84), StoredWorldPoint(o, 100), StoredWorldPoint(o, 116),
                  LoadAt<double>(o, 132), LoadAt<double>(o, 140));
  arc.Store(b + k111.arc);
  WidenWallEntries(b + k111.first, int16_t(n), o + k101.first);
  return ConvertCommonNodeHeader(101, 0, r);
}

}  // namespace

int16_t ConvertRoundWall(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    long n = 0;
    switch (format) {
      case 61: case 88:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoundWallType, format)) return err;
        if (const int16_t err = ConvertFrom88(r)) return err;
        format = 101;
        continue;
      case 101:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoundWallType, 101)) return err;
        if (const int16_t err = ConvertFrom101(r)) return err;
        format = 111;
        continue;
      case 111: case 122: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoundWallType, format)) return err;
        if (const int16_t err = CheckedWallCount(r, k111, &n)) return err;
        if (const int16_t err = RelayoutWallRecord(r, k111, k140, WallLayoutSize(k140.first, k140.entry.size, n), n))
          return err;
        if (const int16_t err = ConvertCommonNodeHeader(int16_t(format), 0, r)) return err;
        format = 140;
        continue;
      }
      case 140:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoundWallType, 140)) return err;
        if (const int16_t err = MoveWallFieldsFrom140(r, k140)) return err;
        if (const int16_t err = ConvertCommonNodeHeader(140, 0, r)) return err;
        format = 146;
        continue;
      case 146: case 147: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoundWallType, format, true)) return err;
        if (const int16_t err = CheckedWallCount(r, k146, &n)) return err;
        if (const int16_t err = RelayoutWallRecord(r, k146, k153, WallLayoutSize(k153.first, k153.entry.size, n), n))
          return err;
        if (const int16_t err = ConvertCommonNodeHeader(int16_t(format), 0, r)) return err;
        format = 153;
        continue;
      }
      case 153: {
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kRoundWallType, 153, true)) return err;
        if (const int16_t err = CheckedWallCount(r, k153, &n)) return err;
        const unsigned char* o = RecordBytes(r);
        const uint8_t a = o[k153.a];
        const int32_t c = LoadAt<int32_t>(o, k153.c), d = LoadAt<int32_t>(o, k153.d), e = LoadAt<int32_t>(o, k153.e);
        // Byte B is not carried over.
        if (const int16_t err = RelayoutWallRecord(r, k153, kCurrent, kCurrent.first + kCurrent.entry.size * n, n))
          return err;
        AddWallConversionEntry(r, a, d, e, c);
        if (const int16_t err = ConvertCommonNodeHeader(153, 0, r)) return err;
        format = 162;
        continue;
      }
      default: {
        // A format value of no older layout of round walls.
        if (format < 153) return kConvertDamaged;
        if (const int16_t err = ConvertThroughHandler(fileVersion, swap, record)) return err;
        gLastConvertedWall = *record;
        return 0;
      }
    }
  }
}
