#include "foundation/views/ButtonGroup.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/views/NativeWindowBinding.h"

#include <algorithm>
#include <new>

TDlgView* TButtonGroup::GetButton(int16_t index) const {
  if (index < 0 || index >= CountButtons()) return nullptr;
  return fButtons[size_t(index)].view;
}

int16_t TButtonGroup::IndexOf(const TView* view) const {
  for (size_t i = 0; i < fButtons.size(); ++i)
    if (fButtons[i].view == view) return static_cast<int16_t>(i);
  return -1;
}

Point16 TButtonGroup::CellOrigin(int16_t index) const {
  const int stepH = fCellWidth - 1, stepV = fCellHeight - 1;
  if (fSeveralRows && fColumns > 0)
    return {int16_t(index / fColumns * stepV), int16_t(index % fColumns * stepH)};
  return {0, int16_t(index * stepH)};
}

bool TButtonGroup::SetCellSize(int16_t cellWidth, int16_t cellHeight) {
  // Cells overlap by one pixel, so a cell of 1 pixel would advance by none.
  if (cellWidth < 2 || cellHeight < 2) return false;
  const int columns = (GetWidth() - 1) / (cellWidth - 1);
  if (columns < 1) return false;
  fCellWidth = cellWidth;
  fCellHeight = cellHeight;
  fColumns = static_cast<int16_t>(columns);
  fSeveralRows = (GetHeight() - 1) / (cellHeight - 1) > 1 ? 1 : 0;
  return true;
}

bool TButtonGroup::PlaceButtonGroup(int16_t itemId, const Rect16& rect, int16_t cellWidth, int16_t cellHeight,
                                    uint8_t flag) {
  fFlag = flag;
  return PlaceItem(itemId, rect) && SetCellSize(cellWidth, cellHeight);
}

bool TButtonGroup::AddButton(TDlgView* view, bool managed) {
  if (fCellWidth < 2 || fCellHeight < 2) return false;
  const int16_t index = CountButtons();
  const Point16 origin = CellOrigin(index);
  int width = GetWidth(), height = GetHeight();
  if (width < origin.h + fCellWidth) {
    width = origin.h + fCellWidth;
    if (!fSeveralRows) fColumns = static_cast<int16_t>((width - 1) / (fCellWidth - 1));
  }
  height = std::max(height, origin.v + fCellHeight);
  SetSize(static_cast<int16_t>(height), static_cast<int16_t>(width));
  if (!AddSubView(view, true)) return false;
  if (managed) {
    view->MoveTo(origin);
    view->SetSize(fCellHeight, fCellWidth);
  }
  fButtons.push_back({view, managed});
  return true;
}

bool TButtonGroup::SetButtonAt(int16_t index, TDlgView* view, bool managed) {
  if (index < 0 || index >= CountButtons()) return false;
  Entry& entry = fButtons[size_t(index)];
  if (entry.view) {
    if (entry.managed) {
      TView* old = entry.view;
      RemoveAndDeleteSubView(old);
    } else {
      RemoveChild(entry.view);
    }
    entry.view = nullptr;
  }
  if (!AddSubView(view, true)) return false;
  view->MoveTo(CellOrigin(index));
  view->SetSize(fCellHeight, fCellWidth);
  entry = {view, managed};
  view->Draw();
  return true;
}

bool TButtonGroup::SetButtonHelp(int16_t index, int16_t itemId, int16_t listId) {
  TDlgView* button = GetButton(index);
  return button && SetItemHelp(button, itemId, listId);
}

void TButtonGroup::SetGroupTabStops() {
  if (fButtons.empty()) return;
  NativeWindowBinding().SetGroupAndTabStop(fButtons.front().view ? fButtons.front().view->GetOwnNativeWindow() : nullptr,
                                           fButtons.back().view ? fButtons.back().view->GetOwnNativeWindow() : nullptr);
}

void TButtonGroup::ItemEvent(TView* view, int16_t message, int32_t value) {
  TView* parent = GetSuperView();
  if (!parent) return;
  if (message != kItemHit) {
    parent->ItemEvent(view, message, value);
    return;
  }
  for (size_t i = 0; i < fButtons.size(); ++i)
    if (fButtons[i].view == view) parent->ItemEvent(this, kItemGroupHit, GroupHitValue(static_cast<int16_t>(i)));
}

bool TRadioGroup::SelectButton(int16_t index) {
  TDlgView* button = GetButton(index);
  if (!button) return false;
  if (auto* previous = dynamic_cast<T3StateButton*>(GetButton(fSelected))) previous->SetValue(0);
  fSelected = index;
  if (auto* selected = dynamic_cast<T3StateButton*>(button)) selected->SetValue(1);
  return true;
}

void TRadioGroup::ItemEvent(TView* view, int16_t message, int32_t value) {
  const int16_t index = IndexOf(view);
  if (message != kItemHit || index < 0 || !GetSuperView()) {
    TButtonGroup::ItemEvent(view, message, value);
    return;
  }
  SelectButton(index);
  GetSuperView()->ItemEvent(this, kItemGroupHit, GroupHitValue(index));
}

void TRadioGroup::GroupEvent(TView* view, int16_t message, int32_t value) {
  const int16_t index = IndexOf(view);
  if (message != kItemDoubleClick || index < 0 || !GetSuperView()) {
    TButtonGroup::GroupEvent(view, message, value);
    return;
  }
  SelectButton(index);
  GetSuperView()->GroupEvent(this, kItemGroupHit, GroupHitValue(index));
}

void SetButtonValue(T3StateButton* button, bool on) {
  if (button) button->SetValue(on ? 1 : 0);
}

bool TMacRadioGroup::AddRadioButton(const unsigned char* title, int16_t itemId, const TEditTextStyle&) {
  auto* button = new (std::nothrow) TMacRadioButton;
  if (!button) {
    SetMemErrorFlag();
    return false;
  }
  if (!AddButton(button, true)) {
    delete button;
    return false;
  }
  // The cell in window coordinates, where the native button goes; a button
  // that cannot be placed stays in its cell and goes with the group.
  Rect16 cell;
  button->GetFrame(cell);
  if (!button->PlaceRadioButton(itemId, cell, title, false)) return false;
  button->SetValue(CountButtons() - 1 == fSelected ? 1 : 0);
  return true;
}
