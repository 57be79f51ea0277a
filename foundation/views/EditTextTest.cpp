#include "foundation/views/EditText.h"

#include "foundation/strings/PascalStrings.h"
#include "foundation/strings/testing/PascalText.h"
#include "foundation/values/NumberFormatting.h"
#include "foundation/views/Dialog.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/values/testing/BuiltUnitTables.h"
#include "foundation/views/Slider.h"
#include "foundation/views/ViewEvents.h"
#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A binding whose edit fields are lines of text kept here, measured with a
// 13-pixel line.
class EditBinding : public RecordingBinding {
 public:
  struct Field {
    std::vector<std::string> lines;
    int start = 0, end = 0;
    bool noSelection = false;
    bool multiLine = false;
    int limit = -1;
    Rect16 rect;
    bool scrollBars = false;
  };
  TNativeWindow CreateEditText(TNativeWindow, Rect16& rect, TView*, bool multiLine, bool scrollBars, bool) override {
    fields.push_back(Field{{""}, 0, 0, false, multiLine, -1, rect, scrollBars});
    return Window(int(fields.size()));
  }
  void DestroyControl(TNativeWindow w) override { destroyed.push_back(w); }
  Field& Of(TNativeWindow w) { return fields[uintptr_t(w) / 16 - 1]; }
  void SetEditText(TNativeWindow w, const std::string& text) override { Of(w).lines = {text}; }
  int EditLineCount(TNativeWindow w) override { return int(Of(w).lines.size()); }
  std::string EditLine(TNativeWindow w, int line) override {
    return line < EditLineCount(w) ? Of(w).lines[size_t(line)] : std::string();
  }
  void SetEditSelection(TNativeWindow w, int start, int end) override {
    Of(w).noSelection = start < 0;
    if (start >= 0) Of(w).start = start, Of(w).end = end;
  }
  bool GetEditSelection(TNativeWindow w, int& start, int& end) override {
    start = Of(w).start;
    end = Of(w).end;
    return true;
  }
  void SetEditTextLimit(TNativeWindow w, int limit) override { Of(w).limit = limit; }
  int TextLineHeight(int16_t, int16_t, uint8_t) override { return 13; }
  TNativeWindow CreateTrackbar(TNativeWindow, Rect16&, TView* view) override {
    static_cast<TSlider*>(view)->SetNativeWindow(Window(100));
    return Window(100);
  }

  std::vector<Field> fields;
  std::vector<TNativeWindow> destroyed;
};

class Dialog : public TDialog {
 public:
  void ItemEvent(TView* view, int16_t message, int32_t value) override {
    messages.push_back(message);
    TDialog::ItemEvent(view, message, value);
  }
  void EditCommitted(TView*, int32_t) override { ++commits; }
  std::vector<int16_t> messages;
  int commits = 0;
};

const TEditTextStyle kStyle{0, 10, 3, 0};
const Rect16 kOneLine{10, 20, 40, 120};

class EditFields : public ::testing::Test {
 protected:
  void SetUp() override { SystemNumberSeparators() = TNumberSeparators(); }
  void TearDown() override {
    dialog.DeleteChildren();
    ValueDocumentHooks() = TValueDocumentHooks();
    ViewEventHooks() = TViewEventHooks();
  }
  template <class Field>
  Field* Place(Field* field, const Rect16& rect = kOneLine) {
    dialog.AddSubView(field, true);
    EXPECT_TRUE(field->PlaceEditStrItem(4, rect, 255, kStyle));
    return field;
  }
  EditBinding::Field& Native(TView* field) { return binding.Of(field->GetOwnNativeWindow()); }
  // The user types a text into the field.
  void Type(TEditText* field, const std::string& text) {
    Native(field).lines = {text};
    field->TextChanged();
  }

  EditBinding binding;
  Dialog dialog;
};

TEST_F(EditFields, OnlyScrollingFieldsGetScrollBars) {
  auto* plain = new TEditText;
  auto* scrolling = new TScrollingEditText;
  for (TEditText* field : std::initializer_list<TEditText*>{plain, scrolling}) {
    dialog.AddSubView(field, true);
    ASSERT_TRUE(field->PlaceEditText(4, kOneLine, kStyle));
  }
  EXPECT_FALSE(Native(plain).scrollBars);
  EXPECT_TRUE(Native(scrolling).scrollBars);
}

TEST_F(EditFields, PlacingCutsOneLineFieldsToTheirStyleAndInsetsTheControlByTheMargin) {
  Str255 value = {};
  CStringToStr255("Wall", value, sizeof value);
  auto* one = Place(new TEditStrItem(value));
  const EditBinding::Field& native = Native(one);
  // 30 pixels hold two 13-pixel lines; 40 in the next case three. A field
  // of one line is 2 x 3 + 13 = 19 high, the control inside the margin.
  EXPECT_TRUE(native.multiLine);
  auto* single = Place(new TEditStrItem(value), Rect16{10, 20, 22, 120});
  EXPECT_FALSE(Native(single).multiLine);
  EXPECT_EQ(Native(single).rect.top, 13);
  EXPECT_EQ(Native(single).rect.bottom, 10 + 19 - 3);
  EXPECT_EQ(Native(single).rect.left, 23);
  EXPECT_EQ(Native(single).limit, 255);
  EXPECT_EQ(Native(single).lines, std::vector<std::string>{"Wall"});  // the value is written in
  EXPECT_EQ(single->GetKind(), kViewEditText);
  EXPECT_TRUE(single->CanTakeFocus());
  EXPECT_EQ(single->GetHeight(), 13);  // the control's frame

  auto* tall = Place(new TEditStrItem(value), Rect16{0, 0, 40, 100});
  EXPECT_TRUE(Native(tall).multiLine);
  EXPECT_EQ(Native(tall).rect.bottom, 37);

  TEditStrItem orphan(value);
  EXPECT_FALSE(orphan.PlaceEditStrItem(1, kOneLine, 255, kStyle));
  EXPECT_TRUE(orphan.ExchangeValue(false));  // nothing to read without a control

  const TNativeWindow control = single->GetOwnNativeWindow();
  dialog.DeleteChildren();
  EXPECT_NE(std::find(binding.destroyed.begin(), binding.destroyed.end(), control), binding.destroyed.end());
}

TEST_F(EditFields, TextsReadBackJoinedAndCut) {
  Str255 value = {};
  auto* field = Place(new TEditStrItem(value));
  Native(field).lines = {"ab", "cd"};
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_EQ(TextOfPStr(value), "abcd");
  Native(field).lines = {std::string(200, 'x'), std::string(200, 'y')};
  field->ExchangeValue(false);
  EXPECT_EQ(TextOfPStr(value), std::string(200, 'x') + std::string(55, 'y'));

  TXString longText;
  auto* any = new TEditTXStringItem(&longText);
  dialog.AddSubView(any, true);
  ASSERT_TRUE(any->PlaceEditTXStringItem(5, kOneLine, 0, kStyle));
  Native(any).lines = {std::string(300, 'a'), "", std::string(300, 'b')};
  EXPECT_TRUE(any->ExchangeValue(false));
  EXPECT_EQ(longText.GetLength(), 600u);
  Native(any).lines = {""};
  any->ExchangeValue(false);
  EXPECT_TRUE(longText.IsEmpty());
  longText = "Slab";
  any->ExchangeValue(true);
  EXPECT_EQ(Native(any).lines, std::vector<std::string>{"Slab"});

  TXString script;
  auto* scripted = new TQPEditText(&script);
  dialog.AddSubView(scripted, true);
  ASSERT_TRUE(scripted->PlaceQPEditText(6, kOneLine));
  EXPECT_EQ(Native(scripted).limit, 32000);
}

TEST_F(EditFields, NumberFieldsRefuseBadTextsAndKeepTheirVariable) {
  double number = 2.5;
  auto* field = Place(new TEditDoubleItem(&number));
  EXPECT_EQ(Native(field).lines, std::vector<std::string>{"2.5"});
  // Text not changed by the user is not read.
  Native(field).lines = {"junk"};
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_FALSE(field->HasBadValue());
  Type(field, "3*2");
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_EQ(number, 6);
  EXPECT_FALSE(field->IsModified());
  Type(field, "3x");
  EXPECT_FALSE(field->ExchangeValue(false));
  EXPECT_EQ(number, 6);
  EXPECT_TRUE(field->HasBadValue());
  // Only a field the user can see and use reports its bad value.
  field->SetDisabled(true);
  EXPECT_FALSE(field->HasBadValue());
  field->SetDisabled(false);
  field->SetVisible(false);
  EXPECT_FALSE(field->HasBadValue());
  field->SetVisible(true);
  EXPECT_EQ(Native(field).lines, std::vector<std::string>{"3x"});  // the typed text stays
}

TEST_F(EditFields, ScaledNumbersShowMultipliedAndReadBackDivided) {
  double value = 1.5;
  auto* field = Place(new TModalEditValItem(&value, 2));
  EXPECT_EQ(Native(field).lines, std::vector<std::string>{"3"});
  Type(field, "4");
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_EQ(value, 2);
  double plain = 0;
  auto* unscaled = Place(new TModalEditValItem(&plain, 0));
  Type(unscaled, "7");
  EXPECT_TRUE(unscaled->ExchangeValue(false));
  EXPECT_EQ(plain, 7);
}

class DocumentEditFields : public EditFields {
 protected:
  void SetUp() override {
    EditFields::SetUp();
    sPrimary = LoadedUnits(2, 1, 1);  // feet and inches
    sSecond = LoadedUnits(6, 6, 5);   // millimetres
    ValueDocumentHooks().units = [](int16_t selector) -> const TUnitsRecord* {
      return selector == 0 ? &sPrimary : selector == 1 ? &sSecond : nullptr;
    };
  }
  BuiltUnitTables tables_;
  static inline TUnitsRecord sPrimary, sSecond;
};

TEST_F(DocumentEditFields, LengthsAndAnglesFollowTheDocumentUnits) {
  double length = 0;
  auto* field = Place(new TModalEditValItem(&length, 1));
  field->SetValueKind(kEditValueLength);
  Type(field, "3'x");
  EXPECT_FALSE(field->ExchangeValue(false));
  EXPECT_TRUE(field->HasBadValue());
  Type(field, "3'6\"");
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_NEAR(length, 1066.8, 1e-9);
  EXPECT_TRUE(field->ExchangeValue(true));
  EXPECT_EQ(Native(field).lines, std::vector<std::string>{"3'6\""});

  // The second units: millimetres in a document measured in feet and inches.
  double second = 254;
  auto* metric = Place(new TModalEditValItem(&second, 1));
  metric->SetValueKind(kEditValueSecondLength);
  ASSERT_TRUE(metric->ExchangeValue(true));
  const std::string shown = Native(metric).lines[0];
  EXPECT_EQ(shown.substr(0, 3), "254") << shown;
  Type(metric, "12");
  EXPECT_TRUE(metric->ExchangeValue(false));
  EXPECT_NEAR(second, 12, 1e-9);
  EXPECT_EQ(metric->GetValueKind(), kEditValueSecondLength);

  double angle = 0;
  auto* turn = Place(new TModalEditValItem(&angle, 1));
  turn->SetValueKind(kEditValueAngle);
  Type(turn, "30+15");
  EXPECT_TRUE(turn->ExchangeValue(false));
  EXPECT_NEAR(angle, 45, 1e-9);

  // Without a document, lengths cannot be shown or read.
  ValueDocumentHooks() = TValueDocumentHooks();
  Type(field, "2'");
  EXPECT_FALSE(field->ExchangeValue(false));
  EXPECT_NEAR(length, 1066.8, 1e-9);
}

TEST_F(EditFields, SelectionFollowsTheFirstLine) {
  Str255 value = {};
  CStringToStr255("0123456789", value, sizeof value);
  auto* field = Place(new TEditStrItem(value));
  field->SetSelection(2, 40);
  EXPECT_EQ(Native(field).start, 0);
  EXPECT_EQ(Native(field).end, 0x7FFF);
  field->SetSelection(2, 5);
  int16_t end = -1, start = -1;
  field->GetSelection(end, start);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(field->GetSelectionStart(), 2);
  EXPECT_EQ(field->GetLineLength(), 10);
  Native(field).start = -1;  // the control cannot say
  field->GetSelection(end, start);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  field->TextChanged();
  EXPECT_TRUE(Native(field).noSelection);
}

TEST_F(EditFields, FocusHitsAndCommitsReachTheDialog) {
  Str255 value = {};
  auto* field = Place(new TEditStrItem(value));
  dialog.messages.clear();
  field->SetEditFocusState(true, false);
  EXPECT_TRUE(field->IsFocused());
  field->SetEditFocusState(false, false);  // unchanged: no commit
  EXPECT_EQ(dialog.messages, std::vector<int16_t>{kItemHit});
  field->SetEditFocusState(true, false);
  field->TextChanged();
  field->SetEditFocusState(false, false);
  EXPECT_EQ(dialog.messages.back(), kItemCommit);
  EXPECT_EQ(dialog.commits, 1);
  field->DoubleClick({}, 0);
  EXPECT_EQ(dialog.messages.back(), kItemDoubleClick);

  // A field without a native control takes the focus itself.
  auto* bare = new TEditStrItem(value);
  dialog.AddSubView(bare, true);
  dialog.messages.clear();
  bare->SetCanTakeFocus(true);
  bare->TakeFocusWithoutWindow();
  EXPECT_TRUE(bare->IsFocused());
  EXPECT_EQ(GetFocusedView(), bare);
  EXPECT_EQ(dialog.messages, (std::vector<int16_t>{kItemGainedFocus, kItemHit}));
  ClearFocusedView();
}

TEST_F(EditFields, TypingReachesTheFieldThroughTheEventBridge) {
  double number = 1;
  auto* field = Place(new TEditDoubleItem(&number));
  InstallViewEventBridge();
  Native(field).lines = {"8"};
  EXPECT_TRUE(DispatchViewEvent(field, kViewEventValueChanged, 0));
  EXPECT_TRUE(field->IsModified());
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_EQ(number, 8);
}

TEST_F(EditFields, ASliderShowsItsValueInTheLinkedField) {
  double number = 0;
  auto* field = Place(new TEditDoubleItem(&number));
  auto* slider = new TSlider;
  dialog.AddSubView(slider, true);
  ASSERT_TRUE(slider->PlaceSlider(7, {50, 0, 70, 110}, false, false, 0, 1, 0.25, &number, field));
  slider->SetSliderValue(5, false);  // clamped to the range: the variable takes it
  EXPECT_EQ(number, 1);
  EXPECT_EQ(Native(field).lines, std::vector<std::string>{"1"});
}

}  // namespace

TEST(DialogTextStyle, StartUpTakesTheDialogFaceUnlessAbsentOrDoubleByte) {
  const TEditTextStyle saved = DialogTextStyle();
  struct Case {
    const char* name;
    int16_t faceFont;
    bool doubleByte;
    int16_t font;
  };
  for (const Case& c : {Case{"installed", 4, false, 4}, Case{"first installed", 0, false, 0},
                        Case{"absent", -1, false, 7}, Case{"double-byte", 4, true, 7}}) {
    DialogTextStyle() = TEditTextStyle{1, 1, 0, 1};
    InitDialogTextStyle(c.faceFont, 7, c.doubleByte, 9);
    const TEditTextStyle& style = DialogTextStyle();
    EXPECT_EQ(style.font, c.font) << c.name;
    EXPECT_EQ(style.size, 9) << c.name;
    EXPECT_EQ(style.margin, 3) << c.name;
    EXPECT_EQ(style.face, 0) << c.name;
  }
  DialogTextStyle() = saved;
}
