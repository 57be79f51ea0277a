// Frames of dialogs: the sunken frame drawn around an area, and the native
// group box with an optional title that frames a group of items.
#pragma once

#include "foundation/views/View.h"
#include "host/toolbox/ToolboxDialogs.h"

#include <cstdint>

class T3DItemAdorner : public TDlgView {
 public:
  // A sunken edge filling the frame, once the adorner has a parent and a
  // native window to draw in.
  void DrawSelf() override;
};

// Group box kinds: a plain one, or one framed on the button-shadow colour.
enum : int16_t { kGroupBoxPlain = 0, kGroupBoxFramed = 2 };

class TGroupBox : public T3DItemAdorner {
 public:
  // The native group box goes first.
  ~TGroupBox() override;
  void GetBackColor(TViewColor& out) const override;

  // Placed on the frame grown by one pixel on each side, with the title
  // (at most 63 characters; null for none), in the owner's window; the box
  // joins the owner when it has no parent yet. False when it cannot be
  // placed or the native box cannot be made.
  bool CreateGroupBox(TView* owner, const Rect16& frame, ConstStr255Param title, int32_t fontReference);
  // On the rectangle of a toolbox dialog's item; the second form takes the
  // title from the text of another item.
  bool CreateGroupBoxFromDialogItem(TView* owner, DialogPtr dialog, int16_t item, ConstStr255Param title,
                                    int32_t fontReference);
  bool CreateGroupBoxFromDialogItems(TView* owner, DialogPtr dialog, int16_t item, int16_t titleItem,
                                     int32_t fontReference);

  const unsigned char* GetTitle() const { return fTitle; }
  void SetFrameKind(int16_t kind) { fFrameKind = kind; }

 protected:
  unsigned char fTitle[64] = {};
  int16_t fFrameKind = kGroupBoxPlain;
  int32_t fFontReference = 0;
};
