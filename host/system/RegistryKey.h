// The program's registry: named keys ("Software\Tervane\Planora 0\General")
// holding typed values (32-bit numbers, strings, binary data). The keys live
// in one tree in memory; the tree is read from and written back to the
// program's registry file by the store hooks, which the settings layer fills
// in with its XML file ($XDG_CONFIG_HOME/Planora/Registry.xml). Without a
// store the tree lives for the session only.
//
// Key and value names given by number are texts of the program's string
// table (the string-table hook); a missing text counts as failure. String
// values are text in the Windows character set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hostreg {

enum class TValueType : uint8_t { kDWord, kString, kBinary };

struct TRegistryValue {
  TValueType type = TValueType::kString;
  std::vector<uint8_t> data;  // a string holds its text without terminator
};

// Key paths compare without regard to case, as do value names.
struct TCaseless {
  bool operator()(const std::string& a, const std::string& b) const;
};
using TRegistryKeyValues = std::map<std::string, TRegistryValue, TCaseless>;
using TRegistryTree = std::map<std::string, TRegistryKeyValues, TCaseless>;

struct TRegistryStoreHooks {
  // Reads the tree; false when the store could not be read (the tree is then empty).
  std::function<bool(TRegistryTree& out)> load;
  // Writes the whole tree; false when it could not be written.
  std::function<bool(const TRegistryTree& tree)> save;
  // The program's string table. Default: no texts.
  std::function<std::string(int id)> stringTable;
};
TRegistryStoreHooks& RegistryStoreHooks();

// The tree, loaded from the store on first use.
TRegistryTree& RegistryTree();
// Writes the tree through the store; true without a store.
bool FlushRegistry();
// Forgets the tree (the next use loads it again); for tests.
void ResetRegistryForTesting();

enum class TRoot : uint8_t { kCurrentUser, kLocalMachine };

// Maker's key text (string 512), its limit.
constexpr size_t kMakerKeyLimit = 63;

class TRegistryKey {
 public:
  TRegistryKey() = default;
  ~TRegistryKey() { Close(); }
  TRegistryKey(const TRegistryKey&) = delete;
  TRegistryKey& operator=(const TRegistryKey&) = delete;

  // Sets the product key name (at most 63 characters); an open key is let go.
  void SetProductKey(const char* name);
  // Opens (a read-only open of a missing key makes it, as does a writable
  // one). False when a key is open already or string 512 is missing.
  bool OpenKey(TRoot root, const char* subPath, bool readOnly, bool makerKeyOnly = false);
  bool OpenKeyById(TRoot root, int subPathId, bool readOnly);
  // Opens only a key that exists (made itself, or holding a key below it);
  // false otherwise.
  bool OpenExistingKey(TRoot root, const char* subPath);
  void Close();
  bool IsOpen() const { return fOpen; }
  const std::string& Path() const { return fPath; }

  bool SetDWordValue(const char* name, uint32_t value);
  bool SetDWordValueById(int nameId, uint32_t value);
  bool SetStringValue(const char* name, const char* text);
  bool SetStringValueById(int nameId, const char* text);
  bool SetBinaryValueById(int nameId, const void* data, uint32_t size);
  bool SetBinaryValue(const char* name, const void* data, uint32_t size);

  // Each writes the default first; true only when a value of the right
  // type was read.
  bool GetDWordValue(const char* name, uint32_t* out, uint32_t defaultValue) const;
  bool GetDWordValueById(int nameId, uint32_t* out, uint32_t defaultValue) const;
  // Reads into size bytes (terminator included, cut when longer).
  bool GetStringValue(const char* name, char* out, uint32_t size, const char* defaultText) const;
  bool GetStringValueById(int nameId, char* out, uint32_t size, const char* defaultText) const;
  bool GetString(const char* name, std::string& out) const;
  // False when the value has another type; otherwise at most capacity
  // bytes, size the count (0 and true when there is no value).
  bool GetBinaryValue(const char* name, void* out, uint32_t capacity, uint32_t* size) const;
  bool GetBinaryValueById(int nameId, void* out, uint32_t capacity, uint32_t* size) const;

  bool HasValue(const char* name) const;
  bool HasValueById(int nameId) const;
  uint32_t GetValueSizeById(int nameId) const;
  bool DeleteValue(const char* name);
  // Deletes the sub-key and every key below it.
  bool DeleteKeyTree(const char* subKey);
  bool DeleteProductKey();

 private:
  const TRegistryKeyValues* Values() const;
  TRegistryKeyValues* MutableValues();
  bool Set(const char* name, TValueType type, const void* data, size_t size);

  bool fOpen = false;
  std::string fProductKey;
  std::string fPath;
};

}  // namespace hostreg
