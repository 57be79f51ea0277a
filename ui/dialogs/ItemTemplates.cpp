// Item factories of the layout compiler, one per component kind.
#include "ui/dialogs/ItemTemplates.h"

#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <new>

namespace {

TDialogImageLoader gImageLoader = nullptr;

bool LoadImage(int kind, int32_t number, TDialogImageInfo& out) {
  out = TDialogImageInfo();
  return gImageLoader && gImageLoader(kind, number, out);
}

TDialogItemTemplate* NewItem(uint16_t atom, const char* className, uint32_t style, uint32_t exStyle, int32_t x,
                             int32_t y, int32_t cx, int32_t cy, int32_t id) {
  auto* item = new (std::nothrow) TDialogItemTemplate(atom, className, style, exStyle, x, y, cx, cy, id);
  if (!item) SetMemErrorFlag();
  return item;
}

int32_t Chars(int32_t n) { return n * 4; }
int32_t Lines(int32_t n) { return n * 8; }
int32_t TextPlus18(const TXString& text) { return PixelsToDialogUnits(MeasureTextWidth(text) + 18, false); }

// Groups start 1 wide, or as wide as their text.
int32_t GroupWidth(const TXString& text) {
  return std::max<int32_t>(1, PixelsToDialogUnits(MeasureTextWidth(text), false) + 1);
}

TDialogItemTemplate* MakeStaticText(TDialogTemplate* t, TStaticTextComponent* c, int32_t x, int32_t y) {
  const uint32_t style = c->fFrameStyle == 0 ? 0x50000000u | uint32_t(std::clamp<int>(c->fAlignment, 0, 2))
                                             : 0x5000000Du;
  int32_t width, height;
  if (c->fWidth == -1) {
    width = PixelsToDialogUnits(MeasureTextWidth(c->fText, c->fFontStyle), false);
    height = 8;
  } else {
    width = Chars(c->fWidth) + (c->fFrameStyle == 2 ? 10 : 0);
    t->NoteStaticText(c->fID, c->fWidth, c->fText);
    if (t->HasReferenceDialog()) {
      // Count the lines in a probe of that width; CR alone becomes CR LF.
      TXString probe;
      for (unsigned i = 0; i < c->fText.GetLength(); ++i) {
        probe += c->fText.fText[i];
        if (c->fText.fText[i] == '\r' && (i + 1 >= c->fText.GetLength() || c->fText.fText[i + 1] != '\n')) {
          probe += '\n';
        }
      }
      const int32_t lines = std::max<int32_t>(1, ProbeLineCount(probe, width));
      height = (lines + (c->fFrameStyle == 2 ? 1 : 0)) * 8;
    } else {
      height = c->fFrameStyle == 2 ? 18 : 8;
    }
  }
  return NewItem(hostwin::kStaticAtom, nullptr, style, 0, x, y, width, height, c->fID);
}

TDialogItemTemplate* MakePicture(TDialogTemplate* t, TComponent* c, int32_t x, int32_t y, bool symbol) {
  TDialogImageInfo image;
  int32_t number = 0;
  if (auto* p = dynamic_cast<TPictureComponent*>(c)) number = p->fPictureNumber;
  if (auto* s = dynamic_cast<TSymbolDisplayComponent*>(c)) number = s->fRefNumber;
  if (!LoadImage(symbol ? 3 : 0, number, image) || !image.bitmap) return nullptr;
  if (auto* s = dynamic_cast<TSymbolDisplayComponent*>(c)) {
    s->fWidth = static_cast<int16_t>(image.width);
    s->fHeight = static_cast<int16_t>(image.height);
  }
  const int32_t width = PixelsToDialogUnits(image.width, false);
  int32_t height = PixelsToDialogUnits(image.height, true);
  if (IsAsianSystemLocale() && height > 32) height += 16;
  TDialogItemTemplate* item = NewItem(hostwin::kStaticAtom, nullptr, 0x5000000E, symbol ? 0x20000u : 0u, x, y, width,
                                      height, c->fID);
  if (item && !t->AddPictureItem(item, image.bitmap)) {
    delete item;
    return nullptr;
  }
  return item;
}

}  // namespace

void SetDialogImageLoader(TDialogImageLoader loader) { gImageLoader = loader; }

TDialogItemTemplate* MakeItemTemplate(TDialogTemplate* t, TComponent* c, int32_t x, int32_t y) {
  if (!t || !c) return nullptr;
  const TXString text(c->fText);
  const int32_t id = c->fID;
  const int16_t kind = c->GetKind();
  TDialogItemTemplate* item = nullptr;
  bool titled = true;  // kinds that show a choice or a picture have no title
  auto* control = dynamic_cast<TControlComponent*>(c);
  const auto controlData = static_cast<int32_t>(control ? control->fData : 0);
  switch (kind) {
    case kGroupKind: {
      auto* g = static_cast<TComponentGroup*>(c);
      item = NewItem(hostwin::kButtonAtom, nullptr, g->fFramed ? 0x50000007 : 0x40000007, 0, x, y, GroupWidth(text), 1, id);
      t->fNewRadioGroup = 1;
      break;
    }
    case kCheckBoxKind:
      item = NewItem(hostwin::kButtonAtom, nullptr, 0x50010003, 0, x, y, TextPlus18(text), 10, id);
      break;
    case kEditTextKind:
      item = NewItem(hostwin::kEditAtom, nullptr, 0x50810080, 0x200, x, y - 2,
                     Chars(static_cast<TEditTextComponent*>(c)->fWidth), 12, id);
      break;
    case kIconKind: {
      // The program's and the system's icons come from the window layer,
      // image resources from the image loader; none gives a 0 x 0 item.
      TDialogImageInfo icon;
      const int32_t number = static_cast<TIconComponent*>(c)->fIconNumber;
      if (!(hostwin::gDialogHost && hostwin::gDialogHost->StandardIconSize(number, icon.width, icon.height))) {
        LoadImage(1, number, icon);
      }
      item = NewItem(hostwin::kStaticAtom, nullptr, 0x50000003, 0, x, y, PixelsToDialogUnits(icon.width, false),
                     PixelsToDialogUnits(icon.height, true), id);
      break;
    }
    case kListBoxKind: {
      auto* l = static_cast<TListBoxComponent*>(c);
      item = NewItem(hostwin::kListBoxAtom, nullptr, l->fMultipleSelection ? 0x50A119D9 : 0x50A111D1, 0x200, x, y - 2,
                     Chars(l->fWidth), Lines(l->fHeight), id);
      break;
    }
    case kPictureKind:
      return MakePicture(t, c, x, y, false);
    case kPullDownMenuKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50210223, 0x200, x, y - 2,
                     Chars(static_cast<TPullDownMenuComponent*>(c)->fWidth), 80, id);
      break;
    case kPushButtonKind:
      item = NewItem(hostwin::kButtonAtom, nullptr, id == 1 ? 0x50010001 : 0x50010000, 0, x, y - 2,
                     ButtonWidthForText(text), 14, id);
      break;
    case kRadioButtonKind:
      item = NewItem(hostwin::kButtonAtom, nullptr, t->fNewRadioGroup ? 0x50030009 : 0x50010009, 0, x, y,
                     TextPlus18(text), 10, id);
      t->fNewRadioGroup = 0;
      break;
    case kStaticTextKind:
      item = MakeStaticText(t, static_cast<TStaticTextComponent*>(c), x, y);
      break;
    case kColorButtonKind:
      item = NewItem(hostwin::kButtonAtom, nullptr, 0x5001000B, 0, x, y - 2, ButtonWidthForText(text), 14, id);
      titled = false;
      break;
    case kSliderKind:
      item = NewItem(0, "msctls_trackbar32", 0x50010001, 0, x, y - 3, 84, 17, id);
      break;
    case kGradientSliderKind:
      item = NewItem(0, "MFCGradientSliderCtrl", 0x50010000, 0, x, y, Chars(controlData),
                     PixelsToDialogUnits(42, true), id);
      break;
    case kThumbnailPopupKind:
      item = NewItem(0, "MFCThumbnailListCtrl", 0x50010000, 0, x, y, PixelsToDialogUnits(90, false),
                     PixelsToDialogUnits(101, true), id);
      titled = false;
      break;
    case kColorPopupKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50210113, 0, x, y - 2,
                     static_cast<TColorPopupComponent*>(c)->fWidth * 5, 14, id);
      break;
    case kPatternPopupKind:
    case kPatternPopupAltKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50210113, 0, x, y - 2, 70, 14, id);
      break;
    case kDashPopupKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50800013, 0, x, y - 2, 70, 200, id);
      break;
    case kLinePopupKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50800213, 0, x, y - 2, 70, 200, id);
      break;
    case kLineAttributePopupKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50A00213, 0, x, y - 2, 70, 300, id);
      break;
    case kMarkerPopupKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50800213, 0, x, y - 2, 28, 70, id);
      break;
    case kEditRealKind:
      item = NewItem(hostwin::kEditAtom, nullptr, 0x50810080, 0x200, x, y - 2,
                     Chars(static_cast<TEditRealComponent*>(c)->fWidth), 12, id);
      break;
    case kEditMultilineTextKind: {
      auto* m = static_cast<TEditMultilineTextComponent*>(c);
      item = NewItem(hostwin::kEditAtom, nullptr, 0x50A11004, 0x200, x, y - 2, Chars(m->GetWidth()),
                     Lines(m->GetHeight()), id);
      break;
    }
    case kCheckBoxGroupBoxKind: {
      auto* g = static_cast<TComponentGroup*>(c);
      item = NewItem(hostwin::kButtonAtom, nullptr, g->fFramed ? 0x50010007 : 0x50010003, 0, x, y, GroupWidth(text), 1, id);
      t->fNewRadioGroup = 1;
      break;
    }
    case kRadioButtonGroupBoxKind: {
      auto* g = static_cast<TComponentGroup*>(c);
      const uint32_t base = t->fFirstRadioGroupBox ? 0x50030000 : 0x50010000;
      t->fFirstRadioGroupBox = 0;
      item = NewItem(hostwin::kButtonAtom, nullptr, base + (g->fFramed ? 7 : 9), 0, x, y, GroupWidth(text), 1, id);
      t->fNewRadioGroup = 1;
      break;
    }
    case kTabPaneKind:
      item = NewItem(0, "SysTabControl32", 0x50010000, 0, x, y, 1, 1, id);
      titled = false;
      break;
    case kTreeKind: {
      auto* tree = static_cast<TTreeComponent*>(c);
      item = NewItem(0, "SysTreeView32", 0x50A10017, 0x200, x, y - 2, Chars(tree->fWidth), Lines(tree->fHeight), id);
      titled = false;
      break;
    }
    case kListBrowserKind: {
      auto* lb = static_cast<TListBrowserComponent*>(c);
      item = NewItem(0, "SysListView32", 0x50B10001, 0x20, x, y - 2, Chars(lb->fWidth), Lines(lb->fHeight), id);
      titled = false;
      break;
    }
    case kSwapKind:
      item = NewItem(hostwin::kStaticAtom, nullptr, 0x50010000, 0, x, y, 1, 1, id);
      titled = false;
      break;
    case kSymbolDisplayKind:
      return MakePicture(t, c, x, y, true);
    case kThreeStateCheckBoxKind:
      item = NewItem(hostwin::kButtonAtom, nullptr, 0x50010005, 0, x, y, TextPlus18(text), 10, id);
      break;
    case kIconPushButtonKind: {
      auto* b = static_cast<TIconPushButtonComponent*>(c);
      TDialogImageInfo image;
      int32_t width = Chars(b->GetMinimumWidth()), height = 14;
      if (LoadImage(2, b->GetIconNumber(), image)) {
        width = std::max(width, PixelsToDialogUnits(image.width + 8, false));
        height = std::max(height, PixelsToDialogUnits(image.height + 8, true));
      }
      item = NewItem(hostwin::kButtonAtom, nullptr, id == 1 ? 0x50010001 : 0x50010000, 0, x, y - 2, width, height, id);
      break;
    }
    case kEnhancedComboBoxKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50210113, 0x200, x, y - 2,
                     Chars(static_cast<TEnhancedComboBoxComponent*>(c)->fWidth), 80, id);
      titled = false;
      break;
    case kEditableEnhancedComboBoxKind:
      item = NewItem(hostwin::kComboBoxAtom, nullptr, 0x50210112, 0x200, x, y - 2,
                     Chars(static_cast<TEditableEnhancedComboBoxComponent*>(c)->fWidth), 80, id);
      titled = false;
      break;
    case kOwnerDrawnControlKind: {
      auto* o = static_cast<TOwnerDrawnControlComponent*>(c);
      item = NewItem(hostwin::kStaticAtom, nullptr, 0x5001010F, 0, x, y - 2, PixelsToDialogUnits(o->fWidth, false),
                     PixelsToDialogUnits(o->fHeight, true), id);
      titled = false;
      break;
    }
    case kCustomControlKind:
    case kImageControlKind: {
      auto* im = static_cast<TImageControlComponent*>(c);
      item = NewItem(hostwin::kStaticAtom, nullptr, kind == kImageControlKind ? 0x5001000F : 0x5001010F, 0, x, y - 2,
                     PixelsToDialogUnits(im->fWidth, false), PixelsToDialogUnits(im->fHeight, true), id);
      titled = false;
      break;
    }
    case kSeparatorKind: {
      auto* s = static_cast<TSeparatorComponent*>(c);
      item = NewItem(hostwin::kStaticAtom, nullptr, 0x5001010F, 0, x, y - 2, s->fWidth, s->fHeight, id);
      titled = false;
      break;
    }
    case kPullDownMenuGroupBoxKind: {
      auto* g = static_cast<TPullDownMenuGroupBoxComponent*>(c);
      const int32_t width =
          text.IsEmpty() ? 1
                         : PixelsToDialogUnits(MeasureTextWidth(text) + DialogUnitsToPixels(g->GetWidth(), false) + 8,
                                               false);
      item = NewItem(hostwin::kButtonAtom, nullptr, 0x50010007, 0, x, y, width, 1, id);
      titled = false;
      break;
    }
    default:
      return nullptr;
  }
  if (!item) return nullptr;
  switch (kind) {
    case kIconKind:
    case kListBoxKind:
    case kPullDownMenuKind:
    case kColorPopupKind:
    case kPatternPopupKind:
    case kPatternPopupAltKind:
    case kDashPopupKind:
    case kLinePopupKind:
    case kLineAttributePopupKind:
    case kMarkerPopupKind:
      titled = false;
      break;
    default:
      break;
  }
  if (titled) item->SetTitle(text);
  if (!t->AddItem(item)) {
    delete item;
    return nullptr;
  }
  return item;
}

TDialogItemTemplate* MakeHelpLineItems(TDialogTemplate* t, int32_t width, int32_t height, int32_t x, int32_t y,
                                       const TXString& text) {
  if (!t) return nullptr;
  TDialogItemTemplate* frame = NewItem(hostwin::kButtonAtom, nullptr, 0x50000007, 0, x, y, width, height, 10001);
  if (!frame) return nullptr;
  frame->SetTitle(text);
  if (!t->AddItem(frame)) {
    delete frame;
    return nullptr;
  }
  TDialogItemTemplate* line = NewItem(hostwin::kStaticAtom, nullptr, 0x50000000, 0, x + 4, y + 8, width - 8, 8, 12604);
  if (line) {
    TXString help;
    help.SetFromStringList(7100, 5);
    line->SetTitle(help);
    if (!t->AddItem(line)) delete line;
  }
  return frame;
}
