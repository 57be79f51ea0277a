// The toolbox resource manager over classic Mac resource files.
//
// A resource file holds typed, numbered blocks of data ("resources"). Its
// layout, all integers big-endian:
//
//   header (16 bytes)   data offset, map offset, data length, map length
//   (reserved)          the rest of the first 256 bytes, kept as found
//   data area           per resource: 4-byte length, then that many bytes
//   resource map        16-byte copy of the header (zero here), 4 reserved,
//                       2 reserved, 2 file attributes, 2 type-list offset and
//                       2 name-list offset (both from the map's start);
//                       type list: count - 1, then per type 4-byte type,
//                       count - 1 and the offset of its reference list (from
//                       the type list's start); reference lists: per resource
//                       id, name offset (from the name list's start, 0xFFFF
//                       for none), 1 byte attributes and 3 bytes data offset
//                       (from the data area's start), 4 reserved;
//                       name list: length-prefixed names.
//
// Opening a file reads it whole and checks every offset, count and length
// against the file size; a damaged file is refused with mapReadErr and is
// never changed. Open files form a chain: the newest file opened is current,
// and searches go from the current file back through the files opened
// before it. Calls without a "1" search the chain, calls with a "1" only the
// current file. Every call leaves its outcome in ResError.
//
// Resource handles come from the toolbox memory manager and carry
// kHandleResourceBit in their state while the manager owns them. Changes are
// written back atomically (a temporary file in the same folder, fsync,
// rename) by UpdateResFile, WriteResource and CloseResFile; a file opened
// read-only is never written.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <string>

// A file named by a POSIX path of any length, in the program's character set
// for paths (Windows-1252, as the file layer holds them; converted to UTF-8
// where the file system is asked). vRefNum and parID are kept for the
// classic call shapes; the path alone names the file.
struct FSSpec {
  int16_t vRefNum = 0;
  int32_t parID = 0;
  std::string path;
};
using FSSpecPtr = FSSpec*;

using ResAttributes = int16_t;

// File permissions for FSpOpenResFile.
enum : int8_t {
  fsCurPerm = 0,   // read and write when the file allows it, else read only
  fsRdPerm = 1,
  fsWrPerm = 2,
  fsRdWrPerm = 3,
};

// Resource attributes (GetResAttrs).
enum : int16_t {
  resSysHeap = 0x40,
  resPurgeable = 0x20,
  resLocked = 0x10,
  resProtected = 0x08,
  resPreload = 0x04,
  resChanged = 0x02,
};

// Resource-file attributes stored in the map.
enum : int16_t {
  mapReadOnly = 0x80,
  mapCompact = 0x40,
  mapChanged = 0x20,
};

// Script code of FSpCreateResFile.
using ScriptCode = int16_t;
constexpr ScriptCode smSystemScript = -1;

// Makes an FSSpec from a full path given as a length-prefixed
// text (at most 255 characters). vRefNum and dirID must be 0: there are no
// volumes or folder ids here. Returns noErr when the file exists, fnfErr when
// only its folder exists (the FSSpec is still filled, as needed to
// create the file), dirNFErr when the folder is missing, bdNamErr for an
// empty name and paramErr for a null argument.
OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStr255Param fileName, FSSpec* spec);
// The same for a full path of any length given as a C string.
OSErr FSMakeFSSpecFromPath(const char* path, FSSpec* spec);

// Opens the resource file and makes it current. Returns its reference number,
// or -1 with the reason in ResError (fnfErr, mapReadErr, permErr, ...). A file
// that is already open gives its reference number again without changing the
// current file.
int16_t FSpOpenResFile(const FSSpec* spec, int8_t permission);
// Creates a file holding an empty resource map. dupFNErr when it exists.
// The creator and file type are not kept (the file system has no place for
// them); the result is in ResError.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);

int16_t CurResFile();  // -1 when no file is open
void UseResFile(int16_t refNum);
void CloseResFile(int16_t refNum);   // writes changes first, frees the file's resources
void UpdateResFile(int16_t refNum);  // writes the changes of the file
int16_t HomeResFile(Handle resource);  // -1 when the handle is no resource

Handle GetResource(ResType type, ResID id);
Handle Get1Resource(ResType type, ResID id);
// Resource names compare without regard to ASCII case.
Handle GetNamedResource(ResType type, ConstStr255Param name);
Handle Get1NamedResource(ResType type, ConstStr255Param name);
Handle GetIndResource(ResType type, int16_t index);   // 1-based, over the chain
Handle Get1IndResource(ResType type, int16_t index);  // 1-based, current file
int16_t CountResources(ResType type);
int16_t Count1Resources(ResType type);
// Loads the data of a resource fetched while loading was off or purged since.
void LoadResource(Handle resource);

void GetResInfo(Handle resource, ResID* id, ResType* type, StringPtr name);
void SetResInfo(Handle resource, ResID id, ConstStr255Param name);  // null name keeps it
ResAttributes GetResAttrs(Handle resource);
void SetResAttrs(Handle resource, ResAttributes attrs);
long GetResourceSizeOnDisk(Handle resource);

// Makes a handle of the caller a resource of the current file, marked
// changed. addResFailed for a null handle, a handle that already is a
// resource, or a type and id that the current file already holds.
void AddResource(Handle data, ResType type, ResID id, ConstStr255Param name);
void ChangedResource(Handle resource);
void WriteResource(Handle resource);
// Takes the resource out of its file; the handle becomes the caller's.
void RemoveResource(Handle resource);
// Frees the handle. Changes not yet written are kept for the next write.
void ReleaseResource(Handle resource);
// The handle becomes the caller's; the resource stays in its file.
void DetachResource(Handle resource);
void SetResLoad(bool load);
bool GetResLoad();
OSErr ResError();

// Item `index` (from 1) of string list 'STR#' `listId` from the chain; an
// empty text when the list or the item is missing or damaged.
void GetIndString(Str255 out, int16_t listId, int16_t index);
// String resource 'STR ' `id` (a length-prefixed text) from the chain.
StringHandle GetString(int16_t id);

constexpr ResType kStringListType = FourCharCode("STR#");
constexpr ResType kStringType = FourCharCode("STR ");

// Closes every open file (writing changes) and resets the manager. For
// shut-down and tests.
void CloseAllResFiles();
