// The framework's list view: a scrolling column of text rows shown in an
// owner-drawn native list box. It keeps the geometry of its rows and the
// single or multiple selection, and draws every row itself, shortening texts
// that do not fit with an ellipsis. What a row holds is left to typed lists
// derived from it, which supply the row texts, delete rows and compare rows.
//
// Every query and change goes to the native list through the installed
// binding; without a native window they do nothing and answer their default.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>
#include <functional>
#include <string>

// Where AddRow puts a row.
enum : int16_t {
  kListAddSorted = 0,  // in sorted order when the list is sorted, else at the end
  kListAddFirst = 1,
  kListAddLast = 2,
};

// Styles of DrawListCellText: 1 and 2 the first list font, 3 and 4 the
// second, always in size 9; 2 and 4 italic. Others draw in the port's font.
enum : int16_t {
  kListCellPlain = 1,
  kListCellItalic = 2,
  kListCellSecondPlain = 3,
  kListCellSecondItalic = 4,
};

// The string resource holding the ellipsis that ends a shortened text.
constexpr int16_t kEllipsisStringId = 128;

class TListBase : public TDlgView {
 public:
  TListBase();
  ~TListBase() override;

  void Activate(bool active) override;
  void SetSize(int16_t height, int16_t width) override;
  bool Click(Point16 point, uint16_t modifiers) override;
  bool HandleKey(EventRecord& event) override;
  void DoubleClick(Point16 point, uint16_t modifiers) override;

  // --- the list's own operations, in their order ---
  // The row's text, length-prefixed (up to 255 characters).
  virtual void GetRowText(int16_t row, uint8_t* text) = 0;
  virtual void RemoveRow(int16_t row) = 0;
  virtual void RemoveRowAt(int16_t row) = 0;
  virtual void SelectFirstRow();
  virtual void SelectionChanged() {}
  // Frees the row's data and deletes the native row.
  virtual void DeleteRow(int16_t row) = 0;
  virtual void ActivateHook(bool /*active*/) {}
  // The typed lists rebuild their rows; the answer says whether to select
  // the first row when nothing is selected afterwards.
  virtual bool RefillRows() { return true; }
  virtual void DrawRow(int16_t row, const Rect16& rect, bool selected);
  virtual void RowDoubleClicked(int16_t /*row*/, Point16 /*offset*/) {}
  virtual void RowClicked(int16_t /*row*/, Point16 /*offset*/, uint16_t /*modifiers*/) {}
  // Looks the search key up exactly (ignoring case); false when no row has it.
  virtual bool FindKeyRow(int16_t& row);
  // Orders two rows' data: negative, 0 or positive.
  virtual int CompareRows(intptr_t first, intptr_t second) = 0;

  // --- creation ---
  // Places the item, computes the inner rectangle and the row size, and
  // makes the native list box (sorted unless the insertion order is kept).
  // A row height below 1 becomes 1. True when the native list exists.
  bool PlaceList(int16_t itemId, const Rect16& rect, int16_t rowHeight, bool keepInsertionOrder, bool multiple);

  // --- queries and changes of the native list ---
  int16_t GetRowCount() const;
  bool IsValidRow(int16_t row) const { return row >= 0 && row < GetRowCount(); }
  // The selected row; with multiple selection the first one. -1 when none.
  int16_t GetSelectedRow() const;
  // The number of selected rows (single selection: 0 or 1).
  int16_t HasSelection() const;
  bool IsRowSelected(int16_t row) const;
  void SelectRow(int16_t row);
  void SetRowSelected(int16_t row, bool selected);
  void DeselectAll();
  int16_t GetTopRow() const;
  // Makes the row the first visible one, clamped to the rows there are.
  void ScrollToRow(int16_t row);
  // A zero rectangle for rows that do not exist.
  void GetRowRect(int16_t row, Rect16& out) const;
  void InvalidateRow(int16_t row);
  // Texts are length-prefixed; the answer is the new row, -1 when refused.
  int16_t AddRow(const uint8_t* text, int16_t placement);
  int16_t InsertRow(const uint8_t* text, int16_t row);
  // Puts a new text in the row, keeping its place and its row data.
  void ReplaceRowText(TNativeWindow list, int16_t row, const uint8_t* text);
  // The row under a point of the list (-1 when none) and the point's offset
  // from that row's top-left corner.
  void HitTestRow(TNativeWindow list, Point16 point, int16_t& row, Point16& offset) const;
  void GetRowSize(int16_t& width, int16_t& height) const;
  void DeleteAllRows();
  bool RebuildList();
  void DrawColumnLines(int16_t xOrigin, int16_t count, const int16_t* offsets);

  // The text FindKeyRow looks for (at most 31 characters), and the list
  // whose hits the parent hears together with this one's.
  void SetSearchKey(const uint8_t* key);
  void SetLinkedView(TListBase* view) { fLinkedView = view; }
  TListBase* GetLinkedView() const { return fLinkedView; }
  bool IsMultipleSelection() const { return fMultipleSelection != 0; }
  bool IsSorted() const { return fKeepInsertionOrder == 0; }
  const Rect16& GetInnerRect() const { return fInner; }

 protected:
  // Tells the parent of a hit on a view (item message 4).
  void ReportHit(TView* view);

  Rect16 fInner;
  int16_t fRowHeight = 1;
  int16_t fRowWidth = 0;
  int32_t fKeepInsertionOrder = 0;
  uint8_t fMultipleSelection = 0;
  uint8_t fSearchKey[32] = {};
  TListBase* fLinkedView = nullptr;
};

// A text fitted into a width: first condensed, then cut from the end (never
// inside a double-byte character) until it fits with the ellipsis appended.
struct TFittedText {
  std::string text;
  bool condensed = false;
};
// measure answers a text's width, condensed or not; isLeadByte tells the
// first bytes of double-byte characters.
TFittedText FitTextToWidth(const std::string& text, int width, const std::string& ellipsis,
                           const std::function<int(const std::string&, bool)>& measure,
                           const std::function<bool(unsigned char)>& isLeadByte);

// Draws a text into a width in the current port, shortened as
// FitTextToWidth does, the baseline at v; nothing when the port's clip ends
// above the baseline.
void DrawTextClipped(const uint8_t* text, int16_t left, int16_t right, int16_t baseline);
// Draws a list cell's text (length-prefixed) in a style, indented.
void DrawListCellText(const uint8_t* text, const Rect16& rect, int16_t style, int16_t indent);

// Turns a list's redrawing off while it lives; then on, with the whole list
// invalidated.
class TListRedrawOff {
 public:
  explicit TListRedrawOff(TListBase* list);
  ~TListRedrawOff();
  TListRedrawOff(const TListRedrawOff&) = delete;
  TListRedrawOff& operator=(const TListRedrawOff&) = delete;

 private:
  TListBase* fList;
};

// Locks window updates of the list while it lives; unlocking invalidates it.
class TListUpdateLock {
 public:
  explicit TListUpdateLock(TListBase* list);
  ~TListUpdateLock();
  TListUpdateLock(const TListUpdateLock&) = delete;
  TListUpdateLock& operator=(const TListUpdateLock&) = delete;

 private:
  TListBase* fList;
};
