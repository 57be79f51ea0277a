// DIB scanners: walk a device-independent bitmap row by row and hand out
// each horizontal run of pixels that are not blank (white, or transparent by
// alpha), scaled into a destination rectangle and optionally limited to a
// clip rectangle. For devices that cannot leave white out themselves.
//
//   - DrawPadDIBScanner draws each run on a pad as a one-pixel-high image;
//   - BoundsDIBScanner unites the runs into the extent of the ink;
//   - PSDIBScanner writes each run as a PostScript image to the current
//     text output.
// Rows are top down, as the pads hold their images.
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include <cstdint>
#include <vector>

class DIBScanner {
 public:
  // A source run: the row and the columns first .. end - 1.
  struct Run {
    int32_t row = 0;
    int32_t first = 0;
    int32_t end = 0;
  };

  explicit DIBScanner(bool alpha) : fAlpha(alpha) {}
  virtual ~DIBScanner() = default;
  DIBScanner(const DIBScanner&) = delete;
  DIBScanner& operator=(const DIBScanner&) = delete;

  void SetClip(const Rect32& clip) { fClip = clip; }
  // Takes the bitmap (a colour table of `tableCount` entries is needed for
  // depths of 8 and less); answers IsValid.
  bool Begin(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
             const TColorTableEntry* table, int16_t tableCount);
  virtual bool IsValid() const;
  // Whether a run must be turned into a one-row 24-bit image before it is
  // drawn: 8-bit images with a colour table.
  virtual bool NeedsRowSection() const { return fDepth == 8 && fTable; }
  // Emits every run into the destination; false when a run stopped the scan
  // or the bitmap is not valid.
  bool Scan(const Rect32& destination);

  const std::vector<int>& WhiteIndices() const { return fWhite; }

 protected:
  // Answers whether to go on.
  virtual bool EmitRun(const Run& run, const Rect32& destination) = 0;
  bool IsBlank(int32_t row, int32_t column) const;
  // The colour index (depths up to 8) or the pixel value of a pixel.
  uint32_t PixelValue(int32_t row, int32_t column) const;

  bool fAlpha;
  Rect32 fClip;
  const uint8_t* fBits = nullptr;
  int32_t fDepth = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  int32_t fRowBytes = 0;
  const TColorTableEntry* fTable = nullptr;
  int16_t fTableCount = 0;
  std::vector<int> fWhite;
};

class DrawPadDIBScanner : public DIBScanner {
 public:
  DrawPadDIBScanner(TDrawPad* pad, bool alpha) : DIBScanner(alpha), fPad(pad) {}
  // Begin, with a row buffer made for the runs; false when the bitmap is
  // not valid or memory is short.
  bool BeginWithTable(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                      const TColorTableEntry* table, int16_t tableCount);
  // The pad blits indexed runs with their colour table itself.
  bool NeedsRowSection() const override { return false; }

 protected:
  bool EmitRun(const Run& run, const Rect32& destination) override;

 private:
  TDrawPad* fPad;
  std::vector<uint8_t> fRowBuffer;
};

class BoundsDIBScanner : public DIBScanner {
 public:
  BoundsDIBScanner() : DIBScanner(false) {}
  bool NeedsRowSection() const override { return false; }
  // The extent of the non-blank pixels, in pixels; 0, 0, 0, 0 when there
  // are none. Answers Scan's result.
  bool GetBounds(Rect32* out);

 protected:
  bool EmitRun(const Run& run, const Rect32& destination) override;

 private:
  Rect32 fBounds;
};

// Writes each run as a PostScript image block (PSWriteImage) to the current
// text output. Images of 16, 24 and 32 bits are written straight from their
// rows; indexed images (8 bits or fewer with a colour table) go through a
// one-row 24-bit image of the run, so a run may start inside a byte.
class PSDIBScanner : public DIBScanner {
 public:
  PSDIBScanner(bool alpha, bool noPageFlip) : DIBScanner(alpha), fNoPageFlip(noPageFlip) {}
  bool NeedsRowSection() const override { return fDepth <= 8 && fTable; }

 protected:
  bool EmitRun(const Run& run, const Rect32& destination) override;

 private:
  bool fNoPageFlip;
  std::vector<uint8_t> fRow;
};
