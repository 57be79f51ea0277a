// The modal state of a window: while a modal dialog is up its real parent
// is disabled and the program's modal level is raised. Shared by the
// framework's dialogs and the application's own modal windows.
#pragma once

class QWidget;

// The window property naming a dialog's owner for modal purposes when that
// is not its parent widget.
constexpr char kRealParentProperty[] = "TVXRealParent";

// Disables the window's real parent (the "TVXRealParent" property, else its
// parent widget), raises gModalLevel and enables the window.
void BeginModalState(QWidget* window);
// Enables the real parent again (a window with the property disables its
// parent widget when that differs) and lowers gModalLevel.
void EndModalState(QWidget* window);

// The top-level window of a child widget and whether it is a pop-up; null for
// a window that is itself top-level.
QWidget* GetTopLevelOwner(const QWidget* window, bool* isPopup);
