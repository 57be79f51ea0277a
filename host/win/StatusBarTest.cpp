#include "host/win/StatusBar.h"
#include "host/win/testing/TestApplication.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override { hostwin::testing::EnsureTestApplication(); }
};

TEST_F(StatusBarTest, IndicatorsStartWithTheMessagePane) {
  hostwin::StatusBar bar;
  EXPECT_FALSE(bar.SetIndicators({}));
  EXPECT_FALSE(bar.SetIndicators({59137, 0}));
  ASSERT_TRUE(bar.SetIndicators({0, 59137, 59138, 59139}));
  EXPECT_EQ(bar.PaneCount(), 4);
  EXPECT_EQ(bar.PaneId(2), 59138);
  EXPECT_EQ(bar.PaneId(4), -1);
  // Setting them again replaces the panes rather than adding to them.
  ASSERT_TRUE(bar.SetIndicators({0, 59137}));
  EXPECT_EQ(bar.PaneCount(), 2);
  EXPECT_EQ(bar.findChildren<QLabel*>(QStringLiteral("pane59138")).size(), 0);
  EXPECT_TRUE(bar.SetPaneText(1, QStringLiteral("CAP")));
  EXPECT_EQ(bar.PaneText(1), QStringLiteral("CAP"));
  EXPECT_FALSE(bar.SetPaneText(5, QStringLiteral("x")));
}

TEST_F(StatusBarTest, ReadoutKeepsSixFieldsAndShowsThemOnRepaint) {
  hostwin::StatusBar bar;
  bar.SetReadoutCaption(QStringLiteral("Cursor"));
  bar.SetReadoutLabel(0, QStringLiteral("X:"));
  bar.SetReadoutValue(0, QStringLiteral("12"));
  bar.SetReadoutValue(5, QStringLiteral("5v"));
  bar.SetReadoutLabel(6, QStringLiteral("never"));
  bar.SetReadoutValue(-1, QStringLiteral("never"));
  EXPECT_EQ(bar.ReadoutLabel(6), QString());
  EXPECT_EQ(bar.ReadoutDisplayText(), QStringLiteral("Cursor  X: 12  5v"));
  auto* readout = qobject_cast<QLabel*>(bar.ReadoutWidget());
  ASSERT_NE(readout, nullptr);
  EXPECT_TRUE(readout->text().isEmpty());
  bar.RepaintPane(0);
  EXPECT_EQ(readout->text(), bar.ReadoutDisplayText());
}

TEST_F(StatusBarTest, ProgressKeepsItsValueBeyondTheRange) {
  hostwin::StatusBar bar;
  EXPECT_FALSE(bar.EnablePaneProgressBar(1, 10, true));
  ASSERT_TRUE(bar.EnablePaneProgressBar(0, 10, true));
  EXPECT_TRUE(bar.IsPaneProgressBarEnabled(0));
  bar.SetPaneProgress(0, 14);
  EXPECT_EQ(bar.GetPaneProgress(0), 14);
  EXPECT_EQ(bar.GetPaneProgressTotal(0), 10);
  bar.DisablePaneProgressBar(0);
  EXPECT_FALSE(bar.IsPaneProgressBarEnabled(0));
}

TEST_F(StatusBarTest, ClicksOnTheReadoutAreReported) {
  hostwin::StatusBar bar;
  bar.resize(600, 24);
  bar.show();
  bar.SetReadoutValue(0, QStringLiteral("12"));
  bar.RepaintPane(0);
  QWidget* readout = bar.ReadoutWidget();
  const QPoint inside = readout->mapToGlobal(readout->rect().center());
  EXPECT_TRUE(bar.IsMouseOverCursorFields(inside));
  EXPECT_FALSE(bar.IsMouseOverCursorFields(bar.mapToGlobal(QPoint(1, 1))));

  int clicked = 0;
  QObject::connect(&bar, &hostwin::StatusBar::cursorFieldsClicked, [&](const QPoint&) { ++clicked; });
  QMouseEvent press(QEvent::MouseButtonPress, readout->rect().center(), inside, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(readout, &press);
  EXPECT_EQ(clicked, 1);
}

}  // namespace
