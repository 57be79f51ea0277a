// Layout compilation.
#include "ui/dialogs/LayoutCompiler.h"

#include "ui/dialogs/ItemTemplates.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>

namespace {

int32_t Right(const TDialogItemTemplate* item) {
  int16_t x, y, cx, cy;
  item->GetPosition(x, y);
  item->GetSize(cx, cy);
  return x + cx;
}

int32_t Bottom(const TDialogItemTemplate* item) {
  int16_t x, y, cx, cy;
  item->GetPosition(x, y);
  item->GetSize(cx, cy);
  return y + cy;
}

// True when the component or one of its right neighbours is an edit field,
// a pull-down menu or a push button.
bool RowHasTallItem(const TComponent* c) {
  for (int n = 0; c && n <= kMaxLayoutDepth; c = c->fRightItem, ++n) {
    const int kind = c->GetKind();
    if (kind == kEditTextKind || kind == kPullDownMenuKind || kind == kPushButtonKind) return true;
  }
  return false;
}

}  // namespace

TDialogAccess* CompileLayout(TLayoutDialog* layout) {
  if (!layout) return nullptr;
  std::unique_ptr<TLayoutCompiler> compiler(new (std::nothrow) TLayoutCompiler(layout));
  if (!compiler) return nullptr;
  return compiler->Compile();
}

int32_t TLayoutCompiler::HorizontalGap(const TComponent* left, const TComponent* right) {
  if (left && left->GetKind() == kStaticTextKind) return 1;
  if (left && right && left->GetKind() == kPullDownMenuKind && right->GetKind() == kPullDownMenuKind) return 4;
  return 10;
}

int32_t TLayoutCompiler::RowBottom(const TComponent* c, const TDialogTemplate* t) {
  int32_t bottom = 0;
  if (!t) return 0;
  for (int n = 0; c && n <= kMaxLayoutDepth; c = c->fRightItem, ++n) {
    if (const TDialogItemTemplate* item = t->FindItem(static_cast<int16_t>(c->fID))) bottom = std::max(bottom, Bottom(item));
  }
  return bottom;
}

int32_t TLayoutCompiler::VerticalGap(const TComponent* upper, const TComponent* lower) {
  int32_t base;
  if (!upper) {
    base = 0;
  } else {
    const int a = upper->GetKind();
    const int b = lower ? int(lower->GetKind()) : int(kNoItemKind);
    if (IsGroupKind(a) || IsGroupKind(b) || a == kPushButtonKind || b == kPushButtonKind) {
      base = 6;
    } else if ((a == kRadioButtonKind && b == kRadioButtonKind) || (a == kCheckBoxKind && b == kCheckBoxKind)) {
      base = 0;
    } else {
      base = 6;
    }
  }
  if (RowHasTallItem(lower)) base = std::max(base, 2);
  return base;
}

TDialogAccess* TLayoutCompiler::Compile() {
  fAccess = CreateDialogAccess(fLayout->fTitle, fLayout->fDialogID, fLayout->fResizeH, fLayout->fResizeV,
                               fLayout->fResizable);
  if (!fAccess) return nullptr;
  try {
    TDialogTemplate* t = fAccess->GetDialogTemplate();
    TLayoutExtent extent;
    if (fLayout->fFirstItem) LayoutChain(fLayout->fFirstItem, 8, 6, t, extent);
    if (t) {
      const int32_t ids[2] = {t->GetStaticTextId(0), t->GetStaticTextId(1)};
      const int32_t widths[2] = {t->GetStaticTextWidth(0), t->GetStaticTextWidth(1)};
      const TXString texts[2] = {t->GetStaticText(0), t->GetStaticText(1)};
      fAccess->SetDialogAuxData(ids, widths, texts);
    }
    ApplyAlignment(extent);
    int32_t width = extent.right, height = extent.bottom;
    if (fLayout->fHelp && t) {
      MakeHelpLineItems(t, width - 8, 21, 8, height + 6, TXString());
      height += 27;
    }
    AddBottomButtons(t, width, height);
    fAccess->SetTemplateSize(SaturateDialogUnits(int64_t(width) + 8), SaturateDialogUnits(int64_t(height) + 6));
  } catch (...) {
    delete fAccess;
    fAccess = nullptr;
    throw;
  }
  return fAccess;
}

void TLayoutCompiler::LayoutChain(TComponent* c, int32_t x, int32_t y, TDialogTemplate* t, TLayoutExtent& extent,
                                  int depth) {
  // Bounded: a chain deeper than any real dialog, or a component met twice,
  // is not followed further.
  if (!c || depth > kMaxLayoutDepth || !fPlaced.insert(c).second) return;
  x += 4 * c->fIndent;
  y += 2 * c->fLineSpacing;
  TDialogItemTemplate* item = IsGroupKind(c->GetKind())
                                  ? LayoutGroup(static_cast<TComponentGroup*>(c), x, y, t, depth)
                                  : MakeItemTemplate(t, c, x, y);
  if (!item) return;
  Register(c, item);
  int16_t cx, cy;
  item->GetSize(cx, cy);
  extent.right = std::max(extent.right, x + cx);
  extent.bottom = std::max(extent.bottom, y + cy);
  if (TComponent* right = c->fRightItem) {
    LayoutChain(right, x + cx + HorizontalGap(c, right) + right->fOffsetX, y + right->fOffsetY, t, extent, depth + 1);
  }
  if (TComponent* below = c->fBelowItem) {
    LayoutChain(below, x + below->fOffsetX, RowBottom(c, t) + VerticalGap(c, below) + below->fOffsetY, t, extent,
                depth + 1);
  }
}

TDialogItemTemplate* TLayoutCompiler::LayoutGroup(TComponentGroup* g, int32_t x, int32_t y, TDialogTemplate* t,
                                                  int depth) {
  TDialogItemTemplate* item = MakeItemTemplate(t, g, x, y);
  if (!item) return nullptr;
  int16_t cx, cy;
  item->GetSize(cx, cy);
  TLayoutExtent ext{x + cx, y + cy};
  const int kind = g->GetKind();
  int32_t tabWidth = 0;
  int32_t first = -1, end = -1;
  const auto paneCount = static_cast<int32_t>(g->fPanes.size());
  for (int32_t index = 0; index < paneCount; ++index) {
    TComponent* child = GetPaneFirstItem(g, index);
    if (!child) continue;
    int32_t px = x, py = y;
    if (kind == kTabPaneKind || kind == kSwapKind) {
      px = x + 4;
      py = y + (kind == kTabPaneKind ? 18 : 4);
      tabWidth += PixelsToDialogUnits(MeasureTextWidth(child->fText), false) + 10;
    }
    if (g->fFramed) {
      px += 8;
      py = py + VerticalGap(nullptr, child) + 11;
      if (kind == kPullDownMenuGroupBoxKind) {
        py += 2;
        px -= 4;
      } else if (kind == kGroupKind || kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind) {
        py += 1;
      }
    } else if (kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind || kind == kPullDownMenuGroupBoxKind) {
      py = py + VerticalGap(nullptr, child) + 11;
    }
    if (first < 0) first = t->GetItemCount();
    LayoutChain(child, px, py, t, ext, depth + 1);
    end = t->GetItemCount();
  }
  if (first >= 0) item->AttachTo(t, first, end);
  if (g->fFramed || kind == kTabPaneKind || kind == kSwapKind) {
    ext.right += 8;
    ext.bottom += 4;
  }
  if (kind == kTabPaneKind) ext.right = std::max(ext.right, x + tabWidth);
  if (!g->fFramed &&
      (kind == kCheckBoxGroupBoxKind || kind == kRadioButtonGroupBoxKind || kind == kPullDownMenuGroupBoxKind) &&
      ext.bottom <= y + 1) {
    ext.right = x + PixelsToDialogUnits(MeasureTextWidth(g->fText), false) + 12;
    ext.bottom = y + 12;
  }
  item->SetSize(SaturateDialogUnits(ext.right - x), SaturateDialogUnits(ext.bottom - y));
  return item;
}

void TLayoutCompiler::Register(TComponent* c, TDialogItemTemplate* item) {
  const int16_t ids[kAlignKinds] = {c->fRightAlignID, c->fBottomAlignID, c->fLeftAlignID, c->fTopAlignID,
                                    c->fColumnAlignID};
  int16_t x, y, cx, cy;
  item->GetPosition(x, y);
  item->GetSize(cx, cy);
  const int32_t values[kAlignKinds] = {x + cx, y + cy, x, y, x + cx};
  for (int k = 0; k < kAlignKinds; ++k) {
    if (ids[k] == -1) continue;
    auto& list = fGroups[k];
    auto it = std::find_if(list.begin(), list.end(), [&](const AlignGroup& g) { return g.id == ids[k]; });
    const bool fresh = it == list.end();
    if (fresh) {
      AlignGroup group;
      group.id = ids[k];
      list.push_back(std::move(group));
      it = list.end() - 1;
    }
    AlignGroup& g = *it;
    g.target = fresh ? values[k] : std::max(g.target, values[k]);
    if (k == kColumn && c->fColumnAlignMode == 1) {
      g.commonLeft = g.hasColumnMode ? std::max<int32_t>(g.commonLeft, x) : x;
      g.commonWidth = g.hasColumnMode ? std::max<int32_t>(g.commonWidth, cx) : cx;
      g.hasColumnMode = true;
      g.target = std::max(g.target, g.commonLeft + g.commonWidth);
    }
    g.components.push_back(c);
    g.items.push_back(item);
  }
}

void TLayoutCompiler::ApplyAlignment(TLayoutExtent& extent) {
  for (int k = 0; k < kAlignKinds; ++k) {
    for (AlignGroup& g : fGroups[k]) {
      for (size_t i = 0; i < g.items.size(); ++i) {
        TComponent* c = g.components[i];
        TDialogItemTemplate* item = g.items[i];
        int16_t x, y, cx, cy;
        item->GetPosition(x, y);
        item->GetSize(cx, cy);
        switch (k) {
          case kRight:
            if (c->fRightAlignMode != 0) item->MoveBy(g.target - x - cx, 0);
            else item->GrowSize(g.target - x - cx, 0);
            break;
          case kBottom:
            if (c->fBottomAlignMode != 0) item->MoveBy(0, g.target - y - cy);
            else item->GrowSize(0, g.target - y - cy);
            break;
          case kLeft:
            if (c->fLeftAlignMode != 0) item->MoveBy(g.target - x, 0);
            break;
          case kTop:
            if (c->fTopAlignMode != 0) item->MoveBy(0, g.target - y);
            break;
          case kColumn:
            if (c->fColumnAlignMode == 1) {
              item->MoveBy(g.commonLeft - x, 0);
              item->GrowSize(g.target - g.commonLeft - cx, 0);
            } else {
              item->GrowSize(g.target - x - cx, 0);
            }
            break;
        }
        extent.right = std::max(extent.right, Right(item));
        extent.bottom = std::max(extent.bottom, Bottom(item));
      }
    }
  }
}

void TLayoutCompiler::AddBottomButtons(TDialogTemplate* t, int32_t& width, int32_t& height) {
  TComponent* third = fLayout->FindComponent(kThirdButtonItem);
  if (!t || (fLayout->fCancelText.IsEmpty() && fLayout->fDefaultText.IsEmpty() && !third)) return;
  const bool cancelFirst = !fLayout->fCancelText.IsEmpty();
  const int32_t firstId = cancelFirst ? kCancelItem : kOKItem;
  const TXString& firstText = cancelFirst ? fLayout->fCancelText : fLayout->fDefaultText;
  const bool second = cancelFirst && !fLayout->fDefaultText.IsEmpty();
  int32_t needed = 0;
  if (!firstText.IsEmpty()) needed += ButtonWidthForText(firstText) + 8;
  if (second) needed += ButtonWidthForText(fLayout->fDefaultText) + 10;
  if (third) needed += ButtonWidthForText(third->fText) + 10;
  if (width < needed) {
    const int32_t grow = needed - width;
    if (TDialogItemTemplate* frame = t->FindItem(static_cast<int16_t>(kHelpFrameItem))) frame->GrowSize(grow, 0);
    if (TDialogItemTemplate* line = t->FindItem(static_cast<int16_t>(kHelpLineItem))) line->GrowSize(grow, 0);
    width = needed;
  }
  const int32_t y = height + 10;
  TPushButtonComponent firstButton(firstId, firstText);
  const int32_t firstWidth = ButtonWidthForText(firstText);
  const int32_t firstX = fLayout->fCenteredButtons == 1 ? width / 2 - firstWidth / 2 : width - firstWidth;
  TDialogItemTemplate* firstItem = MakeItemTemplate(t, &firstButton, firstX, y);
  height += 24;
  if (firstItem && second) {
    TPushButtonComponent defaultButton(kOKItem, fLayout->fDefaultText);
    MakeItemTemplate(t, &defaultButton, firstX - ButtonWidthForText(fLayout->fDefaultText) - 10, y);
  }
  if (third) MakeItemTemplate(t, third, 8, y);
}
