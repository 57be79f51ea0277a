// The base of the solid-kernel bridge: scope owners that delete kernel
// entities on every way out of an operation, the rollback mark, the error the
// kernel raises during an operation, conversions between world units and
// kernel units, class tests and small repeated kernel queries.
//
// A world coordinate becomes a kernel coordinate by dividing it by
// (gKernelScaleFactor x 10,000); the kernel's z is the world z. The kernel
// works inside the cube of +-500 kernel units.
#pragma once

#include "host/kernel/Kernel.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using kernel::KernelClass;
using kernel::KernelTag;
using kernel::KernelVector;

// --- Session, errors and scaling ------------------------------------------------

// Raised (through the kernel session's error handler) when the kernel fails
// inside a bridge operation.
class ModelingError : public std::runtime_error {
 public:
  explicit ModelingError(kernel::KernelError code)
      : std::runtime_error("The modelling kernel could not complete the operation."), fCode(code) {}
  kernel::KernelError Code() const { return fCode; }

 private:
  kernel::KernelError fCode;
};

// Starts the kernel session with the bridge's error handler (kernel failures
// raise ModelingError). False when the session cannot start.
bool StartSolidKernelSession();
void StopSolidKernelSession();

// World units per kernel unit are 10,000 x this factor; 1.0 unless a facet
// run asks for the finer unit.
extern double gKernelScaleFactor;
// While true, conversions between kit curves and kernel B-curves pass
// coordinates unscaled.
extern bool gKernelNoScaling;

// One facet run: the scale factor is 0.1 (finer unit) or 1.0 for the length
// of the scope and goes back to its previous value afterwards.
class KernelFacetRun {
 public:
  explicit KernelFacetRun(bool finerUnit);
  ~KernelFacetRun();
  KernelFacetRun(const KernelFacetRun&) = delete;
  KernelFacetRun& operator=(const KernelFacetRun&) = delete;

 private:
  double fSaved;
};

// Coordinates pass unscaled between kit curves and kernel B-curves for the
// length of the scope.
class KernelNoScalingScope {
 public:
  KernelNoScalingScope();
  ~KernelNoScalingScope();
  KernelNoScalingScope(const KernelNoScalingScope&) = delete;
  KernelNoScalingScope& operator=(const KernelNoScalingScope&) = delete;

 private:
  bool fSaved;
};

// Whether rollback marks are made at all (on unless switched off).
extern bool gKernelRollbackEnabled;

// Makes a mark in the current kernel partition when the session runs and
// rollback is enabled; at destruction, when the mark is still set and valid,
// goes back to it and deletes it with the marks after it, so every kernel
// change made inside the scope is undone. Release() keeps the changes.
class KernelRollbackMark {
 public:
  KernelRollbackMark();
  ~KernelRollbackMark();
  KernelRollbackMark(const KernelRollbackMark&) = delete;
  KernelRollbackMark& operator=(const KernelRollbackMark&) = delete;

  void Release();
  int32_t Mark() const { return fMark; }

 private:
  int32_t fMark = 0;
};

// --- Owners ------------------------------------------------------------------------

// Deletes its entity at the end of the scope when the tag is non-zero and
// still names an entity. The stored tag is not cleared.
class KernelEntityHolder {
 public:
  explicit KernelEntityHolder(KernelTag tag = 0) : fTag(tag) {}
  ~KernelEntityHolder();
  KernelEntityHolder(const KernelEntityHolder&) = delete;
  KernelEntityHolder& operator=(const KernelEntityHolder&) = delete;

  KernelTag Tag() const { return fTag; }
  void Set(KernelTag tag) { fTag = tag; }
  // Hands the entity over to the caller: the holder deletes nothing.
  KernelTag Release() {
    const KernelTag t = fTag;
    fTag = 0;
    return t;
  }

 private:
  KernelTag fTag;
};

// Deletes every non-zero, still existing tag of a vector owned elsewhere, in
// order, then empties the vector. A null pointer does nothing.
class KernelEntityListHolder {
 public:
  explicit KernelEntityListHolder(std::vector<KernelTag>* tags) : fTags(tags) {}
  ~KernelEntityListHolder();
  KernelEntityListHolder(const KernelEntityListHolder&) = delete;
  KernelEntityListHolder& operator=(const KernelEntityListHolder&) = delete;

 private:
  std::vector<KernelTag>* fTags;
};

// Deletes an assembly, then its parts in order (sub-assemblies the same way).
class KernelAssemblyHolder {
 public:
  explicit KernelAssemblyHolder(KernelTag assembly) : fTag(assembly) {}
  ~KernelAssemblyHolder();
  KernelAssemblyHolder(const KernelAssemblyHolder&) = delete;
  KernelAssemblyHolder& operator=(const KernelAssemblyHolder&) = delete;

 private:
  KernelTag fTag;
};

class KernelAssemblyListHolder {
 public:
  explicit KernelAssemblyListHolder(std::vector<KernelTag>* assemblies) : fTags(assemblies) {}
  ~KernelAssemblyListHolder();
  KernelAssemblyListHolder(const KernelAssemblyListHolder&) = delete;
  KernelAssemblyListHolder& operator=(const KernelAssemblyListHolder&) = delete;

 private:
  std::vector<KernelTag>* fTags;
};

// --- Units -------------------------------------------------------------------------

WorldPt3& KernelToWorldPoint(double x, double y, double z, WorldPt3& out);
WorldPt& KernelToWorldPt(double x, double y, WorldPt& out);
// Unset (kUnsetCoord) when the tag is no point or vertex.
WorldPt3& KernelPointToWorldPoint(KernelTag point, WorldPt3& out);
WorldPt3& KernelVertexToWorldPoint(KernelTag vertex, WorldPt3& out);
WorldPt& KernelVertexToWorldPt(KernelTag vertex, WorldPt& out);
KernelVector& WorldToKernelPoint(double x, double y, double z, KernelVector& out);
KernelVector& WorldPtToKernelPoint(const WorldPt& pt, KernelVector& out);
// New kernel point entities; 0 when the point is not finite or lies outside
// the kernel box.
KernelTag CreateKernelPointFromWorldPt(const WorldPt& pt);
KernelTag CreateKernelPointFromWorldPoint(const WorldPt3& pt);

bool IsInsideKernelSizeBox(const KernelVector& v);
// Equal within the kernel's linear precision.
bool AreKernelVectorsEqual(const KernelVector& a, const KernelVector& b);

// --- Class tests --------------------------------------------------------------------

bool IsKernelEntityOfClass(KernelTag tag, KernelClass cls);
// The face lies on a B-surface, an offset, swept, spun or blend surface.
bool IsFaceOnCurvedKernelSurface(KernelTag face);
// True when the tag names no entity, or a point or curve that belongs to a
// body (so the caller must not delete it).
bool IsKernelPointOwned(KernelTag point);
bool IsKernelCurveOwned(KernelTag curve);

// --- Topology queries -------------------------------------------------------------

// The edge at a zero-based position of the body's edges; 0 past the end.
KernelTag GetBodyEdgeAt(KernelTag body, int index);
// The first face of the body with more than one loop; 0 when none.
KernelTag FindFaceWithInnerLoops(KernelTag body);
// The first edge of the face bounding only one face; 0 when none.
KernelTag FindLaminarEdgeOfFace(KernelTag face);
// A sphere round a curve, surface or topological entity (kernel units): the
// centre of its box and half the box's diagonal. False for 0 or other entities.
bool GetKernelEntityBoundingSphere(KernelTag tag, KernelVector& centre, double& radius);

// --- Checks and attributes ---------------------------------------------------------

// True when the kernel's checker finds a fault in a body, face, edge or
// geometry entity; false for other entities without checking. The checker
// runs every check it has; the flag bits that choose single checks are kept
// for callers.
bool HasKernelCheckFaults(KernelTag tag, int flags);

// The attribute definition of that name, made (with one string field and the
// one owner class) when missing. False when it can be neither found nor made.
bool FindOrCreateStringAttdef(KernelClass ownerClass, const std::string& name, KernelTag& attdef);
// Puts a string attribute on a body (or assembly), edge or face, making its
// definition on first use (attdef 0 on entry) for that entity's class.
bool AttachStringAttribute(KernelTag entity, const std::string& name, KernelTag& attdef, const std::string& text);
// The first attribute of the definition on the entity reads exactly `text`.
bool HasKernelAttributeString(KernelTag entity, KernelTag attdef, const char* text);
void DeleteKernelAttributes(KernelTag entity, KernelTag attdef);
