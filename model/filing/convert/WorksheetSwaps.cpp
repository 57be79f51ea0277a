#include "model/filing/convert/WorksheetSwaps.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <cstring>

namespace {

constexpr int kEndOfFormula = 1680;

int16_t Read16(const unsigned char* p, bool reversed) {
  int16_t v;
  std::memcpy(&v, p, 2);
  if (reversed) ReverseBytes(&v, 2);
  return v;
}

// One operand kind: 2 and 4 are fields of that width, 's' a string, 'x' an
// extended real.
bool SwapOperands(unsigned char* p, long& at, long length, const char* operands) {
  for (const char* o = operands; *o; ++o) {
    switch (*o) {
      case '2':
        if (length - at < 2) return false;
        ReverseBytes(p + at, 2);
        at += 2;
        break;
      case '4':
        if (length - at < 4) return false;
        ReverseBytes(p + at, 4);
        at += 4;
        break;
      case 'x':
        if (length - at < 10) return false;
        ReverseBytes(p + at, 10);
        at += 10;
        break;
      case 's': {
        if (length - at < 1) return false;
        const long total = (long(p[at]) + 1 + 1) & ~1L;
        if (length - at < total) return false;
        at += total;
        break;
      }
      default:
        break;
    }
  }
  return true;
}

const char* OperandsOf(int token, bool older) {
  switch (token) {
    case 661: return "4";
    case 663: return "22";
    case 664: case 665: return older ? "4s22" : "2s22";
    case 667: return "s";
    case 668: case 669: case 675: case 676: case 1627: case 1684: return older ? "4s" : "2s";
    case 670: case 671: return "4s";
    case 672: return "22222";
    case 673: case 674: return older ? "4s2222" : "2s2222";
    case 1626: return "x";
    default: return "";
  }
}

bool SwapTokens(void* stream, long length, int32_t direction, bool older) {
  auto* p = static_cast<unsigned char*>(stream);
  long at = 0;
  while (length - at >= 2) {
    const int token = Read16(p + at, direction == kSwapIntoMemoryOrder);
    ReverseBytes(p + at, 2);
    at += 2;
    if (token == kEndOfFormula) return true;
    if (!SwapOperands(p, at, length, OperandsOf(token, older))) return false;
  }
  return true;
}

bool SwapCell(void* record, long length, int32_t direction, bool older) {
  auto* p = static_cast<unsigned char*>(record);
  if (length < 6) return false;
  const uint8_t kind = p[5];
  if (kind == 1 && length < 28) return false;
  if (kind == 2 && !older && length < 34) return false;
  ReverseBytes(p, 2);
  ReverseBytes(p + 2, 2);
  if (kind == 1) {
    ReverseBytes(p + 6, 4);
    ReverseBytes(p + 10, 2);
    ReverseBytes(p + 12, 2);
    return SwapTokens(p + 28, length - 28, direction, true);
  }
  if (kind == 2 && !older) ReverseBytes(p + 30, 4);
  return true;
}

bool SwapValue(void* value, long length, bool older, bool extendedReal) {
  auto* p = static_cast<unsigned char*>(value);
  if (length < 1) return false;
  const char* fields = "";
  switch (p[0]) {
    case 0: fields = extendedReal ? "x" : "8"; break;
    case 1: case 6: case 7: fields = "4"; break;
    case 2: case 9: fields = "2"; break;
    case 3: fields = older ? "2" : "4"; break;
    case 8: case 10: fields = "22"; break;
    case 11: fields = older ? "44" : "88"; break;
    default: return true;
  }
  long need = 2;
  for (const char* f = fields; *f; ++f) need += *f == 'x' ? 10 : *f - '0';
  if (length < need) return false;
  long at = 2;
  for (const char* f = fields; *f; ++f) {
    const int width = *f == 'x' ? 10 : *f - '0';
    ReverseBytes(p + at, size_t(width));
    at += width;
  }
  return true;
}

}  // namespace

bool SwapFormulaTokensOld(void* stream, long length, int32_t direction) {
  return SwapTokens(stream, length, direction, true);
}

bool SwapFormulaTokens(void* stream, long length, int32_t direction) {
  return SwapTokens(stream, length, direction, false);
}

bool SwapCellRecordOld(void* record, long length, int32_t direction) { return SwapCell(record, length, direction, true); }
bool SwapCellRecord(void* record, long length, int32_t direction) { return SwapCell(record, length, direction, false); }

bool SwapCellValueOld(void* value, long length, bool extendedReal) { return SwapValue(value, length, true, extendedReal); }
bool SwapCellValue(void* value, long length) { return SwapValue(value, length, false, false); }

bool SwapCellTable(void* table, long available, void* columnCount, void* rowCount, int32_t direction) {
  const bool reversed = direction == kSwapIntoMemoryOrder;
  const long columns = Read16(static_cast<unsigned char*>(columnCount), reversed);
  const long rows = Read16(static_cast<unsigned char*>(rowCount), reversed);
  if (columns < 0 || rows < 0) return false;
  const long entries = (rows + 1) * (columns + 1) + 1;
  if (available < 0 || available / 4 < entries) return false;
  ReverseBytes(columnCount, 2);
  ReverseBytes(rowCount, 2);
  SwapFieldRun(table, 4, int(entries));
  return true;
}

namespace {

bool ConvertCellValues(bool definition, int32_t direction, unsigned char* r, long size) {
  const long countAt = definition ? 94 : 42, tableAt = definition ? 396 : 46;
  if (size < tableAt) return false;
  const long columns = LoadAt<int16_t>(r, countAt), rows = LoadAt<int16_t>(r, countAt + 2);
  if (columns < 0 || rows < 0) return false;
  const long entries = (rows + 1) * (columns + 1) + 1;
  if ((size - tableAt) / 4 < entries) return false;
  const long slotAt = definition ? 62 : 2, need = slotAt + 10;
  // Check every cell first: a cell the record does not hold is damage.
  for (int pass = 0; pass < 2; ++pass)
    for (long row = 0; row <= rows; ++row)
      for (long column = 0; column <= columns; ++column) {
        if (definition && (row == 0 || column == 0)) continue;
        const long offset = LoadAt<int32_t>(r, tableAt + 4 * (row * (columns + 1) + column)) & 0xFFFFFF;
        if (offset == 0) continue;
        if (tableAt + offset > size - need) {
          if (pass == 0) return false;
          continue;
        }
        unsigned char* cell = r + tableAt + offset;
        const bool number = definition ? ((cell[58] == 1 || cell[58] == 2) && cell[60] == 0) : cell[0] == 0;
        if (pass == 1 && number) ConvertRealField(direction == 1, cell + slotAt, true);
      }
  return true;
}

bool ConvertValues(bool definition, int32_t direction, void* record, long size, int16_t formatValue, bool inMemory) {
  auto* r = static_cast<unsigned char*>(record);
  const int type = definition ? 18 : 60;
  if (!inMemory &&
      SwapNodeRecordLayout(r, size, type, formatValue, kSwapIntoMemoryOrder) != TSwapResult::kSwapped)
    return false;
  const bool ok = ConvertCellValues(definition, direction, r, size);
  if (!inMemory) SwapNodeRecordLayout(r, size, type, formatValue, kSwapOutOfMemoryOrder);
  return ok;
}

}  // namespace

bool ConvertWorksheetDefinitionCellValues(int32_t direction, void* record, long size, int16_t formatValue,
                                          bool inMemoryOrder) {
  return ConvertValues(true, direction, record, size, formatValue, inMemoryOrder);
}

bool ConvertWorksheetCellValues(int32_t direction, void* record, long size, int16_t formatValue, bool inMemoryOrder) {
  return ConvertValues(false, direction, record, size, formatValue, inMemoryOrder);
}
