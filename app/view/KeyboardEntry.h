// Keyboard entry of the drawing: every key that the drawing view, the main
// frame or an edit field of the bars does not keep for itself arrives here
// as a KeyEventRecord. It becomes the program's own key event, is offered in
// a fixed order to the parts that may want it (help, the snap loupe and 3D
// widgets, the current tool, the focused palette view, the snapping code),
// and otherwise runs the program's built-in key commands: finishing or
// cancelling the current action, deleting the selection, the standard views
// of the numeric keypad, nudging, scrolling, and stepping through layers and
// classes with the arrow keys.
//
// The parts that are offered a key are reached through KeyboardEntryHooks();
// an empty entry takes no key (its subsystem is not present yet).
#pragma once

#include "host/win/input/EventRecords.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <functional>
#include <string>

// The program's key event.
struct TProgramKeyEvent {
  int16_t what = 0;        // 3 key down, 4 key up, 5 auto-repeat
  uint32_t message = 0;    // character code in the low 16 bits, key code in the high 16
  uint32_t when = 0;       // ticks (sixtieths of a second)
  int16_t whereV = 0;      // screen position of the key message
  int16_t whereH = 0;
  uint16_t modifiers = 0;  // kProgramKeyCtrl, kProgramKeyShift, kProgramKeyAlt
  int CharCode() const { return int(message & 0xFFFF); }
  int KeyCode() const { return int(message >> 16); }
};

enum : int16_t { kProgramKeyDown = 3, kProgramKeyUp = 4, kProgramKeyRepeat = 5 };
enum : uint16_t { kProgramKeyCtrl = 0x100, kProgramKeyShift = 0x200, kProgramKeyAlt = 0x800 };

// Character codes of the program's keys.
enum : int {
  kCharEnter = 3,
  kCharBackspace = 8,
  kCharPageUp = 11,
  kCharPageDown = 12,
  kCharReturn = 13,
  kCharEscape = 27,
  kCharLeft = 28,
  kCharRight = 29,
  kCharUp = 30,
  kCharDown = 31,
  kCharDelete = 127,
};

// The process-wide keyboard state.
struct TKeyboardState {
  bool ctrl = false, alt = false, shift = false;
  int lastKeyCode = -1;
  bool lastCtrl = false, lastAlt = false, lastShift = false;
  uint32_t lastWhen = 0;
  bool doubleKey = false, previousDoubleKey = false;
  int toggleValue = 0;
  uint32_t lastZoomKeyTime = 0;
  bool zoomKeySeen = false;
};
TKeyboardState& KeyboardState();

struct TKeyboardEntryHooks {
  // The tick count (sixtieths of a second) and the double-click time in
  // ticks. Defaults: a steady clock; 30 ticks.
  std::function<uint32_t()> ticks;
  std::function<uint32_t()> doubleClickTicks;
  // Help of the current tool (F1).
  std::function<void()> showToolHelp;
  // Offered the key in this order (true: taken).
  std::function<bool(const TProgramKeyEvent&)> interactiveEditKey;  // snap loupe and 3D widgets
  std::function<bool(const TProgramKeyEvent&)> toolTemporaryKey;    // space bar, held modifiers
  std::function<bool(const TProgramKeyEvent&)> toolKey;             // the tool's remaining keys
  // In-place text editing: whether it runs, its end.
  std::function<bool()> isEditingTextInPlace;
  std::function<bool()> isTextEditorOpen;
  std::function<void()> endTextEditing;
  std::function<void()> applyPendingTool;
  // The document's snapping interaction takes keys; its key commands.
  std::function<bool(const TProgramKeyEvent&)> snappingInteractionKey;
  std::function<bool(const TProgramKeyEvent&, bool* refreshDialogs)> snappingCommandKey;
  std::function<bool()> snappingCanReset;
  std::function<void()> resetSnapping;
  std::function<void()> refreshDialogViews;
  std::function<void()> snappingHighlightOff;
  // Tool system: point entry, plug-in tools taking keys, tool events, the
  // current tool's id, interactions, feedback and cursor.
  std::function<bool()> toolInPointEntry;
  std::function<bool()> toolPluginWantsKeys;
  std::function<void(int event, int argument)> sendToolEvent;
  std::function<int16_t()> currentToolId;
  std::function<bool()> isToolInteractionActive;
  std::function<bool()> isToolInteractionPending;
  std::function<void()> cancelToolInteraction;
  std::function<void()> endToolInteraction;
  std::function<bool()> isFeedbackShowing;
  std::function<void()> hideFeedback;
  std::function<void(int16_t v, int16_t h)> showFeedbackAt;
  std::function<bool()> wantsCursorRestore;
  std::function<int()> toolCursor;  // event 5 of the current tool
  std::function<void(int cursor)> setAppCursor;
  // A palette view with the keyboard focus gets the key.
  std::function<bool(const TProgramKeyEvent&)> paletteViewKey;
  // Scripts and commands.
  std::function<bool()> isScriptOrCommandRunning;
  std::function<bool()> isCancelPending;
  std::function<void()> clearPendingCancel;
  std::function<bool()> loupeTakesEscape;
  std::function<bool()> widgetTakesEscape;
  // Nudging the selection by a nudge step (mode 1) or a grid step (mode 2)
  // in the arrow's direction (dx, dy of -1, 0 or 1).
  std::function<void(int dx, int dy, bool gridStep)> nudgeSelection;
  // Scrolling the current window by pixels (default: the drawing view's
  // scroll, in world units); the standard views; the built-in commands -1
  // to -8; the tablet's mode 2.
  std::function<void(int dxPixels, int dyPixels)> scrollWindow;
  std::function<void(int view)> setStandardView;
  std::function<void(int command)> runBuiltInCommand;
  std::function<void()> tabletMode2;
  // Redraw after a layer change; the layer's auxiliary display when its
  // visibility differs from the old layer's.
  std::function<void()> refreshDrawing;
  std::function<void(ObjectHandle layer)> refreshLayerAuxDisplay;
  // A referenced layer (kind 1 with a workgroup reference) and the question
  // asked before it becomes active (true: go on).
  std::function<bool(ObjectHandle layer)> isReferencedLayer;
  std::function<bool()> confirmReferencedLayer;
};
TKeyboardEntryHooks& KeyboardEntryHooks();
void ResetKeyboardEntry();

bool ReceiveKeyEvent(const KeyEventRecord& record);
bool BuildProgramKeyEvent(TProgramKeyEvent& event, const KeyEventRecord& record);
bool HandleKeyCommand(const TProgramKeyEvent& event, int charCode, int keyCode);
void HandleCtrlKeyCommand(int charCode);
bool FinishToolOnReturn(int charCode);
bool ToolWantsKeys();
void ScrollByKey(int charCode);
void SelectPreviousLayer();
void SelectNextLayer();
void SelectPreviousClass();
void SelectNextClass();
// The text of a key code for shortcut displays ("" for codes without one).
void KeyCodeText(int keyCode, std::string& text);
void RestoreToolCursor();
// Deletes the selected objects inside one undo event.
void DeleteSelection();

// The arrow-key mode in force for the Shift state (preferences).
int ArrowKeyMode(bool shift);
