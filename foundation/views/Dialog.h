// The framework's dialog window. Its layout comes from three resources of
// one id: the dialog template ('DLOG': bounds and title), the item list
// ('DITL': one view per item, made by CreateItemView) and an optional table
// of the program's own ('ASID') that orders the items and gives them
// keyboard mnemonics. A dialog runs modally (RunModal) or shows itself
// modelessly (CreateNativeWindow), turns item hits into item-hit
// notifications, ends with result 1 for its default item (Return) and 2 for
// its cancel item (Escape), and does not end with the default item while an
// item holds a bad value.
//
// Also here: the readers of the template and the order table over their
// bytes, which refuse a length or count that passes the data, and the modal
// state of a dialog's native window.
#pragma once

#include "foundation/views/View.h"
#include "foundation/views/WindowItems.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The dialog template ('DLOG'): offsets 0 bounds (top, left, bottom, right),
// 8 window definition id, 10 visible flag, 12 close-box flag, 14 reference
// value, 18 the id of the item list, 20 the title (length-prefixed).
struct TDialogTemplate {
  Rect16 bounds;
  int16_t procId = 0;
  uint8_t visible = 0;
  uint8_t closeBox = 0;
  int32_t refCon = 0;
  int16_t itemListId = 0;
  uint8_t title[256] = {};
};
constexpr size_t kDialogTemplateHeaderSize = 20;
// False when the data is shorter than the header and the title's length byte,
// or the title passes the data.
bool ParseDialogTemplate(const uint8_t* data, size_t size, TDialogTemplate& out);

// The item order and mnemonic table ('ASID'): a reserved byte, the flags
// (0x40: the entries give a creation order), a 16-bit count, then four bytes
// an entry: item A, item B (both signed), the mnemonic of A, a reserved byte.
constexpr uint8_t kItemOrderFlag = 0x40;
struct TItemOrderEntry {
  int8_t itemA = 0;
  int8_t itemB = 0;
  uint8_t mnemonic = 0;
};
struct TItemOrderTable {
  uint8_t flags = 0;
  std::vector<TItemOrderEntry> entries;
};
// False for a negative count or entries that pass the data.
bool ParseItemOrderTable(const uint8_t* data, size_t size, TItemOrderTable& out);

// Item kinds of an item list (the low seven bits of the type byte).
enum : uint8_t {
  kDialogItemUser = 0,
  kDialogItemButton = 4,
  kDialogItemCheckBox = 5,
  kDialogItemRadioButton = 6,
  kDialogItemStaticText = 8,
  kDialogItemEditText = 16,
  kDialogItemIcon = 32,
  kDialogItemKindMask = 0x7F,
};

// Inserts a character before the character at a 1-based position of a
// length-prefixed text; false when the text holds 255 characters or the
// position is 0 or past the length.
bool InsertChar(uint8_t* text, int16_t position, uint8_t character);

class TDialog : public TWindow {
 public:
  TDialog();
  // Deletes the saved port state (the former port comes back), the items,
  // leaves the window registry and destroys the native window.
  ~TDialog() override;

  // An item hit of a dialog: interest kind 4 with the dialog as subject.
  class TItemHitNotification : public TNotification {
   public:
    TItemHitNotification(TDialog* dialog, int16_t itemId, TDlgView* view)
        : TNotification(dialog, kInterestItemHit, nullptr), fItemId(itemId), fItemView(view) {}
    int16_t fItemId;
    TDlgView* fItemView;
  };

  // --- operations of views and windows that a dialog does its own way ---
  bool HandleEvent(EventRecord& event) override;
  void ItemEvent(TView* view, int16_t message, int32_t value) override;
  bool HandleKey(EventRecord& event) override;
  // The item from the item list of the window's resource id.
  bool GetItemInfo(int16_t item, uint8_t* type, Rect16* rect, uint8_t* text) override;
  // Item hits (kind 4) become ItemHit; others go to the window.
  void HandleNotification(TNotification& notification) override;
  // Makes the native window, the items, and shows the dialog; false when
  // the template is missing or damaged, no window can be made, or the items
  // or InitDialog fail (the window then stays hidden).
  bool CreateNativeWindow() override;
  bool CreateItems() override;

  // --- the dialog's own operations, hooks first ---
  virtual void PrepareTitle(uint8_t* /*title*/) {}
  // The view of one item kind, added to the dialog and placed; null for
  // kinds it does not make (subclasses make them) or when placing fails.
  virtual TDlgView* CreateItemView(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text);
  // Showing begins the modal state of the native window, then shows it;
  // hiding ends it after hiding. Nothing without a native window.
  virtual void ShowDialog(bool shown);
  virtual void FocusFirstItem() { SetFocus(true, true); }
  virtual void ItemHit(TDlgView* /*view*/, int16_t /*item*/) {}
  virtual void ItemHitHook(TDialog* /*dialog*/, TDlgView* /*view*/) {}
  // Takes the size of the native window.
  virtual void WindowResized();
  virtual void DestroyNativeWindow();
  virtual void HandleOtherEvent(EventRecord& /*event*/) {}
  virtual bool BeforeCreateItems() { return true; }
  virtual bool AfterCreateItems() { return true; }
  virtual bool CreateItem(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) {
    return CreateItemView(item, type, rect, text) != nullptr;
  }
  virtual bool InitDialog() { return true; }
  virtual void Accepted() {}
  // Whether any item (or the dialog itself) holds a bad value.
  virtual bool HasBadItemValue();
  // Commits the pending edit of the focused view, then DialogClosing.
  virtual void CloseDialog(int32_t value);
  virtual void DialogClosing(int32_t /*value*/) {}

  // Prepares the dialog from the resources of `dialogId` (or `id` when that
  // is 0); `id` becomes the help list. False when the template or the item
  // list it names is missing.
  bool LoadFromResource(int16_t id, int16_t dialogId);
  // Shows the dialog modally until its result is set; true when the default
  // item ended it. With noOwner the dialog seeks no real parent window.
  bool RunModal(bool noOwner);
  // The template of a dialog id; false when it is missing or damaged.
  static bool ReadDialogTemplate(int16_t dialogId, TDialogTemplate& out);
  // The mnemonic of an item from the 'ASID' table; false (and 0) without one.
  bool FindMnemonicOfItem(int16_t item, uint8_t& character);

  int16_t GetDialogId() const { return fDialogId; }
  int32_t GetResult() const { return fResult; }
  void SetResult(int32_t result) { fResult = result; }
  int16_t GetDefaultItem() const { return fDefaultItem; }
  int16_t GetCancelItem() const { return fCancelItem; }
  void SetDefaultItem(int16_t item) { fDefaultItem = item; }
  void SetCancelItem(int16_t item) { fCancelItem = item; }
  void SetHookItemHits(bool on) { fHookItemHits = on ? 1 : 0; }
  bool HasNoOwner() const { return fNoOwner != 0; }
  void SetNoOwner(bool on) { fNoOwner = on ? 1 : 0; }

 protected:
  // Creates one item with an optional mnemonic ("&" goes before its first
  // upper-case, else lower-case, occurrence in the text).
  bool CreateOneItem(int16_t item, const TDialogItem& entry, uint8_t mnemonic);
  // Mouse downs outside the items, update and activate events.
  bool HandleDialogEvent(EventRecord& event);
  // Ends the modal state that showing the dialog began, once.
  void EndModalIfShown();
  // The native window the dialog is opened over: the current port's
  // dialog, or the dialog that holds the current port's control.
  TNativeWindow FindRealParent() const;

  TPortState* fSavedPortState = nullptr;
  uint8_t fHookItemHits = 1;
  int16_t fDialogId = 0;
  int32_t fResult = 0;
  int16_t fUnused = 1;
  int16_t fCancelItem = 2;
  int16_t fDefaultItem = 1;
  uint8_t fNoOwner = 0;
  // The native window is in the modal state that ShowDialog began.
  uint8_t fModalShown = 0;
};

// Walks the views under a dialog; stops at the first with a bad value.
class TBadValueIter : public TListIterator {
 public:
  explicit TBadValueIter(const TSmallArrayHandler* children) : TListIterator(children, true) {}
  bool Visit(TObject* object) override;
};

// The modal state of a native window: raises (lowers) the program's modal
// level and disables (enables) the window's real parent. Nothing for null.
void BeginModalForWindow(TNativeWindow window);
void EndModalForWindow(TNativeWindow window);
// Whether the view is a dialog that has no result yet (the modal loop runs
// while it is).
bool IsDialogRunning(TView* view);
// The close box of a dialog cancels it (result 2).
void CancelDialogFromClose(TView* view);
