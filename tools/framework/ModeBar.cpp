#include "tools/framework/ModeBar.h"

#include "model/requests/RequestDispatcher.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolSystem.h"

namespace {

ModeBarRecord gBars[2];
bool gChanged[2] = {false, false};

ModeBarRecord* Bar(int16_t bar) { return bar == 0 || bar == 1 ? &gBars[bar] : nullptr; }

ModeBarGroup* Group(int16_t bar, int16_t group) {
  ModeBarRecord* b = Bar(bar);
  if (!b || group < 1 || group > b->count) return nullptr;
  return &b->groups[group - 1];
}

std::string Cut31(const std::string& s) { return s.substr(0, 31); }

// Appends a group; 0 when the bar is full.
ModeBarGroup* Add(int16_t bar, int32_t kind, ModeGroupCallback callback, intptr_t userData, int16_t& number) {
  number = 0;
  ModeBarRecord* b = Bar(bar);
  if (!b || b->count >= kModeBarGroups) return nullptr;
  ModeBarGroup& g = b->groups[b->count];
  g = ModeBarGroup{};
  g.kind = kind;
  g.callback = callback;
  g.userData = userData;
  number = ++b->count;
  return &g;
}

void ClearBar(ModeBarRecord& b) {
  b.count = 0;
  for (ModeBarGroup& g : b.groups) g = ModeBarGroup{};
}

}  // namespace

int16_t AddRadioModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, int16_t selected, int16_t count,
                          const int16_t icons[kModeRadioButtons]) {
  int16_t n;
  if (ModeBarGroup* g = Add(bar, kModeRadio, callback, userData, n)) {
    g->selected = selected;
    g->buttonCount = count > kModeRadioButtons ? int16_t(kModeRadioButtons) : count;
    for (int i = 0; i < kModeRadioButtons; ++i) g->iconIds[i] = icons ? icons[i] : 0;
  }
  return n;
}

int16_t AddCheckModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, bool on, int16_t iconId) {
  int16_t n;
  if (ModeBarGroup* g = Add(bar, kModeCheck, callback, userData, n)) {
    g->on = on;
    g->iconId = iconId;
  }
  return n;
}

int16_t AddButtonModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, int16_t iconId) {
  int16_t n;
  if (ModeBarGroup* g = Add(bar, kModeButton, callback, userData, n)) g->iconId = iconId;
  return n;
}

int16_t AddToggleModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, bool on, int16_t iconId) {
  int16_t n;
  if (ModeBarGroup* g = Add(bar, kModeToggle, callback, userData, n)) {
    g->on = on;
    g->iconId = iconId;
  }
  return n;
}

int16_t AddTextModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, const std::string& label,
                         const std::string& text) {
  int16_t n;
  if (ModeBarGroup* g = Add(bar, kModeText, callback, userData, n)) {
    g->label = Cut31(label);
    g->text = Cut31(text);
  }
  return n;
}

int16_t AddPullDownModeGroup(int16_t bar, ModeGroupCallback callback, intptr_t userData, const std::string& label) {
  int16_t n;
  if (ModeBarGroup* g = Add(bar, kModePullDown, callback, userData, n)) {
    g->label = Cut31(label);
    g->items.reserve(10);
  }
  return n;
}

bool AddPullDownModeItem(int16_t bar, int16_t group, const std::string& text) {
  ModeBarGroup* g = Group(bar, group);
  if (!g || g->kind != kModePullDown) return false;
  g->items.push_back(text);
  return true;
}

bool SetPullDownModeSelection(int16_t bar, int16_t group, int16_t index) {
  ModeBarGroup* g = Group(bar, group);
  if (!g || g->kind != kModePullDown || index < 0 || index >= int16_t(g->items.size())) return false;
  g->selected = index;
  return true;
}

bool SetTextModeGroupText(int16_t bar, int16_t group, const std::string& text) {
  ModeBarGroup* g = Group(bar, group);
  if (!g || g->kind != kModeText) return false;
  g->text = Cut31(text);
  return true;
}

std::string GetTextModeGroupText(int16_t bar, int16_t group) {
  ModeBarGroup* g = Group(bar, group);
  return g && g->kind == kModeText ? g->text : std::string();
}

int16_t GetModeBarGroupValue(int16_t bar, int16_t group) {
  ModeBarGroup* g = Group(bar, group);
  if (!g) return 0;
  switch (g->kind) {
    case kModeRadio: return g->selected;
    case kModeCheck:
    case kModeToggle: return g->on ? 1 : 0;
    case kModeButton:
    case kModeButton2: return 1;
    case kModePullDown: return g->selected;
    default: return 0;
  }
}

void SetModeBarGroupValue(int16_t bar, int16_t group, int16_t value) {
  if (!HasCurrentDocumentWindow()) return;
  ModeBarGroup* g = Group(bar, group);
  if (!g || g->kind > kModePullDown) return;
  switch (g->kind) {
    case kModeRadio: {
      if (value == g->selected || value < 1 || value > g->buttonCount) return;
      const int16_t old = g->selected;
      g->selected = value;
      return ModeBarGroupChanged(bar, group, value, old);
    }
    case kModeButton:
    case kModeButton2: return ModeBarGroupChanged(bar, group, 1, 1);
    case kModePullDown: {
      if (value == g->selected) return;
      const int16_t old = g->selected;
      g->selected = value;
      return ModeBarGroupChanged(bar, group, value, old);
    }
    default: {  // check box and toggle
      if (g->on == (value != 0)) return;
      const bool old = g->on;
      g->on = !g->on;
      return ModeBarGroupChanged(bar, group, g->on ? 1 : 0, old ? 1 : 0);
    }
  }
}

void ModeBarGroupChanged(int16_t bar, int16_t group, int16_t newValue, int16_t oldValue) {
  if (bar == 0) {
    const intptr_t packed = intptr_t(uint32_t(uint16_t(newValue)) | (uint32_t(uint16_t(oldValue)) << 16));
    if (gToolSystem().CallTool(kToolModeBarChange, group, packed) != 0)
      gRequestDispatcher().PostRequest(MakeRequestCode("dBar"), 0);
    return;
  }
  ModeBarGroup* g = Group(bar, group);
  if (g && g->callback) g->callback(group, newValue, oldValue, g->userData);
}

bool SetTextModeGroupFromField(int16_t bar, int16_t index, const std::string& text) {
  if (!SetTextModeGroupText(bar, int16_t(index + 1), text)) return false;
  ModeBarGroupChanged(bar, int16_t(index + 1), 0, 0);
  return true;
}

void ResetModeBar(int16_t bar) {
  ModeBarRecord* b = Bar(bar);
  if (!b) return;
  ClearBar(*b);
  if (auto f = ToolFrameworkHooks().modeBarChanged) f(bar);
}

void ClearAllModeBars() {
  ClearBar(gBars[0]);
  ClearBar(gBars[1]);
}

void MarkModeBarChanged(int16_t bar) {
  if (Bar(bar)) gChanged[bar] = true;
}

bool IsModeBarChanged(int16_t bar) { return Bar(bar) && gChanged[bar]; }

void RedrawMarkedModeBar(int16_t bar) {
  if (!Bar(bar) || !gChanged[bar]) return;
  gChanged[bar] = false;
  if (auto f = ToolFrameworkHooks().modeBarChanged) f(bar);
}

void CopyModeBar(int16_t bar, ModeBarRecord& out) {
  if (ModeBarRecord* b = Bar(bar)) out = *b;
}
