// Button groups lay out buttons in a grid of equal cells that overlap by one
// pixel and report a hit on any of them to their parent as one item message
// carrying the button's index. A radio group keeps exactly one button on.
#pragma once

#include "foundation/views/Button.h"
#include "foundation/views/EditText.h"

#include <cstdint>
#include <vector>

class TButtonGroup : public TDlgView {
 public:
  TButtonGroup() = default;

  void ItemEvent(TView* view, int16_t message, int32_t value) override;
  bool Click(Point16 point, uint16_t modifiers) override = 0;

  // Grows the group by one cell and adds the view there; a managed view is
  // placed and sized in its cell and deleted with the group.
  virtual bool AddButton(TDlgView* view, bool managed);
  // Replaces the button at an index (deleting the old one when managed).
  virtual bool SetButtonAt(int16_t index, TDlgView* view, bool managed);

  // Stores the flag, places the item and sets the cell size.
  bool PlaceButtonGroup(int16_t itemId, const Rect16& rect, int16_t cellWidth, int16_t cellHeight, uint8_t flag);
  // False for cells below 2 x 2 pixels (their overlap leaves no room) and
  // when the group is too narrow for one column.
  bool SetCellSize(int16_t cellWidth, int16_t cellHeight);
  // Registers help for the button at the index.
  bool SetButtonHelp(int16_t index, int16_t itemId, int16_t listId);
  // The first button's window starts the Tab group; the last is a tab stop.
  void SetGroupTabStops();

  int16_t CountButtons() const { return static_cast<int16_t>(fButtons.size()); }
  TDlgView* GetButton(int16_t index) const;
  int16_t GetColumns() const { return fColumns; }
  bool HasSeveralRows() const { return fSeveralRows != 0; }
  // The origin of cell i relative to the group (vertical first).
  Point16 CellOrigin(int16_t index) const;

 protected:
  struct Entry {
    TDlgView* view = nullptr;
    bool managed = false;
  };
  // The index of the entry holding the view; -1 for none.
  int16_t IndexOf(const TView* view) const;
  int32_t GroupHitValue(int16_t index) const { return (int32_t(index) << 16) | uint16_t(GetItemId()); }

  std::vector<Entry> fButtons;
  int16_t fCellHeight = 0;
  int16_t fCellWidth = 0;
  int16_t fColumns = 0;
  uint8_t fSeveralRows = 0;
  uint8_t fFlag = 0;
};

class TRadioGroup : public TButtonGroup {
 public:
  TRadioGroup() = default;
  void ItemEvent(TView* view, int16_t message, int32_t value) override;
  void GroupEvent(TView* view, int16_t message, int32_t value) override;
  bool Click(Point16 /*point*/, uint16_t /*modifiers*/) override { return false; }

  // Turns the previous button off and the one at the index on; false for an
  // index outside the entries or one without a button.
  bool SelectButton(int16_t index);
  int16_t GetSelected() const { return fSelected; }

 protected:
  int16_t fSelected = 0;
};

class TIconRadioGroup : public TRadioGroup {};

// The radio group of dialogs built from item lists: native radio buttons, one a cell.
class TMacRadioGroup : public TRadioGroup {
 public:
  // Adds a native radio button with the title in the next cell (managed),
  // with the item's help, on when its index is the selected one. The text
  // style is the native button's own. False when it cannot be made or placed.
  bool AddRadioButton(const unsigned char* title, int16_t itemId, const TEditTextStyle& style);
};

// Sets the button's value to (on != 0).
void SetButtonValue(T3StateButton* button, bool on);
