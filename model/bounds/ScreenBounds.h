// Screen bounds of objects: the rectangle an object covers in the current
// window and the larger area that redrawing it touches (its drawn area),
// grown by everything drawn beyond the stored bounds: line weight, line-end
// markers, text frames, constraint marks and selection handles.
//
// Rectangles are 16-bit and saturate at the edges of the coordinate space;
// the all-zero rectangle stands for no area.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Services of the subsystems above the object model that screen bounds ask
// for, installed by those subsystems when they start. An entry left null
// means the subsystem is not present; screen bounds then go on with the
// answer noted beside it.
struct TScreenBoundsHooks {
  // Preferences: the interactive setting that draws 2D loci across the
  // whole window. Null: off.
  bool (*lociAcrossWindow)() = nullptr;
  // Document settings: the show-constraints bit. Null: off.
  bool (*showConstraints)() = nullptr;
  // Dimensions and insertion tools: a 3D locus's screen rectangle; false
  // when it is not visible. Null: the 8-pixel square round its projected
  // point.
  bool (*get3DLocusScreenBounds)(ObjectHandle locus, Rect16* out) = nullptr;
  // Viewports: the factor for page-based sizes of an object drawn in the
  // viewport. Null: 1.
  double (*getViewportPageScale)(ObjectHandle viewport, ObjectHandle object) = nullptr;
  // Constraints: the kind of a constraint record (node type 110). Null: 0.
  int (*getConstraintKind)(ObjectHandle constraint) = nullptr;
  // Constraints: the painter of the current window, for kinds 8 to 13: grows
  // the drawn area or raises the margin. Null: the margin becomes at least 8.
  void (*growForConstraint)(ObjectHandle constraint, int kind, Rect16* drawn, int16_t* margin) = nullptr;
  // Text: the frame margin round a text, a world length. Null: twice the
  // world length of 3 pixels.
  double (*getTextFrameMargin)() = nullptr;
};

TScreenBoundsHooks& ScreenBoundsHooks();

// Fills the bounds rectangle and the drawn area of the object by its node
// type; both are expected all zero on entry. A margin of 1 or more grows the
// drawn area on every side (a selected object's by at least the selection
// handle size). False when the object cannot be placed on screen (beyond
// the 16-bit range, a type without screen bounds). A null object answers
// true and leaves the rectangles as they are.
bool ComputeObjectScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn, int16_t margin);
// ComputeObjectScreenBounds with no extra margin.
bool GetObjectScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn);

// The stored bounds on screen, grown by the line weight (containers and 3D
// kinds by the widest entry, texts by their frame, bitmaps not at all);
// answers whether the stored bounds lay wholly in the drawable range.
bool ComputeDefaultScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn);
// Lines from their two mapped end points, grown by their markers and full
// line weight; thin horizontal and vertical lines by 2 more.
bool ComputeLineScreenBounds(ObjectHandle line, Rect16& bounds, Rect16& drawn);
// The 8-pixel square round a locus, its drawn area 16 pixels; the whole
// window while loci are drawn across it.
bool ComputeLocusScreenBounds(ObjectHandle locus, Rect16& bounds, Rect16& drawn);
// An arc's extent as drawn, grown by half its line weight and 3.
bool ComputeArcScreenBounds(ObjectHandle arc, Rect16& bounds, Rect16& drawn);

// The larger margin of the object's shown line-end markers, in pixels.
int16_t MarkerScreenMargin(ObjectHandle object);
// Grows the drawn area by what the constraints of the object (and of a
// group's members and a wall's inserts) draw round it.
void AddConstraintMargin(ObjectHandle object, Rect16& drawn);
// Whether the list holds, also inside groups, symbols' definitions and
// plug-in objects, a line, polygon, arc or polyline with a shown marker.
bool ListHasObjectWithMarkers(ObjectHandle first);
// Whether one of the wall's inserts has a 2D part.
bool WallHasInsertNeedingMargin(ObjectHandle wall);

// The current window's rectangle (the area of the whole view); all zero
// without a current window.
Rect16 GetCurrentWindowRect();

// The union of screen rectangles of one collection.
struct ScreenBoundsAccumulator {
  uint8_t boundsEmpty = 1;
  uint8_t drawnEmpty = 1;
  Rect16 bounds;
  Rect16 drawn;
  uint8_t skipLights = 0;
};

// Adds a pair: an all-zero rectangle is ignored, the first real one is
// copied in, later ones are united.
void AddScreenRects(ScreenBoundsAccumulator& acc, const Rect16& drawn, const Rect16& bounds);
// A layer seen in perspective adds the screen rectangle of its crop to both
// unions.
void AddLayerCropArea(ObjectHandle layer, ScreenBoundsAccumulator& acc);
// One object of a collection: skipped when it is a light and lights are
// skipped, else its screen bounds added.
void AddScreenBoundsOfObject(ObjectHandle object, ScreenBoundsAccumulator& acc);

// Walks the list or object (null: the document) with the state mask and walk
// options (1: locked objects skipped) and unites the objects' rectangles;
// without kNodeSelected in the mask the crop areas of layers seen in
// perspective are added. A union that stayed empty is all zero. True when
// the bounds union received anything.
bool CollectScreenBounds(ObjectHandle list, uint16_t mask, uint16_t walkOptions, Rect16& bounds, Rect16& drawn,
                         bool skipLights);
// The visible selected objects of the handle (locked ones skipped while
// flag is 0), the drawn union grown by 4.
bool GetScreenBoundsOfObjects(ObjectHandle list, Rect16& bounds, Rect16& drawn, uint8_t flag);
