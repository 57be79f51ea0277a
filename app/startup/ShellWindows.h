// What the application object asks of the window layer: the main frame, the
// document windows with their drawing views, the status line and context
// help. Start-up installs the program's frames here; until a service is
// installed, a plain stand-in answers (a main window with a menu bar, a status
// bar and a document area whose windows hold an empty drawing surface).
#pragma once

#include "app/frames/FrameView.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

struct TShellWindows {
  // Makes and loads the main frame (not yet shown); null when it cannot be made.
  std::function<QWidget*()> createMainFrame;
  // Shows the main frame where it was last time.
  std::function<void(QWidget* mainFrame)> restorePlacement;
  // Opens a document window of the view kind with the title; answers its view.
  std::function<QWidget*(int viewKind, const QString& title)> openDocumentWindow;
  // Closes the document window that holds the view; false when there is none.
  std::function<bool(QWidget* view)> closeDocumentWindow;
  // The view of the active document window, or null.
  std::function<QWidget*()> activeView;
  // Shows a text in the status line.
  std::function<void(const QString& text)> showStatusText;
  // Context help: whether it is on, and showing the topic of a window (true
  // when one was shown).
  std::function<bool()> isContextHelpMode;
  std::function<void(bool on)> setContextHelpMode;
  std::function<bool(QWidget* window)> showContextHelpForWindow;
  // The drawing view takes the focus back (Escape).
  std::function<void()> focusDrawing;
  // The tool palettes follow the count of document windows.
  std::function<void(bool enabled)> enableToolPalettes;
};

// The installed services, with the stand-ins where none is installed.
TShellWindows& ShellWindows();
// Puts every stand-in back (tests).
void ResetShellWindows();

// The main frame once made, or null.
QWidget* ShellMainFrame();
void SetShellMainFrame(QWidget* frame);

// Makes the view widget of each new document window: the drawing view, bound
// to a free document-window slot.
ViewFactory& ViewFactoryForDocuments();

// Brings the main window to the front, restoring it when it is minimised.
void ActivateMainFrame();

// The texts of the shell's own menus, items of string list 1005.
enum TShellMenuText : short {
  kMenuFile = 1,
  kMenuNew,
  kMenuOpen,
  kMenuOpenTitle,
  kMenuOpenKinds,
  kMenuClose,
  kMenuQuit,
  kMenuEdit,
  kMenuUndo,
  kMenuRedo,
  kMenuView,
  kMenuWindow,
  kMenuCascade,
  kMenuTile,
  kMenuHelp,
  kMenuAbout,
  kMenuOpenRecent,
  kMenuNoRecent,
  kMenuUnifiedView,
  kMenuUnifiedViewOptions,
};
QString ShellMenuText(TShellMenuText item);
// The menu of the main frame's menu bar named by the text (compared without
// its "&"); null when there is none.
QMenu* FindShellMenu(QWidget* mainFrame, TShellMenuText title);

