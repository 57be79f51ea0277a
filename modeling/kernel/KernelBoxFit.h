// Fitting 2D objects into the solid kernel's box before they become sheet
// bodies, and putting them back afterwards. A drawing larger than the box is
// scaled about the origin to half the box's side; one that does not lie
// inside the box is then moved so that the centre of its bounds lies at the
// origin. Objects already inside are left exactly where they are.
//
// Apply and Restore are a pair on one record with the list alive in between;
// results appended to the list meanwhile are restored with the operands.
// Restore runs on every way out of the operation (KernelBoxFitScope).
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <vector>

struct TKernelBoxFit {
  std::vector<ObjectHandle>* objects = nullptr;
  // The move applied after scaling; 1e100 in both coordinates until computed.
  WorldPt offset{1e100, 1e100};
  // Applied first; 1.0 until computed.
  double scale = 1.0;

  // Computes the fit of the list's objects and applies it. A null list only
  // marks the offset as not computed (Restore then does nothing).
  TKernelBoxFit& Apply(std::vector<ObjectHandle>* list);
  // The scale and offset for the united stored bounds of the objects.
  void Compute();
  // Moves by minus the offset, scales by 1 / scale and invalidates every
  // object of the list, then empties the list.
  void Restore();
};

// Restores the fit when it goes out of scope.
class KernelBoxFitScope {
 public:
  explicit KernelBoxFitScope(std::vector<ObjectHandle>* list) { fFit.Apply(list); }
  ~KernelBoxFitScope() { fFit.Restore(); }
  KernelBoxFitScope(const KernelBoxFitScope&) = delete;
  KernelBoxFitScope& operator=(const KernelBoxFitScope&) = delete;
  const TKernelBoxFit& Fit() const { return fFit; }

 private:
  TKernelBoxFit fFit;
};
