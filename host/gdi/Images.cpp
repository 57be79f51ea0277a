#include "host/gdi/Images.h"

#include "host/gdi/IconBitmaps.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <new>

namespace {

TIconHandle FromReader(QImageReader& reader, int16_t* width, int16_t* height) {
  QImage image;
  if (!reader.read(&image) || image.isNull()) return nullptr;
  TIconHandle icon = NewIconFromImage(image);
  if (!icon) return nullptr;
  if (width) *width = int16_t(std::min(image.width(), 32767));
  if (height) *height = int16_t(std::min(image.height(), 32767));
  return icon;
}

TIconHandle DecodePNG(const uint8_t* data, size_t size, int16_t* width, int16_t* height) {
  if (!data || size == 0 || size > size_t(INT32_MAX)) return nullptr;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return nullptr;
  QImageReader reader(&buffer, "png");
  return FromReader(reader, width, height);
}

TIconHandle DecodeFile(const char* path, int16_t* width, int16_t* height) {
  if (!path) return nullptr;
  QImageReader reader(QString::fromUtf8(path));
  return FromReader(reader, width, height);
}

void DestroyIcon(TIconHandle icon) { delete icon; }

// The icon resource of the id: sizes above 16 ask for the large kinds
// first, the others for the small ones first.
TIconHandle LoadIconResource(int16_t id, int16_t width, int16_t height, int16_t* outWidth, int16_t* outHeight) {
  static const int kLarge[] = {kImageLarge8WithMask, kImageLargeWithMask, kImageColorIcon, kImageLarge1};
  static const int kSmall[] = {kImageSmall8WithMask, kImageSmallWithMask, kImageSmallList};
  const bool large = width > 16 || height > 16;
  const int* first = large ? kLarge : kSmall;
  const int* second = large ? kSmall : kLarge;
  const int firstCount = large ? 4 : 3, secondCount = large ? 3 : 4;
  TKVImage image;
  for (int pass = 0; pass < 2; ++pass) {
    const int* kinds = pass == 0 ? first : second;
    for (int i = 0; i < (pass == 0 ? firstCount : secondCount); ++i) {
      if (!image.SetFromResource(id, kinds[i])) continue;
      int w = 0, h = 0;
      const QImage picture = MakeIcon(image, &w, &h);
      if (picture.isNull()) continue;
      if (outWidth) *outWidth = int16_t(w);
      if (outHeight) *outHeight = int16_t(h);
      return NewIconFromImage(picture);
    }
  }
  return nullptr;
}

}  // namespace

TIconHandle NewIconFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  return new (std::nothrow) TIconTag{image};
}

const QImage* IconImage(TIconHandle icon) { return icon ? &icon->image : nullptr; }

void RegisterImageCodecs() {
  TImageCodecHooks& hooks = ImageCodecHooks();
  hooks.decodePNG = &DecodePNG;
  hooks.decodeFile = &DecodeFile;
  hooks.destroyIcon = &DestroyIcon;
  hooks.loadIconResource = &LoadIconResource;
}
