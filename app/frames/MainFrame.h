// The program's one top-level window (CMainFrame): the menu bar, the MDI
// area with the document windows, the status bar with its cursor readout,
// alert text and progress, and the docking palettes. Menu commands that are
// program commands run only when the menus show them enabled.
//
// Start-up makes it, loads it and shows it:
//   auto* frame = new CMainFrame;
//   if (!frame->LoadFrame()) ...;        // bars, docking, wake-up timer
//   frame->Hooks().doQuit = ...;         // install what the program has
//   frame->RestoreMainWindowPlacement(); // shows the window
// A document window holding a view widget:
//   CChildFrame* child = frame->OpenDocumentWindow(factory, title);
// A second program instance hands a document over with
//   frame->OpenDocumentFromOtherInstance(path);
#pragma once

#include "app/frames/ChildFrame.h"
#include "app/frames/DataDisplayOptions.h"
#include "app/frames/FrameView.h"
#include "foundation/strings/TXString.h"
#include "host/win/MainWindow.h"
#include "host/win/StatusBar.h"
#include "ui/menus/MenuHandler.h"

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QMenu;
class TThreadEventManager;

// Command ids of the readout menu.
constexpr int kReadoutModeCommand0 = 40000;
constexpr int kReadoutModeCommand1 = 40001;
constexpr int kReadoutModeCommand2 = 40002;
// The constraint buttons' commands.
constexpr int kFirstConstraintCommand = 32774;
constexpr int kLastConstraintCommand = 32783;
// First and last ids of the tools' help texts in the status bar.
constexpr int kFirstToolHelpId = 2000;
constexpr int kLastToolHelpId = 2999;
// String list of the frames' texts and its items.
constexpr short kFrameStringList = 241;
constexpr short kIdleTextItem = 129;
constexpr short kReadoutMenuFirstItem = 51;

// The frame's placement as the window system keeps it: 44 bytes.
#pragma pack(push, 4)
struct TWindowPlacement {
  uint32_t length = 44;
  uint32_t flags = 0;
  uint32_t showCmd = 1;  // 1 normal, 2 minimised, 3 maximised, 6 minimise, 7 minimised without activation
  int32_t minX = -1, minY = -1;
  int32_t maxX = -1, maxY = -1;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle
};
#pragma pack(pop)
static_assert(sizeof(TWindowPlacement) == 44);

// The palettes of the frame (the palette handler): its palette books in order.
class TPaletteHandler {
 public:
  void SetOwner(QWidget* frame) { fOwner = frame; }
  QWidget* Owner() const { return fOwner; }
  void AddBook(hostwin::ControlBar* book) { fBooks.emplace_back(book); }
  // The first visible book whose rectangle holds the screen point, or null.
  hostwin::ControlBar* FindBookAt(const QPoint& globalPos) const;
  // True while one of the books is being dragged.
  bool IsPaletteBeingDragged() const;
  std::vector<QPointer<hostwin::ControlBar>> Books() const { return fBooks; }

 private:
  QPointer<QWidget> fOwner;
  std::vector<QPointer<hostwin::ControlBar>> fBooks;
};

class CMainFrame : public hostwin::MainWindow {
  Q_OBJECT
 public:
  // What the frame asks of the rest of the program. Each has a stated
  // default for as long as its owner has not installed it.
  struct FrameHooks {
    // The program's quit routine: closes the documents; false when the user
    // cancelled. Default: true.
    std::function<bool()> doQuit;
    // Shut-down phase 4 and the steps that go with it. Default: nothing.
    std::function<void()> shutDownPhase4;
    // The application became active (true) or inactive. Default: nothing.
    std::function<void(bool active)> applicationActivated;
    // Data-bar fields refresh after activation. Default: nothing.
    std::function<void()> refreshDataBarFields;
    // Refreshes the enabled state of every menu item. Default: nothing.
    std::function<void()> refreshMenus;
    // Opens a document by path. Default: false (nothing opened).
    std::function<bool(const QString& path)> openDocument;
    // Ctrl+1 and Ctrl+2 go to the program's keyboard entry. Default: nothing.
    std::function<void(QKeyEvent* event)> receiveShortcutKey;
    // True while an in-place text editor is open in the drawing (keys and
    // clicks then pass untouched). Default: false.
    std::function<bool()> isEditingText;
    // Opens typed coordinate entry (a click on the readout). Default: nothing.
    std::function<void()> beginCoordinateEntry;
    // The active document window's bar refreshes for the argument.
    // Default: nothing.
    std::function<void(int argument)> refreshActiveDocumentBar;
    // Shows a help topic. Default: false.
    std::function<bool(const TXString& topic)> displayHelp;
    // The help text of a tool with its shortcut. Default: none.
    std::function<bool(int toolIndex, TXString& text)> toolHelpText;
    // The constraint buttons' command and update. Default: not handled.
    std::function<bool(int commandId)> constraintCommand;
    // Reads and writes the stored placement bytes. Default: a file under the
    // user's settings folder.
    std::function<std::optional<QByteArray>()> readPlacement;
    std::function<bool(const QByteArray& bytes)> writePlacement;
    // Shows the frame when there is no stored placement. Default: show().
    std::function<void(QWidget* frame)> showDefault;
    // Reads and writes the stored docking state of the bars. Default: a file
    // under the user's settings folder.
    std::function<std::optional<QByteArray>()> readWorkspace;
    std::function<bool(const QByteArray& bytes)> writeWorkspace;
    // The icon a menu item of a command shows (tool icons, resource browser
    // commands). Default: none, the item keeps its own.
    std::function<QIcon(int commandId)> commandIcon;
    // The program's current cursor, shown over the frame while no document
    // window is open. Default: none (the arrow).
    std::function<std::optional<QCursor>()> programCursor;
  };

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  FrameHooks& Hooks() { return fHooks; }
  TMenuHandler& MenuHandler() { return m_menuHandler; }
  TPaletteHandler& PaletteHandler() { return m_paletteHandler; }
  hostwin::StatusBar* StatusBar() const { return Status(); }

  // Sets up bars, docking, the menu handler and the wake-up timer; false when
  // a bar cannot be made. Called once before the frame is shown.
  bool LoadFrame();
  bool IsLoaded() const { return fLoaded; }

  // --- document windows ---
  // Opens a document window whose view the factory makes, placed where the
  // last one was (gLastDocumentPosition); null when it cannot be made.
  CChildFrame* OpenDocumentWindow(const ViewFactory& factory, const QString& title, short titleResourceId = 0);
  // The same with a view widget already made (the window takes it over).
  CChildFrame* OpenDocumentWindow(QWidget* view, const QString& title);
  CChildFrame* ActiveChildFrame() const;
  QWidget* GetActiveViewWindow() const;
  std::vector<CChildFrame*> ChildFrames() const;
  CChildFrame* FindDocumentChildFrame(int16_t documentWindow) const;
  QWidget* FindDocumentView(int16_t documentWindow) const;
  // Closes the document window (later, from the event loop); false when
  // there is none.
  bool CloseDocumentWindow(int16_t documentWindow);

  // --- menus ---
  // Menus 0 and 1 of the menu bar model, searched after the menu bar.
  void SetModelMenus(QMenu* menu0, QMenu* menu1);
  // The menu the menu bar shows, and the rebuild after its menus changed.
  QMenuBar* GetMenuBarMenu() const { return menuBar(); }
  void RebuildMenuBar();
  // The command entry: program commands run only when found enabled.
  bool OnCommand(int commandId, hostwin::CommandSource source) override;
  // The status-bar text of a command id.
  QString GetMessageString(int commandId) const;

  // --- status bar ---
  void ShowIdleMessage();
  void SetReadoutLabel(int field, const TXString& text);
  void SetReadoutValue(int field, const TXString& text);
  void SetReadoutCaption(const TXString& text);
  void ClearReadout();
  void ShowStatusAlert(const TXString& text, int level);
  void BeginStatusBarProgress(const TXString& text, int32_t total);
  void SetStatusBarProgress(int32_t value);
  void AdvanceStatusBarProgress(int32_t delta, const TXString& text);
  void EndStatusBarProgress();
  // The readout menu, built with its check mark (the caller owns it).
  QMenu* BuildReadoutMenu();
  void ShowReadoutMenu(const QPoint& globalPos);
  // A click on the readout starts typed coordinate entry.
  void OnReadoutClicked();

  // --- cursor ---
  // Chooses the cursor over the document area: the help cursor in
  // context-help mode, the program's cursor while no document window is open,
  // otherwise the windows' own.
  void UpdateFrameCursor();

  // --- docking state ---
  // Saves or restores where the bars are docked and whether they float; a
  // stored state that does not fit the bars is ignored (false).
  bool SaveFrameWorkspaceState();
  bool LoadFrameWorkspaceState();

  // --- placement, quitting ---
  void SaveMainWindowPlacement();
  void RestoreMainWindowPlacement();
  bool QueryCloseMainFrame();

  // --- context help ---
  static void SetContextHelpMode(bool on);
  static bool IsContextHelpMode();
  bool RegisterContextHelp(QWidget* window, const TXString& topic);
  bool UnregisterContextHelp(QWidget* window);
  bool ShowContextHelpForWindow(QWidget* window);

 public slots:
  // A second instance asks for a document; an empty path opens nothing.
  bool OpenDocumentFromOtherInstance(const QString& path);

 protected:
  bool QueryClose() override;
  void OnActivateApp(bool active) override;
  void OnInitMenu() override;
  bool PreTranslateKey(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void SetReadoutMode(int32_t mode, bool clear);
  void RepaintMessagePane();
  bool SearchAndRun(int commandId);

  FrameHooks fHooks;
  TPaletteHandler m_paletteHandler;
  TMenuHandler m_menuHandler;
  std::map<QWidget*, std::pair<QPointer<QWidget>, TXString>> m_helpTopics;
  QPointer<QMenu> fModelMenus[2];
  bool fLoaded = false;
  bool fQuitAgreed = false;
  bool fOpenedByOtherInstance = false;

 public:
  // True once a second instance asked this frame to open a document.
  bool OpenedByOtherInstance() const { return fOpenedByOtherInstance; }
};

// The application's main frame; null when there is none.
CMainFrame* GetMainFrame();

// Status-bar services that find the main frame themselves; false (and
// nothing done) without one.
bool SetStatusBarMessage(const TXString& text, int level);
bool RefreshActiveDocumentBar(int argument);
