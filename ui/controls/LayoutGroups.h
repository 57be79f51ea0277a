// Operations on the groups of a running layout dialog by dialog id: which
// pane of a tab or swap control shows.
#pragma once

#include <cstdint>

// Shows the members of pane paneIndex of a tab or swap control with more
// than one pane, hides those of the other panes, and records the pane as
// the shown one. False when the layout or the group is missing.
bool ShowLayoutPane(int32_t dialogId, int32_t groupItem, int32_t paneIndex);

// Makes a radio-button group box the chosen one of its set (the radio group
// boxes of the same enclosing group): it is switched on and its members
// enabled; the others of the set are switched off and their members disabled.
void SelectRadioGroupBox(int32_t dialogId, int32_t groupBoxItem);

// Brings the group boxes of a running dialog into their consistent state,
// deepest first so that an enclosing group box has the last word: check-box
// group boxes enable their members when checked, pull-down group boxes
// enable theirs, a radio-button group box that is on is chosen and one that
// is off disables its members.
void SettleGroupBoxes(int32_t dialogId);
