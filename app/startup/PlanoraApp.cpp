#include "app/startup/PlanoraApp.h"

#include "app/frames/MainFrame.h"
#include "app/view/DrawingView.h"
#include "app/startup/FileAssociations.h"
#include "app/startup/LoadTimeValues.h"
#include "app/startup/ShellAPI.h"
#include "app/startup/ShellUtilities.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/StartupSequence.h"
#include "app/startup/StartupSteps.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/system/TextEncoding.h"
#include "host/win/input/KeyStates.h"
#include "host/win/input/PendingEvents.h"
#include "model/support/ScriptRuns.h"
#include "script/compiler/PSCompiler.h"
#include "ui/palettes/UserInputPending.h"
#include "script/runtime/PSInterpreter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

constexpr short kShellMessagesList = 1004;

std::string ShellMessage(short item, const char* fallback, const std::vector<std::string>& values) {
  TXString text;
  GetIndexedString(text, kShellMessagesList, item);
  text.ConvertMacToWindows();
  std::string message = Windows1252ToUtf8(std::string(text.fText, text.fLength));
  if (message.empty()) message = fallback;
  for (size_t n = 0; n < values.size(); ++n) {
    const std::string key = "^" + std::to_string(n);
    for (size_t at = message.find(key); at != std::string::npos; at = message.find(key, at + values[n].size()))
      message.replace(at, key.size(), values[n]);
  }
  return message;
}

namespace {

CPlanoraApp* gPlanoraApp = nullptr;

void Tell(const std::string& text) {
  ShowStartupMessage(TStartupMessageKind::kWarning, DefaultMessageCaption(), text);
}

TFilingServices DefaultFiling() {
  TFilingServices services;
  services.newDocument = [] {
    CPlanoraApp* app = GetPlanoraApp();
    if (!app) return false;
    const int16_t record[5] = {0, 0, 0, 0, 0};
    return app->NewDocumentWindow(0, record) != nullptr;
  };
  services.openDocument = [](const std::string& path, bool) {
    if (!QFileInfo::exists(QString::fromStdString(path))) {
      Tell(ShellMessage(1, "The document \"^0\" could not be found.", {path}));
    } else {
      Tell(ShellMessage(2, "The document \"^0\" could not be opened: this version of ^1 cannot read documents yet.",
                        {path, ExecutableString(128)}));
    }
    return false;
  };
  services.printActiveDocument = [] {
    Tell(ShellMessage(3, "Printing is not available in this version of ^0.", {ExecutableString(128)}));
    return false;
  };
  services.closeCurrentDocument = [] { return true; };
  services.runProgramCommand = [](int number, const std::string&) {
    Tell(ShellMessage(4, "The command ^0 is not available in this version of ^1.",
                      {std::to_string(number), ExecutableString(128)}));
  };
  return services;
}

bool IsActivity(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Timer:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Show:
    case QEvent::Close:
    case QEvent::Drop:
    case QEvent::FileOpen:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Runs the application's idle calls when the event loop has nothing else to
// do: after input, timers or window changes it calls OnIdle with a count
// from 0 until OnIdle wants no more, one call per pass of the loop so that
// new input still comes first.
class TIdleDriver : public QObject {
 public:
  explicit TIdleDriver(CPlanoraApp& app) : fApp(app) {
    fTimer.setSingleShot(true);
    fTimer.setInterval(0);
    QObject::connect(&fTimer, &QTimer::timeout, this, [this] { Step(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AboutToBlock(); });
    qApp->installEventFilter(this);
  }
  ~TIdleDriver() override {
    if (qApp) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &fTimer && IsActivity(event->type())) fActivity = true;
    return false;
  }

 private:
  void AboutToBlock() {
    if (!fActivity || fTimer.isActive() || fRunning) return;
    fActivity = false;
    fCount = 0;
    fRunning = true;
    fTimer.start();
  }
  void Step() {
    if (fApp.OnIdle(fCount++)) {
      fTimer.start();
    } else {
      fRunning = false;
    }
  }

  CPlanoraApp& fApp;
  QTimer fTimer;
  long fCount = 0;
  bool fActivity = true;
  bool fRunning = false;
};

// What the application looks at before any window gets an event: the time of
// the last user action, clicks in context-help mode and the Escape key.
class TAppEventFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    TShellWindows& windows = ShellWindows();
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) NoteUserActivity();
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        if (!ShellMainFrame() || !windows.isContextHelpMode || !windows.isContextHelpMode()) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && windows.showContextHelpForWindow && windows.showContextHelpForWindow(widget)) {
          if (windows.setContextHelpMode) windows.setContextHelpMode(false);
          return true;
        }
        return false;
      }
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape) return false;
        // Once per key press: when it reaches the focus widget (or the active
        // window when nothing has the focus), and only in the main window
        // outside modal work.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (watched != target || !target || target->window() != ShellMainFrame() || gModalLevel != 0) return false;
        if (windows.isContextHelpMode && windows.isContextHelpMode() && windows.setContextHelpMode)
          windows.setContextHelpMode(false);
        if (windows.focusDrawing) windows.focusDrawing();
        return false;
      }
      default:
        return false;
    }
  }
};

TFilingServices& FilingServices() {
  static TFilingServices services = DefaultFiling();
  return services;
}

void ResetFilingServices() { FilingServices() = DefaultFiling(); }

CPlanoraApp* GetPlanoraApp() { return gPlanoraApp; }
void SetPlanoraApp(CPlanoraApp* app) { gPlanoraApp = app; }

// --- the document ---

bool CPlanoraDoc::OnNewDocument() {
  fWindowRecord = nullptr;
  fMayClose = 0;
  return true;
}

bool CPlanoraDoc::CanCloseFrame() {
  if (fMayClose) return true;
  TFilingServices& filing = FilingServices();
  if (filing.closeCurrentDocument) filing.closeCurrentDocument();
  return false;
}

// --- the application ---

CPlanoraApp::CPlanoraApp() {
  // Script runs drop the input queued before them.
  ScriptHooks().discardPendingEvents = &DiscardPendingInputEvents;
  // Compiled scripts run on the interpreter; Escape or Ctrl+period stops them.
  InstallScriptInterpreter();
  RunHooks().userBreak = &UserBreakRequested;
  // The object model counts nested runs and turns the wait cursor.
  RunHooks().enterRun = &EnterScript;
  RunHooks().leaveRun = &LeaveScript;
  RunHooks().spinCursor = &SpinCursorEvery;
  fFrameworkIdle = [](long count) {
    if (count != 0) return false;
    // The menu states follow what the program can do now.
    if (auto* frame = qobject_cast<CMainFrame*>(ShellMainFrame()))
      if (frame->Hooks().refreshMenus) frame->Hooks().refreshMenus();
    return true;
  };
}

CPlanoraApp::~CPlanoraApp() {
  if (gPlanoraApp == this) gPlanoraApp = nullptr;
}

bool CPlanoraApp::StartOrHandOff() {
  if (fCommandLine.fNewInstance) return true;
  fInstanceSocket = InstanceSocketPath(InstancePropertyName(), ProgramBuildNumber());
  if (fInstanceSocket.isEmpty()) return true;
  QString path;
  if (fCommandLine.fShellCommand == TShellCommand::kFileOpen && !fCommandLine.fFileName.empty())
    path = QFileInfo(QString::fromStdString(fCommandLine.fFileName)).absoluteFilePath();
  // Printing and one-off commands run here, never in the running instance.
  const bool oneOff = fCommandLine.fShellCommand == TShellCommand::kFilePrint ||
                      fCommandLine.fShellCommand == TShellCommand::kFilePrintTo ||
                      fCommandLine.fProgramCommandNumber != 0;
  if (oneOff) return true;
  switch (HandOffToRunningInstance(fInstanceSocket, path)) {
    case THandOffResult::kHandedOver:
      fInitExitCode = 0;
      return false;
    case THandOffResult::kFailed:
      // The running instance did not answer: this instance opens the
      // document itself (and says why when it cannot).
      std::fprintf(stderr, "planora: the running instance did not take the request; starting here instead\n");
      return true;
    case THandOffResult::kNoInstance:
      return true;
  }
  return true;
}

void CPlanoraApp::StartInstanceServer() {
  if (fInstanceSocket.isEmpty()) return;
  fInstanceServer = std::make_unique<TInstanceServer>(
      [this](const QString& path) { OpenDocumentFile(path.toStdString()); },
      [] { ActivateMainFrame(); });
  if (!fInstanceServer->Listen(fInstanceSocket)) fInstanceServer.reset();
}

bool CPlanoraApp::InitInstance(const std::vector<std::string>& args) {
  fInitExitCode = 1;
  RunStartupStep(TStartupStep::kInitMouseDriver);
  fCommandLine = TVXCommandLineInfo::Parse(args);
  for (const std::string& error : fCommandLine.fErrors) std::fprintf(stderr, "planora: %s\n", error.c_str());
  gStartupState.autobuildMode = fCommandLine.fAutobuild ? 1 : 0;

  if (!StartOrHandOff()) return false;

  QCoreApplication::setOrganizationName("Planora");
  QCoreApplication::setApplicationName("Planora");
  RunStartupStep(TStartupStep::kLoadIcons);

  QWidget* frame = ShellWindows().createMainFrame ? ShellWindows().createMainFrame() : nullptr;
  if (!frame) return false;
  SetShellMainFrame(frame);
  StartInstanceServer();

  const bool printing = fCommandLine.fShellCommand == TShellCommand::kFilePrint ||
                        fCommandLine.fShellCommand == TShellCommand::kFilePrintTo;
  if (!printing) {
    RunStartupStep(TStartupStep::kRestoreMainPlacement);
    if (ShellWindows().restorePlacement) ShellWindows().restorePlacement(frame);
    if (fCommandLine.fShowSplash && gSplashHooks.show) gSplashHooks.show();
  }

  if (!ShellPhaseHook(2) || !CorePhaseHook(2)) return false;
  ++gModalLevel;
  if (!RunStartupPhase(2)) {
    --gModalLevel;
    return false;
  }
  TVXCommandLineInfo command = fCommandLine;
  if (command.fShellCommand == TShellCommand::kFileNew && !(gNewDocumentAtStartupHook && gNewDocumentAtStartupHook()))
    command.fShellCommand = TShellCommand::kFileNothing;
  if (ProcessShellCommand(command)) {
    InstallEventFilter();
    gAskFileAssociationsAnyway = fCommandLine.fAskFileAssociations;
    QTimer::singleShot(0, qApp, [] { RunStartupStep(TStartupStep::kCheckFileAssociations); });
    --gModalLevel;
    return true;
  }
  frame->close();
  --gModalLevel;
  // A print job or a one-off command that ran is a normal end.
  fInitExitCode = (printing || command.fProgramCommandNumber != 0) ? 0 : 1;
  return false;
}

bool CPlanoraApp::ProcessShellCommand(const TVXCommandLineInfo& info) {
  bool keepRunning = true;
  TFilingServices& filing = FilingServices();
  switch (info.fShellCommand) {
    case TShellCommand::kFileNew:
      keepRunning = filing.newDocument && filing.newDocument();
      break;
    case TShellCommand::kFileOpen:
      keepRunning = OpenDocumentFile(info.fFileName) != nullptr;
      break;
    case TShellCommand::kFilePrint:
    case TShellCommand::kFilePrintTo:
      if (OpenDocumentFile(info.fFileName)) {
        fPrintingFromShell = 1;
        if (filing.printActiveDocument) filing.printActiveDocument();
        fPrintingFromShell = 0;
      }
      keepRunning = false;
      break;
    default:
      break;
  }
  if (info.fProgramCommandNumber != 0) {
    if (filing.runProgramCommand) filing.runProgramCommand(info.fProgramCommandNumber, info.fProgramCommand);
    return false;
  }
  return keepRunning;
}

QWidget* CPlanoraApp::OpenDocumentFile(const std::string& path) {
  if (path.empty()) return nullptr;
  // The path's full form: absolute, without links or "..", when it resolves.
  std::string full = path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    full = resolved;
    std::free(resolved);
  } else {
    full = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  }
  TFilingServices& filing = FilingServices();
  const bool opened = filing.openDocument && filing.openDocument(full, fNextOpenFromUser != 0);
  fNextOpenFromUser = 1;
  if (!opened) return nullptr;
  return ShellWindows().activeView ? ShellWindows().activeView() : nullptr;
}

QWidget* CPlanoraApp::NewDocumentWindow(int viewKind, const int16_t requestedRecord[5]) {
  fNextViewKind = viewKind;
  for (int i = 0; i < 5; ++i) fRequestedWindowRecord[i] = requestedRecord ? requestedRecord[i] : 0;
  fCreatingOnRequest = 1;
  const QString title = QStringLiteral("Untitled %1").arg(++fUntitledCount);
  QWidget* view = ShellWindows().openDocumentWindow ? ShellWindows().openDocumentWindow(viewKind, title) : nullptr;
  fCreatingOnRequest = 0;
  fNextViewKind = 0;
  if (!view) return nullptr;
  ++fDocumentWindowCount;
  // The new window's view finishes its set-up and activates its document
  // window once the window system has shown it.
  if (auto* drawing = qobject_cast<CPlanoraView*>(view)) {
    QPointer<CPlanoraView> guard(drawing);
    QTimer::singleShot(0, drawing, [guard] {
      if (guard) guard->OnActivateDocumentWindow();
    });
  }
  if (fDocumentWindowCount == 1 && ShellWindows().enableToolPalettes) ShellWindows().enableToolPalettes(true);
  return view;
}

bool CPlanoraApp::CloseDocumentWindow(QWidget* view) {
  if (!ShellWindows().closeDocumentWindow || !ShellWindows().closeDocumentWindow(view)) return false;
  if (fDocumentWindowCount > 0 && --fDocumentWindowCount == 0 && ShellWindows().enableToolPalettes)
    ShellWindows().enableToolPalettes(false);
  return true;
}

bool CPlanoraApp::GetRequestedWindowRecord(int16_t out[5]) const {
  if (!fCreatingOnRequest) return false;
  for (int i = 0; i < 5; ++i) out[i] = fRequestedWindowRecord[i];
  return true;
}

void CPlanoraApp::PumpPendingMessages(bool paintOnly, QWidget* band) {
  ++gModalLevel;
  if (paintOnly) {
    if (band) {
      band->repaint();
    } else {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->repaint();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::Close);
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  if (!band) {
    OnIdle(0);
    OnIdle(1);
  }
  --gModalLevel;
}

bool CPlanoraApp::OnIdle(long count) {
  if (fFrameworkIdleFirst || count <= 1) {
    if (!(fFrameworkIdle && fFrameworkIdle(count))) fFrameworkIdleFirst = false;
    return true;
  }
  if (gModalLevel != 0) return false;
  ++gModalLevel;
  bool more = false;
  try {
    more = DoIdleWork(fIdleState);
  } catch (...) {
    --gModalLevel;
    throw;
  }
  --gModalLevel;
  if (more) return true;
  fFrameworkIdleFirst = true;
  return false;
}

void CPlanoraApp::InstallEventFilter() {
  if (fEventFilter) return;
  fEventFilter = std::make_unique<TAppEventFilter>();
  qApp->installEventFilter(fEventFilter.get());
  // The key states that a long operation's abort check reads, and the look
  // into the queue that tells a long walk the user clicked or typed (at most
  // every quarter second however often the walk asks).
  hostwin::InstallKeyStateTracker();
  SetUserInputPendingProbe([] { return InputPendingThrottled(nullptr); });
}

int CPlanoraApp::Run() {
  fIdleDriver = std::make_unique<TIdleDriver>(*this);
  InstallEventFilter();
  if (!fCommandLine.fScreenshotPath.empty()) {
    const QString path = QString::fromStdString(fCommandLine.fScreenshotPath);
    QTimer::singleShot(1500, qApp, [path] {
      QWidget* frame = ShellMainFrame();
      if (!frame || !frame->grab().save(path, "PNG"))
        std::fprintf(stderr, "planora: the picture of the main window could not be saved to %s\n",
                     path.toLocal8Bit().constData());
    });
  }
  const int code = QApplication::exec();
  fIdleDriver.reset();
  return code;
}

int CPlanoraApp::ExitInstance(int code) {
  RunStartupStep(TStartupStep::kEndMouseDriver);
  if (fEventFilter && qApp) qApp->removeEventFilter(fEventFilter.get());
  fEventFilter.reset();
  if (fInstanceServer) fInstanceServer->Close();
  fInstanceServer.reset();
  return code;
}

// --- windows on screen ---

QRect KeepRectOnScreen(const QRect& window, const QRect& area) {
  QRect moved = window;
  if (moved.top() < area.top()) {
    moved.moveTop(area.top());
  } else if (area.bottom() + 1 - moved.top() < 10) {
    moved.moveBottom(area.bottom());
  }
  if (moved.left() < area.left()) {
    moved.moveLeft(area.left());
  } else if (moved.right() > area.right()) {
    moved.moveRight(area.right());
  }
  return moved;
}

void KeepWindowOnScreen(QWidget* window) {
  if (!window) return;
  const QRect frame = window->frameGeometry();
  QScreen* best = nullptr;
  long bestArea = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect overlap = screen->geometry().intersected(frame);
    const long area = overlap.isEmpty() ? 0 : long(overlap.width()) * overlap.height();
    if (area > bestArea) {
      bestArea = area;
      best = screen;
    }
  }
  if (!best) return;
  const QRect moved = KeepRectOnScreen(frame, best->availableGeometry());
  if (moved != frame) window->move(moved.topLeft());
}

void ToggleContextHelpMode() {
  TShellWindows& windows = ShellWindows();
  if (windows.isContextHelpMode && windows.setContextHelpMode) windows.setContextHelpMode(!windows.isContextHelpMode());
}

int GetMouseScrollLines() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return QApplication::wheelScrollLines();
  return 3;
}
