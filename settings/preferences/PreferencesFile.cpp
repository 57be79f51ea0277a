#include "settings/preferences/PreferencesFile.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MacTypes.h"
#include "model/support/GeneralPreferences.h"
#include "settings/SettingsHooks.h"
#include "settings/interactive/InteractiveSettings.h"
#include "settings/preferences/GeneralPreferencesSection.h"
#include "settings/preferences/KeptSections.h"
#include "settings/preferences/PreferencesFolders.h"
#include "settings/xml/XMLSettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr short kSettingsStrings = 1001;
constexpr short kNeitherCopyLoadsText = 33;
constexpr short kUserCopyDamagedText = 34;
constexpr short kUserCopyVersionText = 36;
constexpr short kRetryTitle = 39;
constexpr short kRetryMessage = 40;
constexpr short kRetryButton = 41;
constexpr short kCancelButton = 42;
constexpr short kKeptCopyAdvice = 46;
constexpr int kSaveRetries = 3;

Handle gDefaultWallData = nullptr;

TXString ListText(short index, const char* fallback) {
  TXString text;
  if (!text.SetFromStringList(kSettingsStrings, index)) text = fallback;
  return text;
}

void SetReason(TXString* reason, const char* text) {
  if (reason) *reason = text;
}

// Finds a section with kXMLFindOnly (or makes it); releases it at the end.
struct Section {
  TInterfaceRef<IXMLFileNode> node;
  Section(TXMLSettingsFile& xml, const char* name, int16_t mode) { xml.GetNode(name, mode, node.Reset()); }
};

// Moves the user's copy aside in its own folder: the reason and the time in
// the name, so that nothing the user had is lost. Answers the new path, or
// an empty text when it could not be moved.
TXString KeepAside(const TFileIdentifier& file, const char* why) {
  TXString path;
  file.GetFullPath(path);
  std::string from(path.fText, path.GetLength());
  const size_t dot = from.rfind('.');
  const size_t slash = from.rfind('/');
  const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? from.substr(0, dot) : from;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 0; n < 100; ++n) {
    std::string to = stem + " (" + why + " " + stamp + (n ? "-" + std::to_string(n) : std::string()) + ").xml";
    if (TFileIdentifier(to.c_str()).Exists()) continue;
    if (std::rename(from.c_str(), to.c_str()) == 0) return TXString(to.c_str());
    break;
  }
  return TXString();
}

void AlertUserCopyRefused(short textIndex, const TFileIdentifier& file, const TXString& reason, const char* why) {
  const TXString kept = KeepAside(file, why);
  TXString message;
  if (!message.FormatFromStringList(kSettingsStrings, textIndex, reason.fText))
    message.Format(textIndex == kUserCopyVersionText
                       ? "Your preferences file is of another version (%s). The preferences shipped with Planora are used instead."
                       : "Your preferences file could not be read (%s). The preferences shipped with Planora are used instead.",
                   reason.fText);
  TXString advice;
  if (!kept.IsEmpty() && !advice.FormatFromStringList(kSettingsStrings, kKeptCopyAdvice, kept.fText))
    advice.Format("Your file was kept as \"%s\".", kept.fText);
  LogMessage(2, "Preferences: the user's file was refused (%s); kept as \"%s\".", reason.fText, kept.fText);
  AlertCritical(message, advice);
}

}  // namespace

Handle DefaultWallData() { return gDefaultWallData; }

void ReleaseDefaultWallData() { DisposeHandleAndClear(&gDefaultWallData); }

int16_t LoadPreferencesFile(const TFileIdentifier& file, bool reset, TXString* reason, bool* fileAtFault) {
  if (fileAtFault) *fileAtFault = true;
  TXMLSettingsFile xml;
  if (!xml.ReadFile(file, kPreferencesRoot)) {
    if (reason) *reason = xml.LastError();
    return kPreferencesFailed;
  }
  if (xml.LastReadFailed()) {
    // A damaged file reads as an empty document; say why it failed.
    if (reason) *reason = xml.LastError();
    return kPreferencesFailed;
  }
  if (!gGeneralPreferencesLoaded) {
    GeneralPreferences() = TGeneralPreferences();
    gGeneralPreferencesLoaded = true;
  }
  // (Resetting the PDF text scaling applies to double-byte systems only.)
  (void)reset;
  {
    Section general(xml, "General", kXMLFindOnly);
    if (general.node) {
      TXString text;
      if (!xml.GetNodeValue(general.node.Get(), "prefVersion", text) ||
          TXMLSettingsFile::TextToShort(text) != kCurrentPreferencesVersion) {
        if (reason) reason->Format("prefVersion %s, not %d", text.IsEmpty() ? "missing" : text.fText,
                                   int(kCurrentPreferencesVersion));
        return kPreferencesVersionRefused;
      }
      const char* key = nullptr;
      if (!ReadGeneralPreferences(GeneralPreferences(), xml, general.node.Get(), &key)) {
        if (reason) reason->Format("the value \"%s\" is missing or not allowed", key ? key : "?");
        return kPreferencesFailed;
      }
    }
  }
  {
    Section walls(xml, "Walls", kXMLFindOnly);
    if (!walls.node || !ReadWallSettings(xml, walls.node.Get())) {
      SetReason(reason, walls.node ? "the section \"Walls\" cannot be read" : "the section \"Walls\" is missing");
      return kPreferencesFailed;
    }
  }
  {
    LineWeightConversionTable();
    Section weights(xml, "LineWeightConversions", kXMLFindOnly);
    if (!weights.node || !ReadLineWeightConversions(xml, weights.node.Get())) {
      SetReason(reason, weights.node ? "the section \"LineWeightConversions\" cannot be read"
                                     : "the section \"LineWeightConversions\" is missing");
      return kPreferencesFailed;
    }
  }
  {
    Section fonts(xml, "FontMappings", kXMLCreateMissing);
    if (!fonts.node || !ReadFontMappings(xml, fonts.node.Get())) {
      SetReason(reason, "the section \"FontMappings\" cannot be read");
      return kPreferencesFailed;
    }
  }
  {
    Section interactive(xml, "Interactive", kXMLCreateMissing);
    if (!interactive.node || !ReadInteractiveSection(xml, interactive.node.Get(), reset)) {
      SetReason(reason, "the section \"Interactive\" cannot be read");
      return kPreferencesFailed;
    }
  }
  if (!gDefaultWallData) {
    Handle wall = GetResourceHandle(FourCharCode("Wall"), 128);
    Handle detached = nullptr;
    if (!wall || DetachResourceHandle(wall, &detached) != 0 || !detached) {
      if (fileAtFault) *fileAtFault = false;
      SetReason(reason, "the default wall data ('Wall' 128) is missing from the resource files");
      return kPreferencesFailed;
    }
    gDefaultWallData = detached;
    // Kept for the run; freed at exit so that the memory checkers of the
    // test programs see no leak.
    static const bool freedAtExit = std::atexit(ReleaseDefaultWallData) == 0;
    (void)freedAtExit;
  }
  return kPreferencesLoaded;
}

bool AskRetrySavePreferences(const TXString& fullPath) {
  TXString message;
  if (!message.FormatFromStringList(kSettingsStrings, kRetryMessage, fullPath.fText))
    message.Format("The preferences could not be saved to \"%s\".", fullPath.fText);
  return SettingsHooks().askQuestion(ListText(kRetryTitle, "Saving Preferences"), message,
                                     ListText(kRetryButton, "Try Again"), ListText(kCancelButton, "Cancel"));
}

bool SavePreferencesFile() {
  TXMLSettingsFile xml;
  xml.NewDocument(kPreferencesRoot);
  {
    Section general(xml, "General", kXMLCreateMissing);
    if (general.node) {
      GeneralPreferences().fVersion = kCurrentPreferencesVersion;
      WriteGeneralPreferences(GeneralPreferences(), xml, general.node.Get());
    }
  }
  {
    Section walls(xml, "Walls", kXMLCreateMissing);
    if (walls.node) WriteWallSettings(xml, walls.node.Get());
  }
  {
    Section weights(xml, "LineWeightConversions", kXMLCreateMissing);
    if (weights.node) WriteLineWeightConversions(xml, weights.node.Get());
  }
  {
    Section fonts(xml, "FontMappings", kXMLCreateMissing);
    if (fonts.node) WriteFontMappings(xml, fonts.node.Get());
  }
  {
    Section interactive(xml, "Interactive", kXMLCreateMissing);
    if (interactive.node) WriteInteractiveSection(xml, interactive.node.Get());
  }
  TFileIdentifier file;
  if (!GetUserPreferencesFile(PreferencesFileName(), file)) return false;
  bool written = xml.WriteFile(file);
  TXString path;
  file.GetFullPath(path);
  for (int attempt = 0; !written && attempt < kSaveRetries; ++attempt) {
    LogMessage(2, "Preferences: \"%s\" could not be written: %s", path.fText, xml.LastError().fText);
    if (!AskRetrySavePreferences(path)) break;
    written = xml.WriteFile(file);
  }
  return written;
}

bool ReadPreferences(bool reset) {
  const char* name = PreferencesFileName();
  TFileIdentifier user;
  if (reset) {
    if (FindUserPreferencesFile(name, user)) user.DeleteFile();
  } else if (FindUserPreferencesFile(name, user)) {
    TXString reason;
    bool fileAtFault = true;
    const int16_t result = LoadPreferencesFile(user, false, &reason, &fileAtFault);
    if (result == kPreferencesLoaded) {
      SavePreferencesFile();
      return true;
    }
    if (!fileAtFault) {
      // Not the file's fault: the shipped copy cannot load either, and the
      // user's file stays where it is.
      LogMessage(1, "Preferences: %s", reason.fText);
      AlertCritical(ListText(kNeitherCopyLoadsText, "The preferences could not be read. Planora cannot start."), "");
      return false;
    }
    AlertUserCopyRefused(result == kPreferencesVersionRefused ? kUserCopyVersionText : kUserCopyDamagedText, user,
                         reason, result == kPreferencesVersionRefused ? "other version" : "damaged");
  }
  TFileIdentifier shipped;
  if (FindShippedPreferencesFile(name, shipped)) {
    TXString reason;
    if (LoadPreferencesFile(shipped, reset, &reason) == kPreferencesLoaded) {
      SavePreferencesFile();
      return true;
    }
    LogMessage(1, "Preferences: the shipped file cannot be used: %s", reason.fText);
  }
  AlertCritical(ListText(kNeitherCopyLoadsText, "The preferences could not be read. Planora cannot start."), "");
  return false;
}
