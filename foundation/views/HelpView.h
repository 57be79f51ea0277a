// The help line of a window: the view that shows the help text of the item
// under the mouse, either an item's own text or an entry of a string list.
// Placed on its own it is framed by a group box and shows its text in a
// native static text; without one it draws the text itself.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>

// The help item the view framework names at present (string list and
// index); help lines created from a resource start with it.
struct THelpState {
  int16_t listId = 0;
  int16_t index = 0;
};
THelpState& ViewHelpState();

class THelpView : public TDlgView {
 public:
  THelpView() = default;
  // The native text goes first.
  ~THelpView() override;
  // Without a native text: the shown text, erased and drawn in the view's
  // text style inside the frame; nothing for an empty text.
  void DrawSelf() override;

  // Shows a text (length-prefixed, at most 255 characters) for an item's
  // help index; redrawn only when the text changes.
  void ShowText(const uint8_t* text, int16_t index);
  // Shows entry `index` of string list `listId` (empty when there is none).
  void ShowEntry(int16_t listId, int16_t index);
  // Shows the text when the index differs from the one shown.
  void SetHelpViewText(ConstStr255Param text, int16_t index);
  // A non-zero pair becomes the framework's current help item; otherwise
  // the current one is taken. Loaded and shown unless it is already shown.
  void ShowHelpItem(int16_t listId, int16_t index);

  // Placed on the frame inside a titled group box joined to the owner, in
  // the dialogs' text style; `extra` is kept for the caller.
  bool CreateHelpView(TView* owner, int16_t itemId, const Rect16& frame, ConstStr255Param title, int16_t extra);
  // The same untitled, showing string list `resourceId` (which must exist)
  // in the text style of the 'TSTL' resource of that id when there is one.
  bool CreateHelpViewFromResource(TView* owner, int16_t itemId, const Rect16& frame, int16_t resourceId);

  // What is shown: the text (length-prefixed) and the help index it belongs to.
  const uint8_t* GetShownText() const { return fText; }
  int16_t GetShownIndex() const { return fIndex; }
  int16_t GetShownListId() const { return fListId; }
  int16_t GetTextFont() const { return fFont; }
  int16_t GetTextSize() const { return fSize; }
  int16_t GetExtra() const { return fExtra; }

 private:
  // Places the view and its group box, and makes the native text inside
  // the frame less the insets.
  bool Create(TView* owner, int16_t itemId, const Rect16& frame, ConstStr255Param title, int16_t topInset,
              int16_t bottomInset);
  // Stores the text and shows it.
  void Show(const uint8_t* text);

  uint8_t fText[256] = {};
  int16_t fIndex = 0;
  int16_t fListId = 0;
  int16_t fFont = 0;
  int16_t fSize = 0;
  int16_t fExtra = 0;
};

// A window's help view operations; nothing happens for a window without a
// help view.
void ShowHelpEntry(TWindow* window, int16_t listId, int16_t index);
void ShowHelpText(TWindow* window, const uint8_t* text, int16_t index);
// Makes the view the window's help view and shows the text in it.
void SetHelpViewAndShowText(TWindow* window, const uint8_t* text, int16_t index, THelpView* helpView);

// The text style of a 'TSTL' resource: a 32-bit font number, then an 8-bit
// size (big-endian, as every resource). False for data shorter than that.
bool ReadTextStyleResource(const uint8_t* data, size_t size, int16_t* font, int16_t* size16);
