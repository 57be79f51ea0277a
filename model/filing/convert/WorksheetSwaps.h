// Byte-order swaps of the parts of worksheet records: formula token
// streams, cell data records, cell values and the table of cell offsets.
// Every walk is bounded by the bytes it is given; a part that claims more is
// reported as damaged and left as it was where the claim could be seen
// before swapping.
#pragma once

#include <cstdint>

// A stream of 16-bit token codes, each followed by its operands (strings are
// a length byte and their characters, padded to an even length). The walk
// stops after token 1680 or at the end of the stream. False when an operand
// runs past the end (the tokens before it are swapped).
bool SwapFormulaTokensOld(void* stream, long length, int32_t direction);
bool SwapFormulaTokens(void* stream, long length, int32_t direction);

// A cell data record of `length` bytes: 0:2, 2:2; kind byte at 5: kind 1 →
// 6:4, 10:2, 12:2 and the older token stream from 28; kind 2 (current form
// only) → 30:4. False when the record is shorter than its kind's fields.
bool SwapCellRecordOld(void* record, long length, int32_t direction);
bool SwapCellRecord(void* record, long length, int32_t direction);

// A worksheet value: kind byte at 0, payload from 2. `extendedReal` reads a
// kind-0 real as a 10-byte extended real (the older form only).
bool SwapCellValueOld(void* value, long length, bool extendedReal);
bool SwapCellValue(void* value, long length);

// The cell table after the column and row counts: (rows + 1) × (columns +
// 1) + 1 entries of 32 bits. The counts follow the direction rule. False
// (nothing swapped) when the table does not fit in `available` bytes from
// `table`.
bool SwapCellTable(void* table, long available, void* columnCount, void* rowCount, int32_t direction);

// The stored numbers of worksheet cells in layouts up to 88, converted in
// place: `direction` 1 turns extended reals into doubles in the first 8 bytes
// of their slots, any other value turns them back. A record not
// `inMemoryOrder` is swapped into memory order by its swap layout, converted
// and swapped back. Worksheet definitions (node type 18) convert their body
// cells that hold a number (byte 58 is 1 or 2, byte 60 is 0; the number at
// 62), worksheet-like records (node type 60) every cell holding one (byte 0
// is 0; the number at 2). False when the record does not hold its table or
// its cells (nothing is converted then).
bool ConvertWorksheetDefinitionCellValues(int32_t direction, void* record, long size, int16_t formatValue,
                                          bool inMemoryOrder);
bool ConvertWorksheetCellValues(int32_t direction, void* record, long size, int16_t formatValue, bool inMemoryOrder);
