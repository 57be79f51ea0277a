#include "app/frames/MainFrame.h"
#include "app/palettes/ModeBarBand.h"
#include "app/palettes/ToolPaletteBar.h"

#include "app/frames/DebugReadouts.h"
#include "app/frames/FrameText.h"
#include "app/frames/ModalLevel.h"
#include "app/frames/WindowUtilities.h"
#include "foundation/platform/ThreadEvents.h"
#include "host/system/FileSystem.h"
#include "host/win/MenuCommands.h"
#include "ui/controls/StatusMessage.h"

#include <QAction>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStatusTipEvent>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

QPointer<CMainFrame>& MainFrameInstance() {
  static QPointer<CMainFrame> frame;
  return frame;
}

bool gContextHelpMode = false;

// The docking state of a few dozen bars takes a few kilobytes; a larger file
// is not a state this program wrote.
constexpr qint64 kMaxWorkspaceBytes = 1 << 20;
// Version tag of the stored docking state.
constexpr int kWorkspaceVersion = 1;

QString PlacementFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Planora/Application Window/Last Application Position");
}

QString WorkspaceFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Planora/Workspace/Docking State");
}

// Reads at most `limit` bytes: one more than a valid value holds shows a
// longer file without reading all of it.
std::optional<QByteArray> ReadSettingsFile(const QString& path, qint64 limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.read(limit);
}

bool WriteSettingsFile(const QString& path, const QByteArray& bytes) {
  // The settings folder is the user's alone, as the other settings make it.
  if (!hostfs::MakePrivateFolders(QFileInfo(path).absolutePath().toStdString())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

// Adds without overflowing: the sum stays within the 32-bit range.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Sets the status tips of the command items that have none from the frame's
// message strings, so that hovering an item shows its text.
void ApplyMessageStrings(CMainFrame& frame, const QList<QAction*>& items, int depth) {
  if (depth > 16) return;
  for (QAction* action : items) {
    if (QMenu* sub = action->menu()) {
      ApplyMessageStrings(frame, sub->actions(), depth + 1);
      continue;
    }
    const int id = hostwin::ActionCommandId(action);
    if (id == 0) continue;
    if (action->statusTip().isEmpty()) action->setStatusTip(frame.GetMessageString(id));
    if (action->icon().isNull() && frame.Hooks().commandIcon) {
      const QIcon icon = frame.Hooks().commandIcon(id);
      if (!icon.isNull()) action->setIcon(icon);
    }
  }
}

}  // namespace

// --- palette handler ---

hostwin::ControlBar* TPaletteHandler::FindBookAt(const QPoint& globalPos) const {
  for (const auto& book : fBooks) {
    if (book && book->isVisible() && book->rect().contains(book->mapFromGlobal(globalPos))) return book.data();
  }
  return nullptr;
}

bool TPaletteHandler::IsPaletteBeingDragged() const {
  // A bar that floats while the mouse button is down is being dragged.
  for (const auto& book : fBooks) {
    if (book && book->isFloating() && (QGuiApplication::mouseButtons() & Qt::LeftButton)) return true;
  }
  return false;
}

// --- main frame ---

CMainFrame::CMainFrame(QWidget* parent) : hostwin::MainWindow(parent) {
  setObjectName(QStringLiteral("mainFrame"));
  fHooks.readPlacement = [] { return ReadSettingsFile(PlacementFilePath(), sizeof(TWindowPlacement) + 1); };
  fHooks.writePlacement = [](const QByteArray& bytes) { return WriteSettingsFile(PlacementFilePath(), bytes); };
  fHooks.readWorkspace = [] { return ReadSettingsFile(WorkspaceFilePath(), kMaxWorkspaceBytes + 1); };
  fHooks.writeWorkspace = [](const QByteArray& bytes) { return WriteSettingsFile(WorkspaceFilePath(), bytes); };
  fHooks.showDefault = [](QWidget* frame) { frame->show(); };
  if (!MainFrameInstance()) MainFrameInstance() = this;
}

CMainFrame::~CMainFrame() {
  // The document windows go with the window below; their going must not
  // call back into a frame that is already being taken apart.
  disconnect(MdiArea(), nullptr, this, nullptr);
  if (MainFrameInstance() == this) {
    GetThreadEventManager().SetCarrier(nullptr);
    MainFrameInstance() = nullptr;
  }
}

CMainFrame* GetMainFrame() { return MainFrameInstance().data(); }

bool CMainFrame::LoadFrame() {
  if (fLoaded) return true;
  hostwin::StatusBar* bar = Status();
  if (!menuBar() || !bar) return false;
  if (!bar->SetIndicators({hostwin::StatusBar::kMessagePaneId, hostwin::StatusBar::kCapsLockPaneId,
                           hostwin::StatusBar::kNumLockPaneId, hostwin::StatusBar::kScrollLockPaneId})) {
    return false;
  }
  bar->SetDefaultHelpText(IndexedWindowText(kFrameStringList, kIdleTextItem));
  connect(bar, &hostwin::StatusBar::cursorFieldsClicked, this, [this](const QPoint&) { OnReadoutClicked(); });
  connect(bar, &hostwin::StatusBar::readoutMenuRequested, this, &CMainFrame::ShowReadoutMenu);

  setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

  m_paletteHandler.SetOwner(this);
  // The tool palette on the left, the current tool's mode bar above the
  // documents.
  addToolBar(Qt::LeftToolBarArea, new CToolPaletteBar(this));
  addToolBar(Qt::TopToolBarArea, new CModeBarBand(this));
  m_menuHandler.AttachToFrame();
  WatchTopMenus();

  // The frame's own commands.
  MapCommand(TMenuHandler::kBuiltinCommandZero, [] {});
  MapCommand(TMenuHandler::kApplicationCommandA, [] {});
  MapCommand(kReadoutModeCommand0, [this] { SetReadoutMode(kReadoutModeFirst, false); });
  MapCommand(kReadoutModeCommand1, [this] { SetReadoutMode(kReadoutModeSecond, true); });
  MapCommand(kReadoutModeCommand2, [this] {
    if (!GetDataDisplayOptions()) return;
    if (fHooks.refreshActiveDocumentBar) fHooks.refreshActiveDocumentBar(0);
    SetReadoutMode(kReadoutModeNone, true);
  });
  for (int id = kFirstConstraintCommand; id <= kLastConstraintCommand; ++id) {
    MapCommand(id, [this, id] {
      if (fHooks.constraintCommand) fHooks.constraintCommand(id);
    });
  }

  // Other threads reach the frame only through posted work of their own
  // making, carried as an in-process event.
  if (MainFrameInstance() == this) {
    QPointer<CMainFrame> self(this);
    GetThreadEventManager().SetCarrier([self](std::function<void()> delivery) {
      hostwin::PostWork(self.data(), std::move(delivery));
      return true;
    });
  }

  // The last document window closing shows the program's cursor again.
  connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { UpdateFrameCursor(); });

  StartWakeTimer();
  fLoaded = true;
  ShowIdleMessage();
  return true;
}

// --- document windows ---

CChildFrame* CMainFrame::OpenDocumentWindow(const ViewFactory& factory, const QString& title, short titleResourceId) {
  auto* child = new CChildFrame(factory);
  if (titleResourceId != 0) child->LoadFrame(titleResourceId);
  if (!title.isEmpty()) child->setWindowTitle(title);
  if (!child->Create()) {
    delete child;
    return nullptr;
  }
  AddDocumentWindow(child);
  // The client area is measured after pending layout changes (bars docked
  // or shown since the last event loop pass) have been applied.
  if (layout()) layout()->activate();
  const QSize client = MdiArea()->viewport()->size();
  const int open = static_cast<int>(ChildFrames().size());
  const TChildFramePlacement placement =
      ComputeChildFramePlacement(gLastDocumentPosition, client.width(), client.height(), open);
  if (placement.cx > 0 && placement.cy > 0) child->setGeometry(placement.x, placement.y, placement.cx, placement.cy);
  if (placement.maximized) {
    child->showMaximized();
  } else {
    child->show();
  }
  MdiArea()->setActiveSubWindow(child);
  return child;
}

CChildFrame* CMainFrame::OpenDocumentWindow(QWidget* view, const QString& title) {
  if (!view) return nullptr;
  QPointer<QWidget> guard(view);
  CChildFrame* child = OpenDocumentWindow(
      [guard](QWidget* parent) -> QWidget* {
        if (!guard) return nullptr;
        guard->setParent(parent);
        return guard.data();
      },
      title);
  // A view that no window took over is not left behind.
  if (!child && guard && !guard->parentWidget()) delete guard.data();
  return child;
}

CChildFrame* CMainFrame::ActiveChildFrame() const { return qobject_cast<CChildFrame*>(ActiveDocumentWindow()); }

QWidget* CMainFrame::GetActiveViewWindow() const {
  CChildFrame* child = ActiveChildFrame();
  return child ? child->ActiveView() : nullptr;
}

std::vector<CChildFrame*> CMainFrame::ChildFrames() const {
  std::vector<CChildFrame*> frames;
  for (QMdiSubWindow* window : MdiArea()->subWindowList()) {
    if (auto* child = qobject_cast<CChildFrame*>(window)) frames.push_back(child);
  }
  return frames;
}

CChildFrame* CMainFrame::FindDocumentChildFrame(int16_t documentWindow) const {
  for (CChildFrame* child : ChildFrames()) {
    if (child->IsViewOfDocument(documentWindow)) return child;
  }
  return nullptr;
}

QWidget* CMainFrame::FindDocumentView(int16_t documentWindow) const {
  CChildFrame* child = FindDocumentChildFrame(documentWindow);
  return child ? child->ActiveView() : nullptr;
}

bool CMainFrame::CloseDocumentWindow(int16_t documentWindow) {
  CChildFrame* child = FindDocumentChildFrame(documentWindow);
  if (!child) return false;
  QMetaObject::invokeMethod(child, "close", Qt::QueuedConnection);
  return true;
}

bool CMainFrame::OpenDocumentFromOtherInstance(const QString& path) {
  if (path.isEmpty()) return false;
  fOpenedByOtherInstance = true;
  return fHooks.openDocument ? fHooks.openDocument(path) : false;
}

// --- menus and commands ---

void CMainFrame::SetModelMenus(QMenu* menu0, QMenu* menu1) {
  fModelMenus[0] = menu0;
  fModelMenus[1] = menu1;
}

bool CMainFrame::SearchAndRun(int commandId) {
  if (fHooks.refreshMenus) fHooks.refreshMenus();
  const QWidget* menus[3] = {menuBar(), fModelMenus[0].data(), fModelMenus[1].data()};
  for (const QWidget* menu : menus) {
    const hostwin::MenuSearchResult found = hostwin::FindMenuCommand(menu, commandId);
    if (found.found && found.enabled) return m_menuHandler.RunMenuCommand(commandId);
  }
  return false;
}

bool CMainFrame::OnCommand(int commandId, hostwin::CommandSource source) {
  const bool fromMenu = source == hostwin::CommandSource::kMenu || source == hostwin::CommandSource::kAccelerator;
  if (fromMenu && m_menuHandler.IsProgramCommand(commandId) && SearchAndRun(commandId)) return true;
  return hostwin::MainWindow::OnCommand(commandId, source);
}

QString CMainFrame::GetMessageString(int commandId) const {
  if (commandId < 1 || commandId > 999) {
    std::string text;
    if (m_menuHandler.GetItemText(commandId, text)) return ToWindowText(TXString(text.c_str()));
  }
  if (commandId >= kFirstToolHelpId && commandId <= kLastToolHelpId && fHooks.toolHelpText) {
    TXString help;
    if (fHooks.toolHelpText(commandId - kFirstToolHelpId, help) && !help.IsEmpty()) {
      std::string first;
      std::string rest;
      SplitStatusMessage(std::string(help.fText, help.GetLength()), first, rest);
      return ToWindowText(TXString(first.c_str())) + QStringLiteral(" - ") + ToWindowText(TXString(rest.c_str()));
    }
  }
  return QString();
}

void CMainFrame::RebuildMenuBar() {
  WatchTopMenus();
  ApplyMessageStrings(*this, menuBar()->actions(), 0);
}

void CMainFrame::OnInitMenu() {
  if (gModalLevel > 0) return;
  TModalLevelRaiser raised;
  if (fHooks.refreshMenus) fHooks.refreshMenus();
  ApplyMessageStrings(*this, menuBar()->actions(), 0);
}

// --- status bar ---

void CMainFrame::ShowIdleMessage() {
  Status()->SetPaneText(0, Status()->DefaultHelpText().isEmpty() ? IndexedWindowText(kFrameStringList, kIdleTextItem)
                                                                 : Status()->DefaultHelpText());
}

void CMainFrame::RepaintMessagePane() { Status()->RepaintPane(0); }

namespace {
// The stored field of a readout write, or -1 when the write is ignored.
int ReadoutField(int field) {
  if (AnyDebugReadoutOn()) {
    if (field == 4 || field == 5) return -1;
    if (field == 10) return 4;
    if (field == 11) return 5;
  } else if (field == 10 || field == 11) {
    return -1;
  }
  return field >= 0 && field < hostwin::StatusBar::kReadoutFields ? field : -1;
}
}  // namespace

void CMainFrame::SetReadoutLabel(int field, const TXString& text) {
  const int stored = ReadoutField(field);
  if (stored >= 0) Status()->SetReadoutLabel(stored, ToWindowText(text));
}

void CMainFrame::SetReadoutValue(int field, const TXString& text) {
  const int stored = ReadoutField(field);
  if (stored < 0) return;
  Status()->SetReadoutValue(stored, ToWindowText(text));
  if (stored == 5) RepaintMessagePane();
}

void CMainFrame::SetReadoutCaption(const TXString& text) { Status()->SetReadoutCaption(ToWindowText(text)); }

void CMainFrame::ClearReadout() {
  for (int field = 0; field < hostwin::StatusBar::kReadoutFields; ++field) {
    Status()->SetReadoutLabel(field, QString());
    Status()->SetReadoutValue(field, QString());
  }
  RepaintMessagePane();
}

void CMainFrame::ShowStatusAlert(const TXString& text, int level) {
  if (!text.IsEmpty()) {
    ClearReadout();
    Status()->DrawRedBorder(level == 2);
    Status()->DrawBlueBorder(level == 1);
  }
  Status()->SetAlertText(ToWindowText(text));
  if (Status()->ReadoutValue(5).isEmpty()) RepaintMessagePane();
}

void CMainFrame::BeginStatusBarProgress(const TXString& text, int32_t total) {
  ClearReadout();
  Status()->SetPaneBackground(0, palette().color(QPalette::Button));
  Status()->SetPaneText(0, QString());
  Status()->EnablePaneProgressBar(0, total, true);
  Status()->SetPaneProgress(0, 0);
  Status()->SetProgressText(ToWindowText(text));
  RepaintMessagePane();
}

void CMainFrame::AdvanceStatusBarProgress(int32_t delta, const TXString& text) {
  ClearReadout();
  Status()->SetProgressText(ToWindowText(text));
  Status()->SetPaneProgress(0, SaturatingAdd(Status()->GetPaneProgress(0), delta));
  RepaintMessagePane();
}

void CMainFrame::SetStatusBarProgress(int32_t value) {
  ClearReadout();
  Status()->SetPaneProgress(0, value);
  RepaintMessagePane();
}

void CMainFrame::EndStatusBarProgress() {
  ClearReadout();
  Status()->DisablePaneProgressBar(0);
  Status()->SetPaneProgress(0, 0);
  Status()->SetPaneBackground(0, QColor());
  Status()->SetPaneText(0, QString());
  Status()->SetProgressText(QString());
  RepaintMessagePane();
}

QMenu* CMainFrame::BuildReadoutMenu() {
  auto* menu = new QMenu(this);
  const TDataDisplayOptions* options = GetDataDisplayOptions();
  for (int i = 0; i < 3; ++i) {
    const QString text = IndexedWindowText(kFrameStringList, short(kReadoutMenuFirstItem + i));
    QAction* action = hostwin::AddCommandAction(menu, text, kReadoutModeCommand0 + i);
    action->setCheckable(true);
    action->setChecked(options && options->readoutMode == i);
  }
  connect(menu, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(hostwin::ActionCommandId(action), hostwin::CommandSource::kMenu); });
  return menu;
}

void CMainFrame::ShowReadoutMenu(const QPoint& globalPos) {
  QMenu* menu = BuildReadoutMenu();
  menu->exec(globalPos);
  delete menu;
}

void CMainFrame::SetReadoutMode(int32_t mode, bool clear) {
  TDataDisplayOptions* options = GetDataDisplayOptions();
  if (!options) return;
  options->readoutMode = mode;
  if (clear) ClearReadout();
}

void CMainFrame::OnReadoutClicked() {
  TDataDisplayOptions* options = GetDataDisplayOptions();
  if (options) {
    options->savedDataBarMode = options->dataBarMode;
    options->dataBarMode = 2;
  }
  if (fHooks.beginCoordinateEntry) fHooks.beginCoordinateEntry();
  if (uint8_t* state = GetGlobalUIStateRecord()) state[3] = 1;
  if (fHooks.refreshActiveDocumentBar) fHooks.refreshActiveDocumentBar(1);
  if (options && options->savedDataBarMode != -1) {
    options->dataBarMode = options->savedDataBarMode;
    options->savedDataBarMode = -1;
  }
}

// --- cursor ---

void CMainFrame::UpdateFrameCursor() {
  QWidget* area = MdiArea()->viewport();
  if (gContextHelpMode) {
    area->setCursor(Qt::WhatsThisCursor);
    return;
  }
  if (ChildFrames().empty() && fHooks.programCursor) {
    if (const std::optional<QCursor> cursor = fHooks.programCursor()) {
      area->setCursor(*cursor);
      return;
    }
  }
  area->unsetCursor();
}

// --- docking state ---

bool CMainFrame::SaveFrameWorkspaceState() {
  return fHooks.writeWorkspace && fHooks.writeWorkspace(saveState(kWorkspaceVersion));
}

bool CMainFrame::LoadFrameWorkspaceState() {
  if (!fHooks.readWorkspace) return false;
  const std::optional<QByteArray> bytes = fHooks.readWorkspace();
  if (!bytes || bytes->isEmpty() || bytes->size() > kMaxWorkspaceBytes) return false;
  return restoreState(*bytes, kWorkspaceVersion);
}

// --- placement and quitting ---

void CMainFrame::SaveMainWindowPlacement() {
  TWindowPlacement placement;
  const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  placement.showCmd = isMinimized() ? 2 : isMaximized() ? 3 : 1;
  placement.left = normal.left();
  placement.top = normal.top();
  placement.right = normal.left() + normal.width();
  placement.bottom = normal.top() + normal.height();
  QByteArray bytes(reinterpret_cast<const char*>(&placement), sizeof placement);
  // Errors while saving are ignored: the next start shows the default.
  if (fHooks.writePlacement) fHooks.writePlacement(bytes);
}

void CMainFrame::RestoreMainWindowPlacement() {
  std::optional<QByteArray> bytes;
  if (fHooks.readPlacement) bytes = fHooks.readPlacement();
  bool applied = false;
  if (bytes && bytes->size() == int(sizeof(TWindowPlacement))) {
    TWindowPlacement placement;
    std::memcpy(&placement, bytes->constData(), sizeof placement);
    if (placement.showCmd == 2 || placement.showCmd == 6 || placement.showCmd == 7) placement.showCmd = 1;
    const int64_t width = int64_t(placement.right) - placement.left;
    const int64_t height = int64_t(placement.bottom) - placement.top;
    // A rectangle without area, or larger than any screen can be, is not
    // applied: the frame then opens with the default.
    if (width > 0 && height > 0 && width <= 32767 && height <= 32767) {
      setGeometry(placement.left, placement.top, int(width), int(height));
      if (placement.showCmd == 3) {
        showMaximized();
      } else {
        showNormal();
      }
      applied = true;
    }
  }
  if (!applied && fHooks.showDefault) fHooks.showDefault(this);
  update();
}

bool CMainFrame::QueryCloseMainFrame() {
  SaveMainWindowPlacement();
  if (!fQuitAgreed) {
    const bool agreed = fHooks.doQuit ? fHooks.doQuit() : true;
    if (!agreed) return false;
    fQuitAgreed = true;
    // The shut-down steps run once, however often the quit is asked for.
    if (fHooks.shutDownPhase4) fHooks.shutDownPhase4();
  }
  StopWakeTimer();
  return true;
}

bool CMainFrame::QueryClose() { return QueryCloseMainFrame(); }

// --- activation, keys, events ---

void CMainFrame::OnActivateApp(bool active) {
  TModalLevelRaiser raised;
  if (fHooks.applicationActivated) fHooks.applicationActivated(active);
  if (active && fHooks.refreshDataBarFields) fHooks.refreshDataBarFields();
}

bool CMainFrame::PreTranslateKey(QKeyEvent* event) {
  if (fHooks.isEditingText && fHooks.isEditingText()) return false;
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool digit = event->key() == Qt::Key_1 || event->key() == Qt::Key_2;
  if (digit && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && !(mods & Qt::KeypadModifier)) {
    if (fHooks.receiveShortcutKey) fHooks.receiveShortcutKey(event);
    return true;
  }
  return false;
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (tip.isEmpty()) {
      ShowIdleMessage();
    } else {
      Status()->SetPaneText(0, tip);
    }
    return true;
  }
  return hostwin::MainWindow::event(event);
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  hostwin::MainWindow::moveEvent(event);
  if (CChildFrame* child = ActiveChildFrame()) {
    if (TFrameView* view = child->ActiveFrameView()) view->OnMainFrameMoved();
  }
}

// --- context help ---

void CMainFrame::SetContextHelpMode(bool on) {
  gContextHelpMode = on;
  if (CMainFrame* frame = GetMainFrame()) frame->UpdateFrameCursor();
}

bool CMainFrame::IsContextHelpMode() { return gContextHelpMode; }

bool CMainFrame::RegisterContextHelp(QWidget* window, const TXString& topic) {
  if (!window) return false;
  m_helpTopics[window] = {QPointer<QWidget>(window), topic};
  return true;
}

bool CMainFrame::UnregisterContextHelp(QWidget* window) { return window && m_helpTopics.erase(window) != 0; }

bool CMainFrame::ShowContextHelpForWindow(QWidget* window) {
  for (QWidget* w = window; w; w = w->parentWidget()) {
    auto it = m_helpTopics.find(w);
    if (it == m_helpTopics.end()) continue;
    if (!it->second.first) {
      // The window went away and another took its address: forget the topic.
      m_helpTopics.erase(it);
      continue;
    }
    if (fHooks.displayHelp) fHooks.displayHelp(it->second.second);
    return true;
  }
  return false;
}

// --- services that find the frame ---

bool SetStatusBarMessage(const TXString& text, int level) {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return false;
  frame->StatusBar()->DrawRedBorder(level == 2);
  frame->StatusBar()->DrawBlueBorder(level == 1);
  frame->StatusBar()->SetAlertText(ToWindowText(text));
  return true;
}

bool RefreshActiveDocumentBar(int argument) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->ActiveChildFrame()) return false;
  if (frame->Hooks().refreshActiveDocumentBar) frame->Hooks().refreshActiveDocumentBar(argument);
  return true;
}
