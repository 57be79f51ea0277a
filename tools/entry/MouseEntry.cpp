#include "tools/entry/MouseEntry.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/platform/UserLog.h"
#include "tools/feedback/ToolInteractiveDraw.h"
#include "tools/framework/ToolDispatch.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolSupport.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"
#include "tools/snapping/SmartCursor.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

struct TMouseEntryState {
  EventPoint16 lastWhere;
  bool lastWasMouseUp = false;
  EventPoint16 currentWhere;
  bool mouseJumped = false;
};

TMouseEntryState gState;
double gDetailedTimingDeadline = 0;
bool gDetailedTimingOn = false;

double NowSeconds() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1e6;
}

// Logs "TIMER:" when the scope lasted longer than its threshold.
class TProfileScope {
 public:
  TProfileScope(unsigned short level, double threshold, std::string label)
      : fLevel(level), fThreshold(threshold), fLabel(std::move(label)), fStart(NowSeconds()) {}
  ~TProfileScope() {
    const double elapsed = NowSeconds() - fStart;
    if (elapsed > fThreshold) LogMessage(fLevel, "TIMER: %f sec | %s", elapsed, fLabel.c_str());
  }

 private:
  unsigned short fLevel;
  double fThreshold;
  std::string fLabel;
  double fStart;
};

bool InsideDrawingArea(EventPoint16 where) {
  auto f = MouseEntryHooks().insideDrawingArea;
  return f == nullptr || f(where);
}

void ShowCursor(int32_t answer) {
  if (answer <= 0) return;
  SetToolCursor(int16_t(answer));
  if (auto f = MouseEntryHooks().setCursor) f(int16_t(answer));
}

// Clicks outside the drawing area reach a tool that is placing points by
// dragging.
bool OutsideClickAccepted() { return gToolSystem().CallTool(kToolStatusQuery, 0, 0) == kStatusClickDrag; }

// A click at a view point: the cursor snaps there, the crosshair follows and
// the click is remembered.
void PlaceClick(EventPoint16 where) {
  SnapViewPoint(where.v, where.h);
  MoveCrosshair(false);
  SetLastClickFromCursor(where);
}

void GoToView(int32_t command) {
  if (auto f = MouseEntryHooks().viewStackCommand) f(command);
}

bool IsCurrentWindow(const MouseEventRecord& event) {
  return event.message == nullptr || &GetCurrentDocumentWindowRecord() == event.message;
}

}  // namespace

TMouseEntryHooks& MouseEntryHooks() {
  static TMouseEntryHooks hooks;
  return hooks;
}

double GetTimingThreshold(double normal, double detailed) {
  if (NowSeconds() > gDetailedTimingDeadline) {
    if (gDetailedTimingOn) LogMessage(9, "TIMER: Detailed Timing Off");
    gDetailedTimingOn = false;
    return normal;
  }
  if (!gDetailedTimingOn) LogMessage(9, "TIMER: Detailed Timing On");
  gDetailedTimingOn = true;
  return detailed;
}

void ExtendDetailedTiming(double seconds) {
  const double deadline = NowSeconds() + seconds;
  if (deadline > gDetailedTimingDeadline) gDetailedTimingDeadline = deadline;
}

bool HasMouseJumped() { return gState.mouseJumped; }

void NoteMousePosition(EventPoint16 where) {
  gState.currentWhere = where;
  gState.mouseJumped = std::abs(gState.lastWhere.h - where.h) + std::abs(gState.lastWhere.v - where.v) > 20;
}

bool IsRepeatOfMouseUp() {
  if (!gState.lastWasMouseUp) return false;
  gState.lastWasMouseUp = false;
  return gState.currentWhere == gState.lastWhere;
}

void ResetMouseEntryState() { gState = TMouseEntryState{}; }

bool HandleViewMouseEvent(const MouseEventRecord& event) {
  if (!HasCurrentDocumentWindow()) return false;
  ReceiveMouseEvent_(event);
  return true;
}

void ToolMouseDown(EventPoint16 where, bool doubleClick) {
  TToolSystem& ts = gToolSystem();
  if (!HasCurrentDocumentWindow() || !InsideDrawingArea(where)) {
    if (!OutsideClickAccepted()) return;
  }
  SnapViewPoint(where.v, where.h);
  if (!ts.currentDefinition) {
    ts.ReturnToSelectionTool();
    return;
  }
  TToolHandler_& handler = GetCurrentToolHandler();
  if (ts.currentDefinition->dataBarLayout != 0 && handler.GetNumPoints() == 0)
    RebuildDataBarFields(ts.currentDefinition->dataBarLayout);
  if (!doubleClick) {
    ts.CallTool(kToolPointAdded, 0, 0);
  } else if (ts.CallTool(kToolDoubleClick, 0, 0) == kToolAnswerDoubleClickEnds) {
    ts.CallTool(kToolPointAdded, 0, 0);
  }
  if (!IsToolInteractionActive()) ResetSmartCursorState();
}

void TDCoordinates(EventPoint16 where, bool setCursor) {
  TProfileScope total(18, GetTimingThreshold(0.1, 0), "TDCoordinates");
  if (!HasCurrentDocumentWindow()) return;
  if (!InsideDrawingArea(where) && !OutsideClickAccepted()) return;
  TToolSystem& ts = gToolSystem();
  const TWindowCursorState before = CurrentCursorState();
  {
    TProfileScope s(19, GetTimingThreshold(0.01, 0), "TDCoordinates-StdPaletteGrid");
    SnapViewPoint(where.v, where.h);
  }
  bool hotSpotActive = false;
  {
    TProfileScope s(19, GetTimingThreshold(0.01, 0), "TDCoordinates-UpdateHotSpots");
    if (auto f = MouseEntryHooks().updateHotSpots) hotSpotActive = f(where);
  }
  {
    TProfileScope s(19, GetTimingThreshold(0.01, 0), "TDCoordinates-CallCurToolDef1");
    const TWindowCursorState& now = CurrentCursorState();
    const bool everyMove = ts.currentDefinition && (ts.currentDefinition->flags & kToolDefEveryMove);
    const bool moved = now.pixelV != before.pixelV || now.pixelH != before.pixelH ||
                       now.position2D.x != before.position2D.x || now.position2D.y != before.position2D.y;
    if (hotSpotActive || everyMove || moved) {
      if (!IsToolFeedbackShown()) ShowToolFeedback();
      ts.CallTool(kToolMouseMoved, 0, 0);
    }
  }
  {
    TProfileScope s(19, GetTimingThreshold(0.1, 0), "TDCoordinates-MoveCrosshair");
    MoveCrosshair(true);
  }
  {
    TProfileScope s(19, GetTimingThreshold(0.01, 0), "TDCoordinates-CallCurToolDef2");
    const int32_t cursor = int16_t(ts.CallTool(kToolCursor, 0, 0));
    if (setCursor) ShowCursor(cursor);
  }
}

void ReceiveMouseEvent_(const MouseEventRecord& event) {
  if (!HasCurrentDocumentWindow()) return;
  TProfileScope total(16, GetTimingThreshold(0.1, 0),
                      "ReceiveMouseEvent_ total processing for event " + std::to_string(event.what));
  NoteMousePosition(event.where);
  const EventPoint16 where = event.where;
  TToolSystem& ts = gToolSystem();
  switch (event.what) {
    case eventMouseMove:
      if (!IsCurrentWindow(event) || IsRepeatOfMouseUp()) break;
      TrackHoverPick(where.v, where.h);
      TDCoordinates(where, true);
      break;
    case eventMMouseDown: {
      LogMessage(9, "MOUSE: eventMMouseDown");
      const bool wasShown = IsToolFeedbackShown();
      if (wasShown) HideToolFeedback(false);
      PushTemporaryTool((event.modifiers & kMKControl) ? ts.viewToolIndex[3] : ts.viewToolIndex[0]);
      if (wasShown) {
        ShowToolFeedback();
        MoveCrosshair(true);
        RedrawToolFeedback(1);
      }
      ShowCursor(ts.CallTool(kToolCursor, 0, 0));
      [[fallthrough]];
    }
    case eventMouseDown:
    case eventMouseDoubleClick:
      LogMessage(9, event.what == eventMouseDoubleClick ? "MOUSE: eventMouseDoubleClick" : "MOUSE: eventMouseDown");
      TrackHoverPick(where.v, where.h);
      if (IsCurrentWindow(event)) {
        ShowToolFeedback();
        PlaceClick(where);
        ToolMouseDown(where, event.what == eventMouseDoubleClick);
      } else {
        GetCurrentToolHandler().ClearPoints();
      }
      break;
    case eventMouseUp:
    case eventMMouseUp: {
      LogMessage(9, event.what == eventMMouseUp ? "MOUSE: eventMMouseUp" : "MOUSE: eventMouseUp");
      TProfileScope up(12, 0, "eventMouseUp total processing");
      TrackHoverPick(where.v, where.h);
      {
        TProfileScope s(13, GetTimingThreshold(0.001, 0), "eventMouseUp StdPaletteGrid");
        SnapViewPoint(where.v, where.h);
      }
      {
        TProfileScope s(13, GetTimingThreshold(0.001, 0), "eventMouseUp MoveCrosshair");
        MoveCrosshair(false);
      }
      {
        TProfileScope s(13, GetTimingThreshold(0.001, 0), "eventMouseUp SetLastClick");
        SetLastClickFromCursor(where);
      }
      {
        // A release that ends a drag counts as a click.
        TProfileScope s(13, GetTimingThreshold(0.001, 0), "eventMouseUp ServeTDRect");
        if (GetCurrentToolHandler().IsDragBeyondThreshold(where.v, where.h)) ToolMouseDown(where, false);
      }
      if (event.what == eventMMouseUp) {
        TProfileScope s(13, GetTimingThreshold(0.001, 0), "eventMouseUp PopTempTool");
        PopToolHandler();
      }
      {
        TProfileScope s(13, GetTimingThreshold(0.001, 0), "eventMouseUp TDCoordinates");
        TDCoordinates(where, true);
      }
      break;
    }
    case eventMouseContext:
      LogMessage(9, "MOUSE: eventMouseContext");
      TrackHoverPick(where.v, where.h);
      if (ts.currentIndex >= 0 && ts.currentIndex == ts.contextToolIndex) PopToolHandler();
      if (!IsToolInteractionActive()) {
        PlaceClick(where);
        if (auto f = ToolFrameworkHooks().showContextMenu) f(where.v, where.h);
      }
      break;
    case eventMouseEnter: ShowToolFeedback(); break;
    case eventMouseLeave: HideToolFeedback(false); break;
    case eventXButton1Down:
      LogMessage(9, "MOUSE: eventXButton1Down");
      GoToView(kViewStackPrevious);
      break;
    case eventXButton2Down:
      LogMessage(9, "MOUSE: eventXButton2Down");
      GoToView(kViewStackNext);
      break;
    default: break;
  }
  gState.lastWasMouseUp = event.what == eventMouseUp;
  gState.lastWhere = where;
  // The tool's live preview follows what the event changed.
  RedrawToolOverlay(false);
}
