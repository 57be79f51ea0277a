// Whether the user has pressed a mouse button or a key that the program has
// not handled yet: long walks poll it to stop early.
#pragma once

// True when a mouse-button or key event is waiting; the events stay queued.
bool IsUserInputPending();

// The window layer installs the probe that looks at its event queue. Without
// one no input is ever pending.
using UserInputProbe = bool (*)();
void SetUserInputPendingProbe(UserInputProbe probe);
