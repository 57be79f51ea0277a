#include "host/gdi/Images.h"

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
}
