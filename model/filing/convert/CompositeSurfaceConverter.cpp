#include "model/filing/convert/CompositeSurfaceConverter.h"

#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "modeling/composite/CompositeSectionSwap.h"
#include "modeling/composite/KeyedTable.h"

namespace {

// Whether the record holds its header and the head of its section block.
bool HoldsBlockHead(ObjectHandle record, long dataAt) {
  return RecordSize(record) >= dataAt + long(kKeyedTableHeaderSize);
}

}  // namespace

bool SwapCompositeSurfaceData140(void* record, int32_t direction, const void* end) {
  const bool walked =
      SwapCompositeSectionBlock(static_cast<unsigned char*>(record) + kCompositeSurfaceData140, direction, end);
  SwapNodeHeaderBase(record);
  return walked;
}

int16_t ConvertCompositeSurface(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  auto recordEnd = [&] { return RecordBytes(r) + RecordSize(r); };
  for (int format = fileVersion;;) {
    switch (format) {
      case 101: case 111: case 122: case 140:
        // The block is swapped here once, in the layout of the file, and the
        // state word at 18 keeps the order it was stored in.
        if (!HoldsBlockHead(r, kCompositeSurfaceData140)) return kConvertDamaged;
        if (swap) SwapCompositeSurfaceData140(RecordBytes(r), kSwapIntoMemoryOrder, recordEnd());
        swap = 0;
        if (!InsertRecordBytes(r, kCompositeSurfaceData140, 8)) return kConvertNoMemory;
        if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
        format = 147;
        break;
      case 146: case 147:
        if (!HoldsBlockHead(r, kCompositeSurfaceData)) return kConvertDamaged;
        if (const int16_t err = ConvertBaseHeader(147, swap, r)) return err;
        format = 162;
        break;
      default:
        if (!HoldsBlockHead(r, kCompositeSurfaceData)) return kConvertDamaged;
        // The current header layout: the header, its state and link words
        // and the section block, as in current files.
        if (swap) ConvertCurrentLayoutRecord(swap, record);
        return 0;
    }
  }
}
