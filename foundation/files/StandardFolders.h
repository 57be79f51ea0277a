// The standard folder tree: the program's own data folders, each present in
// several copies (the user's, one under each workgroup folder, the
// application's), searched in that order.
//
// Public folder kinds (16-bit numbers used by menus, plug-ins and scripts) map
// onto 94 table slots; each slot knows its parent slot and four flags. The
// search list of a slot, the files of each copy and the merged file list of a
// slot are built on first use and dropped by ResetStandardFolderKind (which
// also happens by itself when a listed file or folder has disappeared).
//
// On this system the user's copy of the root is $XDG_DATA_HOME/Planora and the
// user's copy of the settings folder (kind 15) is $XDG_CONFIG_HOME/Planora;
// both come from the user-folder settings that the application shell hands
// over through StandardFolderHooks(). Shortcuts are symbolic links.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

constexpr int kStandardFolderSlotCount = 94;
// The string list of the folder names (item = slot).
constexpr short kStandardFolderNamesList = 210;

// Public kinds that callers use by name.
enum : short {
  kStandardFolderRoot = 0,
  kStandardFolderApplication = 1,  // only through GetStandardFolder
  kStandardFolderPlugins = 2,
  kStandardFolderTemplates = 7,
  kStandardFolderUnits = 11,       // follows the locale's measurement system
  kStandardFolderUserRoot = 12,    // only through GetStandardFolder
  kStandardFolderSettings = 15,
};

// One row of the slot table: slot, parent slot and the four flags.
struct TStandardFolderSlotRow {
  int16_t slot;
  int16_t parent;
  int16_t searchAll;        // searches use the merged list of all copies, nested folders included
  int16_t followShortcuts;  // files and folders may be links; dangling ones are ignored
  int16_t noCreate;         // not made by CreateStandardFolderTree
  int16_t keepDuplicates;   // the merged list keeps files of the same name from several copies
};

// The slot table, ended by a row whose slot is 0.
const TStandardFolderSlotRow* GetStandardFolderSlotTable();
// The slot of a public kind, -1 for none.
short MapFolderKind(short kind);

// What the application shell tells the standard folders about the user.
struct TUserFolderSettings {
  TFolderIdentifier userDataFolder;              // the root's user copy
  TFolderIdentifier settingsFolder;              // the user copy of kind 15; invalid: the usual child of the root
  std::vector<TFolderIdentifier> workgroupFolders;  // in the user's order
};

struct TStandardFolderHooks {
  // Fills the settings; false when they cannot be had (the program then
  // quits). Default: false.
  std::function<bool(TUserFolderSettings&)> loadUserFolderSettings;
  // Ends the program at once. Default: nothing.
  std::function<void()> quitApplication;
  // Told when the user's data folder did not exist when the table was built.
  std::function<void()> userDataFolderWasMissing;
};
TStandardFolderHooks& StandardFolderHooks();

class TStandardFolderKind;

// One copy of a standard folder.
struct TStandardFolderCopy {
  using TFileEntry = std::pair<std::unique_ptr<TFileIdentifier>, OSType>;

  uint8_t exists = 0;  // the folder existed when the entry was made
  TFolderIdentifier folder;
  TStandardFolderKind* owner = nullptr;  // null for root copies
  std::unique_ptr<std::vector<TFileEntry>> files;  // sorted by name, case-insensitive; built on first use
  uint8_t followShortcuts = 0;
};

// The state of one slot.
class TStandardFolderKind {
 public:
  struct TMergedEntry {
    const TFileIdentifier* file;
    OSType type;
  };

  int16_t slot = 0;
  TStandardFolderKind* parent = nullptr;
  std::unique_ptr<std::vector<std::unique_ptr<TStandardFolderCopy>>> searchList;
  std::unique_ptr<std::vector<TStandardFolderCopy*>> existingCopies;
  std::unique_ptr<std::vector<TMergedEntry>> mergedFiles;
  uint8_t searchAll = 0;
  uint8_t followShortcuts = 0;
  uint8_t keepDuplicates = 0;
  int32_t applicationIndex = -1;
  uint8_t ready = 0;
};

// Builds the table: obtains the user-folder settings, makes the user's tree
// and the root search list. Called once at start-up; again it rebuilds.
void InitStandardFolders();
// Drops the whole table (shut-down, tests).
void DisposeStandardFolders();
bool StandardFoldersInitialised();

// Makes the folders of every slot without noCreate under root (the settings
// folder at settingsFolder when that is valid). True when nothing failed;
// after a failure the remaining rows are still visited but not created.
bool CreateStandardFolderTree(const TFolderIdentifier& root, const TFolderIdentifier& settingsFolder);

bool FindStandardFile(short kind, const char* name, TFileIdentifier& out);
bool FindStandardFileByPrefix(short kind, const char* prefix, TFileIdentifier& out);
bool FindStandardFileWithExtensions(short kind, const char* baseName, const char* const* extensions, int count,
                                    TFileIdentifier& out);
bool FindStandardFileOrUserFile(short kind, const char* name, TFileIdentifier& out);
bool FindStandardFileOrUserFile(short kind, const char* base, const char* suffix, TFileIdentifier& out);
bool GetUserStandardFile(short kind, const char* name, TFileIdentifier& out);
bool GetUserStandardFile(short kind, const char* base, const char* suffix, TFileIdentifier& out);
bool FindApplicationStandardFile(short kind, const char* name, TFileIdentifier& out);
bool GetUserStandardFolder(short kind, TFolderIdentifier& out, bool create);
bool GetUserRootFolder(TFolderIdentifier& out);
bool GetApplicationStandardFolder(short kind, TFolderIdentifier& out);
bool GetStandardFolder(short kind, TFolderIdentifier& out, bool create);
bool FindStandardFolderContaining(short kind, const TFileIdentifier& file, TFolderIdentifier& out);
int32_t CountStandardFiles(short kind);
// Walks with the result convention of the folder walks: 0 and 4 go on, 1 to
// 3 end the walk and are answered, above 4 ends it with 2; 4 at the end.
short ForEachStandardFile(TForEachFileProc callback, short kind, void* userData);
short ForEachStandardFolder(TForEachFolderProc callback, short kind, void* userData);
void ResetStandardFolderKind(short kind);
bool FindFileInRootFolders(const char* relativePath, TFileIdentifier& out);
void GetStandardFolderName(short slot, TXString& out);
bool GetApplicationFolderOfSlot8(TFolderIdentifier& folder);
bool GetApplicationFolderOfSlot50(TFolderIdentifier& folder);

// The state of a slot (tests and diagnostics); null when not initialised.
TStandardFolderKind* GetStandardFolderKindOfSlot(short slot);
