// Layout components: one per item of a dialog that scripts, plug-ins and the
// program's own code describe at run time. Components are linked by "right of"
// and "below" relations into a tree that the layout compiler walks; groups hold
// further trees, one per pane. The item number of a component is also the
// control id of its item in the running dialog.
#pragma once

#include "foundation/strings/TXString.h"

#include <cstdint>
#include <map>

// Component kinds, the switch of the item factories, the dialog window and
// control access.
enum : int16_t {
  kGroupKind = 0,
  kCheckBoxKind = 1,
  kEditTextKind = 2,
  kIconKind = 3,
  kListBoxKind = 4,
  kPictureKind = 5,
  kPullDownMenuKind = 6,
  kPushButtonKind = 7,
  kRadioButtonKind = 8,
  kStaticTextKind = 9,
  kColorButtonKind = 10,
  kSliderKind = 11,
  kGradientSliderKind = 12,
  kThumbnailPopupKind = 13,
  kColorPopupKind = 14,
  kPatternPopupKind = 15,
  kDashPopupKind = 16,
  kLinePopupKind = 17,
  kLineAttributePopupKind = 18,
  kMarkerPopupKind = 19,
  kEditRealKind = 20,
  kEditMultilineTextKind = 21,
  kCheckBoxGroupBoxKind = 22,
  kRadioButtonGroupBoxKind = 23,
  kTabPaneKind = 24,
  kTreeKind = 25,
  kListBrowserKind = 26,
  kSwapKind = 27,
  kSymbolDisplayKind = 28,
  kThreeStateCheckBoxKind = 29,
  kIconPushButtonKind = 30,
  kEnhancedComboBoxKind = 31,
  kEditableEnhancedComboBoxKind = 32,
  kOwnerDrawnControlKind = 33,
  kImageControlKind = 34,
  kSeparatorKind = 35,
  kPullDownMenuGroupBoxKind = 36,
  kCustomControlKind = 37,
  kNoItemKind = 38,
  kPatternPopupAltKind = 39,
};

// True for the group kinds 0, 22, 23, 24, 27 and 36.
bool IsGroupKind(int kind);

class TVirtualDebugObject {
 public:
  virtual ~TVirtualDebugObject() = default;
};

class TComponentGroup;

class TComponent : public TVirtualDebugObject {
 public:
  TComponent(int32_t id, const TXString& text);
  explicit TComponent(int32_t id);
  ~TComponent() override = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  virtual int16_t GetKind() const = 0;
  virtual void SetRightAlignMode(int16_t mode) { fRightAlignMode = mode; }
  virtual void SetBottomAlignMode(int16_t mode) { fBottomAlignMode = mode; }
  virtual void SetLeftAlignMode(int16_t mode) { fLeftAlignMode = mode; }
  virtual void SetTopAlignMode(int16_t mode) { fTopAlignMode = mode; }
  virtual void SetColumnAlignMode(int16_t mode) { fColumnAlignMode = mode; }

  TXString fText;
  int16_t fIndent = 0;       // units of 4 dialog units
  int16_t fLineSpacing = 0;  // units of 2 dialog units
  int16_t fRightAlignID = -1, fRightAlignMode = 1;
  int16_t fBottomAlignID = -1, fBottomAlignMode = 1;
  int16_t fLeftAlignID = -1, fLeftAlignMode = 1;
  int16_t fTopAlignID = -1, fTopAlignMode = 1;
  int16_t fColumnAlignID = -1, fColumnAlignMode = 1;
  int32_t fID;
  TComponent* fLeftItem = nullptr;   // this one stands to the right of it
  TComponent* fRightItem = nullptr;  // placed to the right of this one
  TComponent* fAboveItem = nullptr;  // this one stands below it
  TComponent* fBelowItem = nullptr;  // placed below this one
  TComponentGroup* fParent = nullptr;
  uint8_t fEnabled = 1;
  uint8_t fBindLeft = 1, fBindRight = 0, fBindTop = 1, fBindBottom = 0;
  uint8_t fPropLeft = 0, fPropRight = 0, fPropTop = 0, fPropBottom = 0;
  int32_t fLeftOffset = 0, fRightOffset = 0, fTopOffset = 0, fBottomOffset = 0;
  double fLeftProportion = 0.0, fRightProportion = 0.0, fTopProportion = 0.0, fBottomProportion = 0.0;
  int32_t fOffsetX = 0, fOffsetY = 0;
};

// The generic control: its kind follows from its control type.
class TControlComponent : public TComponent {
 public:
  TControlComponent(int32_t id, const TXString& text, int32_t controlType, intptr_t data);
  int16_t GetKind() const override;
  static int16_t KindForControlType(int32_t controlType);

  int32_t fControlType;
  intptr_t fData;  // pointer-sized: plug-ins pass addresses through it
};

class TComponentGroup : public TComponent {
 public:
  TComponentGroup(int32_t id, const TXString& text, bool framed);
  int16_t GetKind() const override { return kGroupKind; }

  std::map<int32_t, TComponent*> fPanes;  // pane index -> first item; owns nothing
  uint8_t fFramed;
  int32_t fSelectedPane = 0;
  int32_t fPaneIndex = 0;
};

class TCheckBoxComponent : public TComponent {
 public:
  using TComponent::TComponent;
  int16_t GetKind() const override { return kCheckBoxKind; }
};
class TPushButtonComponent : public TComponent {
 public:
  using TComponent::TComponent;
  int16_t GetKind() const override { return kPushButtonKind; }
};
class TRadioButtonComponent : public TComponent {
 public:
  using TComponent::TComponent;
  int16_t GetKind() const override { return kRadioButtonKind; }
};
class TThreeStateCheckBoxComponent : public TComponent {
 public:
  using TComponent::TComponent;
  int16_t GetKind() const override { return kThreeStateCheckBoxKind; }
};

class TEditTextComponent : public TComponent {
 public:
  TEditTextComponent(int32_t id, const TXString& text, int16_t width) : TComponent(id, text), fWidth(width) {}
  int16_t GetKind() const override { return kEditTextKind; }
  int16_t fWidth;  // characters
};

class TEditRealComponent : public TEditTextComponent {
 public:
  TEditRealComponent(int32_t id, const TXString& text, int16_t width, double value, int16_t editKind)
      : TEditTextComponent(id, text, width), fValue(value), fEditKind(editKind) {}
  int16_t GetKind() const override { return kEditRealKind; }
  double fValue;
  int16_t fEditKind;
};

class TEditMultilineTextComponent : public TComponent {
 public:
  TEditMultilineTextComponent(int32_t id, const TXString& text, int16_t width, int16_t height)
      : TComponent(id, text), fWidth(width), fHeight(height) {}
  int16_t GetKind() const override { return kEditMultilineTextKind; }
  virtual int16_t GetWidth() const { return fWidth; }
  virtual void SetWidth(int16_t w) { fWidth = w; }
  virtual int16_t GetHeight() const { return fHeight; }
  virtual void SetHeight(int16_t h) { fHeight = h; }
  int16_t fWidth, fHeight;
};

class TIconComponent : public TComponent {
 public:
  TIconComponent(int32_t id, int32_t icon) : TComponent(id), fIconNumber(icon) {}
  int16_t GetKind() const override { return kIconKind; }
  int32_t fIconNumber;
};

class TListBoxComponent : public TComponent {
 public:
  TListBoxComponent(int32_t id, int16_t width, int16_t height, bool multiple);
  int16_t GetKind() const override { return kListBoxKind; }
  int16_t fHeight, fWidth;
  uint8_t fMultipleSelection;
};

class TListBrowserComponent : public TComponent {
 public:
  TListBrowserComponent(int32_t id, int16_t width, int16_t height);
  int16_t GetKind() const override { return kListBrowserKind; }
  int16_t fHeight, fWidth;
};

class TPullDownMenuComponent : public TComponent {
 public:
  TPullDownMenuComponent(int32_t id, int16_t width) : TComponent(id), fWidth(width) {}
  int16_t GetKind() const override { return kPullDownMenuKind; }
  int16_t fWidth;
};

class TStaticTextComponent : public TComponent {
 public:
  TStaticTextComponent(int32_t id, const TXString& text, int16_t width, int16_t alignment, int32_t frameStyle)
      : TComponent(id, text), fWidth(width), fAlignment(alignment), fFrameStyle(frameStyle) {}
  int16_t GetKind() const override { return kStaticTextKind; }
  int16_t fWidth;      // characters, -1 = as wide as the text
  int16_t fAlignment;  // 0 left, 1 centre, 2 right
  int32_t fFrameStyle;
  int32_t fFontStyle = 0;  // 1 bold, 2 italic, 4 underline
  int32_t fColor[3] = {0, 0, 0};
};

class TPictureComponent : public TControlComponent {
 public:
  TPictureComponent(int32_t id, const TXString& text, int32_t picture, int16_t width, int16_t height)
      : TControlComponent(id, text, 1, 0), fPictureNumber(picture), fWidth(width), fHeight(height) {}
  int16_t GetKind() const override { return kPictureKind; }
  int32_t fPictureNumber;
  int16_t fWidth, fHeight;
};

class TThumbnailPopupComponent : public TControlComponent {
 public:
  TThumbnailPopupComponent(int32_t id, const TXString& text, int32_t a, int32_t b)
      : TControlComponent(id, text, 10, 0), fValue1(a), fValue2(b) {}
  int16_t GetKind() const override { return kThumbnailPopupKind; }
  int32_t fValue1, fValue2;
};

class TColorPopupComponent : public TControlComponent {
 public:
  TColorPopupComponent(int32_t id, int32_t width);
  int16_t GetKind() const override { return kColorPopupKind; }
  int32_t fWidth;
};

class TDashPopupComponent : public TControlComponent {
 public:
  explicit TDashPopupComponent(int32_t id) : TControlComponent(id, TXString(), 6, 0) {}
  int16_t GetKind() const override { return kDashPopupKind; }
};

class TLinePopupComponent : public TControlComponent {
 public:
  explicit TLinePopupComponent(int32_t id) : TControlComponent(id, TXString(), 7, 0) {}
  int16_t GetKind() const override { return kLinePopupKind; }
};

class TTreeComponent : public TControlComponent {
 public:
  TTreeComponent(int32_t id, const TXString& text, int16_t width, int16_t height, int32_t style)
      : TControlComponent(id, text, 25, 0), fStyle(style), fHeight(height), fWidth(width) {}
  int16_t GetKind() const override { return kTreeKind; }
  int32_t fStyle;
  int16_t fHeight, fWidth;
};

// Deletes the document object that a symbol display shows, by its reference
// number, without undo. The object model fills it in; by default nothing is
// deleted (no document is reachable from here).
using TDeleteObjectByRefProc = void (*)(int32_t refNumber);
void SetSymbolDisplayObjectDeleter(TDeleteObjectByRefProc proc);

class TSymbolDisplayComponent : public TControlComponent {
 public:
  TSymbolDisplayComponent(int32_t id, const TXString& text, const int16_t values[3], int32_t refNumber);
  ~TSymbolDisplayComponent() override;
  int16_t GetKind() const override { return kSymbolDisplayKind; }
  int32_t fRefNumber;
  int16_t fWidth = 0, fHeight = 0;
  int16_t fDisplay[3];
  uint32_t fPictureHandle = 0;  // 32-bit handle id
};

class TIconPushButtonComponent : public TComponent {
 public:
  TIconPushButtonComponent(int32_t id, int32_t icon, int32_t minWidth)
      : TComponent(id), fIconNumber(icon), fMinimumWidth(minWidth) {}
  int16_t GetKind() const override { return kIconPushButtonKind; }
  virtual int32_t GetIconNumber() const { return fIconNumber; }
  virtual int32_t GetMinimumWidth() const { return fMinimumWidth; }
  int32_t fIconNumber, fMinimumWidth;
};

class TEnhancedComboBoxComponent : public TComponent {
 public:
  TEnhancedComboBoxComponent(int32_t id, const TXString& text, int32_t width, uint8_t style)
      : TComponent(id, text), fWidth(width), fStyle(style) {}
  int16_t GetKind() const override { return kEnhancedComboBoxKind; }
  int32_t fWidth;
  uint8_t fStyle;
  int32_t fContent = 0;
};

class TEditableEnhancedComboBoxComponent : public TComponent {
 public:
  TEditableEnhancedComboBoxComponent(int32_t id, const TXString& text, int32_t width, uint8_t style)
      : TComponent(id, text), fWidth(width), fStyle(style) {}
  int16_t GetKind() const override { return kEditableEnhancedComboBoxKind; }
  int32_t fWidth;
  uint8_t fStyle;
};

class TOwnerDrawnControlComponent : public TComponent {
 public:
  TOwnerDrawnControlComponent(int32_t id, int32_t width, int32_t height) : TComponent(id), fWidth(width), fHeight(height) {}
  int16_t GetKind() const override { return kOwnerDrawnControlKind; }
  int32_t fWidth, fHeight;
};

class TImageControlComponent : public TComponent {
 public:
  TImageControlComponent(int32_t id, int32_t width, int32_t height, int32_t imageRef, int32_t dialogId, int32_t value)
      : TComponent(id), fWidth(width), fHeight(height), fImageRef(imageRef), fDialogID(dialogId), fImageValue(value) {}
  int16_t GetKind() const override { return kImageControlKind; }
  int32_t fWidth, fHeight, fImageRef, fDialogID, fImageValue;
};

class TCustomComponent : public TImageControlComponent {
 public:
  TCustomComponent(int32_t id, int16_t width, int16_t height, int32_t dialogId)
      : TImageControlComponent(id, width, height, 0, dialogId, 0) {}
  int16_t GetKind() const override { return kCustomControlKind; }
};

class TSeparatorComponent : public TComponent {
 public:
  TSeparatorComponent(int32_t id, int32_t width, int32_t dialogId) : TComponent(id), fWidth(width), fDialogID(dialogId) {}
  int16_t GetKind() const override { return kSeparatorKind; }
  int32_t fWidth, fHeight = 5, fDialogID;
};

class TCheckBoxGroupBoxComponent : public TComponentGroup {
 public:
  using TComponentGroup::TComponentGroup;
  int16_t GetKind() const override { return kCheckBoxGroupBoxKind; }
};
class TRadioButtonGroupBoxComponent : public TComponentGroup {
 public:
  using TComponentGroup::TComponentGroup;
  int16_t GetKind() const override { return kRadioButtonGroupBoxKind; }
};
class TTabPaneComponent : public TComponentGroup {
 public:
  explicit TTabPaneComponent(int32_t id) : TComponentGroup(id, TXString(), false) {}
  int16_t GetKind() const override { return kTabPaneKind; }
};
class TSwapComponent : public TComponentGroup {
 public:
  explicit TSwapComponent(int32_t id) : TComponentGroup(id, TXString(), false) {}
  int16_t GetKind() const override { return kSwapKind; }
};
class TPullDownMenuGroupBoxComponent : public TComponentGroup {
 public:
  TPullDownMenuGroupBoxComponent(int32_t id, const TXString& text, bool framed, int32_t width)
      : TComponentGroup(id, text, framed), fPullDownWidth(width) {}
  int16_t GetKind() const override { return kPullDownMenuGroupBoxKind; }
  virtual int32_t GetWidth() const { return fPullDownWidth; }
  int32_t fPullDownWidth;
};

// --- relations -------------------------------------------------------------

// The layout's first item is held by the layout (LayoutDialog.h).
bool SetFirstGroupItem(TComponentGroup* group, TComponent* item);
// Appends the group as the next pane of the container; answers its index
// (-1 when refused: null arguments, or a link that would close a cycle).
int32_t AddPane(TComponentGroup* container, TComponentGroup* group);
TComponent* GetPaneFirstItem(const TComponentGroup* group, int32_t index);
bool SetRightItem(TComponent* left, TComponent* right, int16_t indent, int16_t spacing);
bool SetBelowItem(TComponent* upper, TComponent* lower, int16_t indent, int16_t spacing);
void SetEdgeBinding(TComponent* c, bool left, bool right, bool top, bool bottom);
void SetProportionalBinding(TComponent* c, bool left, bool right, bool top, bool bottom);
bool IsOnShownPane(const TComponent* c);
// The pane a tab or swap control parent shows, -1 for other parents.
int32_t GetParentSelectedPane(const TComponent* c);

// True when linking `item` under `anchor` (as its right or below neighbour,
// or as the first item of a pane of anchor) would make item one of its own
// ancestors. Such links are refused: the walks over the tree would not end.
bool WouldCloseCycle(const TComponent* anchor, const TComponent* item);

// The deepest nesting the walks over a tree follow; deeper parts are skipped.
constexpr int kMaxLayoutDepth = 512;
// Links are refused below this depth (counted along anchors and groups).
constexpr int kMaxLinkDepth = 8 * kMaxLayoutDepth;
