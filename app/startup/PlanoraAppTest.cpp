#include "app/startup/PlanoraApp.h"

#include "app/frames/MainFrame.h"
#include "app/view/DrawingView.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/testing/RunningAppFixture.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

using startuptesting::RunningAppFixture;

// Stands in for a running instance: accepts one request on the instance
// socket and gives `answer`, then goes away.
class FakeRunningInstance {
 public:
  explicit FakeRunningInstance(const std::string& answer) {
    const QString path = InstanceSocketPath(InstancePropertyName(), ProgramBuildNumber());
    fPath = path.toStdString();
    fListener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, fPath.c_str(), sizeof address.sun_path - 1);
    fOk = !fPath.empty() && bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(fListener, 1) == 0;
    fThread = std::thread([this, answer] {
      int fd = accept(fListener, nullptr, nullptr);
      if (fd < 0) return;
      char buffer[512];
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) fRequest.assign(buffer, size_t(n));
      if (write(fd, answer.data(), answer.size()) < 0) fRequest += "(no answer)";
      close(fd);
      close(fListener);
      unlink(fPath.c_str());
    });
  }
  ~FakeRunningInstance() {
    if (fThread.joinable()) fThread.join();
  }
  bool Ok() const { return fOk; }
  std::string Request() {
    if (fThread.joinable()) fThread.join();
    return fRequest;
  }

 private:
  std::string fPath;
  int fListener = -1;
  bool fOk = false;
  std::string fRequest;
  std::thread fThread;
};

class PlanoraAppTest : public RunningAppFixture {
 protected:
  void SetUp() override {
    RunningAppFixture::SetUp();
    ResetShellWindows();
    ResetFilingServices();
    StartApp();
    FilingServices().openDocument = [this](const std::string& path, bool) {
      fOpened.push_back(path);
      if (!fOpenSucceeds) return false;
      const int16_t record[5] = {0, 0, 0, 0, 0};
      return fApp->NewDocumentWindow(0, record) != nullptr;
    };
    FilingServices().printActiveDocument = [this] {
      ++fPrinted;
      return true;
    };
    FilingServices().runProgramCommand = [this](int number, const std::string&) { fCommands.push_back(number); };
  }
  void TearDown() override {
    EndApp();
    gNewDocumentAtStartupHook = [] { return true; };
    RunningAppFixture::TearDown();
  }

  std::vector<std::string> fOpened;
  bool fOpenSucceeds = true;
  int fPrinted = 0;
  std::vector<int> fCommands;
};

TEST_F(PlanoraAppTest, StartsWithTheMainFrameAndAnEmptyDocumentWindow) {
  ASSERT_TRUE(fApp->InitInstance({}));
  auto* frame = qobject_cast<CMainFrame*>(ShellMainFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->menuBar()->actions().isEmpty());
  EXPECT_NE(frame->StatusBar(), nullptr);
  EXPECT_EQ(fApp->DocumentWindowCount(), 1);
  EXPECT_EQ(frame->ChildFrames().size(), 1u);
  auto* view = qobject_cast<CPlanoraView*>(ShellWindows().activeView());
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->GetDocumentWindow(), nullptr);
  EXPECT_EQ(gModalLevel, 0);
  EXPECT_EQ(gStartupState.startupFailed, 0);
  EXPECT_TRUE(fOpened.empty());
  ASSERT_NE(fApp->InstanceServer(), nullptr);
  EXPECT_TRUE(fApp->InstanceServer()->IsListening());
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Startup: Finished Setup"), lines.end());
  EXPECT_TRUE(fMessages.empty());
}

TEST_F(PlanoraAppTest, TheEventLoopRunsTheIdleStagesUntilTheMainFrameCloses) {
  ASSERT_TRUE(fApp->InitInstance({}));
  ResetIdleStagesForTesting();
  int idlePasses = 0;
  AddIdleStage("test", [&idlePasses] {
    if (++idlePasses == 3) QTimer::singleShot(0, ShellMainFrame(), [] { ShellMainFrame()->close(); });
    return false;
  });
  // Input and timers start idle periods; one comes every 20 ms here.
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [] {});
  ticks.start(20);
  QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });  // never hang the tests
  EXPECT_EQ(fApp->Run(), 0);
  EXPECT_GE(idlePasses, 3);
  EXPECT_FALSE(ShellMainFrame()->isVisible());
  ResetIdleStagesForTesting();
}

TEST_F(PlanoraAppTest, TheShellCommandDecidesWhetherTheProgramGoesOn) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool newDocumentAtStartup;
    bool openSucceeds;
    bool keepsRunning;
    int exitCode;
    int documentWindows;
    int printed;
    std::vector<int> commands;
  } cases[] = {
      {"no new document at start-up", {}, false, true, true, 0, 0, 0, {}},
      {"a document that opens", {"/tmp/plan.pln"}, true, true, true, 0, 1, 0, {}},
      {"a document that does not open", {"/tmp/plan.pln"}, true, false, false, 1, 0, 0, {}},
      {"a numbered command", {"--do-command", "42"}, true, true, false, 0, 1, 0, {42}},
      {"printing", {"-pt", "/tmp/plan.pln", "printer", "driver", "port"}, true, true, false, 0, 1, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fApp->ExitInstance(0);
    delete ShellMainFrame();
    SetShellMainFrame(nullptr);
    fApp = std::make_unique<CPlanoraApp>();
    SetPlanoraApp(fApp.get());
    fOpened.clear();
    fPrinted = 0;
    fCommands.clear();
    const bool atStartup = c.newDocumentAtStartup;
    gNewDocumentAtStartupHook = [atStartup] { return atStartup; };
    fOpenSucceeds = c.openSucceeds;
    EXPECT_EQ(fApp->InitInstance(c.args), c.keepsRunning);
    if (!c.keepsRunning) {
      EXPECT_EQ(fApp->InitExitCode(), c.exitCode);
    }
    EXPECT_EQ(fApp->DocumentWindowCount(), c.documentWindows);
    EXPECT_EQ(fPrinted, c.printed);
    EXPECT_EQ(fCommands, c.commands);
    EXPECT_EQ(gModalLevel, 0);
    DeleteApplicationMain();
    UnregisterStartupRequestHandlers();
  }
}

TEST_F(PlanoraAppTest, ADocumentGoesToTheRunningInstance) {
  FakeRunningInstance running("OK\n");
  ASSERT_TRUE(running.Ok());
  EXPECT_FALSE(fApp->InitInstance({"plan.pln"}));
  EXPECT_EQ(fApp->InitExitCode(), 0);
  const std::string expected = (QDir::currentPath() + "/plan.pln").toStdString();
  EXPECT_EQ(running.Request(), "PLANORA-OPEN " + std::to_string(expected.size()) + "\n" + expected);
  EXPECT_TRUE(fOpened.empty());
  EXPECT_EQ(ShellMainFrame(), nullptr);
}

TEST_F(PlanoraAppTest, WhenTheRunningInstanceRefusesTheDocumentOpensHere) {
  FakeRunningInstance running("NO\n");
  ASSERT_TRUE(running.Ok());
  EXPECT_TRUE(fApp->InitInstance({"plan.pln"}));
  running.Request();
  const std::string expected = (QDir::currentPath() + "/plan.pln").toStdString();
  EXPECT_EQ(fOpened, std::vector<std::string>{expected});
  EXPECT_EQ(fApp->DocumentWindowCount(), 1);
}

TEST_F(PlanoraAppTest, DocumentWindowsMadeOnRequestCountAndCarryTheirPlacement) {
  ASSERT_TRUE(fApp->InitInstance({}));
  std::vector<bool> palettes;
  ShellWindows().enableToolPalettes = [&palettes](bool on) { palettes.push_back(on); };
  int16_t seen[5] = {0, 0, 0, 0, 0};
  bool hadRecord = false;
  auto open = ShellWindows().openDocumentWindow;
  ShellWindows().openDocumentWindow = [&](int kind, const QString& title) {
    hadRecord = fApp->GetRequestedWindowRecord(seen);
    EXPECT_EQ(fApp->fNextViewKind, kind);
    return open(kind, title);
  };
  const int16_t record[5] = {10, 20, 300, 400, 1};
  QWidget* view = fApp->NewDocumentWindow(3, record);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(hadRecord);
  EXPECT_EQ(std::vector<int16_t>(seen, seen + 5), std::vector<int16_t>(record, record + 5));
  int16_t after[5];
  EXPECT_FALSE(fApp->GetRequestedWindowRecord(after));
  EXPECT_EQ(fApp->DocumentWindowCount(), 2);
  QWidget* first = nullptr;
  for (CChildFrame* child : GetMainFrame()->ChildFrames())
    if (child->ActiveView() != view) first = child->ActiveView();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(fApp->CloseDocumentWindow(view));
  EXPECT_TRUE(fApp->CloseDocumentWindow(first));
  EXPECT_EQ(fApp->DocumentWindowCount(), 0);
  EXPECT_EQ(palettes, std::vector<bool>{false});  // off when the last one closed
  EXPECT_FALSE(fApp->CloseDocumentWindow(nullptr));
  EXPECT_EQ(fApp->OpenDocumentFile(""), nullptr);
}

TEST_F(PlanoraAppTest, EscapeGivesTheFocusBackToTheDrawing) {
  ASSERT_TRUE(fApp->InitInstance({}));
  QWidget* frame = ShellMainFrame();
  frame->activateWindow();
  QApplication::setActiveWindow(frame);
  auto* field = new QLineEdit(frame);
  field->show();
  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  const struct {
    int modalLevel;
    bool drawingGetsFocus;
  } cases[] = {{1, false}, {0, true}};
  for (const auto& c : cases) {
    field->setFocus();
    gModalLevel = c.modalLevel;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &escape);
    gModalLevel = 0;
    EXPECT_EQ(QApplication::focusWidget() == ShellWindows().activeView(), c.drawingGetsFocus) << c.modalLevel;
  }
}

TEST_F(PlanoraAppTest, PumpingMessagesRunsPendingWorkWithTheModalLevelRaised) {
  std::vector<long> frameworkCalls;
  fApp->fFrameworkIdle = [&frameworkCalls](long count) {
    frameworkCalls.push_back(count);
    return false;
  };
  QWidget modeBand;
  for (QWidget* band : {static_cast<QWidget*>(nullptr), &modeBand}) {
    frameworkCalls.clear();
    int levelSeen = -1;
    QMetaObject::invokeMethod(qApp, [&levelSeen] { levelSeen = gModalLevel; }, Qt::QueuedConnection);
    fApp->PumpPendingMessages(false, band);
    EXPECT_EQ(levelSeen, 1);
    EXPECT_EQ(gModalLevel, 0);
    EXPECT_EQ(frameworkCalls, band ? std::vector<long>{} : (std::vector<long>{0, 1}));
  }
}

TEST(KeepRectOnScreen, MovesIntoTheWorkAreaWithoutResizing) {
  const QRect area(0, 0, 1000, 800);
  const struct {
    QRect window;
    QPoint expectedTopLeft;
  } cases[] = {
      {{100, 100, 300, 200}, {100, 100}},   // inside: unchanged
      {{100, -50, 300, 200}, {100, 0}},     // above the top
      {{-40, 100, 300, 200}, {0, 100}},     // left of the area
      {{900, 100, 300, 200}, {700, 100}},   // past the right edge
      {{100, 795, 300, 200}, {100, 600}},   // top less than 10 pixels above the bottom
      {{100, 780, 300, 200}, {100, 780}},   // 20 pixels still show: stays
      {{-10, -10, 1200, 900}, {0, 0}},      // larger than the area: top-left wins
  };
  for (const auto& c : cases) {
    const QRect moved = KeepRectOnScreen(c.window, area);
    EXPECT_EQ(moved.topLeft(), c.expectedTopLeft) << c.window.x() << "," << c.window.y();
    EXPECT_EQ(moved.size(), c.window.size());
  }
}

}  // namespace
