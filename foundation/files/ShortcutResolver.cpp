#include "foundation/files/ShortcutResolver.h"

#include "host/system/FileSystem.h"

#include <deque>
#include <map>

namespace {

struct ComponentEntry {
  std::string target;  // empty when the component is not a shortcut
  uint8_t isShortcut = 0;
  uint8_t exists = 0;
  uint32_t keyLength = 0;
};

using ComponentCache = std::map<std::string, ComponentEntry, ShortcutCacheKeyLess>;

ComponentCache& Cache() {
  static ComponentCache* cache = new ComponentCache;  // lives until the program quits
  return *cache;
}

bool EndsWithLnk(const std::string& path) {
  if (path.size() < 5) return false;
  const char* e = path.c_str() + path.size() - 4;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return e[0] == '.' && lower(e[1]) == 'l' && lower(e[2]) == 'n' && lower(e[3]) == 'k';
}

// "a" + "b" with one separator between them.
std::string JoinComponent(const std::string& base, const std::string& part) {
  if (base.empty()) return part;
  if (base.back() == '/') return base + part;
  return base + '/' + part;
}

// Drops the last component of a resolved path ("/a/b" gives "/a", "/a" gives
// "/"). Answers false when there is no component to drop.
bool DropLastComponent(std::string& path) {
  if (path.empty() || path == "/") return false;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    if (path == "..") return false;
    path.clear();
    return true;
  }
  if (path.compare(slash + 1, std::string::npos, "..") == 0) return false;
  path.resize(slash == 0 ? 1 : slash);
  return true;
}

struct PendingPart {
  std::string text;
  bool fromLink;  // part of a link target: "." and ".." are applied at once
};

void PushPathParts(std::deque<PendingPart>& pending, const std::string& path, bool fromLink) {
  std::deque<PendingPart> parts;
  size_t start = path.empty() || path[0] != '/' ? 0 : 1;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back({path.substr(start, end - start), fromLink});
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  pending.insert(pending.begin(), parts.begin(), parts.end());
}

// The walk behind ResolveShortcutsInPath; lastWasShortcut tells whether the
// final component was replaced.
void ResolveWalk(const std::string& path, std::string& result, bool& changed, bool& lastWasShortcut) {
  changed = false;
  lastWasShortcut = false;
  if (path.size() > kMaxResolvablePathLength) {
    result = path;
    return;
  }
  const bool trailingSlash = path.size() > 1 && path.back() == '/';
  std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
  std::deque<PendingPart> pending;
  PushPathParts(pending, path, false);
  size_t givenPartsLeft = pending.size();
  int followed = 0;
  while (!pending.empty()) {
    PendingPart part = std::move(pending.front());
    pending.pop_front();
    if (!part.fromLink) --givenPartsLeft;
    if (part.fromLink && part.text == ".") continue;
    if (part.fromLink && part.text == ".." && (resolved == "/" || DropLastComponent(resolved))) continue;
    std::string candidate = JoinComponent(resolved, part.text);
    if (candidate.size() > kMaxResolvablePathLength) {
      // Too long to test: the rest is taken as it stands.
      resolved = std::move(candidate);
      for (const PendingPart& rest : pending) resolved = JoinComponent(resolved, rest.text);
      pending.clear();
      break;
    }
    std::string target;
    bool isShortcut = false;
    ResolvePathComponent(candidate, target, isShortcut);
    if (isShortcut && !target.empty() && followed < kMaxShortcutsFollowed) {
      ++followed;
      changed = true;
      if (!part.fromLink && givenPartsLeft == 0) lastWasShortcut = true;
      // The target is walked in turn, so that links inside it are followed
      // as well; its own "." and ".." apply to the resolved folders.
      resolved = target[0] == '/' ? "/" : "";
      PushPathParts(pending, target, true);
      continue;
    }
    resolved = std::move(candidate);
  }
  if (trailingSlash && (resolved.empty() || resolved.back() != '/')) resolved += '/';
  result = std::move(resolved);
}

}  // namespace

bool ShortcutCacheKeyLess::operator()(const std::string& a, const std::string& b) const {
  size_t i = a.size();
  size_t j = b.size();
  while (i > 0 && j > 0) {
    const signed char ca = static_cast<signed char>(a[--i]);
    const signed char cb = static_cast<signed char>(b[--j]);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

int ResolveShortcutFile(const std::string& shortcutPath, std::string& target) {
  target.clear();
  if (shortcutPath.empty() || shortcutPath.size() > kMaxResolvablePathLength) return -1;
  std::string raw;
  int rc = hostfs::ReadLink(shortcutPath, raw);
  if (rc != 0) return rc;
  if (raw[0] == '/') {
    target = std::move(raw);
  } else {
    size_t slash = shortcutPath.rfind('/');
    target = slash == std::string::npos ? raw : shortcutPath.substr(0, slash + 1) + raw;
  }
  if (target.size() > kMaxResolvablePathLength) {
    target.clear();
    return -36;  // the target does not fit the path buffers
  }
  return 0;
}

bool ResolvePathComponent(const std::string& componentPath, std::string& target, bool& isShortcut) {
  target.clear();
  isShortcut = false;
  if (componentPath.empty() || componentPath.size() > kMaxResolvablePathLength) return false;

  ComponentCache& cache = Cache();
  auto found = cache.find(componentPath);
  if (found != cache.end()) {
    target = found->second.target;
    isShortcut = found->second.isShortcut != 0;
    return found->second.exists != 0;
  }

  ComponentEntry entry;
  entry.keyLength = uint32_t(componentPath.size());
  const hostfs::PathStatus status = hostfs::GetLinkStatus(componentPath);
  switch (status.kind) {
    case hostfs::PathKind::kFile:
    case hostfs::PathKind::kFolder:
      entry.exists = 1;
      if (status.isLink) {
        std::string linkTarget;
        if (ResolveShortcutFile(componentPath, linkTarget) == 0) {
          entry.isShortcut = 1;
          entry.target = std::move(linkTarget);
        }
      }
      break;
    case hostfs::PathKind::kAccessDenied:
      // The component cannot be examined: it counts as existing and is not followed.
      entry.exists = 1;
      break;
    case hostfs::PathKind::kMissing: {
      const std::string lnkPath = componentPath + ".lnk";
      if (lnkPath.size() > kMaxResolvablePathLength) break;
      const hostfs::PathStatus lnk = hostfs::GetLinkStatus(lnkPath);
      if (lnk.kind != hostfs::PathKind::kFile && lnk.kind != hostfs::PathKind::kFolder) break;
      entry.exists = 1;
      std::string linkTarget;
      if (ResolveShortcutFile(lnkPath, linkTarget) == 0) {
        entry.isShortcut = 1;
        entry.target = std::move(linkTarget);
      } else {
        // A ".lnk" that is no link: the caller is handed the component itself,
        // the cache keeps an empty target.
        target = componentPath;
      }
      break;
    }
  }
  if (entry.isShortcut) target = entry.target;
  isShortcut = entry.isShortcut != 0;
  const bool exists = entry.exists != 0;
  cache.emplace(componentPath, std::move(entry));
  return exists;
}

bool ResolveShortcutsInPath(const std::string& path, std::string& result, bool& changed) {
  bool lastWasShortcut = false;
  ResolveWalk(path, result, changed, lastWasShortcut);
  return true;
}

bool ResolvePathShortcuts(const std::string& path, std::string& result, bool& changed) {
  if (!EndsWithLnk(path)) return ResolveShortcutsInPath(path, result, changed);
  bool lastWasShortcut = false;
  std::string resolved;
  ResolveWalk(path.substr(0, path.size() - 4), resolved, changed, lastWasShortcut);
  // The ending is dropped only when the shortened name leads through a
  // shortcut; a file that merely ends in ".lnk" keeps its name.
  if (!lastWasShortcut) resolved += path.substr(path.size() - 4);
  result = std::move(resolved);
  return true;
}

bool ResolvePathShortcuts(const std::string& path, std::string& result) {
  bool changed = false;
  return ResolvePathShortcuts(path, result, changed);
}

void ClearShortcutCache() { Cache().clear(); }

size_t GetShortcutCacheSize() { return Cache().size(); }
