// The program's list of the ten documents opened last, most recent first.
// The filing layer puts every document it opens or saves under a name at the
// front; the File menu shows the entries with shortened paths; the list is
// filled from the user settings at start-up and written back when the
// program quits.
//
// Paths are kept whole (a POSIX path is not cut at 255 characters); only the
// names shown in the menu are shortened.
#pragma once

#include "foundation/files/FileIdentifier.h"

#include <string>
#include <vector>

struct TUserSettingsRecord;

class TRecentDocumentList {
 public:
  // Display length 35, capacity 10, every entry empty.
  void Init();
  // Moves the file to the front: an entry of the same path moves up, else
  // the oldest drops out.
  void AddFile(const TFileIdentifier& file);
  bool GetPath(size_t index, std::string& out) const;
  bool IsEmpty(size_t index) const;
  // The name for the menu: the file name alone when its folder is the
  // current folder, else the shortened path; cut to the display length
  // with "..." at the end when still longer.
  bool GetDisplayName(size_t index, std::string& out) const;
  // Shortens a path to the display length: root and first folder as head,
  // then "/...", then as many trailing folders as fit with the file name.
  std::string AbbreviatePath(const std::string& path, const std::string& fileName) const;
  // Fills the entries from the record, keeping only files that exist.
  void LoadFromSettings(const TUserSettingsRecord& record);
  // Replaces the record's list by the non-empty entries, in order.
  void SaveToSettings(TUserSettingsRecord& record) const;
  // Frees the entries; a second release does nothing.
  void Release();

  size_t Capacity() const { return fPaths.size(); }
  size_t DisplayLength() const { return fDisplayLength; }
  void SetDisplayLength(size_t n) { fDisplayLength = n; }
  bool MenuUpToDate() const { return fMenuUpToDate; }
  void SetMenuUpToDate() { fMenuUpToDate = true; }
  const TFileIdentifier* File(size_t index) const { return index < fFiles.size() ? &fFiles[index] : nullptr; }

 private:
  bool fMenuUpToDate = false;
  size_t fDisplayLength = 35;
  std::vector<std::string> fPaths;
  std::vector<TFileIdentifier> fFiles;
};

TRecentDocumentList& RecentDocuments();
