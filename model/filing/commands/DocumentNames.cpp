#include "model/filing/commands/DocumentNames.h"

#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/VersionNumber.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/format/NativeFormat.h"

#include <string>
#include <vector>

namespace {

constexpr short kDocumentStringsList = 1001;
constexpr unsigned kMaxDocumentNameLength = 63;
int16_t gUntitledCounter = 0;

}  // namespace

TXString UntitledWord() {
  TXString word;
  GetIndexedString(word, kDocumentStringsList, 1);
  if (word.IsEmpty()) word = "Untitled";
  return word;
}

void MakeUntitledName(TFileIdentifier& file) {
  // The counter wraps like the 16-bit counter it is, but never gives 0.
  gUntitledCounter = int16_t(gUntitledCounter + 1);
  if (gUntitledCounter <= 0) gUntitledCounter = 1;
  TXString number;
  number.AppendInteger(gUntitledCounter);
  TXString word = UntitledWord();
  const unsigned room = kMaxDocumentNameLength - number.GetLength();
  if (word.GetLength() > room) word = TXString(word.fText, room);
  TXString name = word + number;
  file.SetName(name.fText);
}

void ResetUntitledCounter() { gUntitledCounter = 0; }

void SetDocumentTitle(const TXString& name, bool set) {
  if (!set) return;
  if (TDocumentWindowRecord* w = CurrentDocumentWindow()) {
    w->fTitleSet = 1;
    FilingCommandHooks().setWindowTitle(*w, name);
  }
}

namespace {

// The product version of each format value the program knows.
struct TFormatVersion {
  int formatValue;
  const char* version;
};
constexpr TFormatVersion kFormatVersions[] = {
    {kFormatValue40, "5"},    {kFormatValue46, "6"},    {kFormatValue61, "7"},    {kFormatValue88, "8"},
    {kFormatValue101, "9"},   {kFormatValue111, "10"},  {kFormatValue122, "11"},  {kFormatValue140, "12"},
    {kFormatValue146, "2008"}, {kFormatValue147, "2009"}, {kFormatValue153, "2010"},
};
// The product version of the current format when the build names no
// marketing version of its own.
constexpr const char* kCurrentProductVersion = "2011";
constexpr size_t kMaxVersionLength = 32;
constexpr size_t kMaxVersionedStemLength = 245;

std::string PlainText(const TXString& text) {
  std::vector<char> buffer(text.GetLength() + 1, 0);
  text.CopyToCString(buffer.data());
  return buffer.data();
}

bool EqualsNoCase(const std::string& a, const char* b) { return TXString(a.c_str()).CompareNoCase(b) == 0; }

}  // namespace

bool IsUnreadableFormatValue(int formatValue) { return !IsReadableFormatValue(formatValue); }

TXString GetFormatVersionText(int formatValue) {
  std::string version = "?";
  if (formatValue == kCurrentFormatValue) {
    version = TVersionNumber_WinOnly().MarketingText();
    if (version.empty()) version = kCurrentProductVersion;
    if (version.size() > kMaxVersionLength) version.resize(kMaxVersionLength);
  } else {
    for (const TFormatVersion& row : kFormatVersions)
      if (row.formatValue == formatValue) version = row.version;
  }
  std::string text = "v" + version;
  if (IsUnreadableFormatValue(formatValue)) text += "b" + std::to_string(long(formatValue));
  return TXString(text.c_str());
}

TXString VersionedFileName(const TXString& name, int formatValue) {
  std::string text = PlainText(name);
  const size_t dot = text.rfind('.');
  if (dot != std::string::npos) {
    const std::string extension = text.substr(dot + 1);
    if (EqualsNoCase(extension, "dlt") || EqualsNoCase(extension, "pnx")) {
      text.resize(dot);
      if (text.size() > kMaxVersionedStemLength) text.resize(kMaxVersionedStemLength);
    }
  }
  // A separator the name uses already, its first character aside.
  const char* separator = "_";
  for (const char* candidate : {" ", "_", "."})
    if (text.size() > 1 && text.find(candidate, 1) != std::string::npos) {
      separator = candidate;
      break;
    }
  text += separator;
  text += PlainText(GetFormatVersionText(formatValue));
  text += formatValue >= kFormatValue146 ? ".pnx" : ".dlt";
  return TXString(text.c_str());
}

void MakeVersionedFileName(TFileIdentifier& file, int formatValue) {
  TXString name;
  file.GetNameWithExtension(name);
  file.SetName(VersionedFileName(name, formatValue).fText);
}
