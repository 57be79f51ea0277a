#include "host/kernel/Kernel.h"

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLib.hxx>
#include <TopoDS_Builder.hxx>
#include <Bnd_Box.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_map>

namespace kernel {

namespace {

constexpr double kBoxHalfSize = 500.0;
constexpr double kPrecision = 1e-5;

// What a sub-topology or geometry record of a body stands for.
enum class Role : uint8_t { kOwn, kTopology, kEdgeCurve, kFaceSurface };

struct Attrib {
  TopoDS_Shape sub;  // null: the body itself
  KernelTag attdef = 0;
  std::string text;
};

struct Entity {
  KernelClass cls = KernelClass::kNone;
  // Geometry of its own, or a body's edge curve or face surface.
  gp_Pnt point;
  Handle(Geom_Curve) curve;
  Handle(Geom_Surface) surface;
  // A body: its shape, the attributes of it and its faces and edges, and the
  // tags handed out for its parts.
  TopoDS_Shape shape;
  std::vector<Attrib> attribs;
  std::vector<KernelTag> subs;
  // A part of a body: the body, the sub-shape (oriented, for a fin) and, for
  // loops and fins, the face.
  Role role = Role::kOwn;
  KernelTag owner = 0;
  TopoDS_Shape sub;
  TopoDS_Shape face;
  // An assembly.
  std::vector<KernelTag> parts;
};

using EntityMap = std::unordered_map<KernelTag, Entity>;

struct Mark {
  int32_t id = 0;
  EntityMap snapshot;
};

struct Partition {
  EntityMap entities;
  std::vector<Mark> marks;
};

struct AttribDef {
  std::string name;
  std::vector<KernelClass> owners;
};

struct Session {
  bool running = false;
  bool general = false;
  int failNext = 0;
  int failSkip = 0;
  KernelErrorHandler handler = nullptr;
  int32_t nextPartition = 1;
  int32_t nextMark = 1;
  int32_t current = 0;
  std::map<int32_t, Partition> partitions;
  std::unordered_map<KernelTag, int32_t> home;  // tag -> partition
  std::map<KernelTag, AttribDef> attdefs;
};

// Tags keep growing across sessions, so a tag from a stopped session stays stale.
KernelTag gNextTag = 1;

Session& S() {
  static Session s;
  return s;
}

KernelError Report(KernelError e) {
  if (e == KernelError::kKernelFailure && S().handler) S().handler(e);
  return e;
}

// Runs a call: the session must be running; OCCT exceptions and memory
// shortage become kKernelFailure. A call that makes or changes entities
// honours the test switch.
template <class F>
KernelError Run(bool changes, F&& f) {
  if (!S().running) return KernelError::kNoSession;
  if (changes && S().failNext > 0 && S().failSkip > 0) {
    --S().failSkip;
  } else if (changes && S().failNext > 0) {
    --S().failNext;
    return Report(KernelError::kKernelFailure);
  }
  KernelError e = KernelError::kKernelFailure;
  try {
    e = f();
  } catch (const Standard_Failure&) {
    e = KernelError::kKernelFailure;
  } catch (const std::bad_alloc&) {
    e = KernelError::kKernelFailure;
  }
  return Report(e);
}

bool Finite(const KernelVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool InBox(const gp_Pnt& p) {
  return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z()) && std::fabs(p.X()) <= kBoxHalfSize &&
         std::fabs(p.Y()) <= kBoxHalfSize && std::fabs(p.Z()) <= kBoxHalfSize;
}

KernelError CheckPoint(const KernelVector& v) {
  if (!Finite(v)) return KernelError::kBadValue;
  return InBox(gp_Pnt(v.x, v.y, v.z)) ? KernelError::kOk : KernelError::kOutsideBox;
}

// A direction: finite and not of zero length.
bool Direction(const KernelVector& v, gp_Dir* d) {
  if (!Finite(v)) return false;
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(len > 1e-12) || !std::isfinite(len)) return false;
  *d = gp_Dir(v.x / len, v.y / len, v.z / len);
  return true;
}

gp_Pnt ToPnt(const KernelVector& v) { return gp_Pnt(v.x, v.y, v.z); }
KernelVector ToVector(const gp_Pnt& p) { return KernelVector{p.X(), p.Y(), p.Z()}; }

Entity* Find(KernelTag tag, KernelError* error) {
  if (tag <= 0 || tag >= gNextTag) {
    *error = KernelError::kBadTag;
    return nullptr;
  }
  auto h = S().home.find(tag);
  if (h != S().home.end()) {
    auto p = S().partitions.find(h->second);
    if (p != S().partitions.end()) {
      auto e = p->second.entities.find(tag);
      if (e != p->second.entities.end()) return &e->second;
    }
  }
  *error = KernelError::kStaleTag;
  return nullptr;
}

Entity* FindOf(KernelTag tag, KernelClass super, KernelError* error) {
  Entity* e = Find(tag, error);
  if (e && !IsKernelSubclass(e->cls, super)) {
    *error = KernelError::kWrongClass;
    return nullptr;
  }
  return e;
}

// Runs a call on the entity `tag` names, which must be of class `super`; a tag
// that names none (or one of another class) fails the call with its error.
template <class F>
KernelError RunOn(bool changes, KernelTag tag, KernelClass super, F&& f) {
  return Run(changes, [&] {
    KernelError err;
    Entity* e = FindOf(tag, super, &err);
    if (!e) return err;
    return f(*e);
  });
}

int32_t PartitionOf(KernelTag tag) {
  auto h = S().home.find(tag);
  return h == S().home.end() ? S().current : h->second;
}

KernelTag Add(int32_t partition, Entity e) {
  const KernelTag tag = gNextTag++;
  S().partitions[partition].entities.emplace(tag, std::move(e));
  S().home[tag] = partition;
  return tag;
}

void Erase(KernelTag tag) {
  auto h = S().home.find(tag);
  if (h == S().home.end()) return;
  auto p = S().partitions.find(h->second);
  if (p != S().partitions.end()) p->second.entities.erase(tag);
}

KernelClass CurveClass(const Handle(Geom_Curve)& c) {
  Handle(Geom_Curve) basis = c;
  while (auto t = Handle(Geom_TrimmedCurve)::DownCast(basis)) basis = t->BasisCurve();
  if (basis->IsKind(STANDARD_TYPE(Geom_Line))) return KernelClass::kLine;
  if (basis->IsKind(STANDARD_TYPE(Geom_Circle))) return KernelClass::kCircle;
  if (basis->IsKind(STANDARD_TYPE(Geom_Ellipse))) return KernelClass::kEllipse;
  if (basis->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) return KernelClass::kBCurve;
  return KernelClass::kOtherCurve;
}

KernelClass SurfaceClass(const Handle(Geom_Surface)& s) {
  Handle(Geom_Surface) basis = s;
  while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis)) basis = t->BasisSurface();
  if (basis->IsKind(STANDARD_TYPE(Geom_Plane))) return KernelClass::kPlane;
  if (basis->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return KernelClass::kCylinder;
  if (basis->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return KernelClass::kCone;
  if (basis->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return KernelClass::kSphere;
  if (basis->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return KernelClass::kTorus;
  if (basis->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) return KernelClass::kBSurface;
  if (basis->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return KernelClass::kOffsetSurface;
  if (basis->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return KernelClass::kSweptSurface;
  if (basis->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return KernelClass::kSpunSurface;
  return KernelClass::kOtherSurface;
}

KernelClass ShapeClass(TopAbs_ShapeEnum t) {
  switch (t) {
    case TopAbs_FACE: return KernelClass::kFace;
    case TopAbs_WIRE: return KernelClass::kLoop;
    case TopAbs_EDGE: return KernelClass::kEdge;
    case TopAbs_VERTEX: return KernelClass::kVertex;
    default: return KernelClass::kNone;
  }
}

// The shape readers that keep to the parts of the library whose headers are
// whole on this system: a vertex's point is the centre of its exact box, an
// edge's curve and a face's surface come through the adaptors (moved by the
// shape's location when it has one).
gp_Pnt VertexPoint(const TopoDS_Vertex& v) {
  Bnd_Box b;
  BRepBndLib::AddOptimal(v, b, false, false);
  if (b.IsVoid()) return gp_Pnt();
  double x0, y0, z0, x1, y1, z1;
  b.Get(x0, y0, z0, x1, y1, z1);
  return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

Handle(Geom_Curve) EdgeCurve(const TopoDS_Edge& e, double* t0, double* t1) {
  BRepAdaptor_Curve a(e);
  *t0 = a.FirstParameter();
  *t1 = a.LastParameter();
  if (!a.Is3DCurve()) return Handle(Geom_Curve)();
  Handle(Geom_Curve) c = a.Curve().Curve();
  if (c.IsNull()) return c;
  if (a.Trsf().Form() != gp_Identity) c = Handle(Geom_Curve)::DownCast(c->Transformed(a.Trsf()));
  return c;
}

Handle(Geom_Surface) FaceSurface(const TopoDS_Face& f) {
  BRepAdaptor_Surface a(f, false);
  Handle(Geom_Surface) s = a.Surface().Surface();
  if (s.IsNull()) return s;
  if (a.Trsf().Form() != gp_Identity) s = Handle(Geom_Surface)::DownCast(s->Transformed(a.Trsf()));
  return s;
}

// The tag of a part of a body, made on first asking. A fin is its oriented
// edge within a face; a loop its wire within a face.
KernelTag SubTag(KernelTag bodyTag, Role role, KernelClass cls, const TopoDS_Shape& sub,
                 const TopoDS_Shape& face = TopoDS_Shape()) {
  KernelError err;
  Entity* body = Find(bodyTag, &err);
  for (KernelTag t : body->subs) {
    Entity* e = Find(t, &err);
    if (!e || e->role != role || e->cls != cls) continue;
    const bool same = cls == KernelClass::kFin ? e->sub.IsEqual(sub) : e->sub.IsSame(sub);
    if (same && (face.IsNull() || e->face.IsSame(face))) return t;
  }
  Entity e;
  e.cls = cls;
  e.role = role;
  e.owner = bodyTag;
  e.sub = sub;
  e.face = face;
  if (role == Role::kEdgeCurve) {
    double f, l;
    e.curve = EdgeCurve(TopoDS::Edge(sub), &f, &l);
  } else if (role == Role::kFaceSurface) {
    e.surface = FaceSurface(TopoDS::Face(sub));
  }
  const KernelTag tag = Add(PartitionOf(bodyTag), std::move(e));
  Find(bodyTag, &err)->subs.push_back(tag);  // the map may have rehashed
  return tag;
}

void DropSubs(Entity& body) {
  for (KernelTag t : body.subs) Erase(t);
  body.subs.clear();
}

KernelTag NewBody(int32_t partition, const TopoDS_Shape& shape, std::vector<Attrib> attribs) {
  Entity e;
  e.cls = KernelClass::kBody;
  e.shape = shape;
  e.attribs = std::move(attribs);
  return Add(partition, std::move(e));
}

// Faces joined through shared edges, each group in the order of the body's faces.
std::vector<std::vector<int>> FaceGroups(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& faces) {
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  std::vector<int> parent(faces.Extent() + 1);
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (int i = 1; i <= edgeFaces.Extent(); ++i) {
    int first = 0;
    for (const TopoDS_Shape& f : edgeFaces(i)) {
      const int fi = faces.FindIndex(f);
      if (fi == 0) continue;
      if (first == 0) first = fi;
      else parent[root(fi)] = root(first);
    }
  }
  std::map<int, std::vector<int>> groups;
  std::vector<std::vector<int>> ordered;
  std::map<int, size_t> slot;
  for (int i = 1; i <= faces.Extent(); ++i) {
    const int r = root(i);
    auto it = slot.find(r);
    if (it == slot.end()) {
      slot[r] = ordered.size();
      ordered.push_back({i});
    } else {
      ordered[it->second].push_back(i);
    }
  }
  return ordered;
}

// A sheet is manifold when no edge bounds more than two faces and the faces
// round every vertex are joined through edges at that vertex (two sheets
// touching only at a corner are not).
bool IsManifoldSheet(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  for (int i = 1; i <= edgeFaces.Extent(); ++i) {
    TopTools_IndexedMapOfShape distinct;
    for (const TopoDS_Shape& f : edgeFaces(i)) distinct.Add(f);
    if (distinct.Extent() > 2) return false;
  }
  TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
  TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
  for (int v = 1; v <= vertexEdges.Extent(); ++v) {
    TopTools_IndexedMapOfShape faces;
    std::vector<std::pair<int, int>> joins;
    for (const TopoDS_Shape& e : vertexEdges(v)) {
      const int ei = edgeFaces.FindIndex(e);
      if (ei == 0) continue;
      int first = 0;
      for (const TopoDS_Shape& f : edgeFaces(ei)) {
        const int fi = faces.Add(f);
        if (first == 0) first = fi;
        else joins.emplace_back(first, fi);
      }
    }
    std::vector<int> parent(faces.Extent() + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
      while (parent[i] != i) i = parent[i] = parent[parent[i]];
      return i;
    };
    for (auto [a, b] : joins) parent[root(a)] = root(b);
    int groups = 0;
    for (int i = 1; i <= faces.Extent(); ++i) groups += root(i) == i;
    if (groups > 1) return false;
  }
  return true;
}

KernelBodyType BodyType(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return KernelBodyType::kEmpty;
  TopTools_IndexedMapOfShape solids, faces, edges;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  if (solids.Extent() > 0) {
    TopTools_IndexedMapOfShape solidFaces;
    for (int i = 1; i <= solids.Extent(); ++i) TopExp::MapShapes(solids(i), TopAbs_FACE, solidFaces);
    return solidFaces.Extent() == faces.Extent() ? KernelBodyType::kSolid : KernelBodyType::kGeneral;
  }
  if (faces.Extent() > 0) return IsManifoldSheet(shape) ? KernelBodyType::kSheet : KernelBodyType::kGeneral;
  if (edges.Extent() > 0) return KernelBodyType::kWire;
  return KernelBodyType::kEmpty;
}

TopoDS_Compound Compound(const std::vector<TopoDS_Shape>& shapes) {
  TopoDS_Builder b;
  TopoDS_Compound c;
  b.MakeCompound(c);
  for (const TopoDS_Shape& s : shapes) b.Add(c, s);
  return c;
}

bool HasFaces(const TopoDS_Shape& s) { return !s.IsNull() && TopExp_Explorer(s, TopAbs_FACE).More(); }

// Where the attributes of the old sub-shapes go: through `images` (a sub-shape
// with no entry stays itself), kept only when the image is part of `result`.
template <class Images>
std::vector<Attrib> CarryAttribs(const std::vector<Attrib>& attribs, const TopoDS_Shape& result, Images&& images) {
  TopTools_IndexedMapOfShape present;
  TopExp::MapShapes(result, present);
  std::vector<Attrib> out;
  for (const Attrib& a : attribs) {
    if (a.sub.IsNull()) {
      out.push_back(a);
      continue;
    }
    for (const TopoDS_Shape& image : images(a.sub)) {
      if (!present.Contains(image)) continue;
      bool dup = false;
      for (const Attrib& o : out) dup |= o.attdef == a.attdef && o.text == a.text && o.sub.IsSame(image);
      if (!dup) out.push_back(Attrib{image, a.attdef, a.text});
    }
  }
  return out;
}

void CopyGeometry(const Entity& e, Entity* copy) {
  copy->cls = e.cls;
  copy->point = e.point;
  if (!e.curve.IsNull()) copy->curve = Handle(Geom_Curve)::DownCast(e.curve->Copy());
  if (!e.surface.IsNull()) copy->surface = Handle(Geom_Surface)::DownCast(e.surface->Copy());
}

}  // namespace

bool IsKernelSubclass(KernelClass cls, KernelClass super) {
  if (cls == super) return true;
  switch (super) {
    case KernelClass::kGeometry:
      return cls == KernelClass::kPoint || IsKernelSubclass(cls, KernelClass::kCurve) ||
             IsKernelSubclass(cls, KernelClass::kSurface);
    case KernelClass::kCurve:
      return cls >= KernelClass::kLine && cls <= KernelClass::kOtherCurve;
    case KernelClass::kSurface:
      return cls >= KernelClass::kPlane && cls <= KernelClass::kOtherSurface;
    case KernelClass::kTopology:
      return cls >= KernelClass::kPart && cls <= KernelClass::kVertex;
    case KernelClass::kPart:
      return cls == KernelClass::kBody || cls == KernelClass::kAssembly;
    default:
      return false;
  }
}

// --- Session -----------------------------------------------------------------

KernelError StartKernelSession() {
  Session& s = S();
  if (s.running) return KernelError::kOk;
  s.running = true;
  s.general = false;
  s.failNext = 0;
  s.partitions.clear();
  s.home.clear();
  s.attdefs.clear();
  s.current = s.nextPartition++;
  s.partitions[s.current];
  return KernelError::kOk;
}

void StopKernelSession() {
  Session& s = S();
  s.running = false;
  s.partitions.clear();
  s.home.clear();
  s.attdefs.clear();
  s.current = 0;
  s.failNext = 0;
  s.failSkip = 0;
}

bool IsKernelSessionRunning() { return S().running; }
double KernelLinearPrecision() { return kPrecision; }
bool AskKernelGeneralTopology() { return S().general; }
void SetKernelGeneralTopology(bool on) { S().general = on; }
void SetKernelErrorHandler(KernelErrorHandler handler) { S().handler = handler; }
void FailNextKernelCalls(int count, int skip) {
  S().failNext = count < 0 ? 0 : count;
  S().failSkip = skip < 0 ? 0 : skip;
}

// --- Partitions and marks ----------------------------------------------------

KernelError CreateKernelPartition(int32_t* partition) {
  *partition = 0;
  return Run(true, [&] {
    *partition = S().nextPartition++;
    S().partitions[*partition];
    return KernelError::kOk;
  });
}

KernelError SetCurrentKernelPartition(int32_t partition) {
  return Run(false, [&] {
    if (!S().partitions.count(partition)) return KernelError::kNotFound;
    S().current = partition;
    return KernelError::kOk;
  });
}

int32_t CurrentKernelPartition() { return S().running ? S().current : 0; }

KernelError DeleteKernelPartition(int32_t partition) {
  return Run(true, [&] {
    auto it = S().partitions.find(partition);
    if (it == S().partitions.end()) return KernelError::kNotFound;
    if (partition == S().partitions.begin()->first) return KernelError::kBadValue;
    for (auto& [tag, e] : it->second.entities) S().home.erase(tag);
    S().partitions.erase(it);
    if (S().current == partition) S().current = S().partitions.begin()->first;
    return KernelError::kOk;
  });
}

namespace {
std::pair<Partition*, size_t> FindMark(int32_t mark) {
  for (auto& [id, p] : S().partitions)
    for (size_t i = 0; i < p.marks.size(); ++i)
      if (p.marks[i].id == mark) return {&p, i};
  return {nullptr, 0};
}
}  // namespace

KernelError MakeKernelMark(int32_t partition, int32_t* mark) {
  *mark = 0;
  // Marks are how callers protect an operation: the test switch leaves them alone.
  return Run(false, [&] {
    auto it = S().partitions.find(partition);
    if (it == S().partitions.end()) return KernelError::kNotFound;
    Mark m;
    m.id = S().nextMark++;
    m.snapshot = it->second.entities;
    it->second.marks.push_back(std::move(m));
    *mark = it->second.marks.back().id;
    return KernelError::kOk;
  });
}

bool IsKernelMark(int32_t mark) { return S().running && FindMark(mark).first != nullptr; }

KernelError GotoKernelMark(int32_t mark) {
  // Going back is how callers undo a failed operation: it ignores the test
  // switch so that it always takes place.
  return Run(false, [&] {
    auto [p, i] = FindMark(mark);
    if (!p) return KernelError::kNotFound;
    for (auto& [tag, e] : p->entities)
      if (!p->marks[i].snapshot.count(tag)) S().home.erase(tag);
    p->entities = p->marks[i].snapshot;
    p->marks.resize(i + 1);
    return KernelError::kOk;
  });
}

KernelError DeleteKernelMarksFrom(int32_t mark) {
  return Run(false, [&] {
    auto [p, i] = FindMark(mark);
    if (!p) return KernelError::kNotFound;
    p->marks.resize(i);
    return KernelError::kOk;
  });
}

// --- Entities ----------------------------------------------------------------

bool IsKernelEntity(KernelTag tag) {
  if (!S().running) return false;
  KernelError err;
  return Find(tag, &err) != nullptr;
}

KernelError AskKernelClass(KernelTag tag, KernelClass* cls) {
  *cls = KernelClass::kNone;
  return Run(false, [&] {
    KernelError err;
    Entity* e = Find(tag, &err);
    if (!e) return err;
    *cls = e->cls;
    return KernelError::kOk;
  });
}

KernelError DeleteKernelEntity(KernelTag tag) {
  return Run(true, [&] {
    KernelError err;
    Entity* e = Find(tag, &err);
    if (!e) return err;
    if (e->role != Role::kOwn) return KernelError::kWrongClass;
    DropSubs(*e);
    Erase(tag);
    return KernelError::kOk;
  });
}

KernelError CopyKernelEntity(KernelTag tag, KernelTag* copy) {
  *copy = 0;
  return Run(true, [&] {
    KernelError err;
    Entity* e = Find(tag, &err);
    if (!e) return err;
    const int32_t partition = PartitionOf(tag);
    if (IsKernelSubclass(e->cls, KernelClass::kGeometry)) {
      Entity c;
      CopyGeometry(*e, &c);
      *copy = Add(partition, std::move(c));
      return KernelError::kOk;
    }
    if (e->cls == KernelClass::kAssembly) {
      Entity c;
      c.cls = KernelClass::kAssembly;
      c.parts = e->parts;
      *copy = Add(partition, std::move(c));
      return KernelError::kOk;
    }
    if (e->cls != KernelClass::kBody) return KernelError::kWrongClass;
    BRepBuilderAPI_Copy copier(e->shape, true, false);
    const TopoDS_Shape shape = copier.Shape();
    auto images = [&](const TopoDS_Shape& s) {
      std::vector<TopoDS_Shape> out;
      for (const TopoDS_Shape& m : copier.Modified(s)) out.push_back(m);
      return out;
    };
    std::vector<Attrib> attribs = CarryAttribs(e->attribs, shape, images);
    *copy = NewBody(partition, shape, std::move(attribs));
    return KernelError::kOk;
  });
}

// --- Geometry ----------------------------------------------------------------

KernelError CreateKernelPoint(const KernelVector& at, KernelTag* point) {
  *point = 0;
  return Run(true, [&] {
    if (KernelError e = CheckPoint(at); e != KernelError::kOk) return e;
    Entity e;
    e.cls = KernelClass::kPoint;
    e.point = ToPnt(at);
    *point = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

KernelError AskKernelPoint(KernelTag point, KernelVector* at) {
  *at = KernelVector{};
  return RunOn(false, point, KernelClass::kPoint, [&](Entity& e) {
    *at = ToVector(e.point);
    return KernelError::kOk;
  });
}

KernelError CreateKernelLine(const KernelVector& origin, const KernelVector& direction, KernelTag* line) {
  *line = 0;
  return Run(true, [&] {
    if (KernelError e = CheckPoint(origin); e != KernelError::kOk) return e;
    gp_Dir d;
    if (!Direction(direction, &d)) return KernelError::kBadValue;
    Entity e;
    e.cls = KernelClass::kLine;
    e.curve = new Geom_Line(ToPnt(origin), d);
    *line = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

namespace {
// An axis system at `origin` with `normal`, its x along `xAxis` projected into
// the plane (any perpendicular when it runs along the normal).
bool Axes(const KernelVector& origin, const KernelVector& normal, const KernelVector& xAxis, gp_Ax2* axes) {
  gp_Dir n, x;
  if (!Direction(normal, &n)) return false;
  gp_Vec xv(xAxis.x, xAxis.y, xAxis.z);
  if (!Finite(xAxis)) return false;
  xv -= gp_Vec(n) * xv.Dot(gp_Vec(n));
  if (xv.Magnitude() < 1e-12) {
    *axes = gp_Ax2(ToPnt(origin), n);
    return true;
  }
  *axes = gp_Ax2(ToPnt(origin), n, gp_Dir(xv));
  return true;
}
}  // namespace

KernelError CreateKernelCircle(const KernelVector& centre, const KernelVector& normal, const KernelVector& xAxis,
                               double radius, KernelTag* circle) {
  *circle = 0;
  return Run(true, [&] {
    if (KernelError e = CheckPoint(centre); e != KernelError::kOk) return e;
    if (!std::isfinite(radius) || !(radius > kPrecision)) return KernelError::kBadValue;
    gp_Ax2 axes;
    if (!Axes(centre, normal, xAxis, &axes)) return KernelError::kBadValue;
    for (double sx : {-radius, radius})
      if (!InBox(gp_Pnt(centre.x + sx, centre.y + sx, centre.z + sx))) return KernelError::kOutsideBox;
    Entity e;
    e.cls = KernelClass::kCircle;
    e.curve = new Geom_Circle(gp_Circ(axes, radius));
    *circle = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

KernelError CreateKernelEllipse(const KernelVector& centre, const KernelVector& normal, const KernelVector& xAxis,
                                double majorRadius, double minorRadius, KernelTag* ellipse) {
  *ellipse = 0;
  return Run(true, [&] {
    if (KernelError e = CheckPoint(centre); e != KernelError::kOk) return e;
    if (!std::isfinite(majorRadius) || !std::isfinite(minorRadius) || !(minorRadius > kPrecision) ||
        majorRadius < minorRadius)
      return KernelError::kBadValue;
    gp_Ax2 axes;
    if (!Axes(centre, normal, xAxis, &axes)) return KernelError::kBadValue;
    for (double sx : {-majorRadius, majorRadius})
      if (!InBox(gp_Pnt(centre.x + sx, centre.y + sx, centre.z + sx))) return KernelError::kOutsideBox;
    Entity e;
    e.cls = KernelClass::kEllipse;
    e.curve = new Geom_Ellipse(gp_Elips(axes, majorRadius, minorRadius));
    *ellipse = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

KernelError CreateKernelPlane(const KernelVector& origin, const KernelVector& normal, const KernelVector& xAxis,
                              KernelTag* plane) {
  *plane = 0;
  return Run(true, [&] {
    if (KernelError e = CheckPoint(origin); e != KernelError::kOk) return e;
    gp_Ax2 axes;
    if (!Axes(origin, normal, xAxis, &axes)) return KernelError::kBadValue;
    Entity e;
    e.cls = KernelClass::kPlane;
    e.surface = new Geom_Plane(gp_Ax3(axes));
    *plane = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

KernelError AskKernelCurveInterval(KernelTag curve, double* t0, double* t1) {
  *t0 = *t1 = 0;
  return RunOn(false, curve, KernelClass::kCurve, [&](Entity& e) {
    if (e.role == Role::kEdgeCurve) {
      EdgeCurve(TopoDS::Edge(e.sub), t0, t1);
    } else {
      *t0 = e.curve->FirstParameter();
      *t1 = e.curve->LastParameter();
    }
    return KernelError::kOk;
  });
}

namespace {
Handle(Geom_Curve) CurveOfEntity(const Entity& e) {
  if (e.role != Role::kEdgeCurve) return e.curve;
  double t0 = 0, t1 = 0;
  return EdgeCurve(TopoDS::Edge(e.sub), &t0, &t1);
}
}  // namespace

KernelError EvalKernelCurve(KernelTag curve, double t, KernelVector* at) {
  *at = KernelVector{};
  return RunOn(false, curve, KernelClass::kCurve, [&](Entity& e) {
    if (!std::isfinite(t)) return KernelError::kBadValue;
    Handle(Geom_Curve) c = CurveOfEntity(e);
    if (c.IsNull()) return KernelError::kWrongClass;
    const gp_Pnt p = c->Value(t);
    *at = KernelVector{p.X(), p.Y(), p.Z()};
    return KernelError::kOk;
  });
}

KernelError ParameteriseKernelCurve(KernelTag curve, const KernelVector& point, double* t) {
  *t = 0;
  return RunOn(false, curve, KernelClass::kCurve, [&](Entity& e) {
    if (!Finite(point)) return KernelError::kBadValue;
    Handle(Geom_Curve) c = CurveOfEntity(e);
    if (c.IsNull()) return KernelError::kWrongClass;
    GeomAPI_ProjectPointOnCurve project(ToPnt(point), c);
    if (project.NbPoints() == 0 || project.LowerDistance() > kPrecision) return KernelError::kBadValue;
    *t = project.LowerDistanceParameter();
    return KernelError::kOk;
  });
}

KernelError CreateKernelBCurve(const KernelBCurveData& d, KernelTag* curve) {
  *curve = 0;
  return Run(true, [&] {
    const size_t n = d.vertices.size();
    if (d.degree < 1 || d.degree > 28 || n < 2 || n > 100000 || size_t(d.degree) >= n ||
        d.knots.size() != n + size_t(d.degree) + 1 || (!d.weights.empty() && d.weights.size() != n))
      return KernelError::kBadValue;
    for (const KernelVector& v : d.vertices)
      if (KernelError e = CheckPoint(v); e != KernelError::kOk) return e;
    for (double w : d.weights)
      if (!std::isfinite(w) || !(w > 0)) return KernelError::kBadValue;
    std::vector<double> distinct;
    std::vector<int> mults;
    for (double k : d.knots) {
      if (!std::isfinite(k) || (!distinct.empty() && k < distinct.back())) return KernelError::kBadValue;
      if (!distinct.empty() && k == distinct.back()) {
        if (++mults.back() > d.degree + 1) return KernelError::kBadValue;
      } else {
        distinct.push_back(k);
        mults.push_back(1);
      }
    }
    if (!(d.knots[n] > d.knots[size_t(d.degree)])) return KernelError::kBadValue;
    TColgp_Array1OfPnt poles(1, int(n));
    for (size_t i = 0; i < n; ++i) poles.SetValue(int(i) + 1, ToPnt(d.vertices[i]));
    TColStd_Array1OfReal knots(1, int(distinct.size()));
    TColStd_Array1OfInteger m(1, int(mults.size()));
    for (size_t i = 0; i < distinct.size(); ++i) {
      knots.SetValue(int(i) + 1, distinct[i]);
      m.SetValue(int(i) + 1, mults[i]);
    }
    Handle(Geom_BSplineCurve) b;
    if (d.weights.empty()) {
      b = new Geom_BSplineCurve(poles, knots, m, d.degree);
    } else {
      TColStd_Array1OfReal w(1, int(n));
      for (size_t i = 0; i < n; ++i) w.SetValue(int(i) + 1, d.weights[i]);
      b = new Geom_BSplineCurve(poles, w, knots, m, d.degree);
    }
    Entity e;
    e.cls = KernelClass::kBCurve;
    e.curve = b;
    *curve = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

KernelError AskKernelBCurve(KernelTag curve, KernelBCurveData* data) {
  *data = KernelBCurveData{};
  return RunOn(false, curve, KernelClass::kCurve, [&](Entity& e) {
    double t0, t1;
    if (e.role == Role::kEdgeCurve) EdgeCurve(TopoDS::Edge(e.sub), &t0, &t1);
    else t0 = e.curve->FirstParameter(), t1 = e.curve->LastParameter();
    if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1)) return KernelError::kBadValue;
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(e.curve);
    if (b.IsNull() || t0 != b->FirstParameter() || t1 != b->LastParameter())
      b = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(e.curve, t0, t1));
    else
      b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    if (b->IsPeriodic()) b->SetNotPeriodic();
    data->degree = b->Degree();
    for (int i = 1; i <= b->NbPoles(); ++i) data->vertices.push_back(ToVector(b->Pole(i)));
    if (b->IsRational())
      for (int i = 1; i <= b->NbPoles(); ++i) data->weights.push_back(b->Weight(i));
    const TColStd_Array1OfReal& flat = b->KnotSequence();
    data->knots.assign(flat.begin(), flat.end());
    return KernelError::kOk;
  });
}

KernelError AskKernelSurfaceUVBox(KernelTag surface, KernelUVBox* box) {
  *box = KernelUVBox{};
  return RunOn(false, surface, KernelClass::kSurface, [&](Entity& e) {
    e.surface->Bounds(box->u0, box->u1, box->v0, box->v1);
    return KernelError::kOk;
  });
}

KernelError AskKernelGeometryOwner(KernelTag geometry, KernelTag* body) {
  *body = 0;
  return RunOn(false, geometry, KernelClass::kGeometry, [&](Entity& e) {
    *body = e.owner;
    return KernelError::kOk;
  });
}

KernelError CreateKernelAssembly(const std::vector<KernelTag>& parts, KernelTag* assembly) {
  *assembly = 0;
  return Run(true, [&] {
    KernelError err;
    for (KernelTag p : parts)
      if (!FindOf(p, KernelClass::kPart, &err)) return err;
    Entity e;
    e.cls = KernelClass::kAssembly;
    e.parts = parts;
    *assembly = Add(S().current, std::move(e));
    return KernelError::kOk;
  });
}

KernelError AskKernelAssemblyParts(KernelTag assembly, std::vector<KernelTag>* parts) {
  parts->clear();
  return RunOn(false, assembly, KernelClass::kAssembly, [&](Entity& e) {
    *parts = e.parts;
    return KernelError::kOk;
  });
}

// --- Bodies and topology -------------------------------------------------------

KernelError CreateKernelSheetFromPlane(KernelTag plane, const KernelUVBox& box, KernelTag* body) {
  *body = 0;
  return RunOn(true, plane, KernelClass::kPlane, [&](Entity& e) {
    if (!std::isfinite(box.u0) || !std::isfinite(box.u1) || !std::isfinite(box.v0) || !std::isfinite(box.v1) ||
        !(box.u1 - box.u0 > kPrecision) || !(box.v1 - box.v0 > kPrecision))
      return KernelError::kBadValue;
    for (double u : {box.u0, box.u1})
      for (double v : {box.v0, box.v1})
        if (!InBox(e.surface->Value(u, v))) return KernelError::kOutsideBox;
    BRepBuilderAPI_MakeFace make(e.surface, box.u0, box.u1, box.v0, box.v1, Precision::Confusion());
    if (!make.IsDone()) return KernelError::kKernelFailure;
    BRepLib::BuildCurves3d(make.Face());
    *body = NewBody(S().current, Compound({make.Face()}), {});
    return KernelError::kOk;
  });
}

KernelError AskKernelBodyType(KernelTag body, KernelBodyType* type) {
  *type = KernelBodyType::kEmpty;
  return RunOn(false, body, KernelClass::kBody, [&](Entity& e) {
    *type = BodyType(e.shape);
    return KernelError::kOk;
  });
}

namespace {
KernelError BodySubs(KernelTag body, TopAbs_ShapeEnum kind, std::vector<KernelTag>* out) {
  out->clear();
  return RunOn(false, body, KernelClass::kBody, [&](Entity& e) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(e.shape, kind, map);
    for (int i = 1; i <= map.Extent(); ++i)
      out->push_back(SubTag(body, Role::kTopology, ShapeClass(kind), map(i).Oriented(TopAbs_FORWARD)));
    return KernelError::kOk;
  });
}
}  // namespace

KernelError AskKernelBodyFaces(KernelTag body, std::vector<KernelTag>* faces) {
  return BodySubs(body, TopAbs_FACE, faces);
}
KernelError AskKernelBodyEdges(KernelTag body, std::vector<KernelTag>* edges) {
  return BodySubs(body, TopAbs_EDGE, edges);
}
KernelError AskKernelBodyVertices(KernelTag body, std::vector<KernelTag>* vertices) {
  return BodySubs(body, TopAbs_VERTEX, vertices);
}

KernelError AskKernelOwningBody(KernelTag topology, KernelTag* body) {
  *body = 0;
  return RunOn(false, topology, KernelClass::kTopology, [&](Entity& e) {
    if (e.role != Role::kTopology) return KernelError::kWrongClass;
    *body = e.owner;
    return KernelError::kOk;
  });
}

namespace {
// The face as it lies in its body (with the body's orientation of it).
TopoDS_Face FaceInBody(const Entity& body, const TopoDS_Shape& face) {
  for (TopExp_Explorer x(body.shape, TopAbs_FACE); x.More(); x.Next())
    if (x.Current().IsSame(face)) return TopoDS::Face(x.Current());
  return TopoDS::Face(face);
}
}  // namespace

KernelError AskKernelFaceLoops(KernelTag face, std::vector<KernelTag>* loops) {
  loops->clear();
  return RunOn(false, face, KernelClass::kFace, [&](Entity& e) {
    KernelError err;
    const KernelTag owner = e.owner;
    const TopoDS_Face f = FaceInBody(*Find(owner, &err), e.sub);
    const TopoDS_Wire outer = BRepTools::OuterWire(f);
    if (!outer.IsNull()) loops->push_back(SubTag(owner, Role::kTopology, KernelClass::kLoop, outer, f));
    for (TopExp_Explorer x(f, TopAbs_WIRE); x.More(); x.Next())
      if (!x.Current().IsSame(outer))
        loops->push_back(SubTag(owner, Role::kTopology, KernelClass::kLoop, x.Current(), f));
    return KernelError::kOk;
  });
}

KernelError AskKernelFaceEdges(KernelTag face, std::vector<KernelTag>* edges) {
  edges->clear();
  return RunOn(false, face, KernelClass::kFace, [&](Entity& e) {
    const KernelTag owner = e.owner;
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(e.sub, TopAbs_EDGE, map);
    for (int i = 1; i <= map.Extent(); ++i)
      edges->push_back(SubTag(owner, Role::kTopology, KernelClass::kEdge, map(i).Oriented(TopAbs_FORWARD)));
    return KernelError::kOk;
  });
}

KernelError AskKernelFaceSurface(KernelTag face, KernelTag* surface, bool* reversed) {
  *surface = 0;
  *reversed = false;
  return RunOn(false, face, KernelClass::kFace, [&](Entity& e) {
    KernelError err;
    const KernelTag owner = e.owner;
    const TopoDS_Face f = FaceInBody(*Find(owner, &err), e.sub);
    Handle(Geom_Surface) s = FaceSurface(f);
    if (s.IsNull()) return KernelError::kOk;
    *reversed = f.Orientation() == TopAbs_REVERSED;
    *surface = SubTag(owner, Role::kFaceSurface, SurfaceClass(s), e.sub);
    return KernelError::kOk;
  });
}

KernelError AskKernelLoopType(KernelTag loop, KernelLoopType* type) {
  *type = KernelLoopType::kOuter;
  return RunOn(false, loop, KernelClass::kLoop, [&](Entity& e) {
    const TopoDS_Wire outer = BRepTools::OuterWire(TopoDS::Face(e.face));
    *type = outer.IsSame(e.sub) ? KernelLoopType::kOuter : KernelLoopType::kInner;
    return KernelError::kOk;
  });
}

KernelError AskKernelLoopFins(KernelTag loop, std::vector<KernelTag>* fins) {
  fins->clear();
  return RunOn(false, loop, KernelClass::kLoop, [&](Entity& e) {
    const KernelTag owner = e.owner;
    const TopoDS_Wire w = TopoDS::Wire(e.sub);
    const TopoDS_Face f = TopoDS::Face(e.face);
    std::vector<TopoDS_Shape> ordered;
    for (BRepTools_WireExplorer x(w, f); x.More(); x.Next()) ordered.push_back(x.Current());
    // A wire the explorer cannot walk (not connected) is given in stored order.
    int stored = 0;
    for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next()) ++stored;
    if (static_cast<int>(ordered.size()) != stored) {
      ordered.clear();
      for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next()) ordered.push_back(x.Current());
    }
    for (const TopoDS_Shape& edge : ordered)
      fins->push_back(SubTag(owner, Role::kTopology, KernelClass::kFin, edge, f));
    return KernelError::kOk;
  });
}

KernelError AskKernelFinEdge(KernelTag fin, KernelTag* edge, bool* reversed) {
  *edge = 0;
  *reversed = false;
  return RunOn(false, fin, KernelClass::kFin, [&](Entity& e) {
    const TopoDS_Shape sub = e.sub;
    *reversed = (sub.Orientation() == TopAbs_REVERSED) != (e.face.Orientation() == TopAbs_REVERSED);
    *edge = SubTag(e.owner, Role::kTopology, KernelClass::kEdge, sub.Oriented(TopAbs_FORWARD));
    return KernelError::kOk;
  });
}

KernelError AskKernelEdgeFins(KernelTag edge, std::vector<KernelTag>* fins) {
  fins->clear();
  return RunOn(false, edge, KernelClass::kEdge, [&](Entity& e) {
    KernelError err;
    const KernelTag owner = e.owner;
    const TopoDS_Shape sub = e.sub;
    const TopoDS_Shape body = Find(owner, &err)->shape;
    for (TopExp_Explorer fx(body, TopAbs_FACE); fx.More(); fx.Next())
      for (TopExp_Explorer ex(fx.Current(), TopAbs_EDGE); ex.More(); ex.Next())
        if (ex.Current().IsSame(sub)) {
          // The edge as its wire holds it, within the face as the body holds it.
          TopoDS_Shape inWire;
          for (TopExp_Explorer wx(fx.Current().Oriented(TopAbs_FORWARD), TopAbs_EDGE); wx.More(); wx.Next())
            if (wx.Current().IsSame(sub)) inWire = wx.Current();
          fins->push_back(SubTag(owner, Role::kTopology, KernelClass::kFin, inWire, fx.Current()));
        }
    return KernelError::kOk;
  });
}

KernelError AskKernelEdgeVertices(KernelTag edge, KernelTag* start, KernelTag* end) {
  *start = *end = 0;
  return RunOn(false, edge, KernelClass::kEdge, [&](Entity& e) {
    const KernelTag owner = e.owner;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(TopoDS::Edge(e.sub), v0, v1);
    if (!v0.IsNull()) *start = SubTag(owner, Role::kTopology, KernelClass::kVertex, v0.Oriented(TopAbs_FORWARD));
    if (!v1.IsNull()) *end = SubTag(owner, Role::kTopology, KernelClass::kVertex, v1.Oriented(TopAbs_FORWARD));
    return KernelError::kOk;
  });
}

KernelError AskKernelEdgeCurve(KernelTag edge, KernelTag* curve, double* t0, double* t1) {
  *curve = 0;
  *t0 = *t1 = 0;
  return RunOn(false, edge, KernelClass::kEdge, [&](Entity& e) {
    const TopoDS_Edge ed = TopoDS::Edge(e.sub);
    Handle(Geom_Curve) c = EdgeCurve(ed, t0, t1);
    if (c.IsNull()) return KernelError::kOk;
    *curve = SubTag(e.owner, Role::kEdgeCurve, CurveClass(c), ed);
    return KernelError::kOk;
  });
}

KernelError AskKernelVertexPoint(KernelTag vertex, KernelVector* at) {
  *at = KernelVector{};
  return RunOn(false, vertex, KernelClass::kVertex, [&](Entity& e) {
    *at = ToVector(VertexPoint(TopoDS::Vertex(e.sub)));
    return KernelError::kOk;
  });
}

KernelError EvalKernelEdge(KernelTag edge, double t, KernelVector* at) {
  *at = KernelVector{};
  return RunOn(false, edge, KernelClass::kEdge, [&](Entity& e) {
    if (!std::isfinite(t)) return KernelError::kBadValue;
    double f, l;
    Handle(Geom_Curve) c = EdgeCurve(TopoDS::Edge(e.sub), &f, &l);
    if (c.IsNull()) return KernelError::kWrongClass;
    *at = ToVector(c->Value(t));
    return KernelError::kOk;
  });
}

KernelError AskKernelArea(KernelTag faceOrBody, double* area) {
  *area = 0;
  return Run(false, [&] {
    KernelError err;
    Entity* e = Find(faceOrBody, &err);
    if (!e) return err;
    TopoDS_Shape shape;
    if (e->cls == KernelClass::kBody) shape = e->shape;
    else if (e->cls == KernelClass::kFace) shape = e->sub;
    else return KernelError::kWrongClass;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    *area = std::fabs(props.Mass());
    return KernelError::kOk;
  });
}

KernelError FindKernelBox(KernelTag tag, KernelBox* box) {
  *box = KernelBox{};
  return Run(false, [&] {
    KernelError err;
    Entity* e = Find(tag, &err);
    if (!e) return err;
    Bnd_Box b;
    if (e->cls == KernelClass::kBody) {
      BRepBndLib::AddOptimal(e->shape, b, false, false);
    } else if (e->role == Role::kTopology || e->cls == KernelClass::kLoop || e->cls == KernelClass::kFin) {
      BRepBndLib::AddOptimal(e->sub, b, false, false);
    } else if (e->cls == KernelClass::kPoint) {
      b.Add(e->point);
    } else if (IsKernelSubclass(e->cls, KernelClass::kCurve)) {
      double t0, t1;
      if (e->role == Role::kEdgeCurve) EdgeCurve(TopoDS::Edge(e->sub), &t0, &t1);
      else t0 = e->curve->FirstParameter(), t1 = e->curve->LastParameter();
      if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1)) return KernelError::kBadValue;
      BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(e->curve), t0, t1, 0.0, b);
    } else if (IsKernelSubclass(e->cls, KernelClass::kSurface)) {
      double u0, u1, v0, v1;
      e->surface->Bounds(u0, u1, v0, v1);
      if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
          Precision::IsInfinite(v1))
        return KernelError::kBadValue;
      BndLib_AddSurface::AddOptimal(GeomAdaptor_Surface(e->surface), u0, u1, v0, v1, 0.0, b);
    } else {
      return KernelError::kWrongClass;
    }
    if (b.IsVoid()) return KernelError::kBadValue;
    b.Get(box->low.x, box->low.y, box->low.z, box->high.x, box->high.y, box->high.z);
    return KernelError::kOk;
  });
}

KernelError CheckKernelEntity(KernelTag tag, int* faults) {
  *faults = 0;
  return Run(false, [&] {
    KernelError err;
    Entity* e = Find(tag, &err);
    if (!e) return err;
    TopoDS_Shape shape;
    if (e->cls == KernelClass::kBody) shape = e->shape;
    else if (e->cls == KernelClass::kFace || e->cls == KernelClass::kEdge) shape = e->sub;
    else if (IsKernelSubclass(e->cls, KernelClass::kGeometry)) {
      if (e->cls == KernelClass::kPoint) *faults = InBox(e->point) ? 0 : 1;
      else if (!e->curve.IsNull()) *faults = e->curve->Continuity() == GeomAbs_C0 && e->cls == KernelClass::kBCurve;
      return KernelError::kOk;
    } else {
      return KernelError::kWrongClass;
    }
    BRepCheck_Analyzer check(shape);
    *faults = check.IsValid() ? 0 : 1;
    return KernelError::kOk;
  });
}

KernelError DisjoinKernelBody(KernelTag body, std::vector<KernelTag>* pieces) {
  pieces->clear();
  return RunOn(true, body, KernelClass::kBody, [&](Entity& e) {
    TopTools_IndexedMapOfShape faces;
    const auto groups = FaceGroups(e.shape, faces);
    if (groups.size() <= 1) {
      pieces->push_back(body);
      return KernelError::kOk;
    }
    std::vector<TopoDS_Shape> shapes;
    for (const auto& g : groups) {
      std::vector<TopoDS_Shape> fs;
      for (int i : g) fs.push_back(faces(i));
      shapes.push_back(Compound(fs));
    }
    const std::vector<Attrib> attribs = e.attribs;
    const int32_t partition = PartitionOf(body);
    auto same = [](const TopoDS_Shape& s) { return std::vector<TopoDS_Shape>{s}; };
    std::vector<std::vector<Attrib>> carried;
    for (const TopoDS_Shape& s : shapes) carried.push_back(CarryAttribs(attribs, s, same));
    DropSubs(e);
    e.shape = shapes[0];
    e.attribs = carried[0];
    pieces->push_back(body);
    for (size_t i = 1; i < shapes.size(); ++i) pieces->push_back(NewBody(partition, shapes[i], carried[i]));
    return KernelError::kOk;
  });
}

// --- Attributes ----------------------------------------------------------------

KernelError FindKernelAttribDef(const std::string& name, KernelTag* attdef) {
  *attdef = 0;
  return Run(false, [&] {
    for (const auto& [tag, d] : S().attdefs)
      if (d.name == name) {
        *attdef = tag;
        return KernelError::kOk;
      }
    return KernelError::kNotFound;
  });
}

KernelError CreateKernelAttribDef(const std::string& name, const std::vector<KernelClass>& ownerClasses,
                                  KernelTag* attdef) {
  *attdef = 0;
  return Run(true, [&] {
    if (name.empty() || ownerClasses.empty()) return KernelError::kBadValue;
    for (const auto& [tag, d] : S().attdefs)
      if (d.name == name) return KernelError::kBadValue;
    const KernelTag tag = gNextTag++;
    S().attdefs[tag] = AttribDef{name, ownerClasses};
    *attdef = tag;
    return KernelError::kOk;
  });
}

namespace {
// The body holding the entity's attributes and the sub-shape they are on.
KernelError AttribHolder(KernelTag entity, KernelTag attdef, Entity** body, TopoDS_Shape* sub) {
  KernelError err;
  Entity* e = Find(entity, &err);
  if (!e) return err;
  auto d = S().attdefs.find(attdef);
  if (d == S().attdefs.end()) return attdef > 0 && attdef < gNextTag ? KernelError::kWrongClass : KernelError::kBadTag;
  bool allowed = false;
  for (KernelClass c : d->second.owners) allowed |= IsKernelSubclass(e->cls, c);
  if (!allowed) return KernelError::kWrongClass;
  if (e->cls == KernelClass::kBody) {
    *body = e;
    *sub = TopoDS_Shape();
    return KernelError::kOk;
  }
  if ((e->cls != KernelClass::kFace && e->cls != KernelClass::kEdge) || e->role != Role::kTopology)
    return KernelError::kWrongClass;
  *sub = e->sub;
  *body = Find(e->owner, &err);
  return *body ? KernelError::kOk : err;
}

bool SameSub(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  return a.IsNull() ? b.IsNull() : (!b.IsNull() && a.IsSame(b));
}
}  // namespace

KernelError AddKernelStringAttrib(KernelTag entity, KernelTag attdef, const std::string& text) {
  return Run(true, [&] {
    Entity* body;
    TopoDS_Shape sub;
    if (KernelError e = AttribHolder(entity, attdef, &body, &sub); e != KernelError::kOk) return e;
    body->attribs.push_back(Attrib{sub, attdef, text});
    return KernelError::kOk;
  });
}

KernelError AskKernelStringAttribs(KernelTag entity, KernelTag attdef, std::vector<std::string>* texts) {
  texts->clear();
  return Run(false, [&] {
    Entity* body;
    TopoDS_Shape sub;
    if (KernelError e = AttribHolder(entity, attdef, &body, &sub); e != KernelError::kOk) return e;
    for (const Attrib& a : body->attribs)
      if (a.attdef == attdef && SameSub(a.sub, sub)) texts->push_back(a.text);
    return KernelError::kOk;
  });
}

KernelError DeleteKernelAttribs(KernelTag entity, KernelTag attdef) {
  return Run(true, [&] {
    Entity* body;
    TopoDS_Shape sub;
    if (KernelError e = AttribHolder(entity, attdef, &body, &sub); e != KernelError::kOk) return e;
    std::erase_if(body->attribs, [&](const Attrib& a) { return a.attdef == attdef && SameSub(a.sub, sub); });
    return KernelError::kOk;
  });
}

// --- Booleans ------------------------------------------------------------------

KernelError BooleanKernelBodies(KernelTag target, const std::vector<KernelTag>& tools,
                                KernelBooleanFunction function, KernelBooleanResult* result) {
  *result = KernelBooleanResult{};
  return Run(true, [&] {
    KernelError err;
    Entity* t = FindOf(target, KernelClass::kBody, &err);
    if (!t) return err;
    if (tools.empty()) return KernelError::kBadValue;
    TopTools_ListOfShape args, toolShapes;
    args.Append(t->shape);
    std::vector<Attrib> attribs = t->attribs;
    for (KernelTag tool : tools) {
      if (tool == target) return KernelError::kBadValue;
      Entity* e = FindOf(tool, KernelClass::kBody, &err);
      if (!e) return err;
      toolShapes.Append(e->shape);
      // A tool's faces and edges keep their attributes; the tool itself is gone.
      for (const Attrib& a : e->attribs)
        if (!a.sub.IsNull()) attribs.push_back(a);
    }
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    switch (function) {
      case KernelBooleanFunction::kIntersect: op = std::make_unique<BRepAlgoAPI_Common>(); break;
      case KernelBooleanFunction::kSubtract: op = std::make_unique<BRepAlgoAPI_Cut>(); break;
      case KernelBooleanFunction::kUnite: op = std::make_unique<BRepAlgoAPI_Fuse>(); break;
      default: return KernelError::kBadValue;
    }
    op->SetArguments(args);
    op->SetTools(toolShapes);
    // The inputs' shapes are shared with rollback marks: never change them.
    op->SetNonDestructive(true);
    op->SetRunParallel(false);
    op->Build();
    if (!op->IsDone() || op->HasErrors()) {
      result->status = KernelBooleanStatus::kFailed;
      return KernelError::kOk;
    }
    TopoDS_Shape shape = op->Shape();
    Handle(BRepTools_History) unified;
    if (HasFaces(shape)) {
      ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
      unify.AllowInternalEdges(false);
      unify.Build();
      unified = unify.History();
      shape = unify.Shape();
    }
    if (!HasFaces(shape) && !TopExp_Explorer(shape, TopAbs_EDGE).More()) {
      // Nothing left: the target goes with the tools.
      for (KernelTag tool : tools) {
        Entity* e = Find(tool, &err);
        DropSubs(*e);
        Erase(tool);
      }
      t = Find(target, &err);
      DropSubs(*t);
      Erase(target);
      result->status = KernelBooleanStatus::kSuccess;
      return KernelError::kOk;
    }
    if (!S().general && BodyType(shape) == KernelBodyType::kGeneral) {
      result->status = KernelBooleanStatus::kFailedWithReports;
      result->reports.push_back(KernelBooleanReport::kNotManifold);
      return KernelError::kOk;
    }
    auto images = [&](const TopoDS_Shape& s) {
      std::vector<TopoDS_Shape> first;
      if (op->IsDeleted(s)) return first;
      const TopTools_ListOfShape& modified = op->Modified(s);
      if (modified.IsEmpty()) first.push_back(s);
      for (const TopoDS_Shape& m : modified) first.push_back(m);
      if (unified.IsNull()) return first;
      std::vector<TopoDS_Shape> out;
      for (const TopoDS_Shape& x : first) {
        if (unified->IsRemoved(x)) continue;
        const TopTools_ListOfShape& m2 = unified->Modified(x);
        if (m2.IsEmpty()) out.push_back(x);
        for (const TopoDS_Shape& y : m2) out.push_back(y);
      }
      return out;
    };
    std::vector<Attrib> carried = CarryAttribs(attribs, shape, images);
    for (KernelTag tool : tools) {
      Entity* e = Find(tool, &err);
      DropSubs(*e);
      Erase(tool);
    }
    t = Find(target, &err);
    DropSubs(*t);
    t->shape = shape;
    t->attribs = std::move(carried);
    result->status = KernelBooleanStatus::kSuccess;
    result->bodies.push_back(target);
    return KernelError::kOk;
  });
}

KernelError AskDirectUnionArea(const std::vector<KernelTag>& bodies, double* area) {
  *area = 0;
  return Run(false, [&] {
    if (bodies.size() < 2) return KernelError::kBadValue;
    KernelError err;
    TopTools_ListOfShape args, tools;
    for (size_t i = 0; i < bodies.size(); ++i) {
      Entity* e = FindOf(bodies[i], KernelClass::kBody, &err);
      if (!e) return err;
      (i == 0 ? args : tools).Append(e->shape);
    }
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(args);
    fuse.SetTools(tools);
    fuse.SetNonDestructive(true);
    fuse.SetRunParallel(false);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors()) return KernelError::kKernelFailure;
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), true, true, false);
    unify.AllowInternalEdges(false);
    unify.Build();
    GProp_GProps props;
    BRepGProp::SurfaceProperties(unify.Shape(), props);
    *area = std::fabs(props.Mass());
    return KernelError::kOk;
  });
}

}  // namespace kernel
