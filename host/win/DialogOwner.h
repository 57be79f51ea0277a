// The window that owns a new modal dialog (Qt side of the window layer).
#pragma once

class QWidget;

namespace hostwin {

// The running modal window, else the active window; a floating palette or
// docking bar hands over to the main window, the splash screen to its parent.
// Null when there is none.
QWidget* ModalOwnerWindow();

}  // namespace hostwin
