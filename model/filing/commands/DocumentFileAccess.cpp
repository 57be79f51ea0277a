#include "model/filing/commands/DocumentFileAccess.h"

#include "model/filing/commands/FilingHooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenDocumentFile(const TFileIdentifier& file, bool forSaving, std::unique_ptr<TXFileStorageAccess>& access,
                      bool* readOnly, bool* specialFile, bool /*mayAsk*/, bool interactive, bool reuse) {
  if (readOnly) *readOnly = false;
  if (specialFile) *specialFile = false;
  if (reuse && access && access->IsOpen()) return true;
  access.reset();
  if (!file.IsValid()) {
    FilingCommandHooks().reportFileError(kStorageFileNotFound, interactive);
    return false;
  }
  std::unique_ptr<TXFileStorageAccess> opened(CreateStorageAccess(file));
  if (!opened) {
    FilingCommandHooks().reportFileError(kStorageOtherError, interactive);
    return false;
  }
  int16_t error = opened->Open(kStorageReadWrite);
  bool writable = error == kStorageNoError;
  if (!writable) {
    if (forSaving) {
      FilingCommandHooks().reportFileError(error, interactive);
      return false;
    }
    error = opened->Open(kStorageRead);
    if (error != kStorageNoError) {
      FilingCommandHooks().reportFileError(error, interactive);
      return false;
    }
  }
  if (writable && opened->LockWholeFile() != kStorageNoError) {
    // Another process has the document open for writing.
    if (forSaving) {
      FilingCommandHooks().reportFileError(kStorageLockViolation, interactive);
      return false;
    }
    writable = false;
  }
  if (!writable) {
    // Read-only: the document is read and the file let go by the opener.
    if (readOnly) *readOnly = true;
    opened->UnlockWholeFile();
  }
  access = std::move(opened);
  return true;
}

void CloseDocumentFile(std::unique_ptr<TXFileStorageAccess>& access) {
  if (!access) return;
  if (access->IsOpen()) {
    access->UnlockWholeFile();
    access->Close();
  }
  access.reset();
}
