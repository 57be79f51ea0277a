#include "foundation/views/HelpView.h"

#include "host/toolbox/ResourceManager.h"

#include <cstring>

void THelpView::ShowText(const uint8_t* text, int16_t index) {
  uint8_t shown[sizeof fText] = {};
  if (text) std::memcpy(shown, text, size_t(text[0]) + 1);
  fIndex = index;
  // The mouse moving over one item repeats its text: redrawn only when it changes.
  if (std::memcmp(shown, fText, sizeof fText) == 0) return;
  std::memcpy(fText, shown, sizeof fText);
  Invalidate();
}

void THelpView::ShowEntry(int16_t listId, int16_t index) {
  Str255 entry = {};
  GetIndString(entry, listId, index);
  ShowText(entry, index);
}

void ShowHelpEntry(TWindow* window, int16_t listId, int16_t index) {
  if (THelpView* help = window ? window->GetHelpView() : nullptr) help->ShowEntry(listId, index);
}

void ShowHelpText(TWindow* window, const uint8_t* text, int16_t index) {
  if (THelpView* help = window ? window->GetHelpView() : nullptr) help->ShowText(text, index);
}

void SetHelpViewAndShowText(TWindow* window, const uint8_t* text, int16_t index, THelpView* helpView) {
  if (!window) return;
  window->SetHelpView(helpView);
  ShowHelpText(window, text, index);
}
