// The redraw pass: draws the drawing of the current document window, or the
// part of it inside a rectangle (and a region), onto gDrawPad in a redraw
// context. It prepares the pad, clips and erases, runs the layer list with
// its grid, page and origin marks (twice in the two-pass mode of pads that
// keep cached layers), sets each layer's state (visible, greyed or hidden)
// and answers the stop test that long drawing polls.
//
// The regeneration manager's pass (RedrawTheDrawingForRegeneration) draws in
// a copy of the current context with output kind 19; printing and export
// call RedrawTheDrawing with their own context after SetContext.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/drawpad/Region.h"
#include "drawing/objects/RedrawContext.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>

// The drawing grid: its spacing in world units, where it shows, and its
// colour and opacity (percent).
struct TDrawingGrid {
  double spacingX = 0;
  double spacingY = 0;
  bool onScreen = true;
  bool printed = false;
  PadColor color = kPadBlack;
  uint8_t opacity = 100;
};

// What the pass asks of the program around it. Each entry may be left null:
// the stated default answers then.
struct TRedrawPassHooks {
  // Window layer: a view change waits (the digit keys 1 or 2 with the
  // command modifier, a wheel message, a pending key or mouse message).
  // Null: false.
  bool (*viewChangeInput)() = nullptr;
  // Application: the program may not be interrupted now. Null: false.
  bool (*noInterruption)() = nullptr;
  // Printing: the user cancelled the print job. Null: never.
  bool (*printJobCancelled)(void* job) = nullptr;
  // The document's grid; false (or null) when it has none.
  bool (*drawingGrid)(TDrawingGrid* out) = nullptr;
  // The document's page in world coordinates; false (or null) when it is
  // not shown.
  bool (*pageWorldRect)(WorldRect* out) = nullptr;
  // Drawing is suppressed for now. Null: false.
  bool (*drawingSuppressed)() = nullptr;
  // The regeneration manager told that a screen pass ended. Null: nothing.
  void (*screenPassDone)() = nullptr;
  // The 3D view tools told that a pass stopped for a view change, and that
  // the interruption is over. Null: nothing.
  void (*stoppedForViewChange)() = nullptr;
  void (*interruptionCleared)() = nullptr;
  // The regeneration manager takes a fresh interruption record and the
  // current window's view state. Null: there is no regeneration manager.
  void (*interruptionFinished)() = nullptr;
  // The EPS writer writes its header for a pad with an output stream
  // (printing a sheet layer to EPS). Null: nothing.
  void (*writeEPSHeader)(TDrawPad* pad) = nullptr;
  // Viewports, for editing inside a container: the design-layer viewport
  // that owns an edited container, and a viewport's scale. Null: none, 1.
  ObjectHandle (*designLayerViewportOf)(ObjectHandle container) = nullptr;
  double (*viewportScale)(ObjectHandle viewport) = nullptr;
  // Path plug-in objects: whether the object is one, and whether a group is
  // the path or profile group of one. Null: false.
  bool (*isPathObject)(ObjectHandle object) = nullptr;
  bool (*isPathOrProfileGroup)(ObjectHandle group) = nullptr;
};
TRedrawPassHooks& RedrawPassHooks();

// The clock of the stop test in ticks of a sixtieth of a second; null puts
// the system clock back.
using TStopTestClock = uint32_t (*)();
void SetStopTestClock(TStopTestClock clock);
// Forgets the counters the stop test keeps between passes.
void ResetStopTestCounters();

// The whole pass for rect within limit (and region when given). Nothing
// without gDrawPad; nothing but the pass's end without a current window or
// with an empty intersection. With `notify` a screen pass tells the
// regeneration manager. Logs its time at level 8.
void RedrawTheDrawing(TRedrawContext& context, const Rect16& rect, const Rect16& limit, const TRegion* region,
                      bool notify);
// The low-level pass below it: clip, erase, the layer list, the pass's end.
void LLRedrawTheDrawing(TRedrawContext& context, const Rect16& rect, const Rect16& limit, const TRegion* region);
// Draws the layers for one screen rectangle; in the two-pass mode first
// once with mode 34 set (no marks) and then normally.
void DrawLayerList(TRedrawContext& context, const Rect16& rect);
// Sets the context and the pad for drawing one layer; false when the layer
// is not drawn. The second form takes the visibility (0 visible, 2 greyed,
// -1 hidden) from its caller.
bool SetupLayerState(TRedrawContext& context, ObjectHandle layer);
bool SetupLayerState(TRedrawContext& context, ObjectHandle layer, int16_t visibility);

// The layer state a viewport supplies instead of a layer: visibility 0 or 2
// (any other value changes nothing and answers false), the layer colours
// (fill pair, pen pair), the pad's opacity (or transfer mode by the
// program's table index) and, when given, the drawing options.
struct TExplicitLayerState {
  int16_t visibility = 0;
  uint32_t fillColors = 0;
  uint32_t penColors = 0;
  int16_t transferIndex = 0;
  uint8_t opacity = 100;
  const uint8_t* drawOptions = nullptr;  // three bytes, or null
};
bool SetLayerStateExplicit(TRedrawContext& context, const TExplicitLayerState& state);

// Drawing layers a pad keeps for the pass: what was drawn for an object at
// a transform and scale, found again by its key and drawn from the pad's
// cache. The cache is flushed at the end of every low-level pass.
struct TDrawingLayerKey {
  TransformMatrix transform;
  double scale = 0;
  WorldRect bounds;
  int16_t boundsValue = 0;
  TDrawPad* pad = nullptr;
  ObjectHandle object = nullptr;
  int32_t words[2] = {0, 0};
  bool transformDiffers = false;
  bool geometry[2] = {false, false};
  uint8_t kind = 0;
  uint8_t percentage = 0;
};
struct TDrawingLayerValue {
  int32_t layerId = 0;  // the pad's drawing-layer id
  int32_t useCount = 0;
  int32_t word = 0;
};
// A key for the caller's values; the transform differs when it is more than
// 1e-6 off the context's current drawing transform in the upper-left 2 x 2
// coefficients (3 x 3 with either geometry flag).
TDrawingLayerKey MakeDrawingLayerKey(const TRedrawContext& context, const TransformMatrix& transform, double scale,
                                     const WorldRect& bounds, int16_t boundsValue, TDrawPad* pad,
                                     ObjectHandle object, bool geometry1, bool geometry2, uint8_t kind,
                                     uint8_t percentage);
// The key order: pad, object, first geometry flag, the two words, bounds,
// scale (then the percentage when both are below 100), kind, the
// transform-differs flag, and the coefficients when both keys differ.
bool DrawingLayerKeyLess(const TDrawingLayerKey& a, const TDrawingLayerKey& b);
TDrawingLayerValue* FindDrawingLayer(const TDrawingLayerKey& key);
void StoreDrawingLayer(const TDrawingLayerKey& key, const TDrawingLayerValue& value);
// Use counts stay within 0 .. the largest 32-bit value.
void RetainDrawingLayer(TDrawingLayerValue& value);
void ReleaseDrawingLayer(TDrawingLayerValue& value);
// Deletes the pad's drawing layers (every pad's with null) and forgets them.
void FlushDrawingLayers(TDrawPad* pad);

// The stop test. UserStopDrawing thins the calls: only every n-th call runs
// UserStopDrawingImp. The clock is read every interval-th test; the input
// is polled about every 6 ticks.
bool UserStopDrawing(TRedrawContext& context, int n);
bool UserStopDrawingImp(TRedrawContext& context);
// The render pipeline's immediate view-change test.
bool StopForViewChangeNow(TRedrawContext& context);
inline bool IsStopRequested(const TRedrawContext& context) { return context.fStopRequested; }
void ClearStopRequest(TRedrawContext& context);
void ClearViewChangeStop(TRedrawContext& context);
// Set when the last pass stopped for a view change.
extern bool gLastPassStoppedForViewChange;

// The two world rectangles that keep device coordinates in 16-bit range:
// gDrawableWorldRect (the outer clip, the screen's +-16283, or +-32766 when
// printing) and gClipWorldRect (the pass's world clip grown four times
// about its centre, within the outer clip).
void ResetTDClip(const TRedrawContext& context);
// The pass's world clip rectangle (the world of the clip rectangle).
extern WorldRect gPassWorldClip;

// The document's two page-map factors: the page rectangle's width and
// height in device pixels, each over the device resolution times the
// document's output scale. Left unchanged while either is not positive.
void SetupPageMap();

// An object the engine draws over the next pass when it ends (null: none);
// the pass clears it.
extern ObjectHandle gPendingTopObject;

// The PostScript writer's warnings: set when it met a problem, with the
// number of warnings met; the pass that wrote PostScript shows the first
// and clears the pending mark.
extern bool gPostScriptWarningPending;
extern int gPostScriptWarningCount;
// The alert list's item for the warning.
constexpr int16_t kPostScriptWarningAlert = 41;

// The image of an interrupted pass: kept (replacing any earlier one) until
// the next pass shows it scaled into its view after a stop for a view
// change, or discards it. gKeepInterruptedImage shows it after any pass.
void KeepInterruptedImage(TRedrawContext& context, std::unique_ptr<TDrawPad> image, const WorldRect& world,
                          const Rect16& pixels);
// Copies the part of the image that the pad's drawing area shows, scaled
// from the image's pixels into the screen.
void DrawInterruptedImage(TRedrawContext& context);
void DiscardInterruptedImage(TRedrawContext& context);
// Ends an interruption: clears its time and the view-change stop; hands the
// regeneration manager a fresh record and answers whether the last pass
// stopped for a view change, or, without a manager, deletes the image and
// answers false.
bool FinishInterruptedRedraw(TRedrawContext& context);
extern bool gKeepInterruptedImage;

bool DrawingGridOnScreen(const TRedrawContext& context);
bool DrawingGridToPrinter(const TRedrawContext& context);
bool NeedToDrawGrid(const TRedrawContext& context);

// The regeneration manager's pass over the cache pad (gRedrawTheDrawing).
void RedrawTheDrawingForRegeneration(const Rect16& area, const TRegion& region);
