#include "tools/framework/ToolClasses.h"

#include "foundation/progress/ProgressIndicators.h"
#include "foundation/strings/TXString.h"
#include "host/toolbox/ResourceManager.h"
#include "model/requests/RequestDispatcher.h"
#include "settings/saved/SavedSettings.h"
#include "tools/framework/ModeBar.h"

namespace Tool {

namespace {

std::vector<TTool*>& Live() {
  static std::vector<TTool*> tools;
  return tools;
}

void BroadcastSelection(RequestCode, uint32_t) {
  for (TTool* tool : std::vector<TTool*>(Live())) {
    tool->OnSelectionChanged();
    tool->SelectionChanged.Fire(tool);
  }
}

uintptr_t KeyOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

// --- Controls ---------------------------------------------------------------------

TControl::~TControl() {
  if (fParent) fParent->Forget(this);
  for (auto* list : {&fChildren, &fPendingAdd, &fPendingRemove})
    for (TControl* c : *list) c->fParent = nullptr;
}

void TControl::Forget(TControl* child) {
  std::erase(fChildren, child);
  std::erase(fPendingAdd, child);
  std::erase(fPendingRemove, child);
}

void TControl::AddChild(TControl* child) {
  if (child == nullptr) return;
  child->fParent = this;
  std::erase(fPendingRemove, child);
  fPendingAdd.push_back(child);
  RequestRebuild();
}

void TControl::RemoveChild(TControl* child) {
  if (child == nullptr) return;
  child->fParent = nullptr;
  if (std::erase(fPendingAdd, child) == 0) fPendingRemove.push_back(child);
  RequestRebuild();
}

std::vector<TControl*> TControl::Children() const {
  std::vector<TControl*> out;
  for (TControl* c : fChildren)
    if (std::find(fPendingRemove.begin(), fPendingRemove.end(), c) == fPendingRemove.end()) out.push_back(c);
  out.insert(out.end(), fPendingAdd.begin(), fPendingAdd.end());
  return out;
}

void TControl::ApplyChildren() {
  fChildren = Children();
  fPendingAdd.clear();
  fPendingRemove.clear();
}

void TControl::SetVisible(bool visible) {
  fVisible = visible;
  RequestRebuild();
}

void TControl::RequestRebuild() const {
  TTool* tool = OwningTool();
  if (tool && tool->IsActive()) tool->RebuildModeBar();
}

void TButton::Click(TToolEventArgs& args) { OnClick.Fire(this, args); }

void TButton::SetChecked(bool checked) {
  if (checked == fChecked) return;
  fChecked = checked;
  RequestRebuild();
}

void TButton::SetIconId(int16_t id) {
  if (id == fIconId) return;
  fIconId = id;
  RequestRebuild();
}

TButtonGroup::~TButtonGroup() {
  for (TControl* c : Children())
    if (auto* b = dynamic_cast<TButton*>(c)) b->OnClick.Unsubscribe(KeyOf(this));
}

void TButtonGroup::AddChild(TControl* child) {
  auto* button = dynamic_cast<TButton*>(child);
  if (button == nullptr) return;
  TControl::AddChild(button);
  button->OnClick.Subscribe(KeyOf(this), [this](void* sender, TToolEventArgs&) { Select(static_cast<TButton*>(sender)); });
  if (button->Checked()) Select(button);
  EnsureSelection();
}

void TButtonGroup::RemoveChild(TControl* child) {
  auto* button = dynamic_cast<TButton*>(child);
  if (button == nullptr) return;
  button->OnClick.Unsubscribe(KeyOf(this));
  TControl::RemoveChild(button);
  EnsureSelection();
}

TButton* TButtonGroup::ButtonAt(int32_t index) const {
  const auto children = Children();
  if (index < 0 || index >= int32_t(children.size())) return nullptr;
  return dynamic_cast<TButton*>(children[size_t(index)]);
}

void TButtonGroup::Select(TButton* button) {
  for (TControl* c : Children())
    if (auto* b = dynamic_cast<TButton*>(c)) b->SetChecked(b == button);
}

void TButtonGroup::EnsureSelection() {
  TButton* first = nullptr;
  for (TControl* c : Children()) {
    auto* b = dynamic_cast<TButton*>(c);
    if (b == nullptr) continue;
    if (b->Checked()) return;
    if (first == nullptr) first = b;
  }
  if (first) first->SetChecked(true);
}

int32_t TButtonGroup::SelectedIndex() {
  EnsureSelection();
  const auto children = Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* b = dynamic_cast<TButton*>(children[i]); b && b->Checked()) return int32_t(i);
  return 0;
}

// --- Modes -------------------------------------------------------------------------

void TToolMode::SetAttachedMode(TToolMode* mode) {
  if (fAttached) fAttached->OnDetach();
  fAttached = mode;
  if (fAttached) fAttached->OnAttach();
}

int32_t TToolMode::HandleToolEvent(TToolEventArgs& args) {
  using Handler = void (TToolMode::*)(TToolEventArgs&);
  Handler handler = nullptr;
  TToolNotification* notification = nullptr;
  switch (args.action) {
    case kToolPointAdded: handler = &TToolMode::OnMouseDown, notification = &MouseDown; break;
    case kToolPointRemoved: handler = &TToolMode::OnEvent106, notification = &Event106; break;
    case kToolMouseMoved: handler = &TToolMode::OnMouseMove, notification = &MouseMove; break;
    case kToolDoubleClick: handler = &TToolMode::OnDoubleClick, notification = &DoubleClick; break;
    case kToolStatusQuery: handler = &TToolMode::OnClickStatus, notification = &ClickStatus; break;
    case kToolDrawFeedback: handler = &TToolMode::OnEvent103, notification = &Event103; break;
    case kToolComplete: handler = &TToolMode::OnComplete, notification = &Complete; break;
    case kToolButtonCommand: handler = &TToolMode::OnEvent8, notification = &Event8; break;
    case kToolCursor: handler = &TToolMode::OnCursor, notification = &Cursor; break;
    case kToolFeedbackHidden: handler = &TToolMode::OnEvent10, notification = &Event10; break;
    case kToolFeedbackShown: handler = &TToolMode::OnEvent9, notification = &Event9; break;
    default: return 0;
  }
  if (fAttached) {
    const int32_t answer = fAttached->HandleToolEvent(args);
    if (args.action != kToolComplete || !CompleteAfterAttached(fAttached)) return answer;
  }
  args.result = 0;
  (this->*handler)(args);
  notification->Fire(this, args);
  return args.result;
}

// --- Tools -------------------------------------------------------------------------

TTool::TTool() {
  // The first tool object subscribes the selection broadcast for all.
  static const bool subscribed = gRequestDispatcher().AddFunctionHandler(&BroadcastSelection, RequestCodes::kSelection);
  (void)subscribed;
  Live().push_back(this);
}

TTool::~TTool() { std::erase(Live(), this); }

const std::vector<TTool*>& TTool::LiveTools() { return Live(); }

void TTool::SetMode(TToolMode* mode) {
  if (mode == fMode) return;
  if (fMode) fMode->OnDetach();
  fMode = mode;
  if (fMode) {
    fMode->SetModebar(fModebar);
    fMode->OnAttach();
  }
}

void TTool::SetModebar(TModebar* bar) {
  fModebar = bar;
  if (fModebar) fModebar->SetOwner(this);
  if (fMode) fMode->SetModebar(bar);
  if (fActive) RebuildModeBar();
}

void TTool::RebuildModeBar() {
  if (fHandling) {
    fRebuildPending = true;
    return;
  }
  ResetModeBar(0);
  ClearDataBarMessage();
  if (fModebar == nullptr) return;
  MarkModeBarChanged(0);
  MarkModeBarChanged(1);
  for (TControl* control : fModebar->Children()) {
    if (!control->Visible()) continue;
    if (auto* button = dynamic_cast<TButton*>(control)) {
      AddToggleModeGroup(0, nullptr, 0, button->Checked(), button->IconId());
    } else if (auto* group = dynamic_cast<TButtonGroup*>(control)) {
      int16_t icons[kModeRadioButtons] = {};
      int16_t count = 0;
      for (TControl* c : group->Children()) {
        auto* b = dynamic_cast<TButton*>(c);
        if (b == nullptr || !b->Visible()) continue;
        if (count < 6) icons[count] = b->IconId();
        ++count;
      }
      AddRadioModeGroup(0, nullptr, 0, int16_t(group->SelectedIndex() + 1), count, icons);
    }
  }
  RedrawMarkedModeBar(0);
  if (fModebar->helpListId >= 0 && fModebar->helpIndex >= 0) {
    Str255 text = {};
    GetIndString(text, fModebar->helpListId, fModebar->helpIndex);
    ShowDataBarMessage(text, false);
  }
}

int32_t TTool::HandleToolEvent(int32_t action, intptr_t message1, intptr_t message2, intptr_t* userData,
                               void* callbacks) {
  const bool wasHandling = fHandling;
  fHandling = true;
  TToolEventArgs args{action, message1, message2, userData, callbacks, 0};
  int32_t answer = 0;
  switch (action) {
    case kToolInitialise:
      OnInitialise(args);
      Initialised.Fire(this, args);
      fInitialised = true;
      break;
    case kToolTerminate:
      if (fInitialised) {
        OnTerminate(args);
        Terminated.Fire(this, args);
        fInitialised = false;
      }
      break;
    case kToolActivate:
      RebuildModeBar();
      if (message1 != 1) {
        fActive = true;
        ActivateInternal();
        if (fMode) fMode->OnAttach();
      }
      OnActivate(args);
      Activated.Fire(this, args);
      break;
    case kToolDeactivate:
      OnDeactivate(args);
      if (message1 == 0) {
        if (fMode) fMode->OnDetach();
        fActive = false;
        DeactivateInternal();
      }
      Deactivated.Fire(this, args);
      break;
    case kToolModeBarChange: {
      const int16_t group = int16_t(message1);
      const int16_t newValue = int16_t(message2 & 0xFFFF);
      const auto controls = fModebar ? fModebar->Children() : std::vector<TControl*>{};
      TControl* control = group >= 1 && group <= int16_t(controls.size()) ? controls[size_t(group - 1)] : nullptr;
      if (auto* button = dynamic_cast<TButton*>(control)) {
        if (button->Checked() == (GetModeBarGroupValue(0, group) == 1)) button->Click(args);
        else SetModeBarGroupValue(0, group, button->Checked() ? 1 : 0);
      } else if (auto* buttons = dynamic_cast<TButtonGroup*>(control)) {
        if (TButton* b = buttons->ButtonAt(newValue - 1)) b->Click(args);
      }
      OnModeBarChange(args);
      ModeBarChanged.Fire(this, args);
      if ((settingsKind == 0 || settingsKind == 2) && !settingsCategory.empty())
        SaveSettingReal(TXString(settingsCategory.c_str()), TXString(settingsName.c_str()), double(newValue),
                        settingsKind == 0 ? 0 : 1);
      answer = args.result;
      break;
    }
    case kToolInitialised:
      OnSetIndex(args);
      IndexSet.Fire(this, args);
      break;
    case kToolDataBarField:
      OnEvent113(args);
      Event113.Fire(this, args);
      break;
    case kToolViewRecheck:
      OnEvent117(args);
      Event117.Fire(this, args);
      break;
    default:
      // Without a mode a click gives the input up.
      answer = fMode ? fMode->HandleToolEvent(args) : (action == kToolPointAdded ? kToolAnswerGiveUp : 0);
      break;
  }
  fHandling = wasHandling;
  if (!fHandling && fRebuildPending) {
    fRebuildPending = false;
    RebuildModeBar();
  }
  return answer;
}

}  // namespace Tool
