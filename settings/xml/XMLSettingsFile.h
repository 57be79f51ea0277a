// One XML settings document: elements found by slash-separated paths below
// the root, missing ones made on writing, every value the text of an element
// (no attributes), numbers and booleans in fixed text forms.
//
// The document itself is the XML component of the component registry
// (XMLComponent.h). Without it no setting can be read or written: the
// constructor shows a critical alert and ends the program.
//
// Other parts of the program call this class by older names: Load, Save,
// GetText and SetText are the same operations as ReadFile, WriteFile,
// GetValue and SetValue.
#pragma once

#include "foundation/strings/TXString.h"
#include "settings/xml/XMLComponent.h"

#include <cstdint>

class TFileIdentifier;

enum : int16_t {
  kXMLFindOnly = 0,
  kXMLCreateMissing = 1,
  kXMLAppendLast = 2,
};

class TXMLSettingsFile {
 public:
  TXMLSettingsFile();
  ~TXMLSettingsFile();
  TXMLSettingsFile(const TXMLSettingsFile&) = delete;
  TXMLSettingsFile& operator=(const TXMLSettingsFile&) = delete;

  // --- the document ---
  // Reads the file. An unreadable or absent file gives an empty document
  // with the expected root and true; a file whose root has another name
  // (compared without regard to case) is refused with false, its document
  // staying loaded. LastReadFailed and LastError tell what happened.
  bool ReadFile(const TFileIdentifier& file, const TXString& expectedRoot);
  // Writes when something changed since the last read, new document or
  // successful write; true without writing otherwise.
  bool WriteFile(const TFileIdentifier& file);
  void NewDocument(const TXString& rootName);

  bool IsModified() const { return fModified != 0; }
  const TXString& RootName() const { return fRootName; }
  // True when the last ReadFile found a file it could not read or parse (it
  // answered an empty document), false when the file was absent or read.
  bool LastReadFailed() const { return fReadFailed; }
  // The file's absence, the parser's description with its byte offset, the
  // root element found, or the system's error of the last read or write.
  const TXString& LastError() const { return fLastError; }

  // --- elements (each out-element carries one reference: release it) ---
  bool GetNode(const TXString& path, int16_t mode, IXMLFileNode** out);
  bool GetNodeFrom(IXMLFileNode* start, const TXString& path, int16_t mode, IXMLFileNode** out);
  void SetNodeValue(IXMLFileNode* element, const TXString& path, const TXString& value);
  void AddNodeValue(IXMLFileNode* element, const TXString& path, const TXString& value);
  bool GetNodeValue(IXMLFileNode* element, const TXString& path, TXString& out);
  bool GetIndexedNodeValue(IXMLFileNode* element, const TXString& name, int32_t index, TXString& out);
  void SetValue(const TXString& sectionPath, const TXString& key, const TXString& value);
  bool GetValue(const TXString& sectionPath, const TXString& key, TXString& out);

  // --- the older names ---
  bool Load(const TFileIdentifier& file, const TXString& rootName) { return ReadFile(file, rootName); }
  bool Save(const TFileIdentifier& file) { return WriteFile(file); }
  bool GetText(const TXString& categoryPath, const TXString& name, TXString& out) {
    return GetValue(categoryPath, name, out);
  }
  void SetText(const TXString& categoryPath, const TXString& name, const TXString& value) {
    SetValue(categoryPath, name, value);
  }

  // --- value texts ---
  // Fixed notation with 15 decimals, trailing zeros and point removed.
  // Values whose integer digits alone pass 31 characters (1e31 and more in
  // magnitude) are written in exponent form with 17 significant digits,
  // which reads back to the same double.
  static TXString RealToText(double value);
  static TXString ShortToText(int16_t value);
  static TXString UShortToText(uint16_t value);
  static TXString CharToText(int8_t value);
  static TXString LongToText(int32_t value);
  static TXString BoolToText(uint8_t value);
  // Commas read as points; one finite number taking the whole text, else 0.
  static double TextToReal(const TXString& text);
  // Read as a real, truncated toward zero, the low bits kept.
  static int16_t TextToShort(const TXString& text);
  static uint16_t TextToUShort(const TXString& text);
  static int8_t TextToChar(const TXString& text);
  static int32_t TextToLong(const TXString& text);
  // "true" / "false" without regard to case; anything else false with out unchanged.
  static bool TextToBool(const TXString& text, uint8_t& out);

 private:
  IXMLFile* fFile = nullptr;
  uint8_t fModified = 0;
  TXString fRootName;
  bool fReadFailed = false;
  TXString fLastError;
};

