#include "foundation/files/StandardFolders.h"

#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/system/FileSystem.h"
#include "host/system/SystemLocale.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr uint8_t S = 1;  // a set flag in the table below

// slot, parent, searchAll, followShortcuts, noCreate, keepDuplicates
constexpr TStandardFolderSlotRow kSlotTable[] = {
    {1, 0, 0, 0, 0, 0},   {2, 0, S, S, 0, 0},   {4, 0, 0, 0, 0, 0},   {5, 0, 0, 0, S, 0},
    {8, 0, 0, 0, 0, 0},   {11, 0, S, S, 0, 0},  {12, 0, 0, 0, 0, 0},  {50, 0, 0, 0, S, 0},
    {3, 2, 0, 0, 0, 0},   {9, 2, 0, 0, 0, 0},   {52, 2, 0, 0, 0, 0},  {10, 12, 0, 0, 0, 0},
    {48, 12, 0, 0, 0, 0}, {13, 12, 0, 0, 0, 0},
    {14, 13, 0, S, 0, 0}, {15, 13, 0, S, 0, 0}, {16, 13, 0, S, 0, 0}, {17, 13, 0, S, 0, 0},
    {18, 13, 0, S, 0, 0}, {19, 13, 0, S, 0, 0}, {20, 13, 0, S, 0, 0}, {21, 13, 0, S, 0, 0},
    {22, 13, 0, S, 0, 0}, {23, 13, 0, S, 0, 0}, {24, 13, 0, S, 0, 0}, {25, 13, 0, S, 0, 0},
    {26, 13, 0, S, 0, 0}, {51, 13, 0, S, 0, 0},
    {27, 13, 0, S, 0, 0}, {28, 13, 0, S, 0, 0}, {29, 13, 0, S, 0, 0}, {30, 13, 0, S, 0, 0},
    {31, 13, 0, S, 0, 0},
    {33, 13, 0, S, 0, 0}, {34, 13, 0, S, 0, 0}, {35, 13, 0, S, 0, 0}, {36, 13, 0, S, 0, 0},
    {37, 13, 0, S, S, 0}, {38, 13, 0, S, S, 0}, {39, 13, 0, S, 0, 0},
    {40, 31, 0, S, 0, 0}, {41, 31, 0, S, 0, 0}, {42, 31, 0, S, 0, 0}, {43, 31, 0, S, 0, 0},
    {44, 31, 0, S, 0, 0}, {45, 31, 0, S, 0, 0},
    {46, 13, 0, S, 0, 0}, {47, 13, 0, S, 0, 0}, {49, 13, 0, S, 0, 0}, {59, 13, 0, S, 0, 0},
    {63, 13, 0, S, 0, 0}, {65, 13, 0, S, 0, 0}, {66, 13, 0, S, 0, 0}, {67, 13, 0, S, 0, 0},
    {7, 13, 0, S, 0, 0},
    {6, 13, S, S, 0, 0},
    {70, 35, 0, S, 0, 0},
    {71, 13, 0, S, 0, 0},
    {72, 71, 0, S, 0, 0}, {73, 71, 0, S, 0, 0}, {74, 71, 0, S, 0, 0}, {75, 71, 0, S, 0, 0},
    {76, 71, 0, S, 0, 0}, {77, 71, 0, S, 0, 0}, {78, 71, 0, S, 0, 0}, {79, 71, 0, S, 0, 0},
    {80, 13, 0, S, 0, 0}, {81, 13, 0, S, 0, 0},
    {82, 81, 0, S, 0, 0}, {83, 81, 0, S, 0, 0}, {84, 81, 0, S, 0, 0}, {85, 81, 0, S, 0, 0},
    {86, 81, 0, S, 0, 0}, {87, 81, 0, S, 0, 0},
    {88, 13, 0, S, 0, 0}, {89, 13, 0, S, 0, 0}, {91, 13, 0, S, 0, 0}, {92, 13, 0, S, 0, 0},
    {53, 52, 0, 0, 0, 0}, {54, 52, 0, 0, 0, 0}, {55, 52, 0, 0, 0, 0},
    {56, 0, 0, S, 0, 0},
    {57, 56, 0, 0, 0, 0},
    {58, 12, S, S, 0, S},
    {60, 0, 0, 0, S, 0},
    {68, 0, S, S, S, S},
    {69, 0, S, S, S, S},
    {64, 0, S, S, S, S},
    {90, 13, 0, S, 0, 0},
    {93, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
};

struct TStandardFolderTable {
  std::array<TStandardFolderKind, kStandardFolderSlotCount> kinds;
  TFolderIdentifier settingsFolder;  // the user copy of slot 11 when valid
  uint8_t initialised = 0;
};

TStandardFolderTable& Table() {
  static TStandardFolderTable table;
  return table;
}

int CompareNames(const char* a, const char* b) { return strcasecmp(a, b); }

std::string FolderPath(const TFolderIdentifier& folder) {
  TXString path;
  folder.GetFullPath(path);
  return path.fText;
}

std::string FilePath(const TFileIdentifier& file) { return file.GetFullPathCStr(); }

// The folder's path with every link resolved: two copies are the same folder
// when their keys are equal.
std::string RealKey(const TFolderIdentifier& folder) {
  const std::string path = FolderPath(folder);
  char* real = ::realpath(hostfs::ToSystemPath(path).c_str(), nullptr);
  std::string key = real ? std::string(real) : path;
  std::free(real);
  return key;
}

// The child folder of a slot under one copy of its parent slot.
void ChildFolder(const TFolderIdentifier& parent, short slot, TFolderIdentifier& out) {
  TXString name;
  GetStandardFolderName(slot, name);
  bool wasShortcut = false;
  out.SetToChildResolvingShortcut(parent, name.fText, wasShortcut);
}

// Whether a file found in a copy counts, by the copy's shortcut rule.
bool FileUsable(TFileIdentifier& file, bool followShortcuts) {
  if (!file.Exists()) return false;
  return !followShortcuts || file.ResolveIfShortcut();
}

TStandardFolderKind* KindOfPublicKind(short kind) {
  TStandardFolderTable& table = Table();
  if (!table.initialised) return nullptr;
  const short slot = MapFolderKind(kind);
  if (slot < 0) return nullptr;
  TStandardFolderKind& entry = table.kinds[size_t(slot)];
  return entry.ready ? &entry : nullptr;
}

void ResetSlot(TStandardFolderKind& kind) {
  kind.existingCopies.reset();
  kind.mergedFiles.reset();
  if (kind.slot == 0 && kind.searchList) {
    for (auto& copy : *kind.searchList) copy->files.reset();
  } else {
    kind.searchList.reset();
    kind.applicationIndex = -1;
  }
  for (TStandardFolderKind& other : Table().kinds)
    if (other.ready && other.parent == &kind && &other != &kind) ResetSlot(other);
}

std::vector<std::unique_ptr<TStandardFolderCopy>>& SearchList(TStandardFolderKind& kind);

void AddSubfoldersDepthFirst(TStandardFolderKind& kind, const TFolderIdentifier& folder, std::set<std::string>& seen,
                             int depth) {
  if (depth > 64) return;
  std::vector<TFolderIdentifier> subfolders;
  folder.ForEachFolder(
      [](const TFolderIdentifier& sub, void* data) -> short {
        static_cast<std::vector<TFolderIdentifier>*>(data)->push_back(sub);
        return 0;
      },
      false, &subfolders);
  std::sort(subfolders.begin(), subfolders.end(), [](const TFolderIdentifier& a, const TFolderIdentifier& b) {
    TXString an, bn;
    a.GetFolderName(an);
    b.GetFolderName(bn);
    return CompareNames(an.fText, bn.fText) < 0;
  });
  for (const TFolderIdentifier& sub : subfolders) {
    // A folder reached twice (through a link, or a link loop) is listed once.
    const std::string key = RealKey(sub);
    if (!seen.insert(key).second) continue;
    auto copy = std::make_unique<TStandardFolderCopy>();
    copy->exists = 1;
    copy->folder.Assign(sub);
    copy->owner = &kind;
    copy->followShortcuts = kind.followShortcuts;
    kind.searchList->push_back(std::move(copy));
    AddSubfoldersDepthFirst(kind, sub, seen, depth + 1);
  }
}

std::vector<std::unique_ptr<TStandardFolderCopy>>& SearchList(TStandardFolderKind& kind) {
  if (kind.searchList) return *kind.searchList;
  kind.searchList = std::make_unique<std::vector<std::unique_ptr<TStandardFolderCopy>>>();
  kind.applicationIndex = -1;
  if (!kind.parent) return *kind.searchList;
  auto& parentList = SearchList(*kind.parent);
  std::set<std::string> seen;
  for (size_t i = 0; i < parentList.size(); ++i) {
    const TStandardFolderCopy& parentCopy = *parentList[i];
    auto copy = std::make_unique<TStandardFolderCopy>();
    const bool userSettings = kind.slot == 11 && kind.parent->slot == 0 && i == 0 && Table().settingsFolder.IsValid();
    if (userSettings) {
      copy->folder.Assign(Table().settingsFolder);
    } else {
      if (!parentCopy.folder.ExistsOnDisk()) continue;
      ChildFolder(parentCopy.folder, kind.slot, copy->folder);
    }
    copy->exists = copy->folder.ExistsOnDisk() ? 1 : 0;
    copy->owner = &kind;
    copy->followShortcuts = kind.followShortcuts;
    if (int32_t(i) == kind.parent->applicationIndex) kind.applicationIndex = int32_t(kind.searchList->size());
    const TFolderIdentifier added = copy->folder;
    seen.insert(RealKey(added));
    kind.searchList->push_back(std::move(copy));
    if (kind.searchAll && added.ExistsOnDisk()) AddSubfoldersDepthFirst(kind, added, seen, 0);
  }
  return *kind.searchList;
}

std::vector<TStandardFolderCopy*>& ExistingCopies(TStandardFolderKind& kind) {
  if (!kind.existingCopies) {
    kind.existingCopies = std::make_unique<std::vector<TStandardFolderCopy*>>();
    for (auto& copy : SearchList(kind))
      if (copy->folder.ExistsOnDisk()) kind.existingCopies->push_back(copy.get());
  }
  return *kind.existingCopies;
}

std::vector<TStandardFolderCopy::TFileEntry>& FilesOf(TStandardFolderCopy& copy) {
  if (copy.files) return *copy.files;
  copy.files = std::make_unique<std::vector<TStandardFolderCopy::TFileEntry>>();
  struct TCollect {
    std::vector<TStandardFolderCopy::TFileEntry>* files;
    bool followShortcuts;
  } collect{copy.files.get(), copy.followShortcuts != 0};
  copy.folder.ForEachFile(
      [](const TFileIdentifier& file, OSType type, void* data) -> short {
        auto* c = static_cast<TCollect*>(data);
        auto entry = std::make_unique<TFileIdentifier>(file);
        if (c->followShortcuts && !FileUsable(*entry, true)) return 0;
        c->files->emplace_back(std::move(entry), type);
        return 0;
      },
      false, &collect);
  std::stable_sort(copy.files->begin(), copy.files->end(), [](const auto& a, const auto& b) {
    return CompareNames(a.first->GetFileNameCStr(), b.first->GetFileNameCStr()) < 0;
  });
  return *copy.files;
}

std::vector<TStandardFolderKind::TMergedEntry>& MergedFiles(TStandardFolderKind& kind) {
  if (kind.mergedFiles) return *kind.mergedFiles;
  kind.mergedFiles = std::make_unique<std::vector<TStandardFolderKind::TMergedEntry>>();
  auto& merged = *kind.mergedFiles;
  for (auto& copy : SearchList(kind)) {
    if (!copy->folder.ExistsOnDisk()) continue;
    auto& files = FilesOf(*copy);
    std::vector<TStandardFolderKind::TMergedEntry> result;
    result.reserve(merged.size() + files.size());
    size_t a = 0, b = 0;
    while (a < merged.size() || b < files.size()) {
      if (b == files.size()) {
        result.push_back(merged[a++]);
        continue;
      }
      if (a == merged.size()) {
        result.push_back({files[b].first.get(), files[b].second});
        ++b;
        continue;
      }
      const int order = CompareNames(merged[a].file->GetFileNameCStr(), files[b].first->GetFileNameCStr());
      if (order < 0) {
        result.push_back(merged[a++]);
      } else if (order > 0) {
        result.push_back({files[b].first.get(), files[b].second});
        ++b;
      } else {
        // Equal names: the earlier copy's file (and any of its duplicates)
        // goes first; the later copy's follows only when duplicates are kept.
        const char* name = files[b].first->GetFileNameCStr();
        while (a < merged.size() && CompareNames(merged[a].file->GetFileNameCStr(), name) == 0)
          result.push_back(merged[a++]);
        if (kind.keepDuplicates) result.push_back({files[b].first.get(), files[b].second});
        ++b;
      }
    }
    merged.swap(result);
  }
  return merged;
}

// Looks a name up in the merged list; null when absent.
const TStandardFolderKind::TMergedEntry* FindMerged(TStandardFolderKind& kind, const char* name) {
  auto& merged = MergedFiles(kind);
  auto it = std::lower_bound(merged.begin(), merged.end(), name, [](const auto& entry, const char* n) {
    return CompareNames(entry.file->GetFileNameCStr(), n) < 0;
  });
  if (it == merged.end() || CompareNames(it->file->GetFileNameCStr(), name) != 0) return nullptr;
  return &*it;
}

bool TryFileIn(const TFolderIdentifier& folder, const char* name, bool followShortcuts, TFileIdentifier& out) {
  TFileIdentifier file(folder, name);
  if (!file.IsValid() || !FileUsable(file, followShortcuts)) return false;
  out.Assign(file);
  return true;
}

void SearchSlot(TStandardFolderKind& kind, const char* name, TFileIdentifier& out, int attempt) {
  auto& list = SearchList(kind);
  if (kind.slot == 11 && !list.empty()) {
    if (TryFileIn(list.front()->folder, name, kind.followShortcuts, out)) return;
    if (TryFileIn(list.back()->folder, name, kind.followShortcuts, out)) return;
  }
  if (kind.searchAll || kind.mergedFiles) {
    const auto* entry = FindMerged(kind, name);
    if (!entry) return;
    if (!entry->file->Exists()) {
      // The file went away since the list was made: look again once.
      ResetSlot(kind);
      if (attempt == 0) SearchSlot(kind, name, out, 1);
      return;
    }
    out.Assign(*entry->file);
    return;
  }
  bool missingFolder = false;
  for (TStandardFolderCopy* copy : ExistingCopies(kind)) {
    if (!copy->folder.ExistsOnDisk()) {
      missingFolder = true;
      continue;
    }
    if (TryFileIn(copy->folder, name, kind.followShortcuts, out)) break;
  }
  if (missingFolder) ResetSlot(kind);
}

std::string Joined(const char* base, const char* suffix) {
  return std::string(base ? base : "") + (suffix ? suffix : "");
}

bool EnsureUserCopy(TStandardFolderKind& kind) {
  auto& list = SearchList(kind);
  if (list.empty()) return false;
  TStandardFolderCopy& user = *list.front();
  if (!user.folder.ExistsOnDisk()) {
    TXString path;
    user.folder.GetFullPath(path);
    TFolderIdentifier maker(user.folder);
    maker.CreatePath(path);
    user.exists = 1;
    ResetSlot(kind);
  }
  return true;
}

// The user copy's folder after EnsureUserCopy (the list may have been rebuilt).
const TFolderIdentifier* UserCopyFolder(TStandardFolderKind& kind, bool create) {
  if (create) {
    if (!EnsureUserCopy(kind)) return nullptr;
  }
  auto& list = SearchList(kind);
  return list.empty() ? nullptr : &list.front()->folder;
}

}  // namespace

const TStandardFolderSlotRow* GetStandardFolderSlotTable() { return kSlotTable; }

short MapFolderKind(short kind) {
  switch (kind) {
    case 0: return 0;
    case 2: return 2;
    case 3: return 3;
    case 4: return 1;
    case 11: return IsMetricMeasurementSystem() ? 48 : 10;
    case 13: return 12;
    case 14: return 13;
    case 15: return 11;
    case 16: return 10;
    case 17: return 48;
    case 18: return 50;
    case 20: return 53;
    case 21: return 54;
    case 22: return 55;
    case 23: return 58;
    case 24: return 60;
    case 68: return 68;
    case 69: return 69;
    case 133: return 49;
    case 134: return 51;
    case 135: return 56;
    case 136: return 57;
    case 137: return 59;
    case 138: return 63;
    case 140: return 65;
    case 141: return 66;
    case 142: return 67;
    default: break;
  }
  if (kind >= 5 && kind <= 10) return short(kind - 1);
  if (kind >= 100 && kind <= 117) return short(kind - 86);
  if (kind >= 118 && kind <= 132) return short(kind - 85);
  if (kind >= 143 && kind <= 166) return short(kind - 73);
  return -1;
}

TStandardFolderHooks& StandardFolderHooks() {
  static TStandardFolderHooks hooks{[](TUserFolderSettings&) { return false; }, [] {}, [] {}};
  return hooks;
}

void GetStandardFolderName(short slot, TXString& out) {
  out.Clear();
  if (slot < 0 || slot >= kStandardFolderSlotCount) return;
  short item = slot;
  if (slot == 68) item = 6;
  else if (slot == 69) item = 7;
  else if (slot == 64) item = 0;
  if (item == 0) return;
  GetIndexedString(out, kStandardFolderNamesList, item);
  if (!IsDoubleByteSystem()) out.ConvertMacToWindows();
}

bool CreateStandardFolderTree(const TFolderIdentifier& root, const TFolderIdentifier& settingsFolder) {
  std::array<std::unique_ptr<TFolderIdentifier>, kStandardFolderSlotCount> folders;
  folders[0] = std::make_unique<TFolderIdentifier>(root);
  bool failed = false;
  for (const TStandardFolderSlotRow* row = kSlotTable; row->slot != 0; ++row) {
    const TFolderIdentifier* parent = folders[size_t(row->parent)].get();
    if (!parent) continue;
    auto folder = std::make_unique<TFolderIdentifier>();
    if (row->slot == 11 && settingsFolder.IsValid()) folder->Assign(settingsFolder);
    else ChildFolder(*parent, row->slot, *folder);
    if (!row->noCreate && !failed && !folder->ExistsOnDisk()) {
      TXString path;
      folder->GetFullPath(path);
      TFolderIdentifier maker(*folder);
      if (path.IsEmpty() || !maker.CreatePath(path)) failed = true;
    }
    folders[size_t(row->slot)] = std::move(folder);
  }
  return !failed;
}

void InitStandardFolders() {
  TStandardFolderTable& table = Table();
  table.initialised = 0;
  TUserFolderSettings settings;
  auto& hooks = StandardFolderHooks();
  if (!hooks.loadUserFolderSettings || !hooks.loadUserFolderSettings(settings)) {
    if (hooks.quitApplication) hooks.quitApplication();
    return;
  }
  if (!settings.userDataFolder.ExistsOnDisk() && hooks.userDataFolderWasMissing) hooks.userDataFolderWasMissing();
  CreateStandardFolderTree(settings.userDataFolder, settings.settingsFolder);

  auto rootList = std::make_unique<std::vector<std::unique_ptr<TStandardFolderCopy>>>();
  auto addRoot = [&](const TFolderIdentifier& folder) {
    auto copy = std::make_unique<TStandardFolderCopy>();
    copy->folder.Assign(folder);
    copy->exists = folder.ExistsOnDisk() ? 1 : 0;
    rootList->push_back(std::move(copy));
  };
  addRoot(settings.userDataFolder);
  for (const TFolderIdentifier& workgroup : settings.workgroupFolders) addRoot(workgroup);
  TFolderIdentifier application;
  SetFolderToApplicationFolder(application);
  if (!application.IsValid()) {
    char path[kApplicationPathBufferSize];
    GetApplicationFolderPath(path);
    application.SetPath(path);
  }
  const int32_t applicationIndex = int32_t(rootList->size());
  addRoot(application);

  for (TStandardFolderKind& kind : table.kinds) kind = TStandardFolderKind();
  table.settingsFolder.Assign(settings.settingsFolder);
  table.kinds[0].slot = 0;
  table.kinds[0].searchList = std::move(rootList);
  table.kinds[0].applicationIndex = applicationIndex;
  table.kinds[0].ready = 1;
  for (const TStandardFolderSlotRow* row = kSlotTable; row->slot != 0; ++row) {
    TStandardFolderKind& kind = table.kinds[size_t(row->slot)];
    kind.slot = row->slot;
    kind.parent = &table.kinds[size_t(row->parent)];
    kind.searchAll = uint8_t(row->searchAll);
    kind.followShortcuts = uint8_t(row->followShortcuts);
    kind.keepDuplicates = uint8_t(row->keepDuplicates);
    kind.ready = 1;
  }
  table.initialised = 1;
}

void DisposeStandardFolders() {
  TStandardFolderTable& table = Table();
  table.initialised = 0;
  // Children first, so that no list outlives the copies it points into.
  for (TStandardFolderKind& kind : table.kinds) {
    kind.mergedFiles.reset();
    kind.existingCopies.reset();
  }
  for (TStandardFolderKind& kind : table.kinds) kind = TStandardFolderKind();
  table.settingsFolder.Clear();
}

bool StandardFoldersInitialised() { return Table().initialised != 0; }

TStandardFolderKind* GetStandardFolderKindOfSlot(short slot) {
  if (!Table().initialised || slot < 0 || slot >= kStandardFolderSlotCount) return nullptr;
  TStandardFolderKind& kind = Table().kinds[size_t(slot)];
  return kind.ready ? &kind : nullptr;
}

bool FindStandardFile(short kind, const char* name, TFileIdentifier& out) {
  out.Clear();
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry) return false;
  if (name && *name) SearchSlot(*entry, name, out, 0);
  return true;
}

bool FindStandardFileByPrefix(short kind, const char* prefix, TFileIdentifier& out) {
  out.Clear();
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry || !prefix) return false;
  const size_t n = std::strlen(prefix);
  for (const auto& merged : MergedFiles(*entry)) {
    if (strncasecmp(merged.file->GetFileNameCStr(), prefix, n) == 0) {
      out.Assign(*merged.file);
      return true;
    }
  }
  return false;
}

bool FindStandardFileWithExtensions(short kind, const char* baseName, const char* const* extensions, int count,
                                    TFileIdentifier& out) {
  out.Clear();
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry || !baseName || !extensions) return false;
  for (int i = 0; i < count; ++i) {
    const char* ext = extensions[i];
    if (!ext) continue;
    if (*ext == '.') ++ext;
    if (!*ext) continue;
    const std::string name = std::string(baseName) + "." + ext;
    TFileIdentifier found;
    FindStandardFile(kind, name.c_str(), found);
    if (found.IsValid() && found.Exists()) {
      out.Assign(found);
      return true;
    }
  }
  return false;
}

bool GetUserStandardFile(short kind, const char* name, TFileIdentifier& out) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry) return false;
  const TFolderIdentifier* folder = UserCopyFolder(*entry, true);
  if (!folder) return false;
  out.SetFolderAndName(*folder, name ? name : "");
  return true;
}

bool GetUserStandardFile(short kind, const char* base, const char* suffix, TFileIdentifier& out) {
  return GetUserStandardFile(kind, Joined(base, suffix).c_str(), out);
}

bool FindStandardFileOrUserFile(short kind, const char* name, TFileIdentifier& out) {
  if (FindStandardFile(kind, name, out) && out.IsValid() && out.Exists()) return true;
  return GetUserStandardFile(kind, name, out);
}

bool FindStandardFileOrUserFile(short kind, const char* base, const char* suffix, TFileIdentifier& out) {
  return FindStandardFileOrUserFile(kind, Joined(base, suffix).c_str(), out);
}

bool FindApplicationStandardFile(short kind, const char* name, TFileIdentifier& out) {
  TFolderIdentifier folder;
  if (!GetApplicationStandardFolder(kind, folder) || !name) return false;
  TFileIdentifier file(folder, name);
  if (!file.Exists()) return false;
  out.Assign(file);
  return true;
}

bool GetUserStandardFolder(short kind, TFolderIdentifier& out, bool create) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry) return false;
  const TFolderIdentifier* folder = UserCopyFolder(*entry, create);
  if (!folder) return false;
  out.Assign(*folder);
  return true;
}

bool GetUserRootFolder(TFolderIdentifier& out) { return GetUserStandardFolder(0, out, true); }

bool GetApplicationStandardFolder(short kind, TFolderIdentifier& out) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry) return false;
  auto& list = SearchList(*entry);
  const int32_t index = entry->applicationIndex;
  if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]->folder.ExistsOnDisk()) return false;
  out.Assign(list[size_t(index)]->folder);
  return true;
}

bool GetStandardFolder(short kind, TFolderIdentifier& out, bool create) {
  if (kind == 1 || kind == -1) return SetFolderToApplicationFolder(out) && out.IsValid();
  if (kind == 12 || kind == -12) return GetUserRootFolder(out);
  if (kind < 0) return GetUserStandardFolder(short(-kind), out, create);
  return GetApplicationStandardFolder(kind, out);
}

bool FindStandardFolderContaining(short kind, const TFileIdentifier& file, TFolderIdentifier& out) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry) return false;
  auto& list = SearchList(*entry);
  const std::string path = FilePath(file);
  for (size_t i = list.size(); i-- > 0;) {
    TStandardFolderCopy& copy = *list[i];
    if (!copy.folder.ExistsOnDisk()) continue;
    for (const auto& f : FilesOf(copy)) {
      if (CompareNames(f.first->GetFileNameCStr(), file.GetFileNameCStr()) == 0 && FilePath(*f.first) == path) {
        out.Assign(copy.folder);
        return true;
      }
    }
  }
  return false;
}

int32_t CountStandardFiles(short kind) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  return entry ? int32_t(MergedFiles(*entry).size()) : 0;
}

namespace {

short WalkResult(short result) {
  if (result == 0 || result == 4) return -1;
  if (result >= 1 && result <= 3) return result;
  return 2;
}

}  // namespace

short ForEachStandardFile(TForEachFileProc callback, short kind, void* userData) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry || !callback) return 4;
  // A copy of the list: the callback may reset the kind.
  std::vector<std::pair<TFileIdentifier, OSType>> files;
  for (const auto& merged : MergedFiles(*entry)) files.emplace_back(*merged.file, merged.type);
  bool skipped = false;
  short result = 4;
  for (const auto& [file, type] : files) {
    if (!file.Exists()) {
      skipped = true;
      continue;
    }
    const short stop = WalkResult(callback(file, type, userData));
    if (stop >= 0) {
      result = stop;
      break;
    }
  }
  if (skipped) ResetSlot(*entry);
  return result;
}

short ForEachStandardFolder(TForEachFolderProc callback, short kind, void* userData) {
  TStandardFolderKind* entry = KindOfPublicKind(kind);
  if (!entry || !callback) return 4;
  std::vector<TFolderIdentifier> folders;
  for (TStandardFolderCopy* copy : ExistingCopies(*entry)) folders.push_back(copy->folder);
  bool skipped = false;
  short result = 4;
  for (const TFolderIdentifier& folder : folders) {
    if (!folder.ExistsOnDisk()) {
      skipped = true;
      continue;
    }
    const short stop = WalkResult(callback(folder, userData));
    if (stop >= 0) {
      result = stop;
      break;
    }
  }
  if (skipped) ResetSlot(*entry);
  return result;
}

void ResetStandardFolderKind(short kind) {
  if (TStandardFolderKind* entry = KindOfPublicKind(kind)) ResetSlot(*entry);
}

bool FindFileInRootFolders(const char* relativePath, TFileIdentifier& out) {
  TStandardFolderTable& table = Table();
  if (table.initialised && relativePath && table.kinds[0].searchList) {
    for (const auto& copy : *table.kinds[0].searchList) {
      if (!copy->folder.ExistsOnDisk()) continue;
      std::string path = FolderPath(copy->folder);
      const char* rel = relativePath;
      if (!path.empty() && path.back() == '/' && *rel == '/') ++rel;
      else if ((path.empty() || path.back() != '/') && *rel != '/') path += '/';
      path += rel;
      TFileIdentifier file;
      if (!file.SetFullPath(path.c_str(), true)) continue;
      if (file.Exists()) {
        out.Assign(file);
        return true;
      }
    }
  }
  out.Clear();
  return false;
}

namespace {

bool ApplicationChild(short item, TFolderIdentifier& folder) {
  TFolderIdentifier application;
  if (!SetFolderToApplicationFolder(application) || !application.IsValid()) return false;
  TXString name;
  GetIndexedString(name, kStandardFolderNamesList, item);
  if (!IsDoubleByteSystem()) name.ConvertMacToWindows();
  bool wasShortcut = false;
  return folder.SetToChildResolvingShortcut(application, name.fText, wasShortcut);
}

}  // namespace

bool GetApplicationFolderOfSlot8(TFolderIdentifier& folder) { return ApplicationChild(8, folder); }
bool GetApplicationFolderOfSlot50(TFolderIdentifier& folder) { return ApplicationChild(50, folder); }
