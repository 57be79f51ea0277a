// Event types the program registers with the window system at load, shared
// by the controls that post them.
#pragma once

namespace hostwin {

// The event a combo box posts to itself when the user confirmed a choice
// ("ComboSelEndOK"): one registered type for the whole process; 0 when none
// could be registered.
int ComboSelEndOKEventType();

}  // namespace hostwin
