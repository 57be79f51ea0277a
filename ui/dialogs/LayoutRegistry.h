// The layout dialog registry: dialog id -> the layout being described and,
// while it runs, its control-access object; and the building operations that
// scripts, plug-ins and the program's own dialogs call by dialog id.
//
// Texts arrive as length-prefixed strings (a length byte, then at most 255
// characters). No operation raises an error: an unknown dialog id, a missing
// item or a refused link answers false, 0 or null and changes nothing.
#pragma once

#include "host/toolbox/MacTypes.h"
#include "ui/dialogs/LayoutDialog.h"

#include <cstdint>
#include <map>
#include <vector>

class TDialogAccess;

// The owner's event procedure: (dialog id, address of the item, address of
// the data, user data). The data address is null for the help and the direct
// timer events.
using TLayoutEventHandler = void (*)(int32_t dialogId, int32_t* item, intptr_t* data, intptr_t userData);

struct TLayoutEntry {
  TLayoutDialog* layout = nullptr;  // owned
  TDialogAccess* access = nullptr;  // owned, set while the dialog runs
  std::map<int32_t, TXString> helpTexts;  // Windows character set
  int32_t status = 0;  // 0 sound, 6 a component was not added
  std::map<int32_t, void*> scrollHandlers;  // not owned
};

constexpr int32_t kFirstLayoutDialogId = 10002;
constexpr int32_t kLayoutStatusIncomplete = 6;

// --- lookup ------------------------------------------------------------------
TLayoutEntry* FindLayoutEntry(int32_t dialogId);
TLayoutDialog* GetLayoutOfDialog(int32_t dialogId);
TDialogAccess* GetDialogAccess(int32_t dialogId);
TComponent* FindLayoutComponent(int32_t dialogId, int32_t item);
int32_t GetLastCreatedLayout();
bool VerifyLayout(int32_t dialogId);

// --- layouts -------------------------------------------------------------------
int32_t CreateLayout(ConstStr255Param title, bool help, ConstStr255Param defaultText, ConstStr255Param cancelText);
int32_t CreateResizableLayout(ConstStr255Param title, bool help, ConstStr255Param defaultText,
                              ConstStr255Param cancelText, bool resizeH, bool resizeV);
// Sets the centred-buttons byte for option 1; false for any other option.
bool SetLayoutOption(int32_t dialogId, int32_t option, int32_t value);

// --- components ----------------------------------------------------------------
bool CreateCheckBox(int32_t dialogId, int32_t item, ConstStr255Param text);
bool CreateThreeStateCheckBox(int32_t dialogId, int32_t item, ConstStr255Param text);
bool CreatePushButton(int32_t dialogId, int32_t item, ConstStr255Param text);
bool CreateRadioButton(int32_t dialogId, int32_t item, ConstStr255Param text);
bool CreateEditText(int32_t dialogId, int32_t item, ConstStr255Param text, int16_t width);
bool CreateMultilineEditText(int32_t dialogId, int32_t item, ConstStr255Param text, int16_t width, int16_t height);
bool CreateEditReal(int32_t dialogId, int32_t item, int16_t editKind, double value, ConstStr255Param text,
                    int16_t width);
bool CreateStaticText(int32_t dialogId, int32_t item, ConstStr255Param text, int16_t width, int16_t alignment);
bool CreateStyledStaticText(int32_t dialogId, int32_t item, ConstStr255Param text, int16_t width, int32_t frameStyle);
bool CreateIcon(int32_t dialogId, int32_t item, int32_t icon);
bool CreateIconPushButton(int32_t dialogId, int32_t item, int32_t icon, int32_t minWidth);
bool CreatePullDownMenu(int32_t dialogId, int32_t item, int16_t width);
bool CreateListBox(int32_t dialogId, int32_t item, int16_t width, int16_t height, bool multiple);
bool CreateListBrowser(int32_t dialogId, int32_t item, int16_t width, int16_t height);
bool CreateTreeControl(int32_t dialogId, int32_t item, ConstStr255Param text, int16_t width, int16_t height,
                       int32_t style);
bool CreateColorPopup(int32_t dialogId, int32_t item, int32_t width);
bool CreateDashPopup(int32_t dialogId, int32_t item);
bool CreateLinePopup(int32_t dialogId, int32_t item);
bool CreateThumbnailPopup(int32_t dialogId, int32_t item, ConstStr255Param text, int32_t a, int32_t b);
bool CreatePicture(int32_t dialogId, int32_t item, ConstStr255Param text, int32_t picture, int16_t width,
                   int16_t height);
// The display record: three 16-bit values, then the reference number of the
// object shown, whose ownership passes to the component.
struct TSymbolDisplayRecord {
  int16_t values[3];
  int32_t refNumber;
};
bool CreateSymbolDisplayControl(int32_t dialogId, int32_t item, ConstStr255Param text, const TSymbolDisplayRecord& r);
bool CreateOwnerDrawnControl(int32_t dialogId, int32_t item, int32_t width, int32_t height);
bool CreateImageControl(int32_t dialogId, int32_t item, int32_t width, int32_t height, int32_t imageRef);
bool CreateImageControlFromPicture(int32_t dialogId, int32_t item, int32_t width, int32_t height, int32_t imageRef,
                                   int32_t value);
bool CreateCustomControl(int32_t dialogId, int32_t item, int16_t width, int16_t height);
bool CreateSeparator(int32_t dialogId, int32_t item, int32_t width);
bool CreateEnhancedPullDownMenu(int32_t dialogId, int32_t item, ConstStr255Param text, int32_t width, bool editable);
bool CreateEnhancedPullDownMenuStyled(int32_t dialogId, int32_t item, int32_t width, bool editable, uint8_t style);
bool CreateGroupBox(int32_t dialogId, int32_t item, ConstStr255Param text, bool framed);
bool CreateCheckBoxGroupBox(int32_t dialogId, int32_t item, ConstStr255Param text, bool framed);
bool CreateRadioButtonGroupBox(int32_t dialogId, int32_t item, ConstStr255Param text, bool framed);
bool CreatePullDownMenuGroupBox(int32_t dialogId, int32_t item, int32_t width, ConstStr255Param text, bool framed);
bool CreateTabControl(int32_t dialogId, int32_t item);
bool CreateSwapControl(int32_t dialogId, int32_t item);
// Creates a component by control type; data is the small record (or, for the
// types that take it so, the value itself) that the type names.
bool CreateControl(int32_t dialogId, int32_t item, int32_t controlType, ConstStr255Param text, intptr_t data);
// Tab and swap panes: the group becomes the next (unframed) pane of the
// container; answers its pane index, -1 when refused.
int32_t CreateTabPane(int32_t dialogId, int32_t container, int32_t group);
int32_t CreateSwapPane(int32_t dialogId, int32_t container, int32_t group);

// --- relations and placement ---------------------------------------------------
bool SetFirstLayoutItem(int32_t dialogId, int32_t item);
bool SetFirstGroupItem(int32_t dialogId, int32_t group, int32_t item);
bool SetRightItem(int32_t dialogId, int32_t left, int32_t right, int16_t indent, int16_t spacing);
bool SetBelowItem(int32_t dialogId, int32_t upper, int32_t lower, int16_t indent, int16_t spacing);
bool AlignItemLeftEdge(int32_t dialogId, int32_t item, int16_t group, int16_t mode);
bool AlignItemRightEdge(int32_t dialogId, int32_t item, int16_t group, int16_t mode);
bool AlignItemBottomEdge(int32_t dialogId, int32_t item, int16_t group, int16_t mode);
bool AlignItemColumn(int32_t dialogId, int32_t item, int16_t group, int16_t mode);
bool SetEdgeBinding(int32_t dialogId, int32_t item, bool left, bool right, bool top, bool bottom);
bool SetProportionalBinding(int32_t dialogId, int32_t item, bool left, bool right, bool top, bool bottom);
bool AdjustComponentPixelPos(int32_t dialogId, int32_t item, int32_t x, int32_t y);
bool SetStaticTextStyle(int32_t dialogId, int32_t item, int32_t style);
bool SetStaticTextColor(int32_t dialogId, int32_t item, int32_t red, int32_t green, int32_t blue);
bool SetEnhancedPullDownContent(int32_t dialogId, int32_t item, int32_t content);
void ListEnhancedPullDownsWithContent1(int32_t dialogId, std::vector<int32_t>& list);
void SetHelpText(int32_t dialogId, int32_t item, ConstStr255Param text);
std::vector<int32_t> ListGroupMembers(int32_t dialogId, int32_t group);

// --- running -----------------------------------------------------------------
// Compiles and runs the dialog modally; frees and unregisters the layout
// whatever happens; answers the run's result (1 OK, 2 Cancel, 0 not run).
int32_t RunLayoutDialog(int32_t dialogId, TLayoutEventHandler handler, intptr_t userData);

// --- static text wrapping (exposed for the tests) --------------------------------
TXString WrapStaticText(const TXString& text, int32_t width);

// Empties the registry and restarts the dialog ids (program end, tests).
void ResetLayoutRegistry();
