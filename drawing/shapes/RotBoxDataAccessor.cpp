#include "drawing/shapes/RotBoxDataAccessor.h"

#include "model/geometry/SegmentDrawing.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "tools/snapping/SmartCursor.h"

#include <cmath>
#include <memory>

namespace {

constexpr int16_t kRotateCursor = 900;
constexpr int16_t kResizeCursor = 107;

bool IsEdgeHandle(int16_t h) { return h >= 5 && h <= 8; }

double AngleOfVector2D(const WorldPt& v) { return std::atan2(v.y, v.x) * 57.29577951308232; }

// A factor that cannot be formed, or would squash the box, leaves it alone.
double AxisFactor(double num, double den) {
  if (NearlyEqualWithTolerance(den, 0, 1e-7)) return 1;
  const double f = num / den;
  return NearlyEqualWithTolerance(f, 0, 1e-7) ? 1 : f;
}

struct TypedValues {
  bool hasWidth = false, hasHeight = false, hasAngle = false, hasPageWidth = false;
  double width = 0, height = 0, angle = 0, pageWidth = 0;
};

TypedValues ReadTypedValues(const RotBoxFieldValues* values) {
  TypedValues t;
  if (!values) return t;
  for (int i = 0; i < values->Count(); ++i) {
    double v = 0;
    if (!values->Value(i, &v)) continue;
    switch (values->FieldId(i)) {
      case 1: t.hasWidth = true, t.width = v; break;
      case 2: t.hasHeight = true, t.height = v; break;
      case 3: t.hasAngle = true, t.angle = v; break;
      case 4: t.hasPageWidth = true, t.pageWidth = v; break;
      default: break;
    }
  }
  return t;
}

// Moves the origin by d along the local axis rows: dX along x, dY along y.
void MoveOriginAlongAxes(TransformMatrix& t, double dX, double dY) {
  double* m = t.m;
  m[9] += dY * m[3] + dX * m[0];
  m[10] += dY * m[4] + dX * m[1];
}

}  // namespace

WorldRect RectangleRuleLocalBounds(const RotBoxData& box) {
  if (box.height > 0) return WorldRect(box.height, 0, 0, box.width);
  return WorldRect(0, 0, box.height, box.width);
}

void GetRotBoxQuad(const RotBoxData& box, const WorldRect& local, WorldQuad* out) {
  if (out) TransformRectToQuad(box.transform, local, *out);
}

void GetRotBoxBounds(const RotBoxData& box, const WorldRect& local, WorldRect* out) {
  if (!out) return;
  WorldQuad q;
  q.SetEmpty();
  TransformRectToQuad(box.transform, local, q);
  WorldRect r;
  if (!local.IsEmpty())
    for (const WorldPt& c : q.corner) r.UniteWithPoint(c);
  *out = r;
}

int16_t GetHandleCursorId(int16_t handle, int edgeMode, int cornerMode) {
  if (IsEdgeHandle(handle)) return edgeMode == 1 || edgeMode == 2 ? kRotateCursor : kResizeCursor;
  return cornerMode == 2 ? kRotateCursor : kResizeCursor;
}

void TRotBoxDataAccessor::ReshapeByHandle(RotBoxData& box, const WorldPt& anchor, const WorldPt& start,
                                          const WorldPt& current, int16_t handle, int edgeMode, int cornerMode,
                                          const RotBoxFieldValues* values) {
  const TypedValues typed = ReadTypedValues(values);
  const bool edge = IsEdgeHandle(handle);
  bool rotate = false;
  WorldPt target = current;
  if (edge) {
    rotate = edgeMode == 1 || edgeMode == 2;
  } else if (cornerMode == 2) {
    rotate = true;
  } else if (cornerMode == 1) {
    // Proportional: the current point projected on the diagonal.
    WorldPt u = start - anchor;
    u.Normalize();
    const WorldPt d = current - anchor;
    target = anchor + u * (d.x * u.x + d.y * u.y);
  }
  if (!rotate) {
    WorldPt a, s, t;
    InverseTransformPoint2D(anchor, box.transform, a);
    InverseTransformPoint2D(start, box.transform, s);
    InverseTransformPoint2D(target, box.transform, t);
    double fy = AxisFactor(t.y - a.y, s.y - a.y);
    double fx = AxisFactor(t.x - a.x, s.x - a.x);
    if (typed.hasHeight) fy = box.height != 0 ? typed.height / box.height : 1;
    if (typed.hasWidth) fx = box.width != 0 ? typed.width / box.width : 1;
    if (typed.hasPageWidth) fx = fy = box.width != 0 ? typed.pageWidth / (box.width / 25.4) : 1;
    if (handle == 5 || handle == 8) fx = 1;
    if (handle == 6 || handle == 7) fy = 1;
    box.width *= std::fabs(fx);
    box.height *= std::fabs(fy);
    // A drag across the anchor mirrors the box about it instead of giving it
    // a negative size.
    if (fx < 0) {
      TransformMatrix mirror;
      MakeMirrorThroughPoint(2, a, mirror);
      MultiplyTransforms(box.transform, mirror, TransformMatrix(box.transform));
    }
    if (fy < 0) {
      TransformMatrix mirror;
      MakeMirrorThroughPoint(1, a, mirror);
      MultiplyTransforms(box.transform, mirror, TransformMatrix(box.transform));
    }
    MoveOriginAlongAxes(box.transform, a.x * (1 - std::fabs(fx)), a.y * (1 - std::fabs(fy)));
    return;
  }
  double angle;
  if (typed.hasAngle) {
    angle = typed.angle - AngleOfVector2D(WorldPt(box.transform.m[0], box.transform.m[1]));
  } else {
    angle = AngleOfVector2D(current - anchor) - AngleOfVector2D(start - anchor);
  }
  TransformMatrix rotation;
  MakeRotationAboutAxis(3, angle, WorldPt3(anchor.x, anchor.y, 0), rotation);
  MultiplyTransforms(box.transform, TransformMatrix(box.transform), rotation);
  if (!edge || edgeMode != 2) return;
  double r;
  const double startLength = WorldPtDistance(start, anchor);
  if ((handle == 5 || handle == 8) && typed.hasHeight) {
    r = box.height != 0 ? typed.height / box.height : 0;
  } else if ((handle == 6 || handle == 7) && typed.hasWidth) {
    r = box.width != 0 ? typed.width / box.width : 0;
  } else {
    r = startLength != 0 ? WorldPtDistance(current, anchor) / startLength : 0;
  }
  if (r == 0) r = 1;
  WorldPt a;
  InverseTransformPoint2D(anchor, box.transform, a);
  if (handle == 5 || handle == 8) {
    box.height *= r;
    MoveOriginAlongAxes(box.transform, 0, a.y * (1 - r));
  } else {
    box.width *= r;
    MoveOriginAlongAxes(box.transform, a.x * (1 - r), 0);
  }
}

bool TRotBoxDataAccessor::ApplyHandleDrag(const WorldPt& anchor, const WorldPt& start, const WorldPt& current,
                                          int16_t handle, int edgeMode, int cornerMode,
                                          const RotBoxFieldValues* values) {
  RotBoxData box;
  if (!GetRotBoxData(box)) return false;
  ReshapeByHandle(box, anchor, start, current, handle, edgeMode, cornerMode, values);
  return SetRotBoxData(box);
}

void TRotBoxDataAccessor::TrackHandle(const WorldPt& anchor, const WorldPt& start, const WorldPt& current,
                                      int16_t handle, int edgeMode, int cornerMode, const RotBoxFieldValues* values,
                                      WorldQuad* outQuad) {
  RotBoxData box;
  if (!GetRotBoxData(box)) return;
  ReshapeByHandle(box, anchor, start, current, handle, edgeMode, cornerMode, values);
  WorldQuad q;
  q.SetEmpty();
  GetRotBoxQuad(box, GetLocalBounds(box), &q);
  if (outQuad) *outQuad = q;
  SetToolCursor(GetHandleCursorId(handle, edgeMode, cornerMode));
}

void TRotBoxDataAccessor::DrawFeedbackQuad(const WorldQuad& quad) {
  const WorldPt* c = quad.corner;
  DrawSegment2DCallback(c[0], c[1], nullptr);
  DrawSegment2DCallback(c[1], c[3], nullptr);
  DrawSegment2DCallback(c[3], c[2], nullptr);
  DrawSegment2DCallback(c[2], c[0], nullptr);
}

TRotBoxAccessorMakers& RotBoxAccessorMakers() {
  static TRotBoxAccessorMakers makers;
  return makers;
}

TRotBoxDataAccessor* CreateImageFillRotBoxDataAccessor(ObjectHandle object) {
  auto make = RotBoxAccessorMakers().imageFill;
  return make ? make(object) : nullptr;
}

TRotBoxDataAccessor* CreateRotBoxDataAccessor(ObjectHandle object, int16_t handle) {
  const int type = GetNodeType(object);
  if (type >= 0 && type < 128)
    if (auto make = RotBoxAccessorMakers().byType[type]) return make(object, handle);
  TGraphicObjectHandler* handler = CreateGraphicObjectHandler(object);
  if (!handler) return nullptr;
  if (auto* accessor = dynamic_cast<TRotBoxDataAccessor*>(handler)) return accessor;
  delete handler;
  return nullptr;
}
