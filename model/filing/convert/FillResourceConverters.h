// Converters of the fill resources read from older documents: image
// resources (node type 119), gradients (120) and fill spaces (121). Their
// bodies move behind the larger node header of layout 146; an image
// resource loses the cached image its word at 44 named in the session that
// wrote it and has its pixels compressed again.
//
// The record is swapped once, in the layout its file wrote, when the file
// holds the other byte order. A record shorter than its layout gives -50 and
// stays as it was; a failed growth gives -108.
#pragma once

#include "host/toolbox/MacTypes.h"
#include "model/filing/convert/NodeConversion.h"

int16_t ConvertFillResourceNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// For one object of an older document: a bitmap (node type 14) hanging in the
// attached list of a texture bitmap (93) becomes an image resource attached
// to that owner as its image, compressed as png, and the bitmap is deleted.
// Any other object is left alone, and so is the bitmap when no image could be
// made of it.
void ConvertBitmapOfImageRecord(ObjectHandle object);

// What the conversion asks of the image subsystem, which installs it at
// start-up; left null, images keep their pixels as they are.
struct TFillResourceHooks {
  // Compresses the pixels of an image resource in place with the codec of
  // the four-character code, a quality, a tile size and two option values.
  void (*applyImageCompression)(ObjectHandle image, OSType codec, int32_t quality, int32_t tileSize,
                                int32_t options, int32_t more) = nullptr;
  // Makes an image resource of the bitmap's pixel data and attaches it to
  // the owner as the owner's image; the new image, or null when none was
  // made.
  ObjectHandle (*attachImageFromBitmap)(ObjectHandle owner, ObjectHandle bitmap) = nullptr;
};
TFillResourceHooks& FillResourceHooks();
