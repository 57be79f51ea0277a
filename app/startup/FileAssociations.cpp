#include "app/startup/FileAssociations.h"

#include "app/startup/ShellAPI.h"
#include "app/startup/UserSettings.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/SystemWrappers.h"
#include "foundation/platform/UserLog.h"
#include "host/system/DesktopEntries.h"
#include "host/system/RegistryKey.h"
#include "host/system/TextEncoding.h"

#include <cerrno>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace {

constexpr const char* kDesktopName = "planora";
constexpr const char* kDesktopFile = "planora.desktop";
constexpr const char* kIconName = "planora";

const TAssociationKind kKinds[kAssociationKindCount] = {
    {96, "Planora.Document", 1, "application/x-planora-document", "Planora document"},
    {214, "Planora.LegacyDocument", 1, "application/x-planora-legacy-document", "Planora document of an older version"},
    {114, "Planora.Template", 2, "application/x-planora-template", "Planora template"},
    {233, "Planora.EncryptedPS", 1, "application/x-planora-enciphered-script", "Planora enciphered script"},
};

bool gErrorShown = false;

std::string ListText(short list, short item) {
  TXString text;
  GetIndexedString(text, list, item);
  text.ConvertMacToWindows();
  return std::string(text.fText, text.GetLength());
}

std::vector<hostdesk::TDocumentType> DocumentTypes() {
  std::vector<hostdesk::TDocumentType> types;
  for (const TAssociationKind& kind : kKinds) {
    const std::string ext = AssociationExtension(kind);
    if (ext.empty()) continue;
    types.push_back({kind.mimeType, kind.comment, "*." + Windows1252ToUtf8(ext)});
  }
  return types;
}

std::string ProgramPath() { return GetApplicationExecutablePath(); }

void ShowRegistrationError(int error) {
  if (gErrorShown) return;
  gErrorShown = true;
  std::string text = ListText(7500, 155);
  if (error == EACCES || error == EPERM || error == EROFS) {
    text += ListText(7500, 156);
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%d", error);
    text += number;
  }
  TXString message(text.c_str());
  message.ConvertWindowsToMac();
  AlertCritical(message, "");
}

// The question of dialog 4149, preset with the stored repair flag.
TAssociationAnswer AskWithDialog(bool repairPreset) {
  TAssociationAnswer answer;
  answer.repair = repairPreset;
  AskFileAssociations(&answer.repair, &answer.dontAskAgain);
  return answer;
}

bool OpenProgramKey(hostreg::TRegistryKey& key) {
  InstallProgramRegistry();
  key.SetProductKey(RegistryProductKeyName().c_str());
  return key.OpenExistingKey(hostreg::TRoot::kCurrentUser, "");
}

}  // namespace

bool gAskFileAssociationsAnyway = false;
std::function<TAssociationAnswer(bool)> gFileAssociationQuestionHook = AskWithDialog;

const TAssociationKind& AssociationKind(int index) {
  return kKinds[index < 0 || index >= kAssociationKindCount ? 0 : index];
}

std::string AssociationExtension(const TAssociationKind& kind) { return ListText(7500, kind.extensionItem); }

std::string GetOpenCommand() { return hostdesk::ExecLine(ProgramPath()); }

std::string GetDefaultIconValue(int /*iconIndex*/) {
  // The desktop shows one icon per program; the kinds' own icons come with
  // the icon theme.
  return kIconName;
}

void CheckFileAssociation(const TAssociationKind& kind, bool& found, bool& correct) {
  found = false;
  correct = false;
  const std::string application = hostdesk::DefaultApplication(kind.mimeType);
  if (application.empty()) return;
  found = true;
  if (strcasecmp(application.c_str(), kDesktopFile) != 0) return;
  const std::string exec = hostdesk::DesktopEntryValue(kDesktopName, "Exec");
  if (strcasecmp(exec.c_str(), GetOpenCommand().c_str()) != 0) return;
  const std::string mimeTypes = hostdesk::DesktopEntryValue(kDesktopName, "MimeType");
  if (mimeTypes.find(std::string(kind.mimeType) + ";") == std::string::npos) return;
  const std::string icon = hostdesk::DesktopEntryValue(kDesktopName, "Icon");
  if (strcasecmp(icon.c_str(), GetDefaultIconValue(kind.iconIndex).c_str()) != 0) return;
  const std::string ext = AssociationExtension(kind);
  if (ext.empty() || !hostdesk::MimePackageHasType(kDesktopName, {kind.mimeType, kind.comment, "*." + ext})) return;
  correct = true;
}

bool RegisterFileAssociation(const TAssociationKind& kind) {
  const std::vector<hostdesk::TDocumentType> types = DocumentTypes();
  errno = 0;
  bool ok = hostdesk::WriteMimePackage(kDesktopName, types) &&
            hostdesk::WriteDesktopEntry(kDesktopName, "Planora", ProgramPath(), kIconName, types) &&
            hostdesk::SetDefaultApplication(kind.mimeType, kDesktopFile);
  if (!ok) {
    const int error = errno != 0 ? errno : EINVAL;
    LogMessage(1, "The document type %s could not be registered (error %d)", kind.mimeType, error);
    ShowRegistrationError(error);
  }
  return ok;
}

void ReadAssociationSettings(bool& askSuppressed, bool& repair) {
  askSuppressed = false;
  repair = true;
  hostreg::TRegistryKey key;
  if (!OpenProgramKey(key)) return;
  uint32_t value = 0;
  if (key.GetDWordValueById(551, &value, 1)) repair = value != 0;
  if (key.GetDWordValueById(552, &value, 1)) askSuppressed = value == 0;
}

void WriteAssociationSettings(bool askSuppressed, bool repair) {
  hostreg::TRegistryKey key;
  if (!OpenProgramKey(key)) return;
  key.SetDWordValueById(551, repair ? 1 : 0);
  key.SetDWordValueById(552, askSuppressed ? 0 : 1);
}

void CheckFileAssociations() {
  bool allCorrect = true;
  bool registered = false;
  for (const TAssociationKind& kind : kKinds) {
    bool found = false, correct = false;
    CheckFileAssociation(kind, found, correct);
    if (!found) {
      RegisterFileAssociation(kind);
      registered = true;
      continue;
    }
    if (!correct) allCorrect = false;
  }
  if (!allCorrect) {
    bool askSuppressed = false, repair = true;
    ReadAssociationSettings(askSuppressed, repair);
    if (askSuppressed && gAskFileAssociationsAnyway) askSuppressed = false;
    if (!askSuppressed && gFileAssociationQuestionHook) {
      const TAssociationAnswer answer = gFileAssociationQuestionHook(repair);
      repair = answer.repair;
      WriteAssociationSettings(answer.dontAskAgain, repair);
    }
    if (repair) {
      for (const TAssociationKind& kind : kKinds) RegisterFileAssociation(kind);
      registered = true;
    }
  }
  if (registered) hostdesk::RefreshDesktopDatabases();
}

void ResetFileAssociationErrorForTesting() { gErrorShown = false; }
