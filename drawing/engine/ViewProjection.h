// View projection, the standard views and the matrix operations the view
// code shares. Matrices are TransformMatrix (three rotation rows and a
// translation row; a point p maps to p R + t); views are ViewSettingsRecord.
// The projections run for every vertex drawn in a 3D view: they allocate
// nothing.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// A view-space point by the view's projection (0 and 6 take x and y).
void ProjectViewSpacePoint(WorldPt& out, const WorldPt3& p, const ViewSettingsRecord& view);
// Perspective alone: x and y scaled by 1 / (1 - z / d), (0, 0) at the eye.
void ProjectPerspective(WorldPt& out, const WorldPt3& p, double d);
// A model point through the view's matrix and projection. Perspective: false
// unless the point lies in front of the near limit and its projection falls
// in the view's clip rectangle (out then holds the unprojected x and y).
bool ProjectPoint3DWithView(const WorldPt3& p, WorldPt& out, const ViewSettingsRecord& view);
// The same for a point already in view space.
bool ProjectViewPoint3DWithView(const WorldPt3& v, WorldPt& out, const ViewSettingsRecord& view);
bool ProjectViewPoint3DToView(const WorldPt3& v, WorldPt& out);
// ProjectViewSpacePoint and ProjectPerspective with the current view record.
void ProjectViewSpacePointCurrent(WorldPt& out, const WorldPt3& p);
void ProjectPerspectiveCurrent(WorldPt& out, const WorldPt3& p);
// The world clip of the current view: the rectangle of the view plane that a
// perspective view shows (its crop). False for other projections and for an
// empty rectangle.
bool GetViewWorldClipRect(WorldRect* out);

// Standard views, codes 3 to 16: front, back, left, right, top, bottom and
// the eight octant views. False, with the zero matrix, for other codes.
bool GetStandardViewMatrix(TransformMatrix& out, int code);
// The code of the first standard view with the same axes; otherwise 7 for
// m22 exactly 1 (a top view, maybe turned in plan), 8 for -1, else 0.
int IdentifyStandardView(const TransformMatrix& m);

// The three row pairs have dot products of 1 (relative 1e-6).
bool SameAxes(const TransformMatrix& a, const TransformMatrix& b);
// All twelve elements nearly equal.
bool IsSameMatrix(const TransformMatrix& a, const TransformMatrix& b);
bool IsUnitVectorPair(const WorldPt3& a, const WorldPt3& b);
// Which model axis points at the viewer: 1 +x, 2 -x, 3 +y, 4 -y, 5 +z, 6 -z,
// 0 none.
int ClassifyViewAxis(const TransformMatrix& m);
// Every rotation element is 0 or +-1 (relative 1e-6).
bool IsAxisAlignedRotation(const TransformMatrix& m);
// (row0 . v, row1 . v, row2 . v).
void MatrixRowsTimesVector(WorldPt3& out, const TransformMatrix& m, const WorldPt3& v);
bool IsLeftHandedMatrix(const TransformMatrix& m);
bool IsLeftHandedTriple(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c);
// atan(y / x) put into its quadrant; x = 0 gives pi/2 for y > 0, else -pi/2.
double Atan2Safe(double y, double x);
// Rotation angles about x, y and z in degrees; a mirrored matrix has the
// chosen row (1 x, 2 y, 3 z) negated first.
void GetRotationAngles(const TransformMatrix& m, int mirrorRow, double angles[3], bool* mirrored);
// All three angles with the z row taken as the mirror row.
void GetRotationAnglesXYZ(const TransformMatrix& m, double angles[3], bool* mirrored);
// The z angle alone, mirrored matrices read with the y row (or the x row)
// negated.
double GetZRotationAngle(const TransformMatrix& m);
double GetZRotationAngleMirrorX(const TransformMatrix& m);

// The rotation by `degrees` about the axis through the origin (the identity
// for a zero axis).
void MakeAxisRotation(TransformMatrix& out, const WorldPt3& axis, double degrees);
// The identity with s on the diagonal.
void MakeUniformScale(TransformMatrix& out, double s);
// B A B^-1 in application order: apply B, then A, then B's full inverse.
void ConjugateTransform(const TransformMatrix& a, const TransformMatrix& b, TransformMatrix& out);
// Rebuilds the rotation rows by cross products, keeping the direction of
// row `keep` (1 x, 2 y, 3 z).
void OrthonormalizeMatrix(TransformMatrix& m, int keep);
// The matrix turned about its own origin until its z row is vertical.
void LevelTransform(TransformMatrix& out, const TransformMatrix& m);
// The camera of a view: the view's inverse with its translation replaced by
// the eye (0, 0, d) of view space (d the current perspective distance)
// mapped back; CameraToViewMatrix is the opposite.
void MakeCameraMatrix(TransformMatrix& out, const TransformMatrix& view);
void CameraToViewMatrix(TransformMatrix& m);

// A plane or line as a point and a direction (the plane's normal).
struct TPointDirection {
  WorldPt3 point;
  WorldPt3 direction;
};
// Where the line meets the plane. A parallel line gives its own point (false
// with forwardOnly); with forwardOnly a meeting at or behind the line's point
// is false.
bool IntersectLinePlane(const TPointDirection& plane, const TPointDirection& line, WorldPt3& out, bool forwardOnly);
// IntersectLinePlane on copies of the two records; out is written only on
// success.
bool IntersectPlaneLineRecords(const TPointDirection& plane, const TPointDirection& line, WorldPt3& out,
                               bool forwardOnly);
// The point of line 1 closest to line 2; false when the directions are
// parallel (|d1 . d2| equals 1 within relative 1e-6).
bool ClosestPointLineToLine(const TPointDirection& line1, const TPointDirection& line2, WorldPt3& out);
// A copy of a line or plane record; a null source leaves the target unset
// (1e100 everywhere).
void CopyLineRecord(TPointDirection& out, const TPointDirection* in);
// The ray from `origin` along `direction` meets the plane at parameter t;
// false only when the denominator is exactly 0.
bool IntersectRayPlaneExact(const WorldPt3& origin, const WorldPt3& direction, const TPointDirection& plane, double& t,
                            WorldPt3& out);

// (top, left, bottom, right) = (max y, min x, min y, max x) of the cube's
// transformed corners; an empty cube gives the empty rectangle.
void TransformCubeToRect(WorldRect& out, const WorldCube& cube, const TransformMatrix& m);
// The rectangle around the cube's eight corners taken into view space and
// projected with the view's projection.
void ProjectCubeToViewRect(WorldRect& out, const WorldCube& cube, const ViewSettingsRecord& view);
// TransformCubeToRect through a then b.
void TransformCubeToRect2(WorldRect& out, const WorldCube& cube, const TransformMatrix& a, const TransformMatrix& b);
// The matrix applied to the cube first.
void ProjectCubeToViewRectTransformed(WorldRect& out, const WorldCube& cube, const TransformMatrix& m,
                                      const ViewSettingsRecord& view);
// Perspective: ProjectCubeToViewRect; any other: TransformCubeToRect with the
// view matrix.
void ProjectCubeToViewRectAny(WorldRect& out, const WorldCube& cube, const ViewSettingsRecord& view);
// The same three with the current view record.
void ProjectCubeToCurrentViewRect(WorldRect& out, const WorldCube& cube);
void ProjectCubeToCurrentViewRectTransformed(WorldRect& out, const WorldCube& cube, const TransformMatrix& m);
void TransformCubeToCurrentViewRect(WorldRect& out, const WorldCube& cube);
// The bounds of the rectangle's corners under the matrix's 2D part; an empty
// rectangle stays empty.
void TransformRectCornersBounds(WorldRect& out, const TransformMatrix& m, const WorldRect& rect);

// The symbol definition that file conversion or a symbol type change is
// working on (null when none).
ObjectHandle GetProcessedSymbolDefinition();
void SetProcessedSymbolDefinition(ObjectHandle definition);
