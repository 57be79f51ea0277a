#include "foundation/views/HelpView.h"

#include "host/toolbox/ResourceManager.h"

#include <cstring>

void THelpView::ShowText(const uint8_t* text, int16_t index) {
  std::memset(fText, 0, sizeof fText);
  if (text) std::memcpy(fText, text, size_t(text[0]) + 1);
  fIndex = index;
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
