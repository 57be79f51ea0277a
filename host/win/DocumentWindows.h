// Arranging the document windows of the main window's document area.
#pragma once

class QMdiArea;

// 1 tiles the windows side by side (one column each, the full height), 2
// cascades them; other kinds (3 arranges minimised windows' icons, which
// the document area keeps itself) do nothing.
void ArrangeMdiWindows(QMdiArea* area, short kind);
