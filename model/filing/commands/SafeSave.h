// Saving a document into its own file safely: the save goes into a
// temporary file in the same folder, which is flushed to the disk and then
// renamed over the document's file. Until that rename the document's file is
// untouched, so a save that fails at any point leaves it byte for byte as it
// was; a failed rename keeps the temporary file, which holds the saved
// document. A document reached through a symbolic link is saved into the
// file the link names, beside it, and the link stays.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StorageAccess.h"
#include "foundation/strings/TXString.h"

#include <cstdint>
#include <memory>

// What the save sequence hands over: the file being saved and the access that
// holds it open, filled from the document window and copied back.
struct TFileSaveRequest {
  int32_t fFileKind = 1;  // 1 document, 2 template
  TFileIdentifier fFile;
  std::unique_ptr<TXFileStorageAccess> fOpenFile;
  int16_t fOpenFileWord = -1;
};

// The name of the temporary file for a document name (without extension), a
// counter and the extension: the first 57 characters of the name, the suffix
// "-PNTMP" (for a counter above 0 its first 6 - d characters, d being the
// number of digits of the counter, followed by the digits), "." and the
// extension.
TXString MakeTemporaryFileName(const TXString& name, int counter, const TXString& extension);

// String list and items of the save alerts.
constexpr short kSaveAlertTextList = 950;
constexpr short kSaveFailedText = 21;
constexpr short kSaveFailedAdvice = 23;
constexpr short kSaveFailedSwappingAdvice = 24;
constexpr short kSaveNotCompletedText = 29;
constexpr short kSaveHeldByText = 30;  // ^0 user, ^1 computer of the lock file

class TFileSaveSwappingController {
 public:
  TFileSaveSwappingController() = default;
  ~TFileSaveSwappingController();
  TFileSaveSwappingController(const TFileSaveSwappingController&) = delete;
  TFileSaveSwappingController& operator=(const TFileSaveSwappingController&) = delete;

  // Creates and opens the temporary file beside the request's file. On
  // success the request names the temporary file and holds its access; the
  // document's access is kept here until the save completes or is abandoned.
  bool StartSaveProcess(TFileSaveRequest& request);
  // After a good write: with `replace`, flushes the temporary file, renames
  // it over the document's file and opens the result for the window. The
  // request then names the document's file and holds its access. Always
  // true; Succeeded() says whether the document's file now holds the save.
  bool CompleteSaveProcess(TFileSaveRequest& request, bool replace);
  // After a failed write: closes and deletes the temporary file and gives the
  // document's file and access back to the request.
  void AbandonSaveProcess(TFileSaveRequest& request);
  // Finds a free temporary name beside the document's file.
  bool PickTemporaryName();

  bool IsActive() const { return fActive != 0; }
  // After a refused start: the document is held by another opening (another
  // instance has it open for writing), or cannot be opened for writing.
  bool DocumentHeldElsewhere() const { return fHeldElsewhere != 0; }
  bool Succeeded() const { return fSuccess != 0; }
  const TFileIdentifier& TemporaryFile() const { return fTemporaryFile; }

 private:
  void GiveBackDocument(TFileSaveRequest& request);

  uint8_t fActive = 0;
  uint8_t fSuccess = 1;
  uint8_t fSpare = 0;
  uint8_t fHeldElsewhere = 0;
  TFileIdentifier fTemporaryFile;
  TFileIdentifier fDocumentFile;
  TFileIdentifier fTargetFile;  // the file the document's path leads to, links followed
  std::unique_ptr<TXFileStorageAccess> fDocumentOpenFile;
  int16_t fTemporaryWord = -1;
  int16_t fDocumentWord = -1;
};
