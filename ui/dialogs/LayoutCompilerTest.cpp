// Dialog templates, item templates and layout compilation, against the fake
// measuring context (one pixel is one dialog unit; characters 5 pixels wide).
#include "ui/dialogs/LayoutCompiler.h"

#include "ui/dialogs/ItemTemplates.h"
#include "ui/dialogs/LayoutRegistry.h"
#include "ui/dialogs/testing/FakeDialogHost.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct P {
  unsigned char b[256];
  explicit P(const char* s) {
    const size_t n = std::min<size_t>(std::strlen(s), 255);
    b[0] = static_cast<unsigned char>(n);
    std::memcpy(b + 1, s, n);
  }
  operator const unsigned char*() const { return b; }  // NOLINT
};

std::vector<uint8_t> Written(TDialogTemplate& t) {
  std::vector<uint8_t> block(t.MeasureSize());
  block.resize(t.WriteTemplate(block.data()));
  return block;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

class DialogTemplateTest : public ::testing::Test {
 protected:
  dialogtest::FakeDialogHost host;
};

TEST_F(DialogTemplateTest, AnEmptyTemplateIsAHeaderTwoEmptyFieldsAndTheTitle) {
  TDialogTemplate t(false, false, false);
  t.SetTitle("Hi");
  const auto block = Written(t);
  ASSERT_EQ(block.size(), 18u + 2 + 2 + 6);
  EXPECT_EQ(U16(block, 0), 0x0084);
  EXPECT_EQ(U16(block, 2), 0x80C8);
  EXPECT_EQ(U16(block, 8), 0);        // item count
  EXPECT_EQ(U16(block, 18), 0);       // menu
  EXPECT_EQ(U16(block, 20), 0);       // class
  EXPECT_EQ(U16(block, 22), u'H');
  EXPECT_EQ(U16(block, 24), u'i');
  EXPECT_EQ(U16(block, 26), 0);
  EXPECT_GE(t.MeasureSize(), block.size());

  TDialogTemplate untitled(true, false, false);
  const auto empty = Written(untitled);
  EXPECT_EQ(empty.size(), 24u);  // the empty title is one 0x0000
  EXPECT_EQ(U16(empty, 2), 0x80CC);
  EXPECT_EQ(untitled.fSizeGrip, 1);
}

TEST_F(DialogTemplateTest, ItemsAreWrittenInAscendingIdOrderWithTheirClass) {
  TDialogTemplate t(false, false, false);
  t.AddItem(new TDialogItemTemplate(0x85, nullptr, 1, 0, 0, 0, 10, 80, 12));
  t.AddItem(new TDialogItemTemplate(0, "SysTabControl32", 2, 0, 0, 0, 10, 10, 3));
  auto* seven = new TDialogItemTemplate(0x80, nullptr, 3, 0, 0, 0, 10, 10, 7);
  seven->SetTitle("Go");
  t.AddItem(seven);
  const size_t measured = t.MeasureSize();
  const auto block = Written(t);
  EXPECT_GE(measured, block.size());
  EXPECT_EQ(U16(block, 8), 3);
  // First item: header 18 + menu + class + empty title = 24, aligned to 4.
  size_t at = 24;
  EXPECT_EQ(U16(block, at + 16), 3);
  EXPECT_EQ(U16(block, at + 18), u'S');  // class by name, UTF-16
  at += 18 + 2 * 16;                      // "SysTabControl32" and its terminator
  EXPECT_EQ(U16(block, at), 0);           // empty title
  at += 2;
  EXPECT_EQ(U16(block, at), 0);           // no creation data
  at = (at + 2 + 3) / 4 * 4;
  EXPECT_EQ(U16(block, at + 16), 7);
  EXPECT_EQ(U16(block, at + 18), 0xFFFF);
  EXPECT_EQ(U16(block, at + 20), 0x80);
  EXPECT_EQ(U16(block, at + 22), u'G');
  at = (at + 18 + 4 + 6 + 2 + 3) / 4 * 4;
  EXPECT_EQ(U16(block, at + 16), 12);
  EXPECT_EQ(U16(block, at + 18), 0xFFFF);
  EXPECT_EQ(U16(block, at + 20), 0x85);
}

TEST_F(DialogTemplateTest, CombosReportTwelveUnitsAndMembersMoveWithTheirGroup) {
  TDialogTemplate t(false, false, false);
  auto* combo = new TDialogItemTemplate(0x85, nullptr, 0, 0, 0, 0, 40, 80, 3);
  t.AddItem(combo);
  int16_t cx, cy;
  combo->GetSize(cx, cy);
  EXPECT_EQ(cy, 12);

  auto* group = new TDialogItemTemplate(0x80, nullptr, 0, 0, 10, 10, 50, 50, 4);
  t.AddItem(group);
  auto* member = new TDialogItemTemplate(0x80, nullptr, 0, 0, 20, 20, 5, 5, 5);
  t.AddItem(member);
  group->AttachTo(&t, 2, 3);
  group->MoveBy(5, 7);
  int16_t x, y;
  member->GetPosition(x, y);
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 27);
  t.MoveItems(1, 1, 0, 3);  // first 0: nothing
  t.MoveItems(1, 1, 2, 2);  // empty range: nothing
  member->GetPosition(x, y);
  EXPECT_EQ(x, 25);
}

TEST_F(DialogTemplateTest, PositionsSaturateInsteadOfWrapping) {
  auto item = std::make_unique<TDialogItemTemplate>(0x80, nullptr, 0, 0, 40000, -40000, 70000, 5, 3);
  EXPECT_EQ(item->fX, 32767);
  EXPECT_EQ(item->fY, -32768);
  EXPECT_EQ(item->fCX, 32767);
  item->MoveBy(100, 0);
  EXPECT_EQ(item->fX, 32767);
  item->GrowSize(-70000, 0);
  EXPECT_EQ(item->fCX, -32768);
}

TEST_F(DialogTemplateTest, StaticTextRecordsKeepTheFirstAndTheLatest) {
  TDialogTemplate t(false, false, false);
  t.NoteStaticText(3, 10, "one");
  t.NoteStaticText(4, 11, "two");
  t.NoteStaticText(5, 12, "three");
  EXPECT_EQ(t.GetStaticTextId(0), 3);
  EXPECT_EQ(t.GetStaticTextId(1), 5);
  EXPECT_EQ(t.GetStaticTextWidth(1), 12);
  EXPECT_STREQ(t.GetStaticText(1).fText, "three");
}

TEST_F(DialogTemplateTest, MeasuringUsesTheReferenceDialog) {
  TDialogTemplate t(false, false, false);
  EXPECT_EQ(gDialogBaseX, 4);
  EXPECT_EQ(gDialogBaseY, 8);
  EXPECT_EQ(MeasureTextWidth("&File"), MeasureTextWidth("File"));
  EXPECT_EQ(MeasureTextWidth("A&&B"), 3 * 5);  // only the first ampersand goes
  EXPECT_EQ(ButtonWidthForText("+"), 18);
  EXPECT_EQ(ButtonWidthForText("ab"), 50);
  EXPECT_EQ(ButtonWidthForText("A long button text"), 18 * 5 + 12);
  EXPECT_EQ(PixelsToDialogUnits(5, false), 5);
  t.ReleaseMeasuring();
  EXPECT_EQ(MeasureTextWidth("File"), 0);
}

TEST_F(DialogTemplateTest, TheReferenceDialogAndTheHelpTextComeFromTheResourceFiles) {
  const std::string path = PLANORA_BINARY_DIR "/app/PlanoraDialogs.ziv";
  const short ref = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
  ASSERT_GT(ref, 0) << path;
  TDialogTemplate t(false, false, false);
  EXPECT_EQ(host.lastPointSize, 8);
  EXPECT_EQ(host.lastFace, "MS Shell Dlg");
  TDialogItemTemplate* frame = MakeHelpLineItems(&t, 100, 21, 8, 30, TXString());
  ASSERT_NE(frame, nullptr);
  TDialogItemTemplate* line = t.FindItem(12604);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line->fTitle.fText, "Point at an item to see what it does.");
  EXPECT_EQ(line->fX, 12);
  EXPECT_EQ(line->fY, 38);
  CloseResourceFile(ref);

  // Without the resource the standard dialog font is asked for all the same.
  TDialogTemplate other(false, false, false);
  EXPECT_EQ(host.lastPointSize, 8);
  EXPECT_EQ(host.lastFace, "MS Shell Dlg");
}

// --- item templates -------------------------------------------------------------------

struct ItemCase {
  std::unique_ptr<TComponent> component;
  TDialogItemTemplate* item;
};

class ItemTemplateTest : public DialogTemplateTest {
 protected:
  TDialogItemTemplate* Make(TComponent* c, int32_t x = 10, int32_t y = 20) {
    fComponents.emplace_back(c);
    return MakeItemTemplate(&fTemplate, c, x, y);
  }
  TDialogTemplate fTemplate{false, false, false};
  std::vector<std::unique_ptr<TComponent>> fComponents;
};

TEST_F(ItemTemplateTest, PushButtonsRadioGroupsAndChecks) {
  TDialogItemTemplate* ok = Make(new TPushButtonComponent(1, TXString("OK")));
  TDialogItemTemplate* other = Make(new TPushButtonComponent(2, TXString("Cancel")));
  EXPECT_EQ(ok->fStyle, 0x50010001u);
  EXPECT_EQ(other->fStyle, 0x50010000u);
  EXPECT_EQ(ok->fY, 18);
  EXPECT_EQ(ok->fCY, 14);

  Make(new TComponentGroup(3, TXString(), false));
  EXPECT_EQ(Make(new TRadioButtonComponent(4, TXString("a")))->fStyle, 0x50030009u);
  EXPECT_EQ(Make(new TRadioButtonComponent(5, TXString("b")))->fStyle, 0x50010009u);
  EXPECT_EQ(Make(new TRadioButtonGroupBoxComponent(6, TXString("g"), true))->fStyle, 0x50030007u);
  EXPECT_EQ(Make(new TRadioButtonGroupBoxComponent(7, TXString("h"), false))->fStyle, 0x50010009u);

  TDialogItemTemplate* check = Make(new TCheckBoxComponent(8, TXString("Check")));
  EXPECT_EQ(check->fCX, PixelsToDialogUnits(5 * 5 + 18, false));
  EXPECT_EQ(check->fCY, 10);
  EXPECT_STREQ(check->fTitle.fText, "Check");
}

TEST_F(ItemTemplateTest, StaticTextsSizeByTheirWidthAndLines) {
  TDialogItemTemplate* automatic = Make(new TStaticTextComponent(3, TXString(), -1, 0, 0));
  EXPECT_EQ(automatic->fCX, 0);
  EXPECT_EQ(automatic->fCY, 8);
  // 20 characters of 4 units: 80 units wide; 44 characters of 5 pixels wrap to 3 lines.
  const char* text = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqr";
  TDialogItemTemplate* fixed = Make(new TStaticTextComponent(4, TXString(text), 20, 0, 0));
  EXPECT_EQ(fixed->fCX, 80);
  EXPECT_EQ(fixed->fCY, 24);
  EXPECT_EQ(fixed->fStyle, 0x50000000u);
  TDialogItemTemplate* framed = Make(new TStaticTextComponent(5, TXString(text), 20, 0, 2));
  EXPECT_EQ(framed->fCX, 90);
  EXPECT_EQ(framed->fCY, 32);
  EXPECT_EQ(framed->fStyle, 0x5000000Du);
  EXPECT_EQ(fTemplate.GetStaticTextId(0), 4);
  EXPECT_EQ(fTemplate.GetStaticTextId(1), 5);
}

TEST_F(ItemTemplateTest, PullDownsAndPopupsHaveNoTitle) {
  TDialogItemTemplate* pull = Make(new TPullDownMenuComponent(3, 10));
  int16_t cx, cy;
  pull->GetSize(cx, cy);
  EXPECT_EQ(cx, 40);
  EXPECT_EQ(cy, 12);
  EXPECT_EQ(pull->fCY, 80);
  EXPECT_EQ(pull->fClassAtom, 0x85u);
  EXPECT_TRUE(pull->fTitle.IsEmpty());
  TDialogItemTemplate* color = Make(new TColorPopupComponent(4, -1));
  EXPECT_EQ(color->fCX, 70);
}

TEST_F(ItemTemplateTest, StandardIconsTakeTheirSizeAndOthersNone) {
  TDialogItemTemplate* warning = Make(new TIconComponent(3, 3));
  EXPECT_EQ(warning->fCX, 32);
  EXPECT_EQ(warning->fCY, 32);
  EXPECT_EQ(warning->fStyle, 0x50000003u);
  TDialogItemTemplate* resource = Make(new TIconComponent(4, 300));  // no image loader yet
  EXPECT_EQ(resource->fCX, 0);
  EXPECT_EQ(resource->fCY, 0);
}

TEST_F(ItemTemplateTest, KindsWithoutAnItemLeaveTheTemplateUnchanged) {
  EXPECT_EQ(Make(new TControlComponent(3, TXString(), 12, 0)), nullptr);
  // A picture without a bitmap (no image loader) makes no item either.
  EXPECT_EQ(Make(new TPictureComponent(4, TXString(), 128, 10, 10)), nullptr);
  EXPECT_EQ(fTemplate.GetItemCount(), 0);
  EXPECT_EQ(Make(new TControlComponent(5, TXString("s"), 3, 0))->fClassName.CompareCString("msctls_trackbar32"), 0);
  EXPECT_EQ(fTemplate.GetItemCount(), 1);
}

// --- compilation -------------------------------------------------------------------------

class LayoutCompilerTest : public DialogTemplateTest {
 protected:
  void SetUp() override { ResetLayoutRegistry(); }
  void TearDown() override {
    delete fAccess;
    ResetLayoutRegistry();
  }
  int32_t New(const char* ok = "", const char* cancel = "", bool help = false) {
    return CreateLayout(P("Layout"), help, P(ok), P(cancel));
  }
  TDialogTemplate* Compile(int32_t id) {
    fAccess = CompileLayout(GetLayoutOfDialog(id));
    return fAccess ? fAccess->GetDialogTemplate() : nullptr;
  }
  static TDialogItemTemplate* Item(TDialogTemplate* t, int id) { return t->FindItem(static_cast<int16_t>(id)); }
  TDialogAccess* fAccess = nullptr;
};

TEST_F(LayoutCompilerTest, AnEmptyLayoutIsEightBySix) {
  TDialogTemplate* t = Compile(New());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fCX, 8);
  EXPECT_EQ(t->fCY, 6);
  EXPECT_EQ(t->GetItemCount(), 0);
}

TEST_F(LayoutCompilerTest, VerticalGapsByKind) {
  const int32_t id = New();
  CreateCheckBox(id, 3, P("a"));
  CreateCheckBox(id, 4, P("b"));
  CreateStaticText(id, 5, P("label"), -1, 0);
  CreateCheckBox(id, 6, P("c"));
  CreateCheckBox(id, 7, P("d"));
  CreateEditText(id, 8, P(""), 5);
  SetFirstLayoutItem(id, 3);
  SetBelowItem(id, 3, 4, 0, 0);
  SetBelowItem(id, 4, 5, 0, 0);
  SetBelowItem(id, 5, 6, 0, 0);
  SetBelowItem(id, 6, 7, 0, 0);
  SetRightItem(id, 7, 8, 0, 0);
  TDialogTemplate* t = Compile(id);
  EXPECT_EQ(Item(t, 3)->fX, 8);
  EXPECT_EQ(Item(t, 3)->fY, 6);
  EXPECT_EQ(Item(t, 4)->fY, 16);       // check box over check box: no gap
  EXPECT_EQ(Item(t, 5)->fY, 26 + 6);
  EXPECT_EQ(Item(t, 6)->fY, 32 + 8 + 6);  // below a static text: its height and 6
  EXPECT_EQ(Item(t, 7)->fY, 46 + 10 + 2);  // an edit field to its right: at least 2
}

TEST_F(LayoutCompilerTest, HorizontalGapsAndTheRowBelow) {
  const int32_t id = New();
  CreateStaticText(id, 3, P("Name"), -1, 0);
  CreateEditText(id, 4, P(""), 10);
  CreatePullDownMenu(id, 5, 5);
  CreatePullDownMenu(id, 6, 5);
  CreateCheckBox(id, 7, P("x"));
  SetFirstLayoutItem(id, 3);
  SetRightItem(id, 3, 4, 0, 0);
  SetRightItem(id, 4, 5, 0, 0);
  SetRightItem(id, 5, 6, 0, 0);
  SetBelowItem(id, 3, 7, 2, 1);
  TDialogTemplate* t = Compile(id);
  EXPECT_EQ(Item(t, 4)->fX, 8 + 20 + 1);   // 1 after a static text
  EXPECT_EQ(Item(t, 5)->fX, 29 + 40 + 10);
  EXPECT_EQ(Item(t, 6)->fX, 79 + 20 + 4);  // 4 between two pull-downs
  // The row's bottom is its lowest item (the edit field, shifted up by 2,
  // is 12 high); the indent and spacing count in 4 and 2 units.
  EXPECT_EQ(Item(t, 7)->fX, 8 + 8);
  EXPECT_EQ(Item(t, 7)->fY, 16 + 6 + 2);
}

TEST_F(LayoutCompilerTest, BottomButtonsRightAlignedOrCentred) {
  const int32_t id = New("OK", "Cancel");
  CreateStaticText(id, 3, P("A text that makes the content wide enough"), -1, 0);
  SetFirstLayoutItem(id, 3);
  TDialogTemplate* t = Compile(id);
  const int contentWidth = 41 * 5 + 8;
  TDialogItemTemplate* cancel = Item(t, 2);
  TDialogItemTemplate* ok = Item(t, 1);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(cancel->fX + cancel->fCX, contentWidth);
  EXPECT_EQ(ok->fX + ok->fCX, cancel->fX - 10);
  EXPECT_EQ(ok->fStyle, 0x50010001u);
  EXPECT_EQ(cancel->fY, 14 + 10 - 2);
  EXPECT_EQ(t->fCX, contentWidth + 8);
  EXPECT_EQ(t->fCY, 14 + 24 + 6);

  delete fAccess;
  fAccess = nullptr;
  const int32_t centred = New("OK", "Cancel");
  CreateStaticText(centred, 3, P("A text that makes the content wide enough"), -1, 0);
  SetFirstLayoutItem(centred, 3);
  SetLayoutOption(centred, 1, 0);
  t = Compile(centred);
  cancel = Item(t, 2);
  EXPECT_EQ(cancel->fX, contentWidth / 2 - 50 / 2);
  EXPECT_EQ(Item(t, 1)->fX, cancel->fX - 50 - 10);
}

TEST_F(LayoutCompilerTest, OnlyADefaultTextGivesOneButtonWithId1) {
  TDialogTemplate* t = Compile(New("Close", ""));
  ASSERT_EQ(t->GetItemCount(), 1);
  TDialogItemTemplate* button = Item(t, 1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->fX + button->fCX, t->fCX - 8);  // the content grew to the button
  EXPECT_EQ(Item(t, 2), nullptr);
}

TEST_F(LayoutCompilerTest, HelpLineSitsBelowTheContent) {
  const int32_t id = New("", "", true);
  CreateEditText(id, 3, P(""), 30);
  SetFirstLayoutItem(id, 3);
  TDialogTemplate* t = Compile(id);
  TDialogItemTemplate* frame = Item(t, 10001);
  TDialogItemTemplate* line = Item(t, 12604);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(line, nullptr);
  // The content ends at the field's place and height (6 + 12), not at its
  // item, which sits 2 units higher.
  EXPECT_EQ(frame->fY, 18 + 6);
  EXPECT_EQ(frame->fCX, 128 - 8);
  EXPECT_EQ(line->fX, 12);
  EXPECT_EQ(t->fCY, 18 + 27 + 6);
}

TEST_F(LayoutCompilerTest, RightEdgeAlignmentResizesOrMoves) {
  for (int16_t mode : {0, 1}) {
    ResetLayoutRegistry();
    const int32_t id = New();
    CreateEditText(id, 3, P(""), 5);
    CreateEditText(id, 4, P(""), 20);
    SetFirstLayoutItem(id, 3);
    SetBelowItem(id, 3, 4, 0, 0);
    AlignItemRightEdge(id, 3, 7, mode);
    AlignItemRightEdge(id, 4, 7, mode);
    delete fAccess;
    TDialogTemplate* t = Compile(id);
    TDialogItemTemplate* shortField = Item(t, 3);
    EXPECT_EQ(shortField->fX + shortField->fCX, 8 + 80) << mode;
    EXPECT_EQ(shortField->fCX, mode ? 20 : 80) << mode;
  }
}

TEST_F(LayoutCompilerTest, AGroupMovedByAlignmentTakesItsContentOnce) {
  const int32_t id = New();
  CreateStaticText(id, 3, P("wide label text"), -1, 0);
  CreateGroupBox(id, 4, P("Group"), true);
  CreateCheckBox(id, 5, P("inside"));
  SetFirstLayoutItem(id, 3);
  SetBelowItem(id, 3, 4, 0, 0);
  SetFirstGroupItem(id, 4, 5);
  AlignItemLeftEdge(id, 4, 1, 1);
  AlignItemLeftEdge(id, 3, 1, 1);
  SetRightItem(id, 3, 6, 0, 0);  // no such item: refused
  TComponent* label = FindLayoutComponent(id, 3);
  label->fIndent = 5;  // the label starts 20 units further right
  TDialogTemplate* t = Compile(id);
  TDialogItemTemplate* group = Item(t, 4);
  TDialogItemTemplate* inside = Item(t, 5);
  EXPECT_EQ(group->fX, 28);
  EXPECT_EQ(inside->fX - group->fX, 8);
}

TEST_F(LayoutCompilerTest, ATabPaneIsAsWideAsItsWidestPaneAndItsTabs) {
  const int32_t id = New();
  CreateTabControl(id, 3);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (int i = 0; i < 3; ++i) {
    CreateGroupBox(id, 4 + i, P(names[i]), true);
    CreateTabPane(id, 3, 4 + i);
    CreateEditText(id, 10 + i, P(""), i == 1 ? 12 : 3);
    SetFirstGroupItem(id, 4 + i, 10 + i);
  }
  SetFirstLayoutItem(id, 3);
  TDialogTemplate* t = Compile(id);
  TDialogItemTemplate* tab = Item(t, 3);
  // Widest pane: the group at x + 4 holding a 48-unit field, plus 8.
  const int widest = 4 + 48 + 8;
  const int tabs = (5 * 5 + 10) + (4 * 5 + 10) + (5 * 5 + 10);
  EXPECT_EQ(tab->fCX, std::max(widest, tabs));
  EXPECT_EQ(Item(t, 4)->fX, Item(t, 5)->fX);
}

TEST_F(DialogTemplateTest, ControlAccessBeforeTheWindowExists) {
  std::unique_ptr<TDialogAccess> access(CreateDialogAccess("Title", 10002, false, false, false));
  ASSERT_NE(access, nullptr);
  // The size asked for before the window exists is kept for when it shows.
  access->SetLayoutDialogSize(300, 200);
  int16_t w = 0, h = 0;
  access->GetLayoutDialogSize(w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // No timer without an owner, and none without a window either.
  EXPECT_FALSE(access->RegisterDialogForTimerEvents(10));
  access->SetEventHandler([](int32_t, int32_t* item, intptr_t*, intptr_t) { *item = kDialogHelpHandled; }, 0);
  EXPECT_FALSE(access->RegisterDialogForTimerEvents(10));
  EXPECT_TRUE(access->SendHelpEvent());
  access->SetEventHandler([](int32_t, int32_t*, intptr_t*, intptr_t) {}, 0);
  EXPECT_FALSE(access->SendHelpEvent());
  int16_t l, t, r, b;
  EXPECT_FALSE(access->GetLayoutDialogPosition(l, t, r, b));
  EXPECT_FALSE(access->SetLayoutDialogPosition(10, 10));
  TXString text("unchanged");
  EXPECT_FALSE(access->GetItemText(3, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(access->SetItemText(3, "x"));
  EXPECT_EQ(access->GetActivePane(3), -1);
}

}  // namespace
