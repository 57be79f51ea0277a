#include "host/system/RegistryKey.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace hostreg {

bool TCaseless::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace {

struct TRegistryState {
  bool loaded = false;
  bool dirty = false;
  TRegistryTree tree;
};

TRegistryState& State() {
  static TRegistryState state;
  return state;
}

std::string TableText(int id) {
  const auto& table = RegistryStoreHooks().stringTable;
  return table ? table(id) : std::string();
}

const char* RootText(TRoot root) {
  return root == TRoot::kLocalMachine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\";
}

bool IsPrefixKey(const std::string& key, const std::string& prefix) {
  return key.size() > prefix.size() && strncasecmp(key.c_str(), prefix.c_str(), prefix.size()) == 0 &&
         key[prefix.size()] == '\\';
}

}  // namespace

TRegistryStoreHooks& RegistryStoreHooks() {
  static TRegistryStoreHooks hooks;
  return hooks;
}

TRegistryTree& RegistryTree() {
  TRegistryState& state = State();
  if (!state.loaded) {
    state.loaded = true;
    state.tree.clear();
    if (RegistryStoreHooks().load && !RegistryStoreHooks().load(state.tree)) state.tree.clear();
  }
  return state.tree;
}

bool FlushRegistry() {
  TRegistryState& state = State();
  if (!state.dirty) return true;
  if (!RegistryStoreHooks().save) return true;
  if (!RegistryStoreHooks().save(RegistryTree())) return false;
  state.dirty = false;
  return true;
}

void ResetRegistryForTesting() { State() = TRegistryState{}; }

void TRegistryKey::SetProductKey(const char* name) {
  fOpen = false;
  fProductKey.assign(name ? name : "");
  if (fProductKey.size() > 63) fProductKey.resize(63);
}

bool TRegistryKey::OpenKey(TRoot root, const char* subPath, bool /*readOnly*/, bool makerKeyOnly) {
  if (fOpen) return false;
  const std::string maker = TableText(512);
  if (maker.empty() || maker.size() > kMakerKeyLimit) return false;
  std::string path = RootText(root) + maker;
  if (!makerKeyOnly) {
    path += '\\';
    path += fProductKey;
    const std::string sub = subPath ? subPath : "";
    if (!sub.empty() && sub[0] != '\\') path += '\\';
    path += sub;
  }
  fPath = path;
  // Opening a missing key makes it (as an empty key).
  TRegistryTree& tree = RegistryTree();
  if (tree.find(fPath) == tree.end()) {
    tree[fPath];
    State().dirty = true;
  }
  fOpen = true;
  return true;
}

bool TRegistryKey::OpenKeyById(TRoot root, int subPathId, bool readOnly) {
  const std::string sub = TableText(subPathId);
  if (sub.empty() || sub.size() > 127) return false;
  return OpenKey(root, sub.c_str(), readOnly);
}

bool TRegistryKey::OpenExistingKey(TRoot root, const char* subPath) {
  if (fOpen) return false;
  const std::string maker = TableText(512);
  if (maker.empty()) return false;
  std::string path = RootText(root) + maker + '\\' + fProductKey;
  const std::string sub = subPath ? subPath : "";
  if (!sub.empty() && sub[0] != '\\') path += '\\';
  path += sub;
  // A key exists when it was made, or when a key below it was.
  const TRegistryTree& tree = RegistryTree();
  bool exists = tree.count(path) != 0;
  for (auto it = tree.lower_bound(path); !exists && it != tree.end() && IsPrefixKey(it->first, path); ++it)
    exists = true;
  if (!exists) {
    for (const auto& entry : tree)
      if (IsPrefixKey(entry.first, path)) {
        exists = true;
        break;
      }
  }
  if (!exists) return false;
  fPath = path;
  fOpen = true;
  return true;
}

void TRegistryKey::Close() {
  if (!fOpen) return;
  fOpen = false;
  FlushRegistry();
}

const TRegistryKeyValues* TRegistryKey::Values() const {
  if (!fOpen) return nullptr;
  const TRegistryTree& tree = RegistryTree();
  auto it = tree.find(fPath);
  return it == tree.end() ? nullptr : &it->second;
}

TRegistryKeyValues* TRegistryKey::MutableValues() {
  if (!fOpen) return nullptr;
  return &RegistryTree()[fPath];
}

bool TRegistryKey::Set(const char* name, TValueType type, const void* data, size_t size) {
  TRegistryKeyValues* values = MutableValues();
  if (!values || !name) return false;
  TRegistryValue value;
  value.type = type;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (size > 0) value.data.assign(bytes, bytes + size);
  (*values)[name] = std::move(value);
  State().dirty = true;
  return true;
}

bool TRegistryKey::SetDWordValue(const char* name, uint32_t value) {
  return Set(name, TValueType::kDWord, &value, sizeof value);
}

bool TRegistryKey::SetDWordValueById(int nameId, uint32_t value) {
  const std::string name = TableText(nameId);
  return !name.empty() && SetDWordValue(name.c_str(), value);
}

bool TRegistryKey::SetStringValue(const char* name, const char* text) {
  const char* t = text ? text : "";
  return Set(name, TValueType::kString, t, std::strlen(t));
}

bool TRegistryKey::SetStringValueById(int nameId, const char* text) {
  const std::string name = TableText(nameId);
  return !name.empty() && SetStringValue(name.c_str(), text);
}

bool TRegistryKey::SetBinaryValue(const char* name, const void* data, uint32_t size) {
  return Set(name, TValueType::kBinary, data, size);
}

bool TRegistryKey::SetBinaryValueById(int nameId, const void* data, uint32_t size) {
  const std::string name = TableText(nameId);
  return !name.empty() && SetBinaryValue(name.c_str(), data, size);
}

bool TRegistryKey::GetDWordValue(const char* name, uint32_t* out, uint32_t defaultValue) const {
  if (out) *out = defaultValue;
  const TRegistryKeyValues* values = Values();
  if (!values || !name || !out) return false;
  auto it = values->find(name);
  if (it == values->end() || it->second.type != TValueType::kDWord || it->second.data.size() != 4) return false;
  std::memcpy(out, it->second.data.data(), 4);
  return true;
}

bool TRegistryKey::GetDWordValueById(int nameId, uint32_t* out, uint32_t defaultValue) const {
  const std::string name = TableText(nameId);
  if (name.empty()) {
    if (out) *out = defaultValue;
    return false;
  }
  return GetDWordValue(name.c_str(), out, defaultValue);
}

bool TRegistryKey::GetString(const char* name, std::string& out) const {
  out.clear();
  const TRegistryKeyValues* values = Values();
  if (!values || !name) return false;
  auto it = values->find(name);
  if (it == values->end() || it->second.type != TValueType::kString) return false;
  out.assign(it->second.data.begin(), it->second.data.end());
  // A text ends at its first 0.
  out.resize(std::strlen(out.c_str()));
  return true;
}

bool TRegistryKey::GetStringValue(const char* name, char* out, uint32_t size, const char* defaultText) const {
  if (!out || size == 0) return false;
  const char* def = defaultText ? defaultText : "";
  const size_t defLength = std::min<size_t>(std::strlen(def), size - 1);
  std::memcpy(out, def, defLength);
  out[defLength] = 0;
  std::string text;
  if (!GetString(name, text)) return false;
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return true;
}

bool TRegistryKey::GetStringValueById(int nameId, char* out, uint32_t size, const char* defaultText) const {
  const std::string name = TableText(nameId);
  if (name.empty()) {
    if (out && size > 0) GetStringValue(nullptr, out, size, defaultText);
    return false;
  }
  return GetStringValue(name.c_str(), out, size, defaultText);
}

bool TRegistryKey::GetBinaryValue(const char* name, void* out, uint32_t capacity, uint32_t* size) const {
  if (size) *size = 0;
  const TRegistryKeyValues* values = Values();
  if (!values || !name) return false;
  auto it = values->find(name);
  if (it == values->end()) return true;
  if (it->second.type != TValueType::kBinary) return false;
  const uint32_t n = uint32_t(std::min<size_t>(it->second.data.size(), capacity));
  if (out && n > 0) std::memcpy(out, it->second.data.data(), n);
  if (size) *size = out ? n : 0;
  return true;
}

bool TRegistryKey::GetBinaryValueById(int nameId, void* out, uint32_t capacity, uint32_t* size) const {
  const std::string name = TableText(nameId);
  if (name.empty()) {
    if (size) *size = 0;
    return false;
  }
  return GetBinaryValue(name.c_str(), out, capacity, size);
}

bool TRegistryKey::HasValue(const char* name) const {
  const TRegistryKeyValues* values = Values();
  return values && name && values->count(name) != 0;
}

bool TRegistryKey::HasValueById(int nameId) const {
  const std::string name = TableText(nameId);
  return !name.empty() && HasValue(name.c_str());
}

uint32_t TRegistryKey::GetValueSizeById(int nameId) const {
  const std::string name = TableText(nameId);
  const TRegistryKeyValues* values = Values();
  if (name.empty() || !values) return 0;
  auto it = values->find(name);
  if (it == values->end()) return 0;
  // A string's size counts its terminator.
  return uint32_t(it->second.data.size() + (it->second.type == TValueType::kString ? 1 : 0));
}

bool TRegistryKey::DeleteValue(const char* name) {
  TRegistryKeyValues* values = MutableValues();
  if (!values || !name) return false;
  if (values->erase(name) == 0) return false;
  State().dirty = true;
  return true;
}

bool TRegistryKey::DeleteKeyTree(const char* subKey) {
  if (!fOpen || !subKey || !*subKey) return false;
  const std::string target = fPath + '\\' + subKey;
  TRegistryTree& tree = RegistryTree();
  bool found = false;
  for (auto it = tree.begin(); it != tree.end();) {
    if (strcasecmp(it->first.c_str(), target.c_str()) == 0 || IsPrefixKey(it->first, target)) {
      it = tree.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  if (found) State().dirty = true;
  return found;
}

bool TRegistryKey::DeleteProductKey() {
  if (!fOpen || fProductKey.empty()) return false;
  return DeleteKeyTree(fProductKey.c_str());
}

}  // namespace hostreg
