// The program's top-level window over QMainWindow: a menu bar, an MDI area
// for the document windows, a status bar and docking control bars on every
// side. Menu actions that carry a command id (MenuCommands.h) reach
// OnCommand; frame-level commands are kept in a command map. Derived frames
// hook closing, application activation, keys before they reach shortcuts,
// and work posted from other threads.
#pragma once

#include <QBasicTimer>
#include <QEvent>
#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace hostwin {

class ControlBar;
class StatusBar;

enum class CommandSource { kMenu = 0, kAccelerator = 1, kControl = 2 };

// An event that carries work to run on the thread of the object it is posted
// to. Only the program itself makes these, in its own process: the work is a
// function object, never a value decoded from outside input.
class PostedWorkEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  explicit PostedWorkEvent(std::function<void()> work) : QEvent(EventType()), fWork(std::move(work)) {}
  void Run() {
    if (fWork) fWork();
  }

 private:
  std::function<void()> fWork;
};

// Posts `work` to run on `receiver`'s thread when its event loop gets to it.
// Safe to call from any thread; does nothing for a null receiver or work.
void PostWork(QObject* receiver, std::function<void()> work);

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  QMdiArea* MdiArea() const { return fMdiArea; }
  StatusBar* Status() const { return fStatusBar; }

  // Adds a top-level menu whose opening refreshes the menus (OnInitMenu).
  QMenu* AddTopMenu(const QString& title);
  // Connects the opening of every top-level menu of the menu bar to
  // OnInitMenu; called again after the menu bar was rebuilt.
  void WatchTopMenus();

  // Docks a control bar on a side; it may later dock anywhere or float.
  void AddControlBar(ControlBar* bar, Qt::DockWidgetArea area);

  // Adds a document window to the MDI area (without showing it).
  void AddDocumentWindow(QMdiSubWindow* window);
  QMdiSubWindow* ActiveDocumentWindow() const;

  // Frame-level command handlers by id (the frame's command map).
  void MapCommand(int commandId, std::function<void()> handler);
  bool HasMappedCommand(int commandId) const;

  // Entry of every command: menus, accelerators and controls. The base runs
  // the mapped handler and answers whether there was one.
  virtual bool OnCommand(int commandId, CommandSource source);

  // The once-a-second tick that keeps idle work going; its tick does nothing.
  void StartWakeTimer();
  void StopWakeTimer();
  bool IsWakeTimerRunning() const { return fWakeTimer.isActive(); }

 protected:
  // Called before a close: false keeps the window open.
  virtual bool QueryClose() { return true; }
  // The application became active or inactive.
  virtual void OnActivateApp(bool /*active*/) {}
  // A top-level menu is opening.
  virtual void OnInitMenu() {}
  // A key press, before shortcuts and the focus widget see it, for any widget
  // of this window; true consumes it (no shortcut runs, no widget gets it).
  virtual bool PreTranslateKey(QKeyEvent* /*event*/) { return false; }

  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void OnActionTriggered(QAction* action);
  bool BelongsToThisWindow(QObject* object) const;

  QMdiArea* fMdiArea = nullptr;
  StatusBar* fStatusBar = nullptr;
  QBasicTimer fWakeTimer;
  std::map<int, std::function<void()>> fCommandMap;
  // The key (with modifiers) whose shortcut check this window consumed, so
  // that the press that follows is consumed too without asking twice.
  int fConsumedKey = 0;
};

}  // namespace hostwin
