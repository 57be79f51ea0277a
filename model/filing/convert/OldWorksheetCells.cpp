#include "model/filing/convert/OldWorksheetCells.h"

namespace {

constexpr TCellTableAccess kOldCells{true};

}  // namespace

void GetOldCellTable(ObjectHandle record, long tableOffset, unsigned char** counts, unsigned char** table) {
  kOldCells.GetTable(record, tableOffset, counts, table);
}

void GetOldCellTableOfHandle(ObjectHandle record, unsigned char** table, unsigned char** counts) {
  kOldCells.GetTable(record, -1, counts, table);
}

void GetOldWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, unsigned char** data, int16_t* length,
                             long tableOffset) {
  kOldCells.GetData(record, ref, data, length, tableOffset);
}

void GetOldWorksheetCellDataOrNull(ObjectHandle record, WorksheetCellRef ref, unsigned char** data,
                                   int16_t* length, long tableOffset) {
  int16_t n = 0;
  kOldCells.GetData(record, ref, data, &n, tableOffset);
  if (n == 0 && data) *data = nullptr;
  if (length) *length = n;
}

void CopyOldWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, void* destination, int16_t& length) {
  kOldCells.CopyData(record, ref, destination, length);
}

unsigned char* GetOldWorksheetCellPointer(ObjectHandle record, WorksheetCellRef ref) {
  unsigned char* data = nullptr;
  int16_t length = 0;
  kOldCells.GetData(record, ref, &data, &length);
  return length > 0 ? data : nullptr;
}

bool IsOldWorksheetCellDataValid(ObjectHandle record, WorksheetCellRef ref, long tableOffset) {
  return kOldCells.IsDataValid(record, ref, tableOffset);
}

void SetOldWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, const void* source, int16_t length) {
  kOldCells.SetData(record, ref, source, length);
}
