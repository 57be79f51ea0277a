// Converter of the worksheet cell table (node type 60) read from older
// documents: two 16-bit counts, the number of columns m and of rows n, a
// table of (m + 1) × (n + 1) + 1 cell offsets (low 24 bits, counted from the
// table's start; the last one the end of the cell data) and the cells.
//
// Layouts up to 61 hold the cells' numbers as extended reals; layout 140
// gave the row-header cells (column 0 of rows 1 to n) four more bytes and
// stores text cells packed to their text. The record is swapped once, in the
// layout its file wrote, when the file holds the other byte order.
#pragma once

#include "model/filing/convert/NodeConversion.h"

#include <functional>
#include <vector>

int16_t ConvertCellTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Rewrites the cells of a cell table whose counts are at `countsAt` (m, then
// n) and whose offset table follows them: `rewrite` gets each cell that
// exists (row, column, its bytes) and may change its bytes; the cells are
// laid out again in the order of their offsets and the table follows them.
// -50 when the table or a cell lies outside the record, -108 when memory
// runs out; the record is unchanged then.
using TCellRewrite = std::function<void(long row, long column, std::vector<unsigned char>& cell)>;
int16_t RewriteCells(ObjectHandle record, long countsAt, const TCellRewrite& rewrite);
