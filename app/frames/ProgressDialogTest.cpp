#include "app/frames/ProgressDialog.h"

#include "host/win/testing/TestApplication.h"
#include "ui/palettes/PaletteSystems.h"
#include "ui/palettes/ProgressDialogHolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

class ProgressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    InstallProgressDialog();
  }
  void TearDown() override {
    holder.Close();
    RegisterPaletteSystem(kProgressDialogPaletteSystem, nullptr, nullptr);
    ProgressDialogHooks() = TProgressDialogHooks();
  }
  static int OpenDialogs() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<CProgressDialog*>(w)) ++n;
    return n;
  }
  static CProgressDialog* Dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CProgressDialog*>(w)) return d;
    return nullptr;
  }
  TProgressDialogHolder holder;
};

TEST_F(ProgressDialogTest, OpensInTheMarqueeStateAndASecondOpenClosesTheFirst) {
  ASSERT_TRUE(holder.Open("Converting"));
  CProgressDialog* dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Converting"));
  EXPECT_TRUE(dialog->IsMarquee());
  EXPECT_FALSE(dialog->CancelButton()->isVisibleTo(dialog));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(dialog->Line(i)->text().isEmpty());
  ASSERT_TRUE(holder.Open("Second"));
  EXPECT_EQ(OpenDialogs(), 1);
  EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Second"));
  holder.SetTitle("Third");
  holder.SetText1("one");
  holder.SetText3("three");
  EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Third"));
  EXPECT_EQ(Dialog()->Line(1)->text(), QStringLiteral("one"));
  EXPECT_EQ(Dialog()->Line(3)->text(), QStringLiteral("three"));
  holder.Close();
  EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(ProgressDialogTest, PercentageIsRoundedAndTheRangeIsSixteenBits) {
  ASSERT_TRUE(holder.Open("Export"));
  CProgressDialog* dialog = Dialog();
  holder.SetMaximum(3);
  EXPECT_FALSE(dialog->IsMarquee());
  const char* expected[] = {"33%", "67%", "100%"};
  for (const char* e : expected) {
    holder.Advance(1);
    EXPECT_EQ(dialog->Percentage()->text(), QString::fromLatin1(e));
  }
  EXPECT_EQ(dialog->Bar()->value(), 3);
  holder.SetMaximum(65536 + 5);
  EXPECT_EQ(dialog->Bar()->maximum(), 5);
  EXPECT_EQ(dialog->Bar()->value(), 0);
  holder.SetMaximum(0);
  EXPECT_TRUE(dialog->IsMarquee());
  EXPECT_FALSE(dialog->Percentage()->isVisibleTo(dialog));
}

TEST_F(ProgressDialogTest, CancelIsReportedOnceAndNeitherEscapeNorEnterCloses) {
  ASSERT_TRUE(holder.Open("Purge"));
  CProgressDialog* dialog = Dialog();
  holder.ShowCancelButton(true);
  EXPECT_TRUE(dialog->CancelButton()->isVisibleTo(dialog));
  EXPECT_FALSE(holder.GetState());
  dialog->CancelButton()->click();
  EXPECT_FALSE(dialog->CancelButton()->isEnabled());
  EXPECT_TRUE(holder.GetState());
  EXPECT_FALSE(holder.GetState());
  EXPECT_TRUE(dialog->CancelButton()->isEnabled());

  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dialog, &press);
    EXPECT_TRUE(dialog->isVisible()) << key;
  }
  EXPECT_TRUE(holder.GetState());  // Escape pressed Cancel
  // Hiding the button clears a raised flag.
  dialog->CancelButton()->click();
  holder.ShowCancelButton(false);
  EXPECT_FALSE(holder.GetState());
}

TEST_F(ProgressDialogTest, EmptyHolderAndUnknownRequestsDoNothing) {
  EXPECT_EQ(holder.SetText1("x"), 0);
  EXPECT_EQ(holder.Advance(1), 0);
  EXPECT_FALSE(holder.GetState());
  holder.Update();
  ProgressDialogHooks().open = [](const char*) -> void* { return nullptr; };
  EXPECT_FALSE(holder.Open("fails"));
  EXPECT_FALSE(holder.IsOpen());
  // A system with no handler answers its own number.
  TPaletteRequestRecord record;
  EXPECT_EQ(DispatchPaletteSystemMessage(42, nullptr, 1, &record), 42);
  record.byte = 7;
  QueryPaletteSystem(42, nullptr, 4, &record);
  EXPECT_EQ(record.byte, 7);
}

}  // namespace
