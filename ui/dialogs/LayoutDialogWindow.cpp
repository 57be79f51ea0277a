// The layout dialog window: set-up, events and the modal run.
#include "ui/dialogs/LayoutDialogWindow.h"

#include "app/frames/ModalLevel.h"
#include "ui/controls/LayoutGroups.h"
#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/DialogForwarding.h"
#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <new>

TMFCDialog::TMFCDialog(const TXString& title, int32_t dialogId, bool resizeH, bool resizeV, bool resizable)
    : fDialogID(dialogId), fResizeHorizontal(resizeH), fResizeVertical(resizeV), fResizable(resizable) {
  fTemplate.reset(new (std::nothrow) TDialogTemplate(resizeH, resizeV, resizable));
  if (fTemplate) {
    fTemplate->SetTitle(title);
  } else {
    SetMemErrorFlag();
  }
}

TMFCDialog::~TMFCDialog() {
  if (fTimer && fWindow) fWindow->StopTimer(1);
}

void TMFCDialog::DispatchDialogEvent(int32_t* item, intptr_t* data) {
  if (!fEventHandler || fEventSuspendCount != 0) return;
  if (!fInitialised && *item != kDialogSetupEvent) return;
  fEventHandler(fDialogID, item, data, fEventUserData);
}

int16_t TMFCDialog::GetItemKind(int32_t item) const {
  const TComponent* c = FindLayoutComponent(fDialogID, item);
  return c ? c->GetKind() : int16_t(kNoItemKind);
}

bool TMFCDialog::IsEventItem(int32_t item) const {
  if (item == kOKItem || item == kCancelItem) return true;
  const TComponent* c = FindLayoutComponent(fDialogID, item);
  return c && IsOnShownPane(c);
}

int32_t TMFCDialog::RunModal() { return RunDialogTemplateModal(*this); }

void TMFCDialog::OnInitDialog(hostwin::DialogWindow& window) {
  fWindow = &window;
  ++gModalLevel;
  SizeHelpLine();
  // Check-box and radio-button group boxes become the program's own kind.
  for (int id : window.ItemIds()) {
    const int16_t kind = GetItemKind(id);
    if (kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind) window.SetGroupBoxCheckable(id);
  }
  // The first radio button of every group, and the first radio-button group
  // box, start switched on.
  for (int id : window.ItemIds()) {
    const uint32_t style = window.ItemStyle(id);
    const bool radio = (style & 0xF) == 9 || GetItemKind(id) == kRadioButtonGroupBoxKind;
    if (window.ItemClass(id) == "Button" && (style & hostwin::kWsGroup) && radio) window.SetCheckState(id, 1);
  }
  // Static texts show the style and colour their layout gave them; icons
  // show their picture.
  if (const TLayoutDialog* layout = GetLayoutOfDialog(fDialogID)) {
    for (const auto& [id, c] : layout->fComponents) {
      if (auto* icon = dynamic_cast<const TIconComponent*>(c); icon && window.HasItem(id)) {
        window.SetStandardIcon(id, icon->fIconNumber);
      }
      auto* text = dynamic_cast<const TStaticTextComponent*>(c);
      if (!text || !window.HasItem(id)) continue;
      const bool colored = text->fColor[0] || text->fColor[1] || text->fColor[2];
      if (text->fFontStyle || colored) {
        window.SetTextStyle(id, text->fFontStyle, colored, text->fColor[0], text->fColor[1], text->fColor[2]);
      }
    }
  }
  int32_t item = kDialogSetupEvent;
  intptr_t data = 0;
  fEventSuspendCount = 0;
  SettleGroupBoxes(fDialogID);
  // Tab controls get one tab per pane, titled with the pane's group, and
  // show their first pane; swap controls show their first pane too.
  if (const TLayoutDialog* layout = GetLayoutOfDialog(fDialogID)) {
    for (const auto& [id, c] : layout->fComponents) {
      const int kind = c->GetKind();
      if ((kind != kTabPaneKind && kind != kSwapKind) || !window.HasItem(id)) continue;
      const auto* group = static_cast<const TComponentGroup*>(c);
      if (kind == kSwapKind) window.SetVisible(id, false);
      if (group->fPanes.size() < 2) continue;
      if (kind == kTabPaneKind) {
        for (const auto& [index, first] : group->fPanes) {
          TXString title(first ? first->fText : TXString());
          title.ConvertMacToWindows();
          window.AddTab(id, std::string_view(title.fText, title.GetLength()));
        }
      }
      ShowLayoutPane(fDialogID, id, 0);
    }
  }
  // Combo boxes open with their first entry chosen.
  for (int id : window.ItemIds()) {
    if (window.ItemClass(id) == "ComboBox" && window.CurrentSelection(id) == -1) {
      TSuspendDialogEvents suspend(this);
      window.SetCurrentSelection(id, 0);
    }
  }
  // The enabled edit field with the lowest number takes the focus, else OK.
  int focus = 0;
  for (int id : window.ItemIds()) {
    if (id >= 3 && id <= 10000 && window.ItemClass(id) == "Edit" && window.IsEnabled(id) && (!focus || id < focus)) {
      focus = id;
    }
  }
  if (!focus) focus = kOKItem;
  {
    TSuspendDialogEvents suspend(this);
    window.SetFocus(focus);
    window.SelectText(focus, 0, -1);
  }
  // Pull-downs the program fills itself get their lists.
  if (const TLayoutDialog* layout = GetLayoutOfDialog(fDialogID)) {
    for (const auto& [id, c] : layout->fComponents) {
      auto* combo = dynamic_cast<const TEnhancedComboBoxComponent*>(c);
      if (!combo || combo->fContent < 1 || combo->fContent > 3 || !window.HasItem(id)) continue;
      TProgramPullDownRequest request;
      request.selected = window.CurrentSelection(id);
      FillProgramPullDown(combo->fContent, fDialogID, id, request);
      fPullDownChoices[id] = window.CurrentSelection(id);
    }
  }
  fInitialised = 1;
  DispatchDialogEvent(&item, &data);
  if (item == kDialogDestroyEvent || !fWindow) return;
  // An edit field that has the focus after the set-up shows its whole text
  // selected; without a focus the dialog takes it (the host's default).
  const int focusNow = window.FocusItem();
  if (focusNow && window.ItemClass(focusNow) == "Edit") {
    TSuspendDialogEvents suspend(this);
    window.SelectText(focusNow, 0, -1);
  }
}

void TMFCDialog::SizeHelpLine() {
  // The help line is made tall enough for the longest of the texts it may
  // show: the default text and every help text of the dialog's items.
  hostwin::DialogWindow& w = *fWindow;
  if (!w.HasItem(kHelpLineItem) || !hostwin::gDialogHost) return;
  std::unique_ptr<hostwin::DialogMeasure> measure = hostwin::gDialogHost->CreateMeasure(8, "MS Shell Dlg");
  if (!measure) return;
  const hostwin::DialogRect line = w.ItemRect(kHelpLineItem);
  const int width = line.right - line.left;
  TXString defaultText;
  defaultText.SetFromStringList(7100, 5);
  defaultText.ConvertMacToWindows();
  int lines = std::max(1, measure->WrappedLineCount(std::string_view(defaultText.fText, defaultText.GetLength()), width));
  if (const TLayoutEntry* entry = FindLayoutEntry(fDialogID)) {
    for (const auto& [id, text] : entry->helpTexts) {
      lines = std::max(lines, measure->WrappedLineCount(std::string_view(text.fText, text.GetLength()), width));
    }
  }
  const int lineHeight = measure->BaseUnitY();  // 8 vertical dialog units
  const int newBottom = line.top + lines * lineHeight;
  const int delta = newBottom - line.bottom;
  w.SetItemRect(kHelpLineItem, {line.left, line.top, line.right, newBottom});
  if (delta == 0 || !w.HasItem(kHelpFrameItem)) return;
  hostwin::DialogRect frame = w.ItemRect(kHelpFrameItem);
  const int frameBottom = frame.bottom;
  frame.bottom += delta;
  w.SetItemRect(kHelpFrameItem, frame);
  for (int id : w.ItemIds()) {
    if (id == kHelpLineItem || id == kHelpFrameItem) continue;
    hostwin::DialogRect r = w.ItemRect(id);
    if (r.top >= frameBottom) {
      r.top += delta;
      r.bottom += delta;
      w.SetItemRect(id, r);
    }
  }
  const hostwin::DialogRect outer = w.WindowRect();
  w.ResizeWindow(outer.right - outer.left, outer.bottom - outer.top + delta);
}

bool TMFCDialog::OnCommand(int& id, int code) {
  int32_t item = static_cast<int16_t>(id);
  intptr_t data = 0;
  if (!IsEventItem(item)) return true;
  const int16_t kind = GetItemKind(item);
  switch (code) {
    case hostwin::kNotifyDoubleClick:
      data = fWindow ? fWindow->CurrentSelection(id) : -1;
      item = -item;
      DispatchDialogEvent(&item, &data);
      id = static_cast<int16_t>(item);
      return true;
    case hostwin::kNotifySelectionChange:
      if (auto* combo = dynamic_cast<const TEnhancedComboBoxComponent*>(FindLayoutComponent(fDialogID, item))) {
        // An enhanced pull-down reports a choice with data 0; the owner asks
        // for the choice. The first entry of one the program fills runs its
        // handler, and when the handler does not act the pull-down returns
        // to its previous choice.
        const bool byUser = fInitialised && fEventSuspendCount == 0;
        if (fWindow && byUser && combo->fContent >= 1 && combo->fContent <= 3) {
          if (fWindow->CurrentSelection(id) == 0 && !HandleProgramPullDown(combo->fContent, fDialogID, item)) {
            TSuspendDialogEvents suspend(this);
            const auto previous = fPullDownChoices.find(item);
            fWindow->SetCurrentSelection(id, previous == fPullDownChoices.end() ? -1 : previous->second);
          }
          fPullDownChoices[item] = fWindow->CurrentSelection(id);
        }
        DispatchDialogEvent(&item, &data);
        return true;
      }
      if (fWindow) {
        const std::string cls = fWindow->ItemClass(id);
        if (cls == "ListBox" || cls == "ComboBox") data = fWindow->CurrentSelection(id);
      }
      DispatchDialogEvent(&item, &data);
      return true;
    case hostwin::kNotifyClicked:
      if (kind == kColorButtonKind) return true;
      if (kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind) {
        // The group box's own button: its members follow it, and the owner
        // hears of the group box with data 0.
        if (kind == kRadioButtonGroupBoxKind) {
          SelectRadioGroupBox(fDialogID, item);
        } else if (TDialogAccess* access = GetDialogAccess(fDialogID)) {
          TSuspendDialogEvents suspend(this);
          access->EnableGroupMembers(item, fWindow && fWindow->CheckState(id) != 0);
        }
        DispatchDialogEvent(&item, &data);
        return true;
      }
      if (item == kCancelItem) {
        data = fClosing ? 0 : 1;
      } else if (fWindow) {
        data = fWindow->CheckState(id) & 3;
      }
      if (data == 0 && kind == kRadioButtonKind) return true;
      DispatchDialogEvent(&item, &data);
      fClosing = 0;
      id = static_cast<int16_t>(item);
      return true;
    case hostwin::kNotifyEditFocus:
      if (kind == kEditRealKind) fEditReals[item].edited = true;
      if (fWindow && fWindow->IsVisible(id) && fWindow->IsEnabled(id)) {
        data = 1;
        DispatchDialogEvent(&item, &data);
        return false;
      }
      return true;
    case hostwin::kNotifyEditChange:
      if (kind == kEditRealKind) fEditReals[item].edited = true;
      DispatchDialogEvent(&item, &data);
      return true;
    case 0x410:
      data = -1;
      DispatchDialogEvent(&item, &data);
      return true;
    default:
      return true;
  }
}

void TMFCDialog::OnHScroll(int id, int code, int position) {
  const auto live = fLiveSliders.find(id);
  if (code != 8 && !(code == 5 && live != fLiveSliders.end() && live->second)) return;
  int32_t item = id;
  intptr_t data = position;
  DispatchDialogEvent(&item, &data);
}

void TMFCDialog::OnTimer(int timerId) {
  if (timerId != 1) return;
  int32_t item = kDialogTimerEvent;
  intptr_t data = 0;
  DispatchDialogEvent(&item, &data);
}

void TMFCDialog::OnTabChanged(int id, int index) {
  ShowLayoutPane(fDialogID, id, index);
  int32_t item = id;
  intptr_t data = 0;
  if (IsEventItem(item)) DispatchDialogEvent(&item, &data);
}

void TMFCDialog::OnClose() { fClosing = 1; }

void TMFCDialog::OnDestroy() {
  if (gModalLevel > 0) --gModalLevel;
  int32_t item = kDialogDestroyEvent;
  intptr_t data = 0;
  DispatchDialogEvent(&item, &data);
  if (fTimer && fWindow) fWindow->StopTimer(1);
  fTimer = 0;
  fWindow = nullptr;
}

int32_t RunDialogTemplateModal(TMFCDialog& dialog) {
  TDialogTemplate* t = dialog.fTemplate.get();
  if (!t || !hostwin::gDialogHost) return 0;
  t->ReleaseMeasuring();
  const size_t size = t->MeasureSize();
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
  if (!block) {
    SetMemErrorFlag();
    return 0;
  }
  const size_t written = t->WriteTemplate(block.get());
  return hostwin::gDialogHost->RunModal(block.get(), written, dialog);
}
