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

// The version text of a format value: "v" and the product version that
// wrote it ("v11" for 122, "v2010" for 153, the running program's own for
// the current value); values that are not read carry "b" and the value
// ("v5b40", "v?b150").
TXString GetFormatVersionText(int formatValue);

// True for every format value the program does not read.
bool IsUnreadableFormatValue(int formatValue);

// The versioned form of a file name for a format value: a native
// extension ("dlt" or "pnx", any case) is cut, then a separator (" ", "_"
// or "." as the name already uses one after its first character, else
// "_"), the version text and the extension of the format value are added.
// House.dlt of 122 gives House_v11.dlt; My House.pnx of 153 gives
// My House v2010.pnx.
TXString VersionedFileName(const TXString& name, int formatValue);
// Gives `file` the versioned form of its name; the folder stays.
void MakeVersionedFileName(TFileIdentifier& file, int formatValue);
