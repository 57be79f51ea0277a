// Operations on a running layout dialog by dialog id: each looks the dialog
// up in the layout registry and forwards to its control access. While the
// dialog id names no layout, or the layout is only described and not running,
// nothing happens and the failure value (false, 0, -1 where stated) is the
// answer. Texts cross as length-prefixed strings of at most 255 characters.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <string>

bool SetLayoutDialogPosition(int32_t dialogId, int16_t left, int16_t top);
bool GetLayoutDialogPosition(int32_t dialogId, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);
void GetLayoutDialogSize(int32_t dialogId, int16_t& width, int16_t& height);
void SetLayoutDialogSize(int32_t dialogId, int16_t width, int16_t height);
bool SendHelpEvent(int32_t dialogId);
bool RegisterDialogForTimerEvents(int32_t dialogId, int32_t periodMs);
void DeregisterDialogFromTimerEvents(int32_t dialogId);
void GetControlData(int32_t dialogId, int32_t item, intptr_t& data);
void SetControlData(int32_t dialogId, int32_t item, intptr_t data);
// The item's text, at most 255 characters (the title for the dialog id
// itself); an empty text when the item is missing.
bool GetItemText(int32_t dialogId, int32_t item, Str255 text);
// A new relocatable block with the item's characters (no length byte, no
// terminator); the caller disposes of it. Null when not running.
Handle GetItemTextHandle(int32_t dialogId, int32_t item);
bool SetItemText(int32_t dialogId, int32_t item, ConstStr255Param text);
bool SelectEditText(int32_t dialogId, int32_t item);
// The field's text (copied out length-prefixed), the exact value last set
// and whether the user left it unchanged since.
bool GetEditReal(int32_t dialogId, int32_t item, int16_t editKind, Str255 text, double& value, bool& unchanged);
bool SetEditReal(int32_t dialogId, int32_t item, int16_t editKind, double value, ConstStr255Param text);
bool SetTextEditable(int32_t dialogId, int32_t item, bool editable);
void GetSelectionRange(int32_t dialogId, int32_t item, int32_t& start, int32_t& end);
bool GetComponentTextWidth(int32_t dialogId, int32_t item, int32_t& width);
bool RefreshItem(int32_t dialogId, int32_t item);
bool SetItemClickable(int32_t dialogId, int16_t item, bool clickable);
// Shows the picture of an image file (a POSIX path) in a picture item.
bool SetLayoutPictureFile(int32_t dialogId, int32_t item, const std::string& path);
bool SetSliderLiveUpdate(int32_t dialogId, int16_t item, bool live);
// Always remembers the owner's wish in the component, so that enabling a
// group later does not enable a member the owner disabled.
void EnableItem(int32_t dialogId, int32_t item, bool enable);
bool IsItemEnabled(int32_t dialogId, int32_t item);
bool IsItemVisible(int32_t dialogId, int32_t item);
void SetBooleanItem(int32_t dialogId, int32_t item, bool state);
// Leaves state as it was when the item is missing.
bool GetBooleanItem(int32_t dialogId, int32_t item, bool& state);
void ShowItemAndMembers(int32_t dialogId, int32_t item, bool show);
bool SetFocusOnItem(int32_t dialogId, int32_t item);
void DisableCloseBox(int32_t dialogId);
// The shown pane of a tab or swap control; -1 for other items and when the
// dialog does not run.
int32_t GetActivePane(int32_t dialogId, int32_t item);
void DisplaySwapPane(int32_t dialogId, int32_t item, int32_t pane);

// --- pull-downs the program fills itself (content codes 1, 2 and 3) ---
// The fillers and handlers belong to the plug-in and menu layers, which
// install them; until then none fills and none acts.
struct TProgramPullDownRequest {
  int32_t selected = -1;  // the pull-down's current choice
};
struct TProgramPullDownHooks {
  // Empties the pull-down and fills it with one of the program's lists.
  bool (*fill[3])(int32_t dialogId, int32_t item, TProgramPullDownRequest request) = {nullptr, nullptr, nullptr};
  // The first entry (index 0) was chosen; true when the handler acted.
  bool (*handle[3])(int32_t dialogId, int32_t item) = {nullptr, nullptr, nullptr};
};
TProgramPullDownHooks& ProgramPullDownHooks();
// content: 1, 2 or 3; false for any other code or without a hook.
bool FillProgramPullDown(int32_t content, int32_t dialogId, int32_t item, TProgramPullDownRequest request);
bool HandleProgramPullDown(int32_t content, int32_t dialogId, int32_t item);

// Windows colour values: red in bits 0-7, green 8-15, blue 16-23.
uint32_t RGBColorToColorRef(uint32_t redGreen, uint32_t blue);
struct TRGBColor16 {
  uint16_t red, green, blue;
};
void ColorRefToRGBColor(uint32_t colorRef, TRGBColor16& out);
