// The faces of the buttons that the framework draws itself: the outline, the
// fill by state and the 3-D bevel, and icons placed inside a face. Each
// draws on the given drawing pad, or without one on the current port's pad.
// Apart from the view headers, whose region type differs from the pads' one.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "foundation/platform/ImageCache.h"

#include <cstdint>

class TDrawPad;

// Button states.
enum : uint8_t { kButtonUp = 0, kButtonDown = 1, kButtonMixed = 2, kButtonDisabled = 255 };

// A button with the push-button look is square and, from 10 x 10 pixels on,
// always has the inner bevel. Square buttons are framed as rectangles, the
// others with 8 x 8 round corners.
void DrawButtonFace(const Rect16& rect, uint8_t state, bool square, bool noInnerBevel, bool pushButtonLook,
                    TDrawPad* pad);
// Highlight and shadow lines one pixel inside the outline: raised for up
// and disabled, sunken for down and mixed.
void DrawButtonBevel(TDrawPad* pad, const Rect16& rect, uint8_t state, bool square, bool noInnerBevel,
                     bool pushButtonLook);
// Face and bevel, then the icon centred inside, clipped to the face.
void DrawIconButton(TDrawPad* pad, const Rect16& rect, TIconHolder* icon, uint8_t state, bool square,
                    bool noInnerBevel);
// The icon inside a face: the low two alignment bits 2 left, 3 right, else
// centred; the next two 8 top, 12 bottom, else centred. A pressed button
// moves it one pixel right and down.
void PlaceIcon(TDrawPad* pad, const Rect16& rect, TIconHolder* icon, uint8_t state, bool noInnerBevel,
               uint16_t alignment);
// Sets the pad's pen foreground (or background) colour to a system colour.
void SetPadSystemColor(TDrawPad* pad, int colorIndex, bool foreground);
// The face colour of a pressed button: the button face darkened by 16 in
// each component when it is a grey brighter than 16, else the face itself.
PadColor PressedFaceColor();
