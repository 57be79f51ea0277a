// The layout dialog registry and the building operations.
#include "ui/dialogs/LayoutRegistry.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/LayoutCompiler.h"

#include <cstring>
#include <new>
#include <set>

namespace {

std::map<int32_t, TLayoutEntry*>& Registry() {
  static auto* registry = new std::map<int32_t, TLayoutEntry*>;
  return *registry;
}

int32_t gNextDialogId = kFirstLayoutDialogId;

TXString FromStr255(ConstStr255Param s) { return s ? TXString(s) : TXString(); }

void MarkIncomplete(int32_t dialogId) {
  if (TLayoutEntry* e = FindLayoutEntry(dialogId)) e->status = kLayoutStatusIncomplete;
}

// Allocates a component with the memory-error reporting of the program.
template <class T, class... Args>
T* NewComponent(Args&&... args) {
  T* c = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!c) SetMemErrorFlag();
  return c;
}

// Hands a made component to the layout; marks the entry when it was not made
// or there is no layout. True when the component is now in the layout.
bool Add(int32_t dialogId, int32_t item, TComponent* c) {
  TLayoutDialog* layout = GetLayoutOfDialog(dialogId);
  if (!c || !layout) {
    delete c;
    MarkIncomplete(dialogId);
    return false;
  }
  const bool taken = layout->FindComponent(item) != nullptr;
  if (!AddLayoutComponent(layout, item, c)) {
    MarkIncomplete(dialogId);
    return false;
  }
  return !taken;
}

void FreeEntry(TLayoutEntry* e) {
  delete e->layout;
  delete e->access;
  delete e;
}

int16_t ReadI16(intptr_t data, size_t offset) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(data) + offset, sizeof v);
  return v;
}
int32_t ReadI32(intptr_t data, size_t offset) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(data) + offset, sizeof v);
  return v;
}
double ReadF64(intptr_t data, size_t offset) {
  double v;
  std::memcpy(&v, reinterpret_cast<const char*>(data) + offset, sizeof v);
  return v;
}

void ListMembers(const TComponent* c, std::vector<int32_t>& out, std::set<const TComponent*>& seen, int depth) {
  // Bounded and guarded against revisits, whatever the links say.
  for (; c && depth < kMaxLayoutDepth; c = c->fBelowItem, ++depth) {
    if (!seen.insert(c).second) return;
    out.push_back(c->fID);
    if (IsGroupKind(c->GetKind())) {
      ListMembers(GetPaneFirstItem(static_cast<const TComponentGroup*>(c), 0), out, seen, depth + 1);
    }
    ListMembers(c->fRightItem, out, seen, depth + 1);
  }
}

}  // namespace

// --- lookup ------------------------------------------------------------------

TLayoutEntry* FindLayoutEntry(int32_t dialogId) {
  auto& r = Registry();
  auto it = r.find(dialogId);
  return it == r.end() ? nullptr : it->second;
}

TLayoutDialog* GetLayoutOfDialog(int32_t dialogId) {
  TLayoutEntry* e = FindLayoutEntry(dialogId);
  return e ? e->layout : nullptr;
}

TDialogAccess* GetDialogAccess(int32_t dialogId) {
  TLayoutEntry* e = FindLayoutEntry(dialogId);
  return e ? e->access : nullptr;
}

TComponent* FindLayoutComponent(int32_t dialogId, int32_t item) {
  TLayoutDialog* layout = GetLayoutOfDialog(dialogId);
  return layout ? layout->FindComponent(item) : nullptr;
}

int32_t GetLastCreatedLayout() {
  auto& r = Registry();
  return r.empty() ? 0 : r.rbegin()->first;
}

bool VerifyLayout(int32_t dialogId) {
  TLayoutEntry* e = FindLayoutEntry(dialogId);
  return e && e->status == 0;
}

void ResetLayoutRegistry() {
  for (auto& [id, e] : Registry()) FreeEntry(e);
  Registry().clear();
  gNextDialogId = kFirstLayoutDialogId;
}

// --- layouts -------------------------------------------------------------------

int32_t CreateResizableLayout(ConstStr255Param title, bool help, ConstStr255Param defaultText,
                              ConstStr255Param cancelText, bool resizeH, bool resizeV) {
  const int32_t id = CreateLayout(title, help, defaultText, cancelText);
  if (TLayoutDialog* layout = GetLayoutOfDialog(id)) {
    layout->fResizeH = resizeH;
    layout->fResizeV = resizeV;
    layout->fResizable = 1;
  }
  return id;
}

int32_t CreateLayout(ConstStr255Param title, bool help, ConstStr255Param defaultText, ConstStr255Param cancelText) {
  const int32_t id = gNextDialogId;
  auto* layout = new (std::nothrow)
      TLayoutDialog(id, FromStr255(title), help, FromStr255(defaultText), FromStr255(cancelText));
  auto* entry = new (std::nothrow) TLayoutEntry;
  if (!layout || !entry) {
    SetMemErrorFlag();
    delete layout;
    delete entry;
    ++gNextDialogId;
    return id;
  }
  entry->layout = layout;
  try {
    Registry().emplace(id, entry);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    FreeEntry(entry);
    return 0;
  }
  ++gNextDialogId;
  return id;
}

bool SetLayoutOption(int32_t dialogId, int32_t option, int32_t) {
  TLayoutDialog* layout = GetLayoutOfDialog(dialogId);
  if (!layout || option != 1) return false;
  layout->fCenteredButtons = 1;
  return true;
}

// --- components ----------------------------------------------------------------

bool CreateCheckBox(int32_t d, int32_t item, ConstStr255Param text) {
  return Add(d, item, NewComponent<TCheckBoxComponent>(item, FromStr255(text)));
}
bool CreateThreeStateCheckBox(int32_t d, int32_t item, ConstStr255Param text) {
  return Add(d, item, NewComponent<TThreeStateCheckBoxComponent>(item, FromStr255(text)));
}
bool CreatePushButton(int32_t d, int32_t item, ConstStr255Param text) {
  return Add(d, item, NewComponent<TPushButtonComponent>(item, FromStr255(text)));
}
bool CreateRadioButton(int32_t d, int32_t item, ConstStr255Param text) {
  return Add(d, item, NewComponent<TRadioButtonComponent>(item, FromStr255(text)));
}
bool CreateEditText(int32_t d, int32_t item, ConstStr255Param text, int16_t width) {
  return Add(d, item, NewComponent<TEditTextComponent>(item, FromStr255(text), width));
}
bool CreateMultilineEditText(int32_t d, int32_t item, ConstStr255Param text, int16_t width, int16_t height) {
  return Add(d, item, NewComponent<TEditMultilineTextComponent>(item, FromStr255(text), width, height));
}
bool CreateEditReal(int32_t d, int32_t item, int16_t editKind, double value, ConstStr255Param text, int16_t width) {
  return Add(d, item, NewComponent<TEditRealComponent>(item, FromStr255(text), width, value, editKind));
}

TXString WrapStaticText(const TXString& text, int32_t width) {
  TXString t(text);
  const int64_t w = width;
  if (w < 3 || int64_t(t.GetLength()) <= w) return t;
  int64_t s = 0, c = w;
  do {
    bool found = false;
    int64_t backslash = -1;
    for (int64_t i = c; i >= s; --i) {
      const char ch = t.fText[i];
      if (ch == ' ') {
        found = true;
        s = i + 1;
        c = i + 1 + w;
        break;
      }
      if (ch == '\\' && i > 0 && backslash < 0) backslash = i;
    }
    if (!found) {
      if (backslash >= 0) {
        t.Insert(unsigned(backslash + 1), "\n");
        s = backslash + 2;
        c = backslash + 2 + w;
      } else {
        t.Insert(unsigned(c), "\n");
        s = c + 1;
        c = c + 1 + w;
      }
    }
  } while (s < int64_t(t.GetLength()) - w);
  return t;
}

bool CreateStaticText(int32_t d, int32_t item, ConstStr255Param text, int16_t width, int16_t alignment) {
  return Add(d, item,
             NewComponent<TStaticTextComponent>(item, WrapStaticText(FromStr255(text), width), width, alignment, 0));
}
bool CreateStyledStaticText(int32_t d, int32_t item, ConstStr255Param text, int16_t width, int32_t frameStyle) {
  return Add(d, item,
             NewComponent<TStaticTextComponent>(item, WrapStaticText(FromStr255(text), width), width, 0, frameStyle));
}
bool CreateIcon(int32_t d, int32_t item, int32_t icon) { return Add(d, item, NewComponent<TIconComponent>(item, icon)); }
bool CreateIconPushButton(int32_t d, int32_t item, int32_t icon, int32_t minWidth) {
  return Add(d, item, NewComponent<TIconPushButtonComponent>(item, icon, minWidth));
}
bool CreatePullDownMenu(int32_t d, int32_t item, int16_t width) {
  return Add(d, item, NewComponent<TPullDownMenuComponent>(item, width));
}
bool CreateListBox(int32_t d, int32_t item, int16_t width, int16_t height, bool multiple) {
  return Add(d, item, NewComponent<TListBoxComponent>(item, width, height, multiple));
}
bool CreateListBrowser(int32_t d, int32_t item, int16_t width, int16_t height) {
  return Add(d, item, NewComponent<TListBrowserComponent>(item, width, height));
}
bool CreateTreeControl(int32_t d, int32_t item, ConstStr255Param text, int16_t width, int16_t height, int32_t style) {
  return Add(d, item, NewComponent<TTreeComponent>(item, FromStr255(text), width, height, style));
}
bool CreateColorPopup(int32_t d, int32_t item, int32_t width) {
  return Add(d, item, NewComponent<TColorPopupComponent>(item, width));
}
bool CreateDashPopup(int32_t d, int32_t item) { return Add(d, item, NewComponent<TDashPopupComponent>(item)); }
bool CreateLinePopup(int32_t d, int32_t item) { return Add(d, item, NewComponent<TLinePopupComponent>(item)); }
bool CreateThumbnailPopup(int32_t d, int32_t item, ConstStr255Param text, int32_t a, int32_t b) {
  return Add(d, item, NewComponent<TThumbnailPopupComponent>(item, FromStr255(text), a, b));
}
bool CreatePicture(int32_t d, int32_t item, ConstStr255Param text, int32_t picture, int16_t width, int16_t height) {
  return Add(d, item, NewComponent<TPictureComponent>(item, FromStr255(text), picture, width, height));
}
bool CreateSymbolDisplayControl(int32_t d, int32_t item, ConstStr255Param text, const TSymbolDisplayRecord& r) {
  return Add(d, item, NewComponent<TSymbolDisplayComponent>(item, FromStr255(text), r.values, r.refNumber));
}
bool CreateOwnerDrawnControl(int32_t d, int32_t item, int32_t width, int32_t height) {
  return Add(d, item, NewComponent<TOwnerDrawnControlComponent>(item, width, height));
}
bool CreateImageControl(int32_t d, int32_t item, int32_t width, int32_t height, int32_t imageRef) {
  return Add(d, item, NewComponent<TImageControlComponent>(item, width, height, imageRef, d, 0));
}
bool CreateImageControlFromPicture(int32_t d, int32_t item, int32_t width, int32_t height, int32_t imageRef,
                                   int32_t value) {
  return Add(d, item, NewComponent<TImageControlComponent>(item, width, height, imageRef, d, value));
}
bool CreateCustomControl(int32_t d, int32_t item, int16_t width, int16_t height) {
  TLayoutDialog* layout = GetLayoutOfDialog(d);
  auto* c = NewComponent<TCustomComponent>(item, width, height, d);
  if (!c || !layout) {  // no status is recorded for custom controls
    delete c;
    return false;
  }
  const bool taken = layout->FindComponent(item) != nullptr;
  return AddLayoutComponent(layout, item, c) && !taken;
}
bool CreateSeparator(int32_t d, int32_t item, int32_t width) {
  return Add(d, item, NewComponent<TSeparatorComponent>(item, width, d));
}
bool CreateEnhancedPullDownMenu(int32_t d, int32_t item, ConstStr255Param text, int32_t width, bool editable) {
  if (editable) return Add(d, item, NewComponent<TEditableEnhancedComboBoxComponent>(item, FromStr255(text), width, 0));
  return Add(d, item, NewComponent<TEnhancedComboBoxComponent>(item, FromStr255(text), width, 0));
}
bool CreateEnhancedPullDownMenuStyled(int32_t d, int32_t item, int32_t width, bool editable, uint8_t style) {
  if (editable) return Add(d, item, NewComponent<TEditableEnhancedComboBoxComponent>(item, TXString(), width, style));
  return Add(d, item, NewComponent<TEnhancedComboBoxComponent>(item, TXString(), width, style));
}
bool CreateGroupBox(int32_t d, int32_t item, ConstStr255Param text, bool framed) {
  return Add(d, item, NewComponent<TComponentGroup>(item, FromStr255(text), framed));
}
bool CreateCheckBoxGroupBox(int32_t d, int32_t item, ConstStr255Param text, bool framed) {
  return Add(d, item, NewComponent<TCheckBoxGroupBoxComponent>(item, FromStr255(text), framed));
}
bool CreateRadioButtonGroupBox(int32_t d, int32_t item, ConstStr255Param text, bool framed) {
  return Add(d, item, NewComponent<TRadioButtonGroupBoxComponent>(item, FromStr255(text), framed));
}
bool CreatePullDownMenuGroupBox(int32_t d, int32_t item, int32_t width, ConstStr255Param text, bool framed) {
  return Add(d, item, NewComponent<TPullDownMenuGroupBoxComponent>(item, FromStr255(text), framed, width));
}
bool CreateTabControl(int32_t d, int32_t item) { return Add(d, item, NewComponent<TTabPaneComponent>(item)); }
bool CreateSwapControl(int32_t d, int32_t item) { return Add(d, item, NewComponent<TSwapComponent>(item)); }

bool CreateControl(int32_t d, int32_t item, int32_t type, ConstStr255Param text, intptr_t data) {
  switch (type) {
    case -16: return data && CreateOwnerDrawnControl(d, item, ReadI16(data, 0), ReadI16(data, 2));
    case -15: return data && CreateEnhancedPullDownMenu(d, item, text, ReadI16(data, 0), true);
    case -14: return data && CreateEnhancedPullDownMenu(d, item, text, ReadI16(data, 0), false);
    case -11: return data && CreateTreeControl(d, item, text, ReadI16(data, 0), ReadI16(data, 2), ReadI32(data, 4));
    case -10: return data && CreateStaticText(d, item, text, ReadI16(data, 0), 0);
    case -9: return CreateRadioButton(d, item, text);
    case -8: return CreatePushButton(d, item, text);
    case -7: return data && CreatePullDownMenu(d, item, ReadI16(data, 0));
    case -6:
      return data && CreateListBox(d, item, ReadI16(data, 0), ReadI16(data, 2),
                                   reinterpret_cast<const uint8_t*>(data)[4] != 0);
    case -5: return data && CreateIcon(d, item, ReadI32(data, 4));
    case -4: return data && CreateGroupBox(d, item, text, reinterpret_cast<const uint8_t*>(data)[4] != 0);
    case -3: return data && CreateEditReal(d, item, ReadI16(data, 4), ReadF64(data, 6), text, ReadI16(data, 0));
    case -2:
      if (!data) return false;
      if (ReadI16(data, 2) == 1) return CreateEditText(d, item, text, ReadI16(data, 0));
      return CreateMultilineEditText(d, item, text, ReadI16(data, 0), ReadI16(data, 2));
    case -1: return CreateCheckBox(d, item, text);
    case 1: return data && CreatePicture(d, item, text, ReadI32(data, 4), ReadI16(data, 0), ReadI16(data, 2));
    case 10: return data && CreateThumbnailPopup(d, item, text, ReadI32(data, 4), ReadI32(data, 8));
    case 12: return CreateCheckBoxGroupBox(d, item, text, data != 0);
    case 13: return CreateRadioButtonGroupBox(d, item, text, data != 0);
    case 14: return CreateTabControl(d, item);
    case 15: return data && CreateListBrowser(d, item, ReadI16(data, 0), ReadI16(data, 2));
    case 16: return CreateSwapControl(d, item);
    case 17:
      if (!data) return false;
      return CreateSymbolDisplayControl(d, item, text, *reinterpret_cast<const TSymbolDisplayRecord*>(data));
    case 19: return CreateThreeStateCheckBox(d, item, text);
    case 20: return data && CreateIconPushButton(d, item, ReadI32(data, 4), ReadI16(data, 0));
    case 26:
      // The image is not loaded here yet (no image loader): its size is 0.
      return CreateImageControlFromPicture(d, item, 0, 0, 0, static_cast<int32_t>(data));
    default:
      return Add(d, item, NewComponent<TControlComponent>(item, FromStr255(text), type, data));
  }
}

int32_t CreateTabPane(int32_t d, int32_t containerItem, int32_t groupItem) {
  TComponent* container = FindLayoutComponent(d, containerItem);
  TComponent* group = FindLayoutComponent(d, groupItem);
  if (!container || !group || !IsGroupKind(container->GetKind()) || !IsGroupKind(group->GetKind())) return -1;
  auto* g = static_cast<TComponentGroup*>(group);
  const int32_t index = AddPane(static_cast<TComponentGroup*>(container), g);
  if (index < 0) return -1;
  g->fFramed = 0;
  g->fPaneIndex = index;
  return index;
}

int32_t CreateSwapPane(int32_t d, int32_t containerItem, int32_t groupItem) {
  return CreateTabPane(d, containerItem, groupItem);
}

// --- relations and placement ---------------------------------------------------

bool SetFirstLayoutItem(int32_t d, int32_t item) {
  TLayoutDialog* layout = GetLayoutOfDialog(d);
  return layout && SetFirstLayoutItem(layout, layout->FindComponent(item));
}

bool SetFirstGroupItem(int32_t d, int32_t groupItem, int32_t item) {
  TComponent* group = FindLayoutComponent(d, groupItem);
  TComponent* c = FindLayoutComponent(d, item);
  if (!group || !c || !IsGroupKind(group->GetKind())) return false;
  return SetFirstGroupItem(static_cast<TComponentGroup*>(group), c);
}

bool SetRightItem(int32_t d, int32_t left, int32_t right, int16_t indent, int16_t spacing) {
  if (left == right) return false;
  return SetRightItem(FindLayoutComponent(d, left), FindLayoutComponent(d, right), indent, spacing);
}

bool SetBelowItem(int32_t d, int32_t upper, int32_t lower, int16_t indent, int16_t spacing) {
  if (upper == lower) return false;
  return SetBelowItem(FindLayoutComponent(d, upper), FindLayoutComponent(d, lower), indent, spacing);
}

bool AlignItemLeftEdge(int32_t d, int32_t item, int16_t group, int16_t mode) {
  TComponent* c = FindLayoutComponent(d, item);
  if (!c) return false;
  c->fLeftAlignID = group;
  c->SetLeftAlignMode(mode);
  return true;
}
bool AlignItemRightEdge(int32_t d, int32_t item, int16_t group, int16_t mode) {
  TComponent* c = FindLayoutComponent(d, item);
  if (!c) return false;
  c->fRightAlignID = group;
  c->SetRightAlignMode(mode);
  return true;
}
bool AlignItemBottomEdge(int32_t d, int32_t item, int16_t group, int16_t mode) {
  TComponent* c = FindLayoutComponent(d, item);
  if (!c) return false;
  c->fBottomAlignID = group;
  c->SetBottomAlignMode(mode);
  return true;
}
bool AlignItemColumn(int32_t d, int32_t item, int16_t group, int16_t mode) {
  TComponent* c = FindLayoutComponent(d, item);
  if (!c) return false;
  c->fColumnAlignID = group;
  c->SetColumnAlignMode(mode);
  return true;
}

bool SetEdgeBinding(int32_t d, int32_t item, bool left, bool right, bool top, bool bottom) {
  TComponent* c = FindLayoutComponent(d, item);
  if (!c) return false;
  SetEdgeBinding(c, left, right, top, bottom);
  return true;
}

bool SetProportionalBinding(int32_t d, int32_t item, bool left, bool right, bool top, bool bottom) {
  TComponent* c = FindLayoutComponent(d, item);
  if (!c) return false;
  SetProportionalBinding(c, left, right, top, bottom);
  return true;
}

bool AdjustComponentPixelPos(int32_t d, int32_t item, int32_t x, int32_t y) {
  if (TDialogAccess* access = GetDialogAccess(d)) return access->AdjustComponentPixelPos(item, x, y);
  if (TComponent* c = FindLayoutComponent(d, item)) {
    c->fOffsetX = x;
    c->fOffsetY = y;
  }
  return false;
}

bool SetStaticTextStyle(int32_t d, int32_t item, int32_t style) {
  if (auto* c = dynamic_cast<TStaticTextComponent*>(FindLayoutComponent(d, item))) c->fFontStyle = style;
  return false;
}

bool SetStaticTextColor(int32_t d, int32_t item, int32_t red, int32_t green, int32_t blue) {
  if (auto* c = dynamic_cast<TStaticTextComponent*>(FindLayoutComponent(d, item))) {
    c->fColor[0] = red;
    c->fColor[1] = green;
    c->fColor[2] = blue;
  }
  return false;
}

bool SetEnhancedPullDownContent(int32_t d, int32_t item, int32_t content) {
  if (auto* c = dynamic_cast<TEnhancedComboBoxComponent*>(FindLayoutComponent(d, item))) {
    c->fContent = content;
    return true;
  }
  MarkIncomplete(d);
  return false;
}

void ListEnhancedPullDownsWithContent1(int32_t d, std::vector<int32_t>& list) {
  TLayoutDialog* layout = GetLayoutOfDialog(d);
  if (!layout) return;
  for (const auto& [id, c] : layout->fComponents) {
    auto* combo = dynamic_cast<const TEnhancedComboBoxComponent*>(c);
    if (combo && combo->fContent == 1) list.push_back(id);
  }
}

void SetHelpText(int32_t d, int32_t item, ConstStr255Param text) {
  TLayoutEntry* e = FindLayoutEntry(d);
  if (!e) return;
  TXString copy = FromStr255(text);
  copy.ConvertMacToWindows();
  try {
    e->helpTexts[item] = copy;
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
}

std::vector<int32_t> ListGroupMembers(int32_t d, int32_t groupItem) {
  std::vector<int32_t> out;
  TComponent* group = FindLayoutComponent(d, groupItem);
  if (!group || !IsGroupKind(group->GetKind())) return out;
  std::set<const TComponent*> seen{group};
  ListMembers(GetPaneFirstItem(static_cast<TComponentGroup*>(group), 0), out, seen, 0);
  return out;
}

// --- running -----------------------------------------------------------------

int32_t RunLayoutDialog(int32_t dialogId, TLayoutEventHandler handler, intptr_t userData) {
  int32_t result = 0;
  TLayoutEntry* entry = FindLayoutEntry(dialogId);
  if (entry && entry->access) {
    // Asked again from inside its own run (by its event handler): the
    // running dialog and its layout stay as they are.
    LogMessage(5, "Dialog:[CLOSE] ID-%d Return=%d", dialogId, 0);
    return 0;
  }
  if (entry && entry->layout) {
    LogMessage(5, "Dialog:[OPEN] ID-%d (%s)", dialogId, entry->layout->fTitle.fText);
    try {
      entry->access = CompileLayout(entry->layout);
    } catch (const std::bad_alloc&) {
      // Script and plug-in callbacks must never see an exception.
      SetMemErrorFlag();
      entry->status = kLayoutStatusIncomplete;
      delete entry->access;
      entry->access = nullptr;
    }
    if (entry->access) {
      entry->access->SetEventHandler(handler, userData);
      result = entry->access->RunModal();
    }
  }
  if (entry) {
    // The handler may have run anything; look the entry up again by id.
    auto& r = Registry();
    auto it = r.find(dialogId);
    if (it != r.end()) {
      FreeEntry(it->second);
      r.erase(it);
    }
  }
  LogMessage(5, "Dialog:[CLOSE] ID-%d Return=%d", dialogId, result);
  return result;
}
