// Control access of a running layout dialog.
#include "ui/dialogs/DialogAccess.h"

#include "foundation/memory/HandleMemory.h"
#include "ui/controls/LayoutGroups.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>

namespace {

std::string ToWindows(const TXString& text) {
  TXString copy(text);
  copy.ConvertMacToWindows();
  return std::string(copy.fText, copy.GetLength());
}

TXString FromWindows(const std::string& text) {
  TXString t(text.data(), text.size());
  t.ConvertWindowsToMac();
  return t;
}

}  // namespace

TDialogAccess* CreateDialogAccess(const TXString& title, int32_t dialogId, bool resizeH, bool resizeV,
                                  bool resizable) {
  auto* dialog = new (std::nothrow) TMFCDialog(title, dialogId, resizeH, resizeV, resizable);
  if (!dialog) {
    SetMemErrorFlag();
    return nullptr;
  }
  auto* access = new (std::nothrow) TDialogAccess(dialog);
  if (!access) {
    SetMemErrorFlag();
    delete dialog;
    return nullptr;
  }
  return access;
}

TDialogAccess::~TDialogAccess() { delete fDialog; }

// --- dialog-wide -------------------------------------------------------------

TDialogTemplate* TDialogAccess::GetDialogTemplate() const { return fDialog ? fDialog->fTemplate.get() : nullptr; }

void TDialogAccess::SetTemplateSize(int16_t cx, int16_t cy) {
  if (TDialogTemplate* t = GetDialogTemplate()) t->SetDialogSize(cx, cy);
}

void TDialogAccess::SetDialogAuxData(const int32_t pairA[2], const int32_t pairB[2], const TXString texts[2]) {
  if (!fDialog) return;
  for (int i = 0; i < 2; ++i) {
    fDialog->fAuxPairA[i] = pairA[i];
    fDialog->fAuxPairB[i] = pairB[i];
    fDialog->fAuxTexts[i] = texts[i];
  }
}

const int32_t* TDialogAccess::GetDialogAuxPairB() const { return fDialog ? fDialog->fAuxPairB : nullptr; }
const int32_t* TDialogAccess::GetDialogAuxPairA() const { return fDialog ? fDialog->fAuxPairA : nullptr; }
const TXString* TDialogAccess::GetDialogAuxTexts() const { return fDialog ? fDialog->fAuxTexts : nullptr; }

bool TDialogAccess::RegisterDialogForTimerEvents(int32_t periodMs) {
  hostwin::DialogWindow* w = Window();
  if (!fDialog || !fDialog->fEventHandler || !w) return false;
  fDialog->fTimer = w->StartTimer(1, periodMs) ? 1 : 0;
  return fDialog->fTimer != 0;
}

void TDialogAccess::DeregisterDialogFromTimerEvents() {
  if (!fDialog || !fDialog->fTimer) return;
  if (hostwin::DialogWindow* w = Window()) w->StopTimer(1);
  fDialog->fTimer = 0;
}

void TDialogAccess::SendTimerEvent() {
  if (!fDialog || !fDialog->fEventHandler) return;
  int32_t item = kDialogTimerEvent;
  fDialog->fEventHandler(fDialog->fDialogID, &item, nullptr, fDialog->fEventUserData);
}

bool TDialogAccess::SendHelpEvent() {
  if (!fDialog || !fDialog->fEventHandler) return false;
  int32_t item = kDialogHelpEvent;
  fDialog->fEventHandler(fDialog->fDialogID, &item, nullptr, fDialog->fEventUserData);
  return item == kDialogHelpHandled;
}

bool TDialogAccess::SetLayoutDialogPosition(int16_t left, int16_t top) {
  hostwin::DialogWindow* w = Window();
  if (!w) return false;
  const hostwin::DialogRect r = w->WindowRect();
  const int16_t width = static_cast<int16_t>(r.right - r.left), height = static_cast<int16_t>(r.bottom - r.top);
  hostwin::DialogRect wanted{left + 20, top + 20, left + width - 20, top + height - 20};
  int32_t newLeft = left, newTop = top;
  if (hostwin::gDialogHost && hostwin::MoveRectOntoNearestMonitor(wanted, hostwin::gDialogHost->Monitors())) {
    newLeft = wanted.left - 20;
    newTop = wanted.top - 20;
  }
  w->MoveWindowTo(newLeft, newTop);
  return true;
}

bool TDialogAccess::GetLayoutDialogPosition(int16_t& left, int16_t& top, int16_t& right, int16_t& bottom) {
  hostwin::DialogWindow* w = Window();
  if (!w) return false;
  const hostwin::DialogRect r = w->WindowRect();
  left = static_cast<int16_t>(r.left);
  top = static_cast<int16_t>(r.top);
  right = static_cast<int16_t>(r.right);
  bottom = static_cast<int16_t>(r.bottom);
  return true;
}

void TDialogAccess::GetLayoutDialogSize(int16_t& width, int16_t& height) {
  width = height = 0;
  if (!fDialog) return;
  hostwin::DialogWindow* w = Window();
  const TDialogTemplate* t = GetDialogTemplate();
  const bool grip = w && t && t->fSizeGrip;
  if (w && (grip || fDialog->fLastClientWidth == 0 || fDialog->fLastClientHeight == 0)) {
    int cw = 0, ch = 0;
    w->ClientSize(cw, ch);
    fDialog->fLastClientWidth = cw;
    fDialog->fLastClientHeight = ch;
  }
  width = static_cast<int16_t>(fDialog->fLastClientWidth);
  height = static_cast<int16_t>(fDialog->fLastClientHeight);
}

void TDialogAccess::SetLayoutDialogSize(const int16_t& width, const int16_t& height) {
  if (!fDialog) return;
  hostwin::DialogWindow* w = Window();
  const TDialogTemplate* t = GetDialogTemplate();
  if (w && t && t->fSizeGrip) {
    int cw = 0, ch = 0;
    w->ClientSize(cw, ch);
    fDialog->fInitialWidth += width - cw;
    fDialog->fInitialHeight += height - ch;
    const hostwin::DialogRect r = w->WindowRect();
    w->ResizeWindow(width + (r.right - r.left) - cw, height + (r.bottom - r.top) - ch);
    return;
  }
  fDialog->fLastClientWidth = width;
  fDialog->fLastClientHeight = height;
}

void TDialogAccess::GetControlData(int32_t item, intptr_t& data) {
  if (!fDialog) return;
  const int16_t id = static_cast<int16_t>(item);
  const int16_t kind = fDialog->GetItemKind(id);
  hostwin::DialogWindow* w = Window();
  switch (kind) {
    case kSliderKind:
      if (w && w->HasItem(id)) data = w->SliderPosition(id);
      break;
    case kSymbolDisplayKind:
      if (auto* c = dynamic_cast<TSymbolDisplayComponent*>(FindLayoutComponent(fDialog->fDialogID, id))) {
        if (!data) break;
        auto* record = *reinterpret_cast<uint8_t**>(data);
        if (record) {
          std::memcpy(record, c->fDisplay, 6);
          std::memcpy(record + 6, &c->fPictureHandle, 4);
        }
      }
      break;
    case kGradientSliderKind:
    case kThumbnailPopupKind:
    case kTreeKind:
    case kListBrowserKind:
      if (!w || !w->HasItem(id)) data = 0;
      break;
    default:
      break;
  }
}

void TDialogAccess::SetEventHandler(TLayoutEventHandler handler, intptr_t userData) {
  if (!fDialog) return;
  fDialog->fEventHandler = handler;
  fDialog->fEventUserData = userData;
}

bool TDialogAccess::IsResizableHorizontally() const { return fDialog && fDialog->fResizeHorizontal; }
bool TDialogAccess::IsResizableVertically() const { return fDialog && fDialog->fResizeVertical; }
bool TDialogAccess::GetThirdResizeFlag() const { return fDialog && fDialog->fResizable; }

int32_t TDialogAccess::RunModal() { return fDialog ? fDialog->RunModal() : 0; }

bool TDialogAccess::QueryItemComponent(int32_t item, intptr_t, intptr_t) {
  if (fDialog) (void)FindLayoutComponent(fDialog->fDialogID, item);
  return false;
}

void TDialogAccess::DisableCloseBox() {
  if (hostwin::DialogWindow* w = Window()) w->EnableCloseBox(false);
}

// --- texts ---------------------------------------------------------------------

bool TDialogAccess::GetItemText(int32_t item, TXString& text) {
  text.Clear();
  hostwin::DialogWindow* w = Window();
  if (!w) return false;
  if (item == fDialog->fDialogID) {
    std::string title = w->Title();
    if (title.size() > 512) title.resize(512);
    text = FromWindows(title);
    return true;
  }
  const int16_t id = static_cast<int16_t>(item);
  if (!w->HasItem(id)) return false;
  std::string raw = w->ItemText(id);
  const int16_t kind = fDialog->GetItemKind(id);
  if (kind != kEditMultilineTextKind && raw.size() > 512) raw.resize(512);
  text = FromWindows(raw);
  if (kind == kEditMultilineTextKind) text.ReplaceAll("\n", "");
  return true;
}

bool TDialogAccess::SetItemText(int32_t item, const TXString& text) {
  hostwin::DialogWindow* w = Window();
  if (!w) return false;
  if (item == fDialog->fDialogID) {
    w->SetTitle(ToWindows(text));
    return true;
  }
  const int16_t id = static_cast<int16_t>(item);
  if (!w->HasItem(id)) return false;
  TXString copy(text);
  if (fDialog->GetItemKind(id) == kEditMultilineTextKind) {
    // Every line end becomes one CR LF pair.
    TXString normal;
    for (unsigned i = 0; i < copy.GetLength(); ++i) {
      const char c = copy.fText[i];
      if (c == '\r') {
        normal += "\r\n";
        if (i + 1 < copy.GetLength() && copy.fText[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        normal += "\r\n";
      } else {
        normal += c;
      }
    }
    copy = normal;
  }
  TSuspendDialogEvents suspend(fDialog);
  w->SetItemText(id, ToWindows(copy));
  return true;
}

void TDialogAccess::SetControlData(int32_t item, intptr_t data) {
  hostwin::DialogWindow* w = Window();
  if (!w) return;
  const int16_t id = static_cast<int16_t>(item);
  switch (fDialog->GetItemKind(id)) {
    case kSliderKind: {
      TSuspendDialogEvents suspend(fDialog);
      w->SetSliderPosition(id, static_cast<int>(data));
      break;
    }
    case kEditMultilineTextKind: {
      auto h = reinterpret_cast<Handle>(data);
      if (h && *h) {
        const long n = GetHandleByteSize(h);
        const char* p = *h;
        const size_t len = strnlen(p, static_cast<size_t>(std::max(0L, n)));
        SetItemText(id, TXString(p, len));
      }
      break;
    }
    default:
      break;
  }
}

bool TDialogAccess::SelectEditText(int32_t item) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  w->SetFocus(id);
  w->SelectText(id, 0, -1);
  return true;
}

// --- check states ----------------------------------------------------------------

bool TDialogAccess::GetBooleanItem(int32_t item, bool& state) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  if (fDialog->GetItemKind(id) == kPullDownMenuGroupBoxKind) return false;
  state = (w->CheckState(id) & 3) != 0;
  return true;
}

void TDialogAccess::SetBooleanItem(int32_t item, bool state) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return;
  bool current = false;
  GetBooleanItem(id, current);
  if (current == state) return;
  const int16_t kind = fDialog->GetItemKind(id);
  const bool groupBox = kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind;
  if (!state && !groupBox) {
    w->SetCheckState(id, 0);
    return;
  }
  TSuspendDialogEvents suspend(fDialog);
  if (w->IsEnabled(id) && w->IsVisible(id)) {
    switch (kind) {
      case kCheckBoxGroupBoxKind:
        w->SetCheckState(id, state ? 1 : 0);
        EnableGroupMembers(id, state);
        break;
      case kRadioButtonGroupBoxKind:
        if (state) SelectRadioGroupBox(fDialog->fDialogID, id);
        break;
      case kPullDownMenuGroupBoxKind:
        break;
      default: {
        // Click it, so that the control changes exactly as for the user (its
        // notification is held back), then give the focus back.
        const int focus = w->FocusItem();
        w->Click(id);
        if (focus && focus != id) w->SetFocus(focus);
        break;
      }
    }
    return;
  }
  switch (kind) {
    case kRadioButtonKind:
      if (w->IsEnabled(id)) {
        const bool hidden = !w->IsVisible(id);
        w->SetVisible(id, true);
        w->Click(id);
        if (hidden) w->SetVisible(id, false);
      } else {
        w->SetEnabled(id, true);
        w->Click(id);
        w->SetEnabled(id, false);
      }
      break;
    case kCheckBoxGroupBoxKind:
      if (w->IsEnabled(id)) EnableGroupMembers(id, state);
      w->SetCheckState(id, state ? 1 : 0);
      break;
    case kRadioButtonGroupBoxKind:
      if (state) {
        const bool enabled = w->IsEnabled(id);
        SelectRadioGroupBox(fDialog->fDialogID, id);
        if (!enabled) EnableGroupMembers(id, false);
      }
      break;
    case kPullDownMenuGroupBoxKind:
      break;
    default:
      w->SetCheckState(id, 1);
      break;
  }
}

// --- enabling and showing -----------------------------------------------------------

void TDialogAccess::EnableGroupMembers(int32_t groupItem, bool enable) {
  auto* group = dynamic_cast<TComponentGroup*>(FindLayoutComponent(fDialog->fDialogID, groupItem));
  if (!group) return;
  // The members along the right and below links of pane 0; nested groups
  // pass it on to their own members through EnableItem.
  std::set<const TComponent*> seen{group};
  std::vector<std::pair<TComponent*, int>> stack{{GetPaneFirstItem(group, 0), 0}};
  while (!stack.empty()) {
    auto [c, depth] = stack.back();
    stack.pop_back();
    if (!c || depth > kMaxLayoutDepth || !seen.insert(c).second) continue;
    EnableItem(c->fID, enable, false);
    stack.push_back({c->fBelowItem, depth + 1});
    stack.push_back({c->fRightItem, depth + 1});
  }
}

void TDialogAccess::EnableItem(int32_t item, bool enable, bool remember) {
  hostwin::DialogWindow* w = Window();
  if (!w) return;
  const int16_t id = static_cast<int16_t>(item);
  TComponent* c = FindLayoutComponent(fDialog->fDialogID, id);
  if (c && c->fEnabled == 0) {
    if (!remember) return;
    c->fEnabled = enable;
  } else if (c && remember) {
    c->fEnabled = enable;
  }
  if (!c) {
    w->SetEnabled(id, enable);
    return;
  }
  switch (c->GetKind()) {
    case kGroupKind:
      w->SetEnabled(id, enable);
      EnableGroupMembers(id, enable);
      break;
    case kSwapKind:
      EnableGroupMembers(id, enable);
      break;
    case kRadioButtonGroupBoxKind:
    case kPullDownMenuGroupBoxKind:
      w->SetEnabled(id, enable);
      EnableGroupMembers(id, enable && w->CheckState(id) != 0);
      break;
    case kImageControlKind:
      break;
    default:
      w->SetEnabled(id, enable);
      break;
  }
}

bool TDialogAccess::IsItemEnabled(int32_t item) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  return w && w->HasItem(id) && w->IsEnabled(id);
}

bool TDialogAccess::IsItemVisible(int32_t item) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  return w && w->HasItem(id) && w->IsVisible(id);
}

void TDialogAccess::ShowItemAndMembers(int32_t item, bool show, bool withMembers) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return;
  w->SetVisible(id, show);
  if (!withMembers) return;
  for (int32_t member : ListGroupMembers(fDialog->fDialogID, id)) w->SetVisible(static_cast<int16_t>(member), show);
}

bool TDialogAccess::SetFocusOnItem(int32_t item) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  w->SetFocus(id);
  return true;
}

bool TDialogAccess::AdjustComponentPixelPos(int32_t item, int32_t dx, int32_t dy) {
  if (!fDialog) return false;
  const int16_t id = static_cast<int16_t>(item);
  if (TComponent* c = FindLayoutComponent(fDialog->fDialogID, id)) {
    c->fBindLeft = c->fBindRight = c->fBindTop = c->fBindBottom = 0;
  }
  hostwin::DialogWindow* w = Window();
  if (!w || !w->HasItem(id)) return false;
  hostwin::DialogRect r = w->ItemRect(id);
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  w->SetItemRect(id, r);
  return true;
}

bool TDialogAccess::GetItemRect(int32_t item, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  const hostwin::DialogRect r = w->ItemRect(id);
  left = r.left;
  top = r.top;
  right = r.right;
  bottom = r.bottom;
  return true;
}

bool TDialogAccess::SetItemRect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  w->SetItemRect(id, {left, top, right, bottom});
  return true;
}

// --- edit fields ---------------------------------------------------------------------

bool TDialogAccess::GetEditReal(int32_t item, int16_t, TXString& text, double& value, bool& unchanged) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id) || fDialog->GetItemKind(id) != kEditRealKind) return false;
  std::string raw = w->ItemText(id);
  if (raw.size() > 255) raw.resize(255);
  text = FromWindows(raw);
  auto it = fDialog->fEditReals.find(id);
  if (it != fDialog->fEditReals.end()) {
    value = it->second.value;
    unchanged = !it->second.edited;
  } else {
    // Never set while running: the value the layout was made with.
    auto* c = dynamic_cast<TEditRealComponent*>(FindLayoutComponent(fDialog->fDialogID, id));
    value = c ? c->fValue : 0.0;
    unchanged = true;
  }
  return true;
}

bool TDialogAccess::SetEditReal(int32_t item, int16_t, double value, const TXString& text) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id) || fDialog->GetItemKind(id) != kEditRealKind) return false;
  {
    TSuspendDialogEvents suspend(fDialog);
    w->SetItemText(id, ToWindows(text));
  }
  // After the text: its own change notification must not count as an edit.
  TMFCDialog::TEditRealState& state = fDialog->fEditReals[id];
  state.value = value;
  state.edited = false;
  return true;
}

bool TDialogAccess::SetTextEditable(int32_t item, bool editable) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  w->SetReadOnly(id, !editable);
  return true;
}

void TDialogAccess::GetSelectionRange(int32_t item, int32_t& start, int32_t& end) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return;
  int s = 0, e = 0;
  if (w->ItemClass(id) != "Edit" || !w->Selection(id, s, e)) s = e = 0;
  start = s;
  end = e;
}

void TDialogAccess::SetSelectionRange(int32_t item, int32_t start, int32_t end) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || w->ItemClass(id) != "Edit") return;
  w->SetFocus(id);
  w->SelectText(id, std::max(0, start), end);
}

void TDialogAccess::DeselectEditText(int32_t item) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || w->ItemClass(id) != "Edit") return;
  w->SetFocus(id);
  w->SelectText(id, -1, -1);
}

int32_t TDialogAccess::GetActiveEditItem() {
  hostwin::DialogWindow* w = Window();
  if (!w) return -1;
  const int focus = w->FocusItem();
  return (focus && w->ItemClass(focus) == "Edit") ? focus : -1;
}

bool TDialogAccess::GetComponentTextWidth(int32_t item, int32_t& width) {
  hostwin::DialogWindow* w = Window();
  if (!w) return false;
  const bool title = item == fDialog->fDialogID;
  const int16_t id = static_cast<int16_t>(item);
  if (!title && !w->HasItem(id)) return false;
  TXString text;
  GetItemText(item, text);
  width = w->TextWidth(title ? 0 : id, ToWindows(text)) / 4;
  return true;
}

// --- three-state check boxes, refreshing and geometry -----------------------------------

bool TDialogAccess::GetThreeStateCheckBoxState(int32_t item, int32_t& state) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  const int16_t kind = fDialog ? fDialog->GetItemKind(id) : int16_t(kNoItemKind);
  if (!w || !w->HasItem(id) || (kind != kCheckBoxGroupBoxKind && kind != kThreeStateCheckBoxKind)) return false;
  TSuspendDialogEvents suspend(fDialog);
  state = w->CheckState(id) & 3;
  return true;
}

bool TDialogAccess::SetThreeStateCheckBoxState(int32_t item, int32_t state) {
  int32_t current = 0;
  if (state < 0 || state > 2 || !GetThreeStateCheckBoxState(item, current)) return false;
  if (current == state) return true;
  const int16_t id = static_cast<int16_t>(item);
  TSuspendDialogEvents suspend(fDialog);
  Window()->SetCheckState(id, state);
  if (fDialog->GetItemKind(id) == kCheckBoxGroupBoxKind) EnableGroupMembers(id, state == 1);
  return true;
}

bool TDialogAccess::RefreshItem(int32_t item) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  w->Repaint(id);
  return true;
}

bool TDialogAccess::SetComponentSize(int32_t item, int32_t width, int32_t height) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  hostwin::DialogRect r = w->ItemRect(id);
  r.right = r.left + width;
  r.bottom = r.top + height;
  w->SetItemRect(id, r);
  return true;
}

bool TDialogAccess::GetComponentRect(int32_t item, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  return GetItemRect(item, left, top, right, bottom);
}

// --- static texts, clickable items, sliders and tips -------------------------------------

bool TDialogAccess::GetComponentTextExtent(int32_t item, int32_t& width, int32_t& height) {
  hostwin::DialogWindow* w = Window();
  if (!w) return false;
  const bool title = item == fDialog->fDialogID;
  const int16_t id = static_cast<int16_t>(item);
  if (!title && !w->HasItem(id)) return false;
  TXString text;
  GetItemText(item, text);
  width = w->TextWidth(title ? 0 : id, ToWindows(text));
  height = w->TextHeight(title ? 0 : id);
  return true;
}

namespace {

// The static text component of a running item, or null.
TStaticTextComponent* StaticTextOf(TMFCDialog* dialog, hostwin::DialogWindow* w, int16_t id) {
  if (!dialog || !w || !w->HasItem(id)) return nullptr;
  return dynamic_cast<TStaticTextComponent*>(FindLayoutComponent(dialog->fDialogID, id));
}

void ApplyStaticTextLook(TMFCDialog* dialog, hostwin::DialogWindow* w, int16_t id, const TStaticTextComponent& c) {
  const auto mode = dialog->fStaticDrawModes.find(id);
  const bool system = mode != dialog->fStaticDrawModes.end() && mode->second == 1;
  const bool colored = !system && (c.fColor[0] || c.fColor[1] || c.fColor[2]);
  w->SetTextStyle(id, system ? 0 : c.fFontStyle, colored, c.fColor[0], c.fColor[1], c.fColor[2]);
}

}  // namespace

bool TDialogAccess::SetStaticTextDrawMode(int32_t item, int32_t mode) {
  const int16_t id = static_cast<int16_t>(item);
  TStaticTextComponent* c = StaticTextOf(fDialog, Window(), id);
  if (!c) return false;
  fDialog->fStaticDrawModes[id] = mode;
  ApplyStaticTextLook(fDialog, Window(), id, *c);
  return true;
}

bool TDialogAccess::SetStaticTextStyle(int32_t item, int32_t style) {
  const int16_t id = static_cast<int16_t>(item);
  TStaticTextComponent* c = StaticTextOf(fDialog, Window(), id);
  if (!c) return false;
  c->fFontStyle = style;
  ApplyStaticTextLook(fDialog, Window(), id, *c);
  return true;
}

bool TDialogAccess::SetStaticTextColor(int32_t item, int32_t red, int32_t green, int32_t blue) {
  const int16_t id = static_cast<int16_t>(item);
  TStaticTextComponent* c = StaticTextOf(fDialog, Window(), id);
  if (!c) return false;
  c->fColor[0] = red;
  c->fColor[1] = green;
  c->fColor[2] = blue;
  ApplyStaticTextLook(fDialog, Window(), id, *c);
  return true;
}

bool TDialogAccess::SetItemClickable(int32_t item, bool clickable) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  const int16_t kind = fDialog->GetItemKind(id);
  if (kind != kStaticTextKind && kind != kImageControlKind) return false;
  w->SetClickable(id, clickable);
  return true;
}

bool TDialogAccess::SetItemPictureFile(int32_t item, const std::string& path) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  return w && w->HasItem(id) && w->SetItemPictureFile(id, path);
}

bool TDialogAccess::SetSliderLiveUpdate(int32_t item, bool live) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id) || fDialog->GetItemKind(id) != kSliderKind) return false;
  fDialog->fLiveSliders[id] = live;
  return true;
}

bool TDialogAccess::SetItemToolTipText(int32_t item, ConstStr255Param, ConstStr255Param, int32_t, int32_t) {
  hostwin::DialogWindow* w = Window();
  const int16_t id = static_cast<int16_t>(item);
  if (!w || !w->HasItem(id)) return false;
  const std::string cls = w->ItemClass(id);
  switch (fDialog->GetItemKind(id)) {
    case kEditTextKind:
    case kEditRealKind:
      return cls == "Edit";
    case kListBoxKind:
      return cls == "ListBox";
    case kPullDownMenuKind:
    case kEnhancedComboBoxKind:
      return cls == "ComboBox";
    default:
      // List browsers keep cell tips once their control exists.
      return false;
  }
}

// --- panes -------------------------------------------------------------------------------

void TDialogAccess::DisplaySwapPane(int32_t item, int32_t pane) {
  if (!fDialog || fDialog->GetItemKind(static_cast<int16_t>(item)) != kSwapKind) return;
  ShowLayoutPane(fDialog->fDialogID, static_cast<int16_t>(item), pane);
}

int32_t TDialogAccess::GetActivePane(int32_t item) {
  if (!fDialog) return -1;
  auto* group = dynamic_cast<TComponentGroup*>(FindLayoutComponent(fDialog->fDialogID, static_cast<int16_t>(item)));
  if (!group || (group->GetKind() != kTabPaneKind && group->GetKind() != kSwapKind)) return -1;
  return group->fSelectedPane;
}
