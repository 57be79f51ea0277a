// Panes of the tab and swap controls of layout dialogs.
#include "ui/controls/LayoutGroups.h"

#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <algorithm>
#include <vector>

bool ShowLayoutPane(int32_t dialogId, int32_t groupItem, int32_t paneIndex) {
  auto* group = dynamic_cast<TComponentGroup*>(FindLayoutComponent(dialogId, groupItem));
  if (!group) return false;
  const int kind = group->GetKind();
  if ((kind != kTabPaneKind && kind != kSwapKind) || group->fPanes.size() < 2) return true;
  // The members of each pane show or hide; a pane's own group item keeps
  // its state (an unframed pane group stays the hidden frame it was made).
  hostwin::DialogWindow* window = nullptr;
  if (TDialogAccess* access = GetDialogAccess(dialogId); access && access->GetDialogWindow()) {
    window = access->GetDialogWindow()->Window();
  }
  if (window) {
    for (int pass = 0; pass < 2; ++pass) {  // hide first, then show
      for (const auto& [index, first] : group->fPanes) {
        const bool show = index == paneIndex;
        if (!first || show != (pass == 1)) continue;
        for (int32_t member : ListGroupMembers(dialogId, first->fID)) {
          window->SetVisible(static_cast<int16_t>(member), show);
        }
      }
    }
  }
  group->fSelectedPane = paneIndex;
  return true;
}

namespace {

hostwin::DialogWindow* RunningWindow(int32_t dialogId, TDialogAccess*& access) {
  access = GetDialogAccess(dialogId);
  return access && access->GetDialogWindow() ? access->GetDialogWindow()->Window() : nullptr;
}

int NestingDepth(const TComponent* c) {
  int depth = 0;
  for (const TComponentGroup* g = c->fParent; g && depth <= kMaxLayoutDepth; g = g->fParent) ++depth;
  return depth;
}

}  // namespace

void SelectRadioGroupBox(int32_t dialogId, int32_t groupBoxItem) {
  TDialogAccess* access = nullptr;
  hostwin::DialogWindow* window = RunningWindow(dialogId, access);
  const TLayoutDialog* layout = GetLayoutOfDialog(dialogId);
  const TComponent* chosen = FindLayoutComponent(dialogId, groupBoxItem);
  if (!window || !layout || !chosen || chosen->GetKind() != kRadioButtonGroupBoxKind) return;
  TSuspendDialogEvents suspend(access->GetDialogWindow());
  for (const auto& [id, c] : layout->fComponents) {
    if (c == chosen || c->GetKind() != kRadioButtonGroupBoxKind || c->fParent != chosen->fParent) continue;
    window->SetCheckState(static_cast<int16_t>(id), 0);
    access->EnableGroupMembers(id, false);
  }
  window->SetCheckState(static_cast<int16_t>(groupBoxItem), 1);
  access->EnableGroupMembers(groupBoxItem, true);
}

void SettleGroupBoxes(int32_t dialogId) {
  TDialogAccess* access = nullptr;
  hostwin::DialogWindow* window = RunningWindow(dialogId, access);
  const TLayoutDialog* layout = GetLayoutOfDialog(dialogId);
  if (!window || !layout) return;
  std::vector<std::pair<int, const TComponent*>> boxes;
  for (const auto& [id, c] : layout->fComponents) {
    const int kind = c->GetKind();
    if ((kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind || kind == kPullDownMenuGroupBoxKind) &&
        window->HasItem(id)) {
      boxes.emplace_back(NestingDepth(c), c);
    }
  }
  std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, c] : boxes) {
    const bool on = window->CheckState(static_cast<int16_t>(c->fID)) != 0;
    switch (c->GetKind()) {
      case kCheckBoxGroupBoxKind:
        access->EnableGroupMembers(c->fID, on);
        break;
      case kPullDownMenuGroupBoxKind:
        access->EnableGroupMembers(c->fID, true);
        break;
      default:
        if (on) {
          SelectRadioGroupBox(dialogId, c->fID);
        } else {
          access->EnableGroupMembers(c->fID, false);
        }
        break;
    }
  }
}
