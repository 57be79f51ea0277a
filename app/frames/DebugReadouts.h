// The four debug readout switches. While any is on the status bar's readout
// shows fields 10 and 11 in the places of fields 4 and 5. Program variables
// (and through them plug-ins) switch them.
//
// Inline only, so that the callback layer can set them without linking the
// application shell.
#pragma once

inline bool gDebugReadoutSwitches[4] = {false, false, false, false};

inline bool AnyDebugReadoutOn() {
  for (bool on : gDebugReadoutSwitches) {
    if (on) return true;
  }
  return false;
}
