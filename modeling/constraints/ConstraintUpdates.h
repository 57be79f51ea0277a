// Bringing the current window's parametric constraints up to date at the end
// of every undo event.
//
// Inline only, so that the undo system calls it without linking the
// constraint code. Until the constraint manager installs its walk, a window
// has no constraints and nothing happens.
#pragma once

// The walk over the current window's constraints (the manager is made on
// demand by the walk itself).
inline void (*gUpdateWindowConstraints)() = nullptr;

inline void UpdateConstraintsAtEventEnd() {
  if (gUpdateWindowConstraints) gUpdateWindowConstraints();
}
