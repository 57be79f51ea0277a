// Holding a document's file open while its window shows it. The file is
// opened for reading and writing when it may be written, with an advisory
// lock (an open file description lock) on the whole file, so that a second
// instance of the program that opens the same document finds it locked and
// may open it read-only. The lock goes with the descriptor: closing the file
// or ending the process releases it.
//
// Beside a document held for writing lies a hidden lock file,
// ".<name>.lck", that names the user and the computer holding it, so that
// the question shown to a second user can say who has the document. Its
// contents are only shown, never trusted: whether a document is in use is
// decided by the advisory lock alone, and the program deletes only lock files
// it wrote itself.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StorageAccess.h"

#include <memory>
#include <string>

// The caution context of errors met while a document file is opened.
constexpr int kCautionContextOpen = 1;

// Opens `file` into `access`. With `reuse` the access already in `access`
// is used as it is. For saving (`forSaving`) a file that cannot be opened for
// writing fails (alert 25 when `interactive`). Otherwise a file in use by
// another program, or one that may only be read, is opened read-only
// (`readOnly` set): at once when asking is not allowed (`mayAsk`) or the call
// is not interactive, else after the question of the filing hooks, whose "no"
// gives false. `specialFile` is set for files that are not kept open. False
// (and `access` empty) when the file cannot be opened; other errors are
// reported through the filing hooks.
bool OpenDocumentFile(const TFileIdentifier& file, bool forSaving, std::unique_ptr<TXFileStorageAccess>& access,
                      bool* readOnly, bool* specialFile, bool mayAsk, bool interactive, bool reuse);

// Closes the file, releasing its lock and deleting the lock file this program
// wrote for it, and empties `access`. Nothing for an empty access.
void CloseDocumentFile(std::unique_ptr<TXFileStorageAccess>& access);

// The lock file of a document: ".<name without extension>.lck" in its folder.
std::string LockFilePath(const TFileIdentifier& document);

// The user and computer a lock file names (at most 63 characters each,
// control characters removed); false when there is no readable lock file.
bool ReadLockFileOwner(const TFileIdentifier& document, std::string& user, std::string& computer);
