#include "foundation/views/Dialog.h"
#include "foundation/views/StaticText.h"

#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window with one item rectangle, item 5.
class ItemWindow : public TDialog {
 public:
  bool GetItemInfo(int16_t item, uint8_t* type, Rect16* rect, uint8_t*) override {
    if (item != 5) return false;
    if (type) *type = 0;
    if (rect) *rect = {100, 0, 104, 300};
    return true;
  }
};

// Notes the separator notifications it gets.
class Observer : public MObserver {
 public:
  void HandleNotification(TNotification& n) override {
    const auto* moved = static_cast<const TSeparatorMoved*>(n.fInterest->fData);
    seen.push_back(std::to_string(moved->offset) + " " + std::to_string(moved->itemId));
  }
  std::vector<std::string> seen;
};

// The binding with a static text control that notes its texts.
class ControlBinding : public RecordingBinding {
 public:
  TNativeWindow CreateStaticText(TNativeWindow, Rect16& rect, TView* view, const char* text, int) override {
    rect.bottom = static_cast<int16_t>(rect.bottom + 2);
    texts.push_back(text);
    static_cast<TTextPromptView*>(view)->SetNativeWindow(Window(3));
    return Window(3);
  }
  void SetControlText(TView*, const unsigned char* text) override {
    texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  std::vector<std::string> texts;
};

const unsigned char kName[] = {4, 'N', 'a', 'm', 'e'};
const unsigned char kWidth[] = {5, 'W', 'i', 'd', 't', 'h'};

}  // namespace

TEST(StaticText, AnEqualTextTouchesNothing) {
  ControlBinding binding;
  ItemWindow window;
  auto* prompt = new TTextPromptView;
  window.AddSubView(prompt, true);
  ASSERT_TRUE(prompt->PlaceStaticText(2, {10, 10, 26, 110}, kName, 2, 0, 12, 0));
  EXPECT_EQ(prompt->GetHeight(), 18);  // the control's frame
  prompt->SetText(kName);
  prompt->SetText(kWidth);
  prompt->SetText(kWidth);
  EXPECT_EQ(binding.texts, (std::vector<std::string>{"Name", "Width"}));
  Str255 out;
  prompt->GetText(out);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), "Width");

  // Without a control: invalidated only when the text changes; placing fails.
  RecordingBinding plain;
  auto* bare = new TTextPromptView;
  window.AddSubView(bare, true);
  EXPECT_FALSE(bare->PlaceStaticText(3, {30, 10, 46, 110}, kName, 0, 0, 12, 0));
  bare->SetText(kName);
  window.DeleteChildren();
}

TEST(StaticText, AlignmentPlacesTheTextInAThreeByThreeGrid) {
  const Rect16 cell{0, 0, 30, 101};  // 61 spare pixels across: the odd one goes right
  struct Case {
    int32_t alignment;
    Rect16 text;
  } cases[] = {
      {0, {0, 0, 10, 40}},  {1, {0, 30, 10, 70}},  {2, {0, 61, 10, 101}},
      {4, {10, 30, 20, 70}}, {8, {20, 61, 30, 101}}, {6, {20, 0, 30, 40}},
  };
  for (const Case& c : cases) {
    Rect16 text;
    Point16 pen;
    PlaceTextInCell(cell, 40, 8, 2, c.alignment, &text, &pen);
    EXPECT_EQ(text, c.text) << c.alignment;
    EXPECT_EQ(pen, (Point16{int16_t(c.text.top + 8), c.text.left})) << c.alignment;
  }
}

TEST(Separator, DragIsLimitedAndReportedOnce) {
  RecordingBinding binding;
  ItemWindow window;
  auto* separator = new THorizontalSeparator;
  window.AddSubView(separator, true);
  ASSERT_TRUE(separator->PlaceItem(5, {100, 0, 104, 300}));
  separator->SetOffsetLimits(-20, 30);
  Observer observer;
  ASSERT_TRUE(observer.AddInterest(separator, kInterestSeparatorMoved, nullptr));

  separator->EndDrag({50, 50});  // no drag begun: nothing
  separator->StartDrag({2, 10});
  separator->MouseMoved({12, 10}, 0);
  EXPECT_EQ(separator->GetCurrentRect(), (Rect16{110, 0, 114, 300}));
  separator->MouseMoved({80, 10}, 0);  // past the largest offset
  EXPECT_EQ(separator->GetCurrentRect(), (Rect16{130, 0, 134, 300}));
  separator->EndDrag({80, 10});
  separator->EndDrag({80, 10});
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"30 5"}));
  EXPECT_FALSE(separator->IsDragging());

  auto* vertical = new TVerticalSeparator;
  window.AddSubView(vertical, true);
  ASSERT_TRUE(vertical->PlaceItem(5, {100, 0, 104, 300}));
  vertical->SetOffsetLimits(-20, 30);
  vertical->StartDrag({0, 0});
  vertical->MouseMoved({0, -50}, 0);
  EXPECT_EQ(vertical->GetCurrentRect(), (Rect16{100, -20, 104, 280}));
  observer.RemoveAllInterests();
  window.DeleteChildren();
}
