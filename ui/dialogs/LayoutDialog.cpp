// Layout descriptions and the accelerator check of their labels.
#include "ui/dialogs/LayoutDialog.h"

#include "foundation/memory/HandleMemory.h"

#include <new>

TLayoutDialog::TLayoutDialog(int32_t dialogId, const TXString& title, bool help, const TXString& defaultText,
                             const TXString& cancelText)
    : fDialogID(dialogId), fTitle(title), fHelp(help ? 1 : 0), fDefaultText(defaultText), fCancelText(cancelText) {}

TLayoutDialog::~TLayoutDialog() {
  for (auto& [id, component] : fComponents) delete component;
}

TComponent* TLayoutDialog::FindComponent(int32_t id) const {
  auto it = fComponents.find(id);
  return it == fComponents.end() ? nullptr : it->second;
}

bool SetFirstLayoutItem(TLayoutDialog* layout, TComponent* item) {
  if (!layout || !item || layout->fFirstItem) return false;
  layout->fFirstItem = item;
  item->fParent = nullptr;
  return true;
}

char AcceleratorOf(const TXString& text) {
  const unsigned n = text.GetLength();
  for (unsigned i = 0; i < n; ++i) {
    if (text.fText[i] != '&') continue;
    if (i + 1 < n && text.fText[i + 1] == '&') {
      ++i;  // a doubled ampersand stands for one
      continue;
    }
    return (i + 1 < n) ? text.fText[i + 1] : 0;
  }
  return 0;
}

bool IsReservedAccelerator(char c) {
  switch (c) {
    case 'C': case 'c': case 'X': case 'x': case 'V': case 'v':
    case 'A': case 'a': case 'H': case 'h': case 'Z': case 'z': case ' ':
      return true;
    default:
      return false;
  }
}

int AddLayoutComponent(TLayoutDialog* layout, int32_t id, TComponent* component) {
  if (!layout) {
    delete component;
    return 0;
  }
  if (!component) {
    // The layout owns its components: the removed one is deleted, and no
    // link of the others is left pointing at it.
    auto it = layout->fComponents.find(id);
    if (it == layout->fComponents.end()) return 1;
    TComponent* gone = it->second;
    layout->fComponents.erase(it);
    if (layout->fFirstItem == gone) layout->fFirstItem = nullptr;
    for (auto& [otherId, c] : layout->fComponents) {
      if (c->fLeftItem == gone) c->fLeftItem = nullptr;
      if (c->fRightItem == gone) c->fRightItem = nullptr;
      if (c->fAboveItem == gone) c->fAboveItem = nullptr;
      if (c->fBelowItem == gone) c->fBelowItem = nullptr;
      if (c->fParent == gone) c->fParent = nullptr;
      if (auto* g = dynamic_cast<TComponentGroup*>(c)) {
        for (auto& [pane, first] : g->fPanes) {
          if (first == gone) first = nullptr;
        }
      }
    }
    delete gone;
    return 1;
  }
  const int kind = component->GetKind();
  if (kind != kEditTextKind && kind != kEditRealKind && kind != kEditMultilineTextKind) {
    TXString copy(component->fText);
    const char accelerator = AcceleratorOf(copy);
    if (accelerator && IsReservedAccelerator(accelerator)) {
      // Remove the marking ampersand, keep the character.
      const unsigned n = copy.GetLength();
      for (unsigned i = 0; i < n; ++i) {
        if (copy.fText[i] != '&') continue;
        if (i + 1 < n && copy.fText[i + 1] == '&') {
          ++i;
          continue;
        }
        copy.DeleteRange(i, 1);
        break;
      }
    }
    component->fText = copy;
  }
  if (layout->fComponents.count(id)) {
    delete component;
    return 1;
  }
  try {
    layout->fComponents.emplace(id, component);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    delete component;
    return 0;
  }
  return 1;
}
