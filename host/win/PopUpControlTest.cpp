// Pop-ups, group boxes and help lines in a dialog window of Qt widgets,
// offscreen: a choice in the combo box reaches the dialog, texts cross the
// character sets, the help line shows its string-list entry.
#include "foundation/views/PopUp.h"

#include "foundation/platform/testing/ScratchResourceFile.h"
#include "foundation/strings/testing/PascalText.h"
#include "foundation/views/Dialog.h"
#include "foundation/views/GroupBox.h"
#include "foundation/views/HelpView.h"
#include "foundation/views/ViewEvents.h"
#include "host/gdi/PadImages.h"
#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Dialog : public TDialog {
 public:
  void ItemEvent(TView* view, int16_t message, int32_t value) override {
    events.emplace_back(message, value);
    TDialog::ItemEvent(view, message, value);
  }
  std::vector<std::pair<int16_t, int32_t>> events;
};

class QtPopUps : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    InstallQtWindowBinding();
    InstallViewEventBridge();
    // Menu 128: the header, the title "Kind", the items "Wall" and "Caf\x8E" (Mac Roman e acute), the end.
    std::vector<uint8_t> menu(14, 0);
    for (const std::string& name : {std::string("Kind"), std::string("Wall"), std::string("Caf\x8E")}) {
      menu.push_back(uint8_t(name.size()));
      menu.insert(menu.end(), name.begin(), name.end());
      if (name != "Kind") menu.insert(menu.end(), 4, 0);
    }
    menu.push_back(0);
    file.Add("MENU", 128, menu);
    file.Add("STR#", 4500, {0, 1, 4, 'H', 'e', 'l', 'p'});
    Rect16 frame{0, 0, 200, 300};
    window = CreateNativeDialogWindow(nullptr, frame, &dialog, "Pop-ups", false, false, false, -1, -1, true);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    dialog.DeleteChildren();
    DestroyNativeDialogWindow(window);
    ViewEventHooks() = TViewEventHooks();
    ViewHelpState() = THelpState();
    SetNativeWindowBinding(nullptr);
  }

  ScratchResourceFile file;
  Dialog dialog;
  TNativeWindow window = nullptr;
};

TEST_F(QtPopUps, AChoiceInTheComboBoxReachesTheDialog) {
  auto* popUp = new TPopUp;
  ASSERT_TRUE(popUp->CreatePopUp(&dialog, 7, {20, 20, 40, 200}, {}, 128, 0, 0, kPopUpList, 0));
  auto* combo = qobject_cast<QComboBox*>(WidgetOf(popUp->GetOwnNativeWindow()));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), QString::fromUtf8("Caf\xC3\xA9"));
  popUp->SetSelectedItem(1);
  EXPECT_EQ(combo->currentIndex(), 0);

  // The user picks the second item.
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  ASSERT_FALSE(dialog.events.empty());
  EXPECT_EQ(dialog.events.back(), (std::pair<int16_t, int32_t>{kItemPopUpChanged, (2 << 16) | 7}));
  EXPECT_EQ(popUp->GetSelectedItem(), 2);
  Str255 text = {};
  popUp->GetText(text);
  EXPECT_EQ(TextOfPStr(text), "Caf\x8E");

  auto* editable = new TPopUp;
  ASSERT_TRUE(editable->CreatePopUp(&dialog, 8, {60, 20, 80, 200}, {}, 128, 0, 0, kPopUpEditable, 10));
  EXPECT_TRUE(editable->SetText(TestPStr("Slab").bytes));
  auto* field = qobject_cast<QComboBox*>(WidgetOf(editable->GetOwnNativeWindow()));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->currentText(), "Slab");
  EXPECT_EQ(field->lineEdit()->maxLength(), 10);
}

TEST_F(QtPopUps, GroupBoxesAndHelpLinesShowTheirTexts) {
  auto* box = new TGroupBox;
  ASSERT_TRUE(box->CreateGroupBox(&dialog, {90, 10, 130, 290}, TestPStr("Options").bytes, 0));
  auto* group = qobject_cast<QGroupBox*>(WidgetOf(box->GetOwnNativeWindow()));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Options");

  ViewHelpState() = THelpState{4500, 1};
  auto* help = new THelpView;
  ASSERT_TRUE(help->CreateHelpViewFromResource(&dialog, 9, {140, 10, 190, 290}, 4500));
  auto* label = qobject_cast<QLabel*>(WidgetOf(help->GetOwnNativeWindow()));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Help");
}

}  // namespace
