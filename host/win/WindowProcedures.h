// Native messages of the framework's windows turned into framework events,
// with the keyboard rules of dialogs and palettes: Tab and Ctrl+Tab move
// the focus and the tab page, Return and Escape press items 1 and 2, Ctrl
// keys that a control does not use go to the main window. Every control
// that the window layer makes gets its procedure as an event filter.
#pragma once

#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"

#include <QKeyEvent>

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

// Installs the procedure of the control's kind (by its id) on the widget.
void InstallWindowProcedure(QWidget* widget);

// The modal loop of a framework dialog: runs until Escape, or until the
// dialog has its result. F1 asks the dialog for its help.
struct TModalDialogHooks {
  bool (*isDialogRunning)(TView* view) = nullptr;
  void (*showHelp)(TView* view) = nullptr;
  void (*cancelFromClose)(TView* view) = nullptr;
};
TModalDialogHooks& ModalDialogHooks();
void RunModalDialogLoop(QWidget* window);
