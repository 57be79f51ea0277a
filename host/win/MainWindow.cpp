#include "host/win/MainWindow.h"

#include "host/win/ControlBar.h"
#include "host/win/MenuCommands.h"
#include "host/win/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimerEvent>

namespace hostwin {

QEvent::Type PostedWorkEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostWork(QObject* receiver, std::function<void()> work) {
  if (!receiver || !work) return;
  QCoreApplication::postEvent(receiver, new PostedWorkEvent(std::move(work)));
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  fMdiArea = new QMdiArea(this);
  fMdiArea->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(fMdiArea);
  fStatusBar = new StatusBar(this);
  setStatusBar(fStatusBar);
  setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks |
                 QMainWindow::AnimatedDocks);
  connect(menuBar(), &QMenuBar::triggered, this, &MainWindow::OnActionTriggered);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
    app->installEventFilter(this);
  }
}

MainWindow::~MainWindow() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

QMenu* MainWindow::AddTopMenu(const QString& title) {
  QMenu* menu = menuBar()->addMenu(title);
  connect(menu, &QMenu::aboutToShow, this, &MainWindow::OnInitMenu, Qt::UniqueConnection);
  return menu;
}

void MainWindow::WatchTopMenus() {
  for (QAction* action : menuBar()->actions()) {
    if (QMenu* menu = action->menu()) {
      connect(menu, &QMenu::aboutToShow, this, &MainWindow::OnInitMenu, Qt::UniqueConnection);
    }
  }
}

void MainWindow::AddControlBar(ControlBar* bar, Qt::DockWidgetArea area) {
  if (bar) addDockWidget(area, bar);
}

void MainWindow::AddDocumentWindow(QMdiSubWindow* window) {
  if (window) fMdiArea->addSubWindow(window);
}

QMdiSubWindow* MainWindow::ActiveDocumentWindow() const {
  if (QMdiSubWindow* active = fMdiArea->activeSubWindow()) return active;
  // Without the focus (offscreen, or while another program is active) the
  // MDI area answers no active window; its current one is the front window.
  return fMdiArea->currentSubWindow();
}

void MainWindow::MapCommand(int commandId, std::function<void()> handler) {
  fCommandMap[commandId] = std::move(handler);
}

bool MainWindow::HasMappedCommand(int commandId) const { return fCommandMap.count(commandId) != 0; }

bool MainWindow::OnCommand(int commandId, CommandSource) {
  auto it = fCommandMap.find(commandId);
  if (it == fCommandMap.end() || !it->second) return false;
  it->second();
  return true;
}

void MainWindow::StartWakeTimer() { fWakeTimer.start(1000, this); }

void MainWindow::StopWakeTimer() { fWakeTimer.stop(); }

void MainWindow::timerEvent(QTimerEvent* event) {
  // The tick only wakes the event loop so that idle work runs.
  if (event->timerId() == fWakeTimer.timerId()) return;
  QMainWindow::timerEvent(event);
}

void MainWindow::OnActionTriggered(QAction* action) {
  const int id = ActionCommandId(action);
  if (id != 0) OnCommand(id, CommandSource::kMenu);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (QueryClose()) {
    QMainWindow::closeEvent(event);
  } else {
    event->ignore();
  }
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == PostedWorkEvent::EventType()) {
    static_cast<PostedWorkEvent*>(event)->Run();
    return true;
  }
  return QMainWindow::event(event);
}

bool MainWindow::BelongsToThisWindow(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (w == this) return true;
  }
  return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType() &&
      BelongsToThisWindow(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int combined = key->keyCombination().toCombined();
    if (type == QEvent::ShortcutOverride) {
      // The shortcut check comes first: a key the frame takes never reaches
      // the shortcuts. Accepting the override sends the key press on. The
      // check may be offered more than once for one press; the frame is
      // asked only the first time.
      if (fConsumedKey == combined) {
        key->accept();
        return true;
      }
      fConsumedKey = 0;
      if (PreTranslateKey(key)) {
        fConsumedKey = combined;
        key->accept();
        return true;
      }
      return false;
    }
    if (fConsumedKey != 0) {
      const bool same = fConsumedKey == combined;
      fConsumedKey = 0;
      if (same) return true;
    }
    if (PreTranslateKey(key)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace hostwin
