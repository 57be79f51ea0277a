// Small operations the shell owns and the whole program calls: the throttled
// tests for waiting input and for a user abort, elapsed times, whether modal
// feedback may be shown, and a few checks and sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Whether the user asked to stop a long operation: Escape, or Ctrl and the
// period key, held down. The keys are tested at most once every 15 ticks
// (sixtieths of a second); when the answer is true the keyboard events that
// wait in the queue are removed.
bool UserAbortRequested();
// The same, under the other name callers use.
bool CheckUserAbort();

// At most every quarter second: whether mouse-button or keyboard input waits
// (without taking it); false otherwise.
bool InputPendingThrottled(void* unused);

// False in AUTOBUILD mode, true otherwise.
bool ModalFeedbackAllowed();

// True for zero, normal and denormal numbers; false for infinities and NaNs.
bool IsFiniteDouble(double value);

// Elements to reserve for the wide form of a narrow text of n bytes, and
// bytes for the narrow form of a wide text of n characters.
constexpr size_t WideBufferSize(size_t n) { return n * 3 + 1; }
constexpr size_t NarrowBufferSize(size_t n) { return n * 3 + 4; }

// The tick count in sixtieths of a second (a monotonic clock); tests replace it.
extern std::function<uint32_t()> gShellTickCountHook;
// Whether input waits in the queue; tests replace it.
extern std::function<bool()> gInputWaitingHook;
// Forgets the last checks (tests).
void ResetShellUtilitiesForTesting();
