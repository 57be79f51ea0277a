#include "modeling/kernel/KernelEntities.h"

#include <cmath>

using namespace kernel;

double gKernelScaleFactor = 1.0;
bool gKernelNoScaling = false;
bool gKernelRollbackEnabled = true;

namespace {

void ThrowModelingError(KernelError code) { throw ModelingError(code); }

double WorldPerKernel() { return 1000.0 * 10.0 * gKernelScaleFactor; }

// Assemblies hold bodies and assemblies; a damaged chain is not followed
// deeper than this.
constexpr int kMaxAssemblyDepth = 64;

void ReleaseAssembly(KernelTag assembly, int depth) {
  if (assembly == 0 || !IsKernelEntity(assembly) || depth > kMaxAssemblyDepth) return;
  std::vector<KernelTag> parts;
  AskKernelAssemblyParts(assembly, &parts);
  DeleteKernelEntity(assembly);
  for (KernelTag part : parts) {
    if (part == 0 || !IsKernelEntity(part)) continue;
    if (IsKernelEntityOfClass(part, KernelClass::kAssembly)) ReleaseAssembly(part, depth + 1);
    else DeleteKernelEntity(part);
  }
}

}  // namespace

bool StartSolidKernelSession() {
  if (StartKernelSession() != KernelError::kOk) return false;
  SetKernelErrorHandler(ThrowModelingError);
  return true;
}

void StopSolidKernelSession() {
  SetKernelErrorHandler(nullptr);
  StopKernelSession();
}

KernelFacetRun::KernelFacetRun(bool finerUnit) : fSaved(gKernelScaleFactor) {
  gKernelScaleFactor = finerUnit ? 0.1 : 1.0;
}
KernelFacetRun::~KernelFacetRun() { gKernelScaleFactor = fSaved; }

KernelNoScalingScope::KernelNoScalingScope() : fSaved(gKernelNoScaling) { gKernelNoScaling = true; }
KernelNoScalingScope::~KernelNoScalingScope() { gKernelNoScaling = fSaved; }

KernelRollbackMark::KernelRollbackMark() {
  if (!gKernelRollbackEnabled || !IsKernelSessionRunning()) return;
  int32_t mark = 0;
  if (MakeKernelMark(CurrentKernelPartition(), &mark) == KernelError::kOk) fMark = mark;
}

KernelRollbackMark::~KernelRollbackMark() {
  if (fMark == 0 || !IsKernelMark(fMark)) return;
  GotoKernelMark(fMark);
  DeleteKernelMarksFrom(fMark);
}

void KernelRollbackMark::Release() {
  if (fMark != 0 && IsKernelMark(fMark)) DeleteKernelMarksFrom(fMark);
  fMark = 0;
}

KernelEntityHolder::~KernelEntityHolder() {
  if (fTag != 0 && IsKernelEntity(fTag)) DeleteKernelEntity(fTag);
}

KernelEntityListHolder::~KernelEntityListHolder() {
  if (!fTags) return;
  for (KernelTag tag : *fTags)
    if (tag != 0 && IsKernelEntity(tag)) DeleteKernelEntity(tag);
  fTags->clear();
}

KernelAssemblyHolder::~KernelAssemblyHolder() { ReleaseAssembly(fTag, 0); }

KernelAssemblyListHolder::~KernelAssemblyListHolder() {
  if (!fTags) return;
  for (KernelTag tag : *fTags) ReleaseAssembly(tag, 0);
  fTags->clear();
}

// --- Units -------------------------------------------------------------------------

WorldPt3& KernelToWorldPoint(double x, double y, double z, WorldPt3& out) {
  const double f = WorldPerKernel();
  out.Set(x * f, y * f, z * f);
  return out;
}

WorldPt& KernelToWorldPt(double x, double y, WorldPt& out) {
  const double f = WorldPerKernel();
  out.Set(x * f, y * f);
  return out;
}

WorldPt3& KernelPointToWorldPoint(KernelTag point, WorldPt3& out) {
  KernelVector v;
  if (AskKernelPoint(point, &v) != KernelError::kOk) {
    out = WorldPt3();
    return out;
  }
  return KernelToWorldPoint(v.x, v.y, v.z, out);
}

WorldPt3& KernelVertexToWorldPoint(KernelTag vertex, WorldPt3& out) {
  KernelVector v;
  if (AskKernelVertexPoint(vertex, &v) != KernelError::kOk) {
    out = WorldPt3();
    return out;
  }
  return KernelToWorldPoint(v.x, v.y, v.z, out);
}

WorldPt& KernelVertexToWorldPt(KernelTag vertex, WorldPt& out) {
  WorldPt3 p;
  KernelVertexToWorldPoint(vertex, p);
  out.Set(p.x, p.y);
  return out;
}

KernelVector& WorldToKernelPoint(double x, double y, double z, KernelVector& out) {
  const double d = gKernelScaleFactor * 10000.0;
  out = KernelVector{x / d, y / d, z / d};
  return out;
}

KernelVector& WorldPtToKernelPoint(const WorldPt& pt, KernelVector& out) {
  return WorldToKernelPoint(pt.x, pt.y, 0.0, out);
}

KernelTag CreateKernelPointFromWorldPt(const WorldPt& pt) {
  KernelVector v;
  KernelTag tag = 0;
  CreateKernelPoint(WorldPtToKernelPoint(pt, v), &tag);
  return tag;
}

KernelTag CreateKernelPointFromWorldPoint(const WorldPt3& pt) {
  KernelVector v;
  KernelTag tag = 0;
  CreateKernelPoint(WorldToKernelPoint(pt.x, pt.y, pt.z, v), &tag);
  return tag;
}

bool IsInsideKernelSizeBox(const KernelVector& v) {
  return std::fabs(v.x) <= 500.0 && std::fabs(v.y) <= 500.0 && std::fabs(v.z) <= 500.0;
}

bool AreKernelVectorsEqual(const KernelVector& a, const KernelVector& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= KernelLinearPrecision();
}

// --- Class tests --------------------------------------------------------------------

bool IsKernelEntityOfClass(KernelTag tag, KernelClass cls) {
  KernelClass actual;
  if (AskKernelClass(tag, &actual) != KernelError::kOk) return false;
  return IsKernelSubclass(actual, cls);
}

bool IsFaceOnCurvedKernelSurface(KernelTag face) {
  KernelTag surface = 0;
  bool reversed = false;
  if (AskKernelFaceSurface(face, &surface, &reversed) != KernelError::kOk || surface == 0) return false;
  for (KernelClass c : {KernelClass::kBSurface, KernelClass::kSpunSurface, KernelClass::kBlendSurface,
                        KernelClass::kSweptSurface, KernelClass::kOffsetSurface})
    if (IsKernelEntityOfClass(surface, c)) return true;
  return false;
}

namespace {
bool IsGeometryOwned(KernelTag geometry) {
  if (!IsKernelEntity(geometry)) return true;
  KernelTag body = 0;
  return AskKernelGeometryOwner(geometry, &body) == KernelError::kOk && body != 0;
}
}  // namespace

bool IsKernelPointOwned(KernelTag point) { return IsGeometryOwned(point); }
bool IsKernelCurveOwned(KernelTag curve) { return IsGeometryOwned(curve); }

// --- Topology queries -------------------------------------------------------------

KernelTag GetBodyEdgeAt(KernelTag body, int index) {
  std::vector<KernelTag> edges;
  if (index < 0 || AskKernelBodyEdges(body, &edges) != KernelError::kOk) return 0;
  return static_cast<size_t>(index) < edges.size() ? edges[index] : 0;
}

KernelTag FindFaceWithInnerLoops(KernelTag body) {
  std::vector<KernelTag> faces;
  if (AskKernelBodyFaces(body, &faces) != KernelError::kOk) return 0;
  for (KernelTag face : faces) {
    std::vector<KernelTag> loops;
    if (AskKernelFaceLoops(face, &loops) == KernelError::kOk && loops.size() > 1) return face;
  }
  return 0;
}

KernelTag FindLaminarEdgeOfFace(KernelTag face) {
  std::vector<KernelTag> edges;
  if (AskKernelFaceEdges(face, &edges) != KernelError::kOk) return 0;
  for (KernelTag edge : edges) {
    std::vector<KernelTag> fins;
    if (AskKernelEdgeFins(edge, &fins) == KernelError::kOk && fins.size() < 2) return edge;
  }
  return 0;
}

bool GetKernelEntityBoundingSphere(KernelTag tag, KernelVector& centre, double& radius) {
  if (tag == 0) return false;
  if (!IsKernelEntityOfClass(tag, KernelClass::kCurve) && !IsKernelEntityOfClass(tag, KernelClass::kSurface) &&
      !IsKernelEntityOfClass(tag, KernelClass::kTopology))
    return false;
  kernel::KernelBox box;
  if (FindKernelBox(tag, &box) != KernelError::kOk) return false;
  centre = KernelVector{(box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2, (box.low.z + box.high.z) / 2};
  const double hx = (box.high.x - box.low.x) / 2, hy = (box.high.y - box.low.y) / 2,
               hz = (box.high.z - box.low.z) / 2;
  radius = std::sqrt(hx * hx + hy * hy + hz * hz);
  return true;
}

// --- Checks and attributes ---------------------------------------------------------

bool HasKernelCheckFaults(KernelTag tag, int /*flags*/) {
  if (!IsKernelEntityOfClass(tag, KernelClass::kBody) && !IsKernelEntityOfClass(tag, KernelClass::kFace) &&
      !IsKernelEntityOfClass(tag, KernelClass::kEdge) && !IsKernelEntityOfClass(tag, KernelClass::kGeometry))
    return false;
  int faults = 0;
  return CheckKernelEntity(tag, &faults) == KernelError::kOk && faults > 0;
}

bool FindOrCreateStringAttdef(KernelClass ownerClass, const std::string& name, KernelTag& attdef) {
  attdef = 0;
  if (FindKernelAttribDef(name, &attdef) == KernelError::kOk) return true;
  return CreateKernelAttribDef(name, {ownerClass}, &attdef) == KernelError::kOk;
}

bool AttachStringAttribute(KernelTag entity, const std::string& name, KernelTag& attdef, const std::string& text) {
  KernelClass owner = KernelClass::kFace;
  if (IsKernelEntityOfClass(entity, KernelClass::kPart)) owner = KernelClass::kPart;
  else if (IsKernelEntityOfClass(entity, KernelClass::kEdge)) owner = KernelClass::kEdge;
  if (!FindOrCreateStringAttdef(owner, name, attdef)) return false;
  return AddKernelStringAttrib(entity, attdef, text) == KernelError::kOk;
}

bool HasKernelAttributeString(KernelTag entity, KernelTag attdef, const char* text) {
  if (!text) return false;
  std::vector<std::string> texts;
  if (AskKernelStringAttribs(entity, attdef, &texts) != KernelError::kOk || texts.empty()) return false;
  return texts.front() == text;
}

void DeleteKernelAttributes(KernelTag entity, KernelTag attdef) { DeleteKernelAttribs(entity, attdef); }
