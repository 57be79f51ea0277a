// Which keys are down, as the program's application-wide event filter saw
// them: the state of a key "now" for code that runs outside the event loop
// (a long operation that checks whether the user asked to stop).
#pragma once

#include <Qt>

namespace hostwin {

// Installs the tracker on the application object (once).
void InstallKeyStateTracker();
bool KeyStateTrackerInstalled();

// Whether the key (a Qt::Key) is down; the Control key is tested as a
// modifier of the last key event.
bool IsKeyDown(int key);
bool IsControlDown();
// Forgets every key (they count as up).
void ResetKeyStates();

// Removes the keyboard events that wait in the queue (other events are
// delivered) and forgets the key states.
void DiscardPendingKeyboardEvents();

}  // namespace hostwin
