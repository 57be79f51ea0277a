#include "drawing/drawpad/DIBScanners.h"

#include "drawing/postscript/PSImageOutput.h"
#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

int64_t UsedRowBytes(int32_t depth, int32_t width) { return (int64_t(width) * depth + 7) / 8; }

int32_t Clamp32(double v) {
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

bool DIBScanner::Begin(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                       const TColorTableEntry* table, int16_t tableCount) {
  fBits = static_cast<const uint8_t*>(bits);
  fDepth = depth;
  fWidth = width;
  fHeight = height < 0 ? -height : height;
  fRowBytes = rowBytes;
  fTable = table;
  fTableCount = tableCount;
  fWhite.clear();
  if (depth <= 8 && table) {
    for (int i = 0; i < tableCount && fWhite.size() < 256; ++i)
      if (table[i].red == 0xFFFF && table[i].green == 0xFFFF && table[i].blue == 0xFFFF) fWhite.push_back(i);
  }
  return IsValid();
}

bool DIBScanner::IsValid() const {
  if (!fBits || fWidth <= 0 || fHeight <= 0) return false;
  switch (fDepth) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  if (fRowBytes < UsedRowBytes(fDepth, fWidth) || fRowBytes % 4 != 0) return false;
  if (fDepth <= 8 && (!fTable || fTableCount <= 0)) return false;
  return true;
}

uint32_t DIBScanner::PixelValue(int32_t row, int32_t column) const {
  const uint8_t* r = fBits + int64_t(row) * fRowBytes;
  switch (fDepth) {
    case 1: return (r[column >> 3] >> (7 - (column & 7))) & 1;
    case 2: return (r[column >> 2] >> (6 - 2 * (column & 3))) & 3;
    case 4: return (r[column >> 1] >> ((column & 1) ? 0 : 4)) & 15;
    case 8: return r[column];
    case 16: return uint32_t(r[2 * column] | (r[2 * column + 1] << 8));
    case 24: return uint32_t(r[3 * column] | (r[3 * column + 1] << 8) | (r[3 * column + 2] << 16));
    default: {
      uint32_t v;
      std::memcpy(&v, r + 4 * int64_t(column), 4);
      return v;
    }
  }
}

bool DIBScanner::IsBlank(int32_t row, int32_t column) const {
  const uint32_t v = PixelValue(row, column);
  switch (fDepth) {
    case 16: return fAlpha ? (v & 0x8000) == 0 : (v & 0x7FFF) == 0x7FFF;
    case 24: return v == 0xFFFFFF;
    case 32: return fAlpha ? (v >> 24) == 0 : (v & 0xFFFFFF) == 0xFFFFFF;
    default: return std::find(fWhite.begin(), fWhite.end(), int(v)) != fWhite.end();
  }
}

bool DIBScanner::Scan(const Rect32& d) {
  if (!IsValid()) return false;
  const double cw = double(d.right - d.left) / fWidth;
  const double rh = double(d.bottom - d.top) / fHeight;
  const bool clipped = !fClip.IsEmpty();
  for (int32_t row = 0; row < fHeight; ++row) {
    const int32_t top = Clamp32(d.top + row * rh), bottom = Clamp32(d.top + (row + 1) * rh);
    if (clipped && (bottom <= fClip.top || top >= fClip.bottom)) continue;
    int32_t runStart = -1;
    auto emit = [&](int32_t end) {
      const Run run{row, runStart, end};
      const Rect32 dest{top, Clamp32(d.left + runStart * cw), bottom, Clamp32(d.left + end * cw)};
      runStart = -1;
      return EmitRun(run, dest);
    };
    int32_t column = 0;
    for (; column < fWidth; ++column) {
      const int32_t left = Clamp32(d.left + column * cw), right = Clamp32(d.left + (column + 1) * cw);
      if (clipped && left >= fClip.right) break;
      const bool looked = !clipped || right > fClip.left;
      const bool blank = !looked || IsBlank(row, column);
      if (!blank && runStart < 0) runStart = column;
      if (blank && runStart >= 0 && !emit(column)) return false;
    }
    if (runStart >= 0 && !emit(column)) return false;
  }
  return true;
}

bool DrawPadDIBScanner::BeginWithTable(const void* bits, int32_t depth, int32_t width, int32_t height,
                                       int32_t rowBytes, const TColorTableEntry* table, int16_t tableCount) {
  if (!Begin(bits, depth, width, height, rowBytes, table, tableCount)) return false;
  try {
    // Indexed runs are handed out one byte a pixel, so the buffer holds a
    // whole row at the larger of the two sizes.
    fRowBuffer.assign(size_t(std::max<int64_t>(rowBytes, width)), 0);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  return true;
}

bool DrawPadDIBScanner::EmitRun(const Run& run, const Rect32& destination) {
  if (!fPad) return false;
  const int32_t columns = run.end - run.first;
  int32_t depth = fDepth, bytes;
  if (fDepth < 8) {
    // Below 8 bits a run may start inside a byte: its pixels go out as
    // 8-bit indices into the same colour table.
    for (int32_t i = 0; i < columns; ++i) fRowBuffer[size_t(i)] = uint8_t(PixelValue(run.row, run.first + i));
    depth = 8;
    bytes = columns;
  } else {
    const int32_t pixelBytes = fDepth / 8;
    bytes = columns * pixelBytes;
    std::memcpy(fRowBuffer.data(), fBits + int64_t(run.row) * fRowBytes + int64_t(run.first) * pixelBytes,
                size_t(bytes));
  }
  return fPad->BlitBits(fRowBuffer.data(), depth, columns, 1, bytes, fTable, fTableCount, Rect32{0, 0, 1, columns},
                        destination, 0, 0, false);
}

bool BoundsDIBScanner::GetBounds(Rect32* out) {
  fBounds = Rect32{};
  const bool result = Scan(Rect32{0, 0, fHeight, fWidth});
  if (out) *out = fBounds;
  return result;
}

bool BoundsDIBScanner::EmitRun(const Run&, const Rect32& d) {
  if (fBounds.top >= fBounds.bottom || fBounds.left >= fBounds.right) {
    fBounds = d;
  } else {
    fBounds = Rect32{std::min(fBounds.top, d.top), std::min(fBounds.left, d.left), std::max(fBounds.bottom, d.bottom),
                     std::max(fBounds.right, d.right)};
  }
  return true;
}

bool PSDIBScanner::EmitRun(const Run& run, const Rect32& destination) {
  if (!NeedsRowSection())
    return PSWriteImage(fBits, fRowBytes, fDepth, fTable, fTableCount, Rect32{run.row, run.first, run.row + 1, run.end},
                        destination, fNoPageFlip);
  const int32_t columns = run.end - run.first;
  const int32_t rowBytes = (columns * 3 + 3) & ~3;
  try {
    fRow.assign(size_t(rowBytes), 0);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  for (int32_t i = 0; i < columns; ++i) {
    const uint32_t index = PixelValue(run.row, run.first + i);
    const TColorTableEntry e = index < uint32_t(fTableCount) ? fTable[index] : TColorTableEntry{};
    uint8_t* pixel = fRow.data() + 3 * i;
    pixel[0] = uint8_t(e.blue >> 8);
    pixel[1] = uint8_t(e.green >> 8);
    pixel[2] = uint8_t(e.red >> 8);
  }
  return PSWriteImage(fRow.data(), rowBytes, 24, nullptr, 0, Rect32{0, 0, 1, columns}, destination, fNoPageFlip);
}
