// The draw pad factory: every pad is made here, by device and by pad kind.
// Callers get a TDrawPad and delete it through the virtual destructor.
//
// Pad kinds: 0, 2 and 3 the raster pad (the screen's GDI kind), 4 the same
// pad on a premultiplied ARGB image with opacity and anti-aliasing
// (offscreen only), 5 PDF documents only. The back ends live in host/ and
// register themselves at start-up (RegisterRasterDrawPads,
// RegisterPDFDrawPad); until they do, the factory answers null.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "foundation/files/FileIdentifier.h"

// What BeginDocument of a PDF pad takes: the output file (an identifier
// that is not valid keeps the document in memory for EndDocument to hand
// out) and two option bytes.
struct TPDFTarget {
  TFileIdentifier file;
  uint8_t saveOption = 0;
  uint8_t maskedPatternOption = 0;
};
void InitPDFTarget(TPDFTarget* target);
void InitPDFTargetFrom(TPDFTarget* target, const TFileIdentifier& file, uint8_t saveOption,
                       uint8_t maskedPatternOption);
// Copies a file identifier when the source is valid; answers whether it was.
bool CopyIdentifierIfValid(const TFileIdentifier& source, TFileIdentifier* destination);

// The back ends' constructors, filled in by their registration.
struct TDrawPadBackEnds {
  // An offscreen pad of the rectangle; `argb` asks for the premultiplied
  // ARGB pad of kind 4.
  TDrawPad* (*newOffscreen)(const Rect32& bounds, int16_t depth, bool topDown, bool argb) = nullptr;
  // A window, printer, PostScript-printer or picture pad for the device
  // record (its kind says which).
  TDrawPad* (*newDevicePad)(const TDrawPadDevice& device) = nullptr;
  TDrawPad* (*newPDF)(const TDrawPadDevice& device) = nullptr;
};
TDrawPadBackEnds& DrawPadBackEnds();

enum : int16_t { kPadKindGDI = 0, kPadKindGDI2 = 2, kPadKindGDI3 = 3, kPadKindARGB = 4, kPadKindPDFDoc = 5 };

class TDrawPadFactory {
 public:
  TDrawPad* NewDrawPad(const Rect32& bounds, int16_t depth, bool topDown, int16_t kind) const;
  static TDrawPad* NewPDFDrawPad(const TDrawPadDevice& device, int16_t kind);
  TDrawPad* NewPSPrinterDrawPad(const TDrawPadDevice& device, int16_t kind) const;
  TDrawPad* NewPrinterDrawPad(const TDrawPadDevice& device, int16_t kind) const;
  TDrawPad* NewXPictureDrawPad(const TDrawPadDevice& device, int16_t kind) const;
  TDrawPad* NewWindowDrawPad(const TDrawPadDevice& device, int16_t kind) const;
};

// The one factory, made on first use.
TDrawPadFactory* GetDrawPadFactory();

// Shortcuts that fetch the factory.
TDrawPad* NewDrawPad(const Rect32& bounds, int16_t depth, bool topDown, int16_t kind);
TDrawPad* NewWindowDrawPad(const TDrawPadDevice& device, int16_t kind);
TDrawPad* NewPSPrinterDrawPad(const TDrawPadDevice& device, int16_t kind);
TDrawPad* NewPrinterDrawPad(const TDrawPadDevice& device, int16_t kind);
TDrawPad* NewXPictureDrawPad(const TDrawPadDevice& device, int16_t kind);
