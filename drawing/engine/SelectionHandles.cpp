#include "drawing/engine/SelectionHandles.h"

#include "drawing/objects/RedrawContext.h"
#include "foundation/values/WorldToScreen.h"

#include <algorithm>

namespace {

constexpr int kSmallestPickableSpan = 14;

Rect16 Offset(const Rect16& r, Point16 p) {
  auto add = [](int a, int b) { return int16_t(std::clamp(a + b, -32767, 32767)); };
  return {add(r.top, p.v), add(r.left, p.h), add(r.bottom, p.v), add(r.right, p.h)};
}

bool StrictlyInside(Point16 p, const Rect16& r) { return p.v > r.top && p.v < r.bottom && p.h > r.left && p.h < r.right; }

}  // namespace

Rect16 GetSelectionHandleTemplate() {
  const int16_t r = std::max<int16_t>(gSelectionGripRadius, 0);
  return {int16_t(-r), int16_t(-r), r, r};
}

void DrawSelectionHandle(const Rect16& handleRect, TDrawPad* pad, bool hollow) {
  if (!pad && gRedrawContext) pad = gRedrawContext->Pad();
  if (!pad) return;
  const int size = int(handleRect.right) - int(handleRect.left);
  if (size <= 0) return;
  const int16_t v = handleRect.top, h = handleRect.left;
  auto at = [](int x) { return int16_t(std::clamp(x, -32767, 32767)); };
  if (hollow)
    pad->FrameRect({at(v + 1), at(h + 1), at(v + size - 2), at(h + size - 2)});
  else
    pad->FillRect({at(v + 1), at(h + 1), at(v + size - 1), at(h + size - 1)});
  pad->FrameRect({v, h, at(v + size - 1), at(h + size - 1)});
}

bool RectSelectionHandles(const WorldRect& rect, bool pick, bool draw, Point16 mouse, int16_t* outIndex,
                          WorldPt* outPoint) {
  if (outIndex && pick) *outIndex = 0;
  if (rect.IsEmpty()) return false;
  Point16 a, b;
  if (!WorldToScreenPointChecked(rect.TopLeft(), a) || !WorldToScreenPointChecked(rect.BotRight(), b)) return false;
  const int16_t top = std::min(a.v, b.v), bottom = std::max(a.v, b.v);
  const int16_t left = std::min(a.h, b.h), right = std::max(a.h, b.h);
  if (pick && (int(bottom) - int(top)) + (int(right) - int(left)) < kSmallestPickableSpan) return false;

  // The side middles come from the rectangle's centre, or from the middle of
  // its screen rectangle when the centre cannot be converted.
  Point16 centre;
  if (!WorldToScreenPointChecked(rect.Center(), centre))
    centre = {int16_t((int(top) + int(bottom)) / 2), int16_t((int(left) + int(right)) / 2)};

  const WorldPt c = rect.Center();
  const struct {
    Point16 screen;
    WorldPt world;
  } handles[8] = {
      {{top, left}, WorldPt(rect.left, rect.top)},          {{top, right}, WorldPt(rect.right, rect.top)},
      {{bottom, left}, WorldPt(rect.left, rect.bottom)},    {{bottom, right}, WorldPt(rect.right, rect.bottom)},
      {{top, centre.h}, WorldPt(c.x, rect.top)},            {{centre.v, left}, WorldPt(rect.left, c.y)},
      {{centre.v, right}, WorldPt(rect.right, c.y)},        {{bottom, centre.h}, WorldPt(c.x, rect.bottom)},
  };
  const int count = gEightSelectionHandles ? 8 : 4;
  const Rect16 tmpl = GetSelectionHandleTemplate();

  if (draw)
    for (int i = 0; i < count; ++i) DrawSelectionHandle(Offset(tmpl, handles[i].screen), nullptr, false);
  if (!pick) return false;

  const Rect16 pickTmpl{int16_t(tmpl.top + 1), int16_t(tmpl.left + 1), int16_t(tmpl.bottom - 1),
                        int16_t(tmpl.right - 1)};
  for (int i = count - 1; i >= 0; --i) {
    if (!StrictlyInside(mouse, Offset(pickTmpl, handles[i].screen))) continue;
    if (outIndex) *outIndex = int16_t(i + 1);
    if (outPoint) *outPoint = handles[i].world;
    return true;
  }
  return false;
}
