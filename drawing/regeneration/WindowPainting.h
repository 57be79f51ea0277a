// Window painting, invalidation and draw-pad focus: the entry points through
// which the program asks for drawing of a document window.
//
//   - PaintArea: the drawing view's paint handler; the painted region joins
//     the refresh region and whatever is invalid is regenerated first;
//   - InvalidateDrawingAreaThroughManager (reached by InvalidateDrawingArea
//     when no sink is installed): a changed rectangle joins the current
//     manager's invalid region and the window is asked to repaint it;
//   - RefreshScreenRect: shows at once what a tool drew into the cache or
//     the overlay;
//   - the focus stack, which acquires and releases the device of gDrawPad
//     around nested drawing.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/drawpad/Region.h"

#include <cstdint>

class TRegenerationManager;

// Regenerates the painted region of the document window `windowNumber`
// (1..18). False when the number is not positive or no document is open;
// true otherwise (also for a closed window, which paints nothing).
bool PaintArea(int16_t windowNumber, const TRegion& region);

// Makes the manager of the current document window gRegenerationManager
// (null without a current window or manager).
void SelectCurrentWindowManager();

// Point editors that widen every invalidated rectangle: by 60 pixels while
// the NURBS surface point editor runs, else by 40 while another point editor
// does.
extern bool gNurbsPointEditorWidens;
extern bool gPointEditorWidens;

// Adds the rectangle to the current manager's invalid area (when
// `throughManager`) and asks the window to repaint it. Nothing while
// invalidation is suspended.
void InvalidateDrawingAreaThroughManager(const Rect16& r, bool throughManager);
// The same for the window of a 0-based record index (clamped to 0..17).
void InvalidateWindowArea(int16_t index, const Rect16& r);
// Replaces the rectangle with the current window's drawing rectangle while
// the window is in the full-window edit state.
void SubstituteFullWindowRect(Rect16* r);
// Whether the current window redraws whole while it edits (installed by
// the editing code; null: never).
extern bool (*gIsFullWindowRedrawEditState)();
// Composes (when asked) and presents the rectangle on the current window.
// Always false.
bool RefreshScreenRect(int32_t top, int32_t left, int32_t bottom, int32_t right, bool composeFirst);

// Acquires and releases the device of gDrawPad around nested drawing: a
// focus level keeps it acquired, an unfocus level released (for code that
// draws through the window system meanwhile). Levels are popped in the
// reverse order of their pushes.
class TDrawPadFocusStack {
 public:
  static constexpr int kLevels = 20;
  bool PushFocus();
  bool PopFocus();
  bool PushUnfocus();
  bool PopUnfocus();
  bool IsNested() const { return fTop != 0; }

  int32_t FocusDepth() const { return fFocusDepth; }
  int32_t UnfocusDepth() const { return fUnfocusDepth; }
  int32_t TopIndex() const { return fTop; }

 private:
  void Record(int32_t level);
  void Drop();
  int32_t TopLevel() const { return fLevels[fTop]; }

  int32_t fFocusDepth = 0;
  int32_t fUnfocusDepth = 0;
  int32_t fTop = 0;
  int32_t fLevels[kLevels] = {};
};

TDrawPadFocusStack& DrawPadFocusStack();
