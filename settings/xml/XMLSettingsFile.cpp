#include "settings/xml/XMLSettingsFile.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/UserLog.h"
#include "foundation/strings/RealText.h"
#include "settings/SettingsHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Texts of list 1001 used here: the missing component and its advice.
constexpr short kSettingsStrings = 1001;
constexpr short kNoXMLComponentText = 38;
constexpr short kNoXMLComponentAdvice = 45;

}  // namespace

TXMLSettingsFile::TXMLSettingsFile() {
  fRootName.Reserve(30);
  InstallXMLComponent();
  if (CallOptionalGlobalHook(IID_XMLFile, &fFile) != kGlobalHookFound || !fFile) {
    fFile = nullptr;
    AlertCritical(TXString(kSettingsStrings, kNoXMLComponentText), TXString(kSettingsStrings, kNoXMLComponentAdvice));
    SettingsHooks().quitApplication();
  }
}

TXMLSettingsFile::~TXMLSettingsFile() { ReleaseInterfaceRef(fFile); }

bool TXMLSettingsFile::ReadFile(const TFileIdentifier& file, const TXString& expectedRoot) {
  fModified = 0;
  fReadFailed = false;
  fLastError = "";
  if (!fFile) return false;
  TXString path;
  file.GetFullPath(path);
  if (!file.Exists()) {
    fLastError = "the file does not exist";
  } else if (fFile->ReadFile(path) != kXMLStatusOK) {
    fReadFailed = true;
    fFile->GetLastError(fLastError);
  } else {
    TInterfaceRef<IXMLFileNode> root;
    TXString name;
    if (fFile->GetRootNode(root.Reset()) != kXMLStatusOK || !root || root->GetNodeName(name) != kXMLStatusOK) {
      fLastError = "the file has no root element";
      return false;
    }
    if (name.CompareNoCase(expectedRoot.fText) != 0) {
      fLastError = "the root element is \"";
      fLastError += name;
      fLastError += "\", not \"";
      fLastError += expectedRoot;
      fLastError += "\"";
      return false;
    }
    fRootName = name;
    return true;
  }
  // Absent or unreadable: an empty, usable document.
  if (fFile->CreateNew(expectedRoot) != kXMLStatusOK) return false;
  fRootName = expectedRoot;
  return true;
}

bool TXMLSettingsFile::WriteFile(const TFileIdentifier& file) {
  if (!fModified) return true;
  if (!fFile) return false;
  TXString path;
  file.GetFullPath(path);
  if (fFile->WriteFile(path, 0) != kXMLStatusOK) {
    fFile->GetLastError(fLastError);
    return false;
  }
  fModified = 0;
  return true;
}

void TXMLSettingsFile::NewDocument(const TXString& rootName) {
  fModified = 0;
  if (fFile && fFile->CreateNew(rootName) == kXMLStatusOK) fRootName = rootName;
}

bool TXMLSettingsFile::GetNode(const TXString& path, int16_t mode, IXMLFileNode** out) {
  if (!fFile) return false;
  IXMLFileNode* root = nullptr;
  if (fFile->GetRootNode(&root) != kXMLStatusOK || !root) return false;
  const bool ok = GetNodeFrom(root, path, mode, out);
  ReleaseInterfaceRef(root);
  return ok;
}

bool TXMLSettingsFile::GetNodeFrom(IXMLFileNode* start, const TXString& path, int16_t mode, IXMLFileNode** out) {
  if (!start || !out) return false;
  start->AddRef();
  IXMLFileNode* current = start;
  bool created = false;
  bool ok = true;
  bool lastComponentPassed = false;
  const char* p = path.fText;
  const char* end = p + path.GetLength();
  while (ok && p < end) {
    const char* slash = static_cast<const char*>(std::memchr(p, '/', size_t(end - p)));
    const char* stop = slash ? slash : end;
    if (stop == p) {  // an empty component
      p = stop + 1;
      continue;
    }
    const TXString name(p, size_t(stop - p));
    // Is this the last non-empty component?
    const char* rest = stop;
    while (rest < end && *rest == '/') ++rest;
    const bool last = rest >= end;
    IXMLFileNode* next = nullptr;
    bool found = false;
    if (!created) found = current->FindChildNode(name, &next) == kXMLStatusOK && next;
    if (!found || created) {
      ReleaseInterfaceRef(next);
      if (mode == kXMLFindOnly || current->CreateChildNode(name, &next) != kXMLStatusOK || !next) {
        ok = false;
        break;
      }
      created = true;
    } else if (last && mode == kXMLAppendLast) {
      ReleaseInterfaceRef(next);
      if (current->CreateChildNode(name, &next) != kXMLStatusOK || !next) {
        ok = false;
        break;
      }
    }
    ReleaseInterfaceRef(current);
    current = next;
    lastComponentPassed = true;
    p = stop + (slash ? 1 : 0);
  }
  if (ok && lastComponentPassed) {
    *out = current;  // the reference passes to the caller
    return true;
  }
  ReleaseInterfaceRef(current);
  return ok;  // an empty path succeeds without an out-value
}

void TXMLSettingsFile::SetNodeValue(IXMLFileNode* element, const TXString& path, const TXString& value) {
  IXMLFileNode* node = nullptr;
  if (GetNodeFrom(element, path, kXMLCreateMissing, &node) && node) node->SetNodeValue(value);
  ReleaseInterfaceRef(node);
  fModified = 1;
}

void TXMLSettingsFile::AddNodeValue(IXMLFileNode* element, const TXString& path, const TXString& value) {
  IXMLFileNode* node = nullptr;
  if (GetNodeFrom(element, path, kXMLAppendLast, &node) && node) node->SetNodeValue(value);
  ReleaseInterfaceRef(node);
  fModified = 1;
}

bool TXMLSettingsFile::GetNodeValue(IXMLFileNode* element, const TXString& path, TXString& out) {
  IXMLFileNode* node = nullptr;
  bool ok = GetNodeFrom(element, path, kXMLFindOnly, &node) && node;
  if (ok) {
    TXString text;
    ok = node->GetNodeValue(text) == kXMLStatusOK;
    if (ok) out = text;
  }
  ReleaseInterfaceRef(node);
  return ok;
}

bool TXMLSettingsFile::GetIndexedNodeValue(IXMLFileNode* element, const TXString& name, int32_t index, TXString& out) {
  if (!element) return false;
  IXMLFileNode* node = nullptr;
  bool ok = element->GetChildNode(name, index, &node) == kXMLStatusOK && node;
  if (ok) {
    TXString text;
    ok = node->GetNodeValue(text) == kXMLStatusOK;
    if (ok) out = text;
  }
  ReleaseInterfaceRef(node);
  return ok;
}

void TXMLSettingsFile::SetValue(const TXString& sectionPath, const TXString& key, const TXString& value) {
  IXMLFileNode* section = nullptr;
  if (!GetNode(sectionPath, kXMLCreateMissing, &section) || !section) {
    // An empty section path names the root itself.
    ReleaseInterfaceRef(section);
    if (!fFile || fFile->GetRootNode(&section) != kXMLStatusOK) return;
  }
  SetNodeValue(section, key, value);
  ReleaseInterfaceRef(section);
}

bool TXMLSettingsFile::GetValue(const TXString& sectionPath, const TXString& key, TXString& out) {
  IXMLFileNode* section = nullptr;
  if (!GetNode(sectionPath, kXMLFindOnly, &section) || !section) {
    ReleaseInterfaceRef(section);
    if (!fFile || fFile->GetRootNode(&section) != kXMLStatusOK) return false;
  }
  const bool ok = GetNodeValue(section, key, out);
  ReleaseInterfaceRef(section);
  return ok;
}

// ---------------------------------------------------------------------------
// Value texts.

TXString TXMLSettingsFile::RealToText(double value) {
  char full[400];
  std::snprintf(full, sizeof full, "%.15f", value);
  const char* point = std::strchr(full, '.');
  if (point && point - full > 31) {
    // The integer digits alone pass the 31 characters of the fixed form:
    // exponent form with 17 significant digits, which reads back exactly.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return TXString(text);
  }
  // At most 31 characters remain.
  char text[32];
  const size_t n = std::min<size_t>(std::strlen(full), 31);
  std::memcpy(text, full, n);
  text[n] = 0;
  const bool hasSeparator = std::strpbrk(text, ".,") != nullptr;
  const bool hasExponent = std::strpbrk(text, "eE") != nullptr;
  if (hasSeparator && !hasExponent) {
    size_t len = n;
    while (len > 1 && text[len - 1] == '0') --len;
    if (len > 1 && (text[len - 1] == '.' || text[len - 1] == ',')) --len;
    text[len] = 0;
  }
  return TXString(text);
}

TXString TXMLSettingsFile::ShortToText(int16_t value) { return LongToText(value); }
TXString TXMLSettingsFile::UShortToText(uint16_t value) { return LongToText(value); }
TXString TXMLSettingsFile::CharToText(int8_t value) { return LongToText(value); }

TXString TXMLSettingsFile::LongToText(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(value));
  return TXString(text);
}

TXString TXMLSettingsFile::BoolToText(uint8_t value) { return TXString(value ? "true" : "false"); }

double TXMLSettingsFile::TextToReal(const TXString& text) { return Str255ToReal(text); }

namespace {

// Truncated toward zero; values beyond 64 bits keep no meaningful low bits
// and give 0 (a cast would be undefined).
int64_t TruncatedInteger(const TXString& text) {
  const double v = std::trunc(Str255ToReal(text));
  if (!(v > -9.2e18 && v < 9.2e18)) return 0;
  return static_cast<int64_t>(v);
}

}  // namespace

int16_t TXMLSettingsFile::TextToShort(const TXString& text) {
  return static_cast<int16_t>(static_cast<uint16_t>(TruncatedInteger(text)));
}
uint16_t TXMLSettingsFile::TextToUShort(const TXString& text) {
  return static_cast<uint16_t>(TruncatedInteger(text));
}
int8_t TXMLSettingsFile::TextToChar(const TXString& text) {
  return static_cast<int8_t>(static_cast<uint8_t>(TruncatedInteger(text)));
}
int32_t TXMLSettingsFile::TextToLong(const TXString& text) {
  return static_cast<int32_t>(static_cast<uint32_t>(TruncatedInteger(text)));
}

bool TXMLSettingsFile::TextToBool(const TXString& text, uint8_t& out) {
  if (text.CompareNoCase("true") == 0) {
    out = 1;
    return true;
  }
  if (text.CompareNoCase("false") == 0) {
    out = 0;
    return true;
  }
  return false;
}
