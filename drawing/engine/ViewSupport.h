// Pieces of the drawing aids and the object walk: the geometry of a grid on
// a plane, the first grid value, world segments and rotated-box outlines
// drawn on gDrawPad, a frame with corner marks, the page decisions, marks in
// previews, and the answers about the viewport being rendered.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

struct PlaneGridGeometry {
  WorldPt3 axis1Start, axis1End, axis2Start, axis2End;
  WorldPt3 cornerPP, cornerPM, cornerMP, cornerMM;  // (+x, +y), (+x, -y), (-x, +y), (-x, -y)
  WorldPt3 centre;
  double halfExtentX = 0, halfExtentY = 0;
  double spacingX = 0, spacingY = 0;
  TransformMatrix transform;
  int16_t lineCountX = 0, lineCountY = 0;
};

// Services of subsystems above the drawing engine; a null entry is the
// answer noted beside it.
struct TViewSupportHooks {
  // Viewports: whether the object is a design-layer viewport. Null: a
  // viewport node (type 122).
  bool (*isDesignLayerViewport)(ObjectHandle object) = nullptr;
  // The document's user origin (y, x); false without one. Null: none.
  bool (*getUserOrigin)(WorldPt* out) = nullptr;
  // Stores the document's user origin. Null: not stored.
  void (*setUserOrigin)(const WorldPt& origin) = nullptr;
  // Preferences: hide the page on design layers, show page breaks, the
  // black background. Null: false.
  bool (*hidePageOnDesignLayers)() = nullptr;
  bool (*showPageBreaks)() = nullptr;
  bool (*blackBackground)() = nullptr;
  // Unified view is on, and its exception for the page holds. Null: false.
  bool (*isUnifiedViewOn)() = nullptr;
  bool (*unifiedViewShowsPage)() = nullptr;
  // The current tool's kind. Null: 0.
  int (*currentToolKind)() = nullptr;
  // Container editing: the preference that edits the innermost open group,
  // and that group of an edited group (null when none is open). Null: off,
  // none.
  bool (*groupEditPreference)() = nullptr;
  ObjectHandle (*innermostOpenGroup)(ObjectHandle edited) = nullptr;
  // The working plane's transform while views are taken on the working
  // plane (view mode 3); false otherwise. Null: false.
  bool (*workingPlaneViewTransform)(TransformMatrix* out) = nullptr;
  // The two grid flags of the active layer's auxiliary record; false when
  // it has none. Null: none.
  bool (*activeLayerGridFlags)(bool* first, bool* second) = nullptr;
  // An object's attached view record (kind 3); false when it has none.
  // Null: none.
  bool (*attachedViewRecord)(ObjectHandle object, ViewSettingsRecord* out) = nullptr;
};
TViewSupportHooks& ViewSupportHooks();

// The viewport (type 122) being rendered and the design-layer viewport
// being drawn: the render globals while they still are what they were set
// to; a global that no longer is is cleared and null answered.
Handle GetCheckedViewportBeingRendered();
Handle GetCheckedDLViewportBeingRendered();
// The standard view the current view shows (IdentifyStandardView's codes),
// taken on the working plane while views are; a top view turned in plan
// answers 1 in a plan projection.
int16_t GetCurrentStandardView();
// Whether a grid plane may be shown: always outside the plan; in the plan
// not when the active layer's record has its first grid flag clear and its
// second set.
bool IsGridPlaneAllowed();
// The object's own view record when it has one, else the current one.
ViewSettingsRecord GetObjectViewRecord(ObjectHandle object);

// Whether the object is a design-layer viewport.
bool IsDesignLayerViewportObject(ObjectHandle object);
// While a container is edited in place, the container whose objects stand
// for a layer's (the edited container, or with the group-edit preference
// its innermost open group or else its parent); nothing changes otherwise
// or while a viewport is rendered.
void ResolveEditedContainerTarget(ObjectHandle* object);
// Whether a viewport is being rendered (the object model's question).
bool IsRenderingViewport();
// Installs the drawing engine's answers into the object model's hooks.
void InstallDrawingEngineHooks();

void BuildPlaneGridGeometry(PlaneGridGeometry* g, double size, double spacingX, double spacingY,
                            const TransformMatrix& t, bool square, int maximum);
// The point where the line (point, direction) meets z = 0; false for a
// horizontal direction.
bool IntersectLineWithGround(const WorldPt3& point, const WorldPt3& direction, WorldPt3* out);
// The first grid value at or after v of a grid through o with spacing s.
double FirstGridValue(double v, double o, double s);

void DrawTransformedSegment3D(const WorldPt3& a, const TransformMatrix& t, const WorldPt3& b);
// The four sides through DrawWorldSegment (WorldSegment.h), each corner
// taken through the plan rotation first.
void DrawRotatedBoxOutline(const WorldQuad& quad);
// The same sides, the third in red and the fourth in blue.
void DrawImageFillBoxOutline(const WorldQuad& quad);
// The frame of a world rectangle in a grey pattern; with corner marks the
// sides stop short of the corners, where the marks go.
void DrawFrameWithCornerMarks(const WorldRect& r, bool cornerMarks);
// Whether the page and the page breaks are shown; answers show breaks.
bool ShouldDrawPageAndBreaks(bool onSheetLayer, bool* showPage, bool* showBreaks);
// A scale mark of a symbol preview at (x, y) in the palette's colour.
void DrawPreviewScaleMark(TDrawPad* pad, int kind, const PadColor& color, int16_t x, int16_t y);

// The one-byte flag of a redraw pass's record that the pass start sets.
struct TRedrawPassRecord {
  uint8_t passStarted = 0;
};
void ClearPassStartedFlag(TRedrawPassRecord* record);
