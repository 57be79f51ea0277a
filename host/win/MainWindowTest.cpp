#include "host/win/MainWindow.h"
#include "host/win/ControlBar.h"
#include "host/win/MdiChildWindow.h"
#include "host/win/MenuCommands.h"
#include "host/win/StatusBar.h"
#include "host/win/testing/KeyPresses.h"
#include "host/win/testing/TestApplication.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class TestWindow : public hostwin::MainWindow {
 public:
  bool allowClose = true;
  int closeQueries = 0;
  int takenKeys = 0;
  std::vector<int> commands;

  bool OnCommand(int id, hostwin::CommandSource source) override {
    commands.push_back(id);
    return hostwin::MainWindow::OnCommand(id, source);
  }

 protected:
  bool QueryClose() override {
    ++closeQueries;
    return allowClose;
  }
  bool PreTranslateKey(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F7) {
      ++takenKeys;
      return true;
    }
    return false;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { hostwin::testing::EnsureTestApplication(); }
};

TEST_F(MainWindowTest, HasMdiAreaStatusBarAndDockingBars) {
  TestWindow window;
  ASSERT_NE(window.MdiArea(), nullptr);
  EXPECT_EQ(window.centralWidget(), window.MdiArea());
  ASSERT_NE(window.Status(), nullptr);
  auto* bar = new hostwin::ControlBar(QStringLiteral("Palette"), &window);
  window.AddControlBar(bar, Qt::RightDockWidgetArea);
  EXPECT_EQ(window.dockWidgetArea(bar), Qt::RightDockWidgetArea);
  EXPECT_FALSE(hostwin::IsInFloatingControlBar(bar->widget()));
  bar->setFloating(true);
  auto* inner = new QWidget;
  bar->setWidget(inner);
  EXPECT_TRUE(hostwin::IsInFloatingControlBar(inner));

  auto* child = new hostwin::MdiChildWindow;
  auto* client = new QWidget;
  child->SetClientWidget(client);
  auto* childBar = new hostwin::ControlBar(QStringLiteral("Data"), child);
  child->AddControlBar(childBar, Qt::BottomDockWidgetArea);
  window.AddDocumentWindow(child);
  child->show();
  EXPECT_EQ(window.MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(child->ClientWidget(), client);
  EXPECT_EQ(child->ControlBarArea(childBar), Qt::BottomDockWidgetArea);
  EXPECT_EQ(window.ActiveDocumentWindow(), child);
}

TEST_F(MainWindowTest, MenuActionsReachTheCommandMap) {
  TestWindow window;
  int ran = 0;
  window.MapCommand(500, [&] { ++ran; });
  QMenu* menu = window.AddTopMenu(QStringLiteral("Tools"));
  QAction* mapped = hostwin::AddCommandAction(menu, QStringLiteral("Mapped"), 500);
  QAction* unmapped = hostwin::AddCommandAction(menu, QStringLiteral("Unmapped"), 501);
  mapped->trigger();
  unmapped->trigger();
  menu->addAction(QStringLiteral("Plain"))->trigger();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(window.commands, (std::vector<int>{500, 501}));
  EXPECT_FALSE(window.OnCommand(501, hostwin::CommandSource::kControl));
}

TEST_F(MainWindowTest, CloseHappensOnlyWhenTheQueryAgrees) {
  TestWindow window;
  window.show();
  window.allowClose = false;
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  window.allowClose = true;
  EXPECT_TRUE(window.close());
  EXPECT_EQ(window.closeQueries, 2);
}

TEST_F(MainWindowTest, KeysTakenBeforeShortcutsNeverFireThem) {
  TestWindow window;
  auto* edit = new QLineEdit;
  window.setCentralWidget(edit);
  int shortcutRuns = 0;
  for (Qt::Key key : {Qt::Key_F7, Qt::Key_F8}) {
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(key));
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { ++shortcutRuns; });
  }
  window.show();
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  hostwin::testing::PressKey(edit, Qt::Key_F7);
  EXPECT_EQ(window.takenKeys, 1);
  EXPECT_EQ(shortcutRuns, 0);
  hostwin::testing::PressKey(edit, Qt::Key_F8);
  EXPECT_EQ(shortcutRuns, 1);
  EXPECT_EQ(window.takenKeys, 1);
}

TEST_F(MainWindowTest, WorkPostedFromAnotherThreadRunsOnTheWindowsThread) {
  TestWindow window;
  std::atomic<bool> ranOnMain{false};
  const auto mainThread = std::this_thread::get_id();
  std::thread poster([&] {
    hostwin::PostWork(&window, [&] { ranOnMain = std::this_thread::get_id() == mainThread; });
  });
  poster.join();
  EXPECT_FALSE(ranOnMain);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_TRUE(ranOnMain);
  hostwin::PostWork(nullptr, [] {});
  hostwin::PostWork(&window, nullptr);
}

TEST_F(MainWindowTest, WakeTimerRunsUntilStopped) {
  TestWindow window;
  window.StartWakeTimer();
  EXPECT_TRUE(window.IsWakeTimerRunning());
  window.StopWakeTimer();
  EXPECT_FALSE(window.IsWakeTimerRunning());
}

}  // namespace
