// The file-system layer: what the file and folder code needs of the operating
// system, in the program's own terms.
//
// Every path handed to or returned by this layer is in the Windows character
// set (Windows-1252), as the program holds paths; the layer converts to and
// from UTF-8 at the system boundary. Bytes that a UTF-8 name on disk cannot
// give in that set come back as '?'.
//
// Paths are POSIX paths: "/" is the separator and the root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hostfs {

// Conversions between the program's path text (Windows-1252) and the UTF-8
// bytes the system uses for names.
std::string ToSystemPath(const std::string& programPath);
std::string FromSystemPath(const std::string& systemPath);

enum class PathKind : uint8_t {
  kMissing,       // nothing at the path (or a component of it is not a folder)
  kFile,          // a regular file, or anything else that is not a folder
  kFolder,        // a folder
  kAccessDenied,  // the path cannot be examined: a folder on the way is not searchable
};

struct PathStatus {
  PathKind kind = PathKind::kMissing;
  bool isLink = false;     // only when the link itself was examined (lstat)
  bool isRegular = false;  // a plain regular file
  bool writable = false;   // the user may write it (access W_OK)
  bool hidden = false;     // the last component begins with "."
  uint64_t size = 0;       // bytes, for files
  uint32_t mode = 0;       // st_mode
  uint64_t device = 0;     // the file system that holds the path
  uint64_t inode = 0;      // the file's number on that file system
};

// The status of a path, following symbolic links.
PathStatus GetPathStatus(const std::string& path);
// The status of a path without following a final symbolic link.
PathStatus GetLinkStatus(const std::string& path);

// Reads a symbolic link. 0 with the raw target text on success, -1 when the
// path is not a symbolic link, another negative value (minus errno) when the
// link cannot be read.
int ReadLink(const std::string& path, std::string& target);

// Folder and file operations. Each answers 0 on success or the errno value.
int MakeFolder(const std::string& path);
// Makes the folder and its missing parents, each new one with the mode; true
// when the folder is there afterwards. Unlike the rest of this layer it takes
// the path as the system spells it (UTF-8), as the settings and data folders
// come from the environment.
bool MakeFolders(const std::string& systemPath, unsigned mode);
// The same with folders only the user may enter (0700).
bool MakePrivateFolders(const std::string& systemPath);
int RemoveFolder(const std::string& path);
int RemoveFile(const std::string& path);
// Moves from to to. Unless replaceExisting is set, an existing entry at to is
// never replaced (EEXIST).
int RenamePath(const std::string& from, const std::string& to, bool replaceExisting = false);

struct FolderEntry {
  std::string name;        // without the folder path
  bool isFolder = false;   // following a symbolic link to a folder
};

// Lists a folder without "." and "..". 0 on success or the errno value.
int ListFolder(const std::string& folderPath, std::vector<FolderEntry>& entries);

// The folder for temporary files: $TMPDIR when set to an absolute path, else
// "/tmp"; always with a trailing "/".
std::string GetTempFolder();

// The folder of the running executable with a trailing "/"; empty when it
// cannot be found.
std::string GetApplicationFolder();

// Creates a new, empty file "<folder><prefix>XXXXXX<suffix>", six characters
// chosen to make the name unique, and answers its path; empty on failure.
// The file is closed.
std::string MakeUniqueFile(const std::string& folder, const std::string& prefix,
                           const std::string& suffix = std::string());

// Starts a program with an argument vector (never through a shell). The first
// element is the program, looked up in PATH. True when the process was started;
// the child is reaped in the background.
bool SpawnDetached(const std::vector<std::string>& argv);

// Opens a file or folder with the user's preferred application ("xdg-open").
bool OpenWithDesktop(const std::string& path);
// Shows a folder in the file manager; for a file, its containing folder.
bool RevealInFileManager(const std::string& path);
// Tests replace the opener program ("xdg-open"); an empty text restores it.
void SetDesktopOpenerForTesting(const std::string& program);

// Raw file descriptors for the program's file objects.
enum : uint32_t {
  kOpenRead = 1,
  kOpenWrite = 2,
  kOpenCreate = 4,      // create when missing
  kOpenTruncate = 8,    // discard the contents
  kOpenRandomAccess = 16,
  kOpenSequential = 32,
  // Exclusion between programs that open the same file (open-file-description
  // locks, advisory): a shared opening admits other shared ones; an exclusive
  // opening admits none and is refused while any other is held.
  kOpenShared = 64,
  kOpenExclusive = 128,
};
// Answers the descriptor or -1. With kOpenTruncate the contents are discarded
// only once the lock asked for is held.
int OpenFileDescriptor(const std::string& path, uint32_t flags);
// 0 on success or the errno value.
int CloseFileDescriptor(int fd);
// The size of an open file; false on failure.
bool GetFileDescriptorSize(int fd, uint64_t& size);
// Reads up to count bytes at offset; the count read, or -1 on failure.
long ReadFileAt(int fd, uint64_t offset, void* buffer, size_t count);
// Writes count bytes at offset; false unless all were written.
bool WriteFileAt(int fd, uint64_t offset, const void* buffer, size_t count);

// True when the open descriptor allows writing.
bool IsDescriptorWritable(int fd);

// Flushes a folder's entries (after a rename into it) to the disk.
int SyncFolder(const std::string& folderPath);

// Gives the file at `to` the permission bits of the file at `from`. 0 or the
// errno value.
int CopyPermissions(const std::string& from, const std::string& to);

// The bytes available to the caller on the volume that holds the path; false
// when they cannot be read.
bool GetAvailableBytes(const std::string& path, uint64_t& bytes);

}  // namespace hostfs
