#include "foundation/files/FileTypeTable.h"

namespace {

const TFileTypeEntry kEntries[kFileTypeCount] = {
    {"All Kelvane CAD files", "pnx", "*.pnx;*.dlt;*.sta"},
    {"Planora files", "pnx", "*.pnx;*.dlt"},
    {"Stationary files", "sta", "*.sta"},
    {"Test files", "txt", "*.txt"},
    {"All files", "", "*.*"},
};

}  // namespace

const TFileTypeEntry& FileTypeEntry(int index) {
  return kEntries[index < 0 || index >= kFileTypeCount ? kFileTypeCount - 1 : index];
}

std::string FileTypeDialogFilter(int index) {
  const TFileTypeEntry& entry = FileTypeEntry(index);
  std::string patterns;
  std::string filter = entry.filter;
  size_t start = 0;
  while (start <= filter.size()) {
    const size_t semicolon = filter.find(';', start);
    std::string pattern = filter.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
    if (pattern == "*.*") pattern = "*";
    if (!pattern.empty()) patterns += (patterns.empty() ? "" : " ") + pattern;
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return std::string(entry.description) + " (" + patterns + ")";
}
