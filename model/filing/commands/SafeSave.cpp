#include "model/filing/commands/SafeSave.h"

#include "foundation/platform/UserLog.h"
#include "host/system/FileSystem.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/SaveModes.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned kTemporaryNameKeep = 57;
constexpr int kTemporaryNameTries = 1000;

std::string PathText(const TFileIdentifier& file) {
  const char* path = file.GetFullPathCStr();
  return path ? std::string(path) : std::string();
}

// The file a document's path leads to: a symbolic link is followed (a
// bounded number of times), so that a save replaces the file the link names
// and the link stays a link.
TFileIdentifier FileBehindLinks(const TFileIdentifier& file) {
  std::string path = PathText(file);
  for (int i = 0; i < 40 && hostfs::GetLinkStatus(path).isLink; ++i) {
    std::string target;
    if (hostfs::ReadLink(path, target) != 0 || target.empty()) break;
    if (target[0] != '/') target = path.substr(0, path.rfind('/') + 1) + target;
    path = target;
  }
  TFileIdentifier resolved;
  resolved.SetFullPath(path.c_str(), false);
  return resolved;
}

}  // namespace

TXString MakeTemporaryFileName(const TXString& name, int counter, const TXString& extension) {
  std::string result(name.fText ? name.fText : "");
  if (result.size() > kTemporaryNameKeep) result.resize(kTemporaryNameKeep);
  std::string suffix = "-PNTMP";
  if (counter > 0) {
    const std::string digits = std::to_string(counter);
    const size_t keep = digits.size() < suffix.size() ? suffix.size() - digits.size() : 0;
    suffix = suffix.substr(0, keep) + digits;
  }
  result += suffix;
  if (extension.fText && extension.fText[0]) {
    result += ".";
    result += extension.fText;
  }
  return TXString(result.c_str());
}

TFileSaveSwappingController::~TFileSaveSwappingController() = default;

bool TFileSaveSwappingController::PickTemporaryName() {
  TXString name, extension;
  fTargetFile.GetFileNameWithoutExtension(name);
  fTargetFile.GetExtension(extension);
  for (int counter = 0; counter < kTemporaryNameTries; ++counter) {
    fTemporaryFile.Assign(fTargetFile);
    const TXString candidate = MakeTemporaryFileName(name, counter, extension);
    if (!fTemporaryFile.SetName(candidate.fText) || !fTemporaryFile.IsValid()) return false;
    if (hostfs::GetLinkStatus(PathText(fTemporaryFile)).kind == hostfs::PathKind::kMissing) return true;
  }
  return false;
}

bool TFileSaveSwappingController::StartSaveProcess(TFileSaveRequest& request) {
  fActive = 0;
  fSpare = 0;
  fSuccess = 1;
  fTemporaryFile.Assign(request.fFile);
  fDocumentFile.Assign(request.fFile);
  fTargetFile = FileBehindLinks(fDocumentFile);
  if (!PickTemporaryName()) return false;
  if (!fDocumentFile.IsValid() || !fDocumentFile.Exists()) return false;
  // Only the holder of the document may replace it: the window's access must
  // be open for writing with the whole-file lock, which another instance
  // holding the document keeps from it.
  fHeldElsewhere = 0;
  std::unique_ptr<TXFileStorageAccess> probe;
  TXFileStorageAccess* holder = request.fOpenFile.get();
  if (!holder || !holder->IsOpen()) {
    probe = std::make_unique<TPosixFileStorageAccess>(fDocumentFile);
    if (probe->Open(kStorageReadWrite) != kStorageNoError) {
      fHeldElsewhere = 1;
      return false;
    }
    holder = probe.get();
  }
  if (!hostfs::IsDescriptorWritable(holder->GetDescriptor()) || holder->LockWholeFile() != kStorageNoError) {
    fHeldElsewhere = 1;
    return false;
  }
  // The name is free: the file is made new, never over another file.
  auto temporary = std::make_unique<TPosixFileStorageAccess>(fTemporaryFile);
  if (temporary->Create(false) != kStorageNoError) return false;
  hostfs::CopyPermissions(PathText(fTargetFile), PathText(fTemporaryFile));
  if (temporary->Open(kStorageReadWrite) != kStorageNoError || temporary->LockWholeFile() != kStorageNoError) {
    temporary->Close();
    temporary->Delete();
    return false;
  }
  fDocumentOpenFile = probe ? std::move(probe) : std::move(request.fOpenFile);
  fDocumentWord = request.fOpenFileWord;
  request.fFile.Assign(fTemporaryFile);
  request.fOpenFile = std::move(temporary);
  request.fOpenFileWord = fTemporaryWord;
  fActive = 1;
  return true;
}

void TFileSaveSwappingController::GiveBackDocument(TFileSaveRequest& request) {
  request.fFile.Assign(fDocumentFile);
  request.fOpenFile = std::move(fDocumentOpenFile);
  request.fOpenFileWord = fDocumentWord;
  fActive = 0;
}

void TFileSaveSwappingController::AbandonSaveProcess(TFileSaveRequest& request) {
  if (!fActive) return;
  if (request.fOpenFile) request.fOpenFile->Close();
  request.fOpenFile.reset();
  TPosixFileStorageAccess(fTemporaryFile).Delete();
  GiveBackDocument(request);
}

bool TFileSaveSwappingController::CompleteSaveProcess(TFileSaveRequest& request, bool replace) {
  fSuccess = 1;
  if (!fActive) {
    GiveBackDocument(request);
    return true;
  }
  std::unique_ptr<TXFileStorageAccess> temporary = std::move(request.fOpenFile);
  if (!replace || !fTemporaryFile.IsValid() || !fTemporaryFile.Exists()) {
    if (temporary) temporary->Close();
    TPosixFileStorageAccess(fTemporaryFile).Delete();
    GiveBackDocument(request);
    return true;
  }
  // The saved bytes reach the disk before they take the document's name.
  const int16_t synced = temporary ? temporary->Flush() : int16_t(kStorageOtherError);
  if (temporary) temporary->Close();
  if (synced != kStorageNoError) {
    LogMessage(5, "TFileSaveSwappingController-CompleteSaveProcess: the temporary file could not be flushed (%d).\n",
               synced);
    TPosixFileStorageAccess(fTemporaryFile).Delete();
    ShowSaveAlertText(kSaveNotCompletedText, 0, true);
    fSuccess = 0;
    GiveBackDocument(request);
    return true;
  }
  if (!fTargetFile.IsValid() || !fTargetFile.Exists()) {
    // The document's file went away while the document was saved: the save
    // still takes its name, so that it is where the user expects it.
    LogMessage(5, "TFileSaveSwappingController-CompleteSaveProcess: Unable to locate the original file.\n");
  }
  const std::string documentPath = PathText(fTargetFile);
  if (hostfs::RenamePath(PathText(fTemporaryFile), documentPath, true) != 0) {
    // The document's file is as it was and still open; the temporary file
    // holds the saved document.
    LogMessage(5, "TFileSaveSwappingController-CompleteSaveProcess: the saved document stays in '%s'.\n",
               PathText(fTemporaryFile).c_str());
    ShowSaveAlertText(kSaveNotCompletedText, 0, true);
    fSuccess = 0;
    GiveBackDocument(request);
    return true;
  }
  TXString folder;
  fTargetFile.GetFolderPath(folder);
  hostfs::SyncFolder(folder.fText ? folder.fText : "");
  // The access of the old file (which now has no name) is let go first: it
  // takes its lock file with it. The saved file is then held the way every
  // document is, with its lock and a lock file of its own.
  fDocumentOpenFile.reset();
  std::unique_ptr<TXFileStorageAccess> reopened;
  bool readOnly = false;
  if (!OpenDocumentFile(fDocumentFile, false, reopened, &readOnly, nullptr, false, false, false) || readOnly) {
    LogMessage(5, "TFileSaveSwappingController-CompleteSaveProcess: Unable to reopen the original file..\n");
    fSuccess = 0;
  }
  fDocumentOpenFile = std::move(reopened);
  GiveBackDocument(request);
  return true;
}
