// Container walkers and the per-object drawing decisions of the object
// walk: the children of groups, walls and other containers, the tests that
// decide whether an object is drawn, simplified or culled, the complexity
// thresholds, the symbol-cache cost model and scopes that keep drawing
// state.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/engine/TransformedDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Services of subsystems above the drawing engine; a null entry is the
// answer noted beside it.
struct TContainerWalkHooks {
  // Viewports: whether annotations of the viewport being rendered are
  // hidden, and the two object tests that decide it. Null: false.
  bool (*viewportAnnotationsHidden)() = nullptr;
  bool (*isViewportAnnotation)(ObjectHandle object) = nullptr;
  bool (*isDrawnInViewport)(ObjectHandle object) = nullptr;
  // Symbols and plug-in objects: an instance that has only 2D parts, or
  // (in a plan view inside a viewport) only 3D ones. Null: both.
  bool (*hasOnly2DParts)(ObjectHandle object) = nullptr;
  bool (*hasOnly3DParts)(ObjectHandle object) = nullptr;
  // Walls: whether an insert is 3D. Null: false.
  bool (*isInsert3D)(ObjectHandle insert) = nullptr;
  // Chain dimensions: whether the object is one, its profile group, and the
  // constraint marks of a dimension. Null: not one.
  bool (*isChainDimension)(ObjectHandle object) = nullptr;
  ObjectHandle (*profileGroup)(ObjectHandle object) = nullptr;
  bool (*showConstraints)() = nullptr;
  void (*drawConstraintMarks)(ObjectHandle dimension) = nullptr;
  // Interactive settings: the fade percentage of objects outside an edited
  // container. Null: 100 (no fading).
  int (*inPlaceFadePercent)() = nullptr;
  // Text: the 16-bit flags of a text object. Null: 0.
  uint16_t (*textFlags)(ObjectHandle text) = nullptr;
  // Whether a world rectangle can be seen in the current view. Null: true.
  bool (*isCullableRectVisible)(const WorldRect& r) = nullptr;
  // The redraw context's stop test (the user asked to stop). Null: false.
  bool (*userStopDrawing)() = nullptr;
  // Walls: whether the object is a wall insert. Null: false.
  bool (*isWallInsertType)(ObjectHandle object) = nullptr;
  // The object model's filtered kinds (drawn only as loci in render passes).
  // Null: none.
  bool (*isFilteredKind)(ObjectHandle object) = nullptr;
  // The profile measure of extrudes and sweeps, the face count of meshes,
  // the facet count of the attached facet record. Null: 0.
  int32_t (*profileMeasure)(ObjectHandle object) = nullptr;
  int32_t (*meshFaceCount)(ObjectHandle mesh) = nullptr;
  int32_t (*facetCount)(ObjectHandle object) = nullptr;
  // A render mode is current and the context can render. Null: false.
  bool (*canRender)() = nullptr;
  // The transformed walk: the plug-in objects' step before a child (while
  // their switch is on) and the object model's step after it. Null: none.
  void (*beforeTransformedChild)(ObjectHandle child) = nullptr;
  void (*afterTransformedChild)(ObjectHandle child) = nullptr;
  // The 3D drawing of an object list through the pushed transform. Null:
  // the transformed container walk.
  void (*drawObjectList3D)(ObjectHandle first, ObjectHandle container) = nullptr;
  // Moving an object by an offset about a point (the rotation engine with
  // angle 0), and turning it about the vertical axis through a point. Null:
  // the object stays.
  void (*rotateObjectsAroundPoint)(ObjectHandle object, const WorldPt& offset, const WorldPt& point,
                                   double angle) = nullptr;
  void (*rotateObjectAboutVerticalAxis)(ObjectHandle object, double degrees, const WorldPt& centre) = nullptr;
  // The objects that draw the same reference as the object, and how many.
  // Null: none.
  Handle (*drawReferences)(ObjectHandle object, int32_t* count) = nullptr;
};
TContainerWalkHooks& ContainerWalkHooks();

// Draws the container's shown children with LLDrwObject (in drawing mode 34
// only containers and walls); answers whether the last child drew. Nothing
// (false) when the container's bounds cannot be seen.
bool DrawContainerChildren(ObjectHandle container, const Rect16* clip);
// Whether the object is of a kind the pass draws: a filtered kind passes
// only as a locus while a render mode draws (drawing mode 30).
bool PassesObjectTypeFilter(ObjectHandle object);
// The shown lines and arcs of a wall.
bool DrawWallMembers(ObjectHandle wall, const Rect16* clip);

// The transformed walk: the children from `first` on, each drawn with
// LLDrwTransformedObject, the list clip set from `clip` for the walk; a
// wall container (`containerType`) leaves its inserts out of previews.
// Answers the last child reached.
ObjectHandle DrawContainerChildrenTransformed(ObjectHandle first, const TransformMatrix& transform,
                                              const TTransformedPass& pass, const Rect16* clip,
                                              int containerType = 0);
// The same from a container's first child (put into `firstChild` when
// given); a dimension, or `raiseThird`, raises the identity-view switch.
ObjectHandle DrawContainerChildrenTransformedFrom(ObjectHandle container, const TransformMatrix& transform,
                                                  TTransformedPass pass, const Rect16* clip, bool raiseThird,
                                                  ObjectHandle* firstChild);
bool DrawWallMembersTransformed(ObjectHandle wall, const TransformMatrix& transform, const TTransformedPass& pass);
// Pushes the transform onto the redraw context, draws the list in 3D and
// pops it.
void DrawObjectListWithTransform(const TransformMatrix& transform, ObjectHandle list, ObjectHandle container);
bool IsContainerOrWallType(ObjectHandle object);
bool IsIdentityMatrix3(const double m[9]);
bool IsComplexProfileObject(ObjectHandle object);  // profile measure >= 500
bool IsComplexMesh(ObjectHandle mesh);             // faces >= 300
bool IsComplexFacetObject(ObjectHandle object);    // facets > 3000
// False only while drawing mode 9 is set and none of 12, 14, 17.
bool AreWireFramesDrawn();
// The stop test, run on every (n + 1)th call only; one process-wide count.
bool UserStopDrawingEveryNth(int n);
void ResetUserStopCount();
// The stop test after a child of a walk: every time after a child that
// drew, else on every sixth call.
bool StopAfterChild(bool drew);

// Whether the object is left out of the viewport being rendered.
bool IsHiddenInRenderedViewport(ObjectHandle object);
// The object drawn through its handler in tool previews (drawing mode 14):
// with mode 3 the handler draws with bit 10 of the state word cleared.
void DrawThroughHandler(ObjectHandle object);
// The 3D extent of a symbol, plug-in object, 3D object or wall projected
// into the current view; false for other types and for instances that have
// no part to show there.
bool GetObjectDrawBounds3D(ObjectHandle object, bool inViewport, int16_t projection, WorldRect* out);
// The constraint marks of the dimensions of a chain dimension's profile
// group, while constraints are shown.
void DrawChainDimensionConstraints(ObjectHandle object, const Rect16* clip);

// The object's screen rectangle for the pass: its stored bounds, or, while
// a 3D view draws through its view transform (drawing mode 0 without 1 and
// 3), its 3D extent projected into the view. False (all zero) when it cannot
// be placed on the screen.
bool GetScreenBoundsForPass(ObjectHandle object, Rect32* out);

// Two quadrilaterals, every coordinate unset.
struct TQuadPair {
  WorldQuad a, b;
  TQuadPair() {
    a.SetEmpty();
    b.SetEmpty();
  }
};

// Text bounds gathered in two accumulators: texts whose flags carry bit
// 12 go to the second.
struct TTextBoundsAccumulator {
  WorldRect bounds[2];
  int count[2] = {0, 0};
};
void AccumulateTextBounds(ObjectHandle object, TTextBoundsAccumulator* accumulator);

// Objects outside the container being edited in place are faded: their
// opacity is lowered for the time of their drawing and put back after.
class TInPlaceEditFadeScope {
 public:
  explicit TInPlaceEditFadeScope(ObjectHandle object);
  ~TInPlaceEditFadeScope();
  TInPlaceEditFadeScope(const TInPlaceEditFadeScope&) = delete;
  TInPlaceEditFadeScope& operator=(const TInPlaceEditFadeScope&) = delete;

 private:
  ObjectHandle fObject = nullptr;
  bool fChanged = false;
  uint8_t fSavedOpacity = 100;
};

// The symbol cache's cost model, in microseconds.
struct TSymbolDrawCosts {
  double directBase = 300.0;
  double directPerPixel = 0.0026;
  double cachedPerPixel = 0.015;
};
extern TSymbolDrawCosts SymbolDrawCosts;
void ResetSymbolCacheCostModel();
void UpdateCachedDrawCost(const Rect16& r, double* cost, double time);
void UpdateDirectDrawCost(const Rect16& r, double* cost, double* overhead, double time);

// The wall direction of the redraw context for a scope: set from the record
// when it is set, cleared when the scope ends.
struct TWallDirectionRecord {
  bool set = false;
  WorldPt direction;
};
class TWallDirectionScope {
 public:
  explicit TWallDirectionScope(const TWallDirectionRecord& record) : fRecord(record) {
    if (fRecord.set && gRedrawContext) gRedrawContext->SetWallDirection(reinterpret_cast<const uint8_t*>(&fRecord.direction));
  }
  ~TWallDirectionScope() {
    if (gRedrawContext) gRedrawContext->InvalWallDirection();
  }
  TWallDirectionScope(const TWallDirectionScope&) = delete;
  TWallDirectionScope& operator=(const TWallDirectionScope&) = delete;

 private:
  TWallDirectionRecord fRecord;
};
// The normalised direction from a wall's start to its end point; false for
// a node that is not a wall or a wall of no length.
bool GetWallDirection(ObjectHandle wall, WorldPt* out);

// Keeps a rectangle and writes a new one; the old one comes back at the end.
class TRectSwapScope {
 public:
  TRectSwapScope(Rect16* record, const Rect16& value) : fRecord(record), fSaved(record ? *record : Rect16{}) {
    if (fRecord) *fRecord = value;
  }
  ~TRectSwapScope() {
    if (fRecord) *fRecord = fSaved;
  }
  TRectSwapScope(const TRectSwapScope&) = delete;
  TRectSwapScope& operator=(const TRectSwapScope&) = delete;

 private:
  Rect16* fRecord;
  Rect16 fSaved;
};

// The transform of the symbol or plug-in object being drawn: the scope over
// one of them keeps the current transform and puts it back (the first scope
// makes the holder and frees it).
class TCurrentTransformScope {
 public:
  explicit TCurrentTransformScope(ObjectHandle object);
  ~TCurrentTransformScope();
  TCurrentTransformScope(const TCurrentTransformScope&) = delete;
  TCurrentTransformScope& operator=(const TCurrentTransformScope&) = delete;

 private:
  bool fActive = false;
  bool fCreated = false;
  TransformMatrix fSaved;
};
bool GetCurrentTransform(TransformMatrix* out);
void SetCurrentTransform(const TransformMatrix& t);

// What the symbol cache weighs for one symbol: whether it is planar and
// semi-transparent, the direct drawing's overhead and cost per pixel, and
// how often it was used; the running total starts at 0.
struct SymbolCacheCostEstimate {
  SymbolCacheCostEstimate(bool planar, bool semiTransparent, double overhead, double cost, int32_t useCount)
      : planar(planar), semiTransparent(semiTransparent), overhead(overhead), cost(cost), useCount(useCount) {}
  bool planar;
  bool semiTransparent;
  double overhead;
  double cost;
  int32_t useCount;
  double runningTotal = 0.0;
};

// An object being drawn with the objects that draw the same reference.
struct TDrawnObjectRecord {
  explicit TDrawnObjectRecord(ObjectHandle object);
  ObjectHandle object;
  Handle references = nullptr;
  int32_t referenceCount = 0;
};

// The transformed walk's callback that turns rectangles, polygons, arcs and
// texts back into their place: two point pairs (an offset, then a point),
// the counts that choose between them and a one-shot flag.
struct TReorientParams {
  WorldPt offsetA, pointA;
  WorldPt offsetB, pointB;
  int32_t firstCount = 0;
  int32_t secondCount = 0;
  uint8_t oneShot = 0;
};
void ReorientForTransformedDraw(ObjectHandle object, TReorientParams* params);

// Forwarders to the current redraw context (false or nothing without one).
void ForwardSetFillAttributes(ObjectHandle object);
bool ForwardNeedToAdjustImageAlignment();
bool ForwardDrawingRotatedObjWithDuplicate(ObjectHandle object);
bool ForwardDrawingRotatedObjWithVectorFill(ObjectHandle object);
