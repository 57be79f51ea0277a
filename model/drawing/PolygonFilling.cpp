#include "model/drawing/PolygonFilling.h"

#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/AttributeServices.h"
#include "model/filing/DrawingRecord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRecordedPolyKind = 2;
constexpr int kRecordedPolyFlag = 1;
// Dashed polygons of more points than this are framed as one group.
constexpr int kDashedPolyGroupThreshold = 20;
// Highest vertex index of a run that a 16-bit polygon can frame.
constexpr int kMaxRunIndex = kPolyMaxPoints - 1;
// Halving and splitting nest at most this deep; polygon widths halve at each
// level, so real polygons never come near it.
constexpr int kMaxFillDepth = 64;

int gFillDepth = 0;

struct DepthGuard {
  bool ok;
  DepthGuard() : ok(gFillDepth < kMaxFillDepth) { ++gFillDepth; }
  ~DepthGuard() { --gFillDepth; }
};

TDrawPad* CurrentPad() { return gRedrawContext ? gRedrawContext->Pad() : nullptr; }

// Polygons are locked for the duration of a scope, their state restored after.
using PolyLock = THandleLocker;

int32_t RoundLength(double x) {
  x = std::clamp(x, -2147483647.0, 2147483647.0);
  double r = x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
  int32_t v = int32_t(r);
  return v == 0 ? 1 : v;
}

// The dash record and follows-zoom flag for a line style: the context's own
// record in its own-dash modes, else the document's record of a dash style.
bool DashRecordFor(int lineStyle, TDashRecord* record, bool* followsZoom, uint32_t* frameOption) {
  if (gRedrawContext && gRedrawContext->OwnDashesOn()) {
    *record = gRedrawContext->ownDashRecord;
    *followsZoom = false;
    if (frameOption && gRedrawContext->ownDashesClearOption) *frameOption &= ~uint32_t(0xFF);
    return true;
  }
  *followsZoom = true;
  return GetDocumentDashRecord(lineStyle, record);
}

// The device lengths for a pen word; false when nothing dashed is drawn.
bool PenDashLengths(uint16_t pen, uint32_t* frameOption, int32_t* lengths, int* count) {
  TDashRecord record;
  bool followsZoom = false;
  if (!DashRecordFor(int8_t(pen & 0xFF), &record, &followsZoom, frameOption) || record.count <= 0) return false;
  DashLengths(record, followsZoom, int16_t(pen >> 8), lengths, record.count, false);
  *count = record.count;
  return true;
}

// Vertices of a polygon, read with checks.
std::vector<Point16> PointsOf(PolyHandle poly) {
  std::vector<Point16> v;
  int n = PolyPointCount(poly);
  v.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    Point16 p;
    if (PolyPoint(poly, i, &p)) v.push_back(p);
  }
  return v;
}

// Records a polygon on the pad from a list of points.
PolyHandle RecordPoly(TDrawPad* pad, const std::vector<Point16>& points) {
  pad->OpenPoly(kRecordedPolyKind, kRecordedPolyFlag, kPolyMaxPoints);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      pad->MoveTo(points[i]);
    else
      pad->LineTo(points[i]);
  }
  return pad->ClosePoly();
}

// The two polygon forms, for the operations they share.
struct QDForm {
  using Poly = PolyHandle;
  static std::vector<Point16> Points(PolyHandle p) { return PointsOf(p); }
  static bool Bounds(PolyHandle p, Rect16* r) { return PolyBounds(p, r); }
  // Pieces of 16-bit polygons are recorded on the pad and killed after use.
  static bool Make(const std::vector<Point16>& pts, PolyHandle* out) {
    TDrawPad* pad = CurrentPad();
    *out = pad ? RecordPoly(pad, pts) : nullptr;
    return *out != nullptr;
  }
  static void Release(PolyHandle p) {
    if (TDrawPad* pad = CurrentPad(); pad && p) pad->KillPoly(p);
  }
  static bool NeedSplit(KVPolyFill* f, PolyHandle p) { return f->NeedToSplitPoly(p); }
  static void Fill(KVPolyFill* f, PolyHandle p) {
    PolyLock lock(p);
    f->FillPoly(p);
  }
};

struct KVForm {
  using Poly = TKVPoly;
  static std::vector<Point16> Points(const TKVPoly& p) { return p.points; }
  static bool Bounds(const TKVPoly& p, Rect16* r) {
    if (p.points.empty()) return false;
    *r = p.Bounds();
    return true;
  }
  static bool Make(const std::vector<Point16>& pts, TKVPoly* out) {
    out->points = pts;
    return true;
  }
  static void Release(const TKVPoly&) {}
  static bool NeedSplit(KVPolyFill* f, const TKVPoly& p) { return f->NeedToSplitPoly(p); }
  static void Fill(KVPolyFill* f, const TKVPoly& p) { f->FillPoly(p); }
};

template <class F>
void FillWithCurrent(const typename F::Poly& poly);

// Splits a polygon into the pieces that only touch along the vertical line
// h = cut and hands each piece (or the polygon, when it has none) to `leaf`.
template <class F, class Leaf>
void SplitAtLine(const typename F::Poly& poly, int16_t cut, const Leaf& leaf) {
  DepthGuard depth;
  std::vector<Point16> pts = F::Points(poly);
  std::vector<TCutRun> runs = FindCutRuns(pts, cut);
  int n = int(runs.size());
  if (!depth.ok || n < 2) {
    leaf(poly);
    return;
  }
  int count = int(pts.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      int a = -1, b = -1;
      if (CutPairAllowedInVector(runs, i, j)) {
        a = i;
        b = j;
      } else if (CutPairAllowedInVector(runs, j, i)) {
        a = j;
        b = i;
      }
      if (a < 0) continue;
      // Two pieces: from the end of one run forwards round the ring to the
      // start of the other, and from the end of that one back to the first.
      auto walk = [&](int from, int to) {
        std::vector<Point16> piece;
        for (int k = from;; k = (k + 1) % count) {
          piece.push_back(pts[size_t(k)]);
          if (k == to || int(piece.size()) > count) break;
        }
        return piece;
      };
      for (const auto& piece : {walk(runs[size_t(a)].endIndex, runs[size_t(b)].startIndex),
                                walk(runs[size_t(b)].endIndex, runs[size_t(a)].startIndex)}) {
        if (piece.size() < 3) continue;  // a piece along the line encloses nothing
        typename F::Poly p{};
        if (!F::Make(piece, &p)) continue;
        SplitAtLine<F>(p, cut, leaf);
        F::Release(p);
      }
      return;
    }
  }
  leaf(poly);
}

template <class F>
void HalveAndFill(const typename F::Poly& poly) {
  KVPolyFill* filler = gCurrentPolyFiller;
  Rect16 bounds;
  if (!filler || !F::Bounds(poly, &bounds)) return;
  int width = bounds.right - bounds.left;
  if (width <= 3) {
    F::Fill(filler, poly);
    return;
  }
  int16_t cut = int16_t(bounds.left + width / 2);
  std::vector<Point16> pts = F::Points(poly);
  for (int side = 0; side < 2; ++side) {
    int leftCode = side == 0 ? 1 : -1;
    std::vector<Point16> halfPoints = ClipPolygonHalf(pts, cut, leftCode, -leftCode);
    if (halfPoints.size() < 3) continue;  // fewer points enclose nothing
    typename F::Poly half{};
    if (!F::Make(halfPoints, &half)) {
      // Without a pad to record on, the filler gets the polygon whole.
      if (side == 0) F::Fill(filler, poly);
      return;
    }
    SplitAtLine<F>(half, cut, [](const typename F::Poly& piece) { FillWithCurrent<F>(piece); });
    F::Release(half);
  }
}

template <class F>
void FillWithCurrent(const typename F::Poly& poly) {
  KVPolyFill* filler = gCurrentPolyFiller;
  if (!filler) return;
  DepthGuard depth;
  if (depth.ok && F::NeedSplit(filler, poly))
    HalveAndFill<F>(poly);
  else
    F::Fill(filler, poly);
}

template <class F>
void BuildStripPieces(const typename F::Poly& recorded, int16_t left, int16_t right) {
  SplitAtLine<F>(recorded, left, [right](const typename F::Poly& piece) {
    SplitAtLine<F>(piece, right, [](const typename F::Poly& leaf) { FillWithCurrent<F>(leaf); });
  });
}

// Frames the vertices of a polygon segment by segment with the pad's dashed
// line, the dash phase running on from one segment to the next.
void FrameDashedSegments(const std::vector<Point16>& pts, const std::vector<TPolyRun>& runs, int maxIndex,
                         uint16_t pen, uint32_t frameOption) {
  TDrawPad* pad = CurrentPad();
  int points = int(pts.size());
  if (!pad || !HasDocumentDashTable() || points < 2) return;
  int32_t lengths[kDashRecordMaxEntries];
  int count = 0;
  if (!PenDashLengths(pen, &frameOption, lengths, &count)) return;
  int32_t phase = 0;
  for (const TPolyRun& run : runs) {
    if (run.start < 0 || run.start > run.end || run.end > maxIndex || run.end >= points) continue;
    for (int i = run.start; i < run.end; ++i)
      pad->DrawDashedLine(pts[size_t(i)], pts[size_t(i) + 1], lengths, count, &phase, frameOption);
  }
}

bool ValidRun(const TPolyRun& run, int count) { return run.start >= 0 && run.start <= run.end && run.end < count; }

}  // namespace

// ---------------------------------------------------------------------------
// Frames.

void FrameQDPolyMaybeSplit(PolyHandle poly) {
  TDrawPad* pad = CurrentPad();
  if (!pad || !poly) return;
  if (gRedrawContext->NeedToSplitPoly(poly)) {
    PolyLock lock(poly);
    int n = PolyPointCount(poly);
    if (n > 0) pad->FrameLargePoly(poly, 0, n - 1);
  } else {
    pad->FramePoly(poly);
  }
}

void FrameTKVPolyMaybeSplit(const TKVPoly& poly) {
  TDrawPad* pad = CurrentPad();
  if (!pad) return;
  if (gRedrawContext->NeedToSplitPoly(poly)) {
    if (poly.Count() > 0) pad->FrameLargePoly(poly, 0, poly.Count() - 1);
  } else {
    pad->FramePoly(poly);
  }
}

void FrameQDPolyRuns(PolyHandle poly, const TKVPoly* kvPoly, const TPadPath* path,
                     const std::vector<TPolyRun>* runs) {
  TDrawPad* pad = CurrentPad();
  if (!pad) return;
  bool wholePaths = gRedrawContext->IsInMode(kRedrawModeWholePaths);
  bool byRuns = runs && !wholePaths;
  if (pad->TakesPaths() && path) {
    if (!byRuns) {
      pad->FramePath(*path);
      return;
    }
    int count = int(path->elements.size());
    for (const TPolyRun& run : *runs) {
      if (!ValidRun(run, count)) continue;
      pad->MoveTo(path->elements[size_t(run.start)].point);
      for (int i = run.start + 1; i <= run.end; ++i) pad->LineTo(path->elements[size_t(i)].point);
    }
    return;
  }
  if (poly) {
    if (!byRuns) {
      FrameQDPolyMaybeSplit(poly);
      return;
    }
    int count = PolyPointCount(poly);
    PolyLock lock(poly);
    for (const TPolyRun& run : *runs)
      if (ValidRun(run, count)) pad->FrameLargePoly(poly, run.start, run.end);
    return;
  }
  if (kvPoly) {
    if (!byRuns) {
      FrameTKVPolyMaybeSplit(*kvPoly);
      return;
    }
    for (const TPolyRun& run : *runs)
      if (ValidRun(run, kvPoly->Count())) pad->FrameLargePoly(*kvPoly, run.start, run.end);
  }
}

void FrameQDPolyRunGroups(const TPolyRunGroup& group, const std::vector<TPolyRunGroup>& more) {
  FrameQDPolyRuns(group.poly, group.kvPoly, group.path, group.runs);
  for (auto it = more.rbegin(); it != more.rend(); ++it) FrameQDPolyRuns(it->poly, it->kvPoly, it->path, it->runs);
}

// Resolution factor F: the screen's pixels per inch in the context's own-dash
// modes; the output device's resolution for fixed-scale styles or without a
// drawing; otherwise pixels per inch over the unit factor, times the zoom for
// styles that follow it. Scale S: 1 in the own-dash modes; the output scale
// for fixed-scale styles; otherwise weight / 14 for records that follow a
// weight above 14, times the line scale of a viewport being rendered.
void DashLengths(const TDashRecord& record, bool followsZoom, int16_t lineWeight, int32_t* out, int count,
                 bool fixedScale) {
  if (!out || count <= 0) return;
  count = std::min(count, std::clamp(record.count, 0, kDashRecordMaxEntries));
  bool ownDashes = gRedrawContext && gRedrawContext->OwnDashesOn();
  const TDrawingRecord* doc = gCurrentDrawing;

  double f;
  if (ownDashes && doc) {
    f = doc->fScreenPixelsPerInch;
  } else if (fixedScale || !doc) {
    f = gOutputResolution;
  } else {
    double unit = gCurrentUnits.fUnitFactor;
    f = doc->fScreenPixelsPerInch / (unit != 0 && std::isfinite(unit) ? unit : 1.0);
    if (followsZoom) f *= doc->fZoom;
  }

  double s;
  if (ownDashes) {
    s = 1;
  } else if (fixedScale) {
    s = gOutputScale;
  } else {
    s = record.followsWeight && lineWeight > 14 ? lineWeight / 14.0 : 1.0;
    if (ObjectHandle viewport = gViewportBeingRendered) {
      auto lineScale = AttributeHooks().getViewportLineWeightScale;
      double scale = lineScale ? lineScale(viewport) : -1;
      if (scale > 0 && std::isfinite(scale)) s *= scale;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = RoundLength(record.Length(i) * s * f);
}

namespace {

// Frames a polygon dashed: up to the group threshold through the runs, above
// it as one group in a single call to the pad.
template <class Poly>
void FrameDashedPolygon(const Poly& poly, int points, uint16_t pen, uint32_t frameOption) {
  TDrawPad* pad = CurrentPad();
  if (!pad || !HasDocumentDashTable() || points < 2) return;
  if (points <= kDashedPolyGroupThreshold) {
    FrameDashedPolyRuns(poly, {TPolyRun{0, points - 1}}, pen, frameOption);
    return;
  }
  int32_t lengths[kDashRecordMaxEntries];
  int count = 0;
  if (!PenDashLengths(pen, &frameOption, lengths, &count)) return;
  gRedrawContext->BeginGroup();
  pad->FrameDashedPoly(poly, lengths, count, frameOption);
  gRedrawContext->EndGroup();
}

}  // namespace

void FrameDashedQDPoly(PolyHandle poly, uint16_t pen, uint32_t frameOption) {
  PolyLock lock(poly);
  FrameDashedPolygon(poly, PolyPointCount(poly), pen, frameOption);
}

void FrameDashedTKVPoly(const TKVPoly& poly, uint16_t pen, uint32_t frameOption) {
  FrameDashedPolygon(poly, poly.Count(), pen, frameOption);
}

void FrameDashedPolyRuns(PolyHandle poly, const std::vector<TPolyRun>& runs, uint16_t pen, uint32_t frameOption) {
  FrameDashedSegments(PointsOf(poly), runs, kMaxRunIndex, pen, frameOption);
}

void FrameDashedPolyRuns(const TKVPoly& poly, const std::vector<TPolyRun>& runs, uint16_t pen, uint32_t frameOption) {
  FrameDashedSegments(poly.points, runs, INT32_MAX, pen, frameOption);
}

void DrawDashedLine(TDrawPad* pad, Point16 from, Point16 to, int lineStyle, int16_t lineWeight, bool followsZoom,
                    uint32_t frameOption, bool fixedScale) {
  if (!pad || from == to) return;
  TDashRecord record;
  bool recordFollowsZoom = false;
  if (!DashRecordFor(lineStyle, &record, &recordFollowsZoom, &frameOption) || record.count <= 0) return;
  int32_t lengths[kDashRecordMaxEntries];
  DashLengths(record, followsZoom, lineWeight, lengths, record.count, fixedScale);
  int32_t localPhase = 0;
  int32_t* phase = gRedrawContext && gRedrawContext->keepsDashPhase ? &gRedrawContext->dashPhase : &localPhase;

  if (gCurrentViewSettings.fRenderMode == kRenderModeImagingPolygons) {
    std::vector<Point16> polygon;
    auto build = PolygonFillingHooks().getDashedSegmentPolygon;
    if (build && build(from, to, lineStyle, lineWeight, &polygon) && polygon.size() >= 2) {
      // Framed as a dashed polygon is: large ones as one group, others
      // segment by segment with the phase running on.
      if (int(polygon.size()) > kDashedPolyGroupThreshold && gRedrawContext) {
        TKVPoly kv;
        kv.points = std::move(polygon);
        gRedrawContext->BeginGroup();
        pad->FrameDashedPoly(kv, lengths, record.count, frameOption);
        gRedrawContext->EndGroup();
      } else {
        for (size_t i = 0; i + 1 < polygon.size(); ++i)
          pad->DrawDashedLine(polygon[i], polygon[i + 1], lengths, record.count, phase, frameOption);
      }
      return;
    }
  }
  pad->DrawDashedLine(from, to, lengths, record.count, phase, frameOption);
}

TPolygonFillingHooks& PolygonFillingHooks() {
  static TPolygonFillingHooks hooks;
  return hooks;
}

void FrameDashedRect(const Rect16& r, int lineStyle, int16_t lineWeight, uint32_t frameOption) {
  TDrawPad* pad = CurrentPad();
  if (!pad || r.IsEmpty()) return;
  bool ownDashes = gRedrawContext->OwnDashesOn();
  if (gRedrawContext->CanGroupOutput() && (lineStyle < 0 || ownDashes)) {
    TDashRecord record;
    bool followsZoom = false;
    if (!DashRecordFor(lineStyle, &record, &followsZoom, &frameOption) || record.count <= 0) return;
    int32_t lengths[kDashRecordMaxEntries];
    DashLengths(record, followsZoom, lineWeight, lengths, record.count, false);
    gRedrawContext->BeginGroup();
    pad->FrameDashedRect(r, lengths, record.count, frameOption);
    gRedrawContext->EndGroup();
    return;
  }
  pad->FrameRect(r);
}

// ---------------------------------------------------------------------------
// Fills.

void FillAndFrameQDPoly(PolyHandle poly, uint16_t pen, int16_t fill, uint32_t frameAttributes) {
  TDrawPad* pad = CurrentPad();
  if (!pad || !poly) return;
  bool normal = !gCurrentDrawing || gCurrentDrawing->fAttributes.drawAttributes != 0;
  int8_t lineStyle = int8_t(pen & 0xFF);
  bool grouped = lineStyle < 0 && gRedrawContext->CanGroupOutput() && normal;
  if (grouped) gRedrawContext->BeginGroup();
  if (normal && fill > 0) {
    KVPolyFill filler(pad);
    FillQDPolyWith(poly, &filler);
  }
  gRedrawContext->MyPenSize(int16_t((pen >> 8) & 0xFF));
  if (!normal) {
    FrameQDPolyMaybeSplit(poly);
    return;
  }
  if (lineStyle == 0) return;
  gRedrawContext->SetFrameAttributes(frameAttributes);
  if (lineStyle > 0) {
    FrameQDPolyMaybeSplit(poly);
  } else if (grouped) {
    FrameDashedQDPoly(poly, pen, frameAttributes);
    gRedrawContext->EndGroup();
  } else {
    FrameQDPolyMaybeSplit(poly);
  }
}

void FillQDPolyWith(PolyHandle poly, KVPolyFill* filler) {
  if (!filler || !poly) return;
  SetCurrentPolyFiller scope(filler);
  PolyLock lock(poly);
  FillWithCurrent<QDForm>(poly);
}

void FillTKVPolyWith(const TKVPoly& poly, KVPolyFill* filler) {
  if (!filler) return;
  SetCurrentPolyFiller scope(filler);
  FillWithCurrent<KVForm>(poly);
}

void FillQDPolyOrHalve(PolyHandle poly) {
  if (poly) FillWithCurrent<QDForm>(poly);
}

void FillTKVPolyOrHalve(const TKVPoly& poly) { FillWithCurrent<KVForm>(poly); }

void HalveAndFillQDPoly(PolyHandle poly) { HalveAndFill<QDForm>(poly); }

void HalveAndFillTKVPoly(const TKVPoly& poly) { HalveAndFill<KVForm>(poly); }

std::vector<Point16> ClipPolygonHalf(const std::vector<Point16>& points, int16_t cut, int leftCode, int rightCode) {
  std::vector<Point16> out;
  if (points.empty()) return out;
  auto side = [&](Point16 p) { return p.h < cut ? leftCode : (p.h > cut ? rightCode : 0); };
  Point16 prev = points.back();
  int prevCode = side(prev);
  for (const Point16& q : points) {
    int code = side(q);
    if ((prevCode == 1 && code == -1) || (prevCode == -1 && code == 1)) {
      double t = double(cut - prev.h) / double(q.h - prev.h);
      out.push_back(Point16{int16_t(std::trunc(prev.v + t * (q.v - prev.v))), cut});
    }
    if (code == 0 || code == 1) out.push_back(q);
    prev = q;
    prevCode = code;
  }
  return out;
}

void QDPolyHalfClipper::Run() {
  if (!pad_) return;
  std::vector<Point16> half = ClipPolygonHalf(PointsOf(poly_), cut_, leftCode_, rightCode_);
  for (size_t i = 0; i < half.size(); ++i) {
    if (i == 0)
      pad_->MoveTo(half[i]);
    else
      pad_->LineTo(half[i]);
  }
}

std::vector<TCutRun> FindCutRuns(const std::vector<Point16>& pts, int16_t cut) {
  int n = int(pts.size());
  std::vector<TCutRun> runs;
  if (n < 2) return runs;
  auto on = [&](int i) { return pts[size_t(i % n)].h == cut; };
  // Start after a vertex off the line so that no run wraps past the start.
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (!on(i)) {
      start = i + 1;
      break;
    }
  if (start < 0) {  // every vertex on the line: one run around the ring
    TCutRun run{0, n - 1, pts[0].v, pts[0].v};
    for (const Point16& p : pts) {
      run.low = std::min(run.low, p.v);
      run.high = std::max(run.high, p.v);
    }
    runs.push_back(run);
    return runs;
  }
  for (int k = 0; k < n;) {
    int i = (start + k) % n;
    if (!on(i)) {
      ++k;
      continue;
    }
    int length = 0;
    while (k + length < n && on(start + k + length)) ++length;
    if (length >= 2) {
      int last = (start + k + length - 1) % n;
      int16_t a = pts[size_t(i)].v, b = pts[size_t(last)].v;
      runs.push_back(TCutRun{i, last, std::min(a, b), std::max(a, b)});
    }
    k += length;
  }
  return runs;
}

bool CutPairAllowedInVector(const std::vector<TCutRun>& runs, int i, int j) {
  int n = int(runs.size());
  if (i < 0 || j < 0 || i >= n || j >= n || i == j) return false;
  const TCutRun& ri = runs[size_t(i)];
  const TCutRun& rj = runs[size_t(j)];
  if (!(rj.low < ri.low && ri.high < rj.high)) return false;
  for (int k = 0; k < n; ++k) {
    if (k == i || k == j) continue;
    const TCutRun& rk = runs[size_t(k)];
    auto holds = [&](int16_t x) { return rk.low <= x && x <= rk.high; };
    if (holds(rj.low) || holds(rj.high) || holds(ri.low)) return false;
  }
  return true;
}

void SplitQDPolyAtCoincidentEdges(PolyHandle half, int16_t cut) {
  SplitAtLine<QDForm>(half, cut, [](PolyHandle piece) { FillWithCurrent<QDForm>(piece); });
}

void SplitTKVPolyAtCoincidentEdges(const TKVPoly& half, int16_t cut) {
  SplitAtLine<KVForm>(half, cut, [](const TKVPoly& piece) { FillWithCurrent<KVForm>(piece); });
}

// ---------------------------------------------------------------------------
// Strip clipping.

namespace {

// Walks an outline and its holes into the points of one strip.
class StripWalker {
 public:
  StripWalker(const std::vector<std::vector<Point16>>& holes, int16_t left, int16_t right)
      : holes_(holes), left_(left), right_(right), holeDone_(holes.size(), false) {}

  std::vector<Point16> Walk(const std::vector<Point16>& outline) {
    if (outline.empty()) return out_;
    Point16 p = outline.back();
    for (const Point16& q : outline) {
      Step(p, q, true);
      p = q;
    }
    // Holes that lie inside the strip without reaching either line are
    // walked in from the last point, so that they are not filled over.
    if (!out_.empty()) {
      for (size_t k = 0; k < holes_.size(); ++k) {
        Rect16 r;
        if (holeDone_[k] || !BoundsOf(holes_[k], &r) || r.left <= left_ || r.right >= right_) continue;
        Point16 from = out_.back();
        WalkHole(k, -1);
        out_.push_back(from);
      }
    }
    return out_;
  }

 private:
  // -2 left of the strip, -1 on its left line, 0 inside, 1 on its right line,
  // 2 right of it.
  int SideOf(Point16 p) const {
    if (p.h < left_) return -2;
    if (p.h == left_) return -1;
    if (p.h < right_) return 0;
    return p.h == right_ ? 1 : 2;
  }
  static bool BoundsOf(const std::vector<Point16>& pts, Rect16* r) {
    if (pts.size() < 2) return false;
    *r = TKVPoly{pts}.Bounds();
    return true;
  }
  static Point16 CrossingAt(Point16 p, Point16 q, int16_t line) {
    double t = double(line - p.h) / double(q.h - p.h);
    return Point16{int16_t(std::trunc(p.v + t * (q.v - p.v))), line};
  }

  void Emit(Point16 p, bool fromOutline) {
    out_.push_back(p);
    if (!fromOutline) return;
    // The first arrival on each line walks in the holes that reach it.
    if (p.h == left_ && !enteredLeft_) {
      enteredLeft_ = true;
      EnterLine(-1, p);
    }
    if (p.h == right_ && !enteredRight_) {
      enteredRight_ = true;
      EnterLine(1, p);
    }
  }

  // The edge p -> q: the crossing points in the order the edge meets the
  // lines, then q itself when it lies in the strip or on a line.
  void Step(Point16 p, Point16 q, bool fromOutline) {
    int a = SideOf(p), b = SideOf(q);
    bool crossesLeft = (a == -2 && b >= 0) || (b == -2 && a >= 0);
    bool crossesRight = (a == 2 && b <= 0) || (b == 2 && a <= 0);
    if (q.h >= p.h) {
      if (crossesLeft) Emit(CrossingAt(p, q, left_), fromOutline);
      if (crossesRight) Emit(CrossingAt(p, q, right_), fromOutline);
    } else {
      if (crossesRight) Emit(CrossingAt(p, q, right_), fromOutline);
      if (crossesLeft) Emit(CrossingAt(p, q, left_), fromOutline);
    }
    if (b >= -1 && b <= 1) Emit(q, fromOutline);
  }

  // From the last hole to the first: a hole whose extent holds the line (and
  // not the other line, once that was entered) is walked once round and the
  // walk returns to the entry point.
  void EnterLine(int line, Point16 entry) {
    int16_t at = line < 0 ? left_ : right_;
    int16_t other = line < 0 ? right_ : left_;
    bool otherEntered = line < 0 ? enteredRight_ : enteredLeft_;
    for (size_t k = holes_.size(); k-- > 0;) {
      Rect16 r;
      if (holeDone_[k] || !BoundsOf(holes_[k], &r)) continue;
      bool holdsLine = r.left <= at && at <= r.right;
      bool holdsOther = r.left <= other && other <= r.right;
      if (!holdsLine || (otherEntered && holdsOther)) continue;
      WalkHole(k, line);
      out_.push_back(entry);
    }
  }

  void WalkHole(size_t index, int line) {
    holeDone_[index] = true;
    const std::vector<Point16>& pts = holes_[index];
    size_t n = pts.size();
    if (n == 0) return;
    // Start from a vertex on or beyond the line.
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
      if ((line < 0 && pts[i].h <= left_) || (line > 0 && pts[i].h >= right_)) {
        start = i;
        break;
      }
    }
    Point16 p = pts[start];
    if (int side = SideOf(p); side >= -1 && side <= 1) Emit(p, false);
    for (size_t k = 1; k <= n; ++k) {
      Point16 q = pts[(start + k) % n];
      Step(p, q, false);
      p = q;
    }
  }

  const std::vector<std::vector<Point16>>& holes_;
  int16_t left_;
  int16_t right_;
  bool enteredLeft_ = false;
  bool enteredRight_ = false;
  std::vector<bool> holeDone_;
  std::vector<Point16> out_;
};

}  // namespace

std::vector<Point16> ClipAreaToStrip(const std::vector<Point16>& outline,
                                     const std::vector<std::vector<Point16>>& holes, int16_t left, int16_t right) {
  if (left > right) return {};
  return StripWalker(holes, left, right).Walk(outline);
}

PolyHandle QDPolyStripClipper::Record() {
  if (!pad_ || left_ > right_) return nullptr;
  std::vector<std::vector<Point16>> holes;
  for (PolyHandle h : area_.holes) holes.push_back(PointsOf(h));
  return RecordPoly(pad_, ClipAreaToStrip(PointsOf(area_.outline), holes, left_, right_));
}

void QDPolyStripClipper::Run() {
  PolyHandle recorded = Record();
  if (!recorded) return;
  if (PolyPointCount(recorded) >= 3) BuildQDStripPieces(recorded, left_, right_);
  pad_->KillPoly(recorded);
}

TKVPoly TKVPolyStripClipper::Record() const {
  std::vector<std::vector<Point16>> holes;
  for (const TKVPoly& h : area_.holes) holes.push_back(h.points);
  return TKVPoly{ClipAreaToStrip(area_.outline.points, holes, left_, right_)};
}

void TKVPolyStripClipper::Run() const {
  TKVPoly recorded = Record();
  if (recorded.Count() >= 3) BuildTKVStripPieces(recorded, left_, right_);
}

void BuildQDStripPieces(PolyHandle recorded, int16_t left, int16_t right) {
  if (recorded) BuildStripPieces<QDForm>(recorded, left, right);
}

void BuildTKVStripPieces(const TKVPoly& recorded, int16_t left, int16_t right) {
  BuildStripPieces<KVForm>(recorded, left, right);
}

// ---------------------------------------------------------------------------

bool AddStripInterval(std::vector<TStripInterval>& list, TStripInterval interval) {
  if (interval.left > interval.right) return false;
  auto overlaps = [](const TStripInterval& a, const TStripInterval& b) {
    return a.left <= b.right && b.left <= a.right;
  };
  for (size_t k = list.size(); k-- > 0;) {
    if (!overlaps(list[k], interval)) continue;
    list[k].left = std::min(list[k].left, interval.left);
    list[k].right = std::max(list[k].right, interval.right);
    // The widened entry may now reach its neighbours: join them.
    while (k > 0 && overlaps(list[k - 1], list[k])) {
      list[k - 1].left = std::min(list[k - 1].left, list[k].left);
      list[k - 1].right = std::max(list[k - 1].right, list[k].right);
      list.erase(list.begin() + long(k));
      --k;
    }
    while (k + 1 < list.size() && overlaps(list[k], list[k + 1])) {
      list[k].right = std::max(list[k].right, list[k + 1].right);
      list.erase(list.begin() + long(k) + 1);
    }
    return true;
  }
  auto at = std::find_if(list.begin(), list.end(), [&](const TStripInterval& e) { return e.left > interval.left; });
  list.insert(at, interval);
  return true;
}

void SpendVertexBudget(int n) {
  TRedrawContext* ctx = gRedrawContext;
  if (!ctx || !ctx->keepsVertexBudget || ctx->vertexBudget < 0) return;
  if (n < 1 || n > 1500 || ctx->vertexBudget < n) return;
  ctx->vertexBudget -= n;
}

void InvalidateRectInCurrentWindow(const Rect16& r) {
  if (HasCurrentDrawingWindow()) InvalidateDrawingArea(r, 1);
}

std::unique_ptr<TSmallArrayHandler> NewVertexArrayAccess(ObjectHandle h, bool in2D, bool in3D) {
  constexpr uint32_t kCountOffset = 90;
  uint32_t elementSize = 0, headerSize = 0;
  switch (GetNodeType(h)) {
    case kPolyNode:
    case kFreehandNode:
      if (in2D) elementSize = 16, headerSize = 92;
      break;
    case kPolylineNode:
      if (in2D) elementSize = 36, headerSize = 92;
      break;
    case kPoly3DNode:
      if (in3D) elementSize = 24, headerSize = 148;
      break;
    default:
      break;
  }
  if (!elementSize) return nullptr;
  auto view = std::make_unique<TSmallArrayHandler>();
  if (!view->Attach(h, elementSize, headerSize, kCountOffset, false)) return nullptr;
  return view;
}
