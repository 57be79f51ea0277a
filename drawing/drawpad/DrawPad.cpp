#include "drawing/drawpad/DrawPad.h"

#include "drawing/objects/RedrawContext.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/values/WorldToScreen.h"
#include "host/toolbox/MemoryManager.h"
#include "model/drawing/PolygonFilling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kPolyStartCapacity = 40;

int16_t PinTo16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

// Rounds half away from zero, kept within the 16-bit device range.
int16_t RoundDevice(double v) {
  double r = v < 0 ? v - 0.5000000001 : v + 0.5000000001;
  r = std::trunc(r);
  return int16_t(std::clamp(r, -32767.0, 32767.0));
}

double Distance(Point16 a, Point16 b) { return std::hypot(double(b.h - a.h), double(b.v - a.v)); }

WorldPt TransformWorldPoint(const TransformMatrix& m, double x, double y) {
  return WorldPt(x * m.m[0] + y * m.m[3] + m.m[9], x * m.m[1] + y * m.m[4] + m.m[10]);
}

// Extended polygon records: a 32-bit size, four bounding doubles, then
// (y, x) pairs.
int32_t XPolyStoredSize(Handle xpoly) {
  if (!xpoly || !*xpoly || GetHandleSize(xpoly) < kXPolyHeaderSize) return 0;
  int32_t size = 0;
  std::memcpy(&size, *xpoly, sizeof size);
  if (size < kXPolyHeaderSize || size > GetHandleSize(xpoly)) return 0;
  return size;
}

std::vector<WorldPt> XPolyPoints(Handle xpoly) {
  std::vector<WorldPt> pts;
  int32_t size = XPolyStoredSize(xpoly);
  for (long off = kXPolyHeaderSize; off + 16 <= size; off += 16) {
    double yx[2];
    std::memcpy(yx, *xpoly + off, sizeof yx);
    pts.push_back(WorldPt(yx[1], yx[0]));
  }
  return pts;
}

int32_t gCachedLayerCounter = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Life

TDrawPad::TDrawPad(const TDrawPadDevice& device, const Rect32* offscreenRect) {
  device_ = new (std::nothrow) TDrawPadDevice(device);
  if (!device_) SetMemErrorFlag();
  if (device_ && device.kind != kPadKindPrinter) std::fill(std::begin(device_->printer), std::end(device_->printer), 0);
  if (device_ && device.kind == kPadKindOffscreen) {
    device_->handle = device.handle;
    device_->offscreen = 0;
  }
  if (device.kind == kPadKindOffscreen && offscreenRect) drawRect_ = *offscreenRect;
}

TDrawPad::~TDrawPad() {
  delete device_;
  // The pad owns its large-polygon dashes and a draw list still being
  // recorded; polygon handles belong to the callers that got them.
  FreeLargePolyDashes();
  delete drawList_;
}

bool IsPostScriptPad(const TDrawPad* pad) { return pad && pad->Kind() == kPadKindPSPrinter; }

bool IsPrinterPad(const TDrawPad* pad) {
  if (!pad) return false;
  uint32_t k = pad->Kind();
  return k == kPadKindPSPrinter || k == kPadKindUnknownPrinter || k == kPadKindPrinter;
}

bool IsNonPSPrinterDevice(const TDrawPadDevice* device) { return device && device->kind == kPadKindPrinter; }

int32_t TDrawPad::NewCachedLayerId() {
  if (gCachedLayerCounter == -1 || gCachedLayerCounter == 0x7fffffff) gCachedLayerCounter = 0;
  return ++gCachedLayerCounter;
}

// ---------------------------------------------------------------------------
// Draw rectangle and device scale

bool TDrawPad::SetDrawRect(const Rect32& r) {
  if (r.left >= r.right || r.top >= r.bottom) return false;
  Rect32 old = drawRect_;
  drawRect_ = r;
  if (d_SetDrawRect(r)) return true;
  // The device could not follow: the old rectangle stays.
  drawRect_ = old;
  return false;
}

void TDrawPad::GetDrawRect(Rect32* out) const {
  if (out) *out = drawRect_;
}

void TDrawPad::GetDrawRect(Rect16* out) const {
  if (!out) return;
  *out = {PinTo16(drawRect_.top), PinTo16(drawRect_.left), PinTo16(drawRect_.bottom), PinTo16(drawRect_.right)};
}

bool TDrawPad::GetDeviceScale(double* x, double* y) const {
  if (x) *x = deviceScaleX_;
  if (y) *y = deviceScaleY_;
  return deviceScaleX_ != 1.0 || deviceScaleY_ != 1.0;
}

// ---------------------------------------------------------------------------
// Pen

void TDrawPad::HidePen() {
  ++penHideLevel_;
  d_HidePen();
}

void TDrawPad::ShowPen() {
  --penHideLevel_;
  d_ShowPen();
}

// Negative patterns (dash styles) reach only PostScript output; elsewhere
// they paint solid. Patterns above the pad's own are refused.
bool TDrawPad::PenRecordAllowed(int16_t* pattern) const {
  if (Kind() == kPadKindPSPrinter) return true;
  if (*pattern < 0) *pattern = 2;
  return *pattern <= kPadOwnPattern;
}

void TDrawPad::RecordPen() {
  if (penHideLevel_ > 0 || !recording_ || !drawList_) return;
  TDrawListItem item;
  item.opcode = kDrawListPen;
  item.pen = pen_;
  drawList_->items.push_back(item);
}

void TDrawPad::SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern, int16_t height) {
  if (pattern == kKeepPenPattern) pattern = pen_.pattern;
  if (!PenRecordAllowed(&pattern)) return;
  if (width == kKeepPenWidth) width = pen_.width;
  if (pattern == 0) {
    // An invisible pen is drawn as a zero-width solid pen.
    pattern = 2;
    width = 0;
  }
  d_SetPen(width, fg, bg, pattern, height);
  pen_.width = width;
  pen_.foreground = fg;
  pen_.background = bg;
  pen_.pattern = pattern;
  pen_.height = height;
  RecordPen();
}

void TDrawPad::SetPenStyle(int16_t pattern) {
  if (pattern == kKeepPenPattern) pattern = pen_.pattern;
  if (!PenRecordAllowed(&pattern)) return;
  d_SetPenStyle(pattern);
  pen_.pattern = pattern;
  RecordPen();
}

void TDrawPad::SetPenSize(int16_t width, int16_t height) {
  if (width == kKeepPenWidth) width = pen_.width;
  d_SetPenSize(width, height);
  pen_.width = width;
  RecordPen();
}

void TDrawPad::SetPenFgColor(const PadColor& c) {
  d_SetPenFgColor(c);
  pen_.foreground = c;
  RecordPen();
}

void TDrawPad::SetPenBgColor(const PadColor& c) {
  d_SetPenBgColor(c);
  pen_.background = c;
  RecordPen();
}

void TDrawPad::SetPenPat(const Pattern8& pattern) {
  SetPattern(kPadOwnPattern, pattern);
  SetPenStyle(kPadOwnPattern);
}

void TDrawPad::SetPenFillOpacity(uint8_t pen, uint8_t fill) {
  d_SetPenFillOpacity(pen, fill);
  penOpacity_ = pen;
  fillOpacity_ = fill;
  if (recording_ && drawList_) {
    TDrawListItem item;
    item.opcode = kDrawListOpacity;
    item.opacity[0] = pen;
    item.opacity[1] = fill;
    drawList_->items.push_back(item);
  }
}

void TDrawPad::GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const { d_GetPenFillOpacity(pen, fill); }

void TDrawPad::SetTransferMode(int16_t mode) {
  transferMode_ = mode;
  d_SetTransferMode(mode);
}

// ---------------------------------------------------------------------------
// Fonts

bool TDrawPad::SetFont(const TFontRecord& font) {
  constexpr uint32_t kCompared = kFontItalic | kFontBold | kFontUnderline | kFontOutline | kFontShadow;
  if (std::strncmp(font.face, font_.face, sizeof font_.face) == 0 && font.family == font_.family &&
      font.size == font_.size && ((font.style ^ font_.style) & kCompared) == 0)
    return true;
  font_ = font;
  font_.face[sizeof font_.face - 1] = 0;
  return d_SetFont(font_);
}

bool TDrawPad::SetFontFace(const char* name, int32_t family) {
  font_.family = family;
  if (name) {
    std::strncpy(font_.face, name, sizeof font_.face - 1);
    font_.face[sizeof font_.face - 1] = 0;
  }
  return d_SetFont(font_);
}

bool TDrawPad::SetFontStyle(int16_t bold, int16_t italic, int16_t underline, int16_t outline, int16_t shadow,
                            int16_t /*condense*/, int16_t /*extend*/) {
  auto apply = [this](int16_t how, uint32_t bit) {
    if (how == 0) font_.style &= ~bit;
    if (how == 1) font_.style |= bit;
  };
  apply(bold, kFontBold);
  apply(italic, kFontItalic);
  apply(underline, kFontUnderline);
  apply(outline, kFontOutline);
  apply(shadow, kFontShadow);
  return d_SetFont(font_);
}

bool TDrawPad::SetFontStyleBits(uint32_t bits) {
  auto bit = [bits](int n) { return int16_t((bits >> n) & 1); };
  return SetFontStyle(bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6));
}

bool TDrawPad::SetFontSize(int32_t size) {
  font_.size = size;
  return d_SetFont(font_);
}

void TDrawPad::GetFont(TFontRecord* out) const {
  if (!out) return;
  *out = font_;
  out->style &= ~uint32_t(0x60);
}

void TDrawPad::GetFontFace(char* out) const {
  if (!out) return;
  std::strncpy(out, font_.face, 63);
  out[63] = 0;
}

void TDrawPad::TextMoveTo(int16_t h, int16_t v) {
  if (penHideLevel_ <= 0) d_TextMoveTo(h, v);
}

double TDrawPad::GetAccurateTextWidth(const char16_t* text, int32_t count) {
  if (!text || count <= 0) return 0;
  constexpr int32_t kShort = 300;
  if (count < kShort) {
    float positions[kShort] = {};
    MeasureStringWidth(count, text, positions);
    int32_t n = count;
    while (n > 0 && text[n - 1] == u'\r') --n;
    return positions[n];
  }
  std::vector<float> positions;
  try {
    positions.assign(size_t(count) + 1, 0.f);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return 0;
  }
  MeasureStringWidth(count, text, positions.data());
  return positions[size_t(text[count - 1] == u'\r' ? count - 1 : count)];
}

// ---------------------------------------------------------------------------
// Drawing entries

void TDrawPad::EraseRect(const Rect16& r) {
  if (!SkipDeviceDrawing()) d_EraseRect({r.top, r.left, r.bottom, r.right});
}
void TDrawPad::EraseRgn(const TRegion& rgn) {
  if (!SkipDeviceDrawing()) d_EraseRgn(rgn);
}
void TDrawPad::FillOval(const Rect16& r) {
  if (!SkipDeviceDrawing()) d_FillOval(r);
}
void TDrawPad::FillPie(const Rect16& r, Point16 start, Point16 end) {
  if (!SkipDeviceDrawing()) d_FillPie(r, start, end);
}
void TDrawPad::FillPoly(PolyHandle poly) {
  if (SkipDeviceDrawing()) return;
  // Filled polygons are never anti-aliased.
  bool aa = GetAntiAliasing();
  SetAntiAliasing(false);
  d_FillPoly(poly);
  SetAntiAliasing(aa);
}
void TDrawPad::FillPoly(const TKVPoly& poly) {
  if (SkipDeviceDrawing()) return;
  bool aa = GetAntiAliasing();
  SetAntiAliasing(false);
  d_FillPoly(poly);
  SetAntiAliasing(aa);
}
void TDrawPad::FillRect(const Rect16& r) {
  if (!SkipDeviceDrawing()) d_FillRect(r);
}
void TDrawPad::FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  if (!SkipDeviceDrawing()) d_FillRoundRect(r, ow, oh);
}
void TDrawPad::FrameOval(const Rect16& r) {
  if (!SkipDeviceDrawing()) d_FrameOval(r);
}
void TDrawPad::FramePie(const Rect16& r, Point16 start, Point16 end) {
  if (!SkipDeviceDrawing()) d_FramePie(r, start, end);
}
void TDrawPad::FramePoly(PolyHandle poly) {
  if (!SkipDeviceDrawing()) d_FramePoly(poly);
}
void TDrawPad::FramePoly(const TKVPoly& poly) {
  if (!SkipDeviceDrawing()) d_FramePoly(poly);
}
void TDrawPad::FrameRect(const Rect16& r) {
  if (!SkipDeviceDrawing()) d_FrameRect(r);
}
void TDrawPad::FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  if (!SkipDeviceDrawing()) d_FrameRoundRect(r, ow, oh);
}

// ---------------------------------------------------------------------------
// Polygons

void TDrawPad::FreeLargePolyDashes() {
  std::free(largeDashes_);
  largeDashes_ = nullptr;
  largeDashCount_ = 0;
  largeDashIndex_ = 0;
  largeDashConsumed_ = 0;
}

void TDrawPad::PrepareLargePolyDashes(int16_t lineStyle, int16_t lineWeight, int32_t expected) {
  if (expected <= kPolyMaxPoints) return;
  int8_t style = int8_t(lineStyle & 0xff);
  if (style >= 0) return;
  if (!gRedrawContext || !gRedrawContext->useExactDashes) return;
  TDashRecord record;
  if (!GetDocumentDashRecord(style, &record) || record.count <= 0) return;
  FreeLargePolyDashes();
  auto* lengths = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(record.count)));
  if (!lengths) {
    SetMemErrorFlag();
    return;
  }
  DashLengths(record, false, lineWeight, lengths, record.count, false);
  largeDashes_ = lengths;
  largeDashCount_ = int16_t(record.count);
}

PolyHandle TDrawPad::OpenPoly(int16_t lineStyle, int16_t lineWeight, int32_t expected) {
  if (PolygonOpen()) return nullptr;
  polyCount_ = 0;
  polyCapacity_ = kPolyStartCapacity;
  poly_ = NewHandleClear(kPolyHeaderSize + 4 * kPolyStartCapacity);
  if (!poly_) {
    SetMemErrorFlag();
    polyCapacity_ = 0;
    return nullptr;
  }
  int16_t size = int16_t(kPolyHeaderSize);
  std::memcpy(*poly_, &size, sizeof size);
  PrepareLargePolyDashes(lineStyle, lineWeight, expected);
  polyOverflow_ = 0;
  return poly_;
}

bool TDrawPad::ManagePolyMemory() {
  if (polyCount_ + 1 > kPolyMaxPoints) return false;
  if (polyCount_ + 1 <= polyCapacity_) return true;
  int32_t capacity = std::min(std::abs(polyCapacity_) * 8, kPolyMaxPoints);
  SetHandleSize(poly_, kPolyHeaderSize + 4 * long(capacity));
  if (MemError() != 0) return false;
  polyCapacity_ = capacity;
  return true;
}

PolyHandle TDrawPad::ClosePoly() {
  PolyHandle poly = poly_;
  if (!poly) return nullptr;
  Rect16 bounds;
  for (int32_t i = 0; i < polyCount_; ++i) {
    Point16 p;
    std::memcpy(&p, *poly + kPolyHeaderSize + 4 * long(i), sizeof p);
    if (i == 0) {
      bounds = {p.v, p.h, p.v, p.h};
      continue;
    }
    if (p.h < bounds.left) bounds.left = p.h;
    else if (p.h > bounds.right) bounds.right = p.h;
    if (p.v < bounds.top) bounds.top = p.v;
    else if (p.v > bounds.bottom) bounds.bottom = p.v;
  }
  std::memcpy(*poly + 2, &bounds, sizeof bounds);
  SetHandleSize(poly, std::max<long>(kPolyHeaderSize + 4 * long(polyCount_), 14));
  poly_ = nullptr;
  polyCount_ = 0;
  polyCapacity_ = 0;
  FreeLargePolyDashes();
  return poly;
}

void TDrawPad::KillPoly(PolyHandle poly) {
  if (poly) DisposeHandle(poly);
}

bool TDrawPad::OpenTKVPoly(TKVPoly* poly) {
  if (!poly || PolygonOpen()) return false;
  poly->points.clear();
  kvBuilder_ = poly;
  return true;
}

void TDrawPad::CloseTKVPoly() { kvBuilder_ = nullptr; }

Handle TDrawPad::OpenXPoly(int32_t capacity) {
  if (xpoly_) return nullptr;
  if (capacity <= 0) capacity = kPolyStartCapacity;
  capacity = std::min(capacity, kXPolyMaxPoints);
  Handle h = NewHandleClear(kXPolyHeaderSize + 16 * long(capacity));
  if (!h) {
    SetMemErrorFlag();
    return nullptr;
  }
  int32_t size = int32_t(kXPolyHeaderSize);
  std::memcpy(*h, &size, sizeof size);
  xpoly_ = h;
  xpolyCount_ = 0;
  xpolyCapacity_ = capacity;
  return h;
}

bool TDrawPad::ManageXPolyMemory() {
  if (xpolyCount_ + 1 > kXPolyMaxPoints) return false;
  if (xpolyCount_ + 1 <= xpolyCapacity_) return true;
  int32_t capacity = int32_t(std::min<int64_t>(int64_t(std::abs(xpolyCapacity_)) * 8, kXPolyMaxPoints));
  SetHandleSize(xpoly_, kXPolyHeaderSize + 16 * long(capacity));
  if (MemError() != 0) return false;
  xpolyCapacity_ = capacity;
  return true;
}

Handle TDrawPad::CloseXPoly() {
  Handle h = xpoly_;
  if (!h) return nullptr;
  double bounds[4] = {0, 0, 0, 0};  // smallest y, smallest x, largest y, largest x
  for (int32_t i = 0; i < xpolyCount_; ++i) {
    double yx[2];
    std::memcpy(yx, *h + kXPolyHeaderSize + 16 * long(i), sizeof yx);
    if (i == 0) {
      bounds[0] = bounds[2] = yx[0];
      bounds[1] = bounds[3] = yx[1];
      continue;
    }
    bounds[0] = std::min(bounds[0], yx[0]);
    bounds[2] = std::max(bounds[2], yx[0]);
    bounds[1] = std::min(bounds[1], yx[1]);
    bounds[3] = std::max(bounds[3], yx[1]);
  }
  std::memcpy(*h + 4, bounds, sizeof bounds);
  SetHandleSize(h, std::max<long>(kXPolyHeaderSize + 16 * long(xpolyCount_), 52));
  xpoly_ = nullptr;
  xpolyCount_ = 0;
  xpolyCapacity_ = 0;
  return h;
}

void TDrawPad::KillXPoly(Handle xpoly) {
  if (xpoly) DisposeHandle(xpoly);
}

void TDrawPad::DuplicateXPoly(Handle* xpoly) {
  if (!xpoly || !*xpoly || !**xpoly) return;
  long size = std::max<long>(XPolyStoredSize(*xpoly), 52);
  size = std::min<long>(size, GetHandleSize(*xpoly));
  Handle copy = NewHandleClear(std::max<long>(size, 52));
  if (!copy) {
    SetMemErrorFlag();
    return;
  }
  std::memcpy(*copy, **xpoly, size_t(size));
  *xpoly = copy;
}

// ---------------------------------------------------------------------------
// Lines

void TDrawPad::DPMoveTo(int16_t h, int16_t v) {
  if (SkipDeviceDrawing()) return;
  if (PolygonOpen()) {
    // A move inside a polygon adds a point.
    DPLineTo(h, v, 0);
    return;
  }
  if (penHideLevel_ <= 0) d_MoveTo(h, v);
}

void TDrawPad::DPLineTo(int16_t h, int16_t v, int16_t flag) {
  if (SkipDeviceDrawing()) return;
  Point16 p{v, h};
  if (kvBuilder_) {
    kvBuilder_->points.push_back(p);
  } else if (poly_ && ManagePolyMemory()) {
    std::memcpy(*poly_ + kPolyHeaderSize + 4 * long(polyCount_), &p, sizeof p);
    ++polyCount_;
    int16_t size = int16_t(kPolyHeaderSize + 4 * polyCount_);
    std::memcpy(*poly_, &size, sizeof size);
    if (polyCount_ == kPolyMaxPoints) {
      d_MoveTo(h, v);
      penLoc_ = p;
    }
  } else if (poly_ && largeDashes_ && penHideLevel_ <= 0) {
    // The rest of a polygon too long to keep is drawn at once, dashed.
    PolyHandle held = poly_;
    poly_ = nullptr;
    FrameDashedLine(penLoc_, p, largeDashes_, largeDashCount_, &largeDashIndex_, &largeDashConsumed_, false);
    penLoc_ = p;
    poly_ = held;
  } else if (penHideLevel_ <= 0) {
    d_LineTo(h, v, flag);
    if (poly_) penLoc_ = p;
  }
  if (poly_ && polyCount_ >= kPolyMaxPoints) ++polyOverflow_;
}

void TDrawPad::FrameLargePoly(PolyHandle poly, int first, int last) {
  int n = PolyPointCount(poly);
  if (first < 0 || first >= n) return;
  last = std::min(last, n - 1);
  Point16 p;
  PolyPoint(poly, first, &p);
  DPMoveTo(p.h, p.v);
  for (int i = first + 1; i <= last; ++i) {
    PolyPoint(poly, i, &p);
    DPLineTo(p.h, p.v, 0);
  }
}

void TDrawPad::FrameLargePoly(const TKVPoly& poly, int first, int last) {
  int n = poly.Count();
  if (first < 0 || first >= n) return;
  last = std::min(last, n - 1);
  DPMoveTo(poly.points[size_t(first)].h, poly.points[size_t(first)].v);
  for (int i = first + 1; i <= last; ++i) DPLineTo(poly.points[size_t(i)].h, poly.points[size_t(i)].v, 0);
}

void TDrawPad::FrameDashedLine(Point16 from, Point16 to, const int32_t* dashes, int count, int32_t* indexIO,
                               double* consumedIO, bool adjust) {
  if (count <= 0 || !dashes || !indexIO || !consumedIO) return;
  int32_t index = *indexIO % count;
  if (index < 0) index += count;  // the pattern is cyclic
  if (from == to) return;
  double consumed = *consumedIO;
  if (count < 2 || count % 2 != 0) return;
  bool anyLength = false, anyDrawn = false;
  for (int i = 0; i < count; ++i) {
    if (dashes[i] < 0) return;
    if (dashes[i] != 0) anyLength = true;
    if (i % 2 == 0 && dashes[i] > 1) anyDrawn = true;
  }
  if (!anyLength || consumed < 0 || consumed > dashes[index]) return;

  double len = Distance(from, to);
  double stepH = (to.h - from.h) / len, stepV = (to.v - from.v) / len;
  int32_t ilen = int32_t(len);

  if (adjust) {
    int32_t g = dashes[(index + 1) % count];
    bool keep = true;
    if (g <= 2 && ilen < dashes[index] + g) keep = false;
    if (ilen < dashes[index] + g / 2) keep = false;
    if (ilen <= 3) keep = false;
    if (!anyDrawn) keep = false;
    if (count == 2 && dashes[1] > 4 * dashes[0]) keep = false;
    adjust = keep;
  }
  if (adjust) {
    if (count == 2) {
      // Centre a two-value pattern on the line.
      int32_t d = dashes[0], g = dashes[1];
      int32_t m = int32_t(d / 4.0 + 0.5);
      if (m < 2 && len >= 6) m = 2;
      else if (m < 1) m = 1;
      int32_t f = d + g > 0 ? int32_t((len - d) / 2) % (d + g) : 0;
      if (f != 0 && f < m + g) {
        int32_t l = d + g > 0 ? int32_t((len - g) / 2 + 0.5) % (d + g) : 0;
        if (l >= m && l <= d) {
          index = 0;
          consumed = d - l;
        }
      } else {
        index = 0;
        consumed = f != 0 ? d + g - f : 0;
      }
    } else if (index % 2 != 0) {
      index = (index + 1) % count;
      consumed = 0;
    } else if (consumed > 0 && dashes[index] - consumed < 2) {
      consumed = std::max(0.0, double(dashes[index] - 2));
    }
  }

  double dist = dashes[index] - consumed;
  bool movePending = true, gapPassed = false;
  Point16 pending = from, current = from;
  auto drawTo = [&](Point16 p) {
    if (movePending) DPMoveTo(pending.h, pending.v);
    DPLineTo(p.h, p.v, 0);
    movePending = false;
  };
  Point16 roundStep{RoundDevice(stepV), RoundDevice(stepH)};
  // Bounded by the pattern: every pass moves at least one pixel along the line.
  for (long guard = 0; guard < 1000000; ++guard) {
    Point16 p{RoundDevice(from.v + dist * stepV), RoundDevice(from.h + dist * stepH)};
    if (p == current) p = {int16_t(p.v + roundStep.v), int16_t(p.h + roundStep.h)};
    bool last = false;
    bool beyondH = stepH > 0 ? p.h > to.h : (stepH < 0 ? p.h < to.h : false);
    bool beyondV = stepV > 0 ? p.v > to.v : (stepV < 0 ? p.v < to.v : false);
    if (beyondH || beyondV) {
      consumed += Distance(current, to);
      if (consumed > dashes[index]) consumed = 0;
      p = to;
      last = true;
    } else if (p == to) {
      consumed = 0;
      last = true;
    }
    if (index % 2 != 0) {
      if (adjust && last && gapPassed) {
        pending = {RoundDevice(to.v - 2 * stepV), RoundDevice(to.h - 2 * stepH)};
        movePending = true;
        drawTo(p);
        consumed = 0;
        index = (index - 1 + count) % count;
      } else {
        pending = p;
        movePending = true;
        gapPassed = true;
      }
    } else {
      if (adjust && last && Distance(current, p) < 2) {
        pending = {RoundDevice(current.v - stepV), RoundDevice(current.h - stepH)};
        movePending = true;
      }
      drawTo(p);
    }
    if (last) {
      if (std::fabs(consumed) < 1e-9) {
        do index = (index + 1) % count;
        while (dashes[index] == 0);
      }
      break;
    }
    do index = (index + 1) % count;
    while (dashes[index] == 0);
    dist += dashes[index];
    consumed = 0;
    current = p;
  }
  *indexIO = index;
  *consumedIO = consumed;
}

void TDrawPad::DrawDashedLine(Point16 from, Point16 to, const int32_t* dashes, int count, int32_t* phase,
                              uint32_t /*option*/) {
  if (!dashes || count <= 0) return;
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += std::max(dashes[i], 0);
  int32_t index = 0;
  double consumed = 0;
  if (phase && total > 0) {
    int64_t pos = *phase % total;
    if (pos < 0) pos += total;
    while (index < count && pos >= std::max(dashes[index], 0) && dashes[index] >= 0) {
      pos -= dashes[index];
      ++index;
    }
    if (index >= count) index = 0;
    consumed = double(pos);
  }
  FrameDashedLine(from, to, dashes, count, &index, &consumed, false);
  if (phase) {
    int64_t pos = 0;
    for (int i = 0; i < index && i < count; ++i) pos += dashes[i];
    *phase = int32_t(pos + int64_t(consumed));
  }
}

void TDrawPad::FrameDashedPoly(PolyHandle poly, const int32_t* dashes, int count, uint32_t option) {
  int n = PolyPointCount(poly);
  int32_t index = 0;
  double consumed = 0;
  for (int i = 0; i + 1 < n; ++i) {
    Point16 a, b;
    PolyPoint(poly, i, &a);
    PolyPoint(poly, i + 1, &b);
    FrameDashedLine(a, b, dashes, count, &index, &consumed, option & 1);
  }
}

void TDrawPad::FrameDashedPoly(const TKVPoly& poly, const int32_t* dashes, int count, uint32_t option) {
  int32_t index = 0;
  double consumed = 0;
  for (size_t i = 0; i + 1 < poly.points.size(); ++i)
    FrameDashedLine(poly.points[i], poly.points[i + 1], dashes, count, &index, &consumed, option & 1);
}

void TDrawPad::FrameDashedRect(const Rect16& r, const int32_t* dashes, int count, uint32_t /*option*/) {
  int32_t index = 0;
  double consumed = 0;
  Point16 tl{r.top, r.left}, tr{r.top, r.right}, br{r.bottom, r.right}, bl{r.bottom, r.left};
  FrameDashedLine(tl, tr, dashes, count, &index, &consumed, true);
  FrameDashedLine(tr, br, dashes, count, &index, &consumed, true);
  FrameDashedLine(br, bl, dashes, count, &index, &consumed, true);
  FrameDashedLine(bl, tl, dashes, count, &index, &consumed, true);
}

// ---------------------------------------------------------------------------
// Draw lists

void TDrawPad::BeginDrawList() {
  if (!drawList_ && recordingDepth_ == 0) {
    drawList_ = new (std::nothrow) TDrawList;
    if (!drawList_) SetMemErrorFlag();
    // Without a list recording still goes on, so drawing stays skipped.
    recording_ = true;
    drawListIncomplete_ = false;
  }
  ++recordingDepth_;
}

TDrawList* TDrawPad::EndDrawList() {
  if (recordingDepth_ <= 0) return nullptr;
  if (--recordingDepth_ > 0) return nullptr;
  TDrawList* list = drawList_;
  drawList_ = nullptr;
  recording_ = false;
  return list;
}

void TDrawPad::AddRecorded(TDrawListItem item) {
  if (penHideLevel_ > 0 || !recording_ || !drawList_) return;
  drawList_->items.push_back(std::move(item));
}

namespace {

Point16 ScreenPoint(const WorldPt& p) {
  Point16 out;
  WorldToScreenPoint(p, out);
  return out;
}

Rect16 ScreenRect(const WorldRect& r) {
  Point16 a = ScreenPoint(WorldPt(r.left, r.top)), b = ScreenPoint(WorldPt(r.right, r.bottom));
  return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

int16_t ScreenLength(double length) {
  return int16_t(std::abs(WorldXToScreen(length) - WorldXToScreen(0)));
}

}  // namespace

void TDrawPad::DrawDrawList(const TDrawList& list) {
  if (recording_) {
    if (drawList_) drawList_->items.insert(drawList_->items.end(), list.items.begin(), list.items.end());
    return;
  }
  // Played through the current world-to-screen mapping; pads that take
  // world coordinates get the lines in them.
  for (const TDrawListItem& item : list.items) {
    switch (item.opcode) {
      case kDrawListPen:
        SetPenRecord(item.pen);
        break;
      case kDrawListOpacity:
        SetPenFillOpacity(item.opacity[0], item.opacity[1]);
        break;
      case kDrawListLineTo:
      case kDrawListLineToFlagged:
        if (item.points.size() != 2) break;
        if (TakesWorldCoordinates()) {
          WorldMoveTo(item.points[0]);
          WorldLineTo(item.points[1], item.opcode == kDrawListLineToFlagged);
        } else {
          DPMoveToPoint(ScreenPoint(item.points[0]));
          DPLineToPoint(ScreenPoint(item.points[1]), item.opcode == kDrawListLineToFlagged);
        }
        break;
      case kDrawListFillPoly:
      case kDrawListFramePoly: {
        TKVPoly poly;
        for (const WorldPt& p : item.points) poly.points.push_back(ScreenPoint(p));
        if (item.opcode == kDrawListFillPoly) FillPoly(poly);
        else FramePoly(poly);
        break;
      }
      case kDrawListFillRect: FillRect(ScreenRect(item.rect)); break;
      case kDrawListFrameRect: FrameRect(ScreenRect(item.rect)); break;
      case kDrawListFillOval: FillOval(ScreenRect(item.rect)); break;
      case kDrawListFrameOval: FrameOval(ScreenRect(item.rect)); break;
      case kDrawListFillRoundRect:
        FillRoundRect(ScreenRect(item.rect), ScreenLength(item.oval[0]), ScreenLength(item.oval[1]));
        break;
      case kDrawListFrameRoundRect:
        FrameRoundRect(ScreenRect(item.rect), ScreenLength(item.oval[0]), ScreenLength(item.oval[1]));
        break;
      default:
        break;
    }
  }
}

void TDrawPad::RecordLineTo(double x, double y, int16_t flag) {
  if (xpoly_ && ManageXPolyMemory()) {
    double yx[2] = {y, x};
    std::memcpy(*xpoly_ + kXPolyHeaderSize + 16 * long(xpolyCount_), yx, sizeof yx);
    ++xpolyCount_;
    int32_t size = int32_t(kXPolyHeaderSize + 16 * xpolyCount_);
    std::memcpy(*xpoly_, &size, sizeof size);
    return;
  }
  if (penHideLevel_ > 0) return;
  WorldPt p = recordTransformActive_ ? TransformWorldPoint(recordTransform_, x, y) : WorldPt(x, y);
  if (recording_ && drawList_) {
    TDrawListItem item;
    item.opcode = flag ? kDrawListLineToFlagged : kDrawListLineTo;
    item.points = {recordLocation_, p};
    drawList_->items.push_back(item);
  }
  recordLocation_ = p;
}

void TDrawPad::RecordMoveTo(double x, double y) {
  if (xpoly_) {
    RecordLineTo(x, y, 0);
    return;
  }
  if (penHideLevel_ > 0) return;
  recordLocation_ = recordTransformActive_ ? TransformWorldPoint(recordTransform_, x, y) : WorldPt(x, y);
}

WorldRect TDrawPad::RecordedRect(const WorldRect& r) const {
  if (!recordTransformActive_) return r;
  WorldPt a = TransformWorldPoint(recordTransform_, r.left, r.top);
  WorldPt b = TransformWorldPoint(recordTransform_, r.right, r.bottom);
  return WorldRect(std::max(a.y, b.y), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x));
}

void TDrawPad::RecordFillPoly(Handle xpoly) {
  TDrawListItem item;
  item.opcode = kDrawListFillPoly;
  item.points = XPolyPoints(xpoly);
  if (recordTransformActive_)
    for (WorldPt& p : item.points) p = TransformWorldPoint(recordTransform_, p.x, p.y);
  AddRecorded(std::move(item));
}

void TDrawPad::RecordFramePoly(Handle xpoly) {
  TDrawListItem item;
  item.opcode = kDrawListFramePoly;
  item.points = XPolyPoints(xpoly);
  if (recordTransformActive_)
    for (WorldPt& p : item.points) p = TransformWorldPoint(recordTransform_, p.x, p.y);
  AddRecorded(std::move(item));
}

namespace {
TDrawListItem RectItem(int16_t opcode, const WorldRect& r) {
  TDrawListItem item;
  item.opcode = opcode;
  item.rect = r;
  return item;
}
}  // namespace

void TDrawPad::RecordFillRect(const WorldRect& r) { AddRecorded(RectItem(kDrawListFillRect, RecordedRect(r))); }
void TDrawPad::RecordFrameRect(const WorldRect& r) { AddRecorded(RectItem(kDrawListFrameRect, RecordedRect(r))); }
void TDrawPad::RecordFillOval(const WorldRect& r) { AddRecorded(RectItem(kDrawListFillOval, RecordedRect(r))); }
void TDrawPad::RecordFrameOval(const WorldRect& r) { AddRecorded(RectItem(kDrawListFrameOval, RecordedRect(r))); }

void TDrawPad::RecordFillRoundRect(const WorldRect& r, double ow, double oh) {
  TDrawListItem item = RectItem(kDrawListFillRoundRect, RecordedRect(r));
  item.oval[0] = ow;
  item.oval[1] = oh;
  AddRecorded(std::move(item));
}

void TDrawPad::RecordFrameRoundRect(const WorldRect& r, double ow, double oh) {
  TDrawListItem item = RectItem(kDrawListFrameRoundRect, RecordedRect(r));
  item.oval[0] = ow;
  item.oval[1] = oh;
  AddRecorded(std::move(item));
}

TDrawPad* gDrawPad = nullptr;

void DrawClosedQuad(Point16 p1, Point16 p2, Point16 p3, Point16 p4) {
  if (!gDrawPad) return;
  gDrawPad->DPMoveToPoint(p1);
  for (const Point16& p : {p2, p3, p4, p1}) gDrawPad->DPLineToPoint(p);
}

bool TDrawPad::BlitBits(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                        const TColorTableEntry* table, int16_t tableCount, const Rect32& source,
                        const Rect32& destination, int32_t reserved, int16_t mode, bool postScript) {
  if (SkipDeviceDrawing()) return true;
  return d_BlitBits(bits, depth, width, height, rowBytes, table, tableCount, source, destination, reserved, mode,
                    postScript);
}
