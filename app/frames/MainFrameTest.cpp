#include "app/frames/MainFrame.h"

#include "app/frames/DebugReadouts.h"
#include "app/frames/ModalLevel.h"
#include "app/frames/WindowUtilities.h"
#include "foundation/platform/ThreadEvents.h"
#include "host/win/MenuCommands.h"
#include "host/win/testing/KeyPresses.h"
#include "host/win/testing/TestApplication.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusTipEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    frame = std::make_unique<CMainFrame>();
    // Keep the placement off the user's settings.
    frame->Hooks().readPlacement = [this] { return stored; };
    frame->Hooks().writePlacement = [this](const QByteArray& bytes) {
      stored = bytes;
      return true;
    };
    ASSERT_TRUE(frame->LoadFrame());
  }
  void TearDown() override {
    frame.reset();
    for (bool& on : gDebugReadoutSwitches) on = false;
    gModalLevel = 0;
    if (TDataDisplayOptions* options = GetDataDisplayOptions()) *options = TDataDisplayOptions();
  }

  std::optional<QByteArray> stored;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, IsTheMainFrameWithItsBars) {
  EXPECT_EQ(GetMainFrame(), frame.get());
  EXPECT_EQ(GetThreadMainWindow(), frame.get());
  hostwin::StatusBar* bar = frame->StatusBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->PaneCount(), 4);
  EXPECT_EQ(bar->PaneId(0), 0);
  EXPECT_EQ(bar->PaneId(1), 59137);
  EXPECT_EQ(bar->PaneId(3), 59139);
  EXPECT_NE(frame->menuBar(), nullptr);
  EXPECT_EQ(frame->centralWidget(), frame->MdiArea());
  EXPECT_TRUE(frame->IsWakeTimerRunning());
  // Palettes dock on any side and belong to the palette handler.
  auto* palette = new CKVControlBar(QStringLiteral("Attributes"), frame.get());
  frame->AddControlBar(palette, Qt::LeftDockWidgetArea);
  frame->PaletteHandler().AddBook(palette);
  EXPECT_EQ(frame->dockWidgetArea(palette), Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame->PaletteHandler().Owner(), frame.get());
}

TEST_F(MainFrameTest, AProgramCommandRunsOnlyWhenAMenuShowsItEnabled) {
  std::vector<int> ran;
  int refreshes = 0;
  frame->MenuHandler().GetActions().runProgramCommand = [&](int command) { ran.push_back(command); };
  frame->Hooks().refreshMenus = [&] { ++refreshes; };
  constexpr int kId = 33000;
  ASSERT_TRUE(frame->MenuHandler().RegisterCommand(kId, 77, "Do it"));
  QMenu* top = frame->AddTopMenu(QStringLiteral("Model"));
  QMenu menu0;
  QMenu menu1;
  frame->SetModelMenus(&menu0, &menu1);
  QAction* inBar = hostwin::AddCommandAction(top, QStringLiteral("Do it"), kId);
  QAction* in0 = hostwin::AddCommandAction(&menu0, QStringLiteral("Do it"), kId);
  QAction* in1 = hostwin::AddCommandAction(&menu1, QStringLiteral("Do it"), kId);

  struct Case {
    const char* name;
    bool bar, menu0, menu1;  // enabled states; absent items are removed
    bool present0;
    int modalLevel;
    bool runs;
  } cases[] = {
      {"enabled in the menu bar", true, false, false, true, 0, true},
      {"greyed in the bar, enabled in menu 0", false, true, false, true, 0, true},
      {"greyed in the bar and menu 0, enabled in menu 1", false, false, true, true, 0, true},
      {"greyed everywhere", false, false, false, true, 0, false},
      {"absent from menu 0, enabled in menu 1", false, true, true, false, 0, true},
      {"enabled but a modal action runs", true, true, true, true, 1, false},
  };
  for (const Case& c : cases) {
    inBar->setEnabled(c.bar);
    in0->setEnabled(c.menu0);
    in1->setEnabled(c.menu1);
    if (c.present0) {
      menu0.addAction(in0);
    } else {
      menu0.removeAction(in0);
    }
    gModalLevel = c.modalLevel;
    ran.clear();
    const int before = refreshes;
    frame->OnCommand(kId, hostwin::CommandSource::kMenu);
    EXPECT_EQ(!ran.empty(), c.runs) << c.name;
    // The menus are refreshed before they are searched.
    EXPECT_GT(refreshes, before) << c.name;
  }
  gModalLevel = 0;

  // Triggering the item itself goes the same way.
  inBar->setEnabled(true);
  ran.clear();
  inBar->trigger();
  EXPECT_EQ(ran, (std::vector<int>{77}));
  // A command that no menu holds does not run.
  ASSERT_TRUE(frame->MenuHandler().RegisterCommand(kId + 1, 78, "Hidden"));
  ran.clear();
  EXPECT_FALSE(frame->OnCommand(kId + 1, hostwin::CommandSource::kMenu));
  EXPECT_TRUE(ran.empty());
}

TEST_F(MainFrameTest, ReadoutFieldsFollowTheDebugSwitches) {
  hostwin::StatusBar* bar = frame->StatusBar();
  struct Case {
    bool debugOn;
    int field;
    int storedIn;  // -1: ignored
  } cases[] = {
      {false, 0, 0}, {false, 4, 4}, {false, 5, 5},  {false, 10, -1}, {false, 11, -1},
      {false, 6, -1}, {true, 4, -1}, {true, 5, -1}, {true, 10, 4},    {true, 11, 5},
  };
  for (const Case& c : cases) {
    frame->ClearReadout();
    gDebugReadoutSwitches[2] = c.debugOn;
    frame->SetReadoutLabel(c.field, "L");
    frame->SetReadoutValue(c.field, "V");
    for (int f = 0; f < 6; ++f) {
      const bool expected = f == c.storedIn;
      EXPECT_EQ(bar->ReadoutLabel(f) == QStringLiteral("L"), expected) << c.debugOn << " " << c.field << " " << f;
      EXPECT_EQ(bar->ReadoutValue(f) == QStringLiteral("V"), expected) << c.debugOn << " " << c.field << " " << f;
    }
  }
}

TEST_F(MainFrameTest, ReadoutCommandsSetTheModeAndClearOrKeepTheTexts) {
  int refreshedWith = -1;
  frame->Hooks().refreshActiveDocumentBar = [&](int argument) { refreshedWith = argument; };
  struct Case {
    int command;
    int mode;
    bool keepsTexts;
    int refresh;
  } cases[] = {{kReadoutModeCommand1, 1, false, -1}, {kReadoutModeCommand0, 0, true, -1},
               {kReadoutModeCommand2, 2, false, 0}};
  for (const Case& c : cases) {
    refreshedWith = -1;
    frame->SetReadoutValue(1, "12'");
    EXPECT_TRUE(frame->OnCommand(c.command, hostwin::CommandSource::kMenu));
    EXPECT_EQ(GetDataDisplayOptions()->readoutMode, c.mode);
    EXPECT_EQ(frame->StatusBar()->ReadoutValue(1) == QStringLiteral("12'"), c.keepsTexts) << c.command;
    EXPECT_EQ(refreshedWith, c.refresh);
  }
  // The menu checks the current mode.
  std::unique_ptr<QMenu> menu(frame->BuildReadoutMenu());
  ASSERT_EQ(menu->actions().size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hostwin::ActionCommandId(menu->actions()[i]), kReadoutModeCommand0 + i);
    EXPECT_EQ(menu->actions()[i]->isChecked(), i == 2);
  }
}

TEST_F(MainFrameTest, ReadoutClickStartsCoordinateEntryAndPutsTheModeBack) {
  TDataDisplayOptions* options = GetDataDisplayOptions();
  options->dataBarMode = 1;
  int modeDuringEntry = -1;
  frame->Hooks().beginCoordinateEntry = [&] { modeDuringEntry = options->dataBarMode; };
  GetGlobalUIStateRecord()[3] = 0;
  frame->OnReadoutClicked();
  EXPECT_EQ(modeDuringEntry, 2);
  EXPECT_EQ(options->dataBarMode, 1);
  EXPECT_EQ(options->savedDataBarMode, -1);
  EXPECT_EQ(GetGlobalUIStateRecord()[3], 1);
}

TEST_F(MainFrameTest, AlertsAndProgressClearTheReadout) {
  hostwin::StatusBar* bar = frame->StatusBar();
  struct AlertCase {
    int level;
    bool red, blue;
  } alerts[] = {{2, true, false}, {1, false, true}, {0, false, false}};
  for (const AlertCase& a : alerts) {
    frame->SetReadoutValue(0, "x");
    frame->ShowStatusAlert("Check the wall", a.level);
    EXPECT_EQ(bar->AlertText(), QStringLiteral("Check the wall"));
    EXPECT_EQ(bar->HasRedBorder(), a.red);
    EXPECT_EQ(bar->HasBlueBorder(), a.blue);
    EXPECT_TRUE(bar->ReadoutValue(0).isEmpty());
  }
  // An empty alert keeps the readout.
  frame->SetReadoutValue(0, "x");
  frame->ShowStatusAlert("", 2);
  EXPECT_EQ(bar->ReadoutValue(0), QStringLiteral("x"));
  EXPECT_TRUE(bar->AlertText().isEmpty());

  frame->BeginStatusBarProgress("Saving", 10);
  EXPECT_TRUE(bar->IsPaneProgressBarEnabled(0));
  EXPECT_TRUE(bar->ReadoutValue(0).isEmpty());
  EXPECT_EQ(bar->ProgressText(), QStringLiteral("Saving"));
  frame->AdvanceStatusBarProgress(3, "Saving layers");
  frame->AdvanceStatusBarProgress(4, "Saving layers");
  EXPECT_EQ(bar->GetPaneProgress(0), 7);
  EXPECT_EQ(bar->ProgressText(), QStringLiteral("Saving layers"));
  frame->SetStatusBarProgress(2147483600);
  frame->AdvanceStatusBarProgress(1000, "");
  EXPECT_EQ(bar->GetPaneProgress(0), 2147483647);
  frame->EndStatusBarProgress();
  EXPECT_FALSE(bar->IsPaneProgressBarEnabled(0));
  EXPECT_EQ(bar->GetPaneProgress(0), 0);
  EXPECT_FALSE(bar->PaneBackground(0).isValid());
}

TEST_F(MainFrameTest, QuitAsksAgainAfterACancelAndNotAfterAgreement) {
  int asked = 0;
  int shutDowns = 0;
  bool agree = false;
  frame->Hooks().doQuit = [&] {
    ++asked;
    return agree;
  };
  frame->Hooks().shutDownPhase4 = [&] { ++shutDowns; };
  frame->show();
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(shutDowns, 0);
  EXPECT_TRUE(frame->IsWakeTimerRunning());
  agree = true;
  EXPECT_TRUE(frame->QueryCloseMainFrame());
  EXPECT_TRUE(frame->QueryCloseMainFrame());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(shutDowns, 1);
  EXPECT_FALSE(frame->IsWakeTimerRunning());
  // Every quit saved the placement first.
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), 44);
}

TEST_F(MainFrameTest, PlacementIsRestoredWhenValidAndNeverMinimised) {
  int defaults = 0;
  frame->Hooks().showDefault = [&](QWidget* w) {
    ++defaults;
    w->show();
  };
  auto bytesOf = [](const TWindowPlacement& p) { return QByteArray(reinterpret_cast<const char*>(&p), sizeof p); };
  TWindowPlacement minimised;
  minimised.showCmd = 2;
  minimised.left = 40;
  minimised.top = 50;
  minimised.right = 840;
  minimised.bottom = 650;
  TWindowPlacement noArea = minimised;
  noArea.right = noArea.left;
  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;
    bool applied;
  } cases[] = {
      {"minimised comes back normal", bytesOf(minimised), true},
      {"missing", std::nullopt, false},
      {"short", bytesOf(minimised).left(40), false},
      {"long", bytesOf(minimised) + QByteArray(1, '\0'), false},
      {"no area", bytesOf(noArea), false},
  };
  for (const Case& c : cases) {
    frame->hide();
    frame->setGeometry(0, 0, 300, 200);
    defaults = 0;
    stored = c.bytes;
    frame->RestoreMainWindowPlacement();
    EXPECT_TRUE(frame->isVisible()) << c.name;
    EXPECT_FALSE(frame->isMinimized()) << c.name;
    EXPECT_EQ(defaults, c.applied ? 0 : 1) << c.name;
    if (c.applied) {
      EXPECT_EQ(frame->geometry().size(), QSize(800, 600)) << c.name;
    }
  }
  // Saving writes what restoring reads.
  frame->setGeometry(10, 20, 640, 480);
  frame->SaveMainWindowPlacement();
  TWindowPlacement saved;
  ASSERT_EQ(stored->size(), int(sizeof saved));
  std::memcpy(&saved, stored->constData(), sizeof saved);
  EXPECT_EQ(saved.length, 44u);
  EXPECT_EQ(saved.showCmd, 1u);
  EXPECT_EQ(saved.right - saved.left, 640);
  EXPECT_EQ(saved.bottom - saved.top, 480);
}

TEST_F(MainFrameTest, ASecondInstanceOpensItsDocumentUnlessThePathIsEmpty) {
  std::vector<QString> opened;
  frame->Hooks().openDocument = [&](const QString& path) {
    opened.push_back(path);
    return true;
  };
  EXPECT_FALSE(frame->OpenDocumentFromOtherInstance(QString()));
  EXPECT_FALSE(frame->OpenedByOtherInstance());
  EXPECT_TRUE(frame->OpenDocumentFromOtherInstance(QStringLiteral("/tmp/a plan.pln")));
  EXPECT_TRUE(frame->OpenedByOtherInstance());
  EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("/tmp/a plan.pln")}));
}

class RecordingEvent : public TThreadEvent {
 public:
  explicit RecordingEvent(std::atomic<int>* delivered) : fDelivered(delivered) {}
  void Deliver() override { fDelivered->store(fDelivered->load() + 1); }

 private:
  std::atomic<int>* fDelivered;
};

TEST_F(MainFrameTest, ThreadEventsAreDeliveredOnTheInterfaceThread) {
  std::atomic<int> delivered{0};
  std::atomic<bool> posted{false};
  std::thread worker([&] { posted = GetThreadEventManager().Post(std::make_unique<RecordingEvent>(&delivered)); });
  worker.join();
  EXPECT_TRUE(posted);
  EXPECT_EQ(delivered, 0);
  QCoreApplication::sendPostedEvents(frame.get());
  EXPECT_EQ(delivered, 1);
  EXPECT_FALSE(GetThreadEventManager().Post(nullptr));
  // Once the frame is gone nothing carries events any more.
  frame.reset();
  EXPECT_FALSE(GetThreadEventManager().Post(std::make_unique<RecordingEvent>(&delivered)));
}

TEST_F(MainFrameTest, CtrlOneAndTwoGoToTheKeyboardEntryBeforeShortcuts) {
  std::vector<int> received;
  bool editing = false;
  frame->Hooks().receiveShortcutKey = [&](QKeyEvent* event) { received.push_back(event->key()); };
  frame->Hooks().isEditingText = [&] { return editing; };
  auto* edit = new QLineEdit;
  frame->setCentralWidget(edit);
  int shortcutRuns = 0;
  auto* action = new QAction(frame.get());
  action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_1), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)});
  frame->addAction(action);
  QObject::connect(action, &QAction::triggered, [&] { ++shortcutRuns; });
  frame->show();
  QApplication::setActiveWindow(frame.get());
  edit->setFocus();

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool editing;
    bool toEntry;
    bool shortcut;
  } cases[] = {
      {Qt::Key_1, Qt::ControlModifier, false, true, false},
      {Qt::Key_2, Qt::ControlModifier, false, true, false},
      {Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, false, false, true},
      {Qt::Key_1, Qt::ControlModifier, true, false, true},
      {Qt::Key_3, Qt::ControlModifier, false, false, false},
  };
  for (const Case& c : cases) {
    received.clear();
    shortcutRuns = 0;
    editing = c.editing;
    hostwin::testing::PressKey(edit, c.key, c.modifiers);
    EXPECT_EQ(received.size(), c.toEntry ? 1u : 0u) << c.key << " " << c.modifiers;
    EXPECT_EQ(shortcutRuns, c.shortcut ? 1 : 0) << c.key << " " << c.modifiers;
  }
}

TEST_F(MainFrameTest, MessageTextsAndTheIdleMessage) {
  ASSERT_TRUE(frame->MenuHandler().RegisterCommand(33010, 5, "Join walls"));
  frame->Hooks().toolHelpText = [](int tool, TXString& text) {
    if (tool != 7) return false;
    text = "Wall tool (9)\r\nDraws walls";
    return true;
  };
  struct Case {
    int id;
    const char* text;
  } cases[] = {{33010, "Join walls"}, {2007, "Wall tool (9) - Draws walls"}, {2008, ""}, {500, ""}};
  for (const Case& c : cases) EXPECT_EQ(frame->GetMessageString(c.id), QString::fromUtf8(c.text)) << c.id;

  frame->StatusBar()->SetDefaultHelpText(QStringLiteral("Ready"));
  QStatusTipEvent hover(QStringLiteral("Join walls"));
  QApplication::sendEvent(frame.get(), &hover);
  EXPECT_EQ(frame->StatusBar()->PaneText(0), QStringLiteral("Join walls"));
  QStatusTipEvent leave{QString()};
  QApplication::sendEvent(frame.get(), &leave);
  EXPECT_EQ(frame->StatusBar()->PaneText(0), QStringLiteral("Ready"));
}

TEST_F(MainFrameTest, ContextHelpComesFromTheNearestRegisteredWindow) {
  std::vector<std::string> shown;
  frame->Hooks().displayHelp = [&](const TXString& topic) {
    shown.emplace_back(topic.fText, topic.GetLength());
    return true;
  };
  QWidget outer;
  auto* middle = new QWidget(&outer);
  auto* inner = new QWidget(middle);
  EXPECT_FALSE(frame->RegisterContextHelp(nullptr, "x"));
  EXPECT_TRUE(frame->RegisterContextHelp(&outer, "Outer"));
  EXPECT_TRUE(frame->ShowContextHelpForWindow(inner));
  EXPECT_TRUE(frame->RegisterContextHelp(middle, "Middle"));
  EXPECT_TRUE(frame->ShowContextHelpForWindow(inner));
  EXPECT_EQ(shown, (std::vector<std::string>{"Outer", "Middle"}));
  EXPECT_TRUE(frame->UnregisterContextHelp(middle));
  EXPECT_FALSE(frame->UnregisterContextHelp(middle));
  QWidget stray;
  EXPECT_FALSE(frame->ShowContextHelpForWindow(&stray));
  EXPECT_FALSE(frame->ShowContextHelpForWindow(nullptr));
}

TEST_F(MainFrameTest, ActivationRaisesTheModalLevelWhileItIsHandled) {
  std::vector<std::pair<bool, int>> calls;
  int refreshed = 0;
  frame->Hooks().applicationActivated = [&](bool active) { calls.emplace_back(active, gModalLevel); };
  frame->Hooks().refreshDataBarFields = [&] { ++refreshed; };
  emit static_cast<QGuiApplication*>(QGuiApplication::instance())->applicationStateChanged(Qt::ApplicationInactive);
  emit static_cast<QGuiApplication*>(QGuiApplication::instance())->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, int>>{{false, 1}, {true, 1}}));
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(gModalLevel, 0);
}

TEST_F(MainFrameTest, DockingStateComesBackAndAForeignStateIsIgnored) {
  std::optional<QByteArray> workspace;
  frame->Hooks().readWorkspace = [&] { return workspace; };
  frame->Hooks().writeWorkspace = [&](const QByteArray& bytes) {
    workspace = bytes;
    return true;
  };
  auto* palette = new CKVControlBar(QStringLiteral("Attributes"), frame.get());
  palette->setObjectName(QStringLiteral("attributesPalette"));
  frame->AddControlBar(palette, Qt::LeftDockWidgetArea);
  frame->show();
  ASSERT_TRUE(frame->SaveFrameWorkspaceState());
  frame->addDockWidget(Qt::RightDockWidgetArea, palette);
  ASSERT_EQ(frame->dockWidgetArea(palette), Qt::RightDockWidgetArea);
  EXPECT_TRUE(frame->LoadFrameWorkspaceState());
  EXPECT_EQ(frame->dockWidgetArea(palette), Qt::LeftDockWidgetArea);

  for (const QByteArray& bad : {QByteArray(), QByteArray("not a state"), QByteArray(64, '\xff')}) {
    workspace = bad;
    EXPECT_FALSE(frame->LoadFrameWorkspaceState()) << bad.size();
    EXPECT_EQ(frame->dockWidgetArea(palette), Qt::LeftDockWidgetArea);
  }
  workspace.reset();
  EXPECT_FALSE(frame->LoadFrameWorkspaceState());
}

TEST_F(MainFrameTest, MenuItemsTakeTheirTextsAndIconsFromTheProgram) {
  ASSERT_TRUE(frame->MenuHandler().RegisterCommand(33020, 9, "Rotate"));
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  frame->Hooks().commandIcon = [&](int id) { return id == 23005 ? QIcon(pixmap) : QIcon(); };
  QMenu* menu = frame->AddTopMenu(QStringLiteral("Modify"));
  QAction* rotate = hostwin::AddCommandAction(menu, QStringLiteral("Rotate"), 33020);
  QAction* tool = hostwin::AddCommandAction(menu, QStringLiteral("Wall"), 23005);
  frame->RebuildMenuBar();
  EXPECT_EQ(rotate->statusTip(), QStringLiteral("Rotate"));
  EXPECT_TRUE(rotate->icon().isNull());
  EXPECT_FALSE(tool->icon().isNull());
}

TEST_F(MainFrameTest, TheProgramCursorShowsOverAnEmptyFrame) {
  frame->Hooks().programCursor = [] { return std::optional<QCursor>(Qt::CrossCursor); };
  QWidget* area = frame->MdiArea()->viewport();
  frame->UpdateFrameCursor();
  EXPECT_EQ(area->cursor().shape(), Qt::CrossCursor);
  CMainFrame::SetContextHelpMode(true);
  EXPECT_EQ(area->cursor().shape(), Qt::WhatsThisCursor);
  CMainFrame::SetContextHelpMode(false);
  EXPECT_EQ(area->cursor().shape(), Qt::CrossCursor);
  frame->show();
  ASSERT_NE(frame->OpenDocumentWindow(new QWidget, QStringLiteral("Plan")), nullptr);
  frame->UpdateFrameCursor();
  EXPECT_FALSE(area->testAttribute(Qt::WA_SetCursor));
}

TEST(MainFrameServices, DoNothingWithoutAMainFrame) {
  hostwin::testing::EnsureTestApplication();
  ASSERT_EQ(GetMainFrame(), nullptr);
  EXPECT_FALSE(SetStatusBarMessage("x", 1));
  EXPECT_FALSE(RefreshActiveDocumentBar(0));
}

}  // namespace
