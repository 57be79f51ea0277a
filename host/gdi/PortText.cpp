#include "host/gdi/PortText.h"

#include "foundation/strings/CharacterSets.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/gdi/Images.h"
#include "host/system/TextEncoding.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <string>

namespace {

// Internal text (Mac Roman) as the host's.
QString TextOf(const char* text, int length) {
  if (!text || length <= 0) return QString();
  std::string windows(size_t(length) * 4, '\0');
  windows.resize(TranslateMacToWindows(text, windows.data(), size_t(length), true));
  return QString::fromStdString(Windows1252ToUtf8(windows));
}

int StringWidth(const TPortFontSpec& spec, const char* text, int length) {
  const QString s = TextOf(text, length);
  if (s.isEmpty()) return 0;
  return QFontMetrics(PortQFont(spec)).horizontalAdvance(s);
}

bool FontInfoOf(const TPortFontSpec& spec, bool inPoints, FontInfo* out) {
  if (!out) return false;
  const QFontMetrics m(PortQFont(spec));
  FontInfo info{int16_t(m.ascent()), int16_t(m.descent()), int16_t(m.maxWidth()), int16_t(m.leading())};
  if (inPoints) {
    auto pt = [](int16_t v) { return int16_t(v * 72 / kPortFontDpi); };
    info = FontInfo{pt(info.ascent), pt(info.descent), pt(info.widMax), pt(info.leading)};
  }
  *out = info;
  return true;
}

void DrawString(TDrawPad* pad, const TPortFontSpec& spec, const char* text, int length, int h, int v,
                const PadColor& color) {
  auto* gdi = dynamic_cast<TDrawPadGDI*>(pad);
  const QString s = TextOf(text, length);
  if (!gdi || s.isEmpty()) return;
  const QFont font = PortQFont(spec);
  const QFontMetrics m(font);
  QImage image(std::max(1, m.horizontalAdvance(s)), std::max(1, m.height()), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(color.red, color.green, color.blue));
    p.drawText(0, m.ascent(), s);
  }
  gdi->DrawImageInMode(image, image.rect(), Rect32{v, h, v + image.height(), h + image.width()}, 10);
}

bool CharacterWidths(const TPortFontSpec& spec, const char* text, int length, double* advances, double* bearings) {
  const QFontMetricsF m(PortQFont(spec));
  for (int i = 0; i < length; ++i) {
    const QString c = TextOf(text + i, 1);
    if (c.isEmpty()) return false;
    advances[i] = m.horizontalAdvance(c);
    bearings[i] = m.leftBearing(c.at(0));
  }
  return true;
}

void DrawIcon(TDrawPad* pad, TIconHandle icon, int h, int v) {
  auto* gdi = dynamic_cast<TDrawPadGDI*>(pad);
  const QImage* image = IconImage(icon);
  if (!gdi || !image) return;
  gdi->DrawImageInMode(*image, image->rect(), Rect32{v, h, v + image->height(), h + image->width()}, 9);
}

}  // namespace

QFont PortQFont(const TPortFontSpec& spec) {
  const bool system = spec.messageFont || spec.font == 0 || spec.font == 1 || spec.font == 0x4000;
  QFont font = system ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont();
  const int points = spec.overrideSize > 0 ? spec.overrideSize : spec.size > 0 ? spec.size : 12;
  font.setPixelSize(std::max(1, int(std::lround(points * double(kPortFontDpi) / 72.0))));
  font.setBold(spec.face & bold);
  font.setItalic(spec.face & italic);
  font.setUnderline(spec.face & underline);
  if (spec.face & condense) font.setStretch(QFont::Condensed);
  if (spec.face & extend) font.setStretch(QFont::Expanded);
  return font;
}

void RegisterPortText() {
  TPortTextHooks& hooks = PortTextHooks();
  hooks.stringWidth = &StringWidth;
  hooks.fontInfo = &FontInfoOf;
  hooks.drawString = &DrawString;
  hooks.characterWidths = &CharacterWidths;
  hooks.drawIcon = &DrawIcon;
}
