// Dropping the user input that waits in the event queue.
#pragma once

// Delivers the events that are already queued, except keyboard, mouse,
// wheel and touch input, which is dropped. Without an application object
// (no window) nothing happens.
void DiscardPendingInputEvents();
