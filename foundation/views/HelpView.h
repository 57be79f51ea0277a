// The help line of a window: the view that shows the help text of the item
// under the mouse, either an item's own text or an entry of a string list.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>

class THelpView : public TDlgView {
 public:
  THelpView() = default;
  // Shows a text (length-prefixed, at most 255 characters) for an item's
  // help index.
  void ShowText(const uint8_t* text, int16_t index);
  // Shows entry `index` of string list `listId` (empty when there is none).
  void ShowEntry(int16_t listId, int16_t index);

  // What is shown: the text (length-prefixed) and the help index it belongs to.
  const uint8_t* GetShownText() const { return fText; }
  int16_t GetShownIndex() const { return fIndex; }

 private:
  uint8_t fText[256] = {};
  int16_t fIndex = 0;
};

// A window's help view operations; nothing happens for a window without a
// help view.
void ShowHelpEntry(TWindow* window, int16_t listId, int16_t index);
void ShowHelpText(TWindow* window, const uint8_t* text, int16_t index);
// Makes the view the window's help view and shows the text in it.
void SetHelpViewAndShowText(TWindow* window, const uint8_t* text, int16_t index, THelpView* helpView);
