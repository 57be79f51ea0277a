// Tool behaviours: the small objects a tool handler is made of. The
// procedure caller reaches the tool's event procedure, the point list keeps
// the clicked points, the mouse-move and point-added behaviours run the
// framework's work around events 101 and 100, the draw behaviours draw the
// feedback. The standard click-status rules live here too.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "tools/framework/ToolEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

class TToolHandler_;

enum ToolBehaviorKind : int32_t {
  kBehaviorDraw = 1,
  kBehaviorComplete = 2,
  kBehaviorData = 3,
  kBehaviorStatus = 4,
  kBehaviorPointAdded = 5,
  kBehaviorMouseMove = 6,
  kBehaviorClient = 7,
  kBehaviorCallProc = 9,
};

class TToolBehavior_ {
 public:
  explicit TToolBehavior_(int32_t kind) : fKind(kind) {}
  virtual ~TToolBehavior_() = default;
  int32_t Kind() const { return fKind; }

 private:
  int32_t fKind;
};

class TToolDraw : public TToolBehavior_ {
 public:
  TToolDraw() : TToolBehavior_(kBehaviorDraw) {}
  virtual int32_t Draw(TToolHandler_& handler) = 0;
};

// Event 103 to the procedure caller while a draw pad exists.
class TToolNormalDraw : public TToolDraw {
 public:
  int32_t Draw(TToolHandler_& handler) override;
};

// Event 103 to the procedure caller, for tools that draw their 3D feedback
// between two view planes.
class TToolBlitDraw3D : public TToolDraw {
 public:
  TToolBlitDraw3D();
  ~TToolBlitDraw3D() override;
  int32_t Draw(TToolHandler_& handler) override;
};

class TToolComplete : public TToolBehavior_ {
 public:
  TToolComplete() : TToolBehavior_(kBehaviorComplete) {}
  virtual int32_t Complete(TToolHandler_& handler) = 0;
};

class TToolMouseMove : public TToolBehavior_ {
 public:
  TToolMouseMove() : TToolBehavior_(kBehaviorMouseMove) {}
  virtual int32_t MouseMoved(TToolHandler_& handler);
};

class TToolBlitDrawMouseMove : public TToolMouseMove {
 public:
  int32_t MouseMoved(TToolHandler_& handler) override;
};

class TToolPointAdded : public TToolBehavior_ {
 public:
  TToolPointAdded() : TToolBehavior_(kBehaviorPointAdded) {}
  virtual int32_t PointAdded(TToolHandler_& handler);
};

struct ToolPointRecord {
  WorldPt3 position;
  WorldPt3 second;
  WorldPt position2D;
  int16_t pixelV = 0;
  int16_t pixelH = 0;
};

// The handler's clicked points.
class TToolData : public TToolBehavior_ {
 public:
  TToolData() : TToolBehavior_(kBehaviorData) {}
  // Appends the handler's current point (through the active point
  // constraint); the first point begins the interaction.
  virtual bool AddPoint(TToolHandler_& handler);
  // Removes the last point; the list becoming empty ends the interaction.
  bool RemoveLastPoint(TToolHandler_& handler);
  int32_t Count() const { return int32_t(fPoints.size()); }
  const ToolPointRecord* At(int32_t index) const;
  // Appends a record as it stands (tests and primed first points).
  void Append(const ToolPointRecord& record) { fPoints.push_back(record); }

 private:
  std::vector<ToolPointRecord> fPoints;
};

class TToolDataDefault : public TToolData {};

class TToolStatus : public TToolBehavior_ {
 public:
  TToolStatus() : TToolBehavior_(kBehaviorStatus) {}
  virtual int32_t Status() = 0;
};
class TOnePtStatus : public TToolStatus {
 public:
  int32_t Status() override;
};
class TTwoPtStatus : public TToolStatus {
 public:
  int32_t Status() override;
};
class TPolyPtStatus : public TToolStatus {
 public:
  int32_t Status() override;
};

class TClientObject : public TToolBehavior_ {
 public:
  TClientObject() : TToolBehavior_(kBehaviorClient) {}
};

// The procedure caller: how a handler reaches its tool's event procedure.
class TToolCallToolProc : public TToolBehavior_ {
 public:
  TToolCallToolProc() : TToolBehavior_(kBehaviorCallProc) {}
  virtual int32_t Call(int32_t event, intptr_t message1, intptr_t message2) = 0;
  virtual bool AcceptsMode(int32_t value) { (void)value; return false; }
  virtual void Enter() {}
  virtual void Leave() {}
};

// The caller of a tool of the tool table: its procedure from the tool
// system, its user word by address.
class TToolCallToolProcImp : public TToolCallToolProc {
 public:
  TToolCallToolProcImp(int16_t toolIndex, intptr_t* userData, bool pluginTool)
      : fToolIndex(toolIndex), fPluginTool(pluginTool), fUserData(userData) {}
  int32_t Call(int32_t event, intptr_t message1, intptr_t message2) override;
  int16_t ToolIndex() const { return fToolIndex; }

 private:
  int16_t fToolIndex;
  bool fPluginTool;
  intptr_t* fUserData;
};

// A menu command run as a temporary tool; the handler keeps this caller
// even when activation installs the tool's own.
class TRunTemporaryMenuToolBase : public TToolCallToolProc {};

// A built-in menu command run as a temporary tool: its handler gets action
// 10 with the event record.
struct TMenuToolEvent {
  int32_t event;
  intptr_t message1;
  intptr_t message2;
};
using MenuToolHandler = int32_t (*)(int32_t action, TMenuToolEvent& record, intptr_t data);

class TRunTempInternalMenuTool : public TRunTemporaryMenuToolBase {
 public:
  TRunTempInternalMenuTool(MenuToolHandler handler, intptr_t data) : fHandler(handler), fData(data) {}
  int32_t Call(int32_t event, intptr_t message1, intptr_t message2) override;

 private:
  MenuToolHandler fHandler;
  intptr_t fData;
};

// The caller for the current tool (null without a current tool).
std::unique_ptr<TToolCallToolProcImp> MakeToolProcCaller(intptr_t* userData, bool pluginTool);

// Installs a standard behaviour on the current handler: 0 mouse move, 1
// blit-draw mouse move, 2 one-point, 3 two-point, 4 polygon status, 5 the
// perpendicular constraint, 6 a client object. False for any other type.
bool AddStandardToolBehavior(int32_t type);

// Program variable 255: blit-drawn 3D feedback on or off.
void UseBlitDraw3D(bool on);
bool IsBlitDraw3D();

bool CurrentToolAcceptsMode(int32_t value);
bool IsClickDragStatus();

// Runs a built-in menu command as a temporary tool on the hidden tool
// -106 (or -107 for 3D).
bool PushInternalMenuTool(MenuToolHandler handler, intptr_t data, bool threeD);

// The standard click-status rules, on the current handler's points.
int32_t OnePointStatus();
int32_t TwoPointStatus();
int32_t TwoPointDragStatus();
int32_t ThreePointStatus();
int32_t PolygonStatus();
int32_t PolygonStatusAfterFirst();
// 6 when click-click drawing is on (or no preference is known), else 7.
int32_t MiddleClickStatus();

// The standard feedback drawings into the current tool's live preview: a
// rubber band through the clicked points to the mouse, and the rectangle
// spanned by the first point and the mouse.
void DrawDefaultPolyline2D();
void DrawDefaultRectangle();
// The marker index the standard drawings use.
constexpr int16_t kDefaultDrawingMarker = -1;
