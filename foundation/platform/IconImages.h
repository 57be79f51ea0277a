// Icons stored as classic icon resources ("ICN#", "ICON", "SICN", "ics#",
// "icl8", "ics8", "cicn"), or a plain pixel buffer, described in one way:
// their pixels and mask as rows of bits with a palette. The image layer
// turns the description into bitmaps and icons at any size.
#pragma once

#include "foundation/platform/DebugObject.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>

// A palette: up to 256 entries of red, green and blue.
struct TImagePalette {
  uint16_t count = 0;
  uint8_t rgb[256][3] = {};
};

// What GetPixels and GetMask describe. The bits stay owned by the image.
struct TImagePixels {
  const uint8_t* bits = nullptr;
  int16_t width = 0;
  int16_t height = 0;
  int16_t depth = 0;
  int16_t rowBytes = 0;
  TImagePalette palette;
};

enum : int {
  kImageEmpty = 0,
  kImageLarge8WithMask = 1,
  kImageSmall8WithMask = 2,
  kImageColorIcon = 3,
  kImageLarge1 = 4,
  kImageSmallList = 5,
  kImageLargeWithMask = 6,
  kImageSmallWithMask = 7,
  kImagePixelBuffer = 8,
};

// The colour table of 8-bit icons.
constexpr int16_t kIconColorTableId = 1008;
// The program's own icon family (its windows' icon).
constexpr int16_t kProgramIconFamilyId = 128;

// A colour table resource ('clut') as a palette: its entry count + 1 (at
// most 256, and no more than the data holds), the high bytes of the
// components; missing entries stay black. False for a table too short for
// its header.
bool PaletteFromColorTable(const uint8_t* data, long size, TImagePalette* out);
// The palette of the 'clut' resource of the id; false when missing or damaged.
bool LoadColorTablePalette(int16_t id, TImagePalette* out);

class TKVImage : public TDebugObject {
 public:
  TKVImage() = default;
  ~TKVImage();
  TKVImage(const TKVImage&) = delete;
  TKVImage& operator=(const TKVImage&) = delete;

  void Clear();
  // Loads the icon of the kind by id; kind 0 gives true and an empty image.
  // Missing, short or damaged resources leave the image empty and answer false.
  bool SetFromResource(short id, int kind);
  // Kinds 1 and 2 only: takes over the two handles (the image frees them,
  // also when they prove unusable); other kinds leave them with the caller.
  bool SetFromHandles(Handle icon, Handle mask, int kind);
  // A copy of a pixel buffer of depth 1, 8, 24 or 32.
  bool SetFromPixels(const void* base, int16_t width, int16_t height, int16_t depth, int16_t rowBytes,
                     const TImagePalette* palette);

  bool GetPixels(TImagePixels* out) const;
  // False when the kind has no mask.
  bool GetMask(TImagePixels* out) const;

  int Kind() const { return fKind; }
  short ResourceId() const { return fResourceId; }

 private:
  struct Slot {
    Handle handle = nullptr;
    ResType type = 0;
    short id = 0;
  };
  // Where the parts of a colour icon lie in its resource.
  struct ColorIconLayout {
    long pixelOffset = 0;
    int16_t width = 0, height = 0, depth = 0, rowBytes = 0;
    long maskOffset = 0;
    int16_t maskRowBytes = 0, maskWidth = 0, maskHeight = 0;
    long bitmapOffset = 0;
    int16_t bitmapRowBytes = 0;
    TImagePalette palette;
  };
  static void Release(Slot* slot);
  bool LoadSlot(Slot* slot, ResType type, short id);
  bool Validate();
  bool DescribeSlot(const Slot& slot, bool mask, TImagePixels* out) const;

  int fKind = kImageEmpty;
  Slot fIcon;
  Slot fMask;
  Ptr fPixelBase = nullptr;
  int16_t fPixelWidth = 0, fPixelHeight = 0, fPixelDepth = 0, fPixelRowBytes = 0;
  TImagePalette fPixelPalette;
  ColorIconLayout fColor;
  short fResourceId = -1;
};

// Parses a colour icon resource against its size; false when any part runs
// past the data or the values are not those of a colour icon.
bool ParseColorIcon(const uint8_t* data, long size, int16_t* width, int16_t* height, int16_t* depth);

// Places width × height in a box: horizontally right for flag 0x10,
// centred for 0x20, else left; vertically bottom for 2, centred for 4,
// else top.
struct AlignedRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
void AlignRect(AlignedRect* out, int boxWidth, int boxHeight, int width, int height, int flags);
