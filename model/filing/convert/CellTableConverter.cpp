#include "model/filing/convert/CellTableConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/WorksheetSwaps.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kCellTableType = 60;
constexpr long kRowHeaderSize140 = 34;
constexpr uint8_t kTextCell = 5;

}  // namespace

int16_t RewriteCells(ObjectHandle record, long countsAt, const TCellRewrite& rewrite) {
  const long size = RecordSize(record);
  const long tableAt = countsAt + 4;
  if (size < tableAt) return kConvertDamaged;
  const unsigned char* r = RecordBytes(record);
  const long columns = LoadAt<int16_t>(r, countsAt), rows = LoadAt<int16_t>(r, countsAt + 2);
  if (columns < 0 || rows < 0) return kConvertDamaged;
  const long entries = (rows + 1) * (columns + 1) + 1;
  if ((size - tableAt) / 4 < entries) return kConvertDamaged;
  try {
    std::vector<long> offsets(static_cast<size_t>(entries));
    for (long e = 0; e < entries; ++e) offsets[size_t(e)] = LoadAt<int32_t>(r, tableAt + 4 * e) & 0xFFFFFF;
    const long dataEnd = std::min(offsets.back(), size - tableAt);
    std::vector<long> sorted(offsets.begin(), offsets.end());
    std::sort(sorted.begin(), sorted.end());
    // The cells in the order of their offsets, each up to the next offset.
    std::vector<long> order;
    for (long e = 0; e + 1 < entries; ++e)
      if (offsets[size_t(e)] != 0) order.push_back(e);
    std::stable_sort(order.begin(), order.end(),
                     [&](long a, long b) { return offsets[size_t(a)] < offsets[size_t(b)]; });
    std::vector<std::vector<unsigned char>> cells(static_cast<size_t>(entries));
    for (long e : order) {
      const long from = offsets[size_t(e)];
      const auto next = std::upper_bound(sorted.begin(), sorted.end(), from);
      const long to = next == sorted.end() ? dataEnd : std::min(*next, dataEnd);
      if (from < 4 * entries || from > to) return kConvertDamaged;
      cells[size_t(e)].assign(r + tableAt + from, r + tableAt + to);
      rewrite(e / (columns + 1), e % (columns + 1), cells[size_t(e)]);
    }
    long at = 4 * entries;
    std::vector<unsigned char> data;
    std::vector<long> newOffsets(static_cast<size_t>(entries), 0);
    for (long e : order) {
      newOffsets[size_t(e)] = at;
      data.insert(data.end(), cells[size_t(e)].begin(), cells[size_t(e)].end());
      at += long(cells[size_t(e)].size());
    }
    if (!ResizeRecordZeroed(record, tableAt + at)) return kConvertNoMemory;
    unsigned char* b = RecordBytes(record);
    for (long e = 0; e + 1 < entries; ++e) {
      const uint32_t high = LoadAt<uint32_t>(b, tableAt + 4 * e) & 0xFF000000u;
      StoreAt<uint32_t>(b, tableAt + 4 * e, newOffsets[size_t(e)] ? high | uint32_t(newOffsets[size_t(e)]) : 0);
    }
    StoreAt<uint32_t>(b, tableAt + 4 * (entries - 1), uint32_t(at));
    if (!data.empty()) std::memcpy(b + tableAt + 4 * entries, data.data(), data.size());
    return 0;
  } catch (const std::bad_alloc&) {
    return kConvertNoMemory;
  }
}

int16_t ConvertCellTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        if (!ConvertWorksheetCellValues(1, *r, RecordSize(r), 61, swap == 0)) return kConvertDamaged;
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < 46) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kCellTableType, 88)) return err;
        if (!InsertRecordBytes(r, 42, 32)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, r, true)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < 78) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kCellTableType, 101)) return err;
        if (!InsertRecordBytes(r, 74, 2)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 122;
        break;
      case 111: case 122: {
        // Row-header cells grow to 34 bytes: byte 5 becomes 2 and a 32-bit 0
        // follows the first 30 bytes.
        if (RecordSize(r) < 80) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kCellTableType, 122)) return err;
        const int16_t err = RewriteCells(r, 76, [](long row, long column, std::vector<unsigned char>& cell) {
          if (row == 0 || column != 0) return;
          cell.resize(kRowHeaderSize140, 0);
          std::fill(cell.begin() + 30, cell.end(), 0);
          cell[5] = 2;
        });
        if (err) return err;
        format = 140;
        break;
      }
      case 140: {
        // Text cells hold their text alone: kind 5, a byte, the text, rounded
        // up to an even size.
        if (RecordSize(r) < 80) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kCellTableType, 140)) return err;
        const int16_t err = RewriteCells(r, 76, [](long row, long column, std::vector<unsigned char>& cell) {
          if (row == 0 || column == 0 || cell.size() < 3 || cell[0] != kTextCell) return;
          const size_t length = std::min<size_t>(cell[2], cell.size() - 3);
          cell[2] = uint8_t(length);
          cell.resize((3 + length + 1) & ~size_t(1), 0);
        });
        if (err) return err;
        if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
        if (const int16_t e = ConvertBoundedNodeHeader(140, 0, r, true)) return e;
        format = 162;
        break;
      }
      default:
        if (RecordSize(r) < 92) return kConvertDamaged;
        return SwapRecordLayoutOnce(swap, r, kCellTableType, 162, true);
    }
  }
}
