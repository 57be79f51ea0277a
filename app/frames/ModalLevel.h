// The process-wide modal level of the user-interface thread. Modal windows,
// menu commands, idle work and the main frame's activation handling raise it
// while they run; work that must not run re-entrantly (menu refreshes, menu
// commands, idle work, mouse events) does not start while it is above 0.
//
// Inline only, so that the menus, tools and palettes can read it without
// linking the application shell.
#pragma once

#include <cstdint>

inline int32_t gModalLevel = 0;

// Raises the modal level for its scope and lowers it again on every way out.
class TModalLevelRaiser {
 public:
  TModalLevelRaiser() { ++gModalLevel; }
  ~TModalLevelRaiser() { --gModalLevel; }
  TModalLevelRaiser(const TModalLevelRaiser&) = delete;
  TModalLevelRaiser& operator=(const TModalLevelRaiser&) = delete;
};
