// Low-level object drawing: LLDrwObject draws one object of the drawing on
// gDrawPad. Every walk over the object tree ends here. It decides whether
// the object is drawn at all (filters, class visibility, bounds against the
// area being redrawn), sets up the per-object state (clip, sketch seed) and
// dispatches on the node type.
//
// The per-type dispatch (ObjectTypeDrawers.cpp) hands shapes to their shape
// drawers, lines to the line drawer and containers to the container walk.
#pragma once

#include "drawing/drawpad/PDFOptionalContent.h"
#include "drawing/drawpad/PadTypes.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/RedrawContext.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <optional>

// Draws the object, clipped to `clip` when given. True when its type drew
// (or a handler drew it); false when it was filtered out, culled, or its
// type draws nothing.
bool LLDrwObject(ObjectHandle object, const Rect16* clip);

// Called after each drawn object: lets the current window's manager show
// what is drawn so far while the pass draws to the document window.
void AfterObjectDrawn();

// Switches of the object walk.
extern uint8_t gBoundsCullingOn;   // cull objects by their screen bounds
extern uint8_t gCullWithMargin;    // set for the time of each LLDrwObject
extern uint8_t gInObjectDraw;      // set around the per-type dispatch
extern uint8_t gLayerLinkSeen;     // a layer link was met (drawn or culled)
extern int16_t gCurrentViewProjection;  // 6 top/plan, 1 perspective
// The redraw context draws to the document window (progressive refresh
// runs after each object).
extern bool gDrawingToDocumentWindow;

// Services of subsystems above the drawing engine; a null entry is the
// answer noted beside it.
struct TObjectDrawingHooks {
  bool (*isObjectInWindowFilter)(ObjectHandle object) = nullptr;   // null: true
  bool (*passesWindowDrawFilter)(ObjectHandle object) = nullptr;   // null: true
  bool (*isObjectVisibleAtCurrentScale)(ObjectHandle object) = nullptr;  // null: true
  bool (*hasSketchStyle)(ObjectHandle object) = nullptr;           // null: no sketch
  void (*drawObjectSketched)(ObjectHandle object) = nullptr;       // null: drawn normally
  // The per-type drawer; null: the built-in per-type dispatch. Answers whether it drew.
  bool (*drawObjectOfType)(ObjectHandle object, int type, const Rect16* clip) = nullptr;
  // An object's line markers (drawn after it unless the pre-pass runs),
  // through the transform when one is given. Null: no markers.
  bool (*hasMarkerRecord)(ObjectHandle object) = nullptr;
  void (*drawMarkers)(ObjectHandle object, const TransformMatrix* transform) = nullptr;
  // The constraints kept in an object's attached records, through the
  // transform when one is given. Null: none are drawn.
  void (*drawConstraints)(ObjectHandle object, const TransformMatrix* transform) = nullptr;
  // The handler of a design-layer viewport for the time a polygon rendered
  // for it is drawn (closed with what the opening answered). Null: none.
  void* (*openDLViewportScope)(ObjectHandle viewport) = nullptr;
  void (*closeDLViewportScope)(void* scope) = nullptr;
};
TObjectDrawingHooks& ObjectDrawingHooks();

// Whether drawing mode 34 (the layer loop's pre-pass) lets the type
// through.
bool IsTypeDrawnInPrePass(int type);

// An object's PDF class layer for the time of its drawing: while the pass
// exports a PDF whose classes become PDF layers and a layer is active, an
// object of a class is drawn inside that class's group.
class TObjectPDFClassLayer {
 public:
  explicit TObjectPDFClassLayer(ObjectHandle object);
  TObjectPDFClassLayer(const TObjectPDFClassLayer&) = delete;
  TObjectPDFClassLayer& operator=(const TObjectPDFClassLayer&) = delete;

 private:
  std::optional<TPDFClassLayerScope> fScope;
};

// After an object's drawing (unless the pre-pass runs): its constraints, when
// its layer is drawn normally and it has attached records (the plain drawing
// leaves them out of previews, drawing mode 14), then the progressive
// refresh.
void FinishObjectDrawing(ObjectHandle object, const TransformMatrix* transform);

// Draws a child of a list or container: objects of a greyed class are drawn
// grey (unless the redraw context refuses it).
bool DrawListObject(ObjectHandle object, const Rect16* clip);

// The grey of one object for the time of its drawing: an object of a greyed
// class is drawn grey and the layer's redraw settings come back afterwards.
// With `greyedLayer`, an object of a layer that is drawn grey (the context
// draws grey already) gets its own grey colours, which stay for the layer.
// Nothing while the redraw context refuses grey.
class TClassGreyScope {
 public:
  TClassGreyScope(ObjectHandle object, bool greyedLayer);
  ~TClassGreyScope();
  TClassGreyScope(const TClassGreyScope&) = delete;
  TClassGreyScope& operator=(const TClassGreyScope&) = delete;

 private:
  std::optional<TLayerDrawStateSaver> fSaved;
};

// The entry tests of the object walk, before any state is touched: the
// window filters, the pass's type filter and the pre-pass's types.
bool PassesObjectEntryTests(ObjectHandle object, int type);
// A non-empty screen rectangle of an object cut to the clip (when given) and
// to the pad's drawing rectangle.
void IntersectWithClipAndPad(Rect16& screen, const Rect16* clip);

// The object drawn as the current view shows it: through the view matrix
// when the plan is turned or a 3D view draws through it (drawing mode 0),
// else plainly.
bool DrawObjectInCurrentView(ObjectHandle object, const Rect16* clip);
// The object drawn under the window's plan rotation when it is on.
bool DrawObjectWithPlanRotation(ObjectHandle object, const Rect16* clip);
// Inside the polygon (screen points) only: a text is drawn, any other
// object only gets its line markers. False when the polygon clip could not
// be made; the pad's clip is put back in every case.
bool DrawObjectClippedByPolygon(ObjectHandle object, const Rect16* r, PolyHandle polygon);

// The per-type dispatch (ObjectTypeDrawers.cpp): the drawing of one object by
// its type; false when the type draws nothing.
bool DrawObjectOfType(ObjectHandle object, int type, const Rect16* clip);
// The pad colour of a colour index of the program's palette (0 the
// background, 255 the foreground; 256 white and 257 black in the extended
// palette mode).
PadColor ColorOfIndex(uint16_t index);
