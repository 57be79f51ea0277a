#include "drawing/engine/ViewMetrics.h"

#include "drawing/engine/SelectionHandles.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/engine/ViewSettingsRecord.h"

#include <algorithm>

int16_t LineWeightPixelTable[kLineWeightPixelTableSize] = {};

namespace {
// Fills the table with its one-pixel default before anything reads it.
struct TLineWeightTableInit {
  TLineWeightTableInit() { ResetLineWeightPixelTable(); }
} gLineWeightTableInit;
}  // namespace

void SetLineWeightPixelTable(const int16_t widths[kLineWeightPixelTableSize]) {
  std::copy(widths, widths + kLineWeightPixelTableSize, LineWeightPixelTable);
}

void ResetLineWeightPixelTable() { std::fill(LineWeightPixelTable, LineWeightPixelTable + kLineWeightPixelTableSize, 1); }

void GetSelectionHandleSize(Point16& out) {
  const Rect16 t = GetSelectionHandleTemplate();
  out.v = int16_t(t.bottom - t.top);
  out.h = int16_t(t.right - t.left);
}

WorldRect ProjectWorldCubeToViewRect(const WorldCube& cube) {
  WorldRect out;
  ProjectWorldCubeWithView(out, cube, gCurrentViewSettings);
  return out;
}
