// Names of documents that the user did not type: the untitled name of a new
// window, and the window title shown for a document.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"

// The untitled word (item 1 of string list 1001; "Untitled" when the
// resource files do not hold it).
TXString UntitledWord();

// Gives `file` the next untitled name of the run: the untitled word, cut so
// that the name has at most 63 characters, followed by the untitled counter
// (1 for the first name of a run). The folder stays as it was.
void MakeUntitledName(TFileIdentifier& file);
// Restarts the untitled counter (tests).
void ResetUntitledCounter();

// With `set`, shows `name` as the current document window's title.
void SetDocumentTitle(const TXString& name, bool set);
