#include "settings/registry/RegistryFile.h"

#include "foundation/platform/UserLog.h"
#include "host/system/FileSystem.h"
#include "settings/xml/XMLComponent.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr const char* kRoot = "Registry";

// Registry texts are in the Windows character set; the XML component takes
// the program's own text.
TXString ToProgramText(const std::string& windows) {
  TXString text(windows.data(), windows.size());
  text.ConvertWindowsToMac();
  return text;
}

std::string FromProgramText(const TXString& text) {
  TXString windows(text);
  windows.ConvertMacToWindows();
  return std::string(windows.fText, windows.GetLength());
}

// Owns one interface reference.
template <class T>
struct TRef {
  T* p = nullptr;
  ~TRef() { ReleaseInterfaceRef(p); }
};

bool ChildText(IXMLFileNode* node, const char* name, std::string& out) {
  TRef<IXMLFileNode> child;
  if (node->FindChildNode(name, &child.p) != kXMLStatusOK || !child.p) return false;
  TXString text;
  if (child.p->GetNodeValue(text) != kXMLStatusOK) return false;
  out = FromProgramText(text);
  return true;
}

bool AddChild(IXMLFileNode* node, const char* name, const std::string& text) {
  TRef<IXMLFileNode> child;
  if (node->CreateChildNode(name, &child.p) != kXMLStatusOK || !child.p) return false;
  return child.p->SetNodeValue(ToProgramText(text)) == kXMLStatusOK;
}

std::string ToHex(const std::vector<uint8_t>& data) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : data) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

bool FromHex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2 != 0) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(uint8_t(hi * 16 + lo));
  }
  return true;
}

bool ReadValue(IXMLFileNode* node, std::string& name, hostreg::TRegistryValue& value) {
  std::string type, data;
  if (!ChildText(node, "Name", name) || name.empty() || !ChildText(node, "Type", type)) return false;
  ChildText(node, "Data", data);
  if (type == "dword") {
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(data.c_str(), &end, 10);
    if (data.empty() || *end != 0 || errno != 0 || n > 0xFFFFFFFFull) return false;
    const uint32_t v = uint32_t(n);
    value.type = hostreg::TValueType::kDWord;
    value.data.assign(reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + 4);
    return true;
  }
  if (type == "string") {
    value.type = hostreg::TValueType::kString;
    value.data.assign(data.begin(), data.end());
    return true;
  }
  if (type == "binary") {
    value.type = hostreg::TValueType::kBinary;
    return FromHex(data, value.data);
  }
  return false;
}

IXMLFile* NewDocument() {
  InstallXMLComponent();
  IXMLFile* file = nullptr;
  if (CallOptionalGlobalHook(IID_XMLFile, &file) != kGlobalHookFound) return nullptr;
  return file;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

bool ReadRegistryFile(const std::string& path, hostreg::TRegistryTree& out) {
  out.clear();
  TRef<IXMLFile> file;
  file.p = NewDocument();
  if (!file.p) return false;
  if (file.p->ReadFile(ToProgramText(path)) != kXMLStatusOK) return false;
  TRef<IXMLFileNode> root;
  if (file.p->GetRootNode(&root.p) != kXMLStatusOK || !root.p) return false;
  TXString rootName;
  root.p->GetNodeName(rootName);
  if (FromProgramText(rootName) != kRoot) return false;
  int32_t keys = 0;
  root.p->CountChildNodes(keys);
  for (int32_t k = 0; k < keys; ++k) {
    TRef<IXMLFileNode> key;
    if (root.p->GetChildNodeAt(k, &key.p) != kXMLStatusOK || !key.p) continue;
    std::string keyPath;
    if (!ChildText(key.p, "Path", keyPath) || keyPath.empty()) continue;
    hostreg::TRegistryKeyValues& values = out[keyPath];
    for (int32_t i = 0;; ++i) {
      TRef<IXMLFileNode> node;
      if (key.p->GetChildNode("Value", i, &node.p) != kXMLStatusOK || !node.p) break;
      std::string name;
      hostreg::TRegistryValue value;
      // A damaged value is left out; the others are kept.
      if (ReadValue(node.p, name, value)) values[name] = std::move(value);
    }
  }
  return true;
}

bool WriteRegistryFile(const std::string& path, const hostreg::TRegistryTree& tree) {
  TRef<IXMLFile> file;
  file.p = NewDocument();
  if (!file.p || file.p->CreateNew(kRoot) != kXMLStatusOK) return false;
  TRef<IXMLFileNode> root;
  if (file.p->GetRootNode(&root.p) != kXMLStatusOK || !root.p) return false;
  for (const auto& [keyPath, values] : tree) {
    TRef<IXMLFileNode> key;
    if (root.p->CreateChildNode("Key", &key.p) != kXMLStatusOK || !key.p) return false;
    if (!AddChild(key.p, "Path", keyPath)) return false;
    for (const auto& [name, value] : values) {
      TRef<IXMLFileNode> node;
      if (key.p->CreateChildNode("Value", &node.p) != kXMLStatusOK || !node.p) return false;
      std::string type, data;
      switch (value.type) {
        case hostreg::TValueType::kDWord: {
          uint32_t v = 0;
          if (value.data.size() == 4) std::memcpy(&v, value.data.data(), 4);
          type = "dword";
          data = std::to_string(v);
          break;
        }
        case hostreg::TValueType::kString:
          type = "string";
          data.assign(value.data.begin(), value.data.end());
          break;
        case hostreg::TValueType::kBinary:
          type = "binary";
          data = ToHex(value.data);
          break;
      }
      if (!AddChild(node.p, "Name", name) || !AddChild(node.p, "Type", type) || !AddChild(node.p, "Data", data))
        return false;
    }
  }
  return file.p->WriteFile(ToProgramText(path), 0) == kXMLStatusOK;
}

void InstallRegistryFile(std::function<std::string()> settingsFolder) {
  hostreg::TRegistryStoreHooks& hooks = hostreg::RegistryStoreHooks();
  hooks.load = [settingsFolder](hostreg::TRegistryTree& out) {
    const std::string folder = settingsFolder ? settingsFolder() : std::string();
    if (folder.empty()) return true;
    const std::string path = folder + "/Registry.xml";
    if (!Exists(path)) return true;
    if (ReadRegistryFile(path, out)) return true;
    // Keep the damaged file for the user; the next save starts a new one.
    const std::string aside = folder + "/Registry.damaged.xml";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
      LogMessage(1, "The registry file could not be read and was set aside as %s", aside.c_str());
    else
      LogMessage(1, "The registry file %s could not be read", path.c_str());
    out.clear();
    return false;
  };
  hooks.save = [settingsFolder](const hostreg::TRegistryTree& tree) {
    const std::string folder = settingsFolder ? settingsFolder() : std::string();
    if (folder.empty()) return false;
    // The settings folder is the user's own: made private when missing.
    if (!hostfs::MakePrivateFolders(folder)) {
      LogMessage(1, "The settings folder %s could not be made: %s", folder.c_str(), std::strerror(errno));
      return false;
    }
    const std::string path = folder + "/Registry.xml";
    if (WriteRegistryFile(path, tree)) return true;
    LogMessage(1, "The registry file %s could not be written", path.c_str());
    return false;
  };
}
