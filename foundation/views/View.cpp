#include "foundation/views/View.h"

#include "foundation/views/Dialog.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/views/TextLineMetrics.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// --- the binding ---

namespace {

TNativeWindowBinding& NullBinding() {
  static TNativeWindowBinding binding;
  return binding;
}

TNativeWindowBinding* gBinding = nullptr;

TView* gFocusedView = nullptr;
int16_t gFocusOwner = 0;

struct TWindowRecord {
  TWindow* window;
  TPort port;
  TNativeWindow nativeWindow;
};

std::vector<TWindowRecord>& Registry() {
  static std::vector<TWindowRecord> records;
  return records;
}

int16_t Clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

Point16 Add(Point16 a, Point16 b) { return {Clamp16(a.v + b.v), Clamp16(a.h + b.h)}; }
Point16 Subtract(Point16 a, Point16 b) { return {Clamp16(a.v - b.v), Clamp16(a.h - b.h)}; }

bool Contains(const Rect16& r, Point16 p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

TView* ChildView(const TObject& parent, long index) { return dynamic_cast<TView*>(ChildAt(parent.fChildren, index)); }

}  // namespace

TNativeWindowBinding& NativeWindowBinding() { return gBinding ? *gBinding : NullBinding(); }
void SetNativeWindowBinding(TNativeWindowBinding* binding) { gBinding = binding; }

int TNativeWindowBinding::TextLineHeight(int16_t font, int16_t size, uint8_t face) {
  return TextStyleLineHeight(font, size, face);
}

// --- construction ---

TView::TView() = default;

TView::~TView() {
  if (gFocusedView == this || fFocused) {
    TView* focused = gFocusedView;
    gFocusedView = nullptr;
    gFocusOwner = kFocusOwnerFramework;
    if (focused) focused->SetFocus(false, false);
  }
  delete[] fHelpText;
  fHelpText = nullptr;
  // The children go while this is still a view, so that what they tell their
  // parent on the way out reaches a whole object.
  TObject::DeleteChildren();
}

// --- operations ---

void TView::Invalidate() {
  if (fNativeWindow) NativeWindowBinding().InvalidateWindow(fNativeWindow);
}

void TView::Draw() {
  if (!fVisible) return;
  TPortState state;
  FocusPort();
  if (!fNativeWindow) BeginClip();
  DrawSelf();
  for (long i = 0; i < fChildren.fCount; ++i)
    if (TView* child = ChildView(*this, i)) child->Draw();
  if (!fNativeWindow) EndClip();
  if (fFocused) DrawFocusFrame(true);
}

void TView::ShowWithChildren(bool shown) {
  for (long i = 0; i < fChildren.fCount; ++i)
    if (TView* child = ChildView(*this, i)) child->ShowWithChildren(shown);
  SetVisible(shown);
}

void TView::DisableWithChildren(bool disabled) {
  TPortState state;
  FocusPort();
  if (fFocused && disabled) SetFocus(false, false);
  for (long i = 0; i < fChildren.fCount; ++i)
    if (TView* child = ChildView(*this, i)) child->DisableWithChildren(disabled);
  SetDisabled(disabled);
}

void TView::Activate(bool) {}

bool TView::DispatchEvent(EventRecord& event) {
  if (!fVisible) return false;
  for (long i = 0; i < fChildren.fCount; ++i)
    if (TView* child = ChildView(*this, i); child && child->DispatchEvent(event)) return true;
  return HandleEvent(event);
}

bool TView::HandleEvent(EventRecord& event) {
  switch (event.what) {
    case kEventMouseDown: {
      const Point16 point = NativeWindowBinding().GlobalToLocal(event.where);
      Rect16 frame;
      GetFrame(frame);
      if (!Contains(frame, point)) return false;
      if (CanTakeFocus() && !fFocused) SetFocus(true, false);
      return Click(point, event.modifiers);
    }
    case kEventKeyDown:
    case kEventAutoKey: {
      if ((event.message & 0xFF) != 9) return HandleKey(event);
      TFocusFinder finder(this);
      finder.Iterate();
      TView* target;
      if (event.modifiers & kModifierShift)
        target = !finder.fFocused ? finder.fFirst : finder.fPrevious ? finder.fPrevious : finder.fLast;
      else
        target = finder.fFocused && finder.fNext ? finder.fNext : finder.fFirst;
      if (target && target != finder.fFocused) target->SetFocus(true, false);
      return true;
    }
    case kEventUpdate: {
      const TPort port = GetPort();
      if (event.message != reinterpret_cast<uintptr_t>(port)) return false;
      Rect16 frame;
      GetFrame(frame);
      if (NativeWindowBinding().UpdateRegionIntersects(port, frame)) Draw();
      return false;
    }
    default:
      return false;
  }
}

int16_t TView::GetCursorId(Point16) { return kDefaultCursorId; }
void TView::MouseMoved(Point16, uint16_t) {}
bool TView::HasBadValue() { return false; }

void TView::GetFrame(Rect16& out) const {
  const Point16 g = GetGlobalLocation();
  const int h = fHeight, w = fWidth;
  int top, left, bottom, right;
  switch (fAnchor) {
    case kAnchorCentre:
      top = g.v - h / 2;
      left = g.h - w / 2;
      bottom = g.v + h / 2 + h % 2;
      right = g.h + w / 2 + w % 2;
      break;
    case kAnchorTopLeft:
      top = g.v, left = g.h, bottom = g.v + h, right = g.h + w;
      break;
    case kAnchorTopRight:
      top = g.v, left = g.h - w, bottom = g.v + h, right = g.h;
      break;
    case kAnchorBottomLeft:
      top = g.v - h, left = g.h, bottom = g.v, right = g.h + w;
      break;
    case kAnchorBottomRight:
      top = g.v - h, left = g.h - w, bottom = g.v, right = g.h;
      break;
    default:
      top = fLocation.v, left = fLocation.h, bottom = fLocation.v + h, right = fLocation.h + w;
      break;
  }
  out = {Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
}

TRegion TView::NewFrameRegion() {
  if (!fVisible) return nullptr;
  Rect16 frame;
  GetFrame(frame);
  return NativeWindowBinding().NewRectRegion(frame);
}

bool TView::CanTakeFocus() const { return fCanTakeFocus && fVisible && !fDisabled; }

void TView::GetBackColor(TViewColor& out) const {
  if (fSuperView) {
    fSuperView->GetBackColor(out);
    return;
  }
  out = NativeWindowBinding().ButtonFaceColor();
}

void TView::TextChanged() {}

TPort TView::GetPort() const {
  TWindow* window = GetRootWindow(const_cast<TView*>(this));
  return window ? FindPortOfWindow(window) : nullptr;
}

void TView::MoveTo(Point16 location) {
  SetLocation(location);
  for (long i = 0; i < fChildren.fCount; ++i)
    if (TView* child = ChildView(*this, i)) child->MoveTo(child->fLocation);
  if (!(fLocation == location)) SetLocation(location);
}

void TView::MoveBy(Point16 delta) { MoveTo(Add(fLocation, delta)); }

void TView::SetSize(int16_t height, int16_t width) {
  if (height == fHeight && width == fWidth) return;
  if (fNativeWindow) NativeWindowBinding().ResizeWindow(fNativeWindow, height, width);
  fHeight = height;
  fWidth = width;
}

void TView::SetFrame(const Rect16& rect) {
  Point16 location{rect.top, rect.left};
  if (fSuperView) location = Subtract(location, fSuperView->GetGlobalLocation());
  SetSize(Clamp16(rect.bottom - rect.top), Clamp16(rect.right - rect.left));
  if (fAnchor == kAnchorCentre) location = Add(location, {int16_t(fHeight / 2), int16_t(fWidth / 2)});
  MoveTo(location);
}

bool TView::AddSubView(TView* view, bool keepLocation) {
  if (!view || !AppendChild(view)) return false;
  view->fSuperView = this;
  view->fInDialog = dynamic_cast<TDialog*>(GetRootView(this)) != nullptr ? 1 : 0;
  if (!keepLocation) view->fLocation = Subtract(view->fLocation, GetGlobalLocation());
  return true;
}

bool TView::SetFocus(bool on, bool searchChildren) {
  if (!CanTakeFocus()) {
    if (on && searchChildren) {
      for (long i = 0; i < fChildren.fCount; ++i)
        if (TView* child = ChildView(*this, i); child && child->SetFocus(true, true)) return true;
    }
    return false;
  }
  if ((fFocused != 0) == on) return true;
  TPortState state;
  FocusPort();
  if (on) {
    SetFocusedView(this);
    NativeWindowBinding().SetKeyboardFocus(fNativeWindow);
    if (fSuperView && !fFocused) fSuperView->ItemEvent(this, kItemGainedFocus, 0);
    FocusChanged(true);
    fFocused = 1;
  } else {
    // A view that gives up the focus is no longer the focused view.
    if (gFocusedView == this) gFocusedView = nullptr;
    if (fSuperView && fFocused) fSuperView->ItemEvent(this, kItemLostFocus, 0);
    FocusChanged(false);
    fFocused = 0;
  }
  Invalidate();
  return true;
}

void TView::CommitPendingEdit() {}
void TView::SetCanTakeFocus(bool flag) { fCanTakeFocus = flag ? 1 : 0; }

void TView::ItemEvent(TView* view, int16_t message, int32_t value) {
  if (fSuperView) fSuperView->ItemEvent(view, message, value);
}

void TView::GroupEvent(TView* view, int16_t message, int32_t value) {
  if (fSuperView) fSuperView->GroupEvent(view, message, value);
}

void TView::BeginClip() {
  Rect16 frame;
  GetFrame(frame);
  const Rect16 grown{Clamp16(frame.top - 3), Clamp16(frame.left - 3), Clamp16(frame.bottom + 3),
                     Clamp16(frame.right + 3)};
  if (fSavedClip) NativeWindowBinding().DisposeRegion(fSavedClip);
  fSavedClip = NativeWindowBinding().SaveClipAndClipTo(grown);
}

void TView::EndClip() {
  if (!fSavedClip) return;
  TNativeWindowBinding& binding = NativeWindowBinding();
  binding.SetPortOrigin(binding.GetCurrentPort(), 0, 0);
  binding.RestoreClip(fSavedClip);
  fSavedClip = nullptr;
}

void TView::DrawSelf() {}

void TView::SetVisible(bool visible) {
  if ((fVisible != 0) == visible) return;
  if (!visible) Invalidate();
  if (fNativeWindow) {
    fVisible = visible ? 1 : 0;
    NativeWindowBinding().ShowWindow(fNativeWindow, visible);
    return;
  }
  if (!visible && fFocused) SetFocus(false, false);
  fVisible = visible ? 1 : 0;
  if (visible) Invalidate();
}

void TView::SetLocation(Point16 location) {
  if (fNativeWindow) {
    Point16 position{0, 0};
    if (fSuperView && fAnchor != kAnchorWindow) {
      int v = fSuperView->GetGlobalLocation().v + location.v;
      int h = fSuperView->GetGlobalLocation().h + location.h;
      switch (fAnchor) {
        case kAnchorCentre: v -= fHeight / 2, h -= fWidth / 2; break;
        case kAnchorTopRight: h -= fWidth; break;
        case kAnchorBottomLeft: v -= fHeight; break;
        case kAnchorBottomRight: v -= fHeight, h -= fWidth; break;
        default: break;
      }
      position = {Clamp16(std::max(v, 0)), Clamp16(std::max(h, 0))};
    }
    TNativeWindowBinding& binding = NativeWindowBinding();
    binding.MoveWindow(fNativeWindow, position);
    if (TPort port = binding.PortOf(fNativeWindow)) {
      binding.SetCurrentPort(port);
      binding.SetPortOrigin(port, 0, 0);
    }
  }
  fLocation = location;
}

void TView::SetDisabled(bool disabled) {
  if ((fDisabled != 0) == disabled) return;
  fDisabled = disabled ? 1 : 0;
  TNativeWindowBinding& binding = NativeWindowBinding();
  if (fNativeWindow) {
    if (disabled && binding.GetKeyboardFocus() == fNativeWindow)
      binding.SetKeyboardFocus(NextVisibleTabItem(binding.DialogOf(fNativeWindow), fNativeWindow, false));
    binding.EnableWindow(fNativeWindow, !disabled);
  }
  Invalidate();
}

void TView::FocusChanged(bool) {}

void TView::DrawFocusFrame(bool on) {
  if (!fVisible) return;
  TViewColor erase{0xFFFF, 0xFFFF, 0xFFFF};
  if (!on && fSuperView) fSuperView->GetBackColor(erase);
  Rect16 rect;
  GetFocusRect(rect);
  NativeWindowBinding().FrameFocusRect(rect, on, erase);
}

bool TView::Click(Point16, uint16_t) { return false; }
bool TView::HandleKey(EventRecord&) { return false; }
void TView::DoubleClick(Point16, uint16_t) {}

// --- the rest ---

Point16 TView::GetGlobalLocation() const {
  Point16 sum = fLocation;
  for (const TView* v = fSuperView; v; v = v->fSuperView) sum = Add(sum, v->fLocation);
  return sum;
}

void TView::SetAnchor(int32_t kind) {
  const Point16 p = fSuperView ? fSuperView->GetGlobalLocation() : Point16{0, 0};
  Rect16 f;
  GetFrame(f);
  const int h = fHeight, w = fWidth;
  switch (kind) {
    case kAnchorCentre: fLocation = {Clamp16(f.top - p.v + h / 2), Clamp16(f.left - p.h + w / 2)}; break;
    case kAnchorTopLeft: fLocation = {Clamp16(f.top - p.v), Clamp16(f.left - p.h)}; break;
    case kAnchorTopRight: fLocation = {Clamp16(f.top - p.v), Clamp16(f.left - p.h + w)}; break;
    case kAnchorBottomLeft: fLocation = {Clamp16(f.bottom - p.v), Clamp16(f.left - p.h)}; break;
    case kAnchorBottomRight: fLocation = {Clamp16(f.bottom - p.v), Clamp16(f.right - p.h)}; break;
    default: fLocation = {f.top, f.left}; break;  // window coordinates
  }
  fAnchor = kind;
}

void TView::GetFocusRect(Rect16& out) const {
  TNativeWindowBinding& binding = NativeWindowBinding();
  Point16 sum{0, 0};
  for (const TView* v = this; v; v = v->fSuperView) {
    if (v->fNativeWindow && binding.PortOf(v->fNativeWindow)) break;
    sum = Add(sum, v->fLocation);
  }
  out = {sum.v, sum.h, Clamp16(sum.v + fHeight), Clamp16(sum.h + fWidth)};
}

void TView::FocusPort() const {
  if (TPort port = GetViewPort(this)) NativeWindowBinding().SetCurrentPort(port);
}

void TView::NotifyHelp() {
  TNotification notification(this, kInterestHelp, nullptr);
  Notify(notification);
}

void TView::FocusNotify(bool focused) {
  if (fSuperView && (fFocused != 0) != focused)
    fSuperView->ItemEvent(this, focused ? kItemGainedFocus : kItemLostFocus, 0);
  FocusChanged(focused);
  fFocused = focused ? 1 : 0;
}

// --- dialog items ---

void TDlgView::Draw() { TView::Draw(); }

bool TDlgView::PlaceItem(int16_t itemId, const Rect16& rect) {
  if (!fSuperView) return false;
  fPort = fSuperView->GetPort();
  fItemId = itemId;
  fHeight = Clamp16(rect.bottom - rect.top);
  fWidth = Clamp16(rect.right - rect.left);
  fLocation = Add(fLocation, {rect.top, rect.left});
  fKind = kViewDialogItem;
  return true;
}

bool TDlgView::RemoveAndDeleteSubView(TView*& view) {
  ClearFocusedView();
  if (view) {
    RemoveChild(view);
    delete view;
  }
  view = nullptr;
  return true;
}

TWindow::~TWindow() { UnregisterWindow(this); }

// --- free functions ---

TNativeWindow GetNativeWindow(const TView* view) {
  for (const TView* v = view; v; v = v->GetSuperView())
    if (v->GetOwnNativeWindow()) return v->GetOwnNativeWindow();
  return nullptr;
}

TNativeWindow GetParentNativeWindow(const TView* view) { return view ? GetNativeWindow(view->GetSuperView()) : nullptr; }

TPort GetViewPort(const TView* view) {
  TNativeWindowBinding& binding = NativeWindowBinding();
  for (const TView* v = view; v; v = v->GetSuperView())
    if (v->GetOwnNativeWindow())
      if (TPort port = binding.PortOf(v->GetOwnNativeWindow())) return port;
  return nullptr;
}

TView* GetRootView(TView* view) {
  if (!view) return nullptr;
  while (view->GetSuperView()) view = view->GetSuperView();
  return view;
}

TWindow* GetRootWindow(TView* view) { return dynamic_cast<TWindow*>(GetRootView(view)); }

bool SetItemHelp(TView* view, int16_t index, int16_t listId) {
  TWindow* window = GetRootWindow(view);
  if (!window) return false;
  view->fHelpListId = listId != 0 ? listId : window->GetWindowHelpListId();
  view->fHelpIndex = index;
  return window->AddInterest(view, kInterestHelp, nullptr);
}

bool SetItemHelpText(TView* view, const uint8_t* text, int16_t index) {
  TWindow* window = GetRootWindow(view);
  if (!window) return false;
  if (!view->fHelpText) {
    view->fHelpText = new (std::nothrow) uint8_t[256]();
    if (!view->fHelpText) SetMemErrorFlag();
  }
  if (view->fHelpText && text) std::memcpy(view->fHelpText, text, size_t(text[0]) + 1);
  view->fHelpIndex = index;
  const bool subscribed = window->AddInterest(view, kInterestHelp, nullptr);
  view->fHasHelpText = 1;
  return subscribed;
}

TNativeWindow NextVisibleTabItem(TNativeWindow dialog, TNativeWindow window, bool backwards) {
  TNativeWindowBinding& binding = NativeWindowBinding();
  TNativeWindow current = window;
  for (int invisible = 0;; ++invisible) {
    TNativeWindow next = binding.NextTabStop(dialog, current, backwards);
    if (!next || next == window) break;  // none, or once round
    if (invisible >= 500 || binding.IsWindowVisible(next)) return next;
    current = next;
  }
  return binding.NextTabStop(dialog, window, backwards);
}

void SetCursorById(int16_t id) { NativeWindowBinding().SetCursorById(id); }

TView* GetFocusedView() { return gFocusedView; }
int16_t GetFocusOwner() { return gFocusOwner; }

void SetFocusedView(TView* view) {
  if (gFocusedView && gFocusedView != view) {
    TView* previous = gFocusedView;
    gFocusedView = nullptr;
    previous->SetFocus(false, false);
  }
  gFocusedView = view;
  gFocusOwner = kFocusOwnerFramework;
}

void ClearFocusedView() {
  if (!gFocusedView) return;
  TView* previous = gFocusedView;
  gFocusedView = nullptr;
  previous->SetFocus(false, false);
}

int16_t SetFocusOwner(int16_t code) {
  if (code == kFocusOwnerFramework) return 0;
  int16_t result = 0;
  if (gFocusedView) {
    TView* previous = gFocusedView;
    gFocusedView = nullptr;
    result = previous->SetFocus(false, false) ? 1 : 0;
  }
  gFocusOwner = code;
  return result;
}

bool RegisterWindow(TWindow* window, TPort port, TNativeWindow nativeWindow) {
  if (!window || (!port && !nativeWindow)) return false;
  auto& records = Registry();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->window == window) return it->port == port;
    if ((port && it->port == port) || (nativeWindow && it->nativeWindow == nativeWindow)) return false;
  }
  try {
    records.push_back({window, port, nativeWindow});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool UnregisterWindow(TWindow* window) {
  if (!window) return false;
  auto& records = Registry();
  auto it = std::find_if(records.begin(), records.end(), [window](const TWindowRecord& r) { return r.window == window; });
  if (it == records.end()) return false;
  records.erase(it);
  return true;
}

int16_t IndexOfWindow(TWindow* window) {
  const auto& records = Registry();
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].window == window) return int16_t(i);
  return -1;
}

TWindow* FindWindowOfNativeWindow(TNativeWindow nativeWindow) {
  if (!nativeWindow) return nullptr;
  for (const auto& r : Registry())
    if (r.nativeWindow == nativeWindow) return r.window;
  return nullptr;
}

TWindow* FindWindowOfPort(TPort port) {
  if (!port) return nullptr;
  for (const auto& r : Registry())
    if (r.port == port) return r.window;
  return nullptr;
}

TPort FindPortOfWindow(TWindow* window) {
  for (const auto& r : Registry())
    if (r.window == window) return r.port;
  return nullptr;
}

// --- focus finder ---

TFocusFinder::TFocusFinder(TView* view) : TListIterator(static_cast<TObject*>(GetRootView(view)), true) {}

bool TFocusFinder::Visit(TObject* object) {
  TView* view = dynamic_cast<TView*>(object);
  if (!view || !view->CanTakeFocus()) return true;
  if (!fFirst) fFirst = view;
  fLast = view;
  if (!fFocused && view->IsFocused()) {
    fFocused = view;
    return !(fPrevious && fNext);
  }
  if (fFocused && !fNext) fNext = view;
  if (!fFocused) fPrevious = view;
  return !(fFocused && fNext && fPrevious);
}
