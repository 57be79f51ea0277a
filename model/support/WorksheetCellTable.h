// The cells of worksheet records (worksheet definitions, node type 18, and
// worksheet cell tables, node type 60): two 16-bit counts, columns m and
// rows n, and a table of (m + 1) × (n + 1) + 1 entries of 32 bits. The cell
// of row r and column c has the entry r × (m + 1) + c; the last entry marks
// the end of the cell data. The low 24 bits of an entry are the offset of
// the cell's data from the table's start (0: no data), the top 8 bits
// belong to the cell. The data follow the table in the order of the entries:
// a cell's length is the next non-zero offset less its own.
//
// Records are untrusted: a table the record does not hold counts as none,
// and no cell data is read or written outside the record.
#pragma once

#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// A cell: the row in the low 16 bits, the column in the high 16 bits. Row 0
// and column 0 are the header cells.
using WorksheetCellRef = int32_t;

inline WorksheetCellRef MakeWorksheetCellRef(int16_t row, int16_t column) {
  return WorksheetCellRef((uint32_t(uint16_t(column)) << 16) | uint16_t(row));
}

// Whether `counts` (columns m, then rows n, 16 bits each) exist and the cell
// lies in columns 0 to m and rows 0 to n; a negative reference never does.
bool IsWorksheetCellRefInRange(const void* counts, WorksheetCellRef ref);

// Writes the low 24 bits of `offset` into a table entry, keeping its top 8.
void SetCellTableOffset(void* entry, uint32_t offset);

// Replaces the `oldLength` bytes at `offset` of the block by `newLength`
// bytes from `source` (left as they fall when `source` is null); the bytes
// after them move along and the block grows or shrinks. The offset and the
// old length are limited to the block. False, with nothing changed, when the
// block cannot grow.
bool ReplaceHandleBytes(Handle h, long offset, long oldLength, const void* source, long newLength);

// Where a layout keeps its counts and its table (offsets from the record's
// start).
struct TCellTablePlace {
  long countsAt;
  long tableAt;
};

// The places of node type 18 or 60 in the current layout, or in the layout
// of 88 and before (`oldLayout`); false for any other type.
bool CellTablePlaceOf(int nodeType, bool oldLayout, TCellTablePlace& out);

// Cell access in a layout: `tableOffset` names another place of the table
// (the counts stay at theirs); a negative one means the layout's own. A null
// handle, a record of another type or one that does not hold its table has
// no cells. Pointers point into the record and hold until it moves.
struct TCellTableAccess {
  bool oldLayout = false;

  // The counts (columns, then rows) and the table; both null when the
  // record has none.
  bool GetTable(ObjectHandle record, long tableOffset, unsigned char** counts, unsigned char** table) const;

  // The cell's data and its length; for a cell without data the place its
  // data would go and the length 0. No pointer and length 0 for a cell out
  // of range or outside the record.
  void GetData(ObjectHandle record, WorksheetCellRef ref, unsigned char** data, int16_t* length,
               long tableOffset = -1) const;
  // Whether the cell's data lie after the table and within the record.
  bool IsDataValid(ObjectHandle record, WorksheetCellRef ref, long tableOffset = -1) const;
  // Copies at most `length` bytes of the cell's data; `length` becomes the
  // number copied. Left alone for a cell out of range.
  void CopyData(ObjectHandle record, WorksheetCellRef ref, void* destination, int16_t& length) const;
  // Replaces the cell's data by `length` bytes (padded to an even length
  // with a zero byte) and moves the offsets of the later cells. Nothing
  // happens for a cell out of range, or when memory runs out.
  void SetData(ObjectHandle record, WorksheetCellRef ref, const void* source, int16_t length) const;
};

// The current layout's cells (type 18: counts at 140, table at 326; type 60:
// counts at 88, table at 92).
void GetWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, unsigned char** data, int16_t* length,
                          long tableOffset = -1);
bool IsWorksheetCellDataValid(ObjectHandle record, WorksheetCellRef ref, long tableOffset = -1);
void CopyWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, void* destination, int16_t& length);
void SetWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, const void* source, int16_t length);
