// In-memory dialog templates: the dialog box of a layout dialog, described in
// dialog units as a header and one item per control, written into a block in
// the standard dialog-template layout (header, then each item 4-byte aligned,
// texts as UTF-16) that the window layer reads to build the real dialog.
//
// This file also holds the measuring services of the item factories: the
// dialog base units of a hidden reference dialog, pixel and dialog-unit
// conversions, text widths in the dialog font and push-button widths.
#pragma once

#include "foundation/strings/TXString.h"
#include "host/win/DialogWindows.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDialogItemTemplate;

class TXParentView {
 public:
  virtual ~TXParentView() = default;
  virtual bool AddItem(TDialogItemTemplate* item) = 0;
  virtual int32_t GetItemCount() const = 0;
  virtual TDialogItemTemplate* FindItem(int16_t id) const = 0;
  virtual void MoveItems(int16_t dx, int16_t dy, int32_t first, int32_t end) = 0;
  virtual int32_t Reserved() const = 0;
};

class TXItem {
 public:
  virtual ~TXItem() = default;
  virtual void GetSize(int16_t& cx, int16_t& cy) const = 0;
  virtual void GetPosition(int16_t& x, int16_t& y) const = 0;
  virtual void GetPosition2(int16_t& x, int16_t& y) const = 0;
  virtual void SetSize(int16_t cx, int16_t cy) = 0;
  virtual void GrowSize(int32_t dx, int32_t dy) = 0;
  virtual void MoveBy(int32_t dx, int32_t dy) = 0;
  virtual void AttachTo(TXParentView* parent, int32_t first, int32_t end) = 0;
};

// Adds two dialog-unit values, saturating at the 16-bit fields of a template.
int16_t SaturateDialogUnits(int64_t v);

class TDialogTemplate;

class TDialogItemTemplate : public TXItem {
 public:
  TDialogItemTemplate(uint16_t atom, const char* className, uint32_t style, uint32_t exStyle, int32_t x, int32_t y,
                      int32_t cx, int32_t cy, int32_t id);
  void GetSize(int16_t& cx, int16_t& cy) const override;
  void GetPosition(int16_t& x, int16_t& y) const override;
  void GetPosition2(int16_t& x, int16_t& y) const override { GetPosition(x, y); }
  void SetSize(int16_t cx, int16_t cy) override;
  void GrowSize(int32_t dx, int32_t dy) override;
  void MoveBy(int32_t dx, int32_t dy) override;
  void AttachTo(TXParentView* parent, int32_t first, int32_t end) override;
  // The text in the internal character set; stored converted.
  void SetTitle(const TXString& text);

  TDialogTemplate* fParent = nullptr;
  int16_t fFirstMember = 0, fEndMember = 0;
  uint32_t fStyle;
  uint32_t fExStyle;
  int16_t fX, fY, fCX, fCY;
  uint16_t fID;
  TXString fClassName;
  uint32_t fClassAtom;
  TXString fTitle;  // Windows character set
};

class TDialogTemplate : public TXParentView {
 public:
  TDialogTemplate(bool resizeH, bool resizeV, bool resizable);
  ~TDialogTemplate() override;
  TDialogTemplate(const TDialogTemplate&) = delete;
  TDialogTemplate& operator=(const TDialogTemplate&) = delete;

  bool AddItem(TDialogItemTemplate* item) override;
  int32_t GetItemCount() const override { return static_cast<int32_t>(fItems.size()); }
  TDialogItemTemplate* FindItem(int16_t id) const override;
  void MoveItems(int16_t dx, int16_t dy, int32_t first, int32_t end) override;
  int32_t Reserved() const override { return 0; }

  void SetDialogSize(int16_t cx, int16_t cy);
  void SetTitle(const TXString& text);
  bool AddPictureItem(TDialogItemTemplate* item, uintptr_t bitmap);
  void NoteStaticText(int32_t id, int32_t width, const TXString& text);
  int32_t GetStaticTextId(int index) const;
  int32_t GetStaticTextWidth(int index) const;
  const TXString& GetStaticText(int index) const;
  bool HasReferenceDialog() const { return fMeasure != nullptr; }
  void ReleaseMeasuring();
  size_t MeasureSize() const;
  size_t WriteTemplate(uint8_t* block);

  uint32_t fStyle;
  uint32_t fExStyle = 0;
  int16_t fX = 0, fY = 0, fCX = 0, fCY = 0;
  TXString fTitle;  // Windows character set
  int16_t fPointSize = 0;
  TXString fFaceName;
  std::vector<std::unique_ptr<TDialogItemTemplate>> fItems;
  std::vector<std::pair<uint16_t, uintptr_t>> fBitmaps;
  uint8_t fNewRadioGroup = 1;
  uint8_t fFirstRadioGroupBox = 1;
  uint8_t fSizeGrip;

 private:
  size_t Walk(uint8_t* block, bool worstCase) const;

  struct StaticTextRecord {
    int32_t id = 0;
    int32_t width = 0;
    TXString text;
  };
  StaticTextRecord fStaticTexts[2];
  int32_t fStaticTextCount = 0;
  std::unique_ptr<hostwin::DialogMeasure> fMeasure;
};

// --- measuring -------------------------------------------------------------

// Pixels that 4 horizontal and 8 vertical dialog units cover (never 0: until
// a reference dialog was ever made they are 6 and 13).
extern int gDialogBaseX;
extern int gDialogBaseY;
// The measuring context of the newest template, null once released.
hostwin::DialogMeasure* GetMeasureContext();

int32_t PixelsToDialogUnits(int32_t pixels, bool vertical);
int32_t DialogUnitsToPixels(int32_t units, bool vertical);
// Width in pixels of the text (internal character set) without its first "&".
int32_t MeasureTextWidth(const TXString& text, int fontStyle = 0);
int32_t MinButtonWidth(const TXString& text);
int32_t ButtonWidthForText(const TXString& text);
// Lines a text takes in a read-only multi-line field of the given dialog-unit
// width (the probe edit of the reference dialog); 0 without a context.
int32_t ProbeLineCount(const TXString& text, int32_t widthUnits);
// True when the system locale is an East-Asian one.
bool IsAsianSystemLocale();
