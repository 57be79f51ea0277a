// Holding a document's file open while its window shows it. The file is
// opened for reading and writing when it may be written, with an advisory
// lock (an open file description lock) on the whole file, so that a second
// instance of the program that opens the same document finds it locked and
// gets it read-only. The lock goes with the descriptor: closing the file or
// ending the process releases it.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StorageAccess.h"

#include <memory>

// Opens `file` into `access`. With `reuse` the access already in `access`
// is used as it is. `readOnly` is set when the file can only be read (no
// write permission, or another process holds its lock); `specialFile` when
// it is not a plain document file that can be kept open. For saving
// (`forSaving`) a file that cannot be opened for writing fails. False (and
// `access` empty) when the file cannot be opened; the error is reported
// through the filing hooks when `interactive`.
bool OpenDocumentFile(const TFileIdentifier& file, bool forSaving, std::unique_ptr<TXFileStorageAccess>& access,
                      bool* readOnly, bool* specialFile, bool mayAsk, bool interactive, bool reuse);

// Closes the file, releasing its lock, and empties `access`. Nothing for an
// empty access.
void CloseDocumentFile(std::unique_ptr<TXFileStorageAccess>& access);
