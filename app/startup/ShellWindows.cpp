#include "app/startup/ShellWindows.h"

#include "app/cursors/ProgramCursors.h"
#include "app/frames/FrameText.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ProgressDialog.h"
#include "app/frames/RulerCtrl.h"
#include "app/progress/StatusLineProgress.h"
#include "app/startup/StartupSteps.h"
#include "app/view/DrawingView.h"
#include "app/view/KeyboardEntry.h"
#include "app/view/UnifiedViewOptionsDialog.h"
#include "app/windows/DocumentWindowRecord.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/StartupSequence.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/undo/UndoCommands.h"
#include "model/undo/UndoHooks.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/strings/CharacterSets.h"
#include "foundation/strings/TXString.h"
#include "host/system/TextEncoding.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QPalette>
#include <QPainter>
#include <QStatusBar>

namespace {

constexpr short kShellMenuList = 1005;

// The string list of the program's alert texts.
constexpr short kAlertListId = 600;

QPointer<QWidget> gMainFrame;

CMainFrame* Frame() { return qobject_cast<CMainFrame*>(gMainFrame.data()); }

// An empty drawing surface, for document windows made before the drawing
// view is available.
QWidget* MakeBlankView(QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName("PlanoraDrawingView");
  view->setAutoFillBackground(true);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Window, Qt::white);
  view->setPalette(palette);
  view->setFocusPolicy(Qt::StrongFocus);
  return view;
}

// The drawing view of a new document window, bound to the first of the 18
// document-window slots that no view shows yet; a blank surface when all
// slots are taken.
QWidget* MakeDrawingView(QWidget* parent) {
  for (int slot = 0; slot < kDocumentWindowSlots; ++slot) {
    TDocumentWindowRecord* record = &gDocumentWindowRecords[slot];
    if (CPlanoraView::FindView(record)) continue;
    auto* view = new CPlanoraView(parent);
    view->SetDocumentWindow(record);
    view->SetBackgroundColor(255, 255, 255);
    return view;
  }
  return MakeBlankView(parent);
}

// The menus the frame shows until the menu system fills the menu bar: the
// document commands that the shell itself can answer.
void AddShellMenus(CMainFrame* frame) {
  QMenuBar* bar = frame->menuBar();
  if (!bar || !bar->actions().isEmpty()) return;
  QMenu* file = bar->addMenu(ShellMenuText(kMenuFile));
  file->addAction(ShellMenuText(kMenuNew), QKeySequence::New, frame, [] {
    if (CPlanoraApp* app = GetPlanoraApp()) {
      const int16_t record[5] = {0, 0, 0, 0, 0};
      app->NewDocumentWindow(0, record);
    }
  });
  file->addAction(ShellMenuText(kMenuOpen), QKeySequence::Open, frame, [frame] {
    const QString path = QFileDialog::getOpenFileName(frame, ShellMenuText(kMenuOpenTitle), QString(),
                                                      ShellMenuText(kMenuOpenKinds));
    if (!path.isEmpty())
      if (CPlanoraApp* app = GetPlanoraApp()) app->OpenDocumentFile(path.toStdString());
  });
  file->addAction(ShellMenuText(kMenuClose), QKeySequence::Close, frame, [] {
    if (CPlanoraApp* app = GetPlanoraApp())
      if (QWidget* view = ShellWindows().activeView ? ShellWindows().activeView() : nullptr)
        app->CloseDocumentWindow(view);
  });
  file->addSeparator();
  file->addAction(ShellMenuText(kMenuQuit), QKeySequence::Quit, frame, [frame] { frame->close(); });
  QMenu* edit = bar->addMenu(ShellMenuText(kMenuEdit));
  // Undo and Redo of the current document window, unless text is being
  // edited in place (the editor then keeps its own keys).
  auto editing = [frame] { return frame->Hooks().isEditingText && frame->Hooks().isEditingText(); };
  edit->addAction(ShellMenuText(kMenuUndo), QKeySequence::Undo, frame, [editing] {
    if (!editing() && CurrentDocumentWindow()) UndoCommand();
  });
  edit->addAction(ShellMenuText(kMenuRedo), QKeySequence::Redo, frame, [editing] {
    if (!editing() && CurrentDocumentWindow()) RedoCommand();
  });
  // View: unified view of the current window and its options.
  QMenu* view = bar->addMenu(ShellMenuText(kMenuView));
  view->addAction(ShellMenuText(kMenuUnifiedView), frame, [] {
    if (CurrentDocumentWindow()) ToggleUnifiedViewWithUndo();
  });
  view->addAction(ShellMenuText(kMenuUnifiedViewOptions), frame, [] {
    if (CurrentDocumentWindow()) RunUnifiedViewOptionsDialog();
  });
  QMenu* window = bar->addMenu(ShellMenuText(kMenuWindow));
  window->addAction(ShellMenuText(kMenuCascade), frame, [frame] { frame->MdiArea()->cascadeSubWindows(); });
  window->addAction(ShellMenuText(kMenuTile), frame, [frame] { frame->MdiArea()->tileSubWindows(); });
  // Help > About Planora... joins it once the shut-down order is installed.
  bar->addMenu(ShellMenuText(kMenuHelp));
}

QWidget* MakeMainFrame() {
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame()) {
    delete frame;
    return nullptr;
  }
  frame->setWindowTitle(QStringLiteral("Planora"));
  // Tools and commands set the program's cursors by id.
  frame->Hooks().programCursor = [] { return CurrentAppCursor(); };
  InstallProgramCursors();
  InstallRulers();
  InstallStatusLineProgress();
  InstallProgressDialog();
  frame->Hooks().openDocument = [](const QString& path) {
    CPlanoraApp* app = GetPlanoraApp();
    return app && app->OpenDocumentFile(path.toStdString()) != nullptr;
  };
  // Without a stored placement the frame opens at a comfortable size.
  frame->Hooks().showDefault = [](QWidget* window) {
    window->resize(1200, 800);
    window->show();
  };
  // The undo system's messages (what was undone or redone, nothing to undo)
  // go to the status line.
  UndoHooks().showStatusMessage = [](const unsigned char* text, int) {
    if (!text || !ShellWindows().showStatusText) return;
    char converted[4 * 256];
    const size_t n = TranslateMacToWindows(reinterpret_cast<const char*>(text + 1), converted, text[0], true);
    ShellWindows().showStatusText(QString::fromStdString(Windows1252ToUtf8(std::string_view(converted, n))));
  };
  // The alert an undo or redo shows comes from the alert list; the question
  // before an action that cannot be undone is asked over the main frame.
  UndoHooks().alertFromAlertList = [](int16_t alertId) {
    TXString text;
    GetIndexedString(text, kAlertListId, alertId);
    AlertInform(text, TXString());
  };
  UndoHooks().askQuestion = [](const unsigned char* text) {
    char converted[4 * 256];
    const size_t n = TranslateMacToWindows(reinterpret_cast<const char*>(text + 1), converted, text[0], true);
    const QString question = QString::fromStdString(Windows1252ToUtf8(std::string_view(converted, n)));
    return QMessageBox::question(Frame(), DialogTitleText(), question) == QMessageBox::Yes;
  };
  // Ctrl+1 and Ctrl+2 run their built-in commands through the keyboard entry.
  frame->Hooks().receiveShortcutKey = [](QKeyEvent* event) {
    KeyboardState().alt = (event->modifiers() & Qt::AltModifier) != 0;
    HandleCtrlKeyCommand(event->key() == Qt::Key_1 ? '1' : '2');
  };
  AddShellMenus(frame);
  return frame;
}

TShellWindows StandIns() {
  TShellWindows services;
  services.createMainFrame = MakeMainFrame;
  services.restorePlacement = [](QWidget*) {
    if (CMainFrame* frame = Frame()) frame->RestoreMainWindowPlacement();
  };
  services.openDocumentWindow = [](int, const QString& title) -> QWidget* {
    CMainFrame* frame = Frame();
    if (!frame) return nullptr;
    CChildFrame* child = frame->OpenDocumentWindow(ViewFactoryForDocuments(), title);
    return child ? child->ActiveView() : nullptr;
  };
  services.closeDocumentWindow = [](QWidget* view) {
    CMainFrame* frame = Frame();
    if (!frame || !view) return false;
    for (CChildFrame* child : frame->ChildFrames()) {
      if (child->ActiveView() == view) {
        QMetaObject::invokeMethod(child, "close", Qt::QueuedConnection);
        return true;
      }
    }
    return false;
  };
  services.activeView = []() -> QWidget* {
    CMainFrame* frame = Frame();
    return frame ? frame->GetActiveViewWindow() : nullptr;
  };
  services.showStatusText = [](const QString& text) {
    if (CMainFrame* frame = Frame()) frame->statusBar()->showMessage(text);
  };
  services.isContextHelpMode = [] { return CMainFrame::IsContextHelpMode(); };
  services.setContextHelpMode = [](bool on) { CMainFrame::SetContextHelpMode(on); };
  services.showContextHelpForWindow = [](QWidget* window) {
    CMainFrame* frame = Frame();
    return frame && frame->ShowContextHelpForWindow(window);
  };
  services.focusDrawing = [] {
    CMainFrame* frame = Frame();
    if (QWidget* view = frame ? frame->GetActiveViewWindow() : nullptr) view->setFocus(Qt::OtherFocusReason);
  };
  services.enableToolPalettes = SetToolPalettesEnabled;
  return services;
}

}  // namespace

TShellWindows& ShellWindows() {
  static TShellWindows services = StandIns();
  return services;
}

void ResetShellWindows() { ShellWindows() = StandIns(); }

QWidget* ShellMainFrame() { return gMainFrame.data(); }
void SetShellMainFrame(QWidget* frame) { gMainFrame = frame; }

ViewFactory& ViewFactoryForDocuments() {
  static ViewFactory factory = MakeDrawingView;
  return factory;
}

QString ShellMenuText(TShellMenuText item) { return IndexedWindowText(kShellMenuList, item); }

QMenu* FindShellMenu(QWidget* mainFrame, TShellMenuText title) {
  auto* window = qobject_cast<QMainWindow*>(mainFrame);
  if (!window || !window->menuBar()) return nullptr;
  const QString wanted = ShellMenuText(title).remove('&');
  if (wanted.isEmpty()) return nullptr;
  for (QAction* action : window->menuBar()->actions())
    if (action->menu() && action->text().remove('&') == wanted) return action->menu();
  return nullptr;
}

void ActivateMainFrame() {
  QWidget* frame = gMainFrame.data();
  if (!frame) return;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  frame->raise();
  frame->activateWindow();
}

