// The tool system: the table of every tool of the running program, the
// current tool with its definition, event procedure and user word, and the
// tool switch. Tool events are sent through TToolSystem::CallTool
// (ToolDispatch.h).
//
// Built-in tools have ids from -355 to -102 and get their procedures from
// the built-in table; plug-in tools have ids of 0 and above and get theirs
// from their library, which nothing loads yet (see TToolLibraryLink).
#pragma once

#include "model/requests/RequestDispatcher.h"
#include "tools/framework/ToolDefinition.h"
#include "tools/framework/ToolEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct WorldPt;
struct WorldPt3;

// Tool ids the framework itself needs.
enum : int16_t {
  kToolIdScriptTool = -102,
  kToolIdPointsA = -103,
  kToolIdPointsB = -104,
  kToolIdContext = -105,
  kToolIdEmpty2D = -106,
  kToolIdEmpty3D = -107,
  kToolIdText = -200,
  kToolIdRectangle = -203,
  kToolIdReshape2D = -214,
  kToolIdSymbol = -209,
  kToolIdInsertKind3 = -234,
  kToolIdInsertKind2 = -237,
  kToolIdInsertKind5 = -238,
  kToolIdInsertKind4 = -239,
  kToolIdSelection = -240,
  kToolIdPan = -241,
  kToolIdZoomIn = -242,
  kToolIdZoomOut = -243,
  kToolIdFlyover = -303,
  kToolIdSymbol3D = -309,
  kToolIdSelection3D = -349,
};

// The link of a plug-in tool to its library. Opening a library by a name
// taken from the workspace waits for the plug-in loader, which settles where
// such names may come from; until then Open answers false and no code is
// loaded.
struct TToolLibraryLink {
  std::string name;
  ToolEventProc entry = nullptr;
  int16_t resFile = -1;
  bool Open();
  void Close() { entry = nullptr; }
};

struct ToolRecord {
  int16_t kind = 0;            // the workspace's number for the tool's name
  uint8_t paletteFlag = 0;
  intptr_t userData = 0;       // the tool's private word while it is not current
  TToolLibraryLink library;
  uint8_t loadFailureKind = 0;
  int16_t resFile = -1;
  uint16_t definitionFlags = 0;
  int16_t id = 0;
  std::string name;            // at most 31 characters (Mac Roman)
  uint8_t entryFlag = 0;
  uint8_t displayFlags = 0;
  uint8_t entryState = 255;
};

class TToolSystem : public TKVSystem {
 public:
  TToolSystem();
  ~TToolSystem() override;
  void HandleRequest(RequestCode, uint32_t) override {}

  int16_t currentIndex = -1;
  int16_t selectionToolIndex = -1;
  int16_t selection3DToolIndex = -1;
  int16_t reserved = -1;
  int16_t helperToolIndex[2] = {-1, -1};
  int16_t insertionToolIndex[4] = {-1, -1, -1, -1};
  int16_t contextToolIndex = -1;
  int16_t viewToolIndex[4] = {-1, -1, -1, -1};
  int16_t emptyToolIndex[2] = {-1, -1};
  ToolEventProc currentProc = nullptr;
  int16_t currentResFile = -1;
  bool planeMode = true;
  bool drawingOn = false;
  bool switchFlag = false;
  bool returnToSelection = false;
  bool restarting = false;   // set while RestartCurrentTool runs
  bool clearing = false;     // set while an Escape clears points
  bool fromPush = false;     // set while a push switches tools
  intptr_t currentUserData = 0;
  // Published at every activation: 1 when a tool is current whose
  // definition does not opt out (flag bit 7); and a word the tool sets to 1
  // in its own activation when it needs it (program variables 408 and 411).
  uint8_t toolVariable = 0;
  uint8_t activationVariable = 0;
  std::unique_ptr<ToolDefinition> currentDefinition;
  std::vector<ToolRecord> tools;

  bool IsValidIndex(int32_t index) const { return index >= 0 && index < int32_t(tools.size()); }
  const ToolRecord* CurrentRecord() const { return IsValidIndex(currentIndex) ? &tools[size_t(currentIndex)] : nullptr; }
  int16_t CurrentToolId() const { return IsValidIndex(currentIndex) ? tools[size_t(currentIndex)].id : -1; }

  void DoSelectTool(int16_t index, bool clearMessage);
  int16_t FindToolIndex(int16_t id) const;
  // Selects the selection tool; answers selectionToolIndex when it is
  // negative (nothing selected), else 0.
  int16_t ReturnToSelectionTool();
  ToolEventProc GetToolProc(int32_t index) const;
  // Sends a tool event to the current tool (ToolDispatch.cpp).
  int32_t CallTool(int32_t event, intptr_t message1, intptr_t message2);
};

// The one tool system of the program.
TToolSystem& gToolSystem();

// The tool switch a palette, a key or a script asks for.
void SelectTool(int16_t index);

int16_t FindToolIndexByName(const std::string& name, bool ignoreSpaces);
int16_t GetToolIdAtIndex(int32_t index);
int32_t GetToolCount();
bool IsValidToolIndex(int32_t index);
int16_t GetToolKindAtIndex(int32_t index);
uint8_t GetToolPaletteFlag(int32_t index);
bool IsToolEnabled(int32_t index);
bool IsInsertionToolIndex(int32_t index);

// Current-tool predicates (false when no tool is current).
bool IsTextToolCurrent();
bool IsReshapeToolCurrent();
bool IsSelectionToolCurrent();
bool IsTransformToolCurrent();
bool IsSolidEditToolCurrent();
bool IsSolidEditOrSlabToolCurrent();

// The palettes' commands: code 2 selects the tool at the index in data,
// code 3 sends event 8 to the current tool; code 4 (the tool button pop-up)
// has no pop-up yet. Answers true.
bool ToolSystemCommand(int32_t message, int32_t code, intptr_t data);

// Tells the tool palettes to show the tool at index selected or not.
void SetToolPaletteHighlight(int32_t index, bool selected, int32_t flag);

// The cursor point of the current handler as a plan point; false when there
// is none. Its clicked points are the handler's own (GetPoint2D, GetPoint3D).
bool GetCurrentToolPoint2D(WorldPt& out);
bool GetCurrentToolPoint3D(WorldPt3& out);

// Rebuilds the tool table from the workspace's tool list, initialises every
// tool and selects the selection tool.
void BuildToolTable();
// Terminates and removes every tool (shut-down and rebuild).
void ClearToolTable();

// Sends event 1 (initialise) or 2 (terminate) to one tool; initialise is
// followed by event 108 with the index when it answered 0.
int32_t InitOrTerminateTool(int16_t index, bool initialise);

// Shows a tool's help in place of selecting it.
void ShowToolHelp(int16_t index);

// Re-tests the current tool after the view changed.
void RecheckCurrentToolForView();

// Decides the plane mode (event 118, then the definition's flags).
void DecideToolPlaneMode(const ToolDefinition& definition, bool& planeMode);
void UpdateToolPlaneModeIfIdle();
// Whether the tool may be used in the current container.
bool IsToolAllowedInView(const ToolDefinition& definition, int16_t index);
// Sets the view a chosen tool needs (-1: none; 1: 3D work; else the plan form).
void ApplyRequiredView(int16_t requiredView);

// The idle step: event 112. Answers false unless a drag is busy.
bool ToolIdle();

// Whether a document window (1..18) is current.
bool HasCurrentDocumentWindow();
