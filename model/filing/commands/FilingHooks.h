// What the file commands ask of the program around the object model: the
// tool system, the bars and menus, alerts, the document windows on screen
// and the file dialogs. Each entry is a replaceable function with a stated
// default, so that documents open, save and close without a window system
// (tests, out-of-sight work); the application shell installs its own.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"

#include <cstdint>
#include <functional>
#include <string>

struct TDocumentWindowRecord;

struct TFilingCommandHooks {
  // The current tool gets a tool event (3 activate, 4 deactivate).
  // Default: nothing.
  std::function<void(int event)> callTool;
  // Refreshes after a document was opened: status texts cleared, view bar,
  // field editing ended with a state, view bar and window layout; and the
  // data bar fields. Defaults: nothing.
  std::function<void()> clearStatusTexts;
  std::function<void()> updateViewBar;
  std::function<void(int state)> endFieldEditing;
  std::function<void()> updateViewBarAndLayout;
  std::function<void()> refreshDataBar;
  // An alert of the program's alert list; shown only when `interactive`.
  // Default: logs the alert number at level 3.
  std::function<void(int alertNumber, bool interactive)> alert;
  // A file error code reported to the user (with the interactive flag), and
  // a caution error with its context. Default: logged at level 3.
  std::function<void(int error, bool interactive)> reportFileError;
  std::function<void(int error, int context, bool interactive)> cautionError;
  // Makes the platform window and view of a new document window with the
  // rectangle (top, left, bottom, right), or the platform's own placement
  // when `rect` is null. Default: true (a window without a view).
  std::function<bool(TDocumentWindowRecord& window, const int16_t* rect)> createDocumentView;
  // Removes the platform window of a document window that is being closed.
  // Default: nothing.
  std::function<void(TDocumentWindowRecord& window)> closeDocumentView;
  // The client rectangle of the window's view (top, left, bottom, right).
  // Default: 0, 0, 100, 100.
  std::function<void(TDocumentWindowRecord& window, int16_t out[4])> clientRect;
  // Shows the window's title. Default: nothing.
  std::function<void(TDocumentWindowRecord& window, const TXString& title)> setWindowTitle;
  // Activates the window's frame. Default: nothing.
  std::function<void(TDocumentWindowRecord& window)> bringWindowToTop;
  // The save dialog: a prompt, the proposed name and the file type; true
  // with the chosen file, false when cancelled. Default: cancelled.
  std::function<bool(const TXString& prompt, const TXString& proposedName, int32_t fileType,
                     TFileIdentifier& chosen)>
      runSaveDialog;
  // The question asked before a file of an older format value is opened:
  // true when accepted, with the naming choice (0 new name for the
  // document, 1 the older file moves aside) and three conversion switches.
  // Default: accepted, choice 0, no conversions.
  std::function<bool(const TFileIdentifier& file, bool readOnly, int formatValue, int& choice,
                     uint8_t conversions[3])>
      askOlderFileQuestion;
  // The question asked when a document to be opened is in use by another
  // program or may only be read: true opens it read-only. `named` tells
  // whether its lock file names who holds it. Default: true.
  std::function<bool(const TFileIdentifier& file, bool named, const std::string& user, const std::string& computer)>
      askOpenReadOnly;
  // Recent files: the file goes to the head of the list. Default: nothing.
  std::function<void(const TFileIdentifier& file)> addRecentFile;
};

// The hooks in use; assign a member to take it over.
TFilingCommandHooks& FilingCommandHooks();
// Puts every default back (tests).
void ResetFilingCommandHooks();
