#include "foundation/views/ListBase.h"

#include "foundation/platform/ResourceFiles.h"
#include "host/system/SystemLocale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The most characters a row text or the search key holds.
constexpr size_t kMaxRowText = 255;
constexpr size_t kMaxSearchKey = 31;
constexpr size_t kMaxEllipsis = 7;

// A length-prefixed text as a C string of at most `limit` characters.
std::string CText(const uint8_t* text, size_t limit) {
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text + 1), std::min<size_t>(text[0], limit));
}

TNativeWindowBinding& B() { return NativeWindowBinding(); }

// The ellipsis from its string resource, nothing when it is missing.
std::string Ellipsis() {
  Handle h = GetStringResource(kEllipsisStringId);
  if (!h || !*h) return {};
  const long size = GetResourceByteSize(h);
  const auto* p = reinterpret_cast<const unsigned char*>(*h);
  // The length byte never reaches beyond the resource's own bytes.
  const long length = size > 0 ? std::min<long>(p[0], size - 1) : 0;
  return std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(size_t(length), kMaxEllipsis));
}

// Saves the port's text state and paints a row's background; the text
// state comes back when it ends.
class TListItemDrawState {
 public:
  TListItemDrawState(const Rect16& rect, bool selected) {
    B().SaveTextState();
    B().PaintListRowBackground(rect, selected);
  }
  ~TListItemDrawState() { B().RestoreTextState(); }
  TListItemDrawState(const TListItemDrawState&) = delete;
  TListItemDrawState& operator=(const TListItemDrawState&) = delete;
};

}  // namespace

TListBase::TListBase() { SetKind(kViewList); }

TListBase::~TListBase() {
  fLinkedView = nullptr;
  // The native list goes first, so that it never reaches a view that is gone.
  if (fNativeWindow) B().DestroyControl(fNativeWindow);
  SetNativeWindow(nullptr);
}

void TListBase::Activate(bool active) { ActivateHook(active); }

void TListBase::SetSize(int16_t height, int16_t width) {
  if (IsVisible()) Invalidate();
  fHeight = height;
  fWidth = width;
  fInner.right = int16_t(fInner.left + width - B().VerticalScrollBarWidth() - 1);
  fInner.bottom = int16_t(fInner.top + height - 2);
  fRowWidth = int16_t(fInner.right - fInner.left);
  if (fNativeWindow) B().ResizeWindow(fNativeWindow, height, width);
}

bool TListBase::PlaceList(int16_t itemId, const Rect16& rect, int16_t rowHeight, bool keepInsertionOrder,
                          bool multiple) {
  fKeepInsertionOrder = keepInsertionOrder ? 1 : 0;
  fMultipleSelection = multiple ? 1 : 0;
  if (!PlaceItem(itemId, rect)) return false;
  SetKind(kViewList);
  SetCanTakeFocus(true);
  fInner = Rect16{1, 1, int16_t(rect.bottom - rect.top - 1),
                  int16_t(rect.right - rect.left - 1 - B().VerticalScrollBarWidth())};
  fRowHeight = rowHeight > 0 ? rowHeight : 1;
  fRowWidth = int16_t(fInner.right - fInner.left);
  Rect16 frame = rect;
  const TNativeWindow list = B().CreateListBox(GetParentNativeWindow(this), frame, this, IsSorted(), multiple);
  if (!list) return false;
  SetNativeWindow(list);
  SetFrame(frame);
  return true;
}

// --- queries and changes ---

int16_t TListBase::GetRowCount() const {
  return fNativeWindow ? int16_t(std::clamp(B().ListRowCount(fNativeWindow), 0, 32767)) : 0;
}

int16_t TListBase::GetSelectedRow() const {
  if (!fNativeWindow) return -1;
  if (!fMultipleSelection) return int16_t(B().ListSelection(fNativeWindow));
  const int16_t count = GetRowCount();
  for (int16_t row = 0; row < count; ++row)
    if (B().IsListRowSelected(fNativeWindow, row)) return row;
  return -1;
}

int16_t TListBase::HasSelection() const {
  if (!fNativeWindow) return 0;
  if (!fMultipleSelection) return B().ListSelection(fNativeWindow) >= 0 ? 1 : 0;
  int16_t selected = 0;
  const int16_t count = GetRowCount();
  for (int16_t row = 0; row < count; ++row) selected += B().IsListRowSelected(fNativeWindow, row) ? 1 : 0;
  return selected;
}

bool TListBase::IsRowSelected(int16_t row) const {
  return fNativeWindow && IsValidRow(row) && B().IsListRowSelected(fNativeWindow, row);
}

void TListBase::SelectRow(int16_t row) {
  if (!fNativeWindow) return;
  if (fMultipleSelection) {
    DeselectAll();
    B().SetListRowSelected(fNativeWindow, row, true);
  } else {
    B().SetListSelection(fNativeWindow, row);
  }
  SelectionChanged();
}

void TListBase::SetRowSelected(int16_t row, bool selected) {
  if (!fNativeWindow) return;
  if (fMultipleSelection) {
    B().SetListRowSelected(fNativeWindow, row, selected);
  } else if (selected) {
    B().SetListSelection(fNativeWindow, row);
  } else if (B().ListSelection(fNativeWindow) == row) {
    B().SetListSelection(fNativeWindow, -1);
  }
  SelectionChanged();
}

void TListBase::DeselectAll() {
  if (!fNativeWindow) return;
  if (fMultipleSelection) {
    const int16_t count = GetRowCount();
    for (int16_t row = 0; row < count; ++row) B().SetListRowSelected(fNativeWindow, row, false);
  } else {
    B().SetListSelection(fNativeWindow, -1);
  }
  SelectionChanged();
}

int16_t TListBase::GetTopRow() const { return fNativeWindow ? int16_t(B().ListTopRow(fNativeWindow)) : -1; }

void TListBase::ScrollToRow(int16_t row) {
  if (!fNativeWindow) return;
  const int16_t count = GetRowCount();
  if (count == 0) return;
  B().SetListTopRow(fNativeWindow, std::clamp<int>(row, 0, count - 1));
}

void TListBase::GetRowRect(int16_t row, Rect16& out) const {
  out = Rect16{};
  if (fNativeWindow && IsValidRow(row) && !B().ListRowRect(fNativeWindow, row, out)) out = Rect16{};
}

void TListBase::InvalidateRow(int16_t row) {
  Rect16 rect;
  GetRowRect(row, rect);
  if (fNativeWindow && IsValidRow(row)) B().InvalidateListRect(fNativeWindow, rect);
}

int16_t TListBase::AddRow(const uint8_t* text, int16_t placement) {
  if (!fNativeWindow) return -1;
  int at = 0;
  switch (placement) {
    case kListAddSorted: at = -1; break;
    case kListAddFirst: at = 0; break;
    case kListAddLast: at = GetRowCount(); break;
    default: return -1;
  }
  return int16_t(B().ListInsertRow(fNativeWindow, at, CText(text, kMaxRowText).c_str()));
}

int16_t TListBase::InsertRow(const uint8_t* text, int16_t row) {
  if (!fNativeWindow) return -1;
  const int at = std::clamp<int>(row, 0, GetRowCount());
  return int16_t(B().ListInsertRow(fNativeWindow, at, CText(text, kMaxRowText).c_str()));
}

void TListBase::ReplaceRowText(TNativeWindow list, int16_t row, const uint8_t* text) {
  if (!list || row < 0 || row >= B().ListRowCount(list)) return;
  const intptr_t data = B().ListRowData(list, row);
  B().ListDeleteRow(list, row);
  const int at = B().ListInsertRow(list, row, CText(text, kMaxRowText).c_str());
  if (at >= 0) B().SetListRowData(list, at, data);
}

void TListBase::HitTestRow(TNativeWindow list, Point16 point, int16_t& row, Point16& offset) const {
  row = -1;
  offset = point;
  if (!list) return;
  row = int16_t(B().ListRowFromPoint(list, point));
  Rect16 rect;
  if (row >= 0 && B().ListRowRect(list, row, rect))
    offset = Point16{int16_t(point.v - rect.top), int16_t(point.h - rect.left)};
}

void TListBase::GetRowSize(int16_t& width, int16_t& height) const {
  width = fRowWidth;
  height = fRowHeight;
}

void TListBase::DeleteAllRows() {
  if (!fNativeWindow) return;
  TListRedrawOff off(this);
  for (int16_t row = int16_t(GetRowCount() - 1); row >= 0; --row) RemoveRowAt(row);
}

bool TListBase::RebuildList() {
  TListRedrawOff off(this);
  const bool refilled = RefillRows();
  if (refilled && HasSelection() == 0) SelectFirstRow();
  return refilled;
}

void TListBase::SelectFirstRow() { SelectRow(0); }

void TListBase::DrawColumnLines(int16_t xOrigin, int16_t count, const int16_t* offsets) {
  if (!fNativeWindow || !offsets || count <= 0) return;
  std::vector<int16_t> xs(offsets, offsets + count);
  for (int16_t& x : xs) x = int16_t(xOrigin + x);
  const int16_t innerHeight = int16_t(fInner.bottom - fInner.top);
  B().DrawVerticalLines(fNativeWindow, xs.data(), count, innerHeight, int16_t(innerHeight - 2), fRowWidth);
}

bool TListBase::FindKeyRow(int16_t& row) {
  row = -1;
  if (!fNativeWindow) return false;
  row = int16_t(B().ListFindExact(fNativeWindow, CText(fSearchKey, kMaxSearchKey).c_str()));
  return row >= 0;
}

void TListBase::SetSearchKey(const uint8_t* key) {
  const std::string text = CText(key, kMaxSearchKey);
  fSearchKey[0] = uint8_t(text.size());
  std::memcpy(fSearchKey + 1, text.data(), text.size());
}

// --- drawing ---

void TListBase::DrawRow(int16_t row, const Rect16& rect, bool selected) {
  TListItemDrawState state(rect, selected);
  uint8_t text[256] = {};
  GetRowText(row, text);
  DrawListCellText(text, rect, kListCellPlain, 0);
}

TFittedText FitTextToWidth(const std::string& text, int width, const std::string& ellipsis,
                           const std::function<int(const std::string&, bool)>& measure,
                           const std::function<bool(unsigned char)>& isLeadByte) {
  TFittedText fitted{text, false};
  if (measure(text, false) <= width) return fitted;
  fitted.condensed = true;
  if (measure(text, true) <= width) return fitted;
  std::string cut = text;
  while (!cut.empty() && measure(cut + ellipsis, true) > width) {
    cut.pop_back();
    // A lead byte left at the end would start half a character.
    if (!cut.empty() && isLeadByte(static_cast<unsigned char>(cut.back()))) {
      // The byte is a lead byte only when it does not end a double-byte pair.
      size_t i = 0;
      while (i + 1 < cut.size()) i += isLeadByte(static_cast<unsigned char>(cut[i])) ? 2 : 1;
      if (i == cut.size() - 1) cut.pop_back();
    }
  }
  fitted.text = cut + ellipsis;
  return fitted;
}

void DrawTextClipped(const uint8_t* text, int16_t left, int16_t right, int16_t baseline) {
  TNativeWindowBinding& b = B();
  if (b.ClipEndsAbove(baseline)) return;
  const auto measure = [&b](const std::string& s, bool condensed) {
    b.SetTextCondensed(condensed);
    return b.TextWidth(s.c_str());
  };
  const TFittedText fitted = FitTextToWidth(
      CText(text, kMaxRowText), right - left, Ellipsis(), measure,
      [](unsigned char c) { return AnsiCodePageHasLeadBytes() && IsAnsiLeadByte(c); });
  b.SetTextCondensed(fitted.condensed);
  b.DrawTextAt(fitted.text.c_str(), Point16{baseline, left});
  b.SetTextCondensed(false);
}

void DrawListCellText(const uint8_t* text, const Rect16& rect, int16_t style, int16_t indent) {
  Rect16 r = rect;
  r.left = int16_t(r.left + indent);
  TNativeWindowBinding& b = B();
  if (style >= kListCellPlain && style <= kListCellSecondItalic) {
    b.SaveTextState();
    b.SetListFont(style == kListCellItalic || style == kListCellSecondItalic);
    DrawTextClipped(text, int16_t(r.left + 2), r.right, int16_t((r.top + r.bottom) / 2 + 4));
    b.RestoreTextState();
  } else {
    b.DrawTextAt(CText(text, kMaxRowText).c_str(), Point16{r.bottom, r.left});
  }
}

// --- mouse and keys ---

void TListBase::ReportHit(TView* view) {
  auto* list = static_cast<TListBase*>(view);
  if (GetSuperView()) GetSuperView()->ItemEvent(view, kItemHit, list->GetItemId());
}

bool TListBase::Click(Point16 point, uint16_t modifiers) {
  TPortState saved;
  B().SetCurrentPort(B().PortOf(fNativeWindow));
  int16_t row = -1;
  Point16 offset;
  HitTestRow(fNativeWindow, point, row, offset);
  RowClicked(row, offset, modifiers);
  B().SetCurrentPort(B().PortOf(fNativeWindow));
  if (fLinkedView) ReportHit(fLinkedView);
  return true;
}

void TListBase::DoubleClick(Point16 point, uint16_t) {
  TPortState saved;
  B().SetCurrentPort(B().PortOf(fNativeWindow));
  int16_t row = -1;
  Point16 offset;
  HitTestRow(fNativeWindow, point, row, offset);
  RowDoubleClicked(row, offset);
  B().SetCurrentPort(B().PortOf(fNativeWindow));
  if (row >= 0) {
    SelectionChanged();
    ReportHit(this);
  }
  if (fLinkedView) ReportHit(fLinkedView);
}

bool TListBase::HandleKey(EventRecord&) {
  SelectionChanged();
  if (GetSuperView() && IsVisible() && !IsDisabled()) ReportHit(this);
  // The key goes on to the native list.
  return false;
}

// --- redrawing ---

TListRedrawOff::TListRedrawOff(TListBase* list) : fList(list) {
  if (fList && fList->GetOwnNativeWindow()) B().SetListRedraw(fList->GetOwnNativeWindow(), false);
}

TListRedrawOff::~TListRedrawOff() {
  if (!fList || !fList->GetOwnNativeWindow()) return;
  B().SetListRedraw(fList->GetOwnNativeWindow(), true);
  B().InvalidateWindow(fList->GetOwnNativeWindow());
}

TListUpdateLock::TListUpdateLock(TListBase* list) : fList(list) {
  if (fList && fList->GetOwnNativeWindow()) B().LockWindowUpdates(fList->GetOwnNativeWindow(), true);
}

TListUpdateLock::~TListUpdateLock() {
  if (!fList || !fList->GetOwnNativeWindow()) return;
  B().LockWindowUpdates(fList->GetOwnNativeWindow(), false);
  B().InvalidateWindow(fList->GetOwnNativeWindow());
}
