#include "model/filing/convert/WorksheetDefinitionConverter.h"

#include "drawing/printing/PrintRecordNode.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/filing/convert/WorksheetSwaps.h"
#include "model/filing/read/DocumentFileReader.h"

#include <cstring>

namespace {

constexpr long kOldPrintRecordAt = 272;
constexpr long kOldCellsAt = 396;
constexpr long kPrintNodeAt101 = 304;
constexpr long kCellsAt101 = 312;
constexpr long kNeverConvertedAt = 98;
constexpr long kFlagsAt = 138;
constexpr uint16_t kFlagCleared = 0x4;

void Call(void (*hook)(ObjectHandle), ObjectHandle r) {
  if (hook) hook(r);
}

// The smallest record of each layout: its fixed fields and, up to 88, the
// print record and the start of the cells.
long MinimumSize(int format) {
  if (format <= 88) return kOldCellsAt;
  const TSwapLayout* layout = FindSwapLayout(kWorksheetDefinitionNode, format);
  return layout ? SwapLayoutFixedEnd(*layout, kWorksheetDefinitionNode) : 0;
}

// Files of versions 12.0.0 and 12.0.1 wrote cell formats that need a reset.
bool WrittenByVersion12_0_0Or1() {
  return gFileVersionText.CompareNoCase("12.0.0") == 0 || gFileVersionText.CompareNoCase("12.0.1") == 0;
}

// Layout 88 to 101: the fields after the header move up by 32, the
// embedded print record becomes a print-record node, the cells move down
// to 312.
int16_t DefinitionFrom88(ObjectHandle r, uint8_t& swap) {
  const bool wasSwapped = swap != 0;
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWorksheetDefinitionNode, 88)) return err;
  if (wasSwapped) SwapPart("PrintRecord", RecordBytes(r) + kOldPrintRecordAt, kOldPrintRecordSize, kSwapIntoMemoryOrder);
  const long size = RecordSize(r);
  TRecordCopy copy(r, size);
  if (!copy.Valid()) return kConvertNoMemory;
  ObjectHandle printNode = NewPrintRecordNode(kOldPrintRecordSize);
  if (!printNode) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, size - 84)) {
    DisposeHandle(printNode);
    return kConvertNoMemory;
  }
  const unsigned char* c = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memset(b + 42, 0, size_t(kCellsAt101 - 42));
  std::memcpy(b + 74, c + 42, 10);
  std::memcpy(b + 88, c + 56, kOldPrintRecordAt - 56);
  SetPrintNodeFromOldPrintRecord(printNode, c + kOldPrintRecordAt);
  StoreAt<uint32_t>(b, kPrintNodeAt101, HandleToId(printNode));
  std::memcpy(b + 308, c + 392, 4);
  std::memmove(b + kCellsAt101, c + kOldCellsAt, size_t(size - kOldCellsAt));
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

int16_t DefinitionFrom101(ObjectHandle r) {
  if (!InsertRecordBytes(r, 74, 2)) return kConvertNoMemory;
  return ConvertBoundedNodeHeader(101, 0, r, true);
}

int16_t DefinitionFrom140(ObjectHandle r, uint8_t& swap) {
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, kWorksheetDefinitionNode, 140)) return err;
  if (WrittenByVersion12_0_0Or1()) Call(WorksheetCellHooks().resetCellFormats12, r);
  if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
  if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
  Call(WorksheetCellHooks().convertCellFormats140, r);
  return 0;
}

}  // namespace

TWorksheetCellHooks& WorksheetCellHooks() {
  static TWorksheetCellHooks hooks;
  return hooks;
}

int16_t ConvertWorksheetDefinitionNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  if (!r || !*r) return kConvertDamaged;
  const long minimum = MinimumSize(fileVersion);
  if (minimum == 0 || RecordSize(r) < minimum) return kConvertDamaged;
  int format = fileVersion;
  for (;;) {
    int16_t err = 0;
    switch (format) {
      case 46: case 61:
        // The numbers of the cells become doubles, in the byte order the
        // record is in.
        if (!ConvertWorksheetDefinitionCellValues(1, *r, RecordSize(r), int16_t(format), swap == 0))
          return kConvertDamaged;
        format = 88;
        break;
      case 88:
        if ((err = DefinitionFrom88(r, swap))) return err;
        format = 101;
        break;
      case 101:
        if ((err = DefinitionFrom101(r))) return err;
        format = 111;
        break;
      case 111:
        if ((err = SwapRecordLayoutOnce(swap, r, kWorksheetDefinitionNode, 111))) return err;
        format = 122;
        break;
      case 122:
        if ((err = SwapRecordLayoutOnce(swap, r, kWorksheetDefinitionNode, 122))) return err;
        Call(WorksheetCellHooks().convertCellFormats122, r);
        format = 140;
        break;
      case 140:
        if ((err = DefinitionFrom140(r, swap))) return err;
        format = 162;
        break;
      default: {
        // The state words of records from 146 on are in file order.
        if ((err = SwapRecordLayoutOnce(swap, r, kWorksheetDefinitionNode, 162, fileVersion >= 146))) return err;
        unsigned char* b = RecordBytes(r);
        StoreAt<uint32_t>(b, kNeverConvertedAt, 0);
        StoreAt<uint16_t>(b, kFlagsAt, uint16_t(LoadAt<uint16_t>(b, kFlagsAt) & ~kFlagCleared));
        return 0;
      }
    }
  }
}
