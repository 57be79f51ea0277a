// Images on the raster pad: drawing caller bits in an image transfer mode,
// and copying the pad's pixels out, into a caller buffer or another pad.
//
// Image rows are top down (the pads' own offscreen images are). Modes: 0
// and 1 copy, 2 source AND destination, 3 NOT (source XOR destination), 4
// NOT source OR destination, 5 NOT source, 6 NOT source AND destination, 7
// source XOR destination, 8 copy with white transparent, 9 alpha, 10
// premultiplied alpha. Alpha and white-transparent images are drawn with
// the pad's fill opacity.
#include "host/gdi/DrawPadGDI.h"
#include "host/gdi/Images.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// The bytes a row of the depth and width needs at least; 0 for a depth the
// pads do not read.
int64_t MinimumRowBytes(int32_t depth, int32_t width) {
  switch (depth) {
    case 1: return (int64_t(width) + 7) / 8;
    case 2: return (int64_t(width) * 2 + 7) / 8;
    case 4: return (int64_t(width) * 4 + 7) / 8;
    case 8: return width;
    case 16: return int64_t(width) * 2;
    case 24: return int64_t(width) * 3;
    case 32: return int64_t(width) * 4;
    default: return 0;
  }
}

QRgb TableColor(const TColorTableEntry* table, int16_t count, int index) {
  if (!table || index < 0 || index >= count) return index == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  const TColorTableEntry& e = table[index];
  return qRgb(e.red >> 8, e.green >> 8, e.blue >> 8);
}

// The caller's bits as an image of its own (32 bits a pixel; premultiplied
// for the alpha modes). Null when the data cannot be read.
QImage ImageFromBits(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                     const TColorTableEntry* table, int16_t tableCount, int16_t mode) {
  const auto* data = static_cast<const uint8_t*>(bits);
  const bool alpha = mode == 9 || mode == 10;
  QImage out(width, height, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (out.isNull()) return out;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = data + int64_t(y) * rowBytes;
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int32_t x = 0; x < width; ++x) {
      QRgb c;
      switch (depth) {
        case 1: c = TableColor(table, tableCount, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 2: c = TableColor(table, tableCount, (row[x >> 2] >> (6 - 2 * (x & 3))) & 3); break;
        case 4: c = TableColor(table, tableCount, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
        case 8: c = TableColor(table, tableCount, row[x]); break;
        case 16: {
          const uint16_t w = uint16_t(row[2 * x] | (row[2 * x + 1] << 8));
          const int r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
          c = qRgb(r * 255 / 31, g * 255 / 31, b * 255 / 31);
          break;
        }
        case 24: c = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: {
          const uint8_t* p = row + 4 * x;
          if (!alpha) {
            c = qRgb(p[2], p[1], p[0]);
          } else if (mode == 10) {
            c = qRgba(p[2], p[1], p[0], p[3]);
          } else {
            c = qPremultiply(qRgba(p[2], p[1], p[0], p[3]));
          }
          break;
        }
      }
      dst[x] = c;
    }
  }
  return out;
}

QPainter::CompositionMode ImageModeFor(int16_t mode) {
  switch (mode) {
    case 2: return QPainter::RasterOp_SourceAndDestination;
    case 3: return QPainter::RasterOp_NotSourceXorDestination;
    case 4: return QPainter::RasterOp_NotSourceOrDestination;
    case 5: return QPainter::RasterOp_NotSource;
    case 6: return QPainter::RasterOp_NotSourceAndDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8:
    case 9:
    case 10: return QPainter::CompositionMode_SourceOver;
    default: return QPainter::CompositionMode_Source;
  }
}

}  // namespace

bool TDrawPadGDI::DrawImageInMode(const QImage& image, const QRect& source, const Rect32& destination,
                                  int16_t mode) {
  QPainter* p = BeginDrawing();
  if (!p) return false;
  QImage drawn = image;
  if (mode == 8) {
    // White is transparent: exactly white pixels leave the destination.
    drawn = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < drawn.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
      for (int x = 0; x < drawn.width(); ++x)
        if ((line[x] & 0xffffff) == 0xffffff) line[x] = 0;
    }
  }
  const QRectF target(destination.left, destination.top, destination.right - destination.left,
                      destination.bottom - destination.top);
  const bool blended = mode == 8 || mode == 9 || mode == 10;
  p->save();
  p->setCompositionMode(ImageModeFor(mode));
  if (blended) p->setOpacity(p->opacity() * fillOpacity_ / 100.0);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(target, drawn, QRectF(source));
  p->restore();
  return true;
}

bool TDrawPadGDI::d_BlitBits(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                             const TColorTableEntry* table, int16_t tableCount, const Rect32& source,
                             const Rect32& destination, int32_t, int16_t mode, bool) {
  if (source.IsEmpty() || destination.IsEmpty() || mode < 0 || mode > 10) return false;
  if (!bits || width < 1 || height < 1 || rowBytes < 1) return false;
  const int64_t minimum = MinimumRowBytes(depth, width);
  if (minimum == 0 || rowBytes < minimum) return false;
  if (depth <= 8 && (!table || tableCount < 1)) return false;
  // The source rectangle is cut to the image; nothing left draws nothing.
  const QRect src = QRect(source.left, source.top, source.right - source.left, source.bottom - source.top)
                        .intersected(QRect(0, 0, width, height));
  if (src.isEmpty()) return false;
  const QImage image = ImageFromBits(bits, depth, width, height, rowBytes, table, tableCount, mode);
  if (image.isNull()) return false;
  return DrawImageInMode(image, src, destination, mode);
}

bool TDrawPadGDI::d_CopyBitsOut(void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                                int32_t, int32_t, int32_t sourceV, int32_t sourceH) {
  if (!bits || !image_ || width < 1 || height < 1) return false;
  if (depth != 1 && depth != 16 && depth != 24 && depth != 32) return false;
  if (depth == 1) {
    if (rowBytes != ((width + 31) / 32) * 4) return false;
  } else if (int64_t(depth / 8) * width > rowBytes) {
    return false;
  }
  EndDrawing();
  // What lies beyond the pad's image comes out white.
  QImage part(width, height, QImage::Format_RGB32);
  if (part.isNull()) return false;
  part.fill(Qt::white);
  {
    QPainter p(&part);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), *image_, QRect(sourceH + originH_, sourceV + originV_, width, height));
  }
  auto* out = static_cast<uint8_t*>(bits);
  for (int32_t y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
    uint8_t* row = out + int64_t(y) * rowBytes;
    if (depth == 1) std::memset(row, 0, size_t(rowBytes));
    for (int32_t x = 0; x < width; ++x) {
      const QRgb c = line[x];
      switch (depth) {
        case 1:
          // Ink is 1: every pixel that is not white.
          if ((c & 0xffffff) != 0xffffff) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
          break;
        case 16: {
          const uint16_t w = uint16_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
          row[2 * x] = uint8_t(w & 0xff);
          row[2 * x + 1] = uint8_t(w >> 8);
          break;
        }
        case 24:
          row[3 * x] = uint8_t(qBlue(c));
          row[3 * x + 1] = uint8_t(qGreen(c));
          row[3 * x + 2] = uint8_t(qRed(c));
          break;
        default:
          row[4 * x] = uint8_t(qBlue(c));
          row[4 * x + 1] = uint8_t(qGreen(c));
          row[4 * x + 2] = uint8_t(qRed(c));
          row[4 * x + 3] = 0xff;
          break;
      }
    }
  }
  return true;
}

bool TDrawPadGDI::d_CopyBitsOut(TDrawPad* destination, const Rect32& source, const Rect32& target, int16_t mode) {
  if (!destination || !image_ || source.IsEmpty() || target.IsEmpty() || mode < 0 || mode > 10) return false;
  EndDrawing();
  const QRect src(source.left + originH_, source.top + originV_, source.right - source.left,
                  source.bottom - source.top);
  if (auto* raster = dynamic_cast<TDrawPadGDI*>(destination)) {
    if (raster == this) return false;
    // A premultiplied pad is drawn as premultiplied alpha in the alpha modes.
    const int16_t m = (mode == 9 && argb_) ? 10 : mode;
    return raster->DrawImageInMode(*image_, src, target, m);
  }
  // Other pads take the pixels as a 32-bit image.
  const QImage part = image_->copy(src).convertToFormat(
      (mode == 9 || mode == 10) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (part.isNull()) return false;
  return destination->BlitBits(part.constBits(), 32, part.width(), part.height(), int32_t(part.bytesPerLine()),
                               nullptr, 0, Rect32{0, 0, part.height(), part.width()}, target, 0,
                               mode == 9 ? int16_t(10) : mode, false);
}

void TDrawPadGDI::d_DrawIcon(TIconHandle icon, const Rect16& r, int16_t flags, int16_t value, bool disabled) {
  const QImage* image = IconImage(icon);
  QPainter* p = BeginDrawing();
  if (!image || image->isNull() || !p) return;
  const int w = image->width(), h = image->height();
  int top = value, left = value;
  switch (flags & 3) {
    case 3: top = r.bottom - h; break;
    case 2: top = r.top; break;
    case 1: top = (r.top + r.bottom - h) / 2; break;
    default: break;
  }
  switch (flags & 12) {
    case 12: left = r.right - w; break;
    case 8: left = r.left; break;
    case 4: left = (r.left + r.right - w) / 2; break;
    default: break;
  }
  if (!disabled) {
    p->drawImage(QPoint(left, top), *image);
    return;
  }
  // Disabled: the icon's grey at half its opacity.
  QImage grey = image->convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int g = qGray(row[x]);
      row[x] = qRgba(g, g, g, qAlpha(row[x]) / 2);
    }
  }
  p->drawImage(QPoint(left, top), grey);
}
