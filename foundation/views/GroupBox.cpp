#include "foundation/views/GroupBox.h"

#include "foundation/views/ToolboxDialogItems.h"

#include <algorithm>
#include <cstring>
#include <string>

void T3DItemAdorner::DrawSelf() {
  if (!fSuperView || !GetNativeWindow(this)) return;
  Rect16 frame;
  GetFrame(frame);
  NativeWindowBinding().DrawSunkenEdge(frame);
}

TGroupBox::~TGroupBox() {
  if (fNativeWindow) NativeWindowBinding().DestroyControl(fNativeWindow);
  SetNativeWindow(nullptr);
}

void TGroupBox::GetBackColor(TViewColor& out) const {
  if (fFrameKind == kGroupBoxFramed) out = NativeWindowBinding().ButtonShadowColor();
  else T3DItemAdorner::GetBackColor(out);
}

bool TGroupBox::CreateGroupBox(TView* owner, const Rect16& frame, ConstStr255Param title, int32_t fontReference) {
  if (!owner) return false;
  if (!fSuperView && !owner->AddSubView(this, true)) return false;
  Rect16 grown{int16_t(frame.top - 1), int16_t(frame.left - 1), int16_t(frame.bottom + 1), int16_t(frame.right + 1)};
  if (!PlaceItem(0, grown)) return false;
  fTitle[0] = 0;
  if (title) {
    fTitle[0] = std::min<uint8_t>(title[0], 63);
    std::memcpy(fTitle + 1, title + 1, fTitle[0]);
  }
  fFontReference = fontReference;
  const std::string text(reinterpret_cast<const char*>(fTitle + 1), fTitle[0]);
  const TNativeWindow box =
      NativeWindowBinding().CreateGroupBox(GetNativeWindow(owner), grown, this, title ? text.c_str() : nullptr);
  if (!box) return false;
  SetNativeWindow(box);
  return true;
}

bool TGroupBox::CreateGroupBoxFromDialogItem(TView* owner, DialogPtr dialog, int16_t item, ConstStr255Param title,
                                             int32_t fontReference) {
  return dialog && CreateGroupBox(owner, GetDialogItemRect(dialog, item), title, fontReference);
}

bool TGroupBox::CreateGroupBoxFromDialogItems(TView* owner, DialogPtr dialog, int16_t item, int16_t titleItem,
                                              int32_t fontReference) {
  if (!dialog) return false;
  int16_t type = 0;
  Handle handle = nullptr;
  Rect16 rect;
  GetDialogItem(dialog, titleItem, &type, &handle, &rect);
  Str255 title = {};
  const int16_t kind = int16_t(type & ~itemDisable);
  if (handle && (kind == statText || kind == editText)) GetDialogItemText(handle, title);
  return CreateGroupBoxFromDialogItem(owner, dialog, item, title, fontReference);
}
