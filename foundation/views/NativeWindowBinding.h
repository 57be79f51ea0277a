// The seam between the portable view tree and the native windows under it.
//
// A view may be bound to a native child window (TNativeWindow, an opaque
// handle) and draws through the drawing port of the nearest native window
// (TPort). Everything a view asks of the native side goes through the one
// installed binding: moving, sizing, showing and enabling windows, the
// keyboard focus and the Tab order of a dialog, the current port, clipping,
// the focus frame and the cursor. The window layer installs its binding at
// start-up; until then (and in tests that install none) a binding that does
// nothing and answers "none" serves, so the tree keeps its own state without
// any native window.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TView;
struct TNativeWindowTag;
struct TPortTag;
struct TRegionTag;
using TNativeWindow = TNativeWindowTag*;
using TPort = TPortTag*;
using TRegion = TRegionTag*;

// A colour with 16-bit components.
struct TViewColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  friend bool operator==(const TViewColor&, const TViewColor&) = default;
};

// Where a point of the screen lies (FindWindowPart).
enum : int16_t {
  kWindowPartDesktop = 0,
  kWindowPartMenuBar = 1,
  kWindowPartSystem = 2,
  kWindowPartContent = 3,
  kWindowPartDrag = 4,
};

class TNativeWindowBinding {
 public:
  virtual ~TNativeWindowBinding() = default;

  // --- native windows ---
  // The drawing port of a native window; null when it has none.
  virtual TPort PortOf(TNativeWindow) { return nullptr; }
  // Moves to a position in the parent window, without resizing or changing
  // the stacking order.
  virtual void MoveWindow(TNativeWindow, Point16) {}
  virtual void ResizeWindow(TNativeWindow, int16_t /*height*/, int16_t /*width*/) {}
  virtual void ShowWindow(TNativeWindow, bool) {}
  virtual void EnableWindow(TNativeWindow, bool) {}
  // Marks the whole client area for repainting, without erasing.
  virtual void InvalidateWindow(TNativeWindow) {}
  virtual bool IsWindowVisible(TNativeWindow) { return false; }
  virtual TNativeWindow GetKeyboardFocus() { return nullptr; }
  // Null takes the keyboard focus away from every window.
  virtual void SetKeyboardFocus(TNativeWindow) {}
  // The dialog window that holds a control, null when none.
  virtual TNativeWindow DialogOf(TNativeWindow) { return nullptr; }
  // The next (or previous) tab stop of the dialog after a control; the walk
  // wraps around. Null when the dialog has none.
  virtual TNativeWindow NextTabStop(TNativeWindow /*dialog*/, TNativeWindow /*from*/, bool /*backwards*/) {
    return nullptr;
  }

  // --- dialog windows ---
  // A dialog window bound to the view, not resizable, with a close box, of
  // the rectangle's size, centred over its owner; the rectangle becomes the
  // window's. The window has its own port. Null when none can be made.
  virtual TNativeWindow CreateDialogWindow(Rect16& /*rect*/, TView* /*view*/, const char* /*title*/) {
    return nullptr;
  }
  // Destroys a dialog window with its controls; their views let go of them.
  virtual void DestroyDialogWindow(TNativeWindow) {}
  // The native window whose drawing port it is; null when none.
  virtual TNativeWindow WindowOfPort(TPort) { return nullptr; }
  // The top-level window of a child window, and whether that is a pop-up
  // (a dialog or palette, not a main window); null for a top-level window.
  virtual TNativeWindow TopLevelOwner(TNativeWindow, bool* /*popup*/) { return nullptr; }
  // The window a dialog is modal to when it is not its parent.
  virtual void SetRealParent(TNativeWindow /*dialog*/, TNativeWindow /*parent*/) {}
  // The modal state of a window: raises the program's modal level, disables
  // the real parent and enables the window; ending undoes both.
  virtual void BeginModal(TNativeWindow) {}
  virtual void EndModal(TNativeWindow) {}
  // Runs the modal loop of a dialog window until the dialog has its result
  // or Escape is pressed.
  virtual void RunModalLoop(TNativeWindow) {}
  // One turn of a dialog's modal loop; false when the loop would end.
  virtual bool RunModalStep(TNativeWindow) { return false; }
  // The window's rectangle in its parent's (or the screen's) coordinates.
  virtual bool GetWindowBounds(TNativeWindow, Rect16& /*out*/) { return false; }
  // The part of the screen under a point in global coordinates, with the
  // window there (null on the desktop and the menu bar).
  virtual int16_t FindWindowPart(Point16, TNativeWindow* window) {
    if (window) *window = nullptr;
    return kWindowPartDesktop;
  }
  // Tracks a click in the menu bar; the chosen command, 0 for none.
  virtual int32_t TrackMenuSelection(Point16) { return 0; }
  virtual void Beep() {}
  // Gives the keyboard focus to the active window.
  virtual void FocusActiveWindow() {}

  // --- drawing ports ---
  virtual TPort GetCurrentPort() { return nullptr; }
  virtual void SetCurrentPort(TPort) {}
  virtual void SetPortOrigin(TPort, int16_t /*h*/, int16_t /*v*/) {}
  // A point in global coordinates in the local coordinates of the current port.
  virtual Point16 GlobalToLocal(Point16 point) { return point; }
  // Saves the current port's clip region (the answer), then clips to rect.
  virtual TRegion SaveClipAndClipTo(const Rect16&) { return nullptr; }
  // Puts a saved clip region back and disposes of it.
  virtual void RestoreClip(TRegion) {}
  virtual TRegion NewRectRegion(const Rect16&) { return nullptr; }
  virtual void DisposeRegion(TRegion) {}
  // Whether the port's update region meets the rectangle.
  virtual bool UpdateRegionIntersects(TPort, const Rect16&) { return false; }
  // Frames the rectangle: with on, black over a 50 % grey pattern; without,
  // solid in the erase colour. Pen and colours are put back afterwards.
  virtual void FrameFocusRect(const Rect16&, bool /*on*/, const TViewColor& /*eraseColor*/) {}
  // The system colour of button faces.
  virtual TViewColor ButtonFaceColor() { return {0xF0F0, 0xF0F0, 0xF0F0}; }
  virtual void SetCursorById(int16_t) {}
  // --- controls ---
  // A static text control bound to the view (texts in the internal character
  // set; alignment 1 centre, 2 right, else left); the rectangle becomes the
  // control's frame. Null when it cannot be made.
  virtual TNativeWindow CreateStaticText(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                         const char* /*text*/, int /*alignment*/) {
    return nullptr;
  }
  // A self-drawn control bound to the view; null when it cannot be made.
  virtual TNativeWindow CreateCustomWidget(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                           bool /*tabStop*/, bool /*sunken*/, bool /*keepsFocus*/) {
    return nullptr;
  }
  // Draws the system's error (0), information (1) or warning (2) icon at the
  // origin of the port.
  virtual void DrawStandardIcon(TPort, int16_t /*kind*/) {}
  // A trackbar control bound to the view; null when it cannot be made.
  virtual TNativeWindow CreateTrackbar(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/) { return nullptr; }
  // The trackbar's range of positions, its tick spacing and its position.
  virtual void SetTrackbarRange(TNativeWindow, int16_t /*minimum*/, int16_t /*maximum*/) {}
  virtual void SetTrackbarTickSpacing(TNativeWindow, int /*spacing*/) {}
  virtual void SetTrackbarPosition(TNativeWindow, int16_t /*position*/) {}
  virtual int16_t GetTrackbarPosition(TNativeWindow) { return 0; }
  // Sets the text of the view's control (length-prefixed, internal character set).
  virtual void SetControlText(TView* /*view*/, const unsigned char* /*text*/) {}
  // Native push buttons, check boxes and radio buttons bound to the view
  // (titles in the internal character set; "&" marks the mnemonic). A push
  // button's role 1 makes it the OK button of its dialog, 2 the cancel
  // button. Null when they cannot be made.
  virtual TNativeWindow CreatePushButton(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                         const char* /*title*/, int /*role*/, bool /*isDefault*/) {
    return nullptr;
  }
  virtual TNativeWindow CreateCheckBox(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                       const char* /*title*/, bool /*threeStates*/) {
    return nullptr;
  }
  // A button whose view draws it: a push button, or a radio button (checkable).
  virtual TNativeWindow CreateOwnerDrawnButton(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                               bool /*radio*/) {
    return nullptr;
  }
  virtual TNativeWindow CreateRadioButton(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                          const char* /*title*/) {
    return nullptr;
  }
  // The check state of a button: 0 off, 1 on, 2 mixed.
  virtual void SetButtonCheck(TNativeWindow, int /*state*/) {}
  virtual int GetButtonCheck(TNativeWindow) { return 0; }
  // Gives the first control the group style and the last the tab-stop style.
  virtual void SetGroupAndTabStop(TNativeWindow /*first*/, TNativeWindow /*last*/) {}

  // --- edit fields (texts in the internal character set, characters counted from 0) ---
  // An edit field bound to the view: one line, or several (wrapping when
  // asked, with scroll bars when asked); null when it cannot be made.
  virtual TNativeWindow CreateEditText(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                       bool /*multiLine*/, bool /*scrollBars*/, bool /*wrap*/) {
    return nullptr;
  }
  // Replaces the whole text.
  virtual void SetEditText(TNativeWindow, const std::string& /*text*/) {}
  virtual int EditLineCount(TNativeWindow) { return 0; }
  // The text of one line, without its line break; empty past the last line.
  virtual std::string EditLine(TNativeWindow, int /*line*/) { return {}; }
  // Selects characters start to end; a start of -1 removes the selection.
  virtual void SetEditSelection(TNativeWindow, int /*start*/, int /*end*/) {}
  // Selects the whole of one line.
  virtual void SelectEditLine(TNativeWindow, int /*line*/) {}
  // The selection (the caret when empty); false when the field cannot say.
  virtual bool GetEditSelection(TNativeWindow, int& /*start*/, int& /*end*/) { return false; }
  // The most characters a user may type; 0 leaves the field's own limit.
  virtual void SetEditTextLimit(TNativeWindow, int /*limit*/) {}
  // The height of one line of text (ascent, descent and leading) in a font,
  // size and face; measured in a scratch port unless the host measures it.
  virtual int TextLineHeight(int16_t font, int16_t size, uint8_t face);

  // --- pop-up menus (combo boxes; items counted from 0; texts in the internal character set) ---
  // A combo box bound to the view, editable or a plain list; null when it cannot be made.
  virtual TNativeWindow CreateComboBox(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                       bool /*editable*/) {
    return nullptr;
  }
  virtual int ComboItemCount(TNativeWindow) { return 0; }
  // Inserts before item `index`; an index past the end appends.
  virtual void ComboInsertItem(TNativeWindow, int /*index*/, const std::string& /*text*/) {}
  virtual void ComboDeleteItem(TNativeWindow, int /*index*/) {}
  virtual void ComboDeleteAll(TNativeWindow) {}
  virtual std::string ComboItemText(TNativeWindow, int /*index*/) { return {}; }
  // The selected item, -1 when none; setting -1 clears the selection.
  virtual int ComboSelection(TNativeWindow) { return -1; }
  virtual void SetComboSelection(TNativeWindow, int /*index*/) {}
  // The text of an editable combo box's field.
  virtual std::string ComboEditText(TNativeWindow) { return {}; }
  virtual void SetComboEditText(TNativeWindow, const std::string&) {}
  virtual void SetComboTextLimit(TNativeWindow, int /*limit*/) {}
  // How many items the open list shows.
  virtual void SetComboListRows(TNativeWindow, int /*rows*/) {}
  // The names of the installed font families.
  virtual std::vector<std::string> InstalledFontNames() { return {}; }

  // --- frames ---
  // A group box bound to the view with a title (null for none); null when it cannot be made.
  virtual TNativeWindow CreateGroupBox(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/,
                                       const char* /*title*/) {
    return nullptr;
  }
  // Draws a sunken edge filling the rectangle of the current port.
  virtual void DrawSunkenEdge(const Rect16&) {}
  // The system colour of button shadows.
  virtual TViewColor ButtonShadowColor() { return {0xA0A0, 0xA0A0, 0xA0A0}; }
  // Erases the rectangle of the current port and draws a text in it in a
  // font, size and face, from its top-left corner.
  virtual void DrawTextInRect(const Rect16&, const std::string& /*text*/, int16_t /*font*/, int16_t /*size*/,
                              uint8_t /*face*/) {}

  // --- list boxes (rows counted from 0; texts in the internal character set) ---
  // An owner-drawn list box bound to the view; null when it cannot be made.
  virtual TNativeWindow CreateListBox(TNativeWindow /*parent*/, Rect16& /*rect*/, TView* /*view*/, bool /*sorted*/,
                                      bool /*multiple*/) {
    return nullptr;
  }
  // Destroys a control made by the binding.
  virtual void DestroyControl(TNativeWindow) {}
  virtual int ListRowCount(TNativeWindow) { return 0; }
  // Inserts a row at a place, or with -1 where the list puts it (in sorted
  // order when sorted, else last); the answer is its row, -1 when refused.
  virtual int ListInsertRow(TNativeWindow, int /*row*/, const char* /*text*/) { return -1; }
  virtual void ListDeleteRow(TNativeWindow, int /*row*/) {}
  // The data a typed list keeps with a row; 0 for none.
  virtual intptr_t ListRowData(TNativeWindow, int /*row*/) { return 0; }
  virtual void SetListRowData(TNativeWindow, int /*row*/, intptr_t /*data*/) {}
  virtual bool IsListRowSelected(TNativeWindow, int /*row*/) { return false; }
  // Sets one row's selected state alone (multiple selection).
  virtual void SetListRowSelected(TNativeWindow, int /*row*/, bool /*selected*/) {}
  // The selected row of a single-selection list, -1 when none; setting -1
  // clears the selection.
  virtual int ListSelection(TNativeWindow) { return -1; }
  virtual void SetListSelection(TNativeWindow, int /*row*/) {}
  virtual int ListTopRow(TNativeWindow) { return -1; }
  virtual void SetListTopRow(TNativeWindow, int /*row*/) {}
  // The row's rectangle in the list; false for rows that do not exist.
  virtual bool ListRowRect(TNativeWindow, int /*row*/, Rect16& /*out*/) { return false; }
  // Marks a rectangle of the list for redrawing, without erasing.
  virtual void InvalidateListRect(TNativeWindow, const Rect16&) {}
  // The first row whose text equals the text, ignoring case; -1 when none.
  virtual int ListFindExact(TNativeWindow, const char* /*text*/) { return -1; }
  virtual void SetListRedraw(TNativeWindow, bool /*on*/) {}
  // Locks (or unlocks) the updates of one window; one window at a time.
  virtual void LockWindowUpdates(TNativeWindow, bool /*locked*/) {}
  // The row under a point of the list, -1 when none.
  virtual int ListRowFromPoint(TNativeWindow, Point16) { return -1; }
  // The width of the system's vertical scroll bar.
  virtual int VerticalScrollBarWidth() { return 16; }
  // --- text of list rows, in the current port ---
  // Paints a row's background in the highlight colour (selected) or the
  // window colour, and takes the matching text colour.
  virtual void PaintListRowBackground(const Rect16&, bool /*selected*/) {}
  // Saves and restores the port's text font, size and face.
  virtual void SaveTextState() {}
  virtual void RestoreTextState() {}
  // Sets the text font: the list font in size 9 (italic or not), or the port's own.
  virtual void SetListFont(bool /*italic*/) {}
  virtual void SetTextCondensed(bool /*condensed*/) {}
  // The width of a text in the current text state.
  virtual int TextWidth(const char* /*text*/) { return 0; }
  // Draws a text from a point on its baseline.
  virtual void DrawTextAt(const char* /*text*/, Point16 /*baseline*/) {}
  // Whether the current port's clip region ends above a vertical position.
  virtual bool ClipEndsAbove(int16_t /*v*/) { return false; }
  // Draws one-pixel vertical lines in a native window from the top to a
  // bottom, clipped to a height and a width.
  virtual void DrawVerticalLines(TNativeWindow, const int16_t* /*xs*/, int /*count*/, int16_t /*bottom*/,
                                 int16_t /*clipHeight*/, int16_t /*clipWidth*/) {}

  // --- the mouse while a framework button is pressed ---
  // False once the button has been released, consuming that release: in the
  // active window (inActiveWindow) or in the main window. True while it is
  // held, and when there is no such window.
  virtual bool IsMouseStillDown(bool /*inActiveWindow*/) { return false; }
  // The mouse position in the coordinates of the current port.
  virtual Point16 GetMouseLocation() { return {}; }
};

// The installed binding.
TNativeWindowBinding& NativeWindowBinding();
// Installs a binding (not owned); null puts back the one that does nothing.
void SetNativeWindowBinding(TNativeWindowBinding* binding);

// Saves the current port and puts it back when the scope ends.
class TPortState {
 public:
  TPortState() : fPort(NativeWindowBinding().GetCurrentPort()) {}
  ~TPortState() { NativeWindowBinding().SetCurrentPort(fPort); }
  TPortState(const TPortState&) = delete;
  TPortState& operator=(const TPortState&) = delete;

 private:
  TPort fPort;
};
