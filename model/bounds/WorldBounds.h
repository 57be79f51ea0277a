// The world rectangle that a walk of objects covers as the current view shows
// them (symbols and plug-in objects through their definitions, walls with
// their inserts, loci with a pick margin, groups through their contents), and
// where the selection lies, on screen and in the world.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Option flags of CollectWorldBounds.
enum : uint16_t {
  kWorldBoundsSkipLights = 0x0001,
  kWorldBoundsSkip3DLoci = 0x0002,
  kWorldBoundsContents = 0x0004,       // definitions' contents, wall inserts, extra rectangles
  kWorldBoundsPageUnits = 0x0008,      // divided by the current layer scale
  kWorldBoundsSelectedInserts = 0x0010,  // a wall with selected inserts stands for them
};

// The record handed to every visited object.
struct WorldBoundsAccumulator {
  bool found = false;
  WorldRect* result = nullptr;
  uint16_t mask = 0;
  uint16_t walkOptions = 0;
  uint16_t optionFlags = 0;
  int16_t mode = 0;  // 1: loci and 3D loci count with a pick margin
  WorldRect* second = nullptr;  // also the union of the objects with a 2D part
};

// Walks the list or object (null: the document) with the state mask and walk
// options and collects the objects' world rectangles into `out`. Without a
// list and without kNodeSelected in the mask, the crop areas of layers seen
// in perspective are added. Answers whether anything was found; `out` is
// untouched then.
bool CollectWorldBounds(ObjectHandle list, uint16_t mask, uint16_t walkOptions, WorldRect& out, uint16_t optionFlags,
                        int16_t mode, WorldRect* second = nullptr);

// The walk's per-object step.
void CollectWorldBoundsOfObject(ObjectHandle object, WorldBoundsAccumulator& acc);

// The world rectangle of the selected visible objects, and their screen
// rectangle and drawn area (the rectangle grown by 4 pixels). False, the
// outputs untouched, when nothing is selected.
bool GetSelectionBounds(ObjectHandle list, WorldRect& world, Rect16& bounds, Rect16& drawn);

// A layer seen in perspective contributes the world rectangle of its crop.
void AddLayerCropWorldArea(ObjectHandle layer, WorldBoundsAccumulator& acc);

// Keeps the current units and scale record, the view settings and the plan
// rotation switch for a nested walk and puts them back.
class TDrawingStateSaver {
 public:
  TDrawingStateSaver();
  ~TDrawingStateSaver();
  TDrawingStateSaver(const TDrawingStateSaver&) = delete;
  TDrawingStateSaver& operator=(const TDrawingStateSaver&) = delete;

 private:
  LayerViewRecord fRecord;
  ViewSettingsRecord fView;
  bool fPlanRotation;
};

// Keeps an object detached from its container for a scope and puts it back
// at its place.
class TDetachedObject {
 public:
  explicit TDetachedObject(ObjectHandle object);
  ~TDetachedObject();
  TDetachedObject(const TDetachedObject&) = delete;
  TDetachedObject& operator=(const TDetachedObject&) = delete;

 private:
  ObjectHandle fObject = nullptr;
  ObjectHandle fPrev = nullptr;
  ObjectHandle fContainer = nullptr;
  bool fAttached = false;
};
