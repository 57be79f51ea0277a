// Pop-up menus of dialogs: a native combo box wrapped as a dialog view, with
// items numbered from 1. A list pop-up shows one of its items; an editable
// one also takes typed text. A change of the selection by the user reaches
// the parent as item message 6 with the selection in the high 16 bits and
// the pop-up's id in the low 16 bits. Pop-ups are filled from a menu
// resource (its item names) or, for menu 730, with the installed fonts.
#pragma once

#include "foundation/views/View.h"
#include "host/toolbox/ToolboxDialogs.h"

#include <cstdint>
#include <string>
#include <vector>

// The menu whose pop-ups list the installed fonts instead of its items.
constexpr int16_t kFontMenuId = 730;
// Pop-up kinds.
enum : int16_t { kPopUpList = 0, kPopUpEditable = 1 };

// The selection logic of a pop-up, without any native control.
class TGenericPopUp : public TDlgView {
 public:
  // Nothing when already selected; 0 clears the selection without showing
  // it; an item that does not exist is ignored.
  virtual void SetSelectedItem(int16_t item);
  // A different, existing item: the hook first, then it is stored.
  virtual void SelectItem(int16_t item);
  virtual int16_t GetItemCount() = 0;
  virtual bool IsValidItem(int16_t item) { return item >= 1 && item <= GetItemCount(); }
  // The user chose another item.
  virtual void ItemSelected() {}
  // Shows the selection in the control.
  virtual void UpdateSelection() = 0;
  virtual void SelectItemHook(int16_t item) = 0;

  int16_t GetSelectedItem() const { return fSelected; }
  int16_t GetPopUpId() const { return fPopUpId; }

 protected:
  int16_t fSelected = 0;
  int16_t fPopUpId = 0;
  int16_t fState = 0;
};

class TPopUp : public TGenericPopUp {
 public:
  TPopUp() = default;
  // The native combo box goes first.
  ~TPopUp() override;

  int16_t GetItemCount() override;
  void UpdateSelection() override;
  void SelectItemHook(int16_t) override {}
  // Editable: the typed text; a list: selects the item of that text (false
  // when none has it).
  virtual bool SetText(ConstStr255Param text);
  // Editable: the typed text; a list: the selected item's text, or empty.
  virtual void GetText(Str255 out);
  // The first item whose text equals the text, ignoring case.
  virtual bool FindItem(ConstStr255Param text, int16_t& index);
  virtual void ResetState() { fState = 0; }
  // Inside the frame of a visible, enabled pop-up: takes the control's
  // selection and tells the parent when it changed; true whenever inside.
  bool Click(Point16 point, uint16_t modifiers) override;

  // Before item `index` (1-based); past the end appends, 0 or below inserts at the top.
  void InsertItem(int16_t index, ConstStr255Param text);
  void AppendItem(ConstStr255Param text) { InsertItem(0x7FFF, text); }
  // Deleting the selected item selects the item that takes its place.
  void DeleteItem(int16_t index);
  void DeleteAllItems();
  void GetItemText(int16_t index, Str255 out);

  // Placement 0 anchors the pop-up at its top-left corner, 1 at its centre,
  // others at its top-right corner. The combo box lies inside the frame
  // less one pixel and lists the items of menu `menuId` (the fonts for
  // menu 730). The pop-up joins the owner when it has no parent yet. False
  // when it cannot be placed, the menu is missing or the control cannot be made.
  bool CreatePopUp(TView* owner, int16_t itemId, const Rect16& frame, const Rect16& titleFrame, int16_t menuId,
                   int16_t placement, int32_t fontReference, int16_t kind, int16_t textLimit);
  // The same on the rectangles of two items of a toolbox dialog (no title
  // frame when titleItem is 0 or below).
  bool CreatePopUpFromDialogItems(TView* owner, DialogPtr dialog, int16_t item, int16_t titleItem, int16_t menuId,
                                  int16_t placement, int32_t fontReference, int16_t kind, int16_t textLimit);

  bool IsEditable() const { return fPopUpKind == kPopUpEditable; }
  const Rect16& GetTitleFrame() const { return fTitleFrame; }

 protected:
  // Redraws after a change of the list.
  void ListChanged();

  int16_t fPopUpKind = kPopUpList;
  Rect16 fTitleFrame;
  int32_t fFontReference[2] = {0, 0};
};

// A pop-up kept in a table by its id (4100 to 4299), so that the dialog can
// find it again; it remembers the menu it was filled from.
class TDuplicatePopUpMixin : public TPopUp {
 public:
  ~TDuplicatePopUpMixin() override;
  bool Create(TView* owner, int16_t itemId, const Rect16& frame, const Rect16& titleFrame, int16_t menuId,
              int16_t placement, int32_t fontReference, int16_t kind, int16_t textLimit);
  int16_t GetMenuId() const { return fMenuId; }

 protected:
  int16_t fMenuId = 0;
};

class TDuplicatePopUp : public TDuplicatePopUpMixin {};

// The pop-up listed under an id of 4100 to 4299; null when none.
TDuplicatePopUpMixin* FindDuplicatePopUp(int16_t id);

// The item names of a menu resource: after the menu's header and title,
// each name followed by four attribute bytes, up to an empty name. False
// for data that ends inside the header or an item.
bool ReadMenuItemNames(const uint8_t* data, size_t size, std::vector<std::string>* names);
