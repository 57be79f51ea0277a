#include "model/filing/commands/DocumentFileAccess.h"

#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/SaveModes.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kAlertWriteProtectedFile = 25;
constexpr size_t kLockFileLimit = 4096;
constexpr size_t kOwnerNameLimit = 63;

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The text of the first <tag>...</tag> of a small document, unescaped,
// without control characters and cut to the owner-name limit.
std::string ElementText(const std::string& xml, const char* tag) {
  const std::string open = std::string("<") + tag + ">";
  const std::string close = std::string("</") + tag + ">";
  const size_t begin = xml.find(open);
  if (begin == std::string::npos) return "";
  const size_t from = begin + open.size();
  const size_t end = xml.find(close, from);
  if (end == std::string::npos) return "";
  std::string raw = xml.substr(from, end - from);
  std::string out;
  for (size_t i = 0; i < raw.size() && out.size() < kOwnerNameLimit; ++i) {
    if (raw.compare(i, 5, "&amp;") == 0) {
      out += '&', i += 4;
    } else if (raw.compare(i, 4, "&lt;") == 0) {
      out += '<', i += 3;
    } else if (raw.compare(i, 4, "&gt;") == 0) {
      out += '>', i += 3;
    } else if (uint8_t(raw[i]) >= 0x20 && raw[i] != 0x7F) {
      out += raw[i];
    }
  }
  return out;
}

void CurrentUserAndComputer(std::string& user, std::string& computer) {
  user.clear();
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) user = pw->pw_name;
  if (user.empty())
    if (const char* name = std::getenv("USER")) user = name;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) computer = host;
}

// Writes our lock file beside the document; true when it was written.
bool WriteLockFile(const TFileIdentifier& document) {
  if (gBackgroundFilingMode) return false;
  const std::string path = LockFilePath(document);
  if (path.empty()) return false;
  std::string user, computer;
  CurrentUserAndComputer(user, computer);
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FileLock>\n  <FileLockInformation>\n"
                          "    <User>" + XmlEscaped(user) + "</User>\n    <Computer>" + XmlEscaped(computer) +
                          "</Computer>\n    <LockedTime>" + std::to_string(static_cast<long long>(std::time(nullptr))) +
                          "</LockedTime>\n  </FileLockInformation>\n</FileLock>\n";
  // A lock file of someone else's earlier session is replaced.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, xml.data(), xml.size());
  ::close(fd);
  return written == ssize_t(xml.size());
}

// The access of a document: the lock file it wrote goes with it, however the
// access is let go.
class TLockedDocumentAccess : public TPosixFileStorageAccess {
 public:
  explicit TLockedDocumentAccess(const TFileIdentifier& file) : TPosixFileStorageAccess(file) {}
  ~TLockedDocumentAccess() override {
    if (fOwnsLockFile) ::unlink(LockFilePath(GetFileIdentifier()).c_str());
  }
  bool fOwnsLockFile = false;
};

bool IsInUseOrReadOnly(int16_t error) {
  return error == kStorageFileReadOnly || error == kStorageLockViolation || error == kStorageAccessDenied ||
         error == kStorageWriteProtected;
}

}  // namespace

std::string LockFilePath(const TFileIdentifier& document) {
  if (!document.IsValid()) return "";
  TXString folder;
  TXString base;
  document.GetFolderPath(folder);
  document.GetFileNameWithoutExtension(base);
  if (base.IsEmpty()) return "";
  return std::string(folder.fText) + "." + base.fText + ".lck";
}

bool ReadLockFileOwner(const TFileIdentifier& document, std::string& user, std::string& computer) {
  user.clear();
  computer.clear();
  const std::string path = LockFilePath(document);
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string xml(kLockFileLimit, '\0');
  const ssize_t n = ::read(fd, xml.data(), xml.size());
  ::close(fd);
  if (n <= 0) return false;
  xml.resize(size_t(n));
  user = ElementText(xml, "User");
  computer = ElementText(xml, "Computer");
  return true;
}

bool OpenDocumentFile(const TFileIdentifier& file, bool forSaving, std::unique_ptr<TXFileStorageAccess>& access,
                      bool* readOnly, bool* specialFile, bool mayAsk, bool interactive, bool reuse) {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  if (readOnly) *readOnly = false;
  if (specialFile) *specialFile = false;
  if (reuse && access && access->IsOpen()) return true;
  access.reset();
  std::unique_ptr<TLockedDocumentAccess> opened(file.IsValid() ? new TLockedDocumentAccess(file) : nullptr);
  if (!opened) {
    hooks.cautionError(kStorageOtherError, kCautionContextOpen, interactive);
    return false;
  }
  int16_t error = opened->Open(kStorageReadWrite);
  if (error == kStorageNoError && opened->LockWholeFile() != kStorageNoError) {
    // Another program holds the document open for writing.
    opened->Close();
    error = kStorageLockViolation;
  }
  if (error != kStorageNoError) {
    if (!IsInUseOrReadOnly(error)) {
      hooks.cautionError(error, kCautionContextOpen, interactive);
      return false;
    }
    if (forSaving) {
      hooks.alert(kAlertWriteProtectedFile, interactive);
      return false;
    }
    if (mayAsk && interactive) {
      std::string user, computer;
      const bool named = error == kStorageLockViolation && ReadLockFileOwner(file, user, computer);
      if (!hooks.askOpenReadOnly(file, named, user, computer)) return false;
    }
    error = opened->Open(kStorageRead);
    if (error != kStorageNoError) {
      hooks.cautionError(error, kCautionContextOpen, interactive);
      return false;
    }
    if (readOnly) *readOnly = true;
    access = std::move(opened);
    return true;
  }
  opened->fOwnsLockFile = WriteLockFile(file);
  access = std::move(opened);
  return true;
}

void CloseDocumentFile(std::unique_ptr<TXFileStorageAccess>& access) {
  if (!access) return;
  if (access->IsOpen()) {
    access->UnlockWholeFile();
    const int16_t error = access->Close();
    if (error != kStorageNoError) FilingCommandHooks().cautionError(error, 8, true);
  }
  // The lock file goes with the access.
  access.reset();
}
