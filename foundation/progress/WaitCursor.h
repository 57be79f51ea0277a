// The wait cursor served during long operations. The application installs
// the cursor code; until then spinning does nothing.
//
// Inline only, so that the object model and the script run time can spin the
// cursor without linking the application.
#pragma once

// Shows the wait cursor once more when enough time has passed since its last
// reset; with reset, restarts that interval.
inline void (*gSpinWaitCursorHook)(bool reset) = nullptr;

inline void SpinWaitCursor(bool reset = false) {
  if (gSpinWaitCursorHook) gSpinWaitCursorHook(reset);
}
