// Rectangles (node type 3), ovals (4) and rounded rectangles (13) are stored
// as one rotated box: an origin corner, the direction of the width edge, a
// width and a height, and for rounded rectangles two corner diameters.
//
// These handlers read and write that box. A handler is built on the stack for
// one node, or by the object model's handler factory, and binds the box only
// when the node has the handler's own type (and is large enough for the box);
// otherwise it has no box, getters answer false or -1 and setters false.
//
// They are the graphic object handlers of their node types: drawing the
// outline, moving, scaling, transforming and byte-order swapping the box,
// bounds, and the Object Info material pane. Handlers of these types are
// never converted from older files (ConvertFromVersion answers -50).
#pragma once

#include "drawing/shapes/RotBoxDataAccessor.h"
#include "model/geometry/WorldGeometry.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/NodeRecord.h"

#include <vector>

struct TransformMatrix;

// Offsets of the box in the node.
constexpr long kRotBoxOriginOffset = 88;
constexpr long kRotBoxDirectionOffset = 104;
constexpr long kRotBoxWidthOffset = 120;
constexpr long kRotBoxHeightOffset = 128;
constexpr long kRotBoxEnd = 136;
constexpr long kRoundRectDiameterAlongHeightOffset = 136;
constexpr long kRoundRectDiameterAlongWidthOffset = 144;
constexpr long kRoundRectEnd = 152;

// Material pane kind of a box in a working plane; boxes in the plan answer
// the default kind.
constexpr int32_t kPlanarBoxMaterialPaneKind = 56;

// The box handlers' common part: a plain (not virtual) TGraphicObjectHandler
// base over the node, and the box accessors over the bound box.
class TRectangularObjectHandler : public TGraphicObjectHandler, public TRotBoxDataAccessor {
 public:
  // Handles `object`; binds its box when its type is `ownType` (3, 4 or 13).
  TRectangularObjectHandler(ObjectHandle object, int ownType);

  // The node whose box is bound; null when none is.
  ObjectHandle Object() const { return fBox; }

  double GetRotBoxWidth() const;   // -1 without a node
  double GetRotBoxHeight() const;  // -1 without a node
  // Refused for 0 (a box never degenerates through them); the sign is kept.
  bool SetRotBoxWidth(double width);
  bool SetRotBoxHeight(double height);
  bool GetRotBoxOrigin(WorldPt* out) const;
  bool SetRotBoxOrigin(const WorldPt& origin);
  // The direction, normalised.
  bool GetRotBoxDirection(WorldPt* out) const;
  // Refused when both components are nearly 0; stored as given otherwise.
  bool SetRotBoxDirection(const WorldPt& direction);

  // The corners A = O + h n, B = O + w D + h n, C = O, E = O + w D (D the unit
  // direction, n D turned a quarter turn counter-clockwise) as the quad
  // (A, B, C, E) when h > 0 and (C, E, A, B) otherwise, so that quad corners 0
  // and 1 lie on the edge with the larger local y. Each corner is mapped
  // through the transform when one is given. Unchanged without a node.
  void GetCorners(WorldQuad* out, const TransformMatrix* transform = nullptr) const;

  // The width edge is horizontal: the direction, mapped through the
  // transform's axis rows when one is given, has a y component within
  // 8.7e-11 of 0. False without a node, while the plan rotation is on and
  // when the box's working plane needs the projection: the box is not seen
  // along the view's axes then.
  bool IsAxisAligned(const TransformMatrix* transform = nullptr) const;
  // The same test for a box turned by a quarter (the x component), and for
  // either.
  bool IsVerticallyAligned(const TransformMatrix* transform = nullptr) const;
  bool IsAxisParallel(const TransformMatrix* transform = nullptr) const;
  // The midpoint of quad corners 0 and 3.
  bool GetBoxCenter(WorldPt* out) const;

  bool GetChangedFlag() const { return fChanged; }
  void SetChangedFlag(bool changed) { fChanged = changed; }

  // Stores the box's bounds as seen in the view plane when the box changed,
  // the plan rotation is on or the node lies in a working plane: the corners
  // projected from the working plane when it needs the projection, else
  // turned by the plan rotation. A circle that is not projected gets the
  // square about its mapped centre; a projected one, in the orthogonal or
  // top/plan projection, the bounds of the ellipse it projects to. Otherwise
  // the stored bounds stand.
  void RecalculateBounds() override;

  // The graphic object operations. Reset and PickTest answer false (boxes
  // are reset and picked by the shape code's own tests).
  bool Reset(int16_t reason) override;
  // Frames the outline on the current pad through the segment drawer.
  void Draw() override;
  // Lengths (0): the origin, width, height and corner diameters, then the
  // bounds; points (1): the origin and the direction, then new bounds; byte
  // order (3): every field of the box, then the base's swap.
  void ApplyFunctions(int32_t kind, THandlerFunctions& functions) override;
  // A move in the box's plane (T2DMoveFunctions) moves its origin only; any
  // other move moves its placement in model space. Then the bounds.
  void Offset(TOffsetHandlerFunctions& functions) override;
  // Scales about the centre by per-axis factors (x, y) as the view shows
  // them, optionally in the frame of a transform. Sizes follow only when the
  // factors are equal or the box lies along the axes (width and height
  // trade factors for a box turned by a quarter); the origin always moves.
  void ScaleAboutPoint(const WorldPt& centre, const WorldPt& factors, const TransformMatrix* transform = nullptr);
  // Rounded rectangles keep their corners in proportion through a change
  // of size: snapshot before, rescale after.
  struct TCornerSnapshot {
    bool rounded = false;
    double width = 0, height = 0, alongHeight = 0, alongWidth = 0;
  };
  TCornerSnapshot TakeCornerSnapshot() const;
  void RescaleCorners(const TCornerSnapshot& before);
  bool PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) override;
  // A box along the view's axes shows the handles of its stored bounds; a
  // turned one those of its corners (and edge middles). Rounded rectangles
  // add handle 9, the corner-diameter handle, tested after the others.
  void DrawSelectionHandles() override;
  bool FindSelectionHandle(int32_t unused, Point16 where, int16_t* part, int16_t* cursor) override;
  // The corner-diameter handle of a rounded rectangle in its own plane.
  bool GetCornerDiameterHandle(WorldPt* out) const;
  // The corner diameters a drag of handle 9 to P gives, each limited to the
  // box, and where the handle then sits.
  bool CornerDiametersFromPoint(const WorldPt& p, double* alongHeight, double* alongWidth, WorldPt* handle) const;
  void GetStoredBounds(WorldRect& bounds) override;
  // The four corners lifted into model space through the box's plane: a
  // rectangle answers exactly them, ovals and rounded rectangles add them to
  // the cube.
  void Get3DBounds(WorldCube& cube) override;
  int16_t ConvertFromVersion(int16_t version, uint8_t swap) override;
  int32_t GetMaterialPaneKind(TPaneFactoryFlags& flags) override;

  // The outline as a closed list of points (4 corners, the rounded outline
  // or a 32-sided polygon on the oval); empty without a box.
  std::vector<WorldPt> Outline() const;

  // Rounded rectangles: the two corner diameters, along the height and along
  // the width. Setting takes magnitudes and limits each to the box's extent
  // in its direction; the values stored are written back.
  bool GetCornerDiameters(double* alongHeight, double* alongWidth) const;
  bool SetCornerDiameters(double* alongHeight, double* alongWidth);

  // The box for the resize tools: a rotation about z by the direction's
  // angle with the origin as translation, the width and the height.
  bool GetRotBoxData(RotBoxData& out) override;
  // Stores a whole box: the origin at the quad's corner 2, the direction
  // along its bottom edge, the sizes; a mirroring frame gives a negative
  // height, so the outline stays. Rounded rectangles keep their corner
  // diameters in proportion.
  bool SetRotBoxData(const RotBoxData& box) override;
  WorldRect GetLocalBounds(const RotBoxData& box) override { return RectangleRuleLocalBounds(box); }

 protected:
  // The unit direction through the transform's axis rows; false under the
  // plan rotation or a projected plane.
  bool SeenDirection(const TransformMatrix* transform, WorldPt* d) const;

  ObjectHandle fBox = nullptr;
  bool fChanged = false;
};

class TBoxNodeHandler : public TRectangularObjectHandler {
 public:
  explicit TBoxNodeHandler(ObjectHandle object) : TRectangularObjectHandler(object, kRectNode) {}
};

class TOvalNodeHandler : public TRectangularObjectHandler {
 public:
  explicit TOvalNodeHandler(ObjectHandle object) : TRectangularObjectHandler(object, kOvalNode) {}
};

// The outline of a rounded rectangle walked clockwise from the top-right
// corner: 20 vertices (the tangent points and three arc vertices per corner),
// or the 4 box corners when either corner radius is 0. Users loop: while
// step < count, take the current point and kind, then NextRoundRectVertex.
struct RoundRectVertexIterator {
  int16_t step = 0;
  int16_t count = 0;
  WorldPt radii;  // x: half the horizontal corner diameter, y: half the vertical one
  WorldRect rect;
  WorldPt centers[4];  // top-right, bottom-right, bottom-left, top-left corner arcs
  double arcStep = 0;
  WorldPt current;
  uint8_t kind = 0;
  double angle = 0;
  double arcScale = 0;
  bool axisAligned = false;
  WorldPt d;  // the box's unit direction
  WorldPt n;  // d turned a quarter turn counter-clockwise
  WorldQuad corners;
};

class TRBoxNodeHandler : public TRectangularObjectHandler {
 public:
  explicit TRBoxNodeHandler(ObjectHandle object) : TRectangularObjectHandler(object, kRoundRectNode) {}

  // Prepares the outline of the object with the given bounds and corner
  // diameters (x horizontal, y vertical). An axis-aligned box takes its
  // corners from the rectangle, a turned one from its own corners.
  static void GetOutlineIterator(RoundRectVertexIterator* it, const WorldRect& rect, const WorldPt& diameters,
                                 ObjectHandle object);
};

// Moves to the next vertex of the outline; past the last one nothing changes.
void NextRoundRectVertex(RoundRectVertexIterator* it);
inline WorldPt GetRoundRectVertexPoint(const RoundRectVertexIterator& it) { return it.current; }

// True when the oval's two half-axes are nearly equal.
bool IsCircle(ObjectHandle oval);

// Gives the attribute code the box operations it reaches through its hooks:
// whether a rectangle, oval or rounded rectangle is axis-aligned, and setting
// its whole box (so that stored bounds can reshape an axis-aligned box). Run
// once at start-up.
void InstallBoxShapeHooks();

// The factory's makers of the three box handlers (node types 3, 4 and 13).
// The object model's handler services start with them installed; this puts
// them back.
TGraphicObjectHandler* MakeBoxNodeHandler(ObjectHandle object);
TGraphicObjectHandler* MakeOvalNodeHandler(ObjectHandle object);
TGraphicObjectHandler* MakeRBoxNodeHandler(ObjectHandle object);
void InstallBoxNodeHandlerMakers();
