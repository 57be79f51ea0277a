#include "host/gdi/PadImages.h"

#include "host/gdi/DrawPadGDI.h"

const QImage* PadImageOf(TDrawPad* pad) {
  auto* raster = dynamic_cast<TDrawPadGDI*>(pad);
  return raster ? raster->Image() : nullptr;
}

void RegisterRasterPads() { RegisterRasterDrawPads(); }
