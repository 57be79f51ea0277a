#include "model/filing/convert/GroupConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <cfloat>
#include <cstring>

namespace {

enum Step { kFinal, k61, k88, k101, k111, k140 };

Step StepOf(int format) {
  switch (format) {
    case 40: case 46: case 61: return k61;
    case 88: return k88;
    case 101: return k101;
    case 111: case 122: return k111;
    case 140: return k140;
    default: return kFinal;
  }
}

// The old header fields of layouts up to 88 (14, 24, the integer rectangle
// or the four values of node type 51, the vertex count of types 25 and 41)
// and, for a container with a cube, the cube at 50.
int16_t SwapOldHeaderFields(uint8_t& swap, ObjectHandle record, bool withCube) {
  if (!swap) return 0;
  const TSwapLayout* layout = FindSwapLayout(withCube ? 11 : 65, 88);
  if (!layout || SwapWithLayout(*record, GetHandleSize(record), RecordBytes(record)[13], *layout,
                                kSwapIntoMemoryOrder) != TSwapResult::kSwapped)
    return kConvertDamaged;
  swap = 0;
  return 0;
}

// The current header of a container prefix: the node header, the colour
// indices, the 32-bit value at 52, the bounds, the vertex count of types 25
// and 41, and (with a cube) the cube. The state and link words are swapped
// only in records a file held in the current layout: older layouts keep
// them as they stand.
void SwapCurrentPrefix(ObjectHandle record, bool withCube, bool stateWords) {
  unsigned char* r = RecordBytes(record);
  const int type = r[13];
  SwapNodeHeaderFull(r);
  if (stateWords) {
    SwapFieldRun(r + 18, 2, 1);
    SwapFieldRun(r + 30, 2, 1);
  }
  SwapFieldRun(r + 42, 2, 4);
  SwapFieldRun(r + 52, 4, 1);
  SwapFieldRun(r + 56, 8, 4);
  if (!withCube) return;
  if (type == 25 || type == 41) SwapFieldRun(r + 90, 2, 1);
  SwapFieldRun(r + kContainerCubeOffset, 8, 6);
}

bool GrowTo(ObjectHandle record, long size, bool* grew) {
  *grew = false;
  if (GetHandleSize(record) >= size) return true;
  *grew = true;
  return ResizeRecordZeroed(record, size);
}

// Step 140 of the common header when the rest of the record is swapped
// later: the empty bounds it writes are put into the other byte order too.
int16_t HeaderStep140(uint8_t swap, ObjectHandle record) {
  if (const int16_t err = ConvertCommonNodeHeader(140, 0, record)) return err;
  if (swap) WriteEmptyBounds(RecordBytes(record) + 56, true);
  SwapShortQuad42(record, swap);
  return 0;
}

}  // namespace

void SwapShortQuad42(ObjectHandle record, uint8_t swap) {
  if (swap && record && *record && GetHandleSize(record) >= 50) SwapFieldRun(RecordBytes(record) + 42, 2, 4);
}

void WriteEmptyCube(void* at, bool reversed) {
  const double v[6] = {-DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
  std::memcpy(at, v, sizeof v);
  if (reversed) SwapFieldRun(at, 8, 6);
}

int16_t ConvertGroupRecord(int16_t fileVersion, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return kConvertDamaged;
  Step step = StepOf(fileVersion);
  const bool currentLayout = step == kFinal;
  for (;;) {
    const long size = GetHandleSize(record);
    bool grew = false;
    switch (step) {
      case k61: {
        if (size < 74) return kConvertDamaged;
        if (const int16_t err = SwapOldHeaderFields(swap, record, true)) return err;
        if (const int16_t err = ConvertCommonNodeHeader(61, 0, record)) return err;
        // Only a group itself goes on; other types convert their own fields
        // from the 61 layout first.
        if (RecordBytes(record)[12] != 0 || RecordBytes(record)[13] != kGroupNode) return 0;
        step = k88;
        break;
      }
      case k88:
        if (size < 74) return kConvertDamaged;
        if (const int16_t err = SwapOldHeaderFields(swap, record, true)) return err;
        if (!GrowTo(record, 130, &grew)) return kConvertNoMemory;
        std::memmove(RecordBytes(record) + 82, RecordBytes(record) + 50, 24);
        if (const int16_t err = ConvertCommonNodeHeader(88, 0, record)) return err;
        if (!grew) return 0;
        step = k101;
        break;
      case k101:
        if (size < 130) return kConvertDamaged;
        if (!GrowTo(record, 132, &grew)) return kConvertNoMemory;
        std::memmove(RecordBytes(record) + 84, RecordBytes(record) + 82, 48);
        if (const int16_t err = ConvertCommonNodeHeader(101, 0, record)) return err;
        if (!grew) return 0;
        step = k111;
        break;
      case k111:
        if (size >= kGroupPrefixSize) return 0;
        step = k140;
        break;
      case k140:
        if (size < 132) return kConvertDamaged;
        if (!GrowTo(record, kGroupPrefixSize, &grew)) return kConvertNoMemory;
        std::memmove(RecordBytes(record) + kContainerCubeOffset, RecordBytes(record) + 84, 48);
        if (const int16_t err = HeaderStep140(swap, record)) return err;
        step = kFinal;
        break;
      case kFinal:
        if (size < kGroupPrefixSize) return kConvertDamaged;
        if (swap) SwapCurrentPrefix(record, true, currentLayout);
        WriteEmptyCube(RecordBytes(record) + kContainerCubeOffset, false);
        return 0;
    }
  }
}

int16_t ConvertGroupNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertGroupRecord(fileVersion, swap, *record);
}

int16_t ConvertGroupStep140(uint8_t pendingSwap, ObjectHandle record) {
  if (const int16_t err = ConvertGroupRecord(140, 0, record)) return err;
  if (pendingSwap) {
    WriteEmptyBounds(RecordBytes(record) + 56, true);
    WriteEmptyCube(RecordBytes(record) + kContainerCubeOffset, true);
  }
  SwapShortQuad42(record, pendingSwap);
  return 0;
}

int16_t ConvertGroupTransformStep(int16_t fileVersion, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return kConvertDamaged;
  const long size = GetHandleSize(record);
  switch (fileVersion) {
    case 88: {
      if (size < 226) return kConvertDamaged;
      if (swap) {
        if (const int16_t err = SwapOldHeaderFields(swap, record, true)) return err;
        SwapFieldRun(RecordBytes(record) + 74, 4, 12);
      }
      OldTransform old;
      std::memcpy(old.entry, RecordBytes(record) + 74, sizeof old.entry);
      double matrix[12];
      OldTransformToMatrix(old, matrix);
      std::memcpy(RecordBytes(record) + 130, matrix, sizeof matrix);
      return ConvertGroupRecord(88, 0, record);
    }
    case 101:
      if (size < 228) return kConvertDamaged;
      std::memmove(RecordBytes(record) + 132, RecordBytes(record) + 130, 96);
      return ConvertGroupRecord(101, 0, record);
    case 140:
      if (size < 240) return kConvertDamaged;
      std::memmove(RecordBytes(record) + 144, RecordBytes(record) + 132, 96);
      return ConvertGroupStep140(swap, record);
    default:
      return 0;
  }
}

int16_t ConvertGroupRectStep(int16_t fileVersion, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return kConvertDamaged;
  const long size = GetHandleSize(record);
  switch (fileVersion) {
    case 88: {
      if (size < 162) return kConvertDamaged;
      int32_t old[4];
      std::memcpy(old, RecordBytes(record) + 74, sizeof old);
      WorldRect rect;
      OldRectToWorldRect(old, rect);
      double v[4] = {rect.top, rect.left, rect.bottom, rect.right};
      if (!(rect.right < rect.left || rect.top < rect.bottom))
        for (double& d : v) d *= gOldCoordScale;
      std::memcpy(RecordBytes(record) + 130, v, sizeof v);
      return ConvertGroupRecord(88, swap, record);
    }
    case 101:
      if (size < 164) return kConvertDamaged;
      std::memmove(RecordBytes(record) + 132, RecordBytes(record) + 130, 32);
      return ConvertGroupRecord(101, 0, record);
    case 140:
      if (size < 176) return kConvertDamaged;
      std::memmove(RecordBytes(record) + 144, RecordBytes(record) + 132, 32);
      return ConvertGroupStep140(swap, record);
    default:
      return 0;
  }
}

int16_t ConvertType65Record(int16_t fileVersion, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return kConvertDamaged;
  Step step = StepOf(fileVersion);
  const bool currentLayout = step == kFinal;
  for (;;) {
    const long size = GetHandleSize(record);
    switch (step) {
      case k61:
        step = k88;
        break;
      case k88:
        if (size < 42) return kConvertDamaged;
        if (const int16_t err = SwapOldHeaderFields(swap, record, false)) return err;
        if (size < 82 && !ResizeRecordZeroed(record, 82)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(88, 0, record)) return err;
        step = k101;
        break;
      case k101:
        if (size < 82) return kConvertDamaged;
        if (size < 84 && !ResizeRecordZeroed(record, 84)) return kConvertNoMemory;
        if (const int16_t err = ConvertCommonNodeHeader(101, 0, record)) return err;
        step = k140;
        break;
      case k111:
        step = k140;
        break;
      case k140:
        if (size < 84) return kConvertDamaged;
        if (size < kNodeChildListEnd && !ResizeRecordZeroed(record, kNodeChildListEnd)) return kConvertNoMemory;
        if (const int16_t err = HeaderStep140(swap, record)) return err;
        step = kFinal;
        break;
      case kFinal:
        if (size < kNodeChildListEnd) return kConvertDamaged;
        if (swap) SwapCurrentPrefix(record, false, currentLayout);
        return 0;
    }
  }
}

int16_t ConvertType65Node(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertType65Record(fileVersion, swap, *record);
}
