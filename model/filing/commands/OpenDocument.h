// Opening documents: a new untitled document, a new document from the
// default template, a document file, and reverting a document to its file.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "model/filing/commands/OpenFileRecord.h"

#include <cstdint>

// File command kinds.
enum : int16_t {
  kFileNewUntitled = 0,
  kFileNewFromTemplate = 1,
  kFileOpen = 2,
  kFileClose = 4,
  kFileSave = 5,
  kFileSaveAs = 6,
  kFileSaveAsTemplate = 7,
  kFileRevert = 8,
  kFileQuietSave = 9,
  kFileSaveCopyAs = 11,
  kFileAutoSave = 12,
  kFileAutoSaveCopy = 13,
  kFileQuietSaveAs = 30,
};

// Alerts of the opener.
enum : int {
  kAlertUnreadableFormat = 98,  // a native document of a format value this program does not read
  kAlertNotNativeDocument = 72, // not a native document, or of a newer format value
  kAlertFormatTooOld = 71,      // format value below 61
  kAlertUnicodeTexts = 286,     // texts stored as Unicode
  kAlertRevertFailed = 215,
};

// Runs an open kind (0, 1, 2 or 8); `file` names the file of kind 2.
// `incomplete` is set when the file was read incompletely, and for a new
// document. True when a document was opened. Other kinds give false.
bool OpenDocument(int16_t kind, const TFileIdentifier& file, uint8_t* incomplete, bool interactive);

// Creates the window for the record's file, opens the file, reads the
// document and settles the window. On failure the window is closed again and
// the previously current window becomes current.
bool OpenFileIntoNewWindow(const int16_t* rect, TOpenFileRecord& record, uint8_t* incomplete, bool interactive,
                           bool olderFile);

// Reads the document of the current window from the record's open file.
bool OpenDocumentContents(TOpenFileRecord& record, uint8_t* incomplete, bool interactive);
