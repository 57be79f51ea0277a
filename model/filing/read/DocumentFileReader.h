// Reading one native document file into the current document window: the
// file header and the byte order of the records, the record stream, the
// document's tables and first fix-ups, the salvage of what follows a corrupt
// record, and the name under which the document goes on (a converted or
// damaged file is never overwritten by saving the document read from it).
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

struct TOpenFileRecord;

// The version of the program that wrote the file being read: "a.b.c" of its
// file header, or "PN<9.0.0" for files without one.
extern TXString gFileVersionText;
// The document header node of the current document.
extern ObjectHandle gCurrentHeaderNode;

// Alerts and texts of the read.
enum : int {
  kAlertMissingTables = 72,
  kAlertVersionedNameTaken = 295,
  kAlertOlderFileGone = 296,
  kAlertRenameFailed = 297,
};
// The result of a naming that could not move the older file aside.
constexpr int16_t kOlderFileNotMoved = -43;
// The creator and version text of files written before file headers.
constexpr const char* kNoHeaderVersionText = "PN<9.0.0";
constexpr int16_t kOutOfMemoryStringList = 1500;
constexpr int16_t kOutOfMemoryStringItem = 4;

// Reads the record's file into the current document window. True when the
// document is usable; `damaged` is set to 1 when the record stream ended
// early.
bool ReadEntireFile(TOpenFileRecord& record, uint8_t* damaged);

// Gives every layer of the header's child list a name no earlier layer has.
void MakeLayerNamesUnique(ObjectHandle header);
// Makes the first selected layer the active one, else the first layer, else
// a new layer with an empty name.
void SetInitialActiveLayer(ObjectHandle header);
// Rebuilds the reference table of the document from the reference numbers of
// its objects: every slot's object word is cleared, then each object with a
// number the table holds is entered there (a later one replaces an earlier
// one); end-of-list nodes keep no number. Objects whose number the table
// does not hold lose it.
void RenumberDocumentRefNumbers(ObjectHandle header);

// The recovery name of a document read with damage: Plan.pnx becomes
// Plan.recover.pnx (the name before the extension cut to 51 characters).
void MakeRecoveryName(const TXString& name, TXString& out);

// The name of a document read from a file of an older format value, so
// that saving it never overwrites that file. When the converted document
// gets a new name, `file` takes the versioned name of the current format
// and the older file is left alone. Otherwise (unless the file is read-only
// or a batch conversion runs) the older file on disk moves to its own
// versioned name and `file` keeps its name; a versioned name already taken
// (alert 295), a file gone (296) or a failed move (297) gives
// kOlderFileNotMoved, else 0.
int16_t NameDocumentOfOlderFile(TFileIdentifier& file, int formatValue);
