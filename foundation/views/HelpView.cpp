#include "foundation/views/HelpView.h"

#include "foundation/views/EditText.h"
#include "foundation/views/GroupBox.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Where the text lies in the frame of a help line without a native text.
constexpr int16_t kDrawnTop = 12, kDrawnSide = 3, kDrawnBottom = 2;

}  // namespace

THelpState& ViewHelpState() {
  static THelpState state;
  return state;
}

bool ReadTextStyleResource(const uint8_t* data, size_t size, int16_t* font, int16_t* size16) {
  if (!data || size < 5) return false;
  const int32_t number = int32_t(uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]);
  *font = int16_t(number);
  *size16 = data[4];
  return true;
}

THelpView::~THelpView() {
  if (fNativeWindow) NativeWindowBinding().DestroyControl(fNativeWindow);
  SetNativeWindow(nullptr);
}

void THelpView::Show(const uint8_t* text) {
  uint8_t shown[sizeof fText] = {};
  if (text) std::memcpy(shown, text, size_t(text[0]) + 1);
  std::memcpy(fText, shown, sizeof fText);
  if (fNativeWindow) NativeWindowBinding().SetControlText(this, fText);
  else Invalidate();
}

void THelpView::ShowText(const uint8_t* text, int16_t index) {
  fIndex = index;
  // The mouse moving over one item repeats its text: redrawn only when it changes.
  const uint8_t empty = 0;
  const uint8_t* shown = text ? text : &empty;
  if (std::memcmp(shown, fText, size_t(shown[0]) + 1) == 0) return;
  Show(shown);
}

void THelpView::ShowEntry(int16_t listId, int16_t index) {
  Str255 entry = {};
  GetIndString(entry, listId, index);
  ShowText(entry, index);
}

void THelpView::SetHelpViewText(ConstStr255Param text, int16_t index) {
  if (index == fIndex) return;
  fIndex = index;
  Show(text);
}

void THelpView::ShowHelpItem(int16_t listId, int16_t index) {
  THelpState& state = ViewHelpState();
  if (listId != 0 && index != 0) state = THelpState{listId, index};
  if (state.listId == fListId && state.index == fIndex) return;
  fListId = state.listId;
  fIndex = state.index;
  Str255 entry = {};
  GetIndString(entry, fListId, fIndex);
  Show(entry);
}

void THelpView::DrawSelf() {
  if (fNativeWindow || fText[0] == 0) return;
  Rect16 frame;
  GetFrame(frame);
  const Rect16 area{int16_t(frame.top + kDrawnTop), int16_t(frame.left + kDrawnSide),
                    int16_t(frame.bottom - kDrawnBottom), int16_t(frame.right - kDrawnSide)};
  NativeWindowBinding().DrawTextInRect(area, std::string(reinterpret_cast<const char*>(fText + 1), fText[0]), fFont,
                                       fSize, 0);
}

bool THelpView::Create(TView* owner, int16_t itemId, const Rect16& frame, ConstStr255Param title, int16_t topInset,
                       int16_t bottomInset) {
  if (!owner) return false;
  if (!fSuperView && !owner->AddSubView(this, true)) return false;
  if (!PlaceItem(itemId, frame)) return false;
  auto* box = new (std::nothrow) TGroupBox;
  if (!box) return false;
  if (!box->CreateGroupBox(owner, frame, title, 0)) {
    if (!box->GetSuperView()) delete box;
    return false;
  }
  Rect16 text{int16_t(frame.top + topInset), int16_t(frame.left + 4), int16_t(frame.bottom - bottomInset),
              int16_t(frame.right - 4)};
  const TNativeWindow control = NativeWindowBinding().CreateStaticText(GetNativeWindow(owner), text, this, "", 0);
  if (!control) return false;
  SetNativeWindow(control);
  return true;
}

bool THelpView::CreateHelpView(TView* owner, int16_t itemId, const Rect16& frame, ConstStr255Param title,
                               int16_t extra) {
  fFont = DialogTextStyle().font;
  fSize = DialogTextStyle().size;
  fExtra = extra;
  const uint8_t empty = 0;
  return Create(owner, itemId, frame, title ? title : &empty, 15, 5);
}

bool THelpView::CreateHelpViewFromResource(TView* owner, int16_t itemId, const Rect16& frame, int16_t resourceId) {
  if (!GetResource(FourCharCode("STR#"), resourceId)) return false;
  fFont = DialogTextStyle().font;
  fSize = DialogTextStyle().size;
  if (Handle style = GetResource(FourCharCode("TSTL"), resourceId); style && *style)
    ReadTextStyleResource(reinterpret_cast<const uint8_t*>(*style), size_t(GetHandleSize(style)), &fFont, &fSize);
  if (!Create(owner, itemId, frame, nullptr, 13, 3)) return false;
  fListId = 0;
  fIndex = 0;
  ShowHelpItem(0, 0);
  return true;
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
