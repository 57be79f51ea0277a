#include "host/win/MenuCommands.h"
#include "host/win/testing/TestApplication.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

TEST(MenuCommands, SearchFindsTheFirstItemDepthFirstAndReportsItsState) {
  hostwin::testing::EnsureTestApplication();
  QMenuBar bar;
  QMenu* file = bar.addMenu(QStringLiteral("File"));
  QMenu* edit = bar.addMenu(QStringLiteral("Edit"));
  hostwin::AddCommandAction(file, QStringLiteral("Open"), 100);
  QMenu* recent = file->addMenu(QStringLiteral("Recent"));
  QAction* greyed = hostwin::AddCommandAction(recent, QStringLiteral("Greyed first"), 200);
  greyed->setEnabled(false);
  hostwin::AddCommandAction(edit, QStringLiteral("Enabled later"), 200);
  QAction* disabledMenuItem = hostwin::AddCommandAction(edit, QStringLiteral("In a disabled menu"), 300);
  edit->setEnabled(false);
  file->addAction(QStringLiteral("No id"));

  struct Case {
    int id;
    bool found;
    bool enabled;
  } cases[] = {
      {100, true, true},
      // The first item with the id decides, even when a later one is enabled.
      {200, true, false},
      // The item's own state counts, not the state of the menu holding it.
      {300, true, disabledMenuItem->isEnabled()},
      {400, false, false},
      {0, false, false},
  };
  for (const Case& c : cases) {
    const hostwin::MenuSearchResult result = hostwin::FindMenuCommand(&bar, c.id);
    EXPECT_EQ(result.found, c.found) << c.id;
    EXPECT_EQ(result.enabled, c.enabled) << c.id;
  }
  EXPECT_FALSE(hostwin::FindMenuCommand(static_cast<const QWidget*>(nullptr), 100).found);
  EXPECT_EQ(hostwin::FindCommandAction(&bar, 200), greyed);
}

TEST(MenuCommands, AMenuThatHoldsItselfEndsTheSearch) {
  hostwin::testing::EnsureTestApplication();
  QMenu menu;
  menu.addAction(menu.menuAction());
  EXPECT_FALSE(hostwin::FindMenuCommand(&menu, 5).found);
}

}  // namespace
