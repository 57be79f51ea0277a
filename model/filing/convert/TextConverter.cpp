#include "model/filing/convert/TextConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/OldTextGeometry.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/geometry/WorldGeometry.h"
#include "model/filing/NodeSwapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kTextType = 10;
constexpr uint16_t kTextFlagObsolete = 0x2000;

int16_t CountAt(ObjectHandle r, long at, bool reversed) {
  int16_t v = LoadAt<int16_t>(*r, at);
  if (reversed) ReverseBytes(&v, 2);
  return v;
}

// Cuts `length` bytes of characters (rounded up to even) from the record's
// end into a block; the record must keep at least `keep` bytes.
int16_t SplitCharacters(ObjectHandle* record, long length, long keep, Handle* block) {
  if (length < 0) return kConvertDamaged;
  const long rounded = (length + 1) & ~1L;
  if (RecordSize(*record) - rounded < keep) return kConvertDamaged;
  return SplitTrailingData(record, length, block);
}

// The end of the arrays A, B, C (and D, E when the layout has them) from
// `start`, checked against the record: -1 when a count is negative or the
// arrays run past the record.
long ArraysEnd(ObjectHandle r, long start, const int16_t counts[5], const long strides[5]) {
  long end = start;
  for (int i = 0; i < 5; ++i) {
    if (counts[i] < 0) return -1;
    end += long(counts[i]) * strides[i];
  }
  return end <= RecordSize(r) ? end : -1;
}

void StoreBlock(ObjectHandle r, long at, Handle block) { StoreAt<uint32_t>(*r, at, block ? HandleToId(block) : 0u); }

// Layout 88 rebuilt in the layout of 101: integers become doubles, style
// runs grow from 14 to 18 bytes, the rest (the characters, when they are
// still in the record) moves behind the new arrays.
int16_t StepFrom88(ObjectHandle r) {
  if (RecordSize(r) < 96) return kConvertDamaged;
  const int16_t a = LoadAt<int16_t>(*r, 90), b = LoadAt<int16_t>(*r, 92), c = LoadAt<int16_t>(*r, 94);
  const int16_t counts[5] = {a, b, c, 0, 0};
  const long strides[5] = {2, 14, 4, 0, 0};
  const long oldEnd = ArraysEnd(r, 96, counts, strides);
  if (oldEnd < 0) return kConvertDamaged;
  const long oldSize = RecordSize(r);
  Handle copy = NewHandle(oldSize);
  if (!copy) return kConvertNoMemory;
  std::memcpy(*copy, *r, size_t(oldSize));
  if (!ResizeRecord(r, oldSize + 68 + 4L * b)) {
    DisposeHandle(copy);
    return kConvertNoMemory;
  }
  const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
  unsigned char* n = RecordBytes(r);
  std::memset(n + 42, 0, size_t(RecordSize(r) - 42));
  StoreAt<double>(n, 74, LoadAt<int32_t>(old, 42) * gOldCoordScale);
  StoreAt<double>(n, 82, LoadAt<int32_t>(old, 46) * gOldCoordScale);
  StoreAt<double>(n, 90, FractToDouble(LoadAt<Fract>(old, 50)));
  StoreAt<double>(n, 98, FractToDouble(LoadAt<Fract>(old, 54)));
  for (int i = 0; i < 4; ++i) StoreAt<double>(n, 106 + 8 * i, LoadAt<int32_t>(old, 58 + 4 * i) * gOldCoordScale);
  std::memcpy(n + 138, old + 74, 4);
  std::memcpy(n + 142, old + 78, 2);
  StoreAt<double>(n, 144, LoadAt<int32_t>(old, 80) * gOldCoordScale);
  std::memcpy(n + 152, old + 84, 2);
  std::memcpy(n + 154, old + 86, 4);
  StoreAt<int16_t>(n, 158, a);
  StoreAt<int16_t>(n, 160, b);
  StoreAt<int16_t>(n, 162, c);
  long from = 96, to = 164;
  std::memcpy(n + to, old + from, 2 * size_t(a));
  from += 2L * a;
  to += 2L * a;
  for (long i = 0; i < b; ++i, from += 14, to += 18) {
    std::memcpy(n + to, old + from, 10);
    StoreAt<double>(n, to + 10, LoadAt<int32_t>(old, from + 10) * gOldCoordScale);
  }
  std::memcpy(n + to, old + from, 4 * size_t(c));
  from += 4L * c;
  to += 4L * c;
  std::memcpy(n + to, old + from, size_t(oldSize - from));
  DisposeHandle(copy);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// Style runs of 18 bytes widened to 22 (layouts 146 to 153).
int16_t WidenStyleRuns(ObjectHandle r) {
  if (RecordSize(r) < 206) return kConvertDamaged;
  const int16_t counts[5] = {LoadAt<int16_t>(*r, 200), LoadAt<int16_t>(*r, 202), LoadAt<int16_t>(*r, 204),
                             LoadAt<int16_t>(*r, 112), LoadAt<int16_t>(*r, 114)};
  const long strides[5] = {2, 18, 4, 10, 8};
  if (ArraysEnd(r, 206, counts, strides) < 0) return kConvertDamaged;
  const long b = counts[1];
  const long oldSize = RecordSize(r);
  Handle copy = NewHandle(oldSize);
  if (!copy) return kConvertNoMemory;
  std::memcpy(*copy, *r, size_t(oldSize));
  if (!ResizeRecord(r, oldSize + 4 * b)) {
    DisposeHandle(copy);
    return kConvertNoMemory;
  }
  const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
  unsigned char* n = RecordBytes(r);
  const long runs = 206 + 2L * counts[0];
  for (long i = 0; i < b; ++i) {
    const unsigned char* o = old + runs + 18 * i;
    unsigned char* w = n + runs + 22 * i;
    std::memcpy(w, o, 7);
    w[7] = (o[7] == 1 || o[7] == 2) ? o[7] : 0;
    std::memcpy(w + 8, o + 8, 10);
    StoreAt<uint32_t>(w, 18, 0);
  }
  const long restFrom = runs + 18 * b;
  std::memcpy(n + runs + 22 * b, old + restFrom, size_t(oldSize - restFrom));
  DisposeHandle(copy);
  StoreAt<uint16_t>(n, 184, uint16_t(LoadAt<uint16_t>(n, 184) & ~kTextFlagObsolete));
  return 0;
}

}  // namespace

int16_t RebuildPre88TextNode(ObjectHandle record) {
  if (!record) return 0;
  if (!*record || RecordSize(record) < 72) return kConvertDamaged;
  const int16_t a = LoadAt<int16_t>(*record, 70);
  if (a < 0 || RecordSize(record) < 72 + 2L * a) return kConvertDamaged;
  const long oldSize = RecordSize(record);
  Handle copy = NewHandle(oldSize);
  if (!copy) return kConvertNoMemory;
  std::memcpy(*copy, *record, size_t(oldSize));
  int32_t corners[4][2];
  if (!OldTextBoxCorners(copy, corners)) {
    DisposeHandle(copy);
    return kConvertDamaged;
  }
  if (!ResizeRecord(record, 114 + 2L * a)) {
    DisposeHandle(copy);
    return kConvertNoMemory;
  }
  const unsigned char* old = reinterpret_cast<const unsigned char*>(*copy);
  unsigned char* n = RecordBytes(record);
  std::memset(n + 42, 0, size_t(72 + 2L * a));
  uint8_t justification = old[60];
  if (justification < 1 || justification > 3) justification = 1;
  n[74] = 1;
  n[75] = justification;
  switch (old[64]) {
    case 0: n[76] = 4; break;
    case 3: n[76] = 2; break;
    case 4: n[76] = 3; break;
    default: n[76] = 1; break;
  }
  const int32_t e = corners[0][0], f = corners[0][1];
  const int32_t c8 = corners[1][0], c12 = corners[1][1];
  const int32_t c16 = corners[2][0], c20 = corners[2][1];
  const int32_t width = LoadAt<int32_t>(old, 50);
  StoreAt<int32_t>(n, 58, 0);
  StoreAt<int32_t>(n, 66, int32_t(-int64_t(LoadAt<int32_t>(old, 54))));
  int64_t originY = e, originX = f;
  switch (justification) {
    case 1:
      StoreAt<int32_t>(n, 62, 0);
      StoreAt<int32_t>(n, 70, width);
      break;
    case 2: {
      const int32_t h = width / 2;
      StoreAt<int32_t>(n, 62, -h);
      StoreAt<int32_t>(n, 70, h);
      originY = (int64_t(e) + c8) / 2;
      originX = (int64_t(f) + c12) / 2;
      break;
    }
    default:
      StoreAt<int32_t>(n, 62, int32_t(-int64_t(width)));
      StoreAt<int32_t>(n, 70, 0);
      originY = c8;
      originX = c12;
      break;
  }
  uint16_t flags = 0;
  if (old[49]) flags |= 0x200;
  const double angle = LoadAt<int16_t>(old, 62) * 0.017453292519943295;
  StoreAt<int32_t>(n, 54, RoundToLong(std::cos(angle) * 1073741824.0));
  StoreAt<int32_t>(n, 50, RoundToLong(std::sin(angle) * 1073741824.0));
  if (old[61]) {
    flags |= 0x100;
    originY += int64_t(c16) - e;
    originX += int64_t(c20) - f;
  }
  StoreAt<int32_t>(n, 42, int32_t(std::clamp<int64_t>(originY, INT32_MIN, INT32_MAX)));
  StoreAt<int32_t>(n, 46, int32_t(std::clamp<int64_t>(originX, INT32_MIN, INT32_MAX)));
  StoreAt<uint16_t>(n, 78, flags);
  std::memcpy(n + 84, old + 58, 2);
  StoreAt<int16_t>(n, 90, a);
  StoreAt<int16_t>(n, 92, 1);
  StoreAt<int16_t>(n, 94, 1);
  std::memcpy(n + 96, old + 72, 2 * size_t(a));
  unsigned char* run = n + 96 + 2L * a;
  std::memcpy(run + 4, old + 46, 2);
  run[6] = old[48];
  StoreAt<int16_t>(run, 8, old[22]);
  std::memcpy(run + 10, old + 42, 4);
  DisposeHandle(copy);
  RecomputeOldTextBounds(record);
  return 0;
}

int16_t ConvertTextNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  return ConvertTextNodeWithBlock(fileVersion, swap, record, nullptr);
}

namespace {

int16_t ConvertTextSteps(int16_t fileVersion, uint8_t swap, ObjectHandle* record, Handle& characters);

}  // namespace

int16_t ConvertTextNodeWithBlock(int16_t fileVersion, uint8_t swap, ObjectHandle* record, Handle characters) {
  const Handle given = characters;
  const int16_t result = ConvertTextSteps(fileVersion, swap, record, characters);
  if (result != 0) {
    // A record that failed is disposed of by the reader, which releases the
    // block named at 196: that word names the block split off here, or
    // nothing, never the bytes an older layout keeps there.
    ObjectHandle r = *record;
    const bool named = r && *r && RecordSize(r) >= 200;
    const Handle own = characters != given ? characters : nullptr;
    if (named) StoreBlock(r, 196, own);
    if (own && !named) DisposeHandle(own);
  }
  return result;
}

namespace {

int16_t ConvertTextSteps(int16_t fileVersion, uint8_t swap, ObjectHandle* record, Handle& characters) {
  ObjectHandle r = *record;
  int format = fileVersion;
  for (;;) {
    if (format >= 162) {
      if (characters) {
        if (RecordSize(r) < 200) return kConvertDamaged;
        StoreBlock(r, 196, characters);
        return 0;
      }
      if (RecordSize(r) < 206) return kConvertDamaged;
      const int16_t count = CountAt(r, 194, swap != 0);
      if (count > 0) {
        if (const int16_t err = SplitCharacters(record, 2L * count, 206, &characters)) return err;
        r = *record;
      }
      StoreBlock(r, 196, characters);
      if (swap) SwapCurrentRecord(r, kSwapIntoMemoryOrder);
      return 0;
    }
    switch (format) {
      case 40: case 46: case 61: {
        if (RecordSize(r) < 72) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kTextType, 61)) return err;
        const int16_t a = LoadAt<int16_t>(*r, 70), count = LoadAt<int16_t>(*r, 58);
        if (a < 0 || count < 0 || RecordSize(r) - ((count + 1L) & ~1L) < 72 + 2L * a) return kConvertDamaged;
        if (count > 0) {
          if (const int16_t err = SplitCharacters(record, count, 72, &characters)) return err;
          r = *record;
        }
        if (const int16_t err = RebuildPre88TextNode(r)) return err;
        format = 88;
        break;
      }
      case 88:
        if (RecordSize(r) < 96) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kTextType, 88)) return err;
        if (const int16_t err = StepFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < 164) return kConvertDamaged;
        if (!InsertRecordBytes(r, 74, 30)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(101, swap, r, true)) return err;
        format = 122;
        break;
      case 111: case 122: case 140: {
        if (RecordSize(r) < 194) return kConvertDamaged;
        // Layouts 111 to 140 share one swap layout; a record of 140 is
        // swapped in it here, before any step writes into it.
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kTextType, 122)) return err;
        if (!characters) {
          const int16_t count = LoadAt<int16_t>(*r, 182);
          if (count > 0) {
            if (const int16_t err = SplitCharacters(record, count, 194, &characters)) return err;
            r = *record;
          }
        }
        StoreBlock(r, 184, characters);
        if (format != 140) {
          format = 140;
          break;
        }
        if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 146;
        break;
      }
      case 146: case 147: case 153: {
        if (RecordSize(r) < 206) return kConvertDamaged;
        if (!characters) {
          const int16_t count = CountAt(r, 194, swap != 0);
          if (count > 0) {
            if (const int16_t err = SplitCharacters(record, 2L * count, 206, &characters)) return err;
            r = *record;
          }
          StoreBlock(r, 196, characters);
          if (swap) {
            // With the state and link words of the current layout.
            if (const int16_t err = SwapRecordLayoutOnce(swap, r, kTextType, 146, true)) return err;
            if (characters)
              for (long i = 0; i + 1 < GetHandleSize(characters); i += 2) ReverseBytes(*characters + i, 2);
          }
        } else if (const int16_t err = SwapRecordLayoutOnce(swap, r, kTextType, 146)) {
          return err;
        }
        if (const int16_t err = WidenStyleRuns(r)) return err;
        StoreBlock(r, 196, characters);
        format = 162;
        break;
      }
      default:
        return kConvertDamaged;  // a format value with no text layout
    }
  }
}

}  // namespace
