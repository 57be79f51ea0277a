// NURBS-kit curves to kernel B-curves and back. Kit curves and pieces are in
// world units, kernel curves in kernel units (KernelEntities.h): the
// conversions scale every coordinate, except while gKernelNoScaling is on;
// the raw form of the way in leaves x and y unscaled (curves in a surface's
// parameter space).
#pragma once

#include "host/nurbs/Kit.h"
#include "model/geometry/NurbsCurvePiece.h"
#include "modeling/kernel/KernelEntities.h"

// A new kernel B-curve owned by the caller; 0 when the kit curve cannot be
// built or leaves the kernel box.
KernelTag KernelBCurveFromKitCurve(const kit::KitCurve& curve, bool raw);
KernelTag KernelBCurveFromNurbsCurvePiece(const NurbsCurvePiece& piece);

// Any kernel curve (line segments of edges, circles, ellipses, B-curves) as
// a kit curve over the curve's interval; false when the tag is no bounded curve.
bool KitCurveFromKernelCurve(KernelTag curve, kit::KitCurve& out);
// The same as a new piece owned by the caller; null on failure.
NurbsCurvePiece* NurbsCurvePieceFromKernelCurve(KernelTag curve);
