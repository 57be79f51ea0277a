#include "settings/saved/SavedSettings.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/UserLog.h"
#include "host/system/FileSystem.h"
#include "settings/xml/XMLSettingsFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

int Slot(int selector) { return selector == 0 ? 0 : selector == 2 ? 2 : 1; }

TFileIdentifier FileAt(const std::string& path) {
  TFileIdentifier file;
  file.SetFullPath(hostfs::FromSystemPath(path).c_str(), false);
  return file;
}

}  // namespace

CXMLSettingsManager* CXMLSettingsManager::Instance() {
  static CXMLSettingsManager manager;
  return &manager;
}

CXMLSettingsManager::~CXMLSettingsManager() = default;

const char* CXMLSettingsManager::FileName(int selector) {
  static const char* const kNames[3] = {"SavedSettings.xml", "SavedSettingsUser.xml", "SavedSettingsDialog.xml"};
  return kNames[Slot(selector)];
}

const char* CXMLSettingsManager::RootName(int selector) {
  static const char* const kRoots[3] = {"SavedSettings", "SavedSettingsUser", "SavedSettingsDialog"};
  return kRoots[Slot(selector)];
}

void CXMLSettingsManager::CreateDocuments() {
  std::unique_ptr<TXMLSettingsFile>* slots[3] = {&fGeneral, &fUser, &fDialog};
  for (int i = 0; i < 3; ++i) {
    if (*slots[i]) continue;
    slots[i]->reset(new TXMLSettingsFile);
    (*slots[i])->NewDocument(RootName(i == 1 ? 1 : i));
  }
}

void CXMLSettingsManager::DeleteDocuments() {
  fGeneral.reset();
  fUser.reset();
  fDialog.reset();
}

TXMLSettingsFile* CXMLSettingsManager::Document(int selector) const {
  switch (Slot(selector)) {
    case 0: return fGeneral.get();
    case 2: return fDialog.get();
    default: return fUser.get();
  }
}

bool CXMLSettingsManager::LoadDocument(int selector, const std::string& path) {
  TXMLSettingsFile* document = Document(selector);
  if (!document) return false;
  return document->ReadFile(FileAt(path), RootName(selector));
}

bool CXMLSettingsManager::WriteDocuments(const std::string& folder) {
  if (!fGeneral && !fUser && !fDialog) return true;  // nothing was made, nothing to write
  if (folder.empty()) {
    LogMessage(1, "The saved settings could not be written: there is no settings folder");
    return false;
  }
  // The session's settings are never dropped for a missing folder: it is
  // made, private to the user.
  if (!hostfs::MakePrivateFolders(folder)) {
    LogMessage(1, "The saved settings could not be written: the folder %s could not be made (%s)", folder.c_str(),
               std::strerror(errno));
    return false;
  }
  bool ok = true;
  for (int selector : {0, 1, 2}) {
    TXMLSettingsFile* document = Document(selector);
    if (!document) continue;
    const std::string path = folder + "/" + FileName(selector);
    if (!document->WriteFile(FileAt(path))) {
      LogMessage(1, "The saved settings could not be written to %s: %s", path.c_str(), document->LastError().fText);
      ok = false;
    }
  }
  return ok;
}

void SetSavedSettingText(const TXString& category, const TXString& name, const TXString& value, int selector) {
  if (TXMLSettingsFile* document = CXMLSettingsManager::Instance()->Document(selector))
    document->SetValue(category, name, value);
}

bool GetSavedSettingText(const TXString& category, const TXString& name, TXString& out, int selector) {
  TXMLSettingsFile* document = CXMLSettingsManager::Instance()->Document(selector);
  return document && document->GetValue(category, name, out);
}

void SaveSettingReal(const TXString& category, const TXString& name, double value, int selector) {
  SetSavedSettingText(category, name, TXMLSettingsFile::RealToText(value), selector);
}

bool LoadSettingReal(const TXString& category, const TXString& name, double* out, int selector) {
  TXString text;
  if (!out || !GetSavedSettingText(category, name, text, selector)) return false;
  *out = TXMLSettingsFile::TextToReal(text);
  return true;
}
