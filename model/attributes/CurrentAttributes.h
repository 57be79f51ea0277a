// The current attributes of a drawing: what new objects get (line, fill,
// colours, opacity, class and which attributes come from the class), kept in
// the drawing record.
#pragma once

#include "model/attributes/AttributeServices.h"

#include <cstdint>

// Bits of the by-class defaults word: which attributes new objects take from
// their class. They differ from the node's fByClass bits.
enum : uint16_t {
  kDefaultFillByClass = 0x8000,
  kDefaultFillColorByClass = 0x4000,
  kDefaultLSByClass = 0x2000,
  kDefaultPenColorByClass = 0x1000,
  kDefaultLWByClass = 0x0800,
  kDefaultMarkerByClass = 0x0400,
  kDefaultOpacityByClass = 0x0200,
};

struct TCurrentAttributes {
  int8_t lineStyle = 2;     // with lineWeight: copied together into new nodes
  uint8_t lineWeight = 14;
  int32_t fill = 1;
  // Colour pairs, foreground then background: black (255) on white (0). Fill
  // 1 paints the background colour, so new objects are filled white.
  uint16_t fillFore = 255;
  uint16_t fillBack = 0;
  uint16_t penFore = 255;
  uint16_t penBack = 0;
  uint8_t opacity = 100;
  uint8_t opacity2 = 100;   // second opacity field, written with the first on restore
  uint16_t byClassDefaults = 0;
  TGradientFillParams gradient;
  TImageFillParams image;
  // On while a layer is drawn normally, off while it is drawn grayed; set by
  // the redraw context as it prepares each layer.
  uint8_t drawAttributes = 1;
};
