// The mode bars: for the current tool (bar 0) and for other parts of the
// program (bar 1), up to six groups of controls each, kept as plain records
// that the mode-bar band draws. A change on bar 0 reaches the current tool
// as tool event 7; a change on bar 1 calls the group's own callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using ModeGroupCallback = void (*)(int16_t group, int16_t newValue, int16_t oldValue, intptr_t userData);

enum ModeGroupKind : int32_t {
  kModeRadio = 0,
  kModeCheck = 1,
  kModeButton = 2,
  kModeButton2 = 3,
  kModeToggle = 4,
  kModePullDown = 5,
  kModeText = 6,
};

constexpr int kModeBarGroups = 6;
constexpr int kModeRadioButtons = 7;

struct ModeBarGroup {
  uint8_t state = 0;  // 255 disabled
  intptr_t userData = 0;
  ModeGroupCallback callback = nullptr;
  int32_t kind = 0;
  int16_t selected = 0;      // radio: 1-based; pull-down: 0-based
  int16_t buttonCount = 0;   // radio
  int16_t iconIds[kModeRadioButtons] = {};
  bool on = false;           // check box and toggle
  int16_t iconId = 0;        // check box, toggle, push button
  std::string label;         // pull-down and text field, at most 31 characters
  std::string text;          // text field, at most 31 characters
  std::vector<std::string> items;  // pull-down
};

struct ModeBarRecord {
  int16_t count = 0;
  ModeBarGroup groups[kModeBarGroups];
};

int16_t AddRadioModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, int16_t selected, int16_t count,
                          const int16_t icons[kModeRadioButtons]);
int16_t AddCheckModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, bool on, int16_t iconId);
int16_t AddButtonModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, int16_t iconId);
int16_t AddToggleModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, bool on, int16_t iconId);
int16_t AddTextModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, const std::string& label,
                         const std::string& text);
int16_t AddPullDownModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, const std::string& label);
bool AddPullDownModeItem(int16_t bar, int16_t group, const std::string& text);
bool SetPullDownModeSelection(int16_t bar, int16_t group, int16_t index);
bool SetTextModeGroupText(int16_t bar, int16_t group, const std::string& text);
std::string GetTextModeGroupText(int16_t bar, int16_t group);
int16_t GetModeBarGroupValue(int16_t bar, int16_t group);
void SetModeBarGroupValue(int16_t bar, int16_t group, int16_t value);
void ModeBarGroupChanged(int16_t bar, int16_t group, int16_t newValue, int16_t oldValue);
bool SetTextModeGroupFromField(int16_t bar, int16_t index, const std::string& text);
void ResetModeBar(int16_t bar);
void ClearAllModeBars();
void MarkModeBarChanged(int16_t bar);
bool IsModeBarChanged(int16_t bar);
// Tells the band to redraw bar 0 when it is marked, and clears the mark.
void RedrawMarkedModeBar(int16_t bar);
void CopyModeBar(int16_t bar, ModeBarRecord& out);
