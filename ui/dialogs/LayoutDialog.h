// TLayoutDialog: the description of one run-time layout dialog: its title,
// button texts, the components by item number and the first item of the tree.
#pragma once

#include "ui/dialogs/LayoutComponents.h"

#include <cstdint>
#include <map>

class TLayoutDialog : public TVirtualDebugObject {
 public:
  TLayoutDialog(int32_t dialogId, const TXString& title, bool help, const TXString& defaultText,
                const TXString& cancelText);
  ~TLayoutDialog() override;
  TLayoutDialog(const TLayoutDialog&) = delete;
  TLayoutDialog& operator=(const TLayoutDialog&) = delete;

  TComponent* FindComponent(int32_t id) const;

  int32_t fDialogID;
  TXString fTitle;
  uint8_t fHelp;
  TXString fDefaultText;
  TXString fCancelText;
  TComponent* fFirstItem = nullptr;
  std::map<int32_t, TComponent*> fComponents;  // owned
  uint8_t fResizeH = 0, fResizeV = 0, fResizable = 0;
  uint8_t fCenteredButtons = 0;
};

// The layout's first item; false when it has one already or the item is null.
bool SetFirstLayoutItem(TLayoutDialog* layout, TComponent* item);

// The character that the first single "&" of a label marks, or 0.
char AcceleratorOf(const TXString& text);
// True for the characters that are never accelerators (C, X, V, A, H, Z in
// either case, and the blank).
bool IsReservedAccelerator(char c);

// Enters a component under its item number after clearing a reserved
// accelerator from its label (edit texts are values and stay as they are).
// With a null component the entry of that number is removed. When the number
// is taken the layout keeps its first component and this one is deleted.
// Answers 0 when nothing could be entered for lack of memory, else 1.
int AddLayoutComponent(TLayoutDialog* layout, int32_t id, TComponent* component);
