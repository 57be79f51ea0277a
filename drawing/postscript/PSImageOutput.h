// Bitmaps written as PostScript: a one-bit mask painted in one colour (hex
// data for `imagemask`) and sampled colour images of 1 to 32 bits a pixel
// (an image dictionary with ASCII85 data). Each writer produces one block
// bracketed by "%%BeginDocument:" and "%%EndDocument:" lines, so that it can
// stand inside printer output and EPS files. Everything goes to the
// program's current text output (foundation/memory/TextOutput.h).
//
// Also the small fragment writers the image writers and the EPS output
// share, and the number forms of the PostScript text.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>
#include <string>

// A real in fixed notation with `decimals` digits, trailing zeros and a
// trailing point removed (3.000 is "3", -0.125 stays "-0.125"); the point is
// always ".".
std::string PSRealText(double value, int decimals);

// Fragment writers: each number followed by a space; each operator line
// ends with CR LF.
bool PSWriteInt(int32_t n);
// Two upper-case hexadecimal digits.
bool PSWriteHexByte(uint8_t b);
// "[a b c d e f ]", six-decimal reals.
bool PSWriteMatrix(double a, double b, double c, double d, double e, double f);
bool PSWriteTranslate(double x, double y);
bool PSWriteScale(double x, double y);
bool PSWriteRGB(double r, double g, double b);

// The page the EPS or printer output is writing: its height in points and
// its scale. The page flip turns the pad's downward y into PostScript's
// upward y.
struct TPSPageState {
  double height = 0;
  double scale = 1;
};
TPSPageState& PSPageState();
// "0 H translate", "1/s -1/s scale", "2 setlinecap".
bool PSWritePageFlip();

// The abstract pixel encoder of the image writer.
class PixelEncoding {
 public:
  virtual ~PixelEncoding() = default;
  virtual void Reset() {}
  // The expression that reads the encoded data back.
  virtual bool WriteDataSource() = 0;
  virtual bool PutByte(uint8_t b) = 0;
  virtual bool Finish() { return true; }
};

// ASCII85 with the "z" short form for four zero bytes; lines end once 80
// characters are written; "~>" ends the data.
class PixelEncodingASCII85 : public PixelEncoding {
 public:
  void Reset() override;
  bool WriteDataSource() override;
  bool PutByte(uint8_t b) override;
  bool Finish() override;

 private:
  bool Flush();
  uint8_t fInput[4] = {};
  int16_t fCount = 0;
  int16_t fColumn = 0;
  // Encoded text not yet handed to the output.
  std::string fPending;
};

// A one-bit mask of `width` x `height` pixels painted in `colour` (16-bit
// components) into the destination; `invert` paints the zero bits. Rows are
// read from the last up. Refused (nothing written, false) for a size that
// is not positive, an empty destination, no bits, or row bytes outside the
// mask row's bytes .. those bytes + 32.
bool PSWriteImageMask(const void* bits, int32_t rowBytes, int32_t width, int32_t height, bool invert,
                      const TColorTableEntry& colour, const Rect32& destination, bool noPageFlip);

// The source rectangle of the image (rows top down, `rowBytes` apart) into
// the destination. Depths 1, 2, 4 and 8 need a colour table; its 2^depth
// entries are written (those past `tableCount` as black). Refused (nothing
// written, false) for an empty rectangle, another depth, a missing table or
// no bits. Below 8 bits a row starts at the byte that holds its left pixel.
bool PSWriteImage(const void* bits, int32_t rowBytes, int32_t depth, const TColorTableEntry* table,
                  int32_t tableCount, const Rect32& source, const Rect32& destination, bool noPageFlip);
