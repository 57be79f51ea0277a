// The cells of worksheet records still in the layout of 88 or before: a
// worksheet definition (node type 18) keeps its column and row counts at 94
// and 96 and its cell offsets table from 396, a worksheet cell table (node
// type 60) its counts at 42 and 44 and its table from 46. The export to an
// older version and the conversions of those layouts reach the cells
// through these; the current layout's cells have the same operations in
// model/support/WorksheetCellTable.h.
//
// A table offset names another place of the table (from the record's
// start); a negative one means the default place. A null handle, a record
// of another type or one that does not hold its table has no cells.
#pragma once

#include "model/support/WorksheetCellTable.h"

#include <cstdint>

// The counts (columns, then rows) and the table; both null when none.
void GetOldCellTable(ObjectHandle record, long tableOffset, unsigned char** counts, unsigned char** table);
void GetOldCellTableOfHandle(ObjectHandle record, unsigned char** table, unsigned char** counts);

// The cell's data and length; for an empty cell the place its data would go
// and the length 0. No pointer and length 0 for a cell out of range.
void GetOldWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, unsigned char** data, int16_t* length,
                             long tableOffset);
// The same, with no pointer whenever the length is 0.
void GetOldWorksheetCellDataOrNull(ObjectHandle record, WorksheetCellRef ref, unsigned char** data,
                                   int16_t* length, long tableOffset);
// Copies at most `length` bytes of the cell's data; `length` becomes the
// number copied (left alone for a cell out of range).
void CopyOldWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, void* destination, int16_t& length);
// The cell's data, or null for a cell out of range or without data.
unsigned char* GetOldWorksheetCellPointer(ObjectHandle record, WorksheetCellRef ref);
// Whether the cell's data lie after the table and within the record.
bool IsOldWorksheetCellDataValid(ObjectHandle record, WorksheetCellRef ref, long tableOffset);
// Replaces the cell's data by `length` bytes, stored padded to an even
// length, and moves the offsets of the later cells.
void SetOldWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, const void* source, int16_t length);
