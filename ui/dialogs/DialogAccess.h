// TDialogAccess: the one way in which the owner of a running layout dialog
// reads and changes its items, by item number (= component number = control
// id). Every operation finds the item, checks that it is of the expected
// kind, and answers false, 0 or an empty text when it is not there; changes
// that make a control notify are made with the dialog's events suspended.
//
// The dialog-wide operations and the text, check-state and enabling
// operations are here; choices, list browsers, trees, owner-drawn controls
// and run-time controls join them with their controls.
#pragma once

#include "host/toolbox/MacTypes.h"
#include "ui/dialogs/LayoutDialogWindow.h"

#include <cstdint>
#include <string>

class TDialogAccess {
 public:
  explicit TDialogAccess(TMFCDialog* dialog) : fDialog(dialog) {}
  virtual ~TDialogAccess();
  TDialogAccess(const TDialogAccess&) = delete;
  TDialogAccess& operator=(const TDialogAccess&) = delete;

  // --- dialog-wide ---
  TDialogTemplate* GetDialogTemplate() const;
  void SetTemplateSize(int16_t cx, int16_t cy);
  void SetDialogAuxData(const int32_t pairA[2], const int32_t pairB[2], const TXString texts[2]);
  const int32_t* GetDialogAuxPairB() const;
  const int32_t* GetDialogAuxPairA() const;
  const TXString* GetDialogAuxTexts() const;
  bool RegisterDialogForTimerEvents(int32_t periodMs);
  void DeregisterDialogFromTimerEvents();
  void SendTimerEvent();
  bool SendHelpEvent();
  bool SetLayoutDialogPosition(int16_t left, int16_t top);
  bool GetLayoutDialogPosition(int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);
  void GetLayoutDialogSize(int16_t& width, int16_t& height);
  void SetLayoutDialogSize(const int16_t& width, const int16_t& height);
  // Kind-dependent data: slider position; for a symbol display, data is the
  // address of a pointer to a 10-byte record (three 16-bit display values,
  // then the 32-bit picture handle id).
  void GetControlData(int32_t item, intptr_t& data);
  void SetEventHandler(TLayoutEventHandler handler, intptr_t userData);
  bool IsResizableHorizontally() const;
  bool IsResizableVertically() const;
  bool GetThirdResizeFlag() const;
  int32_t RunModal();
  bool QueryItemComponent(int32_t item, intptr_t, intptr_t);
  TMFCDialog* GetDialogWindow() const { return fDialog; }
  void DisableCloseBox();

  // --- texts, check states, enabling ---
  bool GetItemText(int32_t item, TXString& text);
  bool SetItemText(int32_t item, const TXString& text);
  void SetControlData(int32_t item, intptr_t data);
  bool SelectEditText(int32_t item);
  // Edit fields of real values keep the exact value beside their text:
  // unchanged is true while the user has not edited the field since the
  // value was set. The edit kind is the caller's business (it formats).
  bool GetEditReal(int32_t item, int16_t editKind, TXString& text, double& value, bool& unchanged);
  bool SetEditReal(int32_t item, int16_t editKind, double value, const TXString& text);
  bool SetTextEditable(int32_t item, bool editable);
  void GetSelectionRange(int32_t item, int32_t& start, int32_t& end);
  void SetSelectionRange(int32_t item, int32_t start, int32_t end);
  void DeselectEditText(int32_t item);
  int32_t GetActiveEditItem();
  // The item's text width in its font, in pixels divided by 4.
  bool GetComponentTextWidth(int32_t item, int32_t& width);
  bool GetComponentTextExtent(int32_t item, int32_t& width, int32_t& height);
  // Static texts: 0 draws with the item's own colour and style, 1 with the
  // system's; style bits 1 bold, 2 italic, 4 underline.
  bool SetStaticTextDrawMode(int32_t item, int32_t mode);
  bool SetStaticTextStyle(int32_t item, int32_t style);
  bool SetStaticTextColor(int32_t item, int32_t red, int32_t green, int32_t blue);
  // A static text or image control that reports clicks like a button.
  bool SetItemClickable(int32_t item, bool clickable);
  // Shows the picture of an image file (a POSIX path) in a picture or image item.
  bool SetItemPictureFile(int32_t item, const std::string& path);
  // While set, a slider reports its position during a drag, not only at its end.
  bool SetSliderLiveUpdate(int32_t item, bool live);
  // Tool tips are kept only by list browsers; for edit fields, list boxes
  // and pull-downs the answer says whether the item is one.
  bool SetItemToolTipText(int32_t item, ConstStr255Param tip, ConstStr255Param subTip, int32_t row, int32_t column);
  // Panes of tab and swap controls.
  void DisplaySwapPane(int32_t item, int32_t pane);
  int32_t GetActivePane(int32_t item);
  bool GetThreeStateCheckBoxState(int32_t item, int32_t& state);
  bool SetThreeStateCheckBoxState(int32_t item, int32_t state);
  bool RefreshItem(int32_t item);
  bool SetComponentSize(int32_t item, int32_t width, int32_t height);
  bool GetComponentRect(int32_t item, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  bool GetBooleanItem(int32_t item, bool& state);
  void SetBooleanItem(int32_t item, bool state);
  void EnableItem(int32_t item, bool enable, bool remember);
  bool IsItemEnabled(int32_t item);
  bool IsItemVisible(int32_t item);
  void ShowItemAndMembers(int32_t item, bool show, bool withMembers);
  bool SetFocusOnItem(int32_t item);
  bool AdjustComponentPixelPos(int32_t item, int32_t dx, int32_t dy);
  bool GetItemRect(int32_t item, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  bool SetItemRect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom);

  TMFCDialog* fDialog;  // owned

  // Enables or disables the members of a group (along the links of its
  // first pane), leaving disabled those whose owner disabled them.
  void EnableGroupMembers(int32_t group, bool enable);

 private:
  hostwin::DialogWindow* Window() const { return fDialog ? fDialog->Window() : nullptr; }
};

// Makes the dialog window and its control access; null when either cannot be
// allocated (the memory-error flag is then raised).
TDialogAccess* CreateDialogAccess(const TXString& title, int32_t dialogId, bool resizeH, bool resizeV, bool resizable);
