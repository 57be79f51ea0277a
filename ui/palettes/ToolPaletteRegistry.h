// The registry of the tool palettes: which palettes are enabled, by palette
// index, and the current palette. Start-up switches the palettes on and off
// through it.
//
// Inline only until the tool palettes are built.
#pragma once

#include <cstdint>
#include <map>

struct TToolPaletteRegistry {
  std::map<int32_t, bool> enabled;  // palette index -> enabled
  int32_t currentIndex = -1;        // -1: no current palette

  void SetAllEnabled(bool on) {
    for (auto& entry : enabled) entry.second = on;
  }
  bool IsEnabled(int32_t index) const {
    auto it = enabled.find(index);
    return it != enabled.end() && it->second;
  }
};
