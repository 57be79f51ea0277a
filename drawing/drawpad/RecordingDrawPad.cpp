#include "drawing/drawpad/RecordingDrawPad.h"

#include "host/toolbox/MemoryManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<Point16> PointsOf(PolyHandle poly, int first = 0, int last = -1) {
  std::vector<Point16> v;
  int n = PolyPointCount(poly);
  if (last < 0 || last >= n) last = n - 1;
  for (int i = std::max(first, 0); i <= last; ++i) {
    Point16 p;
    if (PolyPoint(poly, i, &p)) v.push_back(p);
  }
  return v;
}

std::vector<int32_t> Lengths(const int32_t* lengths, int count) {
  return lengths && count > 0 ? std::vector<int32_t>(lengths, lengths + count) : std::vector<int32_t>{};
}

std::vector<int32_t> Colour(const PadColor& c) { return {c.red, c.green, c.blue}; }

TDrawPadDevice DeviceOfKind(uint32_t kind) {
  TDrawPadDevice d;
  d.kind = kind;
  return d;
}

}  // namespace

TRecordingDrawPad::TRecordingDrawPad() : TRecordingDrawPad(kPadKindWindow) {}

TRecordingDrawPad::TRecordingDrawPad(uint32_t kind) : TDrawPad(DeviceOfKind(kind)) {}

TRecordingDrawPad::~TRecordingDrawPad() {
  for (PolyHandle p : made_) DisposeHandle(p);
}

void TRecordingDrawPad::Device(Call c) {
  if (depth_ == 0) calls.push_back(c);
  device.push_back(std::move(c));
}

void TRecordingDrawPad::d_MoveTo(int16_t h, int16_t v) {
  pen = {v, h};
  Device({Op::MoveTo, {pen}, {}, {}});
}

void TRecordingDrawPad::d_LineTo(int16_t h, int16_t v, int16_t flag) {
  pen = {v, h};
  Device({Op::LineTo, {pen}, {flag}, {}});
}

void TRecordingDrawPad::d_FillPoly(const TKVPoly& poly) { Device({Op::PaintPoly, poly.points, {}, {}, true}); }
void TRecordingDrawPad::d_FillPoly(PolyHandle poly) { Device({Op::PaintPoly, PointsOf(poly), {}, {}}); }
void TRecordingDrawPad::d_FramePoly(const TKVPoly& poly) { Device({Op::FramePoly, poly.points, {}, {}, true}); }
void TRecordingDrawPad::d_FramePoly(PolyHandle poly) { Device({Op::FramePoly, PointsOf(poly), {}, {}}); }
void TRecordingDrawPad::d_InvertPoly(PolyHandle poly) { Device({Op::InvertPoly, PointsOf(poly), {}, {}}); }

void TRecordingDrawPad::d_SetCanvasColor(const PadColor& c) {
  canvas_ = c;
  Device({Op::SetCanvasColor, {}, Colour(c), {}});
}

void TRecordingDrawPad::d_SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern,
                                 int16_t height) {
  std::vector<int32_t> v{width, pattern, height};
  for (int32_t c : Colour(fg)) v.push_back(c);
  for (int32_t c : Colour(bg)) v.push_back(c);
  Device({Op::SetPen, {}, v, {}});
}

void TRecordingDrawPad::d_SetPenFgColor(const PadColor& c) { Device({Op::SetPenFgColor, {}, Colour(c), {}}); }
void TRecordingDrawPad::d_SetPenBgColor(const PadColor& c) { Device({Op::SetPenBgColor, {}, Colour(c), {}}); }

bool TRecordingDrawPad::d_SetDrawRect(const Rect32& r) {
  Device({Op::SetDrawRect, {}, {r.top, r.left, r.bottom, r.right}, {}});
  return acceptsDrawRect;
}

bool TRecordingDrawPad::d_SetFont(const TFontRecord& font) {
  Device({Op::SetFont, {}, {font.family, font.size, int32_t(font.style)}, {}});
  return true;
}

bool TRecordingDrawPad::PushGraphicsState() {
  if (pushesState) Device({Op::PushGraphicsState, {}, {}, {}});
  return pushesState;
}

bool TRecordingDrawPad::PopGraphicsState() {
  Device({Op::PopGraphicsState, {}, {}, {}});
  return pushesState;
}

bool TRecordingDrawPad::BeginOpacityLayer(const Rect16* r) {
  Device({Op::BeginOpacityLayer, {}, {}, r ? *r : Rect16{}});
  return true;
}

bool TRecordingDrawPad::EndOpacityLayer() {
  Device({Op::EndOpacityLayer, {}, {}, {}});
  return true;
}

bool TRecordingDrawPad::SetWorldTransform(const TDeviceTransform& t) {
  transform = t;
  Device({Op::SetWorldTransform, {}, {}, {}});
  return true;
}

bool TRecordingDrawPad::SetClipRgn(const TRegion* rgn) {
  Device({Op::SetClip, {}, {}, {}});
  clipped_ = rgn != nullptr;
  if (rgn) clip_.CopyFrom(*rgn);
  return true;
}

bool TRecordingDrawPad::SetClipRect(const Rect16* r) {
  clipped_ = r != nullptr;
  if (r) clip_.SetRect(*r);
  return true;
}

bool TRecordingDrawPad::IntersectClipRect(const Rect16& r, bool) {
  TRegion current, rect;
  GetClipRgn(&current);
  rect.SetRect(r);
  clipped_ = true;
  return clip_.Intersect(current, rect);
}

bool TRecordingDrawPad::IntersectClipPoly(PolyHandle poly, bool) {
  Rect16 bounds;
  if (!PolyBounds(poly, &bounds)) return false;
  Device({Op::SetClip, {}, {}, bounds});
  clipped_ = true;
  clip_.SetRect(bounds);
  return true;
}

bool TRecordingDrawPad::GetClipRgn(TRegion* out) const {
  if (!out) return false;
  if (clipped_) return out->CopyFrom(clip_);
  return out->SetRect(drawRect_.left, drawRect_.top, drawRect_.right, drawRect_.bottom);
}

bool TRecordingDrawPad::GetClipBounds(Rect32* out) const {
  TRegion r;
  GetClipRgn(&r);
  return r.GetBounds(out);
}

bool TRecordingDrawPad::GetPattern(int16_t index, Pattern8* out) const {
  if (!out || index < 1 || index > kPadOwnPattern) return false;
  *out = patterns_[index];
  return true;
}

bool TRecordingDrawPad::SetPattern(int16_t index, const Pattern8& pattern) {
  if (index < 0 || index > kPadOwnPattern) return false;
  Device({Op::SetPattern, {}, {index}, {}});
  patterns_[index] = pattern;
  return true;
}

PolyHandle TRecordingDrawPad::OpenPoly(int16_t lineStyle, int16_t lineWeight, int32_t expected) {
  Watched({Op::OpenPoly, {}, {lineStyle, lineWeight, expected}, {}});
  return TDrawPad::OpenPoly(lineStyle, lineWeight, expected);
}

PolyHandle TRecordingDrawPad::ClosePoly() {
  PolyHandle poly = TDrawPad::ClosePoly();
  Watched({Op::ClosePoly, PointsOf(poly), {}, {}});
  if (poly) {
    made_.push_back(poly);
    ++livePolys;
  }
  return poly;
}

void TRecordingDrawPad::KillPoly(PolyHandle poly) {
  Watched({Op::KillPoly, {}, {}, {}});
  auto it = std::find(made_.begin(), made_.end(), poly);
  if (it == made_.end()) return;
  made_.erase(it);
  --livePolys;
  TDrawPad::KillPoly(poly);
}

void TRecordingDrawPad::FrameLargePoly(PolyHandle poly, int first, int last) {
  Watched({Op::FrameLargePoly, PointsOf(poly, first, last), {first, last}, {}});
  ++depth_;
  TDrawPad::FrameLargePoly(poly, first, last);
  --depth_;
}

void TRecordingDrawPad::FrameLargePoly(const TKVPoly& poly, int first, int last) {
  std::vector<Point16> pts;
  for (int i = std::max(first, 0); i <= last && i < poly.Count(); ++i) pts.push_back(poly.points[size_t(i)]);
  Watched({Op::FrameLargePoly, pts, {first, last}, {}, true});
  ++depth_;
  TDrawPad::FrameLargePoly(poly, first, last);
  --depth_;
}

void TRecordingDrawPad::FrameDashedPoly(PolyHandle poly, const int32_t* lengths, int count, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(int32_t(option));
  Watched({Op::FrameDashedPoly, PointsOf(poly), v, {}});
  ++depth_;
  TDrawPad::FrameDashedPoly(poly, lengths, count, option);
  --depth_;
}

void TRecordingDrawPad::FrameDashedPoly(const TKVPoly& poly, const int32_t* lengths, int count, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(int32_t(option));
  Watched({Op::FrameDashedPoly, poly.points, v, {}, true});
  ++depth_;
  TDrawPad::FrameDashedPoly(poly, lengths, count, option);
  --depth_;
}

void TRecordingDrawPad::DrawDashedLine(Point16 from, Point16 to, const int32_t* lengths, int count,
                                       int32_t* phase, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(phase ? *phase : 0);
  v.push_back(int32_t(option));
  Watched({Op::DrawDashedLine, {from, to}, v, {}});
  if (phase) *phase += std::max(std::abs(to.h - from.h), std::abs(to.v - from.v));
}

void TRecordingDrawPad::FrameDashedRect(const Rect16& r, const int32_t* lengths, int count, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(int32_t(option));
  Watched({Op::FrameDashedRect, {}, v, r});
  ++depth_;
  TDrawPad::FrameDashedRect(r, lengths, count, option);
  --depth_;
}

void TRecordingDrawPad::SetFrameAttributes(uint32_t attributes) {
  Watched({Op::SetFrameAttributes, {}, {int32_t(attributes)}, {}});
}

void TRecordingDrawPad::BeginGroup() { Watched({Op::BeginGroup, {}, {}, {}}); }
void TRecordingDrawPad::EndGroup() { Watched({Op::EndGroup, {}, {}, {}}); }

void TRecordingDrawPad::PictureComment(int16_t kind, int16_t size, const void* data) {
  Call c{Op::PictureComment, {}, {kind, size}, {}};
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (int16_t i = 0; bytes && i < size; ++i) c.values.push_back(bytes[i]);
  Watched(std::move(c));
}

void TRecordingDrawPad::FramePath(const TPadPath& path) {
  Call c{Op::FramePath, {}, {}, {}};
  for (const auto& e : path.elements) c.points.push_back(e.point);
  Watched(c);
}

bool TRecordingDrawPad::BeginPath(int16_t mode) {
  if (!SupportsFeature(kPadFeaturePaths)) return false;
  Watched(Call{Op::BeginPath, {}, {mode}, {}});
  return true;
}

bool TRecordingDrawPad::PathMoveTo(double x, double y) {
  if (!SupportsFeature(kPadFeaturePaths)) return false;
  Watched(Call{Op::PathMoveTo, {}, {}, {}, false, {WorldPt(x, y)}});
  return true;
}

bool TRecordingDrawPad::PathLineTo(double x, double y) {
  if (!SupportsFeature(kPadFeaturePaths)) return false;
  Watched(Call{Op::PathLineTo, {}, {}, {}, false, {WorldPt(x, y)}});
  return true;
}

bool TRecordingDrawPad::PathArc(double cx, double cy, double radius, double start, double end,
                                bool counterClockwise) {
  if (!SupportsFeature(kPadFeaturePaths)) return false;
  Watched(Call{Op::PathArc, {}, {}, {}, false, {WorldPt(cx, cy)}, {radius, start, end, counterClockwise ? 1.0 : 0.0}});
  return true;
}

bool TRecordingDrawPad::EndPath() {
  if (!SupportsFeature(kPadFeaturePaths)) return false;
  Watched(Call{Op::EndPath, {}, {}, {}});
  return true;
}

void TRecordingDrawPad::WorldMoveTo(const WorldPt& p) {
  Call c{Op::WorldMoveTo, {}, {}, {}};
  c.world.push_back(p);
  Watched(c);
}

void TRecordingDrawPad::WorldLineTo(const WorldPt& p, int16_t option) {
  Call c{Op::WorldLineTo, {}, {option}, {}};
  c.world.push_back(p);
  Watched(c);
}

void TRecordingDrawPad::RecordMoveTo(double x, double y) {
  Call c{Op::RecordMoveTo, {}, {}, {}};
  c.world.push_back(WorldPt(x, y));
  Watched(c);
  TDrawPad::RecordMoveTo(x, y);
}

void TRecordingDrawPad::RecordLineTo(double x, double y, int16_t flag) {
  Call c{Op::RecordLineTo, {}, {flag}, {}};
  c.world.push_back(WorldPt(x, y));
  Watched(c);
  TDrawPad::RecordLineTo(x, y, flag);
}

std::vector<TRecordingDrawPad::Call> TRecordingDrawPad::CallsOf(Op op) const {
  std::vector<Call> v;
  for (const Call& c : calls)
    if (c.op == op) v.push_back(c);
  return v;
}

std::vector<TRecordingDrawPad::Call> TRecordingDrawPad::DeviceCallsOf(Op op) const {
  std::vector<Call> v;
  for (const Call& c : device)
    if (c.op == op) v.push_back(c);
  return v;
}

std::vector<TRecordingDrawPad::Op> TRecordingDrawPad::Ops() const {
  std::vector<Op> v;
  for (const Call& c : calls) v.push_back(c.op);
  return v;
}
