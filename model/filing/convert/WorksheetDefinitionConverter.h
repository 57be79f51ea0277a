// Conversion of worksheet definitions (node type 18) read from older
// documents into the current layout. The old print record embedded in the
// layouts up to 88 becomes a print-record node of its own, whose handle the
// record keeps; the cells are handed to the worksheet subsystem's
// conversions at the steps from 122 and 140 through WorksheetCellHooks().
//
// Layouts: up to 88 the header ends at 41, the column and row counts stand
// at 94 and 96, the print record at 272 and the cells from 396; layout 101
// is 84 bytes shorter (header to 73, the print node's handle at 304, cells
// from 312); 111 to 140 keep everything from 74 two bytes higher, the
// current layout everything from 76 twelve bytes higher (counts at 140, the
// print node's handle at 318, cells from 326).
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr int kWorksheetDefinitionNode = 18;

// What the conversion asks of the worksheet subsystem; each does nothing
// until the subsystem installs it at start-up. Each takes the record in
// memory order and leaves its cells as they are when it cannot convert them.
struct TWorksheetCellHooks {
  // Clears the flag byte and four values of every cell's format (files of
  // versions 12.0.0 and 12.0.1 left them wrong).
  void (*resetCellFormats12)(ObjectHandle definition) = nullptr;
  // The stored data of every cell from layout 122 to 140.
  void (*convertCellFormats122)(ObjectHandle definition) = nullptr;
  // The format record of every cell from layout 140 to 146.
  void (*convertCellFormats140)(ObjectHandle definition) = nullptr;
};
TWorksheetCellHooks& WorksheetCellHooks();

// 0, -50 for a record that does not hold its layout or its cell table (left
// as it was), -108 when memory runs out.
int16_t ConvertWorksheetDefinitionNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
