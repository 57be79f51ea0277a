// Layout components and their relations.
#include "ui/dialogs/LayoutComponents.h"

namespace {

TDeleteObjectByRefProc gDeleteDisplayedObject = nullptr;

// The component one step up the tree: its anchor, or for the first item of a
// pane the group that holds the pane.
const TComponent* StepUp(const TComponent* c) {
  if (c->fLeftItem) return c->fLeftItem;
  if (c->fAboveItem) return c->fAboveItem;
  return c->fParent;
}

}  // namespace

bool IsGroupKind(int kind) {
  switch (kind) {
    case kGroupKind:
    case kCheckBoxGroupBoxKind:
    case kRadioButtonGroupBoxKind:
    case kTabPaneKind:
    case kSwapKind:
    case kPullDownMenuGroupBoxKind:
      return true;
    default:
      return false;
  }
}

TComponent::TComponent(int32_t id, const TXString& text) : fText(text), fID(id) {}
TComponent::TComponent(int32_t id) : fID(id) {}

TControlComponent::TControlComponent(int32_t id, const TXString& text, int32_t controlType, intptr_t data)
    : TComponent(id, text), fControlType(controlType), fData(data) {}

int16_t TControlComponent::KindForControlType(int32_t controlType) {
  switch (controlType) {
    case 1: return 5;
    case 2: return 10;
    case 3: return 11;
    case 4: return 14;
    case 5: return 15;
    case 6: return 16;
    case 7: return 17;
    case 8: return 19;
    case 9: return 21;
    case 10: return 13;
    case 11: return 12;
    case 15: return 26;
    case 17: return 28;
    case 18: return 18;
    case 19: return 29;
    case 20: return 30;
    case 21: return 31;
    case 22: return 32;
    case 23: return 33;
    case 24: return 34;
    case 25: return 35;
    case 27: return 39;
    default: return kNoItemKind;
  }
}

int16_t TControlComponent::GetKind() const { return KindForControlType(fControlType); }

TComponentGroup::TComponentGroup(int32_t id, const TXString& text, bool framed)
    : TComponent(id, text), fFramed(framed ? 1 : 0) {}

TListBoxComponent::TListBoxComponent(int32_t id, int16_t width, int16_t height, bool multiple)
    : TComponent(id), fHeight(height), fWidth(width), fMultipleSelection(multiple ? 1 : 0) {
  fBindLeft = fBindRight = fBindTop = fBindBottom = 1;
}

TListBrowserComponent::TListBrowserComponent(int32_t id, int16_t width, int16_t height)
    : TComponent(id), fHeight(height), fWidth(width) {
  fBindLeft = fBindRight = fBindTop = fBindBottom = 1;
}

TColorPopupComponent::TColorPopupComponent(int32_t id, int32_t width)
    : TControlComponent(id, TXString(), 4, 0), fWidth(width == -1 ? 14 : (width < 6 ? 6 : width)) {}

void SetSymbolDisplayObjectDeleter(TDeleteObjectByRefProc proc) { gDeleteDisplayedObject = proc; }

TSymbolDisplayComponent::TSymbolDisplayComponent(int32_t id, const TXString& text, const int16_t values[3],
                                                 int32_t refNumber)
    : TControlComponent(id, text, 17, 0), fRefNumber(refNumber) {
  for (int i = 0; i < 3; ++i) fDisplay[i] = values ? values[i] : 0;
}

TSymbolDisplayComponent::~TSymbolDisplayComponent() {
  if (gDeleteDisplayedObject && fRefNumber != 0) gDeleteDisplayedObject(fRefNumber);
}

// --- relations ---------------------------------------------------------------

bool WouldCloseCycle(const TComponent* anchor, const TComponent* item) {
  // Climb from the anchor to the top; meeting the item means it is an
  // ancestor. Anchors deeper than any walk follows are refused as well, which
  // keeps the cost of every link bounded.
  int steps = 0;
  for (const TComponent* c = anchor; c; c = StepUp(c)) {
    if (c == item) return true;
    if (++steps > kMaxLinkDepth) return true;
  }
  return false;
}

bool SetFirstGroupItem(TComponentGroup* group, TComponent* item) {
  if (!group || !item) return false;
  if (group->fPanes.count(0) && group->fPanes[0]) return false;
  if (WouldCloseCycle(group, item)) return false;
  group->fPanes[0] = item;
  item->fParent = group;
  return true;
}

int32_t AddPane(TComponentGroup* container, TComponentGroup* group) {
  if (!container || !group || WouldCloseCycle(container, group)) return -1;
  const auto index = static_cast<int32_t>(container->fPanes.size());
  container->fPanes[index] = group;
  group->fParent = container;
  return index;
}

TComponent* GetPaneFirstItem(const TComponentGroup* group, int32_t index) {
  if (!group) return nullptr;
  auto it = group->fPanes.find(index);
  return it == group->fPanes.end() ? nullptr : it->second;
}

bool SetRightItem(TComponent* left, TComponent* right, int16_t indent, int16_t spacing) {
  if (!left || !right || left->fRightItem || right->fLeftItem || right->fAboveItem) return false;
  if (WouldCloseCycle(left, right)) return false;
  left->fRightItem = right;
  right->fIndent = indent;
  right->fLineSpacing = spacing;
  right->fLeftItem = left;
  right->fParent = left->fParent;
  return true;
}

bool SetBelowItem(TComponent* upper, TComponent* lower, int16_t indent, int16_t spacing) {
  if (!upper || !lower || upper->fBelowItem || lower->fAboveItem || lower->fLeftItem) return false;
  if (WouldCloseCycle(upper, lower)) return false;
  upper->fBelowItem = lower;
  lower->fIndent = indent;
  lower->fLineSpacing = spacing;
  lower->fAboveItem = upper;
  lower->fParent = upper->fParent;
  return true;
}

void SetEdgeBinding(TComponent* c, bool left, bool right, bool top, bool bottom) {
  if (!c) return;
  c->fBindLeft = left;
  c->fBindRight = right;
  c->fBindTop = top;
  c->fBindBottom = bottom;
  const int kind = c->GetKind();
  if (c->fBindLeft && c->fBindRight) {
    const bool keepsWidth = kind == 1 || kind == 5 || kind == 8 || (kind >= 10 && kind <= 19) || kind == 34;
    if (keepsWidth) c->fBindRight = 0;
  }
  if (c->fBindTop && c->fBindBottom) {
    const bool stretches = kind == 0 || kind == 4 || kind == 9 || (kind >= 21 && kind <= 28) || kind == 36 || kind == 37;
    if (!stretches) c->fBindBottom = 0;
  }
}

void SetProportionalBinding(TComponent* c, bool left, bool right, bool top, bool bottom) {
  if (!c) return;
  c->fPropLeft = left;
  c->fPropRight = right;
  c->fPropTop = top;
  c->fPropBottom = bottom;
}

int32_t GetParentSelectedPane(const TComponent* c) {
  if (!c || !c->fParent) return -1;
  const int kind = c->fParent->GetKind();
  return (kind == kTabPaneKind || kind == kSwapKind) ? c->fParent->fSelectedPane : -1;
}

bool IsOnShownPane(const TComponent* c) {
  if (!c) return false;
  int steps = 0;
  for (const TComponentGroup* g = c->fParent; g; g = g->fParent) {
    if (g->fParent) {
      const int kind = g->fParent->GetKind();
      if ((kind == kTabPaneKind || kind == kSwapKind) && g->fPaneIndex != g->fParent->fSelectedPane) return false;
    }
    if (++steps > kMaxLayoutDepth) return false;
  }
  return true;
}
