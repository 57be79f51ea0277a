// Saved settings: small per-user choices remembered between runs (tool and
// dialog options, answers to alerts the user asked not to see again, values
// that scripts and plug-ins keep), held in three XML documents from start-up
// to shut-down:
//
//   0 "SavedSettings.xml"        root "SavedSettings"
//   1 "SavedSettingsUser.xml"    root "SavedSettingsUser"   (any other selector)
//   2 "SavedSettingsDialog.xml"  root "SavedSettingsDialog"
//
// A value lives below the root at "<category path>/<name>"; the category is a
// "/"-separated path of element names. Reading never makes elements.
//
// This is the manager's least form: its documents, loading and writing them
// in the settings folder, and the text and real accessors.
#pragma once

#include "foundation/strings/TXString.h"

#include <memory>
#include <string>

class TXMLSettingsFile;

class CXMLSettingsManager {
 public:
  static CXMLSettingsManager* Instance();
  virtual ~CXMLSettingsManager();

  // Makes the documents that are missing, each empty with its root.
  void CreateDocuments();
  void DeleteDocuments();
  // The document of a selector (0 general, 2 dialog answers, else user); null
  // when not made.
  TXMLSettingsFile* Document(int selector) const;

  // Reads the file of a selector (a POSIX path); false when it was refused.
  bool LoadDocument(int selector, const std::string& path);
  // Writes the three documents into the folder, which is made (0700) when
  // missing; a document that cannot be written is logged. False when any
  // write failed or the folder cannot be made.
  bool WriteDocuments(const std::string& folder);

  static const char* FileName(int selector);
  static const char* RootName(int selector);

 private:
  std::unique_ptr<TXMLSettingsFile> fGeneral, fUser, fDialog;
};

void SetSavedSettingText(const TXString& category, const TXString& name, const TXString& value, int selector);
bool GetSavedSettingText(const TXString& category, const TXString& name, TXString& out, int selector);
void SaveSettingReal(const TXString& category, const TXString& name, double value, int selector);
bool LoadSettingReal(const TXString& category, const TXString& name, double* out, int selector);
