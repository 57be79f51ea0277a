// Icon images as QImages and QIcons: pixel descriptions decoded into
// images, one-bit bitmaps, and icons drawn at a requested size in a normal
// or a disabled look.
#pragma once

#include "foundation/platform/IconImages.h"
#include "foundation/platform/ToolboxPorts.h"

#include <QImage>

// The colours of button shading that the disabled look uses.
struct TButtonShades {
  QRgb shadow = qRgb(160, 160, 160);
  QRgb highlight = qRgb(255, 255, 255);
};

// The pixels as a 32-bit image; null for a depth that cannot be read.
QImage ImageFromPixels(const TImagePixels& pixels);

// A one-bit image (set bits black) from rows of the given length: rows of
// the image are (width + 15) / 16 × 2 bytes; source rows are repacked when
// their length differs. False when out already holds an image, the size is
// not positive or the source rows are 4 or more bytes shorter.
bool CreateMonoBitmap(const uint8_t* bits, int width, int height, int rowBytes, QImage* out);

// A top-down image of the size and depth filled with the colour: up to
// depth 8 an indexed image whose 256-entry colour table is the palette (the
// rest black), deeper a 32-bit one. Null for a size that is not positive.
QImage CreateDib(int width, int height, int depth, const TImagePalette& palette, QRgb fill);
// The pixels as an image of the new size, depth and palette: the same
// pixels when those are equal, else placed with AlignRect (flags) on white.
// False when the pixels cannot be read or the new size is not positive.
bool ConvertImageBits(const TImagePixels& pixels, QImage* out, int newWidth, int newHeight, int newDepth,
                      const TImagePalette& newPalette, int flags);
// The image at a size (-1 takes the image's own) and its mask as a one-bit
// image whose set bits (colour 1) are the icon's; both null on failure.
bool MakeBitmapAndMask(const TKVImage& image, QImage* bitmap, QImage* mask, int width, int height);

// The image in a width × height image filled with the background, centred;
// through its mask when it has one. Images of 8 bits or less take the icon
// colour table with entry 2 as the background. The disabled look embosses
// the mask (highlight at 1, 1, then shadow at 0, 0), or draws a sunken
// rectangle of the image's size when it has no mask.
bool MakeBitmap(const TKVImage& image, int width, int height, QRgb background, bool disabled, QImage* out,
                const TButtonShades& shades = TButtonShades());

// The image with its mask as the alpha of an icon image of its own size
// (the window layer makes a QIcon of it); null when the image has no pixels.
QImage MakeIcon(const TKVImage& image, int* width, int* height);

// Whether windows and controls take the system's visual styles: the
// system answers a current version, so always.
bool HasVisualStyles();
// Hands a window's theme names to the system's theme library. This system
// has no such library: the answer is always the failure code, and the
// window keeps the look of the program's style.
constexpr int32_t kThemeFailure = int32_t(0x80004005);
int32_t SetWindowThemeIfAvailable(void* window, const char16_t* appName, const char16_t* idList);

// Pictures and device contexts. A device context is a draw pad; a bitmap is
// a QImage.
//
// A stored picture (the bytes of a handle, in a format the image reader
// knows, PNG above all) drawn over the button-face colour at its own size;
// null when the handle holds no picture that can be read.
QImage PictureToBitmap(Handle picture);
// The top-left width x height of a raster pad's pixels; null when the pad
// has none or the size is not positive.
QImage CopyDcToBitmap(TDrawPad* source, int width, int height);
// Fills the top-left width x height of the pad with the button-face colour.
void FillButtonFace(TDrawPad* pad, int width, int height);
// The port's device context; false when the port has none.
bool GetPortDc(GrafPtr port, TDrawPad** out);
