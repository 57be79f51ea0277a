// Converters of the 3D locus (node type 9), a single 3D point, and of the
// bitmap (14), a transform, a pixel-map descriptor, the pixel data and an
// optional colour table, or a compressed image, read from older documents.
//
// The record is swapped once, in the layout its file wrote, when the file
// holds the other byte order. A bitmap whose stored size disagrees with its
// descriptor is cut or grown to the descriptor's size (added pixel bytes are
// 0xFF) when the two are plausibly the same picture, and dropped through the
// discard flag otherwise.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertLocus3DNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertBitmapNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// The pixel-map descriptor of a bitmap: width, rows, bits per pixel and
// bytes per row.
struct TBitmapDescriptor {
  int32_t width = 0;
  int32_t rows = 0;
  int16_t depth = 0;
  uint32_t rowBytes = 0;
};

// The pixel bytes the descriptor names (rows × bytes per row, the rows
// taken as unsigned).
uint64_t BitmapPixelBytes(const TBitmapDescriptor& d);
// Whether `stored` bytes after a bitmap's fixed part plausibly hold the
// pixels of the descriptor: a depth of 1, 4, 8, 16, 24 or 32, a positive
// width, row count and row size, a row size from the width's bytes up to 128
// more, and a stored size between half and one and a half times the pixel
// bytes.
bool BitmapDataPlausible(const TBitmapDescriptor& d, long stored);

constexpr long kLocus3DSize88 = 38;
constexpr long kLocus3DSize101 = 64;
constexpr long kLocus3DSize111 = 66;
constexpr long kLocus3DSizeCurrent = 78;
constexpr long kBitmapFixed88 = 118;
constexpr long kBitmapFixed101 = 206;
constexpr long kBitmapFixed111 = 244;
constexpr long kBitmapFixedCurrent = 256;
constexpr long kBitmapColourTableSize = 1536;  // 256 entries of three 16-bit components
