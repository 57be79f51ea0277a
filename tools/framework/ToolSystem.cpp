#include "tools/framework/ToolSystem.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/platform/UserLog.h"
#include "foundation/progress/ProgressIndicators.h"
#include "host/toolbox/ResourceManager.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/Walkers.h"
#include "sdk/workspace/WorkspaceTools.h"
#include "tools/framework/BuiltinToolTable.h"
#include "tools/framework/ToolDispatch.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/snapping/SmartCursor.h"

#include <algorithm>
#include <cctype>

namespace {

// String lists of the tool system's messages.
constexpr int16_t kToolMessageList = 1150;  // 3, 4, 5, 7: plug-in not loaded; 8, 9: definition missing
constexpr int16_t kAlertList = 600;         // 156: only view tools now; 249: not usable here
constexpr int kDesignLayerKind = 1;
constexpr int kSheetLayerKind = 2;

bool gTemporaryModeOn = false;
bool gTemporaryToolPushed = false;

TXString ListText(int16_t list, int16_t item) {
  Str255 text = {};
  GetIndString(text, list, item);
  return TXString(text);
}

// Shows a message of the tool system's lists on the status line.
void ReportToolMessage(int16_t list, int16_t item) { ShowStatusMessage(ListText(list, item), 1); }

void ReportPluginNotLoaded(const std::string& name, int16_t lastItem) {
  TXString text = ListText(kToolMessageList, 3);
  text += ListText(kToolMessageList, 4);
  text += TXString(name.c_str());
  text += ListText(kToolMessageList, lastItem);
  ShowStatusMessage(text, 1);
}

bool IsContextHelpMode() {
  auto f = ToolFrameworkHooks().isContextHelpMode;
  return f != nullptr && f();
}

int32_t ViewportEditState() {
  auto f = ToolFrameworkHooks().viewportEditState;
  return f ? f() : kViewportEditNone;
}

bool IsPluginBackedId(int16_t id) { return id == -244 || id == kToolIdScriptTool || (id >= -239 && id <= -231); }

void Unhighlight(int16_t index) {
  if (index >= 0) SetToolPaletteHighlight(index, false, 0);
}

void CheckToolViewRequirement(const ToolDefinition& def, int16_t& requiredView, bool& cancel, bool recheck) {
  requiredView = -1;
  cancel = false;
  const int32_t kind = CurrentViewKind();
  const bool needs3D = def.flags & kToolDefNeeds3DView;
  const bool notInPlan = def.flags & (kToolDefNotInPlanA | kToolDefNotInPlanB);
  if (!recheck) {
    if (needs3D && kind != 1) requiredView = 1;
    else if (notInPlan && kind == kViewKindPlan) requiredView = 0;
    return;
  }
  const bool cropFlyover = ViewportEditState() != kViewportEditNone && ViewportEditState() != kViewportEditGroup &&
                          gToolSystem().CurrentToolId() == kToolIdFlyover;
  if (needs3D && kind != 1) cancel = true;
  else if (notInPlan && kind == kViewKindPlan && !cropFlyover) cancel = true;
  TToolSystem& ts = gToolSystem();
  DecideToolPlaneMode(def, ts.planeMode);
  if (ts.CallTool(kToolViewRecheck, 0, 0) == 1 && ToolFrameworkHooks().refreshScreen) ToolFrameworkHooks().refreshScreen();
}

void AppendTool(TToolSystem& ts, ToolRecord record) {
  ts.tools.push_back(std::move(record));
  InitOrTerminateTool(int16_t(ts.tools.size() - 1), true);
}

ToolRecord RecordFor(int16_t id) {
  ToolRecord r;
  r.id = id;
  r.name = WorkspaceToolName(id);
  return r;
}

// Fills a record from a workspace entry.
ToolRecord ReadToolRecord(const TWorkspaceToolEntry& e) {
  ToolRecord r;
  r.id = e.id;
  r.name = e.name.substr(0, 31);
  r.kind = e.kind;
  r.userData = 0;
  r.paletteFlag = e.flag;
  r.entryFlag = e.flag;
  if (e.hasState) {
    r.entryState = e.state;
    if (e.displayKind == 2 || e.displayKind == 4) r.displayFlags |= 0x10;
    if (e.displayKind == 3 || e.displayKind == 4) r.displayFlags |= 0x08;
  } else {
    r.entryState = 255;
    r.displayFlags &= uint8_t(~0x18);
  }
  return r;
}

std::string Lower(std::string s, bool dropSpaces) {
  std::string out;
  for (char c : s) {
    if (dropSpaces && c == ' ') continue;
    out += char(std::tolower(uint8_t(c)));
  }
  return out;
}

}  // namespace

bool TToolLibraryLink::Open() {
  // Plug-in libraries are not loaded by name yet: no code runs.
  entry = nullptr;
  return false;
}

TToolSystem::TToolSystem() = default;
TToolSystem::~TToolSystem() = default;

TToolSystem& gToolSystem() {
  static TToolSystem system;
  return system;
}

bool HasCurrentDocumentWindow() {
  if (gCurrentDocWindowIndex < 1 || gCurrentDocWindowIndex > kDocumentWindowSlots) return false;
  return GetCurrentDocumentWindowRecord().fInUse != 0;
}

int16_t TToolSystem::FindToolIndex(int16_t id) const {
  for (size_t i = 0; i < tools.size(); ++i)
    if (tools[i].id == id) return int16_t(i);
  return -1;
}

int16_t TToolSystem::ReturnToSelectionTool() {
  if (selectionToolIndex < 0) return selectionToolIndex;
  SelectTool(selectionToolIndex);
  return 0;
}

ToolEventProc TToolSystem::GetToolProc(int32_t index) const {
  if (!IsValidIndex(index)) return nullptr;
  const ToolRecord& r = tools[size_t(index)];
  if (r.id >= 0) return r.library.entry;
  return BuiltinToolProc(r.id);
}

void SelectTool(int16_t index) {
  TToolSystem& ts = gToolSystem();
  if (gTemporaryModeOn) {
    if (gTemporaryToolPushed) {
      PopToolHandler();
    } else if (index <= 0) {
      index = ts.viewToolIndex[0];
    }
    const bool isViewTool = std::find(std::begin(ts.viewToolIndex), std::end(ts.viewToolIndex), index) !=
                            std::end(ts.viewToolIndex);
    if (IsToolInteractionActive() && !isViewTool) {
      PushTemporaryTool(ts.viewToolIndex[0]);
      Unhighlight(index);
      ReportToolMessage(kAlertList, 156);
      return;
    }
    PushTemporaryTool(index);
    gTemporaryToolPushed = true;
    return;
  }
  gTemporaryToolPushed = false;
  if (IsScriptInteractionFlagSet()) PopToolHandler();
  ts.DoSelectTool(index, true);
}

void TToolSystem::DoSelectTool(int16_t index, bool clearMessage) {
  const int16_t outgoing = currentIndex;
  switchFlag = false;
  if (!IsValidIndex(index)) return;

  auto notSwitched = [&] {
    Unhighlight(index);
    SetToolPaletteHighlight(currentIndex >= 0 ? currentIndex : selectionToolIndex, true, 0);
    if (IsContextHelpMode())
      if (auto f = ToolFrameworkHooks().endContextHelpMode) f();
  };

  // With the help cursor, choosing a tool shows its help instead.
  if (IsContextHelpMode()) {
    ShowToolHelp(index);
    return notSwitched();
  }

  // Without a document only the selection tool can become current.
  if (!HasCurrentDocumentWindow() && index != selectionToolIndex) return notSwitched();

  ToolRecord& record = tools[size_t(index)];
  std::unique_ptr<ToolDefinition> def;
  if (record.id < 0) {
    def = LoadToolDefinition(record.id);
    if (!def) {
      ReportToolMessage(kToolMessageList, BuiltinToolProc(record.id) ? 8 : 9);
      return notSwitched();
    }
    if (HasCurrentDocumentWindow() && !IsToolAllowedInView(*def, index)) {
      ReportToolMessage(kAlertList, 249);
      return notSwitched();
    }
    if (clearMessage) ClearStatusMessages();
    // Tools backed by a plug-in need the plug-in to complete their
    // definition; plug-ins are not loaded yet.
    if (IsPluginBackedId(record.id)) {
      ReportPluginNotLoaded(record.name, 5);
      return notSwitched();
    }
  } else {
    if (!record.library.Open()) {
      if (record.loadFailureKind == 0) ReportPluginNotLoaded(record.name, 5);
      record.library.Close();
      return notSwitched();
    }
  }
  if (!def || def->limitWord > kToolDefinitionLimit) return notSwitched();

  int16_t requiredView = -1;
  bool cancel = false;
  CheckToolViewRequirement(*def, requiredView, cancel, false);
  if (cancel) {
    SelectTool(selectionToolIndex);
    return;
  }

  // The switch: the outgoing tool always hears event 4 first.
  if (gSmartCursorState.exists && currentDefinition) gSmartCursorState.everyMove = (currentDefinition->flags & kToolDefEveryMove) != 0;
  if (IsValidIndex(outgoing) && currentDefinition) {
    CallTool(kToolDeactivate, 0, 0);
    tools[size_t(outgoing)].userData = currentUserData;
  }
  currentIndex = index;
  currentDefinition = std::move(def);
  if (outgoing >= 0) SetToolPaletteHighlight(outgoing, false, 0);
  SetToolPaletteHighlight(index, true, 0);
  currentProc = GetToolProc(index);
  currentUserData = tools[size_t(index)].userData;
  currentResFile = tools[size_t(index)].resFile;
  ApplyRequiredView(requiredView);
  DecideToolPlaneMode(*currentDefinition, planeMode);
  CallTool(kToolActivate, 0, 0);
  if (drawingOn) {
    const int32_t cursor = CallTool(kToolCursor, 0, 0);
    if (cursor > 0) SetToolCursor(int16_t(cursor));
  }
  gRequestDispatcher().SendRequest(MakeRequestCode("TLCh"), 0);
}

void DecideToolPlaneMode(const ToolDefinition& def, bool& planeMode) {
  TToolSystem& ts = gToolSystem();
  bool decided = true;
  if (HasCurrentDocumentWindow()) {
    const int32_t answer = ts.CallTool(kToolPlaneModeQuery, 0, 0);
    if (answer == kToolAnswerScreenPlane) decided = false;
    else if (answer == kToolAnswerLayerPlane) decided = true;
    else if (answer == kToolAnswerKeepPlane) decided = planeMode;
    else if (def.flags & kToolDefPlaneFromWorkingPlane) decided = true;  // the working plane is the layer plane
    else if (def.flags & (kToolDefNotInPlanB | kToolDefWorkspaceEnables)) decided = (def.flags & kToolDefNotInPlanA) != 0;
    else decided = CurrentViewKind() != kViewKindPlan;
  }
  planeMode = decided;
}

void UpdateToolPlaneModeIfIdle() {
  TToolSystem& ts = gToolSystem();
  if (ts.currentDefinition) DecideToolPlaneMode(*ts.currentDefinition, ts.planeMode);
}

bool IsToolAllowedInView(const ToolDefinition& definition, int16_t index) {
  const TToolSystem& ts = gToolSystem();
  const bool is3D = definition.flags & (kToolDefNeeds3DView | kToolDefNotInPlanA | kToolDefNotInPlanB);
  const int16_t id = ts.IsValidIndex(index) ? ts.tools[size_t(index)].id : 0;
  const bool isViewTool3D = id >= kToolIdFlyover && id <= kToolIdFlyover + 3;
  switch (ViewportEditState()) {
    case kViewportEditDesignSectionCrop:
    case kViewportEditOtherCrop:
    case kViewportEditGroup: return isViewTool3D || !is3D;
    case kViewportEditSectionCrop: return !is3D;
    default: break;
  }
  if (gCurrentDrawing == nullptr) return true;
  const ObjectHandle container = GetActiveContainer();
  if (container == nullptr) return true;
  if (GetNodeType(container) == kLayerNode) {
    // A design layer takes every tool, a sheet layer only the tools that do
    // not work in 3D.
    const int kind = GetLayerKind(container);
    if (kind == kSheetLayerKind) return !is3D;
    return kind == kDesignLayerKind;
  }
  if (GetNodeType(container) == kGroupNode)
    if (auto f = ToolFrameworkHooks().isViewportAnnotationGroup; f && f(container)) return !is3D;
  return true;
}

void ApplyRequiredView(int16_t requiredView) {
  if (requiredView == -1) return;
  const TToolFrameworkHooks& hooks = ToolFrameworkHooks();
  if (requiredView == 1) {
    if (hooks.setLayerView) hooks.setLayerView(1, false);
  } else if (ObjectHandle container = GetActiveContainer(); GetNodeType(container) == kLayerNode) {
    const bool planRotated =
        requiredView == kViewKindPlan && IsPlanRotationActive() && GetLayerKind(container) == kDesignLayerKind;
    if (hooks.setLayerView) hooks.setLayerView(requiredView, planRotated);
    gRequestDispatcher().SendRequest(MakeRequestCode("P3DV"), 0);
  }
  if (HasCurrentDocumentWindow() && hooks.refreshRulers) hooks.refreshRulers();
}

void RecheckCurrentToolForView() {
  TToolSystem& ts = gToolSystem();
  const ToolRecord* r = ts.CurrentRecord();
  if (r == nullptr || !ts.currentDefinition) return;
  std::unique_ptr<ToolDefinition> def = LoadToolDefinition(r->id);
  if (!def) return;
  if (!IsToolAllowedInView(*def, ts.currentIndex)) {
    ReportToolMessage(kAlertList, 249);
    ts.ReturnToSelectionTool();
    return;
  }
  def->flags = r->definitionFlags ? r->definitionFlags : def->flags;
  int16_t requiredView = -1;
  bool cancel = false;
  CheckToolViewRequirement(*def, requiredView, cancel, true);
  if (cancel) ts.ReturnToSelectionTool();
}

int16_t FindToolIndexByName(const std::string& name, bool ignoreSpaces) {
  const TToolSystem& ts = gToolSystem();
  const std::string wanted = Lower(name, false);
  for (size_t i = 0; i < ts.tools.size(); ++i)
    if (Lower(ts.tools[i].name, ignoreSpaces) == wanted) return int16_t(i);
  return -1;
}

int16_t GetToolIdAtIndex(int32_t index) {
  const TToolSystem& ts = gToolSystem();
  return ts.IsValidIndex(index) ? ts.tools[size_t(index)].id : -1;
}
int32_t GetToolCount() { return int32_t(gToolSystem().tools.size()); }
bool IsValidToolIndex(int32_t index) { return gToolSystem().IsValidIndex(index); }
int16_t GetToolKindAtIndex(int32_t index) {
  const TToolSystem& ts = gToolSystem();
  return ts.IsValidIndex(index) ? ts.tools[size_t(index)].kind : -1;
}
uint8_t GetToolPaletteFlag(int32_t index) {
  const TToolSystem& ts = gToolSystem();
  return ts.IsValidIndex(index) ? ts.tools[size_t(index)].paletteFlag : 0;
}

bool IsToolEnabled(int32_t index) {
  const TToolSystem& ts = gToolSystem();
  if (!ts.IsValidIndex(index)) return false;
  const ToolRecord& r = ts.tools[size_t(index)];
  if ((r.id >= -243 && r.id <= -240) || r.id == -106 || r.id == -105 || r.id == -208 || r.id == -318 || r.id == -322)
    return true;
  const uint16_t f = r.definitionFlags;
  if (f & (kToolDefNeeds3DView | kToolDefNotInPlanA | kToolDefNotInPlanB)) return true;
  if (!(f & kToolDefWorkspaceEnables)) return true;
  // The workspace decides; its tool-state query comes with workspace files.
  return r.entryState != 255 && r.entryState != 0;
}

bool IsInsertionToolIndex(int32_t index) {
  const TToolSystem& ts = gToolSystem();
  return index >= 0 && std::find(std::begin(ts.insertionToolIndex), std::end(ts.insertionToolIndex), index) !=
                           std::end(ts.insertionToolIndex);
}

namespace {
bool CurrentIdIn(std::initializer_list<int16_t> ids) {
  const TToolSystem& ts = gToolSystem();
  if (!ts.currentDefinition) return false;
  const int16_t id = ts.CurrentToolId();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

bool IsTextToolCurrent() { return CurrentIdIn({kToolIdText}); }
bool IsReshapeToolCurrent() { return CurrentIdIn({kToolIdReshape2D}); }
bool IsSelectionToolCurrent() { return CurrentIdIn({kToolIdSelection}); }
bool IsTransformToolCurrent() {
  const TToolSystem& ts = gToolSystem();
  if (CurrentIdIn({-215, -222, -352})) return true;
  const ToolRecord* r = ts.currentDefinition ? ts.CurrentRecord() : nullptr;
  return r != nullptr && Lower(r->name, false) == "offset tool";
}
bool IsSolidEditToolCurrent() { return CurrentIdIn({-347, -346, -344, -343, -342, -332}); }
bool IsSolidEditOrSlabToolCurrent() { return CurrentIdIn({-347, -346, -344, -343, -342, -248}); }

bool ToolSystemCommand(int32_t message, int32_t code, intptr_t data) {
  (void)message;  // the user-origin pick of message 2 comes with the document commands
  switch (code) {
    case 2: SelectTool(int16_t(data)); break;
    case 3: gToolSystem().CallTool(kToolButtonCommand, 0, 0); break;
    default: break;
  }
  return true;
}

void SetToolPaletteHighlight(int32_t index, bool selected, int32_t flag) {
  if (auto f = ToolFrameworkHooks().setPaletteHighlight) f(index, selected, flag);
}

bool GetCurrentToolPoint2D(WorldPt& out) {
  GetCurrentToolHandler().GetCurrentPoint2D(out);
  return out.x != kUnsetCoord;
}
bool GetCurrentToolPoint3D(WorldPt3& out) {
  GetCurrentToolHandler().GetCurrentPoint3D(out);
  return out.x != kUnsetCoord;
}

int32_t InitOrTerminateTool(int16_t index, bool initialise) {
  TToolSystem& ts = gToolSystem();
  if (!ts.IsValidIndex(index)) return 0;
  ToolRecord& r = ts.tools[size_t(index)];
  int32_t answer = 0;
  if (r.id < 0) {
    if (ToolEventProc proc = BuiltinToolProc(r.id)) {
      intptr_t name = 0;
      Str255 pluginName = {};
      if (initialise && IsPluginBackedId(r.id)) {
        pluginName[0] = uint8_t(std::min<size_t>(r.name.size(), 255));
        std::copy_n(r.name.begin(), pluginName[0], pluginName + 1);
        name = reinterpret_cast<intptr_t>(pluginName);
      }
      answer = proc(initialise ? kToolInitialise : kToolTerminate, name, 0, &r.userData, nullptr);
      if (initialise && answer == 0 && !IsPluginBackedId(r.id)) proc(kToolInitialised, index, 0, &r.userData, nullptr);
    }
  } else if (r.library.Open()) {
    answer = r.library.entry ? r.library.entry(initialise ? kToolInitialise : kToolTerminate, 0, 0, &r.userData, nullptr) : 0;
    r.library.Close();
  }
  if (!initialise) r.userData = 0;
  return answer;
}

void ClearToolTable() {
  TToolSystem& ts = gToolSystem();
  if (ts.IsValidIndex(ts.currentIndex) && ts.currentDefinition) {
    ts.CallTool(kToolDeactivate, 0, 0);
    ts.tools[size_t(ts.currentIndex)].userData = ts.currentUserData;
  }
  ResetToolStack();
  ts.currentIndex = -1;
  ts.currentProc = nullptr;
  ts.currentUserData = 0;
  ts.currentResFile = -1;
  for (size_t i = 0; i < ts.tools.size(); ++i) InitOrTerminateTool(int16_t(i), false);
  ts.tools.clear();
  ts.selectionToolIndex = ts.selection3DToolIndex = ts.contextToolIndex = ts.reserved = -1;
  std::fill(std::begin(ts.helperToolIndex), std::end(ts.helperToolIndex), int16_t(-1));
  std::fill(std::begin(ts.insertionToolIndex), std::end(ts.insertionToolIndex), int16_t(-1));
  std::fill(std::begin(ts.viewToolIndex), std::end(ts.viewToolIndex), int16_t(-1));
  std::fill(std::begin(ts.emptyToolIndex), std::end(ts.emptyToolIndex), int16_t(-1));
  ts.currentDefinition.reset();
  if (auto f = ToolFrameworkHooks().toolTableChanged) f();
}

void BuildToolTable() {
  ClearToolTable();
  TToolSystem& ts = gToolSystem();
  // The hidden tools first, in this order.
  constexpr int16_t kHidden[] = {kToolIdPointsB, kToolIdPointsA, kToolIdInsertKind4, kToolIdInsertKind5,
                                 kToolIdInsertKind2, kToolIdInsertKind3, kToolIdContext, kToolIdEmpty2D,
                                 kToolIdEmpty3D};
  for (int16_t id : kHidden) AppendTool(ts, RecordFor(id));
  ts.helperToolIndex[0] = 0;
  ts.helperToolIndex[1] = 1;
  for (int i = 0; i < 4; ++i) ts.insertionToolIndex[i] = int16_t(2 + i);
  ts.contextToolIndex = 6;
  ts.emptyToolIndex[0] = 7;
  ts.emptyToolIndex[1] = 8;

  for (const TWorkspaceToolSet& set : WorkspaceToolSets()) {
    if (set.hidden) continue;
    for (const auto& group : set.groups)
      for (auto it = group.rbegin(); it != group.rend(); ++it) AppendTool(ts, ReadToolRecord(*it));
  }

  // Tools the framework needs whether or not the workspace lists them.
  struct Needed {
    int16_t id;
    int16_t* slot;
  };
  const Needed needed[] = {{kToolIdSymbol, nullptr},          {kToolIdSymbol3D, nullptr},
                           {kToolIdSelection, &ts.selectionToolIndex}, {kToolIdPan, &ts.viewToolIndex[0]},
                           {kToolIdZoomIn, &ts.viewToolIndex[1]},     {kToolIdZoomOut, &ts.viewToolIndex[2]},
                           {kToolIdFlyover, &ts.viewToolIndex[3]}};
  ts.selection3DToolIndex = ts.FindToolIndex(kToolIdSelection3D);
  for (const Needed& n : needed) {
    int16_t index = ts.FindToolIndex(n.id);
    if (index < 0) {
      AppendTool(ts, RecordFor(n.id));
      index = int16_t(ts.tools.size() - 1);
    }
    if (n.slot) *n.slot = index;
  }
  if (auto f = ToolFrameworkHooks().toolTableChanged) f();
  if (ts.selectionToolIndex >= 0) SelectTool(ts.selectionToolIndex);
}

void ShowToolHelp(int16_t index) {
  TToolSystem& ts = gToolSystem();
  if (!ts.IsValidIndex(index)) return;
  ToolRecord& r = ts.tools[size_t(index)];
  if (r.id < 0 && !IsPluginBackedId(r.id)) {
    if (ToolEventProc proc = BuiltinToolProc(r.id)) proc(kToolHelp, 0, index, &r.userData, nullptr);
  }
}

bool ToolIdle() {
  if (auto busy = ToolFrameworkHooks().isDragBusy; busy && busy()) return true;
  gToolSystem().CallTool(kToolIdle, 0, 0);
  return false;
}

namespace {
int16_t gDataBarLayout = 0;
}  // namespace

int32_t CurrentViewKind() {
  auto f = ToolFrameworkHooks().currentViewKind;
  return f ? f() : kViewKindPlan;
}

void RebuildDataBarFields(int16_t layout) {
  gDataBarLayout = layout;
  if (auto f = ToolFrameworkHooks().rebuildDataBar) f(layout);
}

int16_t CurrentDataBarLayout() { return gDataBarLayout; }

TToolFrameworkHooks& ToolFrameworkHooks() {
  static TToolFrameworkHooks hooks;
  return hooks;
}
