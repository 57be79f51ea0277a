// The window layer of run-time dialogs, in the program's own terms. No Qt type
// appears here: the dialog layer (ui/dialogs) builds a dialog template in
// memory, hands the written block to the host, and reaches the items of the
// running dialog by control id through DialogWindow. Texts cross this seam in
// the Windows character set (Windows-1252); the host converts them.
//
// The host is reached through gDialogHost, which the program (and the tests
// that show dialogs) fills with InstallQtDialogHost(). While it is null no
// dialog can be shown and texts measure as 0; a test may install a host of
// its own (a fake measuring context, for instance).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hostwin {

struct DialogRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Window styles and class atoms of the dialog template that the host reads.
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsDisabled = 0x08000000;
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kDsSetFont = 0x40;
constexpr uint16_t kButtonAtom = 0x80, kEditAtom = 0x81, kStaticAtom = 0x82, kListBoxAtom = 0x83,
                   kComboBoxAtom = 0x85;

// Notification codes that reach a dialog's client as commands.
constexpr int kNotifyClicked = 0;         // buttons
constexpr int kNotifySelectionChange = 1; // list and combo boxes
constexpr int kNotifyDoubleClick = 2;     // list boxes
constexpr int kNotifyEditFocus = 0x100;
constexpr int kNotifyEditChange = 0x300;

// Text measuring in the dialog font of a hidden reference dialog.
class DialogMeasure {
 public:
  virtual ~DialogMeasure() = default;
  // Pixels that 4 horizontal and 8 vertical dialog units cover; never 0.
  virtual int BaseUnitX() const = 0;
  virtual int BaseUnitY() const = 0;
  // Width in pixels of a Windows-1252 text; fontStyle bits 1 bold, 2 italic,
  // 4 underline.
  virtual int TextWidth(std::string_view text, int fontStyle) const = 0;
  // Number of lines the text takes when word-wrapped into widthPixels, as a
  // read-only multi-line edit field of that width shows it (at least 1).
  virtual int WrappedLineCount(std::string_view text, int widthPixels) const = 0;
};

class DialogWindow;

// What a running dialog tells the code that owns it. Every call comes on the
// user-interface thread, inside RunModal.
class DialogWindowClient {
 public:
  virtual ~DialogWindowClient() = default;
  // The window and its items exist and are not shown yet.
  virtual void OnInitDialog(DialogWindow& window) = 0;
  // An item (id) sent a notification. The client may change id; answering
  // true passes the command on to the standard handling, which ends the
  // dialog when the (possibly changed) id is 1 or 2.
  virtual bool OnCommand(int& id, int code) = 0;
  // A slider moved: code 5 while dragging, 8 at the end.
  virtual void OnHScroll(int id, int code, int position) = 0;
  virtual void OnTimer(int timerId) = 0;
  // The user chose the tab at index of a tab control.
  virtual void OnTabChanged(int id, int index) = 0;
  // The close box or Escape asks to close; a Cancel command follows.
  virtual void OnClose() = 0;
  // The window goes away (after the end, before RunModal returns).
  virtual void OnDestroy() = 0;
};

// The items of one running dialog, by control id. Every operation on an id
// the dialog does not have does nothing and answers 0, false or "".
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;
  virtual std::vector<int> ItemIds() const = 0;
  virtual bool HasItem(int id) const = 0;
  // "Button", "Edit", "Static", "ListBox", "ComboBox" or the template's class name.
  virtual std::string ItemClass(int id) const = 0;
  virtual uint32_t ItemStyle(int id) const = 0;
  virtual std::string ItemText(int id) const = 0;
  virtual void SetItemText(int id, std::string_view text) = 0;
  virtual std::string Title() const = 0;
  virtual void SetTitle(std::string_view text) = 0;
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual int CheckState(int id) const = 0;
  // Sets the check state without notifying.
  virtual void SetCheckState(int id, int state) = 0;
  // Clicks the item as the user would (it notifies).
  virtual void Click(int id) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void SetEnabled(int id, bool enabled) = 0;
  virtual bool IsVisible(int id) const = 0;
  virtual void SetVisible(int id, bool visible) = 0;
  virtual void SetFocus(int id) = 0;
  // The id of the item with the keyboard focus, 0 when none of them has it.
  virtual int FocusItem() const = 0;
  // Selects characters start to end of an edit field (end -1: all of
  // them; start -1: none, the caret stays) and scrolls the caret into view.
  virtual void SelectText(int id, int start, int end) = 0;
  // The selected characters of an edit field (start, end); false for others.
  virtual bool Selection(int id, int& start, int& end) const = 0;
  virtual void SetReadOnly(int id, bool readOnly) = 0;
  // Width in pixels of a text in the item's font (the dialog's for id 0).
  virtual int TextWidth(int id, std::string_view text) const = 0;
  virtual int TextHeight(int id) const = 0;
  virtual void Repaint(int id) = 0;
  // A label or picture that reports clicks as a button does.
  virtual void SetClickable(int id, bool clickable) = 0;
  // Font style bits (1 bold, 2 italic, 4 underline) and, when colored, the
  // text colour (8-bit components) of a label.
  virtual void SetTextStyle(int id, int fontStyle, bool colored, int red, int green, int blue) = 0;
  // The current selection of a list or combo box, -1 when none.
  virtual int CurrentSelection(int id) const = 0;
  virtual void SetCurrentSelection(int id, int index) = 0;
  // Makes a group box item the program's check-box or radio-button group
  // box: a framed one gets a check box in its title, an unframed one (a
  // check box or radio button item) leaves any radio group, since the
  // dialog decides which of its group boxes is on.
  virtual void SetGroupBoxCheckable(int id) = 0;
  // Shows a standard dialog icon (numbers as StandardIconSize) in an item.
  virtual void SetStandardIcon(int id, int iconNumber) = 0;
  // Shows the picture of an image file in an item; false when the item takes
  // no picture or the file cannot be read. Hosts without pictures answer false.
  virtual bool SetItemPictureFile(int /*id*/, const std::string& /*path*/) { return false; }
  // Appends a tab to a tab control, without notifying.
  virtual void AddTab(int id, std::string_view title) = 0;
  virtual void SetCurrentTab(int id, int index) = 0;
  virtual int SliderPosition(int id) const = 0;
  virtual void SetSliderPosition(int id, int position) = 0;
  // Item rectangle in the dialog's client pixels.
  virtual DialogRect ItemRect(int id) const = 0;
  virtual void SetItemRect(int id, const DialogRect& r) = 0;
  // Window rectangle in screen pixels, client size in pixels.
  virtual DialogRect WindowRect() const = 0;
  virtual void MoveWindowTo(int left, int top) = 0;
  virtual void ClientSize(int& width, int& height) const = 0;
  virtual void ResizeWindow(int width, int height) = 0;
  // Timer 1 of the dialog; answers whether it runs.
  virtual bool StartTimer(int timerId, int periodMs) = 0;
  virtual void StopTimer(int timerId) = 0;
  virtual void EnableCloseBox(bool enabled) = 0;
  // Ends the modal run with the result.
  virtual void EndDialog(int result) = 0;
};

struct MonitorArea {
  DialogRect monitor;
  DialogRect workArea;
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // The measuring context of a hidden reference dialog in the given font
  // (a point size and face of the template font; an unknown face gives the
  // program's dialog font). Null when none can be made.
  virtual std::unique_ptr<DialogMeasure> CreateMeasure(int pointSize, std::string_view face) = 0;
  // Builds the dialog from a written template block and runs it modally,
  // owned by the window that owns modal dialogs now. Answers the result given
  // to EndDialog, or 0 when the block could not be read or no window made.
  virtual int RunModal(const uint8_t* block, size_t size, DialogWindowClient& client) = 0;
  virtual std::vector<MonitorArea> Monitors() const = 0;
  // The pixel size of a dialog icon the window layer draws itself: 0 the
  // program's icon, 1 information, 2 error, 3 warning, 4 question, 5 the
  // system's logo, 6 to 127 the system's application icon. False for other
  // numbers (image resources of the program).
  virtual bool StandardIconSize(int iconNumber, int& width, int& height) const = 0;
};

inline DialogHost* gDialogHost = nullptr;

// Installs the Qt host (defined in host_win). Idempotent.
void InstallQtDialogHost();

// Moves a rectangle that does not lie fully inside the work area of one
// monitor (the screen less the desktop's panels) onto the work area for
// which the displacement of its top-left corner is smallest, pinned inside
// it, without resizing; answers whether it moved. With no monitor nothing
// moves.
inline bool MoveRectOntoNearestMonitor(DialogRect& r, const std::vector<MonitorArea>& monitors) {
  const DialogRect* best = nullptr;
  int64_t bestDistance = 0;
  int32_t bestLeft = 0, bestTop = 0;
  for (const MonitorArea& m : monitors) {
    const DialogRect& b = m.workArea;
    if (r.left >= b.left && r.top >= b.top && r.right <= b.right && r.bottom <= b.bottom) return false;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    int32_t left = r.left, top = r.top;
    if (left + w > b.right) left = b.right - w;
    if (left < b.left) left = b.left;
    if (top + h > b.bottom) top = b.bottom - h;
    if (top < b.top) top = b.top;
    const int64_t dx = int64_t(left) - r.left, dy = int64_t(top) - r.top;
    const int64_t distance = dx * dx + dy * dy;
    if (!best || distance < bestDistance) {
      best = &b;
      bestDistance = distance;
      bestLeft = left;
      bestTop = top;
    }
  }
  if (!best) return false;
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  r = {bestLeft, bestTop, bestLeft + w, bestTop + h};
  return true;
}

}  // namespace hostwin
