#include "tools/creation/RectangleTool.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "foundation/platform/Tolerance.h"
#include "model/undo/SwapPrimitive.h"
#include "model/undo/UndoManager.h"
#include "sdk/callbacks/ObjectCreationCallbacks.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "sdk/callbacks/ToolCallbacks.h"
#include "tools/creation/BoxCreation.h"
#include "tools/feedback/ToolInteractiveDraw.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int16_t kPromptList = 5114;
constexpr short kUndoNameRectangle = 3;
constexpr short kUndoNameRotatedRectangle = 230;
constexpr const char* kSettingCategory = "RectTool";
constexpr const char* kSettingKey = "RectMode";
// Data-bar layout of a tool drawing from its first point.
constexpr int16_t kDataBarLayoutStandard = 7;
// A rotated rectangle's second click nearer than this to the first, in
// both directions, is refused.
constexpr int kMinimumBaselinePixels = 8;

struct RectToolState {
  WorldPt corner[4];
  int16_t mode = kRectByCorners;
};
RectToolState gState;

// A rotated box: origin corner, unit direction of the width edge, sizes.
struct Box {
  WorldPt origin;
  WorldPt direction{1, 0};
  double width = 0;
  double height = 0;
};

void ShowPrompt(int16_t item) { CB_ShowMessageFromList(kPromptList, item); }

int16_t FirstPrompt(int16_t mode) {
  switch (mode) {
    case kRectByCorners: return 1;
    case kRectByCentre: return 6;
    case kRectByEdgeMidpoint: return 8;
    case kRectRotated: return 3;
    default: return 0;
  }
}

void SetSnapState(int16_t kind) { CB_SetProgramVariable(kProgramVariableSnapState, &kind); }

void RebuildDataBar(int16_t layout) {
  if (auto rebuild = ToolFrameworkHooks().rebuildDataBar) rebuild(layout);
}

bool IsOptionKeyDown() {
  auto down = ToolFrameworkHooks().isOptionKeyDown;
  return down && down();
}

// The prompt and cursor set-up of a mode, at activation and after a mode
// change.
void SetUpMode(int16_t mode) {
  if (int16_t item = FirstPrompt(mode)) ShowPrompt(item);
  // The rotated rectangle's cursor snaps square to its baseline.
  if (mode == kRectRotated) SetSnapState(2);
}

// The corner opposite `c` for the mode's first point p (modes 1 to 3).
WorldPt OppositeCorner(int16_t mode, const WorldPt& p, const WorldPt& c) {
  switch (mode) {
    case kRectByCentre: return WorldPt(2 * p.x - c.x, 2 * p.y - c.y);
    case kRectByEdgeMidpoint:
      return IsOptionKeyDown() ? WorldPt(p.x, 2 * p.y - c.y) : WorldPt(2 * p.x - c.x, p.y);
    default: return p;
  }
}

// The box with opposite corners a and b, along the view's axes; false when
// it has no area.
bool BoxFromCorners(const WorldPt& a, const WorldPt& b, Box& out) {
  const WorldPt low(std::min(a.x, b.x), std::min(a.y, b.y));
  WorldPt right(std::max(a.x, b.x), low.y);
  out.width = std::fabs(a.x - b.x);
  out.height = std::fabs(a.y - b.y);
  if (IsNearlyZero(out.width) || IsNearlyZero(out.height)) return false;
  out.origin = low;
  out.direction = WorldPt(1, 0);
  if (IsPlanRotationActive()) {
    PlanRotationInverseTransformPoint(out.origin);
    PlanRotationInverseTransformPoint(right);
    out.direction = (right - out.origin).GetNormalized();
  }
  return true;
}

// The corners of the rotated rectangle: baseline c0 to c1, the opposite
// edge through `third`.
void RotatedCorners(const WorldPt& c0, const WorldPt& c1, const WorldPt& third, WorldPt corner[4]) {
  corner[0] = c0;
  corner[1] = c1;
  const WorldPt n = (c1 - c0).Perpendicular(true).GetNormalized();
  const double h = n.x * (third.x - c0.x) + n.y * (third.y - c0.y);
  corner[2] = c0 + n * h;
  corner[3] = c1 + n * h;
}

// The box of four rotated corners (0 and 3 diagonal), its direction always
// pointing to the right half-plane; false when it has no area.
bool BoxFromRotatedCorners(const WorldPt corner[4], Box& out) {
  const WorldPt u = (corner[1] - corner[0]).GetNormalized();
  if (IsNearlyZero(u.x) || IsNearlyZero(u.y)) {
    out.origin = WorldPt(std::min(corner[0].x, corner[3].x), std::min(corner[0].y, corner[3].y));
    out.direction = WorldPt(1, 0);
  } else {
    int lowest = 0, rightmost = 0, leftmost = 0;
    for (int i = 1; i < 4; ++i) {
      if (corner[i].y < corner[lowest].y) lowest = i;
      if (corner[i].x > corner[rightmost].x) rightmost = i;
      if (corner[i].x < corner[leftmost].x) leftmost = i;
    }
    const WorldPt& l = corner[lowest];
    const WorldPt& r = corner[rightmost];
    const WorldPt& w = corner[leftmost];
    if (w.y < r.y) {
      out.origin = w;
      out.direction = (l - w).GetNormalized();
    } else {
      out.origin = l;
      out.direction = (r - l).GetNormalized();
    }
  }
  const WorldPt diagonal = corner[3] - corner[0];
  out.width = std::fabs(diagonal.x * out.direction.x + diagonal.y * out.direction.y);
  out.height = std::fabs(diagonal.x * out.direction.y - diagonal.y * out.direction.x);
  return !IsNearlyZero(out.width) && !IsNearlyZero(out.height);
}

// The live preview rectangle (feedback object of type 3, index 0).
void UpdatePreviewRectangle(const Box& box) {
  CToolInteractiveDraw* draw = CB_GetToolInteractiveDraw();
  if (!draw) return;
  const bool drawOnCreate = CB_GetDrawOnCreate();
  CB_SetDrawOnCreate(false);
  ObjectHandle preview = draw->GetFeedbackObject(kRectNode, 0);
  if (preview) {
    TBoxNodeHandler handler(preview);
    handler.SetRotBoxOrigin(box.origin);
    handler.SetRotBoxDirection(box.direction);
    handler.SetRotBoxWidth(box.width);
    handler.SetRotBoxHeight(box.height);
    handler.SetChangedFlag(true);
    handler.RecalculateBounds();
    draw->MarkChanged();
  }
  CB_SetDrawOnCreate(drawOnCreate);
}

void Track(const RectToolState& state) {
  WorldPt p, c;
  if (!CB_GetToolPoint(0, p) || !CB_GetToolCurrentPoint(c)) return;
  Box box;
  if (state.mode >= kRectByCorners && state.mode <= kRectByEdgeMidpoint) {
    if (BoxFromCorners(c, OppositeCorner(state.mode, p, c), box)) UpdatePreviewRectangle(box);
    return;
  }
  if (state.mode != kRectRotated) return;
  if (CB_GetToolPointCount() == 1) {
    gState.corner[0] = p;
    gState.corner[1] = c;
    DrawInteractiveLine(p, c, 0, false);
    return;
  }
  WorldPt second;
  if (!CB_GetToolPoint(1, second)) return;
  RotatedCorners(p, second, c, gState.corner);
  if (BoxFromRotatedCorners(gState.corner, box)) UpdatePreviewRectangle(box);
}

int32_t PointAdded(const RectToolState& state) {
  const int32_t count = CB_GetToolPointCount();
  if (state.mode >= kRectByCorners && state.mode <= kRectByEdgeMidpoint) {
    if (count != 1) return 0;
    ShowPrompt(int16_t(FirstPrompt(state.mode) + 1));
    DeselectAll();
    SetSnapState(3);
    RebuildDataBar(kDataBarLayoutStandard);
    return 0;
  }
  if (state.mode != kRectRotated) return 0;
  if (count == 1) {
    ShowPrompt(4);
    RebuildDataBar(kDataBarLayoutStandard);
    return 0;
  }
  if (count != 2) return 0;
  ShowPrompt(5);
  int16_t v0 = 0, h0 = 0, v1 = 0, h1 = 0;
  if (CB_GetToolPointScreen(0, v0, h0) && CB_GetToolPointScreen(1, v1, h1) &&
      std::abs(v1 - v0) < kMinimumBaselinePixels && std::abs(h1 - h0) < kMinimumBaselinePixels) {
    return kToolAnswerGiveUp;
  }
  return 0;
}

void AddCreatedObjectUndo(ObjectHandle object, bool notify) {
  if (object) AddAfterInsertUndo(object);
  if (notify) CB_SetDrawOnCreate(true);
  if (object) CB_DrawObjectNow(object, true);
}

void Complete(RectToolState state) {
  const bool rotated = state.mode == kRectRotated;
  ShowPrompt(rotated ? 3 : 1);
  WorldPt first, last, current;
  if (rotated) {
    if (!CB_GetToolCurrentPoint(current) || !CB_GetToolPoint(1, last) || !CB_GetToolPoint(0, first)) return;
    // The third click makes the rectangle even when no move followed the
    // last preview.
    RotatedCorners(first, last, current, state.corner);
  } else {
    const int32_t n = CB_GetToolPointCount();
    if (!CB_GetToolPoint(0, first) || !CB_GetToolPoint(n - 1, last)) return;
  }
  BeginUndoEvent(rotated ? kUndoNameRotatedRectangle : kUndoNameRectangle);
  const bool drawOnCreate = CB_GetDrawOnCreate();
  CB_SetDrawOnCreate(false);
  Box box;
  bool made = false;
  if (rotated)
    made = BoxFromRotatedCorners(state.corner, box);
  else if (state.mode >= kRectByCorners && state.mode <= kRectByEdgeMidpoint)
    made = BoxFromCorners(last, OppositeCorner(state.mode, first, last), box);
  ObjectHandle object = made ? CB_CreateRectangle(box.origin, box.direction, box.width, box.height) : nullptr;
  AddCreatedObjectUndo(object, true);
  EndUndoEvent();
  CB_SetDrawOnCreate(drawOnCreate);
}

void Refresh(const RectToolState& state) {
  ClearToolInteractiveDraw();
  if (state.mode != kRectRotated) {
    if (int16_t item = FirstPrompt(state.mode)) ShowPrompt(item);
    return;
  }
  const int32_t count = CB_GetToolPointCount();
  if (count == 0) {
    ShowPrompt(3);
  } else if (count == 1) {
    ShowPrompt(4);
    WorldPt p, c;
    if (CB_GetToolPoint(0, p) && CB_GetToolCurrentPoint(c)) DrawInteractiveLine(p, c, 0, false);
  }
}

void SetMode(int16_t mode, intptr_t* userData) {
  ClearToolInteractiveDraw();
  gState.mode = mode;
  if (userData) *userData = mode;
  SetUpMode(mode);
  CB_SetSavedSetting(kSettingCategory, kSettingKey, std::to_string(mode));
}

}  // namespace

int16_t RectToolModeFromText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || !std::isfinite(value)) return kRectByCorners;
  const double mode = std::trunc(value);
  return mode >= 1.0 && mode <= 4.0 ? int16_t(mode) : int16_t(kRectByCorners);
}

int16_t RectToolCurrentMode() { return gState.mode; }

int32_t RectToolProc(int32_t event, intptr_t message1, intptr_t message2, intptr_t* userData, void*) {
  switch (event) {
    case kToolInitialise: {
      std::string text;
      gState = RectToolState{};
      gState.mode = CB_GetSavedSetting(kSettingCategory, kSettingKey, text) ? RectToolModeFromText(text)
                                                                            : int16_t(kRectByCorners);
      if (userData) *userData = gState.mode;
      return 0;
    }
    case kToolActivate: {
      const int16_t mode = userData ? int16_t(*userData) : gState.mode;
      const int16_t icons[7] = {5053, 5056, 5057, 5054, 0, 0, 0};
      CB_AddModeBarRadioGroup(mode, 4, icons);
      SetUpMode(mode);
      return 0;
    }
    case kToolDeactivate:
      if (message1 != 1) ClearToolInteractiveDraw();
      return 0;
    case kToolModeBarChange: SetMode(int16_t(message2), userData); return 0;
    case kToolButtonCommand: {
      DeselectAll();
      TCreateBoxFunctions functions;
      RunObjectCreationDialog(functions, 1);
      return 0;
    }
    case kToolPointAdded: return PointAdded(gState);
    case kToolMouseMoved: Track(gState); return 0;
    case kToolDoubleClick: return kToolAnswerReturnToSelection;
    case kToolComplete: Complete(gState); return 0;
    case kToolStatusQuery: return gState.mode == kRectRotated ? ThreePointStatus() : TwoPointStatus();
    case kToolPointRemoved: Refresh(gState); return 0;
    default: return 0;
  }
}
