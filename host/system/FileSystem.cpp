#include "host/system/FileSystem.h"

#include "host/system/TextEncoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace hostfs {

namespace {

std::string LastComponent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

PathStatus StatusFrom(const std::string& path, bool follow) {
  PathStatus status;
  const std::string sys = ToSystemPath(path);
  struct stat st;
  int rc = follow ? ::stat(sys.c_str(), &st) : ::lstat(sys.c_str(), &st);
  if (rc != 0) {
    status.kind = errno == EACCES ? PathKind::kAccessDenied : PathKind::kMissing;
    return status;
  }
  status.mode = st.st_mode;
  status.device = uint64_t(st.st_dev);
  status.inode = uint64_t(st.st_ino);
  status.isLink = S_ISLNK(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
  status.kind = S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
  status.size = status.isRegular ? uint64_t(st.st_size) : 0;
  // Judged with the effective ids, as every other access of the program is.
  status.writable = ::faccessat(AT_FDCWD, sys.c_str(), W_OK, AT_EACCESS) == 0;
  const std::string name = LastComponent(path);
  status.hidden = !name.empty() && name[0] == '.' && name != "." && name != "..";
  return status;
}

std::mutex gOpenerMutex;
std::string gOpener = "xdg-open";

std::string Opener() {
  std::lock_guard<std::mutex> lock(gOpenerMutex);
  return gOpener;
}

}  // namespace

std::string ToSystemPath(const std::string& programPath) { return Windows1252ToUtf8(programPath); }

std::string FromSystemPath(const std::string& systemPath) { return Utf8ToWindows1252(systemPath); }

PathStatus GetPathStatus(const std::string& path) { return StatusFrom(path, true); }
PathStatus GetLinkStatus(const std::string& path) { return StatusFrom(path, false); }

int ReadLink(const std::string& path, std::string& target) {
  target.clear();
  const std::string sys = ToSystemPath(path);
  struct stat st;
  if (::lstat(sys.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? -1 : -errno;
  if (!S_ISLNK(st.st_mode)) return -1;
  std::string buffer(PATH_MAX, '\0');
  ssize_t n = ::readlink(sys.c_str(), buffer.data(), buffer.size());
  if (n < 0) return errno == EINVAL ? -1 : -errno;
  if (size_t(n) >= buffer.size()) return -ENAMETOOLONG;
  buffer.resize(size_t(n));
  if (buffer.empty()) return -1;
  target = FromSystemPath(buffer);
  return 0;
}

int MakeFolder(const std::string& path) {
  return ::mkdir(ToSystemPath(path).c_str(), 0777) == 0 ? 0 : errno;
}

bool MakeFolders(const std::string& systemPath, unsigned mode) {
  if (systemPath.empty()) return false;
  struct stat info {};
  if (::stat(systemPath.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const size_t slash = systemPath.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(systemPath.substr(0, slash), mode)) return false;
  if (::mkdir(systemPath.c_str(), mode_t(mode)) != 0 && errno != EEXIST) return false;
  return ::stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakePrivateFolders(const std::string& systemPath) { return MakeFolders(systemPath, 0700); }

int RemoveFolder(const std::string& path) {
  return ::rmdir(ToSystemPath(path).c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path) {
  return ::unlink(ToSystemPath(path).c_str()) == 0 ? 0 : errno;
}

int RenamePath(const std::string& from, const std::string& to, bool replaceExisting) {
  const std::string sysFrom = ToSystemPath(from);
  const std::string sysTo = ToSystemPath(to);
  if (replaceExisting) return ::rename(sysFrom.c_str(), sysTo.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, sysFrom.c_str(), AT_FDCWD, sysTo.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse atomically: test first.
  struct stat st;
  if (::lstat(sysTo.c_str(), &st) == 0) return EEXIST;
  return ::rename(sysFrom.c_str(), sysTo.c_str()) == 0 ? 0 : errno;
}

int ListFolder(const std::string& folderPath, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::string sysFolder = ToSystemPath(folderPath);
  DIR* dir = ::opendir(sysFolder.c_str());
  if (!dir) return errno;
  if (sysFolder.empty() || sysFolder.back() != '/') sysFolder += '/';
  errno = 0;
  while (struct dirent* e = ::readdir(dir)) {
    const char* name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    FolderEntry entry;
    entry.name = FromSystemPath(name);
    bool isFolder = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      const std::string full = sysFolder + name;
      isFolder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entry.isFolder = isFolder;
    entries.push_back(std::move(entry));
    errno = 0;
  }
  const int err = errno;
  ::closedir(dir);
  return err;
}

std::string GetTempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = env && env[0] == '/' ? FromSystemPath(env) : std::string("/tmp");
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string GetApplicationFolder() {
  std::string buffer(PATH_MAX, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || size_t(n) >= buffer.size()) return {};
  buffer.resize(size_t(n));
  size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return {};
  return FromSystemPath(buffer.substr(0, slash + 1));
}

std::string MakeUniqueFile(const std::string& folder, const std::string& prefix,
                           const std::string& suffix) {
  std::string pattern = ToSystemPath(folder);
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += ToSystemPath(prefix);
  pattern += "XXXXXX";
  const std::string sysSuffix = ToSystemPath(suffix);
  if (sysSuffix.size() > INT_MAX) return {};
  pattern += sysSuffix;
  int fd = ::mkstemps(pattern.data(), int(sysSuffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  return FromSystemPath(pattern);
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<std::string> sysArgs;
  sysArgs.reserve(argv.size());
  for (const std::string& a : argv) sysArgs.push_back(ToSystemPath(a));
  std::vector<char*> args;
  for (std::string& a : sysArgs) args.push_back(a.data());
  args.push_back(nullptr);
  // The child keeps only standard input, output and error: files and locks
  // that the program holds must not live on in the started application.
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return false;
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Reap the child when it ends so that no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool OpenWithDesktop(const std::string& path) {
  if (path.empty()) return false;
  return SpawnDetached({Opener(), path});
}

bool RevealInFileManager(const std::string& path) {
  if (path.empty()) return false;
  std::string target = path;
  if (GetPathStatus(path).kind != PathKind::kFolder) {
    // The desktop opener cannot select an item: show the folder that holds it.
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    size_t slash = target.rfind('/');
    if (slash == std::string::npos) return false;
    target.resize(slash + 1);
  }
  return SpawnDetached({Opener(), target});
}

void SetDesktopOpenerForTesting(const std::string& program) {
  std::lock_guard<std::mutex> lock(gOpenerMutex);
  gOpener = program.empty() ? std::string("xdg-open") : program;
}

int OpenFileDescriptor(const std::string& path, uint32_t flags) {
  int oflags = O_CLOEXEC;
  const bool read = flags & kOpenRead;
  const bool write = flags & kOpenWrite;
  if (read && write)
    oflags |= O_RDWR;
  else if (write)
    oflags |= O_WRONLY;
  else
    oflags |= O_RDONLY;
  if (flags & kOpenCreate) oflags |= O_CREAT;
  const bool locking = flags & (kOpenShared | kOpenExclusive);
  // Without a lock to wait for, the system may truncate at once.
  if ((flags & kOpenTruncate) && !locking) oflags |= O_TRUNC;
  const std::string sys = ToSystemPath(path);
  int fd;
  do {
    fd = ::open(sys.c_str(), oflags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  auto fail = [fd](int err) {
    ::close(fd);
    errno = err;
    return -1;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (locking) {
    struct flock lock = {};
    lock.l_type = (flags & kOpenExclusive) ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file
    if (lock.l_type == F_WRLCK && !write) {
      // A write lock needs a descriptor open for writing; a file opened only
      // for reading takes a read lock, which still keeps writers out.
      lock.l_type = F_RDLCK;
    }
    if (lock.l_type == F_RDLCK && !read && write) {
      lock.l_type = F_WRLCK;
    }
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) return fail(errno == EACCES ? EAGAIN : errno);
    if ((flags & kOpenTruncate) && ::ftruncate(fd, 0) != 0) return fail(errno);
  }
  if (flags & kOpenRandomAccess)
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  else if (flags & kOpenSequential)
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

int CloseFileDescriptor(int fd) {
  if (fd < 0) return EBADF;
  // The descriptor is released even when close reports an error; retrying
  // could close a descriptor that another thread has just been given.
  return ::close(fd) == 0 ? 0 : errno;
}

bool GetFileDescriptorSize(int fd, uint64_t& size) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return false;
  size = uint64_t(st.st_size);
  return true;
}

long ReadFileAt(int fd, uint64_t offset, void* buffer, size_t count) {
  if (fd < 0 || (count && !buffer)) return -1;
  size_t done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::pread(fd, p + done, count - done, off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;  // end of file
    done += size_t(n);
  }
  return long(done);
}

bool WriteFileAt(int fd, uint64_t offset, const void* buffer, size_t count) {
  if (fd < 0 || (count && !buffer)) return false;
  size_t done = 0;
  const char* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::pwrite(fd, p + done, count - done, off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += size_t(n);
  }
  return true;
}

bool IsDescriptorWritable(int fd) {
  if (fd < 0) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

int SyncFolder(const std::string& folderPath) {
  const std::string sys = ToSystemPath(folderPath.empty() ? std::string(".") : folderPath);
  const int fd = ::open(sys.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int r;
  do {
    r = ::fsync(fd) == 0 ? 0 : errno;
  } while (r == EINTR);
  ::close(fd);
  return r;
}

int CopyPermissions(const std::string& from, const std::string& to) {
  struct stat st;
  if (::stat(ToSystemPath(from).c_str(), &st) != 0) return errno;
  return ::chmod(ToSystemPath(to).c_str(), st.st_mode & 07777) == 0 ? 0 : errno;
}

bool GetAvailableBytes(const std::string& path, uint64_t& bytes) {
  struct statvfs vs;
  if (::statvfs(ToSystemPath(path).c_str(), &vs) != 0) return false;
  bytes = uint64_t(vs.f_bavail) * uint64_t(vs.f_frsize);
  return true;
}

}  // namespace hostfs
