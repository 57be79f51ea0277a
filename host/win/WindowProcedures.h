// Native messages of the framework's windows turned into framework events,
// with the keyboard rules of dialogs and palettes: Tab and Ctrl+Tab move
// the focus and the tab page, Return and Escape press items 1 and 2, Ctrl
// keys that a control does not use go to the main window. Every control
// that the window layer makes gets its procedure as an event filter.
#pragma once

#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/WindowProcedureHooks.h"

#include <QKeyEvent>
#include <QPoint>

// Windows virtual-key code of a key event (letters and digits as their
// capitals, Tab 9, Return 13, Escape 27, End 35 ... Down 40, keypad
// digits 96 to 105); 0 for keys without one.
int VirtualKeyOf(const QKeyEvent& event);

// Posts a Ctrl key that the control does not use to the main window; true
// when posted (the caller drops it).
bool ForwardControlKey(QWidget* control, const QKeyEvent& event);
// Tab and Ctrl+Tab; true for Tab, which is always consumed.
bool HandleTabKey(QWidget* control, const QKeyEvent& event);
QWidget* NextTabItem(QWidget* tabControl, QWidget* parent, QWidget* control, bool forward);
QWidget* GetDialogOfControl(QWidget* control);
// Return presses item 1 of the dialog, Escape item 2; true when pressed.
bool HandleReturnOrEscape(QWidget* control, int character);
// Sends the command of a control id to its view (item 1 and 2: a click).
void SendItemCommand(QWidget* dialog, int controlId);
bool FocusMainWindow();
// Collapses a palette to its caption, or gives it back its former size.
void TogglePaletteCollapsed(QWidget* window);

// Marks the framework's own window classes ("PCCUSTOMSTATICCLASS",
// "PCCustomWidgetClass", "PCListBoxClass", "PCMDEFPopUpClass",
// "PCListControlClass", "PCDialogViewClass") registered; the widget kinds
// themselves need no registration. True when all are.
bool RegisterFrameworkWindowClasses();
bool IsFrameworkWindowClassRegistered(const char* name);

// Installs the procedure of the control's kind (by its id) on the widget;
// a widget that has one keeps it.
void InstallWindowProcedure(QWidget* widget);


// A request to draw an owner-drawn item: a button (ids 2 and 105 to 107) or
// a list row (id 100); the rectangle in the control's port.
enum : int { kOwnerDrawList = 2, kOwnerDrawButton = 4 };
enum : int { kOwnerDrawEntire = 1, kOwnerDrawSelection = 2, kOwnerDrawFocus = 4 };
struct TOwnerDrawRequest {
  int controlType = 0;
  int item = -1;  // the row of a list; -1 none
  int action = kOwnerDrawEntire;
  bool selected = false;
  bool focused = false;
  Rect16 rect;
};
// True when the item was drawn into the control's port (made current for it).
bool DrawOwnerDrawnItem(QWidget* control, const TOwnerDrawRequest& request);
struct TOwnerMeasureRequest {
  int controlType = 0;
  int item = -1;
  int width = 0;
  int height = 0;
};
// Buttons (ids 2 and 107) are measured 20 x 20 and answer false; list rows
// (id 100) take the list's row size and answer true.
bool MeasureOwnerDrawnItem(QWidget* control, TOwnerMeasureRequest* request);

// The mouse over a point of a dialog's own area: the control under it, or
// the dialog, is asked for its help (event 8); over nothing with a view only
// the user's activity is stamped.
void UpdateHelpAtPoint(QPoint point, QWidget* window);
// A slider moved: its view hears the value change.
void NotifySliderTracking(QWidget* trackbar);

// A menu pop-up: the record says how the menu draws itself and what a click
// chooses; the pop-up stays while `open` is set.
struct TMenuDefinitionRecord {
  bool open = false;
  // Where the click that opened the menu was, in the parent's coordinates:
  // releasing the button there first keeps the menu open.
  Rect16 openingRect;
  void (*draw)(TMenuDefinitionRecord* record, TPort port) = nullptr;
  void (*choose)(TMenuDefinitionRecord* record, Point16 pointInParent) = nullptr;
  void* data = nullptr;
};
// Shows the pop-up over the rectangle (the parent's coordinates) and runs
// until the record is closed: Escape, losing the focus, or a choice. Answers 0.
int RunMenuDefinitionPopUp(QWidget* parent, const Rect16& rect, TMenuDefinitionRecord* record);

// The modal loop of a framework dialog: runs until Escape, or until the
// dialog has its result. F1 asks the dialog for its help.
struct TModalDialogHooks {
  bool (*isDialogRunning)(TView* view) = nullptr;
  // Tells the tool system that the modifier keys changed.
  void (*modifiersChanged)() = nullptr;
  void (*showHelp)(TView* view) = nullptr;
  void (*cancelFromClose)(TView* view) = nullptr;
};
TModalDialogHooks& ModalDialogHooks();
void RunModalDialogLoop(QWidget* window);
// The dialog's initialisation (a window that is not a palette is shown);
// one turn of the loop, true to go on.
void InitDialogWindow(QWidget* window);
bool RunModalDialogStep(QWidget* window);

// Stores the flag (its low byte) that says the next Return ends an
// input-method composition, and answers it. Called from outside the program.
extern "C" uint8_t IsReturnKeyFromIME(int32_t flag);
