// Framework views bound to Qt widgets: one creation function per kind of
// control, the dialog and palette windows, their properties, and the
// binding through which the view tree moves, shows, focuses and draws them.
//
// A native window is a QWidget. Every one carries the property "TViewPtr"
// (the view it belongs to) and "ControlId" (its kind's id); dialog and
// palette windows carry "MinWidth", "MinHeight", "ToolPalette",
// "DocumentPalette" and "OrigPaletteSize". Every control but the group box
// has a drawing port of its size; custom widgets show their port's pixels.
#pragma once

#include "foundation/views/View.h"

#include <QString>
#include <QWidget>

#include <string>

// Control ids by kind.
enum : int {
  kControlOK = 1,
  kControlCancel = 2,
  kControlListBox = 100,
  kControlEditText = 101,
  kControlStaticText = 102,
  kControlGroupBox = 103,
  kControlComboBox = 104,
  kControlCheckBox = 105,
  kControlRadioButton = 106,
  kControlPushButton = 107,
  kControlCustomWidget = 109,
  kControlTabControl = 110,
  kControlListControl = 111,
  kControlSlider = 112,
  kControlSizeGrip = 1560,
};

// The size of a resizable dialog's size grip.
constexpr int kSizeGripSize = 15;

inline QWidget* WidgetOf(TNativeWindow window) { return reinterpret_cast<QWidget*>(window); }
inline TNativeWindow NativeOf(QWidget* widget) { return reinterpret_cast<TNativeWindow>(widget); }

// Texts are in the internal character set, null-terminated; null is none.
// Rectangles are in the parent's client coordinates; the caller's rectangle
// receives the outer frame the control was given.
TNativeWindow CreateNativeGroupBox(TNativeWindow parent, Rect16& rect, TView* view, const char* title);
TNativeWindow CreateNativeTrackbar(TNativeWindow parent, Rect16& rect, TView* view);
TNativeWindow CreateNativeListBox(TNativeWindow parent, Rect16& rect, TView* view, bool sorted, bool multiple);
TNativeWindow CreateNativeEditText(TNativeWindow parent, Rect16& rect, TView* view, bool multiLine, bool scrollBars,
                                   bool wrap);
TNativeWindow CreateNativeStaticText(TNativeWindow parent, Rect16& rect, TView* view, const char* text,
                                     int alignment);
// Gives each static text of a window whose text marks a mnemonic ("&") the
// next control that takes the focus, which the mnemonic then focuses (and
// the text shows the mnemonic underlined rather than the "&").
void LinkLabelMnemonics(TNativeWindow window);
TNativeWindow CreateNativeComboBox(TNativeWindow parent, Rect16& rect, TView* view, bool editable);
TNativeWindow CreateNativeCustomWidget(TNativeWindow parent, Rect16& rect, TView* view, bool tabStop, bool sunken,
                                       bool takesFocus);
TNativeWindow CreateNativeCheckBox(TNativeWindow parent, Rect16& rect, TView* view, const char* title,
                                   bool ownerDrawn, bool threeStates);
TNativeWindow CreateNativeRadioButton(TNativeWindow parent, Rect16& rect, TView* view, const char* title,
                                      bool ownerDrawn);
TNativeWindow CreateNativePushButton(TNativeWindow parent, Rect16& rect, TView* view, const char* title, int role,
                                     bool isDefault, bool ownerDrawn);
// A tab control (id 110) with no pages yet; it becomes its window's tab
// control. Pages are added with AddNativeTabPage, which answers the page
// on which the page's controls are made.
TNativeWindow CreateNativeTabControl(TNativeWindow parent, Rect16& rect, TView* view);
TNativeWindow AddNativeTabPage(TNativeWindow tabControl, const char* title);
// The tab control and the size grip a dialog window keeps; null when none.
TNativeWindow DialogTabControl(TNativeWindow dialog);
TNativeWindow DialogSizeGrip(TNativeWindow dialog);
// Whether a button or list is drawn by its view (owner-drawn).
bool IsOwnerDrawn(TNativeWindow window);
// A dialog (or palette: a tool window) of the rectangle's size, centred
// over its owner; minimum sizes of -1 take the window's own size, at most
// 150 wide and 250 high.
TNativeWindow CreateNativeDialogWindow(TNativeWindow owner, Rect16& rect, TView* view, const char* title,
                                       bool isPalette, bool resizable, bool sizeGrip, int minWidth, int minHeight,
                                       bool closeBox);
void ReleaseNativeWindowProperties(TNativeWindow window);
void DestroyNativeControl(TNativeWindow window);
void DestroyNativeDialogWindow(TNativeWindow window);

TView* GetViewOfWindow(TNativeWindow window);
int NativeControlId(TNativeWindow window);
TPort NativeWindowPort(TNativeWindow window);
// The window's port; one of the window's size is made for a window without one.
TPort AssociateNativeWindowPort(TNativeWindow window);
bool IsToolWindow(TNativeWindow window);
bool IsInPalette(TNativeWindow window);
bool GetNativeBounds(TView* view, Rect16& out);
bool SetNativeBounds(TView* view, const Rect16& rect);
void SetNativeTitle(TView* view, const unsigned char* title);
void SetGroupAndTabStop(TNativeWindow first, TNativeWindow second);
// The height of "Hg" in the dialog font, measured when a dialog window is made.
int DialogTextHeight();
// Restores a minimised window (its top-level window) and brings it to the front.
void BringWindowToFront(TNativeWindow window);
// The row of a list box under a point of its client area; -1 for none.
int ListBoxItemFromPoint(TNativeWindow list, Point16 point);
void SetDialogTextHeightForTesting(int height);

// Texts of any length between the internal character set and the host's.
QString ToHostText(const std::string& internal);
std::string FromHostText(const QString& host);

// --- edit fields (texts in the internal character set; a line edit has one
// line, a plain-text edit one line per paragraph) ---
// Replaces the text without reporting a change by the user.
void SetNativeEditText(TNativeWindow edit, const std::string& text);
int NativeEditLineCount(TNativeWindow edit);
std::string NativeEditLine(TNativeWindow edit, int line);
// Characters start to end; a start of -1 removes the selection.
void SetNativeEditSelection(TNativeWindow edit, int start, int end);
void SelectNativeEditLine(TNativeWindow edit, int line);
bool GetNativeEditSelection(TNativeWindow edit, int& start, int& end);
// 0 gives the field its default limit.
void SetNativeEditTextLimit(TNativeWindow edit, int limit);

// --- pop-up menus (combo boxes; items from 0; texts in the internal character set) ---
int NativeComboCount(TNativeWindow combo);
// Before item `index`; past the end appends.
void NativeComboInsert(TNativeWindow combo, int index, const std::string& text);
void NativeComboDelete(TNativeWindow combo, int index);
void NativeComboClear(TNativeWindow combo);
std::string NativeComboItemText(TNativeWindow combo, int index);
// The current item, -1 when none; setting -1 shows none.
int NativeComboSelection(TNativeWindow combo);
void SetNativeComboSelection(TNativeWindow combo, int index);
std::string NativeComboEditText(TNativeWindow combo);
void SetNativeComboEditText(TNativeWindow combo, const std::string& text);
void SetNativeComboTextLimit(TNativeWindow combo, int limit);
void SetNativeComboListRows(TNativeWindow combo, int rows);

// --- drawing into the current port ---
// The system's error (0), information (1) or warning (2) icon at the origin
// of the port; nothing for other kinds or a port without pixels.
void DrawNativeStandardIcon(TPort port, int kind);
// A sunken edge filling the rectangle, its middle in the button face colour.
void DrawPortSunkenEdge(const Rect16& rect);
// Erases the rectangle in the window colour and draws the text from its
// top-left corner, wrapped, in the application font at a size (0 its own).
void DrawPortTextInRect(const Rect16& rect, const std::string& text, int size, bool bold, bool italic);

// --- list rows (texts in the internal character set) ---
// Inserts a row at a place, or with -1 in sorted order (last when the list
// is not sorted, sorting ignoring case); the answer is its row, -1 when refused.
int NativeListInsertRow(TNativeWindow list, int row, const char* text);
// The first row whose text equals the text, ignoring case; -1 when none.
int NativeListFindExact(TNativeWindow list, const char* text);
// The text state of rows drawn into the current port: a stack of saved
// states, the list font (size 9) or the application's, italic, condensed.
void SaveRowTextState();
void RestoreRowTextState();
void SetRowTextFont(bool listFont, bool italic);
void SetRowTextCondensed(bool condensed);
int RowTextWidth(const char* text);
// Draws into the current port in the text colour of the last row background.
void DrawRowText(const char* text, Point16 baseline);
// Paints a row's background in the highlight or the window colour; the
// text colour follows it.
void PaintRowBackground(const Rect16& rect, bool selected);
// One-pixel lines from the top to a bottom in the window's port, clipped.
void DrawNativeVerticalLines(TNativeWindow window, const int16_t* xs, int count, int16_t bottom, int16_t clipHeight,
                             int16_t clipWidth);
