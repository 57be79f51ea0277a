// The file types of the open and save dialogs: a description, the default
// extension and the filter patterns of each, in the order the dialogs list them.
#pragma once

#include <string>

struct TFileTypeEntry {
  const char* description;
  const char* defaultExtension;  // empty for any file
  const char* filter;            // patterns separated by ";"
};

constexpr int kFileTypeCount = 5;
const TFileTypeEntry& FileTypeEntry(int index);

// The dialog filter of an entry: "description (pattern pattern ...)", with
// "*.*" shown as "*" (any file name on this system).
std::string FileTypeDialogFilter(int index);
