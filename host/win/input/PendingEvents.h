// Looking at and dropping the user input that waits in the event queue.
#pragma once

// Delivers the events that are already queued, except keyboard, mouse,
// wheel and touch input, which is dropped. Without an application object
// (no window) nothing happens.
void DiscardPendingInputEvents();

// The user's break while a script runs: delivers the queued events, drops
// the input among them, and answers true when it held Escape or Ctrl+period
// (no other input reaches the program meanwhile). False without a window.
bool UserBreakRequested();

// Whether a mouse-button, wheel or key event waits, without taking it:
// delivers the queued events, holds the user input and the repaints among
// them back and queues them again in their order, so the event loop still
// gets every event and nothing is drawn in the middle of the operation that
// asked. A shortcut key met meanwhile arrives later as a plain key press (a
// command never runs inside that operation). False without a window.
bool PeekPendingUserInput();
