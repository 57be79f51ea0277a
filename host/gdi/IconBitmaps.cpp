#include "host/gdi/IconBitmaps.h"

#include "drawing/drawpad/DrawPad.h"
#include "foundation/platform/PortDrawing.h"
#include "host/gdi/PadImages.h"
#include "host/toolbox/MemoryManager.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

QRgb PaletteColor(const TImagePalette& palette, int index) {
  if (index < 0 || index >= palette.count) return qRgb(0, 0, 0);
  return qRgb(palette.rgb[index][0], palette.rgb[index][1], palette.rgb[index][2]);
}

bool Bit(const TImagePixels& p, int x, int y) {
  return (p.bits[long(y) * p.rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
}

}  // namespace

QImage ImageFromPixels(const TImagePixels& p) {
  if (!p.bits || p.width <= 0 || p.height <= 0) return QImage();
  if (long(p.rowBytes) * 8 < long(p.width) * p.depth) return QImage();
  QImage out(p.width, p.height, QImage::Format_RGB32);
  if (out.isNull()) return out;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = p.bits + long(y) * p.rowBytes;
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < p.width; ++x) {
      switch (p.depth) {
        case 1: dst[x] = PaletteColor(p.palette, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 2: dst[x] = PaletteColor(p.palette, (row[x >> 2] >> (6 - 2 * (x & 3))) & 3); break;
        case 4: dst[x] = PaletteColor(p.palette, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
        case 8: dst[x] = PaletteColor(p.palette, row[x]); break;
        case 16: {
          const int w = row[2 * x] << 8 | row[2 * x + 1];
          dst[x] = qRgb(((w >> 10) & 31) * 255 / 31, ((w >> 5) & 31) * 255 / 31, (w & 31) * 255 / 31);
          break;
        }
        case 24: dst[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]); break;
        case 32: dst[x] = qRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]); break;
        default: return QImage();
      }
    }
  }
  return out;
}

QImage CreateDib(int width, int height, int depth, const TImagePalette& palette, QRgb fill) {
  if (width <= 0 || height <= 0) return QImage();
  if (depth > 8) {
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull()) image.fill(fill);
    return image;
  }
  QImage image(width, height, QImage::Format_Indexed8);
  if (image.isNull()) return image;
  QList<QRgb> table(256, qRgb(0, 0, 0));
  for (int i = 0; i < 256; ++i) table[i] = PaletteColor(palette, i);
  image.setColorTable(table);
  // The fill is the first entry of that colour, or entry 0.
  const auto entry = std::find(table.begin(), table.end(), qRgb(qRed(fill), qGreen(fill), qBlue(fill)));
  image.fill(uint(entry == table.end() ? 0 : entry - table.begin()));
  return image;
}

bool ConvertImageBits(const TImagePixels& pixels, QImage* out, int newWidth, int newHeight, int newDepth,
                      const TImagePalette& newPalette, int flags) {
  if (!out) return false;
  const QImage picture = ImageFromPixels(pixels);
  if (picture.isNull() || newWidth <= 0 || newHeight <= 0) return false;
  const bool samePalette = pixels.palette.count == newPalette.count &&
                           std::memcmp(pixels.palette.rgb, newPalette.rgb, 3 * size_t(newPalette.count)) == 0;
  if (newWidth == pixels.width && newHeight == pixels.height && newDepth == pixels.depth && samePalette) {
    *out = picture;
    return true;
  }
  QImage placed(newWidth, newHeight, QImage::Format_RGB32);
  if (placed.isNull()) return false;
  placed.fill(qRgb(255, 255, 255));
  AlignedRect at;
  AlignRect(&at, newWidth, newHeight, pixels.width, pixels.height, flags);
  QPainter(&placed).drawImage(at.left, at.top, picture);
  const QList<QRgb> table = CreateDib(1, 1, 8, newPalette, 0).colorTable();
  *out = newDepth <= 8 ? placed.convertToFormat(QImage::Format_Indexed8, table) : placed;
  return !out->isNull();
}

bool MakeBitmapAndMask(const TKVImage& image, QImage* bitmap, QImage* mask, int width, int height) {
  if (!bitmap || !mask) return false;
  *bitmap = QImage();
  *mask = QImage();
  TImagePixels pixels, bits;
  if (!image.GetPixels(&pixels)) return false;
  if (width < 0 || height < 0) {
    width = pixels.width;
    height = pixels.height;
  }
  QImage picture;
  if (!ConvertImageBits(pixels, &picture, width, height, 32, pixels.palette, 36)) return false;
  QImage outline(width, height, QImage::Format_Mono);
  if (outline.isNull()) return false;
  outline.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  outline.fill(image.GetMask(&bits) ? 0u : 1u);  // without a mask the whole image counts
  if (bits.bits) {
    AlignedRect at;
    AlignRect(&at, width, height, pixels.width, pixels.height, 36);
    for (int y = 0; y < bits.height; ++y)
      for (int x = 0; x < bits.width; ++x)
        if (Bit(bits, x, y) && at.left + x >= 0 && at.left + x < width && at.top + y >= 0 && at.top + y < height)
          outline.setPixel(at.left + x, at.top + y, 1);
  }
  *bitmap = picture;
  *mask = outline;
  return true;
}

bool CreateMonoBitmap(const uint8_t* bits, int width, int height, int rowBytes, QImage* out) {
  if (!out || !out->isNull() || !bits || width <= 0 || height <= 0) return false;
  const int rowLength = (width + 15) / 16 * 2;
  if (rowBytes <= rowLength - 4) return false;
  QImage image(width, height, QImage::Format_Mono);
  if (image.isNull()) return false;
  image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  const int copy = std::min(rowLength, rowBytes);
  for (int y = 0; y < height; ++y) {
    uint8_t* dst = image.scanLine(y);
    std::memset(dst, 0, size_t(image.bytesPerLine()));
    std::memcpy(dst, bits + long(y) * rowBytes, size_t(copy));
  }
  *out = image;
  return true;
}

bool MakeBitmap(const TKVImage& image, int width, int height, QRgb background, bool disabled, QImage* out,
                const TButtonShades& shades) {
  if (!out || width <= 0 || height <= 0) return false;
  TImagePixels pixels;
  if (!image.GetPixels(&pixels)) return false;
  if (pixels.depth <= 8 && pixels.depth > 1) {
    // The icon colour table with the background in entry 2 and, for the
    // disabled look, the button shades in entries 3 and 243.
    if (pixels.palette.count > 2) {
      pixels.palette.rgb[2][0] = uint8_t(qRed(background));
      pixels.palette.rgb[2][1] = uint8_t(qGreen(background));
      pixels.palette.rgb[2][2] = uint8_t(qBlue(background));
    }
    if (disabled && pixels.palette.count > 243) {
      const QRgb s = shades.shadow, h = shades.highlight;
      pixels.palette.rgb[3][0] = uint8_t(qRed(s));
      pixels.palette.rgb[3][1] = uint8_t(qGreen(s));
      pixels.palette.rgb[3][2] = uint8_t(qBlue(s));
      pixels.palette.rgb[243][0] = uint8_t(qRed(h));
      pixels.palette.rgb[243][1] = uint8_t(qGreen(h));
      pixels.palette.rgb[243][2] = uint8_t(qBlue(h));
    }
  }
  const QImage picture = ImageFromPixels(pixels);
  if (picture.isNull()) return false;
  QImage result(width, height, QImage::Format_RGB32);
  if (result.isNull()) return false;
  result.fill(background);
  AlignedRect at;
  AlignRect(&at, width, height, pixels.width, pixels.height, 36);
  TImagePixels mask;
  const bool hasMask = image.GetMask(&mask);
  auto plot = [&](int dx, int dy, auto colorAt) {
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        const int tx = at.left + x + dx, ty = at.top + y + dy;
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
        if (x >= mask.width || y >= mask.height || !Bit(mask, x, y)) continue;
        result.setPixel(tx, ty, colorAt(x, y));
      }
  };
  if (hasMask) {
    if (disabled) {
      plot(1, 1, [&](int, int) { return shades.highlight; });
      plot(0, 0, [&](int, int) { return shades.shadow; });
    } else {
      plot(0, 0, [&](int x, int y) { return picture.pixel(x, y); });
    }
  } else if (disabled) {
    QPainter p(&result);
    const QRect r(at.left, at.top, pixels.width, pixels.height);
    p.setPen(shades.shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(shades.highlight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  } else {
    QPainter p(&result);
    p.drawImage(at.left, at.top, picture);
  }
  *out = result;
  return true;
}

QImage MakeIcon(const TKVImage& image, int* width, int* height) {
  TImagePixels pixels;
  if (!image.GetPixels(&pixels)) return QImage();
  QImage picture = ImageFromPixels(pixels).convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return QImage();
  TImagePixels mask;
  if (image.GetMask(&mask)) {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (x >= mask.width || y >= mask.height || !Bit(mask, x, y)) picture.setPixel(x, y, 0);
  }
  if (width) *width = picture.width();
  if (height) *height = picture.height();
  return picture;
}

bool HasVisualStyles() { return true; }

int32_t SetWindowThemeIfAvailable(void*, const char16_t*, const char16_t*) { return kThemeFailure; }

QImage PictureToBitmap(Handle picture) {
  if (!picture || !*picture) return QImage();
  const long size = GetHandleSize(picture);
  QImage drawn;
  if (size <= 0 || !drawn.loadFromData(reinterpret_cast<const uchar*>(*picture), int(size))) return QImage();
  QImage bitmap(drawn.size(), QImage::Format_RGB32);
  const PadColor face = SystemPadColor(kColorButtonFace);
  bitmap.fill(QColor(face.red, face.green, face.blue));
  QPainter painter(&bitmap);
  painter.drawImage(0, 0, drawn);
  return bitmap;
}

QImage CopyDcToBitmap(TDrawPad* source, int width, int height) {
  const QImage* image = PadImageOf(source);
  if (!image || width <= 0 || height <= 0) return QImage();
  return image->copy(0, 0, width, height);
}

void FillButtonFace(TDrawPad* pad, int width, int height) {
  if (!pad || width <= 0 || height <= 0) return;
  TPenRecord saved;
  pad->GetPen(&saved);
  const PadColor face = SystemPadColor(kColorButtonFace);
  pad->SetPen(1, face, face, 2, 1);
  pad->FillRect(Rect16{0, 0, int16_t(std::min(height, 32767)), int16_t(std::min(width, 32767))});
  pad->SetPenRecord(saved);
}

bool GetPortDc(GrafPtr port, TDrawPad** out) {
  if (out) *out = PortPad(port);
  return PortPad(port) != nullptr;
}
