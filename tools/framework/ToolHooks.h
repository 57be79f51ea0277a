// What the tool framework asks of the program around it: the tool palette,
// the data bar, the mode-bar band, the view and the snapping engine's
// cursor. Each entry is replaceable and null means the stated default, so
// the framework runs without a window system (tests, scripts).
#pragma once

#include "model/objects/NodeRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A field of the data bar as a suspended tool gets it back: its kind, whether
// the user locked it and its value.
struct TDataBarFieldRecord {
  int16_t kind = 0;
  bool locked = false;
  double value = 0;
};
constexpr size_t kDataBarFieldCount = 20;
using TDataBarFields = std::array<TDataBarFieldRecord, kDataBarFieldCount>;

// What is being edited inside a viewport while a tool is chosen.
enum : int32_t {
  kViewportEditNone = 0,
  kViewportEditDesignSectionCrop = 1,  // the crop of a design-layer section viewport
  kViewportEditSectionCrop = 2,        // the crop of a section viewport, or of one holding content objects
  kViewportEditOtherCrop = 3,          // the crop of any other viewport
  kViewportEditGroup = 4,              // a group inside a design-layer viewport
};

struct TToolFrameworkHooks {
  // The palettes show the tool at index selected or not. Null: nothing.
  void (*setPaletteHighlight)(int32_t index, bool selected, int32_t flag) = nullptr;
  // The tool table was rebuilt or emptied. Null: nothing.
  void (*toolTableChanged)() = nullptr;
  // The data bar is rebuilt with a layout. Null: nothing.
  void (*rebuildDataBar)(int16_t layout) = nullptr;
  // Copies the data bar's fields out, or sets them back. Null: the fields
  // keep nothing (out is left as it is).
  void (*getDataBarFields)(TDataBarFields& out) = nullptr;
  void (*setDataBarFields)(const TDataBarFields& fields) = nullptr;
  // The current window's custom data bar (null when none), and installing
  // one again. Null: no custom bars.
  void* (*currentCustomBar)() = nullptr;
  void (*setCustomBar)(void* bar) = nullptr;
  // A mode bar's records changed and the band redraws it. Null: nothing.
  void (*modeBarChanged)(int16_t bar) = nullptr;
  // The view captures the mouse (on) or lets it go. Null: nothing.
  void (*trackMouse)(bool on) = nullptr;
  // The current view kind (6 is the plan view). Null: 6.
  int32_t (*currentViewKind)() = nullptr;
  // Click-click drawing (true) or click-drag drawing. Null: true.
  bool (*clickClickDrawing)() = nullptr;
  // The interactive drag code is busy. Null: false.
  bool (*isDragBusy)() = nullptr;
  // The Alt (option) key is held now. Null: it is not.
  bool (*isOptionKeyDown)() = nullptr;
  // The screen is refreshed (the whole drawing area). Null: nothing.
  void (*refreshScreen)() = nullptr;
  // Opens the contextual menu at a view point. Null: nothing.
  void (*showContextMenu)(int16_t v, int16_t h) = nullptr;
  // The custom script tool completed: its custom data (the tool's user
  // word, the plug-in layer's own object) may name a plug-in to run. Which
  // names may run waits for the plug-in loader. Null: nothing runs.
  void (*runCustomToolPlugin)(intptr_t customData) = nullptr;
  // The script layer resumes after an interactive script tool ended. Null:
  // nothing.
  void (*resumeScript)() = nullptr;
  // The main frame's context-help mode (the help cursor): whether it is on,
  // and switching it off. Null: never on.
  bool (*isContextHelpMode)() = nullptr;
  void (*endContextHelpMode)() = nullptr;
  // The active layer's view for a tool that needs another view: 1 adjusted
  // for 3D work, any other value back to the plan form (planRotated: in its
  // plan-rotation form). Null: the view stays.
  void (*setLayerView)(int16_t requiredView, bool planRotated) = nullptr;
  // The rulers are redrawn. Null: nothing.
  void (*refreshRulers)() = nullptr;
  // What is being edited in a viewport (kViewportEdit...). Null: nothing.
  int32_t (*viewportEditState)() = nullptr;
  // The group lies in a viewport's annotations or in a design-layer
  // viewport's auxiliary list. Null: it does not.
  bool (*isViewportAnnotationGroup)(ObjectHandle group) = nullptr;
  // The plug-in layer's callback table handed to plug-in tools. Null: none.
  const void* (*pluginCallbackTable)() = nullptr;
};

TToolFrameworkHooks& ToolFrameworkHooks();

// The current view kind, through the hook.
constexpr int32_t kViewKindPlan = 6;
int32_t CurrentViewKind();

// Rebuilds the data bar with a layout and remembers the layout in force.
void RebuildDataBarFields(int16_t layout);
int16_t CurrentDataBarLayout();
