// The tool and mode framework: a tool written as an object (Tool::TTool)
// with a current mode (Tool::TToolMode) and a mode bar built from controls
// (buttons and button groups). The tool's event procedure keeps one static
// tool object and forwards every event to HandleToolEvent; the framework
// turns events into virtual calls and notifications, keeps mode bar 0 in step
// with the controls and saves mode-bar choices as saved settings.
#pragma once

#include "tools/framework/ToolEvents.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tool {

// A multicast event. Subscriptions added or removed while it fires take
// effect when the firing ends (removals first): a removed subscription still
// hears the current firing, an added one the next.
template <class... Args>
class TNotification {
 public:
  using Function = std::function<void(Args...)>;
  using Key = uintptr_t;

  void Subscribe(Key key, Function f) {
    if (fFiring) fAdded.push_back({key, std::move(f)});
    else fSubscriptions.push_back({key, std::move(f)});
  }
  void Unsubscribe(Key key) {
    if (fFiring) fRemoved.push_back(key);
    else Remove(key);
  }
  void Fire(Args... args) {
    const bool outer = !fFiring;
    fFiring = true;
    for (size_t i = 0; i < fSubscriptions.size(); ++i) fSubscriptions[i].f(args...);
    if (!outer) return;
    fFiring = false;
    for (Key k : fRemoved) Remove(k);
    fRemoved.clear();
    for (auto& s : fAdded) fSubscriptions.push_back(std::move(s));
    fAdded.clear();
  }
  size_t Count() const { return fSubscriptions.size(); }

 private:
  struct Subscription {
    Key key;
    Function f;
  };
  void Remove(Key key) {
    auto it = std::find_if(fSubscriptions.begin(), fSubscriptions.end(), [&](const Subscription& s) { return s.key == key; });
    if (it != fSubscriptions.end()) fSubscriptions.erase(it);
  }
  std::vector<Subscription> fSubscriptions, fAdded;
  std::vector<Key> fRemoved;
  bool fFiring = false;
};

struct TToolEventArgs {
  int32_t action = 0;
  intptr_t message1 = 0;
  intptr_t message2 = 0;
  intptr_t* userData = nullptr;
  void* callbacks = nullptr;
  int32_t result = 0;
};

class TTool;
class TControl;
using TToolNotification = TNotification<void*, TToolEventArgs&>;

class TControl {
 public:
  TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  // A control that goes leaves its parent's lists, and its children lose
  // their parent.
  virtual ~TControl();
  virtual void AddChild(TControl* child);
  virtual void RemoveChild(TControl* child);

  // The children with the pending changes applied.
  std::vector<TControl*> Children() const;
  void ApplyChildren();
  bool Visible() const { return fVisible; }
  void SetVisible(bool visible);
  TControl* Parent() const { return fParent; }
  // The tool whose mode bar holds this control (through the parents).
  virtual TTool* OwningTool() const { return fParent ? fParent->OwningTool() : nullptr; }

 protected:
  void RequestRebuild() const;

 private:
  void Forget(TControl* child);

  TControl* fParent = nullptr;
  bool fVisible = true;
  std::vector<TControl*> fChildren, fPendingAdd, fPendingRemove;
};

class TButton : public TControl {
 public:
  explicit TButton(int16_t iconId = 0) : fIconId(iconId) {}
  virtual void Click(TToolEventArgs& args);
  bool Checked() const { return fChecked; }
  void SetChecked(bool checked);
  int16_t IconId() const { return fIconId; }
  void SetIconId(int16_t id);
  TToolNotification OnClick;

 private:
  bool fChecked = false;
  int16_t fIconId = 0;
};

class TButtonGroup : public TControl {
 public:
  ~TButtonGroup() override;
  void AddChild(TControl* child) override;
  void RemoveChild(TControl* child) override;
  TButton* ButtonAt(int32_t index) const;
  void Select(TButton* button);
  void EnsureSelection();
  int32_t SelectedIndex();
};

class TModebar : public TControl {
 public:
  int16_t helpListId = -1;
  int16_t helpIndex = -1;
  TTool* OwningTool() const override { return fOwner; }
  void SetOwner(TTool* tool) { fOwner = tool; }

 private:
  TTool* fOwner = nullptr;
};

class TToolMode {
 public:
  virtual ~TToolMode() = default;
  virtual int32_t HandleToolEvent(TToolEventArgs& args);
  virtual void OnMouseDown(TToolEventArgs&) {}
  virtual void OnEvent106(TToolEventArgs&) {}
  virtual void OnMouseMove(TToolEventArgs&) {}
  virtual void OnDoubleClick(TToolEventArgs&) {}
  virtual void OnClickStatus(TToolEventArgs&) {}
  virtual void OnEvent103(TToolEventArgs&) {}
  virtual void OnComplete(TToolEventArgs&) {}
  virtual void OnEvent8(TToolEventArgs&) {}
  virtual void OnCursor(TToolEventArgs&) {}
  virtual void OnEvent10(TToolEventArgs&) {}
  virtual void OnEvent9(TToolEventArgs&) {}
  virtual void OnAttach() {}
  virtual void OnDetach() {}
  virtual bool CompleteAfterAttached(TToolMode* attached) { (void)attached; return false; }

  // A mode that sees the events first.
  void SetAttachedMode(TToolMode* mode);
  TToolMode* AttachedMode() const { return fAttached; }
  void SetModebar(TModebar* bar) { fModebar = bar; }
  TModebar* Modebar() const { return fModebar; }

  // Fired after the handler of the same event.
  TToolNotification MouseDown, Event106, MouseMove, DoubleClick, ClickStatus, Event103, Complete, Event8, Cursor,
      Event10, Event9;

 private:
  TToolMode* fAttached = nullptr;
  TModebar* fModebar = nullptr;
};

class TTool {
 public:
  TTool();
  TTool(const TTool&) = delete;
  TTool& operator=(const TTool&) = delete;
  virtual ~TTool();

  virtual int32_t HandleToolEvent(int32_t action, intptr_t message1, intptr_t message2, intptr_t* userData,
                                  void* callbacks);
  virtual void OnActivate(TToolEventArgs&) {}
  virtual void OnDeactivate(TToolEventArgs&) {}
  virtual void OnInitialise(TToolEventArgs&) {}
  virtual void OnModeBarChange(TToolEventArgs&) {}
  virtual void OnTerminate(TToolEventArgs&) {}
  virtual void OnEvent113(TToolEventArgs&) {}
  virtual void OnSetIndex(TToolEventArgs&) {}
  virtual void OnEvent117(TToolEventArgs&) {}
  virtual void OnSelectionChanged() {}
  virtual void ActivateInternal() {}
  virtual void DeactivateInternal() {}

  TToolMode* Mode() const { return fMode; }
  void SetMode(TToolMode* mode);
  TModebar* Modebar() const { return fModebar; }
  void SetModebar(TModebar* bar);
  bool IsActive() const { return fActive; }
  void RebuildModeBar();

  // Where mode-bar choices are saved: kind 0 and kind 2 under their own
  // category and name; other kinds are not saved.
  int32_t settingsKind = 2;
  std::string settingsCategory;
  std::string settingsName;

  TToolNotification Activated, Deactivated, Initialised, ModeBarChanged, Terminated, Event113, IndexSet, Event117;
  TNotification<TTool*> SelectionChanged;

  // Every live tool (selection changes go to all of them).
  static const std::vector<TTool*>& LiveTools();

 private:
  TToolMode* fMode = nullptr;
  TModebar* fModebar = nullptr;
  bool fActive = false;
  bool fHandling = false;
  bool fRebuildPending = false;
  // Each tool keeps its own: terminating a second tool still reaches its
  // OnTerminate.
  bool fInitialised = false;
};

}  // namespace Tool
