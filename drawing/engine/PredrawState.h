// Around the drawing of one object: the pre-draw state, through which
// object-update extensions replace a plug-in object by a substitute for the
// time of its drawing; the wire-frame drawers of 3D objects; a scope that
// puts bit 10 of a state word back; diagonals for draw lists.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"
#include "model/handlers/HandlerDrawing.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The object-update extensions (plug-ins registered for a plug-in object
// kind). Null entries: no extension handles anything.
struct TPredrawHooks {
  int32_t (*pluginIndexOfObject)(ObjectHandle object) = nullptr;
  bool (*handlesPluginKind)(int32_t index) = nullptr;
  ObjectHandle (*getSubstitute)(int32_t index, ObjectHandle object) = nullptr;
  void (*clearContext)() = nullptr;
  void (*addContextObject)(ObjectHandle object) = nullptr;
  bool (*prepareScreenDraw)(int32_t index, ObjectHandle replaced, ObjectHandle substitute) = nullptr;
  bool (*prepareRenderDraw)(int32_t index, ObjectHandle replaced, ObjectHandle substitute) = nullptr;
  // The bounds the extension gives the object; false when it gives none.
  bool (*extensionBounds)(int32_t index, ObjectHandle object, WorldCube* out) = nullptr;
};
TPredrawHooks& PredrawHooks();

// Set after a substitution was prepared, until the state goes: container
// members are then drawn by their class visibility alone.
extern bool gPredrawActive;

class CPredrawState {
 public:
  explicit CPredrawState(ObjectHandle* slot);
  virtual ~CPredrawState();
  CPredrawState(const CPredrawState&) = delete;
  CPredrawState& operator=(const CPredrawState&) = delete;

  bool WouldSubstitute() const;
  bool PrepareForScreen();
  void PrepareForRender();

 private:
  bool Substitute(int32_t* index);

  ObjectHandle* fSlot;
  ObjectHandle fReplaced = nullptr;
  // The substitute this state cloned itself (disposed of with the state);
  // null when an extension supplied it.
  ObjectHandle fOwnClone = nullptr;
};

// The wire frame of a 3D object: its handler's segments projected into the
// current view with the object's pen. Extrudes, sweeps and 3D polygons draw
// through their own 3D handler.
class TDrawObjectWireFrame : public TDraw3DWireframeType {
 public:
  using TDraw3DWireframeType::TDraw3DWireframeType;
  void DrawBitmapFrame() override;
};
class TDrawExtrudeWireFrame : public TDrawObjectWireFrame {
 public:
  using TDrawObjectWireFrame::TDrawObjectWireFrame;
};
class TDrawSweepWireFrame : public TDrawObjectWireFrame {
 public:
  using TDrawObjectWireFrame::TDrawObjectWireFrame;
};
class TDrawQPolyWireFrame : public TDrawObjectWireFrame {
 public:
  using TDrawObjectWireFrame::TDrawObjectWireFrame;
};
// The wire frame of a node made by turning a profile (multi-extrudes, and
// 3D polygons drawn through a transform): the object with a second object
// and two flags for the object model's 3D wire walk. Until that walk comes
// it is drawn as the object's own wire frame.
class TDrawRotNodeWireFrame : public TDrawObjectWireFrame {
 public:
  TDrawRotNodeWireFrame(ObjectHandle object, ObjectHandle second, bool firstFlag, bool secondFlag)
      : TDrawObjectWireFrame(object), fSecond(second), fFirstFlag(firstFlag), fSecondFlag(secondFlag) {}
  ObjectHandle Second() const { return fSecond; }
  bool FirstFlag() const { return fFirstFlag; }
  bool SecondFlag() const { return fSecondFlag; }

 private:
  ObjectHandle fSecond;
  bool fFirstFlag, fSecondFlag;
};

// Clears bit 10 (0x400) of the object's state word when it goes, and sets it
// again when the saved bit was set.
class TNodeStateBit10Restorer {
 public:
  TNodeStateBit10Restorer(ObjectHandle object, bool savedBit) : fObject(object), fSaved(savedBit) {}
  ~TNodeStateBit10Restorer();
  TNodeStateBit10Restorer(const TNodeStateBit10Restorer&) = delete;
  TNodeStateBit10Restorer& operator=(const TNodeStateBit10Restorer&) = delete;

 private:
  ObjectHandle fObject;
  bool fSaved;
};

// The bounds an object-update extension gives a plug-in object of a kind it
// handles (asked without undo recording, the render globals as its
// context); false, and the empty cube, otherwise.
bool GetPlugInObjectBoundsByExtension(ObjectHandle object, WorldCube* out);

bool RectsDiffer(const Rect32& a, const Rect32& b);
// The two diagonals of a world rectangle, recorded on gDrawPad's draw list.
void DrawWorldRectDiagonals(const WorldRect& r);
// The diagonals 0-2 and 1-3 of an extended polygon of at least 4 points.
void DrawPolyDiagonals(Handle xpoly);
