#include "model/filing/convert/SymbolConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"

#include <algorithm>
#include <cstring>

namespace {

enum Step { kFinal, k61, k88, k101, k111, k140, k146 };

Step StepOf(int format) {
  switch (format) {
    case 40: case 46: case 61: return k61;
    case 88: return k88;
    case 101: return k101;
    case 111: case 122: return k111;
    case 140: return k140;
    case 146: case 147: case 153: return k146;
    default: return kFinal;
  }
}

// Clears `bits` of the 16-bit flags at `at`, which are still in the file's
// byte order while `swap` is set.
void ClearFlagBits(ObjectHandle record, long at, uint16_t bits, uint8_t swap) {
  if (swap) ReverseBytes(&bits, 2);
  StoreAt<uint16_t>(*record, at, uint16_t(LoadAt<uint16_t>(*record, at) & ~bits));
}

// Layout 140 to 146 of a plug-in object: the 32-bit value and the transform
// move up by 12, the fields from 264 on behind four new bytes, and the new
// 16-bit values are 0.
int16_t PluginObjectFrom140(ObjectHandle record) {
  const long old = GetHandleSize(record);
  TRecordCopy copy(record, old);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(record, std::max(kPluginObjectSize, old + 16))) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  const unsigned char* c = copy.Bytes();
  std::memcpy(r + 176, c + 164, 4);
  std::memcpy(r + 180, c + 168, 96);
  std::memcpy(r + 280, c + 264, size_t(old - 264));
  for (long at : {276L, 278L, 282L}) StoreAt<int16_t>(r, at, 0);
  return ConvertGroupRectStep(140, 0, record);
}

}  // namespace

int16_t ConvertSymbolDefinition(int16_t fileVersion, uint8_t swap, ObjectHandle r) {
  if (!r || !*r) return kConvertDamaged;
  Step step = StepOf(fileVersion);
  const bool currentLayout = step == k146 || step == kFinal;
  for (;;) {
    const long size = GetHandleSize(r);
    int16_t err = 0;
    switch (step) {
      case k61:
        if (size < 212) return kConvertDamaged;
        ClearFlagBits(r, 74, 0x20 | 0x10, swap);
        step = k88;
        break;
      case k88:
        if (size < 212) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kSymbolDefNode, 88))) return err;
        if (!InsertRecordBytes(r, 74, 56)) return kConvertNoMemory;
        if ((err = ConvertGroupRecord(88, 0, r))) return err;
        step = k101;
        break;
      case k101:
        if (size < 268) return kConvertDamaged;
        if (!InsertRecordBytes(r, 130, 2)) return kConvertNoMemory;
        if ((err = ConvertGroupRecord(101, 0, r))) return err;
        step = k140;
        break;
      case k111:
        step = k140;
        break;
      case k140:
        if (size < 270) return kConvertDamaged;
        if (!InsertRecordBytes(r, 132, 12)) return kConvertNoMemory;
        if ((err = ConvertGroupStep140(swap, r))) return err;
        step = k146;
        break;
      case k146:
        if (size < kSymbolDefinitionSize) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kSymbolDefNode, 146, currentLayout))) return err;
        ClearFlagBits(r, kSymbolDefinitionFlagsOffset, 0x80, 0);
        step = kFinal;
        break;
      case kFinal:
        // A record of the current layout only needs its swap, which refuses
        // a record too short for its fields.
        return SwapRecordLayoutOnce(swap, r, kSymbolDefNode, 162, currentLayout);
    }
  }
}

int16_t ConvertSymbolDefinitionNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertSymbolDefinition(fileVersion, swap, *record);
}

int16_t ConvertPluginObject(int16_t fileVersion, uint8_t swap, ObjectHandle r) {
  if (!r || !*r) return kConvertDamaged;
  Step step = StepOf(fileVersion);
  if (step == k61 || step == k146) step = kFinal;
  for (;;) {
    const long size = GetHandleSize(r);
    int16_t err = 0;
    switch (step) {
      case k88: {
        if (size < 140) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kPluginObjectNode, 88))) return err;
        OldTransform old;
        std::memcpy(old.entry, RecordBytes(r) + 90, sizeof old.entry);
        const uint16_t field = LoadAt<uint16_t>(*r, 138);
        if (size < 264 && !ResizeRecordZeroed(r, 264)) return kConvertNoMemory;
        double matrix[12];
        OldTransformToMatrix(old, matrix);
        StoreAt<uint16_t>(*r, 262, field);
        std::memcpy(RecordBytes(r) + 166, matrix, sizeof matrix);
        StoreAt<int32_t>(*r, 162, 0);
        if ((err = ConvertGroupRectStep(88, 0, r))) return err;
        step = k101;
        break;
      }
      case k101:
        if (size < 264) return kConvertDamaged;
        if (!InsertRecordBytes(r, 162, 2)) return kConvertNoMemory;
        if ((err = ConvertGroupRectStep(101, 0, r))) return err;
        step = k140;
        break;
      case k111:
        step = k140;
        break;
      case k140:
        if (size < 266) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kPluginObjectNode, 140))) return err;
        if ((err = PluginObjectFrom140(r))) return err;
        step = kFinal;
        break;
      case k61: case k146: case kFinal:
        if (swap) SwapCurrentGraphicRecord(r);
        return 0;
    }
  }
}

int16_t ConvertPluginObjectNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertPluginObject(fileVersion, swap, *record);
}
