#include "model/filing/convert/PrintAndMappingConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"

#include <cmath>
#include <cstring>

namespace {

// Values are read and written in file order while the record waits for its
// one swap; the platform's print data of kind 3 is big-endian.
constexpr bool kBigEndian = true;

// ---- Worksheet placement ----

int WorksheetLayoutOf(int format) {
  switch (format) {
    case 46: case 61: case 88: return 88;
    case 101: return 101;
    case 111: case 122: case 140: return 140;
    default: return 162;
  }
}

long WorksheetSizeOf(int layout) {
  switch (layout) {
    case 88: return 44;
    case 101: return 78;
    case 140: return 80;
    default: return 124;
  }
}

// The 16-bit reference at 42 widens to 32 bits at 74; the old integer bounds
// become a world rectangle.
int16_t WorksheetFrom88(ObjectHandle r) {
  const int32_t reference = LoadAt<int16_t>(*r, 42);
  if (!ResizeRecordZeroed(r, 78)) return kConvertNoMemory;
  StoreAt<int32_t>(*r, 74, reference);
  return ConvertBoundedNodeHeader(88, 0, r, false);
}

int16_t WorksheetFrom101(ObjectHandle r) {
  if (!ResizeRecordZeroed(r, 80)) return kConvertNoMemory;
  std::memmove(RecordBytes(r) + 76, RecordBytes(r) + 74, 4);
  return ConvertBoundedNodeHeader(101, 0, r, false);
}

// The reference moves to 88; the bounds as they stand become the second
// rectangle at 92 too.
int16_t WorksheetFrom140(ObjectHandle r) {
  if (!ResizeRecordZeroed(r, WorksheetSizeOf(162))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memmove(b + 88, b + 76, 4);
  std::memmove(b + 92, b + 44, 32);
  return ConvertBoundedNodeHeader(140, 0, r, false);
}

// ---- Print record ----

constexpr long kOldPrintKindAt = 32;
constexpr long kOldPrintLengthAt = 110;
constexpr long kOldPrintDataAt = 114;
constexpr long kPrintKindAt = kPrintDataKindOffset;
constexpr long kPrintLengthAt = kPrintDataLengthOffset;
constexpr long kPrintDataAt = kPrintRecordDataOffset;
constexpr uint8_t kPrintDataPlatformRecord = 1;
constexpr uint8_t kPrintDataKind2 = 2;
constexpr uint8_t kPrintDataKind3 = 3;
constexpr uint32_t kPlatformRecordSize = kOldPrintRecordSize;
constexpr int16_t kDefaultPrintScale = 100;

// Layouts up to 111 keep a 16-bit data length at 112; it becomes the 32-bit
// length at 110. Print data of kind 3 that starts with two big-endian words
// is reworked: two zero words before a length of 4 are dropped with the
// length (the 32-bit value after them, less 8, is the data length), any
// other pair widens to two big-endian 32-bit values.
int16_t WidenPrintDataLength(ObjectHandle r, uint8_t swap) {
  unsigned char* b = RecordBytes(r);
  const uint16_t n = LoadOrdered<uint16_t>(b, 112, swap);
  if (b[kOldPrintKindAt] != kPrintDataKind3) {
    StoreOrdered<uint32_t>(b, kOldPrintLengthAt, n, swap);
    return 0;
  }
  const long size = RecordSize(r);
  if (n == 0 || size < 118) {
    StoreOrdered<uint32_t>(b, kOldPrintLengthAt, 0, swap);
    return 0;
  }
  const uint16_t first = LoadOrdered<uint16_t>(b, 114, kBigEndian);
  const uint16_t second = LoadOrdered<uint16_t>(b, 116, kBigEndian);
  if (n == 4 && first == 0 && second == 0 && size >= 122) {
    std::memmove(b + 110, b + 118, size_t(size - 118));
    if (!ResizeRecordZeroed(r, size - 8)) return kConvertNoMemory;
    b = RecordBytes(r);
    StoreOrdered<uint32_t>(b, kOldPrintLengthAt, LoadOrdered<uint32_t>(b, 110L, kBigEndian) - 8, swap);
    return 0;
  }
  if (!InsertRecordBytes(r, 118, 4)) return kConvertNoMemory;
  b = RecordBytes(r);
  StoreOrdered<uint32_t>(b, kOldPrintLengthAt, n + 4u, swap);
  StoreOrdered<uint32_t>(b, 114, first, kBigEndian);
  StoreOrdered<uint32_t>(b, 118, second, kBigEndian);
  return 0;
}

// An old platform print record (kind 1, 120 bytes of data) whose scale is
// not set, or out of range, gets a print scale derived from its vertical
// resolution, paper size and page height. Its values are read in memory
// order, so that files of either byte order get the same scale.
void CheckOldPrintScale(ObjectHandle r, uint8_t swap) {
  unsigned char* b = RecordBytes(r);
  if (b[kOldPrintKindAt] != kPrintDataPlatformRecord || RecordSize(r) < 166) return;
  if (LoadOrdered<uint32_t>(b, kOldPrintLengthAt, swap) != kPlatformRecordSize) return;
  auto word = [&](long at) { return int32_t(LoadOrdered<int16_t>(b, at, swap)); };
  const int32_t storedScale = word(164);
  if (word(162) == 0 && storedScale >= 1 && storedScale <= 999) return;
  // Paper width or height in the direction of the page height, by the
  // orientation at 34.
  const int32_t paper = word(34) == 1 ? word(136) - word(132) : word(134) - word(130);
  const int32_t pageHeight = word(140), resolution = word(118);
  int16_t scale = kDefaultPrintScale;
  if (pageHeight > 0 && resolution > 0 && paper > 0) {
    const double v = std::trunc(double(resolution) / paper * pageHeight / 120.0 * 100.0);
    if (v >= 1 && v <= 999) scale = int16_t(v);
  }
  StoreOrdered<int16_t>(b, 36, scale, swap);
}

// Print data of kind 3 in layout 122: byte 85 says whether byte 75 was 0.
void ReworkKind3Flags(ObjectHandle r) {
  unsigned char* b = RecordBytes(r);
  if (b[kOldPrintKindAt] != kPrintDataKind3) return;
  b[85] = b[75] == 0 ? 1 : 0;
  b[75] = 0;
}

// Print data of kind 2 that starts with the value 66 loses twelve values
// that only the session that wrote them could use.
void ClearKind2Values(ObjectHandle r) {
  unsigned char* b = RecordBytes(r);
  const long size = RecordSize(r);
  if (b[kPrintKindAt] != kPrintDataKind2 || LoadAt<uint32_t>(b, kPrintLengthAt) <= 6) return;
  if (size < kPrintDataAt + 2 || LoadAt<int16_t>(b, kPrintDataAt) != 66) return;
  for (long at : {132L, 136L, 140L, 144L, 162L, 166L, 170L, 174L, 178L, 182L, 186L, 190L})
    if (at + 4 <= size) StoreAt<uint32_t>(b, at, 0);
}

// ---- Layer attached node ----

constexpr long kAttachmentSize = 62;

// ---- Texture mapping ----

constexpr long kOldMappingSize = 100;
constexpr long kMappingSize140 = 178;
constexpr long kMappingSize = 186;
constexpr int16_t kOldQuarterTurnKind = 4;

// Turns every row (a, b, c) of the transform at 34 into (a, c, -b): a
// quarter turn about the first axis.
void TurnMappingRows(unsigned char* b) {
  for (long row = 34; row < 34 + 96; row += 24) {
    const double second = LoadAt<double>(b, row + 8), third = LoadAt<double>(b, row + 16);
    StoreAt<double>(b, row + 8, third);
    StoreAt<double>(b, row + 16, -second);
  }
}

int16_t MappingFrom88(ObjectHandle r) {
  TRecordCopy copy(r, kOldMappingSize);
  if (!copy.Valid() || !ResizeRecordZeroed(r, kMappingSize140)) return kConvertNoMemory;
  const unsigned char* c = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memset(b + 18, 0, size_t(kMappingSize140 - 18));
  int16_t kind = LoadAt<int16_t>(c, 18);
  OldTransform old;
  std::memcpy(old.entry, c + 20, sizeof old.entry);
  double matrix[12];
  OldTransformToMatrix(old, matrix);
  std::memcpy(b + 34, matrix, sizeof matrix);
  StoreAt<double>(b, 130, LoadAt<int32_t>(c, 68) * gOldCoordScale);
  StoreAt<double>(b, 138, LoadAt<int32_t>(c, 72) * gOldCoordScale);
  std::memcpy(b + 146, c + 76, 16);
  StoreAt<double>(b, 162, LoadAt<int32_t>(c, 92) * gOldCoordScale);
  std::memcpy(b + 170, c + 96, 3);
  b[176] = c[99];
  if (kind == kOldQuarterTurnKind) {
    kind = 0;
    TurnMappingRows(b);
  }
  StoreAt<int16_t>(b, 32, kind);
  return ConvertBaseHeader(88, 0, r);
}

int16_t MappingFrom101(ObjectHandle r) {
  if (!ResizeRecordZeroed(r, kMappingSize140)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  b[173] = 0;
  b[174] = 1;
  b[175] = 1;
  b[176] = 0;
  return 0;
}

int16_t MappingFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kMappingNode, 140)) return err;
  if (!InsertRecordBytes(r, 32, 8) || !ResizeRecordZeroed(r, kMappingSize)) return kConvertNoMemory;
  return ConvertBaseHeader(140, 0, r);
}

}  // namespace

int16_t ConvertWorksheetNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r || !*r) return kConvertDamaged;
  const int layout = WorksheetLayoutOf(fileVersion);
  if (RecordSize(r) < WorksheetSizeOf(layout)) return kConvertDamaged;
  // The record is swapped once, in the layout its file wrote; the steps
  // work in memory order.
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWorksheetPlacementNode, layout, layout == 162)) return err;
  int16_t err = 0;
  switch (layout) {
    case 88:
      if ((err = WorksheetFrom88(r))) return err;
      [[fallthrough]];
    case 101:
      if ((err = WorksheetFrom101(r))) return err;
      [[fallthrough]];
    case 140:
      return WorksheetFrom140(r);
    default:
      return 0;
  }
}

int16_t ConvertPrintRecordNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  // Print records came with layout 88.
  if (!r || !*r || fileVersion < 88) return kConvertDamaged;
  const bool current = fileVersion > 140;
  if (RecordSize(r) < (current ? kPrintDataAt : kOldPrintDataAt)) return kConvertDamaged;
  // Nothing is swapped before the end: the steps read the record's values in
  // file order and store theirs in file order, and the record is swapped once
  // in the current layout.
  int format = fileVersion;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 88: case 101: case 111:
        if ((err = WidenPrintDataLength(r, swap))) return err;
        CheckOldPrintScale(r, swap);
        format = 122;
        break;
      case 122:
        ReworkKind3Flags(r);
        format = 140;
        break;
      case 140:
        if (!InsertRecordBytes(r, kOldPrintKindAt, 8)) return kConvertNoMemory;
        if ((err = ConvertBaseHeader(140, 0, r))) return err;
        format = 146;
        break;
      case 146: case 147:
        if ((err = ConvertBaseHeader(147, swap, r))) return err;
        format = 162;
        break;
      default:
        // The state words of records from 146 on are in file order.
        if ((err = SwapRecordLayoutOnce(swap, r, kPrintRecordNodeType, 162, fileVersion >= 146))) return err;
        ClearKind2Values(r);
        return 0;
    }
  }
}

int16_t ConvertLayerAttachmentNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r || !*r) return kConvertDamaged;
  const long minimum = fileVersion <= 88 ? 18 : fileVersion <= 140 ? 32 : kAttachmentSize;
  if (RecordSize(r) < minimum) return kConvertDamaged;
  // The record is swapped once, at the end, in the current layout; values
  // the steps store go in file order until then.
  int format = fileVersion;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 46: case 61: case 88: {
        if (RecordSize(r) < 54) {
          if (!ResizeRecordZeroed(r, 54)) return kConvertNoMemory;
          StoreAt<uint32_t>(*r, 50, 0);
        }
        unsigned char* b = RecordBytes(r);
        // The word at 30 is read in memory order, whatever the file's byte
        // order.
        const int32_t word = LoadOrdered<int16_t>(b, 30, swap);
        const uint8_t byte = b[32];
        StoreOrdered<int32_t>(b, 44, word, swap);
        b[48] = byte;
        if ((err = ConvertBaseHeader(88, swap, r))) return err;
        format = 140;
        break;
      }
      case 101: case 111: case 122:
        format = 140;
        break;
      case 140: {
        if (RecordSize(r) < kAttachmentSize) {
          if (!ResizeRecordZeroed(r, kAttachmentSize)) return kConvertNoMemory;
          StoreAt<uint32_t>(*r, 58, 0);
        }
        unsigned char* b = RecordBytes(r);
        std::memmove(b + 52, b + 44, 4);
        b[56] = b[48];
        if ((err = ConvertBaseHeader(140, swap, r))) return err;
        format = 146;
        break;
      }
      case 146: case 147:
        if ((err = ConvertBaseHeader(147, swap, r))) return err;
        format = 162;
        break;
      default: {
        // Fields of the session that wrote the file.
        unsigned char* b = RecordBytes(r);
        for (long at : {40L, 44L, 48L, 58L}) StoreAt<uint32_t>(b, at, 0);
        return SwapRecordLayoutOnce(swap, r, kLayerAttachmentNode, 162, fileVersion >= 146);
      }
    }
  }
}

int16_t ConvertMappingNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r) return 0;
  if (!*r) return kConvertDamaged;
  const long minimum = fileVersion <= 88 ? kOldMappingSize : fileVersion <= 140 ? 170 : kMappingSize;
  if (RecordSize(r) < minimum) return kConvertDamaged;
  int format = fileVersion;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 46: case 61: case 88:
        if ((err = SwapRecordLayoutOnce(swap, r, kMappingNode, 88))) return err;
        if ((err = MappingFrom88(r))) return err;
        format = 101;
        break;
      case 101: case 111:
        if ((err = MappingFrom101(r))) return err;
        format = 140;
        break;
      case 122:
        format = 140;
        break;
      case 140:
        if ((err = MappingFrom140(r, swap))) return err;
        format = 146;
        break;
      case 146: case 147:
        if ((err = ConvertBaseHeader(147, swap, r))) return err;
        format = 162;
        break;
      default:
        return SwapRecordLayoutOnce(swap, r, kMappingNode, 162, fileVersion >= 146);
    }
  }
}
