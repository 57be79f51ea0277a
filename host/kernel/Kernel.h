// The solid-modelling kernel, as the program needs it: a session, partitions
// with rollback marks, and entities named by 32-bit tags (points, lines,
// circles, planes, sheet and general bodies with their faces, loops, fins,
// edges and vertices), string attributes, booleans, checks and boxes.
//
// Tags grow and are never reused; 0 is no entity. A tag whose entity was
// deleted, consumed by an operation or rolled away is stale: it answers
// kStaleTag, never another entity. Every call answers an error code, kOk on
// success; a failure leaves its outputs empty. Coordinates are kernel units
// (see Kernel2D.h); every point must be finite and inside the kernel box.
//
// All of it runs on one thread (the user-interface thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kernel {

using KernelTag = int32_t;

enum class KernelError : int32_t {
  kOk = 0,
  kNoSession,        // the session is not running
  kBadTag,           // 0 or a tag that was never handed out
  kStaleTag,         // the tag's entity is gone
  kWrongClass,       // the entity is not of the class the call takes
  kBadValue,         // a non-finite number, a zero length or radius, a bad count
  kOutsideBox,       // a coordinate outside the kernel box
  kNotFound,         // a name or mark that does not exist
  kKernelFailure,    // the kernel could not carry the operation out
};

// The classes of kernel entities. Abstract classes (geometry, topology,
// curve, surface, part) are answered by IsKernelSubclass only.
enum class KernelClass : int32_t {
  kNone = 0,
  kGeometry,
  kTopology,
  kCurve,
  kSurface,
  kPoint,
  kLine,
  kCircle,
  kEllipse,
  kBCurve,
  kOtherCurve,
  kPlane,
  kCylinder,
  kCone,
  kSphere,
  kTorus,
  kBSurface,
  kOffsetSurface,
  kSweptSurface,
  kSpunSurface,
  kBlendSurface,
  kOtherSurface,
  kPart,  // owner class of bodies and assemblies
  kBody,
  kAssembly,
  kFace,
  kLoop,
  kFin,
  kEdge,
  kVertex,
  kAttribDef,
};

// True when `cls` is `super` or one of its subclasses.
bool IsKernelSubclass(KernelClass cls, KernelClass super);

enum class KernelBodyType : int32_t { kEmpty, kSolid, kSheet, kWire, kGeneral };
enum class KernelLoopType : int32_t { kOuter, kInner };

struct KernelVector {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct KernelBox {
  KernelVector low;
  KernelVector high;
};

struct KernelUVBox {
  double u0 = 0;
  double v0 = 0;
  double u1 = 0;
  double v1 = 0;
};

// --- Session -----------------------------------------------------------------

// Starts the session with one partition, which is current. Starting a
// running session does nothing.
KernelError StartKernelSession();
// Deletes every partition, mark and entity. Tags handed out so far stay
// stale for the rest of the run.
void StopKernelSession();
bool IsKernelSessionRunning();

// Points closer than this are one point.
double KernelLinearPrecision();

// With general topology on, operations may answer bodies that are not
// manifold (sheets meeting at a vertex only); with it off such a result is
// refused (booleans answer kFailedWithReports with kNotManifold).
bool AskKernelGeneralTopology();
void SetKernelGeneralTopology(bool on);

// Called with the code of every call that fails with kKernelFailure, after
// the call has left the partition as it was. It may throw.
using KernelErrorHandler = void (*)(KernelError);
void SetKernelErrorHandler(KernelErrorHandler handler);

// Test switch: after `skip` more calls that make or change entities, the
// next `count` such calls fail with kKernelFailure (through the error
// handler) without doing anything.
void FailNextKernelCalls(int count, int skip = 0);

// --- Partitions and rollback marks ------------------------------------------

// Partitions are numbered from 1; every new entity goes into the current one.
KernelError CreateKernelPartition(int32_t* partition);
KernelError SetCurrentKernelPartition(int32_t partition);
int32_t CurrentKernelPartition();
// Deletes the partition with its entities and marks; the first partition
// becomes current when the deleted one was. The session's first partition
// cannot be deleted (kBadValue).
KernelError DeleteKernelPartition(int32_t partition);

// A mark remembers the partition's entities as they are. Going back to it
// removes what was made after it and restores what was changed or deleted
// since; the marks made after it are deleted, the mark itself stays.
KernelError MakeKernelMark(int32_t partition, int32_t* mark);
bool IsKernelMark(int32_t mark);
KernelError GotoKernelMark(int32_t mark);
// Deletes the mark and every later mark of its partition.
KernelError DeleteKernelMarksFrom(int32_t mark);

// --- Entities ----------------------------------------------------------------

bool IsKernelEntity(KernelTag tag);
KernelError AskKernelClass(KernelTag tag, KernelClass* cls);
// Deletes the entity. Deleting a body or an assembly makes the tags of its
// faces, loops, fins, edges and vertices stale too; a face, edge or other
// part of a body cannot be deleted on its own (kWrongClass).
KernelError DeleteKernelEntity(KernelTag tag);
// A copy of a geometry entity, body (attributes included) or assembly.
KernelError CopyKernelEntity(KernelTag tag, KernelTag* copy);

// --- Geometry ----------------------------------------------------------------

KernelError CreateKernelPoint(const KernelVector& at, KernelTag* point);
KernelError AskKernelPoint(KernelTag point, KernelVector* at);
// A line through `origin` along `direction` (not of zero length).
KernelError CreateKernelLine(const KernelVector& origin, const KernelVector& direction, KernelTag* line);
// A circle about `centre` in the plane of `normal`, its parameter 0 along
// `xAxis` (projected into the plane).
KernelError CreateKernelCircle(const KernelVector& centre, const KernelVector& normal, const KernelVector& xAxis,
                               double radius, KernelTag* circle);
// An ellipse about `centre` in the plane of `normal`, its parameter 0 at the
// end of the major axis along `xAxis` (projected into the plane); the major
// radius is not below the minor one, and the minor one is positive.
KernelError CreateKernelEllipse(const KernelVector& centre, const KernelVector& normal, const KernelVector& xAxis,
                                double majorRadius, double minorRadius, KernelTag* ellipse);
// A plane through `origin` with `normal`; its u runs along `xAxis`.
KernelError CreateKernelPlane(const KernelVector& origin, const KernelVector& normal, const KernelVector& xAxis,
                              KernelTag* plane);
KernelError AskKernelCurveInterval(KernelTag curve, double* t0, double* t1);
// The point at parameter t of a curve.
KernelError EvalKernelCurve(KernelTag curve, double t, KernelVector* at);
// The parameter of a point that lies on a curve (within the linear
// precision); kBadValue for a point off the curve.
KernelError ParameteriseKernelCurve(KernelTag curve, const KernelVector& point, double* t);

// A B-curve: Cartesian vertices, weights (empty: not rational) and the
// expanded knot vector (vertices + degree + 1 knots).
struct KernelBCurveData {
  int degree = 0;
  std::vector<KernelVector> vertices;
  std::vector<double> weights;
  std::vector<double> knots;
};

// kBadValue for a degree outside 1..28, counts that disagree, knots that
// decrease or repeat more than degree + 1 times, weights that are not
// positive; kOutsideBox for a vertex outside the box.
KernelError CreateKernelBCurve(const KernelBCurveData& data, KernelTag* curve);
// Any curve as a B-curve over its interval (a whole circle as one closed
// turn from parameter 0); kBadValue for an unbounded line.
KernelError AskKernelBCurve(KernelTag curve, KernelBCurveData* data);
KernelError AskKernelSurfaceUVBox(KernelTag surface, KernelUVBox* box);

// The body that owns a curve or surface of one of its edges or faces; 0 for
// geometry of its own.
KernelError AskKernelGeometryOwner(KernelTag geometry, KernelTag* body);

// An assembly of bodies and assemblies. Deleting it leaves its parts alone.
KernelError CreateKernelAssembly(const std::vector<KernelTag>& parts, KernelTag* assembly);
KernelError AskKernelAssemblyParts(KernelTag assembly, std::vector<KernelTag>* parts);

// --- Bodies and their topology -------------------------------------------------

// A sheet body of one face: the plane over the parameter box.
KernelError CreateKernelSheetFromPlane(KernelTag plane, const KernelUVBox& box, KernelTag* body);
KernelError AskKernelBodyType(KernelTag body, KernelBodyType* type);
KernelError AskKernelBodyFaces(KernelTag body, std::vector<KernelTag>* faces);
KernelError AskKernelBodyEdges(KernelTag body, std::vector<KernelTag>* edges);
KernelError AskKernelBodyVertices(KernelTag body, std::vector<KernelTag>* vertices);
// The body a face, loop, fin, edge or vertex belongs to.
KernelError AskKernelOwningBody(KernelTag topology, KernelTag* body);
// The outer loop first, then the inner loops.
KernelError AskKernelFaceLoops(KernelTag face, std::vector<KernelTag>* loops);
KernelError AskKernelFaceEdges(KernelTag face, std::vector<KernelTag>* edges);
// The face's surface (a plane, B-surface...), with the face's sense: true
// when the face normal runs against the surface normal.
KernelError AskKernelFaceSurface(KernelTag face, KernelTag* surface, bool* reversed);
KernelError AskKernelLoopType(KernelTag loop, KernelLoopType* type);
// The fins of a loop in order round it (counter-clockwise about the face
// normal for an outer loop).
KernelError AskKernelLoopFins(KernelTag loop, std::vector<KernelTag>* fins);
KernelError AskKernelFinEdge(KernelTag fin, KernelTag* edge, bool* reversed);
// One fin for every face the edge bounds (one for a laminar edge).
KernelError AskKernelEdgeFins(KernelTag edge, std::vector<KernelTag>* fins);
KernelError AskKernelEdgeVertices(KernelTag edge, KernelTag* start, KernelTag* end);
// The edge's curve, over the edge's own parameter range.
KernelError AskKernelEdgeCurve(KernelTag edge, KernelTag* curve, double* t0, double* t1);
KernelError AskKernelVertexPoint(KernelTag vertex, KernelVector* at);
// Point on an edge's curve at a parameter of its range.
KernelError EvalKernelEdge(KernelTag edge, double t, KernelVector* at);

// Area of a face or of every face of a body.
KernelError AskKernelArea(KernelTag faceOrBody, double* area);

// The box of a body, face, edge, vertex, curve (over its interval) or surface
// (over its parameter box).
KernelError FindKernelBox(KernelTag tag, KernelBox* box);

// The number of faults the checker finds in a body, face, edge or geometry
// entity (0: valid). kWrongClass for other entities.
KernelError CheckKernelEntity(KernelTag tag, int* faults);

// Splits a body into its connected pieces (faces joined through shared
// edges). The first piece keeps the body's tag; a connected body answers
// itself alone. Attributes go with their faces and edges.
KernelError DisjoinKernelBody(KernelTag body, std::vector<KernelTag>* pieces);

// --- Attributes ----------------------------------------------------------------

// An attribute definition: a name, the classes of entity it may be put on
// and one string field.
KernelError FindKernelAttribDef(const std::string& name, KernelTag* attdef);
KernelError CreateKernelAttribDef(const std::string& name, const std::vector<KernelClass>& ownerClasses,
                                  KernelTag* attdef);
// Puts a string attribute of the definition on a body, face or edge.
KernelError AddKernelStringAttrib(KernelTag entity, KernelTag attdef, const std::string& text);
// The texts of the entity's attributes of the definition, oldest first.
KernelError AskKernelStringAttribs(KernelTag entity, KernelTag attdef, std::vector<std::string>* texts);
KernelError DeleteKernelAttribs(KernelTag entity, KernelTag attdef);

// --- Booleans ------------------------------------------------------------------

enum class KernelBooleanFunction : int32_t { kIntersect, kSubtract, kUnite };

enum class KernelBooleanStatus : int32_t {
  kSuccess,
  // The result is usable but some tools took no part. Not answered by this
  // layer today; callers may accept it.
  kPartial,
  kFailedWithReports,
  kFailed,
};

enum class KernelBooleanReport : int32_t {
  kNotManifold,  // the result is not manifold and general topology is off
  kBadInput,
};

struct KernelBooleanResult {
  KernelBooleanStatus status = KernelBooleanStatus::kFailed;
  std::vector<KernelTag> bodies;
  std::vector<KernelBooleanReport> reports;
};

// The boolean of the target with the tools. On kSuccess the target is changed
// in place and keeps its tag (it is the one result body), or is deleted when
// nothing is left (no result bodies); the tools are deleted. On any other
// status the target and the tools are left as they were. Attributes of the
// inputs' faces and edges go with what becomes of them. Coplanar faces of the
// result that meet along an edge are merged into one face.
KernelError BooleanKernelBodies(KernelTag target, const std::vector<KernelTag>& tools,
                                KernelBooleanFunction function, KernelBooleanResult* result);

// The area of the union of the bodies as the library's own fuse gives it in
// one call, with the same settings and face unification as
// BooleanKernelBodies; the bodies are left as they are. The reference the
// union's benchmark measures the seam against.
KernelError AskDirectUnionArea(const std::vector<KernelTag>& bodies, double* area);

}  // namespace kernel
