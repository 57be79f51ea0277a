#include "foundation/files/FileIdentifier.h"

#include "foundation/files/ShortcutResolver.h"
#include "foundation/memory/HandleMemory.h"
#include "host/system/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

std::string ToStd(const TXString& s) { return std::string(s.fText, s.fLength); }

bool EndsWithSlash(const TXString& s) { return s.fLength > 0 && s.fText[s.fLength - 1] == '/'; }

// The path with one trailing "/" removed, unless it is the root itself.
std::string WithoutTrailingSlash(const TXString& path) {
  std::string p = ToStd(path);
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// The index of the dot that starts a name's extension, or -1: the last dot,
// not the first character, with at most four characters after it.
int ExtensionDot(const TXString& name) {
  const int dot = name.ReverseFindChar('.');
  if (dot <= 0) return -1;
  return name.fLength - unsigned(dot) <= 5 ? dot : -1;
}

bool ExistsKind(hostfs::PathKind kind) {
  return kind == hostfs::PathKind::kFile || kind == hostfs::PathKind::kFolder;
}

// The attribute word of an existing path; false when the path has none.
bool AttributesOf(const std::string& path, uint32_t& word) {
  const hostfs::PathStatus status = hostfs::GetPathStatus(path);
  if (!ExistsKind(status.kind)) return false;
  // A writable, visible, plain regular file carries no attribute beyond the
  // normal one.
  const bool normal = status.isRegular && status.writable && !status.hidden;
  if (normal) {
    word = kAttrReadable | kAttrWritable;
    return true;
  }
  word = kAttrReadable | kAttrNotNormal;
  if (status.writable) word |= kAttrWritable | kAttrNotNormalWritable;
  if (status.hidden) word |= kAttrHidden;
  return true;
}

// The result of a walk callback as the walk takes it: -1 goes on, anything
// else ends the walk with that result.
short WalkStop(short result) {
  if (result == 0 || result == 4) return -1;
  if (result >= 1 && result <= 3) return result;
  return 2;
}

// Folder identity of the folders being walked, so that a link back to one of
// them does not make the walk endless.
struct FolderKey {
  uint64_t device, inode;
  bool operator==(const FolderKey& o) const { return device == o.device && inode == o.inode; }
};
using FolderChain = std::vector<FolderKey>;

// Lists a folder for a walk, sorted by name so that walks come out the same
// on every run. False when nothing can be listed.
bool ListForWalk(const TXString& folderPath, std::vector<hostfs::FolderEntry>& entries) {
  if (hostfs::ListFolder(ToStd(folderPath), entries) != 0) return false;
  std::sort(entries.begin(), entries.end(),
            [](const hostfs::FolderEntry& a, const hostfs::FolderEntry& b) { return a.name < b.name; });
  return true;
}

// True when the folder can be entered without coming back to one on the chain;
// pushes it onto the chain then.
bool EnterChain(FolderChain& chain, const std::string& path) {
  const hostfs::PathStatus status = hostfs::GetPathStatus(path);
  if (status.kind != hostfs::PathKind::kFolder) return false;
  const FolderKey key{status.device, status.inode};
  if (std::find(chain.begin(), chain.end(), key) != chain.end()) return false;
  chain.push_back(key);
  return true;
}

short WalkFiles(const TFolderIdentifier& folder, TForEachFileProc callback, bool recurse, void* userData,
                FolderChain& chain);
short WalkFolders(const TFolderIdentifier& folder, TForEachFolderProc callback, bool recurse, void* userData,
                  FolderChain& chain);

short WalkFiles(const TFolderIdentifier& folder, TForEachFileProc callback, bool recurse, void* userData,
                FolderChain& chain) {
  TXString path;
  folder.GetFullPath(path);
  std::vector<hostfs::FolderEntry> entries;
  if (!ListForWalk(path, entries)) return 4;
  for (const hostfs::FolderEntry& entry : entries) {
    TXString entryPath = path + entry.name.c_str();
    short result;
    if (!entry.isFolder) {
      TFileIdentifier file(entryPath.fText);
      result = callback(file, kAnyFileType, userData);
    } else if (recurse) {
      if (!EnterChain(chain, entryPath.fText)) continue;
      TFolderIdentifier sub(entryPath.fText);
      result = WalkFiles(sub, callback, true, userData, chain);
      chain.pop_back();
    } else {
      continue;
    }
    const short stop = WalkStop(result);
    if (stop >= 0) return stop;
  }
  return 4;
}

short WalkFolders(const TFolderIdentifier& folder, TForEachFolderProc callback, bool recurse, void* userData,
                  FolderChain& chain) {
  TXString path;
  folder.GetFullPath(path);
  std::vector<hostfs::FolderEntry> entries;
  if (!ListForWalk(path, entries)) return 4;
  for (const hostfs::FolderEntry& entry : entries) {
    if (!entry.isFolder) continue;
    // Names that stand for characters the file name could not hold are skipped.
    if (entry.name == "?" || entry.name == "*") continue;
    TXString entryPath = path + entry.name.c_str();
    TFolderIdentifier sub(entryPath.fText);
    const short stop = WalkStop(callback(sub, userData));
    if (stop >= 0) return stop;
    if (!recurse || !EnterChain(chain, entryPath.fText)) continue;
    const short subResult = WalkFolders(sub, callback, true, userData, chain);
    chain.pop_back();
    if (subResult == 1 || subResult == 2) return subResult;
    if (subResult > 4 || subResult < 0) return 2;
    // 0, 3 and 4 from a sub-walk go on.
  }
  return 4;
}

}  // namespace

// ---------------------------------------------------------------------------
// Free functions

bool AttributesReadable(uint32_t word) {
  if (word & kAttrExtendedForm) return (word & (kAttrReadable | kAttrNotNormal)) != 0;
  return (word & kAttrReadable) != 0;
}

bool AttributesWritable(uint32_t word) {
  const uint32_t both = kAttrWritable | kAttrNotNormalWritable;
  if (word & kAttrExtendedForm) return (word & both) == both;
  return (word & kAttrWritable) != 0;
}

void GetApplicationFolderPath(char* out) {
  if (!out) return;
  const std::string folder = hostfs::GetApplicationFolder();
  if (folder.size() >= kApplicationPathBufferSize) {
    out[0] = 0;
    return;
  }
  std::memcpy(out, folder.c_str(), folder.size() + 1);
}

bool IsAbsolutePath(ConstStr255Param path) { return path && path[0] >= 1 && path[1] == '/'; }

OSErr GetPathStatus(const TXString& path) {
  const std::string p = WithoutTrailingSlash(path);
  if (p.empty()) return kStatusNotFound;
  switch (hostfs::GetPathStatus(p).kind) {
    case hostfs::PathKind::kFolder:
      return kStatusFolderExists;
    case hostfs::PathKind::kFile:
      return kStatusBadName;
    default:
      return kStatusNotFound;
  }
}

// ---------------------------------------------------------------------------
// TFolderIdentifier

TFolderIdentifier::TFolderIdentifier() : fValid(0) {}

TFolderIdentifier::TFolderIdentifier(const char* path) : fValid(0) { SetPath(path); }

TFolderIdentifier::TFolderIdentifier(const TFolderIdentifier& other)
    : TBaseStorageSpecIdentifier(), fValid(0) {
  Assign(other);
}

TFolderIdentifier::TFolderIdentifier(const TFolderIdentifier& parent, const char* name) : fValid(0) {
  SetToChild(parent, name);
}

TFolderIdentifier& TFolderIdentifier::operator=(const TFolderIdentifier& other) {
  if (this != &other) Assign(other);
  return *this;
}

TFolderIdentifier::~TFolderIdentifier() = default;

bool TFolderIdentifier::SetPath(const char* path) {
  fPath.Assign(path ? path : "");
  if (!fPath.IsEmpty() && !EndsWithSlash(fPath)) fPath.AppendChar('/');
  fValid = 1;
  return true;
}

bool TFolderIdentifier::SetPathResolvingShortcut(const char* path, bool resolve) {
  if (!resolve || !path) return SetPath(path);
  std::string resolved;
  bool changed = false;
  ResolveShortcutsInPath(path, resolved, changed);
  return SetPath(resolved.c_str());
}

void TFolderIdentifier::Clear() {
  fPath.Clear();
  fValid = 0;
}

void TFolderIdentifier::Assign(const TFolderIdentifier& other) {
  if (&other == this) return;
  if (!other.IsValid()) {
    Clear();
    return;
  }
  fPath.Assign(other.fPath);
  fValid = other.fValid;
}

bool TFolderIdentifier::IsValid() const { return fValid != 0; }

void TFolderIdentifier::GetFullPath(TXString& out) const { out.Assign(fPath); }

const char* TFolderIdentifier::GetPathCStr() const { return fPath.fText; }

ConstStr255Param TFolderIdentifier::GetPathPString() const { return fPath.fLengthPrefixed; }

void TFolderIdentifier::GetParentPath(TXString& out) const {
  out.Clear();
  if (!IsValid()) return;
  int end = int(fPath.fLength) - 1;
  while (end >= 0 && fPath.fText[end] == '/') --end;  // the trailing separator(s)
  while (end >= 0 && fPath.fText[end] != '/') --end;  // the last component
  if (end >= 0) out.Assign(fPath.Left(unsigned(end) + 1));
}

void TFolderIdentifier::GetFolderName(TXString& out) const {
  out.Clear();
  if (!IsValid()) return;
  TXString parent;
  GetParentPath(parent);
  out.Assign(fPath.Substring(parent.fLength));
}

TFolderIdentifier* TFolderIdentifier::NewParentFolder() const {
  TXString parent;
  GetParentPath(parent);
  if (parent.IsEmpty()) return nullptr;
  TFolderIdentifier* folder = new (std::nothrow) TFolderIdentifier(parent.fText);
  if (!folder) SetMemErrorFlag();
  return folder;
}

OSErr TFolderIdentifier::GetStatus() const {
  if (!IsValid()) return kStatusBadName;
  return ExistsOnDisk() ? kStatusFolderExists : kStatusNotFound;
}

bool TFolderIdentifier::ExistsOnDisk() const {
  if (!IsValid() || fPath.IsEmpty()) return false;
  return ExistsKind(hostfs::GetPathStatus(ToStd(fPath)).kind);
}

bool TFolderIdentifier::SetToChild(const TFolderIdentifier& parent, const char* name) {
  if (!parent.IsValid() || !name || !*name) return false;
  TXString path(parent.fPath);  // the parent may be this identifier
  if (!EndsWithSlash(path)) path.AppendChar('/');
  path.Append(name);
  path.AppendChar('/');
  return SetPath(path.fText);
}

bool TFolderIdentifier::SetToChildResolvingShortcut(const TFolderIdentifier& parent, const char* name,
                                                    bool& wasShortcut) {
  if (!name || !*name) {
    Assign(parent);
    return ExistsOnDisk();
  }
  if (!parent.IsValid()) return false;
  std::string path = ToStd(parent.fPath) + name;
  std::string resolved;
  bool changed = false;
  ResolvePathShortcuts(path, resolved, changed);
  wasShortcut = changed;
  return SetPath(resolved.c_str());
}

bool TFolderIdentifier::CreateOnDisk() {
  if (!IsValid() || fPath.IsEmpty()) return false;
  const std::string path = WithoutTrailingSlash(fPath);
  if (hostfs::GetPathStatus(path).kind == hostfs::PathKind::kFolder) return true;
  CreateMissingParents();
  const int err = hostfs::MakeFolder(path);
  if (err == 0) return true;
  // Another program may have made it in the meantime.
  return err == EEXIST && hostfs::GetPathStatus(path).kind == hostfs::PathKind::kFolder;
}

bool TFolderIdentifier::CreateMissingParents() {
  TFolderIdentifier* parent = NewParentFolder();
  if (!parent) return IsValid();  // nothing above this folder to create
  bool result;
  switch (parent->GetStatus()) {
    case kStatusFolderExists:
      result = true;
      break;
    case kStatusNotFound:
      parent->CreateMissingParents();
      result = parent->CreateOnDisk();
      break;
    default:
      result = false;
      break;
  }
  delete parent;
  return result;
}

bool TFolderIdentifier::CreatePath(const TXString& path) {
  TXString target(path);
  if (!EndsWithSlash(target)) target.AppendChar('/');
  // Going up, record every level that is not an existing folder.
  std::vector<std::string> missing;
  TFolderIdentifier level(target.fText);
  bool foundAncestor = false;
  while (level.IsValid() && !level.fPath.IsEmpty()) {
    if (::GetPathStatus(level.fPath) == kStatusFolderExists) {
      foundAncestor = true;
      break;
    }
    missing.push_back(WithoutTrailingSlash(level.fPath));
    TXString parent;
    level.GetParentPath(parent);
    if (parent.IsEmpty()) break;
    level.SetPath(parent.fText);
  }
  if (!foundAncestor) {
    Clear();
    return false;
  }
  // Create them from the top down.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const int err = hostfs::MakeFolder(*it);
    if (err != 0 && !(err == EEXIST && hostfs::GetPathStatus(*it).kind == hostfs::PathKind::kFolder)) {
      Clear();
      return false;
    }
  }
  return SetPath(target.fText);
}

bool TFolderIdentifier::DeleteOnDisk() {
  if (!IsValid() || !ExistsOnDisk() || IsReadOnly()) return false;
  return hostfs::RemoveFolder(WithoutTrailingSlash(fPath)) == 0;
}

bool TFolderIdentifier::IsReadOnly() const {
  uint32_t word = 0;
  if (!GetAttributes(word)) return false;
  return AttributesReadable(word) && !AttributesWritable(word);
}

bool TFolderIdentifier::GetFreeSpace(uint64_t& bytes) const {
  if (!IsValid() || fPath.IsEmpty()) return false;
  return hostfs::GetAvailableBytes(ToStd(fPath), bytes);
}

bool TFolderIdentifier::GetAttributes(uint32_t& word) const {
  if (!IsValid() || fPath.IsEmpty()) return false;
  return AttributesOf(ToStd(fPath), word);
}

void TFolderIdentifier::GetFileURL(TXString& out) const {
  out.Clear();
  if (!IsValid()) return;
  out.Assign("file:///");
  out.Append(fPath.fText[0] == '/' ? fPath.fText + 1 : fPath.fText);
}

void TFolderIdentifier::GetVolumeRoot(TXString& out) const {
  out.Clear();
  if (!IsValid() || fPath.IsEmpty() || fPath.fText[0] != '/') return;
  // The mount point: the highest folder on the same file system as the
  // nearest existing folder of the path.
  std::string current = WithoutTrailingSlash(fPath);
  hostfs::PathStatus status = hostfs::GetPathStatus(current);
  while (status.kind != hostfs::PathKind::kFolder && current != "/") {
    current.resize(std::max<size_t>(current.rfind('/'), 1));
    status = hostfs::GetPathStatus(current);
  }
  while (current != "/" && status.kind == hostfs::PathKind::kFolder) {
    const std::string parent = current.substr(0, std::max<size_t>(current.rfind('/'), 1));
    const hostfs::PathStatus up = hostfs::GetPathStatus(parent);
    if (up.kind != hostfs::PathKind::kFolder || up.device != status.device) break;
    current = parent;
  }
  if (current.back() != '/') current += '/';
  out.Assign(current.c_str());
}

short TFolderIdentifier::ForEachFile(TForEachFileProc callback, bool recurse, void* userData) const {
  if (!IsValid() || fPath.IsEmpty() || !callback) return 3;
  FolderChain chain;
  if (!EnterChain(chain, ToStd(fPath))) return 4;
  return WalkFiles(*this, callback, recurse, userData, chain);
}

short TFolderIdentifier::ForEachFolder(TForEachFolderProc callback, bool recurse, void* userData) const {
  if (!IsValid() || fPath.IsEmpty() || !callback) return 3;
  FolderChain chain;
  if (!EnterChain(chain, ToStd(fPath))) return 4;
  return WalkFolders(*this, callback, recurse, userData, chain);
}

OSErr TFolderIdentifier::EnterSubfolder(ConstStr255Param name) {
  char cname[256] = {};
  if (name) std::memcpy(cname, name + 1, name[0]);
  if (SetToChild(*this, cname)) SetPath(fPath.fText);
  const OSErr status = ::GetPathStatus(fPath);
  return status == kStatusFolderExists ? OSErr(noErr) : status;
}

bool TFolderIdentifier::RevealInExplorer() const {
  if (!IsValid() || fPath.IsEmpty()) return false;
  return hostfs::RevealInFileManager(ToStd(fPath));
}

// ---------------------------------------------------------------------------
// TFileIdentifier

TFileIdentifier::TFileIdentifier() : fValid(0) {}

TFileIdentifier::TFileIdentifier(const char* fullPath) : fValid(0) { SetFullPath(fullPath, false); }

TFileIdentifier::TFileIdentifier(const TFolderIdentifier& folder, const char* name) : fValid(0) {
  SetFolderAndName(folder, name);
}

TFileIdentifier::TFileIdentifier(const TFolderIdentifier& folder, ConstStr255Param name) : fValid(0) {
  char cname[256] = {};
  if (name) std::memcpy(cname, name + 1, name[0]);
  SetFolderAndName(folder, cname);
}

TFileIdentifier::TFileIdentifier(const TFileIdentifier& other) : TBaseStorageSpecIdentifier(), fValid(0) {
  Assign(other);
}

TFileIdentifier& TFileIdentifier::operator=(const TFileIdentifier& other) {
  if (this != &other) Assign(other);
  return *this;
}

TFileIdentifier::~TFileIdentifier() = default;

bool TFileIdentifier::SetFullPath(const char* path, bool resolve) {
  TXString text(path ? path : "");  // path may point into this identifier
  fFullPath.Assign(text);
  const int slash = text.ReverseFindChar('/');
  fName.Assign(text.Substring(unsigned(slash + 1)));
  fFolder.SetPathResolvingShortcut(text.Left(unsigned(slash + 1)).fText, resolve);
  fValid = 1;
  if (resolve) ResolveFullPathShortcuts();
  return true;
}

bool TFileIdentifier::SetName(const char* name) {
  if (!name) {
    ClearName();
    return false;
  }
  const char* slash = std::strrchr(name, '/');
  TXString bare(slash ? slash + 1 : name);  // name may point into this identifier
  if (fFolder.IsValid()) {
    TXString path;
    fFolder.GetFullPath(path);
    path.Append(bare);
    return SetFullPath(path.fText, false);
  }
  fFullPath.Clear();
  fName.Assign(bare);
  fValid = 1;
  return true;
}

bool TFileIdentifier::SetFolderAndName(const TFolderIdentifier& folder, const char* name) {
  if (folder.IsValid()) {
    fFolder.Assign(folder);
    if (SetName(name)) return true;
  }
  Clear();
  return false;
}

bool TFileIdentifier::SetFolder(const TFolderIdentifier& folder) {
  if (!folder.IsValid()) {
    Clear();
    return false;
  }
  fFolder.Assign(folder);
  return true;
}

bool TFileIdentifier::SetRelativePath(const char* text) {
  TXString path;
  fFolder.GetFullPath(path);
  if (text) path.Append(text[0] == '/' ? text + 1 : text);
  return SetFullPath(path.fText, false);
}

bool TFileIdentifier::SetExtension(const char* ext) {
  if (!IsValid() || !ext) return false;
  TXString name(fName);
  const int dot = ExtensionDot(name);
  if (dot >= 0) name.Truncate(unsigned(dot) + 1);
  if (name.IsEmpty() || name.fText[name.fLength - 1] != '.') name.AppendChar('.');
  name.Append(ext[0] == '.' ? ext + 1 : ext);
  return SetName(name.fText);
}

void TFileIdentifier::Clear() {
  fFolder.Clear();
  ClearName();
}

void TFileIdentifier::ClearName() {
  fName.Clear();
  fFullPath.Clear();
  fValid = 0;
}

void TFileIdentifier::Assign(const TFileIdentifier& other) {
  if (&other == this) return;
  fValid = other.fValid;
  fFolder.Assign(other.fFolder);
  fFullPath.Assign(other.fFullPath);
  fName.Assign(other.fName);
}

bool TFileIdentifier::IsValid() const { return IsWellFormed() && fValid != 0 && fFolder.IsValid(); }

bool TFileIdentifier::IsWellFormed() const {
  const char* folder = fFolder.GetPathCStr();
  const size_t n = std::strlen(folder);
  if (n > 0 && folder[n - 1] != '/') return false;
  return fName.FindCharRaw('/') < 0;
}

void TFileIdentifier::GetFullPath(TXString& out) const { out.Assign(fFullPath); }

void TFileIdentifier::GetFolderPath(TXString& out) const { fFolder.GetFullPath(out); }

void TFileIdentifier::GetNameWithExtension(TXString& out) const { out.Assign(fName); }

void TFileIdentifier::GetFileNameWithoutExtension(TXString& out) const {
  const int dot = ExtensionDot(fName);
  out.Assign(dot >= 0 ? fName.Left(unsigned(dot)) : fName);
}

void TFileIdentifier::GetExtension(TXString& out) const {
  const int dot = ExtensionDot(fName);
  if (dot >= 0)
    out.Assign(fName.Substring(unsigned(dot) + 1));
  else
    out.Clear();
}

const char* TFileIdentifier::GetFileNameCStr() const { return fName.fText; }

ConstStr255Param TFileIdentifier::GetNamePString() const { return fName.fLengthPrefixed; }

const char* TFileIdentifier::GetFullPathCStr() const { return fFullPath.fText; }

bool TFileIdentifier::LessByFullPath(const TFileIdentifier& other) const {
  return fFullPath.CompareNoCase(other.fFullPath.fText) < 0;
}

TFolderIdentifier* TFileIdentifier::NewParentFolder() const {
  TXString path;
  fFolder.GetFullPath(path);
  if (path.IsEmpty()) return nullptr;
  TFolderIdentifier* folder = new (std::nothrow) TFolderIdentifier(fFolder);
  if (!folder) SetMemErrorFlag();
  return folder;
}

bool TFileIdentifier::Exists() const {
  const std::string path = WithoutTrailingSlash(fFullPath);
  if (path.size() <= 1) return false;
  return hostfs::GetPathStatus(path).kind == hostfs::PathKind::kFile;
}

uint32_t TFileIdentifier::GetSize() const {
  const std::string path = WithoutTrailingSlash(fFullPath);
  if (path.empty()) return 0;
  const hostfs::PathStatus status = hostfs::GetPathStatus(path);
  return ExistsKind(status.kind) ? uint32_t(status.size) : 0;
}

bool TFileIdentifier::GetAttributes(uint32_t& word) const {
  if (fFullPath.IsEmpty()) return false;
  return AttributesOf(ToStd(fFullPath), word);
}

bool TFileIdentifier::IsReadOnly() const {
  uint32_t word = 0;
  if (!GetAttributes(word)) return false;
  return AttributesReadable(word) && !AttributesWritable(word);
}

bool TFileIdentifier::DeleteFile() {
  if (!IsValid() || fFullPath.IsEmpty()) return false;
  return hostfs::RemoveFile(ToStd(fFullPath)) == 0;
}

bool TFileIdentifier::Rename(const char* newName) {
  TFileIdentifier renamed(*this);
  if (!IsValid() || !renamed.SetName(newName) || fFullPath.IsEmpty()) return false;
  if (hostfs::RenamePath(ToStd(fFullPath), ToStd(renamed.fFullPath)) != 0) return false;
  Assign(renamed);
  return true;
}

bool TFileIdentifier::ResolveFullPathShortcuts() {
  std::string resolved;
  bool changed = false;
  ResolveShortcutsInPath(ToStd(fFullPath), resolved, changed);
  fFullPath.Assign(resolved.c_str());
  return true;
}

bool TFileIdentifier::ResolveIfShortcut() {
  TXString ext;
  GetExtension(ext);
  if (ext.CompareNoCase("lnk") != 0) return true;
  std::string target;
  if (ResolveShortcutFile(ToStd(fFullPath), target) != 0) return true;
  if (hostfs::GetPathStatus(target).kind != hostfs::PathKind::kFile) return false;
  return SetFullPath(target.c_str(), false);
}

bool TFileIdentifier::MakeTempFile(const char* ext) {
  if (!ext) return false;
  // The name is reserved by creating the file itself, extension included, so
  // that no other program can take it between choosing and using it.
  std::string suffix = ".";
  suffix += ext;
  const std::string path = hostfs::MakeUniqueFile(hostfs::GetTempFolder(), "TEMP_PLANORA_FILE", suffix);
  if (path.empty()) return false;
  return SetFullPath(path.c_str(), false);
}

bool TFileIdentifier::OpenWithShell() const {
  if (!IsValid() || fFullPath.IsEmpty()) return false;
  return hostfs::OpenWithDesktop(ToStd(fFullPath));
}

bool TFileIdentifier::RevealInExplorer() const {
  if (!IsValid() || fFullPath.IsEmpty()) return false;
  return hostfs::RevealInFileManager(ToStd(fFullPath));
}
