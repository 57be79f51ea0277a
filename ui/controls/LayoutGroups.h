// Operations on the groups of a running layout dialog by dialog id: which
// pane of a tab or swap control shows.
#pragma once

#include <cstdint>

// Shows the members of pane paneIndex of a tab or swap control with more
// than one pane, hides those of the other panes, and records the pane as
// the shown one. False when the layout or the group is missing.
bool ShowLayoutPane(int32_t dialogId, int32_t groupItem, int32_t paneIndex);
