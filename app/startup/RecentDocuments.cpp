#include "app/startup/RecentDocuments.h"

#include "app/startup/UserSettings.h"

#include <climits>
#include <unistd.h>

namespace {

constexpr size_t kCapacity = 10;
constexpr size_t kDisplayLength = 35;

std::string FullPath(const TFileIdentifier& file) {
  TXString path;
  file.GetFullPath(path);
  return std::string(path.fText, path.GetLength());
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TRecentDocumentList::Init() {
  fDisplayLength = kDisplayLength;
  fPaths.assign(kCapacity, std::string());
  fFiles.assign(kCapacity, TFileIdentifier());
  fMenuUpToDate = false;
}

void TRecentDocumentList::AddFile(const TFileIdentifier& file) {
  if (fPaths.empty()) return;
  const std::string path = FullPath(file);
  if (path.empty()) return;
  size_t drop = fPaths.size() - 1;
  for (size_t i = 0; i + 1 < fPaths.size(); ++i) {
    if (fPaths[i] == path) {
      drop = i;
      break;
    }
  }
  for (size_t i = drop; i > 0; --i) {
    fPaths[i] = std::move(fPaths[i - 1]);
    fFiles[i].Assign(fFiles[i - 1]);
  }
  fPaths[0] = path;
  fFiles[0].Assign(file);
  fMenuUpToDate = false;
}

bool TRecentDocumentList::GetPath(size_t index, std::string& out) const {
  if (index >= fPaths.size()) return false;
  out = fPaths[index];
  return true;
}

bool TRecentDocumentList::IsEmpty(size_t index) const {
  return index >= fPaths.size() || fPaths[index].empty();
}

std::string TRecentDocumentList::AbbreviatePath(const std::string& path, const std::string& fileName) const {
  const size_t n = fDisplayLength;
  const size_t length = path.size();
  const size_t f = fileName.size();
  if (length <= n) return path;
  if (n < f) return fileName;
  // The head: the root, and the first folder when there is room for more.
  size_t head = path.empty() || path[0] != '/' ? 0 : 1;
  if (length - f > 3) {
    const size_t next = path.find('/', head);
    if (next != std::string::npos && next < length - f) head = next;
  }
  if (n < head + f + 5) return fileName;
  std::string rest = path.substr(head);
  // Whole folders go from the left until the head, "/..." and the rest fit.
  while (head + 4 + rest.size() > n) {
    const size_t next = rest.find('/', 1);
    if (next == std::string::npos) return fileName;
    rest = rest.substr(next);
  }
  return path.substr(0, head) + "/..." + rest;
}

bool TRecentDocumentList::GetDisplayName(size_t index, std::string& out) const {
  out.clear();
  if (IsEmpty(index)) return true;
  const std::string& path = fPaths[index];
  const std::string name = NameOf(path);
  const std::string folder = path.substr(0, path.size() - name.size());
  char cwd[PATH_MAX];
  std::string current = getcwd(cwd, sizeof cwd) ? cwd : "";
  if (current.empty() || current.back() != '/') current += '/';
  out = folder == current ? name : AbbreviatePath(path, name);
  if (out.size() > fDisplayLength && fDisplayLength >= 3) out = out.substr(0, fDisplayLength - 3) + "...";
  return true;
}

void TRecentDocumentList::LoadFromSettings(const TUserSettingsRecord& record) {
  if (fPaths.empty()) return;
  size_t slot = 0;
  for (const TFileIdentifier& file : record.recentDocuments) {
    if (slot >= fPaths.size()) break;
    if (!file.Exists()) continue;
    fPaths[slot] = FullPath(file);
    fFiles[slot].Assign(file);
    ++slot;
  }
  fMenuUpToDate = false;
}

void TRecentDocumentList::SaveToSettings(TUserSettingsRecord& record) const {
  record.recentDocuments.clear();
  for (size_t i = 0; i < fPaths.size(); ++i) {
    if (fPaths[i].empty()) continue;
    TFileIdentifier file;
    file.SetFullPath(fPaths[i].c_str(), false);
    record.recentDocuments.push_back(file);
  }
}

void TRecentDocumentList::Release() {
  fPaths.clear();
  fPaths.shrink_to_fit();
  fFiles.clear();
  fFiles.shrink_to_fit();
}

TRecentDocumentList& RecentDocuments() {
  static TRecentDocumentList list;
  return list;
}
