// Shortcut resolution in paths.
//
// A path may name a folder or file through a shortcut at any of its levels.
// Here shortcuts are symbolic links: a component that exists as a symbolic
// link, or that is missing but exists as a symbolic link named
// "<component>.lnk", is replaced by the link's target. A relative target is
// taken against the folder that holds the link.
//
// Every component that has been tested is remembered in a process-wide cache
// until the program quits (or ClearShortcutCache), so that repeated tests of
// the same folders cost no file-system calls. Entries are never refreshed.
// The cache is not locked: it is used from the main thread.
//
// Paths are in the program's character set and use "/" as the separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Paths are held in buffers of this many bytes: the longest path the resolver
// tests is one byte shorter. Longer paths are taken as they stand.
constexpr size_t kShortcutPathBufferSize = 1024;
constexpr size_t kMaxResolvablePathLength = kShortcutPathBufferSize - 1;

// How many links one resolution follows at most, so that a loop of links ends.
constexpr int kMaxShortcutsFollowed = 40;

// Order of the cache keys: byte by byte from the last byte backwards, bytes as
// signed 8-bit values; when one key is a tail of the other the shorter is the
// smaller.
struct ShortcutCacheKeyLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// Reads the shortcut (symbolic link) at shortcutPath and writes its target,
// taken against the link's folder when relative. 0 on success, -1 when the
// path is not a shortcut, another negative value when the link cannot be read;
// the target is empty on failure.
int ResolveShortcutFile(const std::string& shortcutPath, std::string& target);

// Answers from the cache or tests the file system whether componentPath
// exists; isShortcut and target tell whether it is a shortcut and where it
// leads. Access denied counts as existing.
bool ResolvePathComponent(const std::string& componentPath, std::string& target, bool& isShortcut);

// Resolves every component of path; changed is set when a component was
// replaced. Always true.
bool ResolveShortcutsInPath(const std::string& path, std::string& result, bool& changed);

// As ResolveShortcutsInPath, for a path that may end in ".lnk" (any case): the
// ending is dropped when the path without it leads through a shortcut, and
// kept otherwise. result is replaced.
bool ResolvePathShortcuts(const std::string& path, std::string& result, bool& changed);
bool ResolvePathShortcuts(const std::string& path, std::string& result);

// Frees all cache entries (called at shut-down).
void ClearShortcutCache();

// The number of cached components.
size_t GetShortcutCacheSize();
