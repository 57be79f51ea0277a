// The view record of a window, layer or viewport, the current window's copy
// of it with savers that put it back at scope end, and the projection of
// view-space points into the 2D view plane.
//
// Self-contained (inline only), so that the object model can read views
// without linking the drawing engine.
#pragma once

#include "model/geometry/Transform.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

// Projection kinds.
enum : int16_t {
  kProjectionOrthogonal = 0,
  kProjectionPerspective = 1,
  kProjectionObliqueFull45 = 2,
  kProjectionObliqueFull30 = 3,
  kProjectionObliqueHalf45 = 4,
  kProjectionObliqueHalf30 = 5,
  kProjectionTopPlan = 6,
};

// 148 bytes, stored in layers, saved views and viewports. The fields after
// the two 16-bit values sit at offsets that are not multiples of 8: they are
// read and written by value (the rectangle through ViewRect and SetViewRect),
// never referred to in place. A record kept inside another record is copied
// out before use.
#pragma pack(push, 2)
struct ViewSettingsRecord {
  TransformMatrix fViewMatrix;      // 0
  int16_t fProjection;              // 96
  int16_t fRenderMode;              // 98
  double fPerspectiveDistance;      // 100: eye distance on the view z axis
  double fNearZ;                    // 108: view-space z a point must stay below in perspective
  double fViewTop;                  // 116: rectangle that perspective results must fall in
  double fViewLeft;                 // 124
  double fViewBottom;               // 132
  double fViewRight;                // 140

  ViewSettingsRecord()
      : fProjection(kProjectionTopPlan), fRenderMode(0), fPerspectiveDistance(0), fNearZ(0) {
    SetViewRect(WorldRect());
  }

  WorldRect ViewRect() const { return WorldRect(fViewTop, fViewLeft, fViewBottom, fViewRight); }
  void SetViewRect(const WorldRect& r) {
    fViewTop = r.top;
    fViewLeft = r.left;
    fViewBottom = r.bottom;
    fViewRight = r.right;
  }
};
#pragma pack(pop)
static_assert(sizeof(ViewSettingsRecord) == 148);
static_assert(offsetof(ViewSettingsRecord, fProjection) == 96);
static_assert(offsetof(ViewSettingsRecord, fRenderMode) == 98);
static_assert(offsetof(ViewSettingsRecord, fPerspectiveDistance) == 100);
static_assert(offsetof(ViewSettingsRecord, fNearZ) == 108);
static_assert(offsetof(ViewSettingsRecord, fViewTop) == 116);
static_assert(offsetof(ViewSettingsRecord, fViewRight) == 140);

// The view record of the current document window.
inline ViewSettingsRecord gCurrentViewSettings;

// Keeps the current view settings and puts them back at scope end.
class TViewSettingsSaver {
 public:
  TViewSettingsSaver() : fSaved(gCurrentViewSettings) {}
  ~TViewSettingsSaver() { gCurrentViewSettings = fSaved; }
  TViewSettingsSaver(const TViewSettingsSaver&) = delete;
  TViewSettingsSaver& operator=(const TViewSettingsSaver&) = delete;
  const ViewSettingsRecord& Saved() const { return fSaved; }

 private:
  ViewSettingsRecord fSaved;
};

// Keeps the current view matrix alone and puts it back at scope end.
class TViewMatrixSaver {
 public:
  TViewMatrixSaver() : fSaved(gCurrentViewSettings.fViewMatrix) {}
  ~TViewMatrixSaver() { gCurrentViewSettings.fViewMatrix = fSaved; }
  TViewMatrixSaver(const TViewMatrixSaver&) = delete;
  TViewMatrixSaver& operator=(const TViewMatrixSaver&) = delete;

 private:
  TransformMatrix fSaved;
};

// Sets the current projection kind for a scope.
class TProjectionKindSaver {
 public:
  explicit TProjectionKindSaver(int16_t kind) : fSaved(gCurrentViewSettings.fProjection) {
    gCurrentViewSettings.fProjection = kind;
  }
  ~TProjectionKindSaver() { gCurrentViewSettings.fProjection = fSaved; }
  TProjectionKindSaver(const TProjectionKindSaver&) = delete;
  TProjectionKindSaver& operator=(const TProjectionKindSaver&) = delete;

 private:
  int16_t fSaved;
};

// Perspective with eye distance d: x and y scaled by 1 / (1 - z / d); a point
// at the eye (z equal to d within the coordinate tolerance) goes to (0, 0).
inline void ProjectPointPerspective(WorldPt& out, const WorldPt3& p, double d) {
  if (!DoublesDiffer(p.z, d)) {
    out.Set(0, 0);
    return;
  }
  const double c = 1.0 / (1.0 - p.z / d);
  out.Set(c * p.x, c * p.y);
}

// The 2D projection of a view-space point by the view's projection kind:
// perspective for kind 1, the oblique kinds shift x and y by multiples of z,
// every other kind takes x and y.
inline void ProjectPointByKind(WorldPt& out, const WorldPt3& p, const ViewSettingsRecord& view) {
  // Sines of whole degrees, as the oblique projections have always used them.
  static const double kSin30 = std::sin(30 * std::numbers::pi / 180);
  static const double kSin45 = std::sin(45 * std::numbers::pi / 180);
  static const double kSin60 = std::sin(60 * std::numbers::pi / 180);
  switch (view.fProjection) {
    case kProjectionPerspective:
      ProjectPointPerspective(out, p, view.fPerspectiveDistance);
      break;
    case kProjectionObliqueFull45:
      out.Set(p.x - kSin45 * p.z, p.y - kSin45 * p.z);
      break;
    case kProjectionObliqueFull30:
      out.Set(p.x - kSin60 * p.z, p.y - kSin30 * p.z);
      break;
    case kProjectionObliqueHalf45:
      out.Set(p.x - 0.5 * kSin45 * p.z, p.y - 0.5 * kSin45 * p.z);
      break;
    case kProjectionObliqueHalf30:
      out.Set(p.x - 0.5 * kSin60 * p.z, p.y - 0.5 * kSin30 * p.z);
      break;
    default:
      out.Set(p.x, p.y);
      break;
  }
}
