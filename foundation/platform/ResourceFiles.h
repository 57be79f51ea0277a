// The program's layer over the toolbox resource manager: opening and
// creating resource files (.ziv) from file identifiers, the current file and
// the search chain, fetching, adding and writing resources, and the items of
// string lists translated into the internal character set.
//
// The open resource files form a chain searched from the current file back
// through the files opened earlier. Operations without a "1" in their name
// search the chain; those with a "1" only the current file. To read from a
// particular file: save GetCurrentResourceFile, UseResourceFile (ref), fetch,
// UseResourceFile (saved).
//
// String lists ('STR#') hold a 16-bit item count and length-prefixed items
// numbered from 1, stored in the Windows character set; the functions here
// hand them out in the internal character set. A missing list or item gives
// an empty text.
//
// All resource access happens on the main thread.
#pragma once

#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>

class TFileIdentifier;

// --- resource files ---

// The reference number of the opened file, which becomes the current file;
// -1 when the identifier is not valid, the file does not exist or cannot be
// opened. The whole path is used, whatever its length.
short OpenResourceFile(const TFileIdentifier& file, signed char permission);
// -1 at once for an identifier that is not valid, else OpenResourceFile.
short OpenResourceFileIfValid(const TFileIdentifier& file, signed char permission);
// Creates an empty resource file. Answers noErr, or the reason it could not
// be created (dupFNErr when the file exists, dirNFErr when its folder is
// missing, paramErr for an identifier that is not valid, ...).
OSErr CreateResourceFile(const TFileIdentifier& file, OSType creator, OSType fileType, short script);
void CloseResourceFile(short ref);
// Writes the changed resources of the file.
void UpdateResourceFile(short ref);
short GetCurrentResourceFile();
// Makes ref the current file, the start of the search chain.
void UseResourceFile(short ref);

// --- resources ---

Handle GetResourceHandle(ResType type, short id);
Handle Get1ResourceHandle(ResType type, short id);
Handle GetNamedResourceHandle(ResType type, ConstStr255Param name);
Handle GetIndexedResource(ResType type, short index);
Handle Get1IndexedResource(ResType type, short index);
short CountResourcesOfType(ResType type);
short Count1ResourcesOfType(ResType type);
void GetResourceInfo(Handle h, short* id, ResType* type, Str255 name);
void SetResourceInfo(Handle h, short id, ConstStr255Param name);
void AddResourceHandle(Handle h, ResType type, short id, ConstStr255Param name);
void MarkResourceChanged(Handle h);
void WriteResourceHandle(Handle h);
void RemoveResourceHandle(Handle h);
// Detaches the resource and stores h in *out: the block now belongs to the
// caller, who frees it with DisposeHandleAndClear. Answers the manager's
// error code.
short DetachResourceHandle(Handle h, Handle* out);
// A null handle gives 0; otherwise releases the resource and answers the
// manager's error code.
short ReleaseResourceHandle(Handle h);
short GetResourceError();
// Whether fetching reads the data or only returns an empty handle.
void SetResourceLoad(bool load);
void LockResourceHandle(Handle h);
void UnlockResourceHandle(Handle h);
long GetResourceByteSize(Handle h);
// A string resource ('STR ', a length-prefixed text) by id.
Handle GetStringResource(short id);

// Called with each resource of ForEachResource; true stops the walk.
using TForEachResourceProc = bool (*)(Handle resource, void* data);
// For id = firstId, firstId + 1, ... up to 32767: fetches the resource of that
// id from the chain; at the first id that gives none, stops with false.
// Otherwise calls callback, releases the resource and, when the callback
// answered true, stops with true.
bool ForEachResource(ResType type, short firstId, TForEachResourceProc callback, void* data);

// --- string lists ---

// The list id of TResourceStringRef that names a string resource ('STR ')
// by the index instead of a list item.
constexpr short kStringResourceListId = short(0xFFF2);

// Item index of string list listId in the internal character set. Index 0
// gives an empty text without asking the resource manager.
void LoadIndexedPString(Str255 out, short listId, short index);
// The usual way code fetches a localised text: as LoadIndexedPString.
void GetIndexedPString(Str255 out, short listId, short index);
void GetIndexedString(TXString& out, short listId, short index);

// Names one localised text and fetches it once, on the first Load.
struct TResourceStringRef {
  TResourceStringRef(short listId, short index);
  ~TResourceStringRef();
  // Fetches the text unless it was fetched before; later changes of the
  // resource files do not reach it.
  void Load();
  // The text, fetched on the first call (a missing list or item gives an
  // empty text, and is not asked for again); later calls answer the cache.
  const TXString& GetText();

  short fListId;  // kStringResourceListId: fIndex is the id of a string resource
  short fIndex;
  uint8_t fLoaded;
  TXString fText;
};

// --- start-up and shut-down phases of the platform layer ---

// True for phases 1, 2 and 3; false for any other value.
bool PlatformStartupPhase(int phase);
// Phase 5 runs the exit-time hook; other phases do nothing.
void PlatformShutdownPhase(int phase);
