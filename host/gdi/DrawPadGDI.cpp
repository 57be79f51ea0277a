#include "host/gdi/DrawPadGDI.h"

#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/drawpad/StandardPatterns.h"
#include "foundation/memory/HandleMemory.h"
#include "host/gdi/PadWindowSurface.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

// The transfer modes as raster operations (black is ink): copy, or, xor,
// bic and their not-forms.
QPainter::CompositionMode ModeFor(int16_t mode) {
  switch (mode) {
    case 1: return QPainter::RasterOp_SourceAndDestination;
    case 2: return QPainter::RasterOp_NotSourceXorDestination;
    case 3: return QPainter::RasterOp_NotSourceOrDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_NotSourceAndDestination;
    case 6: return QPainter::RasterOp_SourceXorDestination;
    case 7: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

QRegion ToQRegion(const TRegion& rgn) {
  QRegion q;
  for (const Rect32& r : rgn.Rects()) q += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return q;
}

void FromQRegion(const QRegion& q, TRegion* out) {
  TRegion acc, one, sum;
  for (const QRect& r : q) {
    one.SetRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    sum.Union(acc, one);
    acc.CopyFrom(sum);
  }
  out->CopyFrom(acc);
}

QRectF RectOf(const Rect16& r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The angle, counter-clockwise from three o'clock in degrees, of a point on
// a ray from the rectangle's centre.
double RayAngle(const Rect16& r, Point16 p) {
  double xc = (r.left + r.right) / 2.0, yc = (r.top + r.bottom) / 2.0;
  double w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;
  double a = std::atan2(-(p.v - yc) * 2 / h, (p.h - xc) * 2 / w);
  if (a < 0) a += 2 * std::numbers::pi;
  return a * 180 / std::numbers::pi;
}

QImage::Format FormatFor(bool argb) { return argb ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32; }

}  // namespace

TDrawPadGDI::TDrawPadGDI(const TDrawPadDevice& device) : TDrawPad(device) {
  CommonSetUp();
  switch (Kind()) {
    case kPadKindWindow:
      surface_ = reinterpret_cast<TPadWindowSurface*>(device.handle);
      if (surface_) {
        image_ = surface_->SurfaceImage();
        QRect s = surface_->ScreenRect();
        drawRect_ = {s.top(), s.left(), s.top() + s.height(), s.left() + s.width()};
        originH_ = -drawRect_.left;
        originV_ = -drawRect_.top;
      }
      break;
    case kPadKindPrinter:
    case kPadKindPSPrinter: {
      // Until printing lands, a printer pad draws on a page image of the
      // size its record gives (pixels), or of one pixel.
      drawRect_ = {0, 0, 32767, 32767};
      int w = std::clamp<int>(int(device.printer[0]), 1, 32767);
      int h = std::clamp<int>(int(device.printer[1]), 1, 32767);
      ownImage_.reset(new (std::nothrow) QImage(w, h, QImage::Format_RGB32));
      if (ownImage_ && !ownImage_->isNull()) {
        ownImage_->fill(Qt::white);
        image_ = ownImage_.get();
      }
      break;
    }
    default:
      // Pictures are not recorded yet: the pad has nothing to draw on.
      break;
  }
}

TDrawPadGDI::TDrawPadGDI(const Rect32& bounds, int16_t /*depth*/, bool /*topDown*/, bool argb)
    : TDrawPad([] {
        TDrawPadDevice d;
        d.kind = kPadKindOffscreen;
        return d;
      }(), &bounds),
      argb_(argb) {
  CommonSetUp();
  int w = std::max(bounds.right - bounds.left, 1), h = std::max(bounds.bottom - bounds.top, 1);
  ownImage_.reset(new (std::nothrow) QImage(w, h, FormatFor(argb)));
  if (ownImage_ && !ownImage_->isNull()) {
    image_ = ownImage_.get();
    image_->fill(Qt::white);
  } else {
    SetMemErrorFlag();
  }
  SetDeviceOrigin(-bounds.left, -bounds.top);
}

void TDrawPadGDI::CommonSetUp() {
  for (int i = 0; i < 36; ++i) GetStandardPattern(int16_t(36 + i), &padPatterns_[i]);
  padPatterns_[36] = Pattern8{};
}

TDrawPadGDI::~TDrawPadGDI() { EndDrawing(); }

const QImage* TDrawPadGDI::Image() {
  EndDrawing();
  return image_;
}

// ---------------------------------------------------------------------------
// Device queries and focus

void TDrawPadGDI::GetDeviceResolution(int16_t* dpi) const {
  if (!dpi) return;
  *dpi = 72;
  if (Kind() == kPadKindWindow && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = QGuiApplication::primaryScreen()) *dpi = int16_t(std::lround(s->logicalDotsPerInchX()));
}

bool TDrawPadGDI::Focus() {
  focused_ = true;
  return true;
}

bool TDrawPadGDI::Unfocus() {
  EndDrawing();
  focused_ = false;
  return true;
}

bool TDrawPadGDI::SupportsFeature(int32_t feature) const {
  switch (feature) {
    case kPadFeatureTransferModes: return true;
    case kPadFeatureOpacity:
    case kPadFeatureAntiAliasing: return argb_;
    case kPadFeatureLargePolygons: return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Drawing sessions

QPainter* TDrawPadGDI::BeginDrawing() {
  // A window's surface may have made a new image since the last drawing.
  if (surface_ && !painter_) image_ = surface_->SurfaceImage();
  if (!image_ || image_->isNull()) return nullptr;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(image_)) {
      painter_.reset();
      return nullptr;
    }
    penChanged_ = true;
  }
  QPainter* p = painter_.get();
  if (penChanged_) {
    RebuildPenAndBrush();
    p->setPen(qpen_);
    p->setBrush(Qt::NoBrush);
    p->setRenderHint(QPainter::Antialiasing, antiAliasing_);
    p->setOpacity(argb_ ? opacity_ / 100.0 : 1.0);
    QTransform t(world_.m11, world_.m12, world_.m21, world_.m22, world_.dx, world_.dy);
    if (IsPrinter() && printerScale_ != 100) t *= QTransform::fromScale(PrinterFactor(), PrinterFactor());
    t *= QTransform::fromTranslate(originH_, originV_);
    if (outputScale_ != 1.0) t = QTransform::fromScale(outputScale_, outputScale_) * t;
    p->setTransform(t);
    ApplyClip(p);
    p->setCompositionMode(ModeFor(transferMode_));
    penChanged_ = false;
  }
  return p;
}

void TDrawPadGDI::EndDrawing() {
  if (painter_) painter_->end();
  painter_.reset();
}

void TDrawPadGDI::ApplyClip(QPainter* p) {
  if (!clipped_) {
    p->setClipping(false);
    return;
  }
  // The clip is kept in device coordinates; the painter's transform maps it.
  p->setClipRegion(clip_);
}

QColor TDrawPadGDI::ColorOf(const PadColor& c, uint8_t opacity) const {
  QColor q(std::clamp<int>(c.red, 0, 255), std::clamp<int>(c.green, 0, 255), std::clamp<int>(c.blue, 0, 255));
  if (argb_) q.setAlphaF(std::clamp(opacity / 100.0, 0.0, 1.0));
  return q;
}

QImage TDrawPadGDI::PatternImage(int16_t index, const QColor& fg, const QColor& bg) const {
  Pattern8 pat;
  GetPattern(index, &pat);
  QImage img(8, 8, argb_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.setPixelColor(x, y, (pat.rows[y] & (0x80 >> x)) ? fg : bg);
  return img;
}

QBrush TDrawPadGDI::BrushFor(int16_t pattern, uint8_t opacity) const {
  QColor fg = ColorOf(pen_.foreground, opacity), bg = ColorOf(pen_.background, opacity);
  if (pattern < 0 || pattern == 2) return QBrush(fg);
  if (pattern == 1) return QBrush(bg);
  if (pattern == 0 || pattern > kPadOwnPattern) return QBrush(Qt::NoBrush);
  QBrush b(PatternImage(pattern, fg, bg));
  // Patterns stay anchored to the image's pixels, whatever the origin.
  b.setTransform(QTransform::fromTranslate(-originH_, -originV_));
  return b;
}

void TDrawPadGDI::RebuildPenAndBrush() {
  qbrush_ = BrushFor(pen_.pattern, fillOpacity_);
  if (pen_.width <= 0 || pen_.pattern == 0 || pen_.pattern > kPadOwnPattern) {
    qpen_ = QPen(Qt::NoPen);
    return;
  }
  qpen_ = QPen(BrushFor(pen_.pattern, penOpacity_), pen_.width <= 1 ? 1 : pen_.width);
  qpen_.setCosmetic(pen_.width <= 1);
  qpen_.setCapStyle(lineCap_ == 0 ? Qt::FlatCap : lineCap_ == 2 ? Qt::SquareCap : Qt::RoundCap);
  qpen_.setJoinStyle(lineJoin_ == 0 ? Qt::MiterJoin : lineJoin_ == 2 ? Qt::BevelJoin : Qt::RoundJoin);
}

void TDrawPadGDI::StrokeShape(const QPainterPath& path) {
  QPainter* p = BeginDrawing();
  if (!p || qpen_.style() == Qt::NoPen) return;
  p->strokePath(path, qpen_);
}

void TDrawPadGDI::StrokePolyline(const QPolygonF& points) {
  QPainter* p = BeginDrawing();
  if (!p || qpen_.style() == Qt::NoPen) return;
  // Stroked directly, without building a path first: hairlines then take
  // the painter's fast line path. Setting an unchanged pen costs nothing.
  p->setPen(qpen_);
  p->setBrush(Qt::NoBrush);
  p->drawPolyline(points);
}

void TDrawPadGDI::FillShape(const QPainterPath& path) {
  QPainter* p = BeginDrawing();
  if (!p || qbrush_.style() == Qt::NoBrush) return;
  p->fillPath(path, qbrush_);
}

// ---------------------------------------------------------------------------
// Pen and state

void TDrawPadGDI::d_SetPen(int16_t, const PadColor&, const PadColor&, int16_t, int16_t) { penChanged_ = true; }
void TDrawPadGDI::d_SetPenSize(int16_t, int16_t) { penChanged_ = true; }
void TDrawPadGDI::d_SetPenFgColor(const PadColor&) { penChanged_ = true; }
void TDrawPadGDI::d_SetPenBgColor(const PadColor&) { penChanged_ = true; }
void TDrawPadGDI::d_SetPenStyle(int16_t) { penChanged_ = true; }
void TDrawPadGDI::d_SetTransferMode(int16_t) { penChanged_ = true; }

void TDrawPadGDI::d_SetDeviceOrigin(int32_t h, int32_t v) {
  originH_ = h;
  originV_ = v;
  penChanged_ = true;
}

void TDrawPadGDI::d_GetDeviceOrigin(int32_t* h, int32_t* v) const {
  if (h) *h = originH_;
  if (v) *v = originV_;
}

void TDrawPadGDI::d_GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const {
  if (pen) *pen = penOpacity_;
  if (fill) *fill = fillOpacity_;
}

void TDrawPadGDI::d_SetPenFillOpacity(uint8_t pen, uint8_t fill) {
  if (!argb_) return;
  penOpacity_ = std::min<uint8_t>(pen, 100);
  fillOpacity_ = std::min<uint8_t>(fill, 100);
  penChanged_ = true;
}

void TDrawPadGDI::SetOpacity(double percent) {
  if (!argb_) return;
  opacity_ = std::clamp(percent, 0.0, 100.0);
  penChanged_ = true;
}

void TDrawPadGDI::SetAntiAliasing(bool on) {
  if (!argb_ || on == antiAliasing_) return;
  antiAliasing_ = on;
  penChanged_ = true;
}

void TDrawPadGDI::SetLineJoin(int32_t join) {
  lineJoin_ = join;
  penChanged_ = true;
}

void TDrawPadGDI::SetLineCap(int32_t cap) {
  lineCap_ = cap;
  penChanged_ = true;
}

bool TDrawPadGDI::ConcatWorldTransform(const TDeviceTransform& t) {
  TDeviceTransform::PreConcat(&world_, t);
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::GetWorldTransform(TDeviceTransform* out) const {
  if (out) *out = world_;
  return true;
}

bool TDrawPadGDI::SetWorldTransform(const TDeviceTransform& t) {
  world_ = t;
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::SetOutputScale(double scale) {
  if (!(scale > 0)) return false;
  outputScale_ = scale;
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::SetDeviceScale(double x, double y) {
  uint32_t k = Kind();
  if (x < 1.0 || y < 1.0 || (k != kPadKindOffscreen && k != kPadKindPSPrinter && k != kPadKindPrinter)) return false;
  deviceScaleX_ = x;
  deviceScaleY_ = y;
  return true;
}

bool TDrawPadGDI::ClearToTransparent() {
  if (!argb_ || !image_) return false;
  EndDrawing();
  image_->fill(Qt::transparent);
  return true;
}

void TDrawPadGDI::GetDrawRect(Rect16* out) const {
  if (!out) return;
  Rect32 r = drawRect_;
  if (outputScale_ != 1.0 && outputScale_ > 0)
    r = {int32_t(r.top / outputScale_), int32_t(r.left / outputScale_), int32_t(r.bottom / outputScale_),
         int32_t(r.right / outputScale_)};
  auto pin = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  *out = {pin(r.top), pin(r.left), pin(r.bottom), pin(r.right)};
}

bool TDrawPadGDI::d_SetDrawRect(const Rect32& r) {
  if (Kind() == kPadKindWindow) {
    // The window's surface keeps its image; the rectangle maps onto it.
    SetDeviceOrigin(-r.left, -r.top);
    return true;
  }
  // Printer pages keep their image; nothing else has one to resize.
  if (Kind() != kPadKindOffscreen) return Kind() == kPadKindPrinter || Kind() == kPadKindPSPrinter;
  // A new image of the rectangle's size; when it cannot be had, the old
  // image stays and the pad refuses (the base then keeps the old rectangle).
  auto image = std::unique_ptr<QImage>(new (std::nothrow) QImage(r.right - r.left, r.bottom - r.top, FormatFor(argb_)));
  if (!image || image->isNull()) {
    SetMemErrorFlag();
    return false;
  }
  EndDrawing();
  image->fill(argb_ ? Qt::transparent : Qt::white);
  ownImage_ = std::move(image);
  image_ = ownImage_.get();
  SetDeviceOrigin(-r.left, -r.top);
  if (clipped_) clip_ &= QRegion(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  return true;
}

void TDrawPadGDI::ScrollRect(const Rect16& r, int16_t dh, int16_t dv, TRegion* uncovered) {
  if (uncovered) uncovered->SetEmpty();
  if (r.IsEmpty() || !image_ || (Kind() != kPadKindOffscreen && Kind() != kPadKindWindow)) return;
  int w = r.right - r.left, h = r.bottom - r.top;
  // The uncovered rows and columns, or the whole rectangle when the move
  // leaves nothing of it.
  QRegion open;
  if (std::abs(dh) < w && std::abs(dv) < h) {
    if (dv > 0) open += QRect(r.left, r.top, w, dv);
    if (dv < 0) open += QRect(r.left, r.bottom + dv, w, -dv);
    if (dh > 0) open += QRect(r.left, r.top, dh, h);
    if (dh < 0) open += QRect(r.right + dh, r.top, -dh, h);
  } else {
    open = QRegion(r.left, r.top, w, h);
  }
  EndDrawing();
  QRect area(r.left + originH_, r.top + originV_, w, h);
  area &= image_->rect();
  if (!open.isEmpty() && (dh || dv) && std::abs(dh) < w && std::abs(dv) < h) {
    // A copy of the rectangle's pixels, drawn back moved and clipped to it.
    QImage moved = image_->copy(area);
    QPainter p(image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRect(area);
    p.drawImage(area.topLeft() + QPoint(dh, dv), moved);
  }
  {
    QPainter p(image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRect(area);
    for (const QRect& q : open.translated(originH_, originV_)) p.fillRect(q, ColorOf(canvas_, 100));
  }
  if (uncovered) FromQRegion(open, uncovered);
}

bool TDrawPadGDI::GetOffscreenBits(void** bits, int32_t* depth, int32_t* width, int32_t* height,
                                   int32_t* rowBytes) {
  if (Kind() != kPadKindOffscreen || !image_) return false;
  EndDrawing();
  if (bits) *bits = image_->bits();
  if (depth) *depth = image_->depth();
  if (width) *width = image_->width();
  if (height) *height = image_->height();
  if (rowBytes) *rowBytes = int32_t(image_->bytesPerLine());
  return true;
}

// ---------------------------------------------------------------------------
// Patterns

bool TDrawPadGDI::GetPattern(int16_t index, Pattern8* out) const {
  if (!out || index < 1 || index > kPadOwnPattern) return false;
  if (index >= 36) *out = padPatterns_[index - 36];
  else GetStandardPattern(index, out);
  return true;
}

bool TDrawPadGDI::SetPattern(int16_t index, const Pattern8& pattern) {
  if (index > kPadOwnPattern) return false;
  // Patterns below 36 are shared by every pad and stay as they are.
  if (index >= 36) {
    padPatterns_[index - 36] = pattern;
    if (pen_.pattern == index) penChanged_ = true;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Clipping and invalidation

QRegion TDrawPadGDI::ClipInDevice() const {
  if (clipped_) return clip_;
  return QRegion(QRect(drawRect_.left, drawRect_.top, drawRect_.right - drawRect_.left, drawRect_.bottom - drawRect_.top));
}

bool TDrawPadGDI::SetClipRgn(const TRegion* rgn) {
  // An empty region counts as none: the clip is the draw rectangle again.
  if (rgn && rgn->IsEmpty()) rgn = nullptr;
  clipped_ = rgn != nullptr;
  clip_ = rgn ? ToQRegion(*rgn) : QRegion();
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::SetClipRect(const Rect16* r) {
  clipped_ = r != nullptr;
  clip_ = r ? QRegion(RectOf(*r).toRect()) : QRegion();
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::PushClip() {
  clipStack_.push_back({clip_, clipped_});
  return true;
}

bool TDrawPadGDI::PopClip() {
  if (clipStack_.empty()) return false;
  clip_ = clipStack_.back().first;
  clipped_ = clipStack_.back().second;
  clipStack_.pop_back();
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::NarrowClip(const QRegion& area) {
  QRegion narrowed = ClipInDevice() & area;
  if (narrowed.isEmpty()) return false;
  clip_ = narrowed;
  clipped_ = true;
  penChanged_ = true;
  return true;
}

bool TDrawPadGDI::IntersectClipRect(const Rect16& r, bool inclusive) {
  // The inclusive form takes the right and bottom edges in too.
  int grow = inclusive ? 1 : 0;
  return NarrowClip(QRegion(r.left, r.top, r.right - r.left + grow, r.bottom - r.top + grow));
}

bool TDrawPadGDI::IntersectClipOval(const Rect16& r, bool) {
  TRegion oval;
  oval.SetOval(r.left, r.top, r.right, r.bottom);
  return IntersectClipRgn(oval);
}

bool TDrawPadGDI::IntersectClipRoundRect(const Rect16& r, int16_t ow, int16_t oh, bool combine) {
  if (ow < 2 || oh < 2) return IntersectClipRect(r, combine);
  QPainterPath path;
  path.addRoundedRect(RectOf(r), ow / 2.0, oh / 2.0);
  return NarrowClip(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

bool TDrawPadGDI::IntersectClipPoly(const TKVPoly& poly, bool) {
  TRegion rgn;
  rgn.SetPolygon(poly);
  return IntersectClipRgn(rgn);
}

bool TDrawPadGDI::IntersectClipPoly(PolyHandle poly, bool) {
  TRegion rgn;
  rgn.SetPolygon(poly);
  return IntersectClipRgn(rgn);
}

bool TDrawPadGDI::IntersectClipRgn(const TRegion& rgn) { return NarrowClip(ToQRegion(rgn)); }

bool TDrawPadGDI::GetClipRgn(TRegion* out) const {
  if (!out) return false;
  FromQRegion(ClipInDevice(), out);
  return true;
}

bool TDrawPadGDI::GetClipBounds(Rect32* out) const {
  if (!out) return false;
  QRect b = ClipInDevice().boundingRect();
  *out = {b.top(), b.left(), b.top() + b.height(), b.left() + b.width()};
  return true;
}

void TDrawPadGDI::InvalidateArea(const Rect16& r, bool erase) {
  if (!surface_) return;
  EndDrawing();
  surface_->InvalidateArea(QRegion(RectOf(r).toRect()).translated(originH_, originV_), erase);
}

void TDrawPadGDI::InvalidateArea(const TRegion& rgn, bool erase) {
  if (!surface_) return;
  EndDrawing();
  surface_->InvalidateArea(ToQRegion(rgn).translated(originH_, originV_), erase);
}

void TDrawPadGDI::ValidateArea(const Rect16& r) {
  if (surface_) surface_->ValidateArea(QRegion(RectOf(r).toRect()).translated(originH_, originV_));
}

void TDrawPadGDI::ValidateArea(const TRegion& rgn) {
  if (surface_) surface_->ValidateArea(ToQRegion(rgn).translated(originH_, originV_));
}

// ---------------------------------------------------------------------------
// Drawing

void TDrawPadGDI::GetPenLoc(Point16* out) const {
  if (out) *out = {int16_t(std::lround(penPos_.y())), int16_t(std::lround(penPos_.x()))};
}

void TDrawPadGDI::d_MoveTo(int16_t h, int16_t v) { penPos_ = QPointF(h, v); }

void TDrawPadGDI::d_LineTo(int16_t h, int16_t v, int16_t) {
  QPointF to(h, v);
  QPainter* p = BeginDrawing();
  if (p && qpen_.style() != Qt::NoPen) p->drawLine(penPos_, to);
  penPos_ = to;
}

void TDrawPadGDI::d_FillRect(const Rect16& r) {
  if (r.IsEmpty()) return;
  QPainter* p = BeginDrawing();
  if (!p || qbrush_.style() == Qt::NoBrush) return;
  QRectF area = RectOf(r);
  double f = PrinterFactor();
  if (f < 1) {
    // A printed rectangle stays at least 2 pixels wide and high.
    if (area.width() * f < 2) area.setWidth(2 / f);
    if (area.height() * f < 2) area.setHeight(2 / f);
  }
  p->fillRect(area, qbrush_);
}

void TDrawPadGDI::SetPrinterScale(int16_t percent) {
  if (percent <= 0) return;
  printerScale_ = percent;
  penChanged_ = true;
}

void TDrawPadGDI::d_FrameRect(const Rect16& r) {
  QPainterPath path;
  path.addRect(RectOf(r));
  StrokeShape(path);
}

void TDrawPadGDI::d_EraseRect(const Rect32& r) {
  if (r.IsEmpty()) return;
  QPainter* p = BeginDrawing();
  if (!p) return;
  // Erasing paints the canvas colour, whatever the transfer mode, over the
  // rectangle as given (a printer's scale does not apply).
  QTransform kept = p->transform();
  if (IsPrinter()) p->setTransform(QTransform::fromTranslate(originH_, originV_));
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), ColorOf(canvas_, 100));
  p->setCompositionMode(ModeFor(transferMode_));
  p->setTransform(kept);
}

void TDrawPadGDI::d_FillOval(const Rect16& r) {
  QPainterPath path;
  path.addEllipse(RectOf(r));
  FillShape(path);
}

void TDrawPadGDI::d_FrameOval(const Rect16& r) {
  QPainterPath path;
  path.addEllipse(RectOf(r));
  StrokeShape(path);
}

void TDrawPadGDI::d_FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  QPainterPath path;
  path.addRoundedRect(RectOf(r), ow / 2.0, oh / 2.0);
  FillShape(path);
}

void TDrawPadGDI::d_FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  QPainterPath path;
  path.addRoundedRect(RectOf(r), ow / 2.0, oh / 2.0);
  StrokeShape(path);
}

void TDrawPadGDI::d_FillPie(const Rect16& r, Point16 start, Point16 end) {
  double a = RayAngle(r, start), b = RayAngle(r, end);
  double sweep = b - a;
  if (sweep <= 0) sweep += 360;
  QRectF q = RectOf(r);
  QPainterPath path(q.center());
  path.arcTo(q, a, sweep);
  path.closeSubpath();
  FillShape(path);
}

void TDrawPadGDI::d_FramePie(const Rect16& r, Point16 start, Point16 end) {
  double a = RayAngle(r, start), b = RayAngle(r, end);
  double sweep = b - a;
  if (sweep <= 0) sweep += 360;
  QRectF q = RectOf(r);
  QPainterPath path;
  path.arcMoveTo(q, a);
  path.arcTo(q, a, sweep);
  StrokeShape(path);
}

QPolygonF TDrawPadGDI::PolygonOf(PolyHandle poly) {
  QPolygonF q;
  int n = PolyPointCount(poly);
  q.reserve(n);
  for (int i = 0; i < n; ++i) {
    Point16 p;
    PolyPoint(poly, i, &p);
    q << QPointF(p.h, p.v);
  }
  return q;
}

QPolygonF TDrawPadGDI::PolygonOf(const TKVPoly& poly) {
  QPolygonF q;
  q.reserve(poly.Count());
  for (const Point16& p : poly.points) q << QPointF(p.h, p.v);
  return q;
}

void TDrawPadGDI::d_FillPoly(const TKVPoly& poly) {
  if (poly.Count() < 3) return;
  QPainterPath path;
  path.addPolygon(PolygonOf(poly));
  path.setFillRule(Qt::OddEvenFill);
  FillShape(path);
}

void TDrawPadGDI::d_FillPoly(PolyHandle poly) {
  if (PolyPointCount(poly) < 3) return;
  QPainterPath path;
  path.addPolygon(PolygonOf(poly));
  path.setFillRule(Qt::OddEvenFill);
  FillShape(path);
}

void TDrawPadGDI::d_FramePoly(const TKVPoly& poly) {
  if (poly.Count() < 2) return;
  StrokePolyline(PolygonOf(poly));
}

void TDrawPadGDI::d_FramePoly(PolyHandle poly) {
  if (PolyPointCount(poly) < 2) return;
  StrokePolyline(PolygonOf(poly));
}

void TDrawPadGDI::EraseShape(const QPainterPath& path) {
  QPainter* p = BeginDrawing();
  if (!p) return;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillPath(path, ColorOf(canvas_, 100));
  p->setCompositionMode(ModeFor(transferMode_));
}

void TDrawPadGDI::InvertShape(const QPainterPath& path) {
  QPainter* p = BeginDrawing();
  if (!p) return;
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  p->fillPath(path, Qt::black);
  p->setCompositionMode(ModeFor(transferMode_));
}

namespace {

QPainterPath PathOfRegion(const TRegion& rgn) {
  QPainterPath path;
  for (const Rect32& r : rgn.Rects()) path.addRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return path;
}

}  // namespace

void TDrawPadGDI::d_InvertPoly(PolyHandle poly) {
  if (PolyPointCount(poly) < 3) return;
  QPainterPath path;
  path.addPolygon(PolygonOf(poly));
  path.setFillRule(Qt::OddEvenFill);
  InvertShape(path);
}

void TDrawPadGDI::d_InvertPoly(const TKVPoly& poly) {
  if (poly.Count() < 2) return;
  QPainterPath path;
  path.addPolygon(PolygonOf(poly));
  path.setFillRule(Qt::OddEvenFill);
  InvertShape(path);
}

void TDrawPadGDI::d_InvertRect(const Rect16& r) {
  QPainterPath path;
  path.addRect(RectOf(r));
  InvertShape(path);
}

void TDrawPadGDI::d_EraseOval(const Rect16& r) {
  QPainterPath path;
  path.addEllipse(RectOf(r));
  EraseShape(path);
}

void TDrawPadGDI::d_EraseRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  QPainterPath path;
  path.addRoundedRect(RectOf(r), ow / 2.0, oh / 2.0);
  EraseShape(path);
}

void TDrawPadGDI::d_ErasePoly(const TKVPoly& poly) {
  if (poly.Count() < 2) return;
  QPainterPath path;
  path.addPolygon(PolygonOf(poly));
  path.setFillRule(Qt::OddEvenFill);
  EraseShape(path);
}

void TDrawPadGDI::d_ErasePoly(PolyHandle poly) {
  if (PolyPointCount(poly) < 2) return;
  QPainterPath path;
  path.addPolygon(PolygonOf(poly));
  path.setFillRule(Qt::OddEvenFill);
  EraseShape(path);
}

void TDrawPadGDI::d_FillRgn(const TRegion& rgn) { FillShape(PathOfRegion(rgn)); }
void TDrawPadGDI::d_EraseRgn(const TRegion& rgn) { EraseShape(PathOfRegion(rgn)); }
void TDrawPadGDI::d_InvertRgn(const TRegion& rgn) { InvertShape(PathOfRegion(rgn)); }

void TDrawPadGDI::d_FrameRgn(const TRegion& rgn) {
  // The region's border, as wide and high as the pen, in the pen's brush.
  QRegion area = ToQRegion(rgn);
  int w = std::max<int>(pen_.width, 1);
  QRegion inner = area & area.translated(w, 0) & area.translated(-w, 0) & area.translated(0, w) &
                  area.translated(0, -w);
  QPainterPath path;
  for (const QRect& r : area - inner) path.addRect(r);
  FillShape(path);
}

// ---------------------------------------------------------------------------
// Registration

namespace {

TDrawPad* NewOffscreen(const Rect32& bounds, int16_t depth, bool topDown, bool argb) {
  auto* pad = new (std::nothrow) TDrawPadGDI(bounds, depth, topDown, argb);
  if (!pad) SetMemErrorFlag();
  return pad;
}

TDrawPad* NewDevicePad(const TDrawPadDevice& device) {
  auto* pad = new (std::nothrow) TDrawPadGDI(device);
  if (!pad) SetMemErrorFlag();
  return pad;
}

}  // namespace

void RegisterRasterDrawPads() {
  DrawPadBackEnds().newOffscreen = NewOffscreen;
  DrawPadBackEnds().newDevicePad = NewDevicePad;
}
