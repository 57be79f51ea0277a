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

}  // namespace

TRecordingDrawPad::~TRecordingDrawPad() {
  for (PolyHandle p : made_) DisposeHandle(p);
}

void TRecordingDrawPad::MoveTo(Point16 p) {
  pen = p;
  if (recording_) {
    recorded_.push_back(p);
    return;
  }
  calls.push_back({Op::MoveTo, {p}, {}, {}});
}

void TRecordingDrawPad::LineTo(Point16 p) {
  pen = p;
  if (recording_) {
    recorded_.push_back(p);
    return;
  }
  calls.push_back({Op::LineTo, {p}, {}, {}});
}

void TRecordingDrawPad::PenSize(int16_t width, int16_t height) {
  calls.push_back({Op::PenSize, {}, {width, height}, {}});
}

void TRecordingDrawPad::SetFrameAttributes(uint32_t attributes) {
  calls.push_back({Op::SetFrameAttributes, {}, {int32_t(attributes)}, {}});
}

void TRecordingDrawPad::OpenPoly(int16_t kind, int16_t flag, int capacity) {
  recording_ = true;
  capacity_ = std::clamp(capacity, 0, kPolyMaxPoints);
  recorded_.clear();
  calls.push_back({Op::OpenPoly, {}, {kind, flag, capacity}, {}});
}

PolyHandle TRecordingDrawPad::ClosePoly() {
  recording_ = false;
  if (int(recorded_.size()) > capacity_) recorded_.resize(size_t(capacity_));
  PolyHandle poly = NewPolyFromPoints(recorded_.data(), int(recorded_.size()));
  calls.push_back({Op::ClosePoly, recorded_, {}, {}});
  recorded_.clear();
  if (poly) {
    made_.push_back(poly);
    ++livePolys;
  }
  return poly;
}

void TRecordingDrawPad::KillPoly(PolyHandle poly) {
  calls.push_back({Op::KillPoly, {}, {}, {}});
  auto it = std::find(made_.begin(), made_.end(), poly);
  if (it == made_.end()) return;
  made_.erase(it);
  --livePolys;
  DisposeHandle(poly);
}

void TRecordingDrawPad::FramePoly(PolyHandle poly) { calls.push_back({Op::FramePoly, PointsOf(poly), {}, {}}); }

void TRecordingDrawPad::FrameLargePoly(PolyHandle poly, int first, int last) {
  calls.push_back({Op::FrameLargePoly, PointsOf(poly, first, last), {first, last}, {}});
}

void TRecordingDrawPad::PaintPoly(PolyHandle poly) { calls.push_back({Op::PaintPoly, PointsOf(poly), {}, {}}); }

void TRecordingDrawPad::FrameDashedPoly(PolyHandle poly, const int32_t* lengths, int count, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(int32_t(option));
  calls.push_back({Op::FrameDashedPoly, PointsOf(poly), v, {}});
}

void TRecordingDrawPad::FramePoly(const TKVPoly& poly) {
  calls.push_back({Op::FramePoly, poly.points, {}, {}, true});
}

void TRecordingDrawPad::FrameLargePoly(const TKVPoly& poly, int first, int last) {
  std::vector<Point16> pts;
  for (int i = std::max(first, 0); i <= last && i < poly.Count(); ++i) pts.push_back(poly.points[size_t(i)]);
  calls.push_back({Op::FrameLargePoly, pts, {first, last}, {}, true});
}

void TRecordingDrawPad::PaintPoly(const TKVPoly& poly) {
  calls.push_back({Op::PaintPoly, poly.points, {}, {}, true});
}

void TRecordingDrawPad::FrameDashedPoly(const TKVPoly& poly, const int32_t* lengths, int count, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(int32_t(option));
  calls.push_back({Op::FrameDashedPoly, poly.points, v, {}, true});
}

void TRecordingDrawPad::DrawDashedLine(Point16 from, Point16 to, const int32_t* lengths, int count,
                                       int32_t* phase, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(phase ? *phase : 0);
  v.push_back(int32_t(option));
  calls.push_back({Op::DrawDashedLine, {from, to}, v, {}});
  // The pattern moves on by the segment's length along its longer axis.
  if (phase) *phase += std::max(std::abs(to.h - from.h), std::abs(to.v - from.v));
}

void TRecordingDrawPad::FrameRect(const Rect16& r) { calls.push_back({Op::FrameRect, {}, {}, r}); }
void TRecordingDrawPad::FillRect(const Rect16& r) { calls.push_back({Op::FillRect, {}, {}, r}); }

void TRecordingDrawPad::FrameDashedRect(const Rect16& r, const int32_t* lengths, int count, uint32_t option) {
  std::vector<int32_t> v = Lengths(lengths, count);
  v.push_back(int32_t(option));
  calls.push_back({Op::FrameDashedRect, {}, v, r});
}

void TRecordingDrawPad::BeginGroup() { calls.push_back({Op::BeginGroup, {}, {}, {}}); }
void TRecordingDrawPad::EndGroup() { calls.push_back({Op::EndGroup, {}, {}, {}}); }

void TRecordingDrawPad::FramePath(const TPadPath& path) {
  Call c{Op::FramePath, {}, {}, {}};
  for (const auto& e : path.elements) c.points.push_back(e.point);
  calls.push_back(c);
}

void TRecordingDrawPad::WorldMoveTo(const WorldPt& p) {
  Call c{Op::WorldMoveTo, {}, {}, {}};
  c.world.push_back(p);
  calls.push_back(c);
}

void TRecordingDrawPad::WorldLineTo(const WorldPt& p, int16_t option) {
  Call c{Op::WorldLineTo, {}, {option}, {}};
  c.world.push_back(p);
  calls.push_back(c);
}

void TRecordingDrawPad::RecordMoveTo(double x, double y) {
  Call c{Op::RecordMoveTo, {}, {}, {}};
  c.world.push_back(WorldPt(x, y));
  calls.push_back(c);
}

void TRecordingDrawPad::RecordLineTo(double x, double y, int16_t flag) {
  Call c{Op::RecordLineTo, {}, {flag}, {}};
  c.world.push_back(WorldPt(x, y));
  calls.push_back(c);
}

std::vector<TRecordingDrawPad::Call> TRecordingDrawPad::CallsOf(Op op) const {
  std::vector<Call> v;
  for (const Call& c : calls)
    if (c.op == op) v.push_back(c);
  return v;
}

std::vector<TRecordingDrawPad::Op> TRecordingDrawPad::Ops() const {
  std::vector<Op> v;
  for (const Call& c : calls) v.push_back(c.op);
  return v;
}
