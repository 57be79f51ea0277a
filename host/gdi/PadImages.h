// The pixels of a raster pad for code that must not see the pad's class
// (the window layer paints them): no draw pad header comes with this one.
#pragma once

#include <QImage>

class TDrawPad;

// The image a raster pad draws into, its drawing finished; null for no pad
// or a pad of another kind.
const QImage* PadImageOf(TDrawPad* pad);
// Registers the raster draw pads (the same as RegisterRasterDrawPads).
void RegisterRasterPads();
