// Icons and images of the user interface as QImages: the decoders that the
// image cache calls (PNG bytes and files through QImageReader).
#pragma once

#include "foundation/platform/ImageCache.h"

#include <QImage>

struct TIconTag {
  QImage image;
};

// Installs the decoders into the image cache's hooks.
void RegisterImageCodecs();
// A new icon holding a copy of the image; null for a null image.
TIconHandle NewIconFromImage(const QImage& image);
// The icon's image; null for no icon.
const QImage* IconImage(TIconHandle icon);
