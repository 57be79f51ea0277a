// Text and icons on ports through Qt: fonts made from a port's font,
// measured with QFontMetrics and drawn with QPainter onto the raster pad.
#pragma once

#include "foundation/platform/PortDrawing.h"

#include <QFont>

// The screen resolution the port fonts are made for, in pixels per inch.
constexpr int kPortFontDpi = 96;

// The QFont of a port font: the system font for fonts 0, 1 and 0x4000 and
// the message font, at the override size when it applies; size 0 is 12 points.
QFont PortQFont(const TPortFontSpec& spec);
// Installs the text and icon services into PortTextHooks.
void RegisterPortText();
