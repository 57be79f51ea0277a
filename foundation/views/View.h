// Views: the nodes of the framework's view tree. A view is a rectangle placed
// relative to its parent, with visibility, enabled state, keyboard focus,
// help text, drawing and event handling, optionally bound to a native child
// window (through the seam of NativeWindowBinding.h). TDlgView is the view
// inside a dialog or palette, addressed by its item number; every control
// derives from it. Windows and dialogs derive from TView through TWindow.
//
// Also here: the event record and item messages that travel through the view
// operations, the one globally focused view, the registry of open windows and
// the focus finder behind Tab navigation.
//
// The tree is used on the user-interface thread only.
#pragma once

#include "foundation/views/FrameworkObjects.h"
#include "foundation/views/NativeWindowBinding.h"

#include <cstdint>

// The framework's event record. Memory only: the message is pointer-sized,
// since an update event carries the port to update.
struct EventRecord {
  uint16_t what = 0;
  uintptr_t message = 0;  // key events: the character in the low byte
  uint32_t when = 0;
  Point16 where;          // global coordinates of mouse events
  uint16_t modifiers = 0;
};

// Event kinds.
enum : uint16_t {
  kEventMouseDown = 1,
  kEventKeyDown = 3,
  kEventAutoKey = 5,
  kEventUpdate = 6,
  kEventActivate = 8,
  kEventEditCommand = 13,
};

// Edit commands (the message of an edit-command event).
enum : uint32_t {
  kEditUndo = 1,
  kEditRedo = 2,
  kEditCut = 3,
  kEditCopy = 4,
  kEditPaste = 5,
  kEditClear = 6,
  kEditSelectAll = 7,
};

// Modifier bits.
enum : uint16_t {
  kModifierActive = 0x01,       // activate events: becoming active
  kModifierMouseButton = 0x80,
  kModifierCommand = 0x100,     // the Ctrl key
  kModifierShift = 0x200,
  kModifierOption = 0x800,      // the Alt key
};

// Item messages that a view sends up the tree with ItemEvent.
enum : int16_t {
  kItemGainedFocus = 0,
  kItemLostFocus = 1,
  kItemCommit = 2,
  kItemHit = 4,
  kItemDoubleClick = 5,
  // A button of a group was hit: the value is (index << 16) | the group's item number.
  kItemGroupHit = 6,
  // A pop-up's selection changed: the value is (selection << 16) | the pop-up's id.
  kItemPopUpChanged = 6,
  kItemRedraw = 8,
};

// Anchor kinds: which point of the frame the location names.
enum : int32_t {
  kAnchorCentre = 0,
  kAnchorTopLeft = 1,
  kAnchorTopRight = 2,
  kAnchorBottomLeft = 3,
  kAnchorBottomRight = 4,
  kAnchorWindow = 5,  // top-left corner in window coordinates
};

// View kinds.
enum : int16_t {
  kViewPlain = 0,
  kViewEditText = 1,
  kViewDialogItem = 20,
  kViewList = 100,
};

// The cursor a view shows unless it says otherwise.
constexpr int16_t kDefaultCursorId = 147;
// The focus owner code while a framework view holds the keyboard focus.
constexpr int16_t kFocusOwnerFramework = 3;

class TWindow;
class THelpView;

class TView : public TObject, public virtual MSubject, public virtual MObserver {
 public:
  TView();
  ~TView() override;

  // --- the 39 operations, in their order (the destructor and
  // DeleteChildren come first) ---
  virtual void Invalidate();
  virtual void Draw();
  virtual void ShowWithChildren(bool shown);
  virtual void DisableWithChildren(bool disabled);
  virtual void Activate(bool active);
  virtual bool DispatchEvent(EventRecord& event);
  virtual bool HandleEvent(EventRecord& event);
  virtual int16_t GetCursorId(Point16 point);
  virtual void MouseMoved(Point16 point, uint16_t modifiers);
  virtual bool HasBadValue();
  virtual void GetFrame(Rect16& out) const;
  // A new region equal to the frame (the caller disposes of it); null when
  // invisible or when none can be made.
  virtual TRegion NewFrameRegion();
  virtual bool CanTakeFocus() const;
  virtual void GetBackColor(TViewColor& out) const;
  virtual void TextChanged();
  virtual TPort GetPort() const;
  virtual void MoveTo(Point16 location);
  virtual void MoveBy(Point16 delta);
  virtual void SetSize(int16_t height, int16_t width);
  virtual void SetFrame(const Rect16& rect);
  // Adds a child; unless keepLocation is set the child's location was given
  // in window coordinates and is made relative to this view.
  virtual bool AddSubView(TView* view, bool keepLocation);
  virtual bool SetFocus(bool on, bool searchChildren);
  virtual void CommitPendingEdit();
  virtual void SetCanTakeFocus(bool flag);
  virtual void ItemEvent(TView* view, int16_t message, int32_t value);
  virtual void GroupEvent(TView* view, int16_t message, int32_t value);
  virtual void BeginClip();
  virtual void EndClip();
  virtual void DrawSelf();
  virtual void SetVisible(bool visible);
  virtual void SetLocation(Point16 location);
  virtual void SetDisabled(bool disabled);
  virtual void FocusChanged(bool focused);
  virtual void DrawFocusFrame(bool on);
  virtual bool Click(Point16 point, uint16_t modifiers);
  virtual bool HandleKey(EventRecord& event);
  virtual void DoubleClick(Point16 point, uint16_t modifiers);

  // --- the rest ---
  Point16 GetGlobalLocation() const;
  // Changes the anchor kind while the frame stays where it is.
  void SetAnchor(int32_t kind);
  // The rectangle in the coordinates of the nearest native window with a port.
  void GetFocusRect(Rect16& out) const;
  // Makes current the port of the nearest native window with one.
  void FocusPort() const;
  // Called when the native window gains or loses the keyboard focus.
  void FocusNotify(bool focused);
  // Tells the view's "Help" observers (its window) that the mouse is over it.
  void NotifyHelp();

  TView* GetSuperView() const { return fSuperView; }
  TNativeWindow GetOwnNativeWindow() const { return fNativeWindow; }
  // Binds the view to a native window (the window layer does this).
  void SetNativeWindow(TNativeWindow window) { fNativeWindow = window; }
  Point16 GetLocation() const { return fLocation; }
  int32_t GetAnchor() const { return fAnchor; }
  int16_t GetHeight() const { return fHeight; }
  int16_t GetWidth() const { return fWidth; }
  bool IsVisible() const { return fVisible != 0; }
  bool IsDisabled() const { return fDisabled != 0; }
  bool IsFocused() const { return fFocused != 0; }
  bool IsInDialog() const { return fInDialog != 0; }
  int16_t GetKind() const { return fKind; }
  void SetKind(int16_t kind) { fKind = kind; }
  int16_t GetHelpListId() const { return fHelpListId; }
  int16_t GetHelpIndex() const { return fHelpIndex; }
  bool HasHelpText() const { return fHasHelpText != 0; }
  // The own help text (length-prefixed, 256 bytes); null without one.
  const uint8_t* GetHelpText() const { return fHelpText; }

 protected:
  friend bool SetItemHelp(TView*, int16_t, int16_t);
  friend bool SetItemHelpText(TView*, const uint8_t*, int16_t);

  TView* fSuperView = nullptr;
  Point16 fLocation;
  int16_t fHeight = 0;
  int16_t fWidth = 0;
  TRegion fSavedClip = nullptr;
  int32_t fAnchor = kAnchorTopLeft;
  int16_t fKind = kViewPlain;
  uint8_t fVisible = 1;
  uint8_t fDisabled = 0;
  uint8_t fCanTakeFocus = 0;
  uint8_t fFocused = 0;
  uint8_t fInDialog = 0;
  uint8_t fUnusedByte = 0;
  int16_t fHelpListId = 0;
  int16_t fHelpIndex = 0;
  int16_t fUnusedShort = 0;
  uint8_t fHasHelpText = 0;
  uint8_t* fHelpText = nullptr;  // owned, 256 bytes
  TNativeWindow fNativeWindow = nullptr;
};

// The view inside a dialog or palette: it keeps the port of its window and
// its item number.
class TDlgView : public TView {
 public:
  TDlgView() = default;
  void Draw() override;
  TPort GetPort() const override { return fPort; }

  // Places the item: takes the parent's port, the item number and the
  // rectangle's size, adds its top-left corner to the location; false
  // without a parent.
  bool PlaceItem(int16_t itemId, const Rect16& rect);
  // Ends the global focus, removes the view from the children, deletes it
  // and nulls the caller's pointer.
  bool RemoveAndDeleteSubView(TView*& view);
  int16_t GetItemId() const { return fItemId; }

 protected:
  TPort fPort = nullptr;
  int16_t fItemId = 0;
};

// A top-level window of the framework: it routes events to its subviews,
// keeps the subview that has the keyboard focus (the target), turns the
// Edit menu's command keys into edit commands for the target, and reaches
// its items by item number (Window.cpp).
class TWindow : public TView {
 public:
  TWindow() = default;
  // Leaves the window registry.
  ~TWindow() override;
  int16_t GetWindowHelpListId() const { return fWindowHelpListId; }
  void SetWindowHelpListId(int16_t id) { fWindowHelpListId = id; }

  void DeleteChildren() override;
  bool DispatchEvent(EventRecord& event) override;
  bool HandleEvent(EventRecord& event) override;
  void ItemEvent(TView* view, int16_t message, int32_t value) override;
  void DrawSelf() override;
  TPort GetPort() const override { return fWindowPort ? fWindowPort : TView::GetPort(); }

  // An item of the window's item list; false here (dialogs read their list).
  virtual bool GetItemInfo(int16_t item, uint8_t* type, Rect16* rect, uint8_t* text);
  bool GetItemRect(int16_t item, Rect16* rect);
  void DisableItem(int16_t item, bool disabled);
  void ShowItem(int16_t item, bool shown);
  // The value of a button item as 0 or 1; 0 for a missing item or one that
  // is no button. Setting stores (value != 0) in a button item.
  int16_t GetItemValue(int16_t item);
  void SetItemValue(int16_t item, int16_t value);
  TWindow* GetWindow() { return this; }
  virtual void ShowHelp() {}
  virtual void EditCommitted(TView* /*view*/, int32_t /*value*/) {}
  // Makes the window's native window; false when none is made.
  virtual bool CreateNativeWindow() { return false; }
  virtual bool CreateItems() { return true; }
  // The item with the number among the subviews (dialog views only).
  TView* FindItem(int16_t item);

  // Places a new help view on the rectangle of an item and shows there the
  // help of the items under the mouse, from string list `listId` unless an
  // item has its own text. False (and no help view) when it cannot be made
  // or placed.
  bool ShowHelpArea(int16_t item, int16_t listId);
  // The same with the window's help list, or its resource id when that is not positive.
  bool ShowHelpAreaDefault(int16_t item);
  THelpView* GetHelpView() const { return fHelpView; }
  void SetHelpView(THelpView* view) { fHelpView = view; }
  // "Help" from an item: its own text or its string-list entry goes to the help view.
  void HandleNotification(TNotification& notification) override;

  void SetWindowPort(TPort port) { fWindowPort = port; }
  TView* GetTarget() const { return fTarget; }
  int32_t GetResourceId() const { return fResourceId; }
  // The resource id, also the window's help list id.
  void SetResourceId(int32_t id);

 protected:
  int16_t fWindowHelpListId = 0;
  TPort fWindowPort = nullptr;
  int32_t fResourceId = 0;
  THelpView* fHelpView = nullptr;
  TView* fTarget = nullptr;
};

// What a window needs of the menus for command keys: the command of a
// Ctrl key (0 when no menu item has it), and running a command.
struct TWindowMenuHooks {
  int32_t (*commandOfKey)(char key) = nullptr;
  void (*doCommand)(int32_t command, uint16_t modifiers) = nullptr;
};
TWindowMenuHooks& WindowMenuHooks();
// The edit command code of a menu command (undo 1 ... select all 7), 0 for others.
uint32_t EditCommandOfMenuCommand(int32_t command);

// The nearest native window, the view's own first; from the parent on.
TNativeWindow GetNativeWindow(const TView* view);
TNativeWindow GetParentNativeWindow(const TView* view);
// The port of the nearest native window with one, the view's own first.
TPort GetViewPort(const TView* view);
TView* GetRootView(TView* view);
TWindow* GetRootWindow(TView* view);

// The view's help: a string list and index (the window's own list when 0),
// or an own text; the window then listens for the view's "Help" requests.
// False when the root is not a window.
bool SetItemHelp(TView* view, int16_t index, int16_t listId);
bool SetItemHelpText(TView* view, const uint8_t* text, int16_t index);

// The first visible tab stop after (or before) a control of a dialog; after
// 500 invisible ones the next one whatever it is.
TNativeWindow NextVisibleTabItem(TNativeWindow dialog, TNativeWindow window, bool backwards);
void SetCursorById(int16_t id);

// The globally focused view and the focus owner code.
TView* GetFocusedView();
int16_t GetFocusOwner();
void SetFocusedView(TView* view);
void ClearFocusedView();
int16_t SetFocusOwner(int16_t code);

// The registry of open framework windows.
bool RegisterWindow(TWindow* window, TPort port, TNativeWindow nativeWindow);
bool UnregisterWindow(TWindow* window);
int16_t IndexOfWindow(TWindow* window);
TWindow* FindWindowOfNativeWindow(TNativeWindow nativeWindow);
TWindow* FindWindowOfPort(TPort port);
TPort FindPortOfWindow(TWindow* window);

// Finds, in the tree of a view's root, the first and last views that can take
// the focus, the focused one and the focusable views before and after it.
class TFocusFinder : public TListIterator {
 public:
  explicit TFocusFinder(TView* view);
  bool Visit(TObject* object) override;

  TView* fFirst = nullptr;
  TView* fLast = nullptr;
  TView* fFocused = nullptr;
  TView* fPrevious = nullptr;
  TView* fNext = nullptr;
};
