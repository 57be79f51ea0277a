// Panes of the tab and swap controls of layout dialogs.
#include "ui/controls/LayoutGroups.h"

#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/LayoutRegistry.h"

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
