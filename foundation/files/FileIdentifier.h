// File and folder identifiers: small value classes that name a file or folder
// by its path, split a file path into folder, name and extension, answer
// existence questions with Mac-style status codes, create and remove folders,
// walk folder contents through callbacks, follow shortcuts (symbolic links)
// and hand paths to the desktop.
//
// Paths are POSIX paths in the Windows character set, with "/" as the
// separator and the root. A valid folder path that is not empty ends with "/".
#pragma once

#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>

// Status codes of the folder and path status functions.
enum : OSErr {
  kStatusBadName = -37,       // not valid, or something other than a folder is there
  kStatusNotFound = -43,      // nothing exists at the path
  kStatusFolderExists = -5025 // the path exists and is a folder
};

// Bits of the attribute word (GetAttributes).
enum : uint32_t {
  kAttrReadable = 0x1,
  kAttrWritable = 0x2,
  kAttrHidden = 0x8,
  kAttrSystem = 0x10,
  kAttrTemporary = 0x20,
  kAttrEncrypted = 0x40,
  kAttrNotNormal = 0x80,
  kAttrNotNormalWritable = 0x100,
  kAttrArchive = 0x800,
  kAttrExtendedForm = 0x1000000,  // readers then test 0x81 for readable and 0x102 for writable
};

// Readers of the attribute word.
bool AttributesReadable(uint32_t word);
bool AttributesWritable(uint32_t word);

// The size of the caller's buffer for GetApplicationFolderPath.
constexpr size_t kApplicationPathBufferSize = 260;

// The folder of the running program with a trailing "/", copied into out
// (at least kApplicationPathBufferSize bytes). A path that does not fit gives
// an empty text.
void GetApplicationFolderPath(char* out);

// True when the length-prefixed path begins with "/".
bool IsAbsolutePath(ConstStr255Param path);

// kStatusBadName, kStatusNotFound or kStatusFolderExists for a path; one
// trailing "/" is removed first. A file gives kStatusBadName.
OSErr GetPathStatus(const TXString& path);

class TFolderIdentifier;
class TFileIdentifier;

// Callbacks of the folder walks. Results: 0 and 4 go on; 1, 2 and 3 end the
// walk and are returned; anything else ends the walk with 2.
using TForEachFileProc = short (*)(const TFileIdentifier& file, OSType fileType, void* userData);
using TForEachFolderProc = short (*)(const TFolderIdentifier& folder, void* userData);

// The file-type code that the file walk hands to its callback.
constexpr OSType kAnyFileType = 0x3F3F3F3F;  // '????'

class TBaseStorageSpecIdentifier {
 public:
  virtual ~TBaseStorageSpecIdentifier() = default;
  virtual bool IsValid() const = 0;
  virtual void GetFullPath(TXString& out) const = 0;
  // A new identifier of the containing folder, or null; the caller deletes it.
  virtual TFolderIdentifier* NewParentFolder() const = 0;
};

class TFolderIdentifier : public TBaseStorageSpecIdentifier {
 public:
  TFolderIdentifier();
  explicit TFolderIdentifier(const char* path);
  TFolderIdentifier(const TFolderIdentifier& other);
  TFolderIdentifier(const TFolderIdentifier& parent, const char* name);
  TFolderIdentifier& operator=(const TFolderIdentifier& other);
  ~TFolderIdentifier() override;

  bool SetPath(const char* path);
  bool SetPathResolvingShortcut(const char* path, bool resolve);
  void Clear();
  void Assign(const TFolderIdentifier& other);

  bool IsValid() const override;
  void GetFullPath(TXString& out) const override;
  const char* GetPathCStr() const;
  ConstStr255Param GetPathPString() const;
  void GetParentPath(TXString& out) const;
  void GetFolderName(TXString& out) const;
  TFolderIdentifier* NewParentFolder() const override;

  OSErr GetStatus() const;
  bool ExistsOnDisk() const;

  bool SetToChild(const TFolderIdentifier& parent, const char* name);
  bool SetToChildResolvingShortcut(const TFolderIdentifier& parent, const char* name, bool& wasShortcut);

  bool CreateOnDisk();
  bool CreateMissingParents();
  bool CreatePath(const TXString& path);
  bool DeleteOnDisk();

  bool IsReadOnly() const;
  bool GetAttributes(uint32_t& word) const;
  void GetFileURL(TXString& out) const;
  void GetVolumeRoot(TXString& out) const;
  // Bytes available to this user on the folder's volume; false for an
  // invalid folder or when the system cannot tell.
  bool GetFreeSpace(uint64_t& bytes) const;

  short ForEachFile(TForEachFileProc callback, bool recurse, void* userData) const;
  short ForEachFolder(TForEachFolderProc callback, bool recurse, void* userData) const;
  OSErr EnterSubfolder(ConstStr255Param name);
  bool RevealInExplorer() const;
  // Copies every file of the folder and its subfolders into dest, keeping
  // their relative paths; existing files are replaced only with replace set.
  // A title shows the copy's progress. Refused for a destination inside the
  // folder. True when every file was copied or skipped.
  bool CopyFolderContents(const TFolderIdentifier& dest, bool replace, const char* title) const;

 private:
  TXString fPath;
  uint8_t fValid;
};

class TFileIdentifier : public TBaseStorageSpecIdentifier {
 public:
  TFileIdentifier();
  explicit TFileIdentifier(const char* fullPath);
  TFileIdentifier(const TFolderIdentifier& folder, const char* name);
  TFileIdentifier(const TFolderIdentifier& folder, ConstStr255Param name);
  TFileIdentifier(const TFileIdentifier& other);
  TFileIdentifier& operator=(const TFileIdentifier& other);
  ~TFileIdentifier() override;

  bool SetFullPath(const char* path, bool resolve);
  bool SetName(const char* name);
  bool SetFolderAndName(const TFolderIdentifier& folder, const char* name);
  bool SetFolder(const TFolderIdentifier& folder);
  bool SetRelativePath(const char* text);
  bool SetExtension(const char* ext);
  void Clear();
  void ClearName();
  void Assign(const TFileIdentifier& other);

  bool IsValid() const override;
  virtual bool IsWellFormed() const;
  void GetFullPath(TXString& out) const override;
  void GetFolderPath(TXString& out) const;
  void GetNameWithExtension(TXString& out) const;
  void GetFileNameWithoutExtension(TXString& out) const;
  void GetExtension(TXString& out) const;
  const char* GetFileNameCStr() const;
  ConstStr255Param GetNamePString() const;
  // The stored full path's characters (valid while the identifier lives).
  const char* GetFullPathCStr() const;
  bool LessByFullPath(const TFileIdentifier& other) const;
  TFolderIdentifier* NewParentFolder() const override;

  bool Exists() const;
  uint32_t GetSize() const;
  bool GetAttributes(uint32_t& word) const;
  bool IsReadOnly() const;
  bool DeleteFile();
  bool Rename(const char* newName);
  bool ResolveFullPathShortcuts();
  bool ResolveIfShortcut();
  bool MakeTempFile(const char* ext);
  bool OpenWithShell() const;
  // Copies the file to dest (of any size). Without overwrite an existing
  // destination is refused; a failed copy leaves the destination as it was.
  bool CopyTo(const TFileIdentifier& dest, bool overwrite) const;
  bool RevealInExplorer() const;

 private:
  TFolderIdentifier fFolder;
  TXString fFullPath;
  TXString fName;
  uint8_t fValid;
};

// A file type of the file dialogs' filter lists.
class TFileType {
 public:
  TFileType() = default;
  TFileType(const TFileType& other) = default;
  TFileType& operator=(const TFileType& other) = default;
  virtual ~TFileType() = default;

  TXString fDefaultExtension;
  TXString fFilterPatterns;  // such as "*.*"
  TXString fDescription;
};
