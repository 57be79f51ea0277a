// Tool handlers and the tool stack. A handler stands for the running tool:
// its points, its current mouse point and its behaviours. The default
// handler serves the palette tool; temporary tools run on handlers pushed on
// the tool stack and, when popped, the tool underneath resumes with its
// points and saved state.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "tools/feedback/ToolInteractiveDraw.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolPointState.h"
#include "tools/snapping/SmartCursor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TToolHandler_ {
 public:
  TToolHandler_() = default;
  TToolHandler_(const TToolHandler_&) = delete;
  TToolHandler_& operator=(const TToolHandler_&) = delete;
  virtual ~TToolHandler_();

  // Installs a behaviour in its slot or the map; false when it is null or
  // refused (a refused behaviour is deleted).
  virtual bool AddBehavior(std::unique_ptr<TToolBehavior_> behavior);
  virtual int32_t GetNumPoints() const;
  virtual bool GetPoint3D(int32_t index, WorldPt3& out) const;
  virtual bool GetPoint2D(int32_t index, WorldPt& out);
  virtual bool GetPointPixel(int32_t index, int16_t& v, int16_t& h) const;
  virtual void RemoveLastPoint();
  virtual void ClearPoints();
  void GetCurrentPoint3D(WorldPt3& out) const { out = fCurrent3D; }
  void GetCurrentPoint2D(WorldPt& out) const { out = fCurrent2D; }
  void GetCurrentPixel(int16_t& v, int16_t& h) const { v = fPixelV; h = fPixelH; }
  void SetCurrentPoint(const WorldPt3& position, const WorldPt3& second, const WorldPt& position2D, int16_t v,
                       int16_t h);
  // At mouse up of a click-drag tool: whether the release ends a drag.
  bool IsDragBeyondThreshold(int16_t v, int16_t h);
  void SaveWorkingPlane(TToolPlaneRecord& out, bool flatten);
  void ForgetWorkingPlane() { fRestorePlane = false; }
  void RestoreWorkingPlane();
  // Replaces the smart-cursor snapshot with one of the smart cursor now
  // (none in plan views or when the tool allows none); DropSnapshot clears
  // the smart cursor's pending cues and deletes it.
  virtual void TakeSnapshot();
  virtual void DropSnapshot();
  bool HasSnapshot() const { return fSnapshot != nullptr; }
  const TSmartCursorSnapshot* Snapshot() const { return fSnapshot.get(); }

  // Handlers that run a request for interactive points answer these: the
  // request picks the user origin; Escape cancels the request.
  virtual bool IsUserOriginRequest() const { return false; }
  virtual bool CancelsOnEscape() const { return false; }

  void RemoveAllBehaviors();
  TToolBehavior_* Behavior(int32_t kind) const;
  TToolDraw* DrawBehavior() const { return fDraw.get(); }
  TToolMouseMove* MouseMoveBehavior() const { return fMouseMove.get(); }
  TToolCallToolProc* ProcCaller() const { return fCaller.get(); }
  TToolData* PointData() const { return fData.get(); }
  CToolInteractiveDraw& InteractiveDraw() { return fInteractiveDraw; }

  int16_t toolIndex = -1;
  bool active = false;
  bool busy = false;
  bool trackMouse = true;
  std::unique_ptr<WorldPt> anchor;

 protected:
  bool fRestorePlane = false;

 private:
  std::map<int32_t, std::unique_ptr<TToolBehavior_>> fBehaviors;
  WorldPt3 fCurrent3D;
  WorldPt3 fCurrentSecond;
  WorldPt fCurrent2D;
  int16_t fPixelV = 0;
  int16_t fPixelH = 0;
  std::unique_ptr<TToolDraw> fDraw;
  std::unique_ptr<TToolMouseMove> fMouseMove;
  std::unique_ptr<TToolCallToolProc> fCaller;
  std::unique_ptr<TToolData> fData;
  TToolPlaneRecord fSavedPlane;
  std::unique_ptr<TSmartCursorSnapshot> fSnapshot;
  CToolInteractiveDraw fInteractiveDraw;
};

// Popped automatically when its tool completes.
class TAutoPopToolHandler : public TToolHandler_ {};
// After it is popped the script layer resumes the script that ran it.
class TPSScriptToolHandler : public TAutoPopToolHandler {};

// Never null: the override handler, else the top of the stack, else the
// default handler.
TToolHandler_& GetCurrentToolHandler();
TToolHandler_& GetDefaultToolHandler();

void PushToolHandler(std::unique_ptr<TToolHandler_> handler);
void PushTemporaryTool(int16_t toolIndex);
void PushAutoPopTool(int16_t toolIndex);
void PopToolHandler();
bool HasTemporaryTools();
size_t ToolStackDepth();
bool IsTemporaryToolIndex(int32_t index);
// Deletes every node of the stack and the default handler's behaviours.
void ResetToolStack();

// The work of events 3 and 4 (only the dispatcher calls them).
int32_t ActivateCurrentTool(int32_t event, intptr_t message1, intptr_t message2, int16_t toolId,
                            intptr_t* userData);
int32_t DeactivateCurrentTool(intptr_t message1, intptr_t message2);
void PrepareToolSwitch();

bool IsToolInteractionActive();
void BeginToolInteraction(TToolHandler_& handler);
void EndToolInteraction(TToolHandler_& handler);
void BeginScriptInteraction();
void EndScriptInteraction();
bool IsScriptInteractionFlagSet();
bool IsToolPushing();

void SetCurrentTrackMouse(bool on);
bool GetCurrentTrackMouse();
bool CurrentMouseMoveIsStandard();

// Whether the snapping engine may use the tool's plane: always outside plane
// mode, else once the current handler holds its snapshot.
bool ToolPlaneSnapshotReady();
// Whether the tool system allows a smart-cursor snapshot for the current tool.
bool ToolSnapshotAllowed();
// A custom data bar is going away: no saved tool state keeps it.
void ForgetCustomBar(void* bar);
// Some stacked handler runs the pick of the user origin.
bool UserOriginRequestActive();
// The current handler runs a request that Escape cancels.
bool CurrentRequestCancelsOnEscape();

// Drops the object from the interactive drawing of every handler.
void ForgetObjectInToolHandlers(ObjectHandle object);
