// Closing and saving the current document: what is asked, where the bytes go
// (the document's own file through a temporary file, or a new file), the
// checks before writing (write access, free space), the native writer with
// its retries, and the document window's file state afterwards: its file,
// whether it holds it open, its title, the auto-save schedule, the backup
// copy and the dirty state. Every failure puts the window's file state back.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <functional>
#include <memory>

class TXFileStorageAccess;

// File command kinds handled here.
enum : int16_t {
  kFileCommandClose = 4,
  kFileCommandResave = 5,
  kFileCommandSaveAs = 6,
  kFileCommandSaveTemplate = 7,
  kFileCommandQuietSave = 9,
  kFileCommandSaveCopyAs = 11,
  kFileCommandAutoResave = 12,
  kFileCommandAutoSaveCopy = 13,
  kFileCommandQuietSaveAs = 30,
};

// Results of SaveDocument.
enum : int16_t {
  kSaveDone = 0,
  kSaveNotSaved = 1,    // a failure that has been reported
  kSaveCancelled = 2,   // the user cancelled the file dialog
};

// Items of the alert list used by saving.
// The alert list: the words of every alert the filing layer shows, by its
// number; empty when the resource files lack them.
constexpr short kFilingAlertList = 600;
TXString FilingAlertText(int number);

constexpr int kAlertNoRoom = 24;
constexpr int kAlertWriteProtected = 25;
constexpr int kAlertSaveRefusedByEditContext = 108;

// Caution-error contexts of the save sequence.
constexpr int kCautionContextWriteTest = 4;
constexpr int kCautionContextPosition = 9;
constexpr int kCautionContextLength = 10;

// Set while documents are filed in the background (batch work): lock files
// and backups are left alone.
extern uint8_t gBackgroundFilingMode;

// What saving asks of the program beyond the object model. Each entry has a
// default that lets documents save without a window system.
struct TSaveHooks {
  // An automated self-test run is active. Default: false.
  std::function<bool()> isAutomatedTestRun;
  // The save-changes question for the named document: 1 save, 3 cancel,
  // anything else closes without saving; a negative answer means the
  // question could not be asked. Default: -1.
  std::function<int(const TXString& documentName)> askSaveChanges;
  // Saving is refused while a container being edited in place forbids it.
  // Default: false.
  std::function<bool()> isSaveBlockedByEditContext;
  // Leaves in-place editing of a container. Default: nothing.
  std::function<void()> exitEditContainer;
  // The critical and the informational alert with their texts. Defaults: the
  // texts are logged.
  std::function<void(const TXString& text, const TXString& advice)> alertCritical;
  std::function<void(const TXString& text)> alertInform;
  // Prepares the drawing for writing (layers, containers being edited) and
  // answers the step that gives the containers being edited their edit state
  // back after a good save, or an empty function. Default: nothing.
  std::function<std::function<void()>()> prepareForSave;
  // Checks the written file; true when it is sound. Default: true.
  std::function<bool()> checkWrittenFile;
  // The filing log: kind, file name and the former name. Default: nothing.
  std::function<void(int kind, const TXString& name, const TXString& formerName)> writeFilingLogEntry;
  // Auto-save preferences and the window's running activity count.
  // Defaults: auto-save off, interval 0, no backup; count 0.
  std::function<void(bool& autoSave, int16_t& interval, bool& toBackup)> autoSavePreferences;
  std::function<int32_t()> activityCount;
  // The backup file of a document (name, "-", backup word, "-", time,
  // extension, in the backup folder); false when none can be made. Default:
  // false.
  std::function<bool(const TFileIdentifier& document, TFileIdentifier& backup)> makeBackupFileName;
  // The bytes available to the caller on the volume of a folder; false when
  // they cannot be read. Default: the file system's answer.
  std::function<bool(const char* folder, uint64_t& bytes)> availableBytes;
  // Before any command: the wait-cursor timer is reset and the in-place
  // text entry closed. Defaults: nothing.
  std::function<void()> resetWaitCursor;
  std::function<void()> closeInPlaceText;
  // A creation tool has an interaction running (it is ended with the
  // request 'rtpt' before a window closes). Default: false.
  std::function<bool()> creationToolInteractionRunning;
  // Out of sight, with reference updates pending, the reference updater
  // takes over the open file of a closing document; true when it did.
  // Default: false.
  std::function<bool(std::unique_ptr<TXFileStorageAccess>& openFile)> handOverToReferenceUpdater;
  // Drops the snapping state of the current window. Default: nothing.
  std::function<void()> dropSnappingState;
  // Cursors around saving: the arrow tool cursor before, the application
  // cursor after. Defaults: nothing.
  std::function<void(int cursor)> setToolCursor;
  std::function<void(int cursor)> setAppCursor;
};

TSaveHooks& SaveHooks();
void ResetSaveHooks();

// Shows the alert of a text (and advice) of the save alert list, 950:
// critical or informational. An advice of 0 has no advice text.
void ShowSaveAlertText(short text, short advice, bool critical);

// Closes or saves the current document. `cancelled` is set when the
// operation was cancelled or refused. `target` is the file of kinds 13 and
// 30 (null otherwise); `keepExisting` forbids replacing an existing file of
// the chosen name. True when the operation was done.
bool CloseOrSaveDocument(int16_t kind, bool& cancelled, bool interactive, const TFileIdentifier* target,
                         bool keepExisting);

// The save sequence; answers kSaveDone, kSaveNotSaved or kSaveCancelled.
int16_t SaveDocument(bool adoptNewFile, int16_t kind, bool keepExisting, bool toNewFile, bool interactive,
                     const TFileIdentifier* target);

// True when the volume of the file's folder has room for `estimate` bytes;
// with `ignoreExistingFile` clear the length of an existing file counts as
// room.
bool HasRoomForFile(uint32_t estimate, bool ignoreExistingFile, const TFileIdentifier& file);

// The sum of the record lengths of a list and all its sub-lists.
uint32_t EstimateListFileSize(ObjectHandle first);

// The log word of a file command kind.
const char* FileCommandLogWord(int16_t kind);
