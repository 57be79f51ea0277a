// The application object: it reads the command line, hands a document to a
// running instance, makes the main frame, runs the launch phases and the
// shell command, drives the idle work from the event loop and keeps the
// count of document windows. Also the document class through which the
// window layer sees a document window.
#pragma once

#include "app/startup/CommandLine.h"
#include "app/startup/IdleWork.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TInstanceServer;
class TIdleDriver;
class TAppEventFilter;
struct TDocumentWindowRecord;

// Item of the shell's message list (1004) with ^0, ^1 ... replaced; the
// fallback when the resource files do not hold it.
std::string ShellMessage(short item, const char* fallback, const std::vector<std::string>& values);
// The shell message that asks before a program or launcher is opened.
constexpr short kShellConfirmOpenProgram = 5;

// The document shown by a document window.
class CPlanoraDoc {
 public:
  // A new document: no window record yet, not allowed to close on its own.
  bool OnNewDocument();
  // Closing the frame: allowed when the may-close flag is set; otherwise the
  // program's own close (with its save question) runs and the frame stays.
  bool CanCloseFrame();
  void SetModifiedFlag(bool modified) { fModified = modified; }
  bool IsModified() const { return fModified; }

  TDocumentWindowRecord* fWindowRecord = nullptr;
  uint8_t fMayClose = 0;

 private:
  bool fModified = false;
};

// The filing layer's services as the application object uses them; each
// answers what the program can do without documents on disk until the filing
// layer installs itself.
struct TFilingServices {
  // Makes a new untitled document window; false when none was made. Default:
  // an empty document window.
  std::function<bool()> newDocument;
  // Opens the file (an absolute path); `fromUser` tells whether the user asked
  // for it. False when it did not open; the filing layer tells the user why.
  // Default: says that the file is missing, or that documents cannot be read yet.
  std::function<bool(const std::string& path, bool fromUser)> openDocument;
  // Prints the document of the active window. Default: says that printing is
  // not available, false.
  std::function<bool()> printActiveDocument;
  // The program's close of the current document window (kind 4: with the
  // save question). Default: true.
  std::function<bool()> closeCurrentDocument;
  // Runs a numbered program command with its text. Default: says that the
  // command is not available.
  std::function<void(int number, const std::string& text)> runProgramCommand;
};
TFilingServices& FilingServices();
void ResetFilingServices();

class CPlanoraApp {
 public:
  CPlanoraApp();
  ~CPlanoraApp();
  CPlanoraApp(const CPlanoraApp&) = delete;
  CPlanoraApp& operator=(const CPlanoraApp&) = delete;

  // The application's initialisation (the window system is up): true when the
  // program goes on to its event loop.
  bool InitInstance(const std::vector<std::string>& args);
  // The event loop with the idle work; answers the exit code.
  int Run();
  // After the loop: answers the exit code to end with.
  int ExitInstance(int code);
  // The exit code when InitInstance answered false: 0 when a running instance
  // took the document or a one-off command ran, 1 on failure.
  int InitExitCode() const { return fInitExitCode; }

  // One idle call of the event loop (count from 0 for each idle period):
  // answers true when more idle time is wanted.
  bool OnIdle(long count);
  // The window layer's own idle work (menu states); answers true while it
  // wants more. Replaceable; default: refreshes on count 0 only.
  std::function<bool(long count)> fFrameworkIdle;

  // Opens a document by path; answers the active document window's view, or
  // null when nothing opened (an empty path answers null at once).
  QWidget* OpenDocumentFile(const std::string& path);
  // Runs the command line's shell command: true when the program keeps running.
  bool ProcessShellCommand(const TVXCommandLineInfo& info);

  // Document windows made on request of the program.
  QWidget* NewDocumentWindow(int viewKind, const int16_t requestedRecord[5]);
  bool CloseDocumentWindow(QWidget* view);
  bool GetRequestedWindowRecord(int16_t out[5]) const;

  // Lets the window system catch up during a long operation, with the modal
  // level raised so that no idle work starts: only the pending repaints of
  // `band` (of every window without one) and then pending closes with
  // `paintOnly`, else every pending event. Without a band the window layer's
  // idle work runs once afterwards.
  void PumpPendingMessages(bool paintOnly, QWidget* band);
  int DocumentWindowCount() const { return fDocumentWindowCount; }

  const TVXCommandLineInfo& CommandLine() const { return fCommandLine; }
  TInstanceServer* InstanceServer() const { return fInstanceServer.get(); }

  // Members in the order the window layer expects them.
  int32_t fNextViewKind = 0;
  uint8_t fNextOpenFromUser = 1;
  int32_t fCreatingOnRequest = 0;
  uint8_t fPrintingFromShell = 0;
  int16_t fRequestedWindowRecord[5] = {0, 0, 0, 0, 0};

 private:
  bool StartOrHandOff();
  // What the application looks at before the windows (context help, Escape).
  void InstallEventFilter();
  void StartInstanceServer();

  int32_t fDocumentWindowCount = 0;
  int fUntitledCount = 0;
  int fInitExitCode = 1;
  bool fFrameworkIdleFirst = true;
  TIdleState fIdleState;
  TVXCommandLineInfo fCommandLine;
  QString fInstanceSocket;
  std::unique_ptr<TInstanceServer> fInstanceServer;
  std::unique_ptr<TIdleDriver> fIdleDriver;
  std::unique_ptr<TAppEventFilter> fEventFilter;
};

// The one application object (made with the load-time systems); null before
// and after.
CPlanoraApp* GetPlanoraApp();
void SetPlanoraApp(CPlanoraApp* app);

// Moves a window rectangle into a work area: down to the area's top when it
// starts above it, else up so that its bottom meets the area's bottom when
// the area's bottom is less than 10 pixels below its top; right to the area's
// left edge when it starts left of it, else left so that its right edge meets
// the area's. The size never changes.
QRect KeepRectOnScreen(const QRect& window, const QRect& workArea);
// The same for a window on the screen that holds most of it.
void KeepWindowOnScreen(QWidget* window);

// Context help on when it is off, and off when it is on.
void ToggleContextHelpMode();

// Lines a wheel notch scrolls.
int GetMouseScrollLines();
