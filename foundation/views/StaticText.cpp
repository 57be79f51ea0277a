#include "foundation/views/StaticText.h"

#include "foundation/views/NativeWindowBinding.h"
#include "foundation/views/ViewIcons.h"

#include <algorithm>
#include <cstring>
#include <string>

void TTextPromptView::SetText(const unsigned char* text) {
  Str255 value = {};
  if (text) std::memcpy(value, text, size_t(text[0]) + 1);
  if (std::memcmp(value, fText, size_t(fText[0]) + 1) == 0) return;
  std::memcpy(fText, value, sizeof fText);
  if (!GetOwnNativeWindow()) {
    Invalidate();
    return;
  }
  NativeWindowBinding().SetControlText(this, fText);
}

void TTextPromptView::GetText(unsigned char* out) const { std::memcpy(out, fText, sizeof fText); }

bool TTextPromptView::PlaceStaticText(int16_t itemId, const Rect16& rect, const unsigned char* text,
                                      int32_t alignment, int16_t font, int16_t size, uint8_t face) {
  fAlternateMode = 0;
  if (!PlaceItem(itemId, rect)) return false;
  fText[0] = 0;
  if (text) std::memcpy(fText, text, size_t(text[0]) + 1);
  fAlignment = alignment;
  fFont = font;
  fSize = size;
  fFace = face;
  SetItemHelp(this, itemId, 0);
  const std::string shown(reinterpret_cast<const char*>(fText + 1), fText[0]);
  Rect16 frame = rect;
  const TNativeWindow control = NativeWindowBinding().CreateStaticText(GetParentNativeWindow(this), frame, this,
                                                                       shown.c_str(), alignment);
  if (!control) return false;
  SetFrame(frame);
  return true;
}

void TTextPromptView::DrawSelf() {
  if (!IsVisible() || GetOwnNativeWindow()) return;
  Rect16 frame;
  GetFrame(frame);
  DrawStaticTextInPort(fText, fFont, fSize, fFace, fAlignment, frame, IsDisabled());
}

int16_t TSeparator::OffsetAt(Point16 point) const {
  const int offset = fVertical ? point.h + fCurrentRect.left - fStart.h - fItemRect.left
                               : point.v + fCurrentRect.top - fStart.v - fItemRect.top;
  return static_cast<int16_t>(std::clamp<int>(offset, fSmallestOffset, std::max(fSmallestOffset, fLargestOffset)));
}

void TSeparator::StartDrag(Point16 point) {
  fDragging = 1;
  fStart = point;
  fItemRect = {};
  if (TWindow* window = GetRootWindow(this)) window->GetItemRect(GetItemId(), &fItemRect);
  fCurrentRect = fItemRect;
}

void TSeparator::MouseMoved(Point16 point, uint16_t /*modifiers*/) {
  if (!fDragging) return;
  const int16_t offset = OffsetAt(point);
  if (fVertical) {
    fCurrentRect.left = static_cast<int16_t>(fItemRect.left + offset);
    fCurrentRect.right = static_cast<int16_t>(fItemRect.right + offset);
  } else {
    fCurrentRect.top = static_cast<int16_t>(fItemRect.top + offset);
    fCurrentRect.bottom = static_cast<int16_t>(fItemRect.bottom + offset);
  }
  SetFrame(fCurrentRect);
}

void TSeparator::EndDrag(Point16 point) {
  if (!fDragging) return;
  TSeparatorMoved moved{OffsetAt(point), GetItemId()};
  fDragging = 0;
  TNotification notification(this, kInterestSeparatorMoved, &moved);
  Notify(notification);
}

TIconView::~TIconView() { ReleaseSharedIconRef(&fIcon); }

void TIconView::DrawSelf() {
  if (IsVisible()) DrawIconInPort(GetViewPort(this), fIcon);
}

bool TIconView::PlaceIconView(int16_t itemId, const Rect16& rect, TIconHolder* icon, uint16_t flags) {
  fFlags = flags;
  SetSharedIconRef(&fIcon, icon);
  return CreateCustomWidget(itemId, rect, false, false, true);
}
