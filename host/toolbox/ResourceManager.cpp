// The toolbox resource manager: classic resource files read whole, checked,
// held as a list of entries per open file and written back atomically.
#include "host/toolbox/ResourceManager.h"

#include "host/system/FileSystem.h"
#include "host/toolbox/MemoryManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Layout constants of the file format.
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kDataStart = 256;       // the data area of files written here
constexpr uint32_t kMapHeaderSize = 28;    // header copy, reserved, attributes, two offsets
constexpr uint32_t kTypeEntrySize = 8;
constexpr uint32_t kRefEntrySize = 12;
constexpr uint32_t kMaxDataOffset = 0xFFFFFF;  // 3-byte data offsets
constexpr uint16_t kNoName = 0xFFFF;
// Files larger than this are not resource files this program reads.
constexpr uint64_t kMaxFileSize = uint64_t(1) << 30;

uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Get24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
uint32_t Get32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = uint8_t(x >> 8);
  v[at + 1] = uint8_t(x);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x >> 24);
  v[at + 1] = uint8_t(x >> 16);
  v[at + 2] = uint8_t(x >> 8);
  v[at + 3] = uint8_t(x);
}
void Append16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x >> 8));
  v.push_back(uint8_t(x));
}
void Append32(std::vector<uint8_t>& v, uint32_t x) {
  Append16(v, uint16_t(x >> 16));
  Append16(v, uint16_t(x));
}

struct ResFile;

struct Entry {
  ResFile* file = nullptr;
  ResType type = 0;
  ResID id = 0;
  bool hasName = false;
  std::string name;  // at most 255 bytes
  uint8_t attrs = 0;
  // Where the data is: the file image as last read or written, or a copy of
  // changed data kept after its handle was released or detached.
  bool onDisk = false;
  uint32_t diskOffset = 0;  // offset of the data bytes in the image
  uint32_t diskLength = 0;
  bool hasPending = false;
  std::vector<uint8_t> pending;
  // The handle given out for this resource, and whether its block holds the
  // data (it does not when fetched with loading off).
  Handle handle = nullptr;
  bool loaded = false;
};

struct ResFile {
  int16_t refNum = -1;
  std::string path;  // resolved system (UTF-8) path of the file
  dev_t dev = 0;
  ino_t ino = 0;
  bool writable = false;
  std::vector<uint8_t> image;  // the file as last read or written
  uint16_t fileAttrs = 0;
  std::vector<ResType> typeOrder;
  std::vector<std::unique_ptr<Entry>> entries;
  bool changed = false;  // something must be written
  // Lookup tables over entries; indexDirty after every change of entries,
  // ids or types.
  struct Index {
    std::unordered_map<uint64_t, Entry*> byKey;
    std::unordered_map<ResType, std::vector<Entry*>> byType;
  };
  mutable Index index;
  mutable bool indexDirty = true;
};

uint64_t Key(ResType type, ResID id) { return (uint64_t(type) << 16) | uint16_t(id); }

struct Manager {
  std::vector<std::unique_ptr<ResFile>> chain;  // in the order the files were opened
  int16_t current = -1;
  bool resLoad = true;
  OSErr error = noErr;
  int16_t nextRef = 1;
  std::unordered_map<Handle, Entry*> byHandle;
};

Manager& M() {
  static Manager m;
  return m;
}

OSErr SetErr(OSErr e) {
  M().error = e;
  return e;
}

// --- files in the chain ----------------------------------------------------

int FindIndex(int16_t refNum) {
  auto& chain = M().chain;
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->refNum == refNum) return int(i);
  return -1;
}

ResFile* FindFile(int16_t refNum) {
  int i = FindIndex(refNum);
  return i < 0 ? nullptr : M().chain[size_t(i)].get();
}

ResFile* CurrentFile() { return M().current < 0 ? nullptr : FindFile(M().current); }

// The files searched by calls without a "1": the current file, then the
// files opened before it, newest first.
template <typename F>
bool ForChain(F&& f) {
  int i = M().current < 0 ? -1 : FindIndex(M().current);
  for (; i >= 0; --i)
    if (f(*M().chain[size_t(i)])) return true;
  return false;
}

int16_t AllocateRefNum() {
  Manager& m = M();
  for (int tries = 0; tries < 0x7FFF; ++tries) {
    int16_t r = m.nextRef;
    m.nextRef = m.nextRef >= 0x7FFF ? 1 : int16_t(m.nextRef + 1);
    if (FindIndex(r) < 0) return r;
  }
  return -1;
}

// --- handles ---------------------------------------------------------------

// The entry that owns a handle. A handle the caller disposed of behind the
// manager's back, or whose master pointer was reused, is no longer ours.
Entry* EntryOf(Handle h) {
  if (h == nullptr) return nullptr;
  auto& map = M().byHandle;
  auto it = map.find(h);
  if (it == map.end()) return nullptr;
  if (!IsLiveHandle(h) || (HGetState(h) & kHandleResourceBit) == 0) {
    it->second->handle = nullptr;
    it->second->loaded = false;
    map.erase(it);
    return nullptr;
  }
  return it->second;
}

void MarkResourceHandle(Handle h, bool on) {
  int8_t s = HGetState(h);
  HSetState(h, on ? int8_t(s | kHandleResourceBit) : int8_t(s & ~kHandleResourceBit));
}

void Register(Entry& e, Handle h) {
  auto& map = M().byHandle;
  auto it = map.find(h);
  if (it != map.end() && it->second != &e) {
    it->second->handle = nullptr;  // a stale record of a reused master pointer
    it->second->loaded = false;
  }
  map[h] = &e;
  e.handle = h;
  MarkResourceHandle(h, true);
}

void Unregister(Entry& e) {
  if (e.handle == nullptr) return;
  M().byHandle.erase(e.handle);
  if (IsLiveHandle(e.handle)) MarkResourceHandle(e.handle, false);
  e.handle = nullptr;
  e.loaded = false;
}

// The bytes of a resource as they stand in the file or the kept copy.
std::string_view StoredData(const Entry& e) {
  if (e.hasPending) return {reinterpret_cast<const char*>(e.pending.data()), e.pending.size()};
  if (e.onDisk)
    return {reinterpret_cast<const char*>(e.file->image.data()) + e.diskOffset, e.diskLength};
  return {};
}

// A purgeable resource whose block the memory manager took back. Changed
// resources are never purgeable, so their handle always holds the data.
bool Purged(const Entry& e) {
  return e.handle != nullptr && e.loaded && *e.handle == nullptr && !(e.attrs & resChanged) &&
         !StoredData(e).empty();
}

bool HandleHoldsData(const Entry& e) { return e.handle != nullptr && e.loaded && !Purged(e); }

// Puts the stored data into the entry's handle, making one when needed.
OSErr LoadInto(Entry& e) {
  std::string_view data = StoredData(e);
  if (e.handle == nullptr) {
    Handle h = NewHandle(Size(data.size()));
    if (h == nullptr) return memFullErr;
    Register(e, h);
  } else if (*e.handle == nullptr) {
    if (!data.empty()) {
      ReallocateHandle(e.handle, Size(data.size()));
      if (MemError() != noErr || *e.handle == nullptr) return memFullErr;
    }
  } else {
    SetHandleSize(e.handle, Size(data.size()));
    if (MemError() != noErr) return memFullErr;
  }
  if (!data.empty()) std::memcpy(*e.handle, data.data(), data.size());
  e.loaded = true;
  if (e.attrs & resLocked) HLock(e.handle);
  if ((e.attrs & resPurgeable) && !(e.attrs & resChanged)) HPurge(e.handle);
  return noErr;
}

// The handle of a found resource, loading its data when loading is on.
Handle Fetch(Entry& e) {
  if (e.handle != nullptr && EntryOf(e.handle) != &e) e.handle = nullptr;
  if (!M().resLoad) {
    if (e.handle == nullptr) {
      Handle h = NewEmptyHandle();
      if (h == nullptr) {
        SetErr(memFullErr);
        return nullptr;
      }
      Register(e, h);
      e.loaded = false;
    }
    SetErr(noErr);
    return e.handle;
  }
  if (!HandleHoldsData(e)) {
    OSErr err = LoadInto(e);
    if (err != noErr) {
      SetErr(err);
      return nullptr;
    }
  }
  SetErr(noErr);
  return e.handle;
}

bool EqualNames(std::string_view a, ConstStr255Param b) {
  if (a.size() != b[0]) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = uint8_t(a[i]), y = b[i + 1];
    if (x >= 'a' && x <= 'z') x = uint8_t(x - 32);
    if (y >= 'a' && y <= 'z') y = uint8_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The lookup tables of a file, rebuilt after its entries change. Where a
// damaged file holds one type and id twice, the first entry answers.
const ResFile::Index& IndexOf(const ResFile& f) {
  if (f.indexDirty) {
    f.index.byKey.clear();
    f.index.byType.clear();
    for (auto& e : f.entries) {
      f.index.byKey.emplace(Key(e->type, e->id), e.get());
      f.index.byType[e->type].push_back(e.get());
    }
    f.indexDirty = false;
  }
  return f.index;
}

Entry* FindInFile(ResFile& f, ResType type, ResID id) {
  const auto& byKey = IndexOf(f).byKey;
  auto it = byKey.find(Key(type, id));
  return it == byKey.end() ? nullptr : it->second;
}

Entry* FindNamedInFile(ResFile& f, ResType type, ConstStr255Param name) {
  for (auto& e : f.entries)
    if (e->type == type && e->hasName && EqualNames(e->name, name)) return e.get();
  return nullptr;
}

int CountInFile(const ResFile& f, ResType type) {
  const auto& byType = IndexOf(f).byType;
  auto it = byType.find(type);
  return it == byType.end() ? 0 : int(it->second.size());
}

Entry* IndexInFile(ResFile& f, ResType type, int index) {  // index from 1
  const auto& byType = IndexOf(f).byType;
  auto it = byType.find(type);
  if (it == byType.end() || index < 1 || size_t(index) > it->second.size()) return nullptr;
  return it->second[size_t(index - 1)];
}

// --- reading ---------------------------------------------------------------

// Builds the entries of a file from its bytes, checking everything against
// the size of the file.
OSErr Parse(ResFile& f) {
  const std::vector<uint8_t>& b = f.image;
  const uint64_t size = b.size();
  if (size < kHeaderSize) return mapReadErr;
  const uint64_t dataOff = Get32(&b[0]), mapOff = Get32(&b[4]);
  const uint64_t dataLen = Get32(&b[8]), mapLen = Get32(&b[12]);
  if (dataOff + dataLen > size || mapOff + mapLen > size) return mapReadErr;
  if (mapLen < kMapHeaderSize + 2) return mapReadErr;
  const uint8_t* map = &b[mapOff];
  const uint8_t* data = b.data() + dataOff;
  f.fileAttrs = Get16(map + 22);
  const uint32_t typeListOff = Get16(map + 24);
  const uint32_t nameListOff = Get16(map + 26);
  if (uint64_t(typeListOff) + 2 > mapLen) return mapReadErr;
  const uint32_t typeCount = uint32_t(Get16(map + typeListOff) + 1) & 0xFFFF;
  if (uint64_t(typeListOff) + 2 + uint64_t(typeCount) * kTypeEntrySize > mapLen) return mapReadErr;
  // Reference lists of a well-formed file do not overlap, so all of them together
  // fit in the map; this also bounds the work a damaged count can cause.
  uint64_t totalRefs = 0;
  for (uint32_t t = 0; t < typeCount; ++t) {
    const uint8_t* te = map + typeListOff + 2 + t * kTypeEntrySize;
    totalRefs += uint32_t(Get16(te + 4) + 1) & 0xFFFF;
  }
  if (totalRefs * kRefEntrySize > mapLen) return mapReadErr;

  for (uint32_t t = 0; t < typeCount; ++t) {
    const uint8_t* te = map + typeListOff + 2 + t * kTypeEntrySize;
    const ResType type = Get32(te);
    const uint32_t count = uint32_t(Get16(te + 4) + 1) & 0xFFFF;
    const uint64_t refStart = uint64_t(typeListOff) + Get16(te + 6);
    if (refStart + uint64_t(count) * kRefEntrySize > mapLen) return mapReadErr;
    if (count > 0 && std::find(f.typeOrder.begin(), f.typeOrder.end(), type) == f.typeOrder.end())
      f.typeOrder.push_back(type);
    for (uint32_t r = 0; r < count; ++r) {
      const uint8_t* re = map + refStart + r * kRefEntrySize;
      auto e = std::make_unique<Entry>();
      e->file = &f;
      e->type = type;
      e->id = ResID(Get16(re));
      const uint16_t nameOff = Get16(re + 2);
      e->attrs = uint8_t(re[4] & ~resChanged);
      const uint64_t off = Get24(re + 5);
      if (off + 4 > dataLen) return mapReadErr;
      const uint64_t len = Get32(data + off);
      if (off + 4 + len > dataLen) return mapReadErr;
      e->onDisk = true;
      e->diskOffset = uint32_t(dataOff + off + 4);
      e->diskLength = uint32_t(len);
      if (nameOff != kNoName) {
        const uint64_t at = uint64_t(nameListOff) + nameOff;
        if (at >= mapLen || at + 1 + map[at] > mapLen) return mapReadErr;
        e->hasName = true;
        e->name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
      }
      f.entries.push_back(std::move(e));
    }
  }
  return noErr;
}

OSErr ErrnoToOSErr(int e) {
  switch (e) {
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return wrPermErr;
    case ENAMETOOLONG: return bdNamErr;
    case EISDIR: return notAFileErr;
    case ENOMEM: return memFullErr;
    default: return ioErr;
  }
}

OSErr ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoToOSErr(errno);
  OSErr err = noErr;
  if (::fstat(fd, &st) != 0) {
    err = ioErr;
  } else if (!S_ISREG(st.st_mode)) {
    err = notAFileErr;
  } else if (uint64_t(st.st_size) > kMaxFileSize) {
    err = mapReadErr;
  } else {
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    out.resize(got);  // a file that shrank meanwhile is read as it is now
  }
  ::close(fd);
  return err;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool CanWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 && ::access(FolderOf(path).c_str(), W_OK | X_OK) == 0;
}

// --- writing ---------------------------------------------------------------

struct Layout {
  std::vector<uint8_t> image;
  std::vector<std::pair<Entry*, uint32_t>> offsets;  // entry, offset of its data bytes
};

// The bytes the entry writes: its handle when it holds changed data, else
// the stored data.
std::string_view DataToWrite(const Entry& e) {
  if ((e.attrs & resChanged) && e.handle != nullptr && HandleHoldsData(e) && !e.hasPending)
    return {*e.handle ? *e.handle : "", size_t(GetHandleSize(e.handle))};
  return StoredData(e);
}

OSErr BuildImage(const ResFile& f, Layout& out) {
  std::vector<uint8_t>& img = out.image;
  img.assign(kDataStart, 0);
  // Keep the reserved bytes after the header as the file had them.
  if (f.image.size() >= kDataStart && Get32(f.image.data()) >= kDataStart)
    std::copy(f.image.begin() + kHeaderSize, f.image.begin() + kDataStart, img.begin() + kHeaderSize);

  std::vector<ResType> types;
  for (ResType t : f.typeOrder)
    if (CountInFile(f, t) > 0) types.push_back(t);
  for (auto& e : f.entries)
    if (std::find(types.begin(), types.end(), e->type) == types.end()) types.push_back(e->type);

  // Data area, type by type.
  std::vector<std::vector<const Entry*>> byType(types.size());
  for (size_t t = 0; t < types.size(); ++t)
    for (auto& e : f.entries)
      if (e->type == types[t]) byType[t].push_back(e.get());
  std::vector<uint32_t> dataOffsets;
  for (size_t t = 0; t < types.size(); ++t) {
    if (byType[t].size() > 0x10000) return mFulErr;
    for (const Entry* e : byType[t]) {
      std::string_view d = DataToWrite(*e);
      uint64_t rel = img.size() - kDataStart;
      if (rel > kMaxDataOffset || d.size() > 0xFFFFFFF0u || img.size() + 4 + d.size() > kMaxFileSize)
        return mFulErr;
      dataOffsets.push_back(uint32_t(rel));
      out.offsets.emplace_back(const_cast<Entry*>(e), uint32_t(img.size() + 4));
      Append32(img, uint32_t(d.size()));
      img.insert(img.end(), d.begin(), d.end());
    }
  }
  const uint32_t dataLen = uint32_t(img.size() - kDataStart);
  const uint32_t mapOff = uint32_t(img.size());

  // Map header; the header copy is filled in at the end.
  std::vector<uint8_t> map(kMapHeaderSize, 0);
  Put16(map, 22, uint16_t(f.fileAttrs & ~(mapChanged | mapCompact)));
  Put16(map, 24, kMapHeaderSize);
  const size_t typeList = map.size();
  Append16(map, uint16_t(types.size() - 1));  // 0xFFFF when there is no type
  map.resize(map.size() + types.size() * kTypeEntrySize);
  std::vector<uint8_t> names;
  size_t k = 0;
  for (size_t t = 0; t < types.size(); ++t) {
    const size_t te = typeList + 2 + t * kTypeEntrySize;
    const size_t refListOff = map.size() - typeList;
    if (refListOff > 0xFFFF) return mFulErr;
    Put32(map, te, types[t]);
    Put16(map, te + 4, uint16_t(byType[t].size() - 1));
    Put16(map, te + 6, uint16_t(refListOff));
    for (const Entry* e : byType[t]) {
      uint16_t nameOff = kNoName;
      if (e->hasName) {
        if (names.size() >= kNoName) return mFulErr;
        nameOff = uint16_t(names.size());
        names.push_back(uint8_t(e->name.size()));
        names.insert(names.end(), e->name.begin(), e->name.end());
      }
      Append16(map, uint16_t(e->id));
      Append16(map, nameOff);
      Append32(map, (uint32_t(e->attrs & ~resChanged) << 24) | dataOffsets[k++]);
      Append32(map, 0);
    }
  }
  if (map.size() > 0xFFFF) return mFulErr;
  Put16(map, 26, uint16_t(map.size()));
  map.insert(map.end(), names.begin(), names.end());
  const uint32_t mapLen = uint32_t(map.size());
  if (uint64_t(mapOff) + mapLen > kMaxFileSize) return mFulErr;

  Put32(img, 0, kDataStart);
  Put32(img, 4, mapOff);
  Put32(img, 8, dataLen);
  Put32(img, 12, mapLen);
  std::copy(img.begin(), img.begin() + kHeaderSize, map.begin());
  img.insert(img.end(), map.begin(), map.end());
  return noErr;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

// Replaces the file at `path` by `bytes`: a temporary file in the same
// folder, flushed to disk, then renamed over the old one.
OSErr ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  std::string folder = FolderOf(path);
  std::string tmp = folder + "/.ziv-save-XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return ErrnoToOSErr(errno);
  OSErr err = noErr;
  if (::fchmod(fd, mode & 07777) != 0 || !WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
    err = ErrnoToOSErr(errno);
  if (::close(fd) != 0 && err == noErr) err = ioErr;
  if (err == noErr && ::rename(name.data(), path.c_str()) != 0) err = ErrnoToOSErr(errno);
  if (err != noErr) {
    ::unlink(name.data());
    return err;
  }
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return noErr;
}

OSErr WriteFile(ResFile& f) {
  if (!f.writable) return wrPermErr;
  Layout layout;
  OSErr err = BuildImage(f, layout);
  if (err != noErr) return err;
  struct stat st {};
  mode_t mode = (::stat(f.path.c_str(), &st) == 0) ? st.st_mode : mode_t(0644);
  err = ReplaceFileAtomically(f.path, layout.image, mode);
  if (err != noErr) return err;
  f.image = std::move(layout.image);
  for (auto& [e, off] : layout.offsets) {
    e->onDisk = true;
    e->diskOffset = off;
    e->diskLength = Get32(&f.image[off - 4]);
    e->hasPending = false;
    e->pending.clear();
    e->pending.shrink_to_fit();
    e->attrs = uint8_t(e->attrs & ~resChanged);
    if (e->handle != nullptr && (e->attrs & resPurgeable)) HPurge(e->handle);
  }
  f.changed = false;
  if (::stat(f.path.c_str(), &st) == 0) {
    f.dev = st.st_dev;
    f.ino = st.st_ino;
  }
  return noErr;
}

// Keeps a copy of changed data before its handle goes away.
void KeepChangedData(Entry& e) {
  if (!(e.attrs & resChanged) || e.hasPending || !HandleHoldsData(e)) return;
  Size n = GetHandleSize(e.handle);
  e.pending.assign(*e.handle, *e.handle + n);
  e.hasPending = true;
}

void FreeFile(ResFile& f) {
  for (auto& e : f.entries) {
    if (e->handle == nullptr) continue;
    Handle h = e->handle;
    bool ours = EntryOf(h) == e.get();
    Unregister(*e);
    if (ours) DisposeHandle(h);
  }
}

OSErr CheckWritable(const Entry& e) {
  if (!e.file->writable) return wrPermErr;
  return noErr;
}

// A resource whose data or identity may change: its file is writable and the
// resource is not protected.
OSErr CheckChangeable(const Entry& e) {
  if (OSErr err = CheckWritable(e); err != noErr) return err;
  return (e.attrs & resProtected) ? resAttrErr : noErr;
}

std::vector<uint8_t> EmptyResourceFile() {
  ResFile f;
  Layout layout;
  BuildImage(f, layout);
  return layout.image;
}

}  // namespace

// --- FSSpec records ---------------------------------------------------------

static OSErr MakeSpec(std::string path, FSSpec* spec) {
  if (spec == nullptr) return SetErr(paramErr);
  if (path.empty() || path.back() == '/') return SetErr(bdNamErr);
  spec->vRefNum = 0;
  spec->parID = 0;
  spec->path = std::move(path);
  const std::string sys = hostfs::ToSystemPath(spec->path);
  struct stat st {};
  if (::stat(sys.c_str(), &st) == 0) return SetErr(noErr);
  if (errno == ENAMETOOLONG) return SetErr(bdNamErr);
  struct stat dst {};
  std::string folder = FolderOf(sys);
  if (::stat(folder.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return SetErr(dirNFErr);
  return SetErr(fnfErr);
}

OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStr255Param fileName, FSSpec* spec) {
  if (spec == nullptr || fileName == nullptr || vRefNum != 0 || dirID != 0) return SetErr(paramErr);
  return MakeSpec(std::string(reinterpret_cast<const char*>(fileName + 1), fileName[0]), spec);
}

OSErr FSMakeFSSpecFromPath(const char* path, FSSpec* spec) {
  if (path == nullptr) return SetErr(paramErr);
  return MakeSpec(std::string(path), spec);
}

// --- opening and closing ---------------------------------------------------

int16_t FSpOpenResFile(const FSSpec* spec, int8_t permission) {
  if (spec == nullptr || spec->path.empty() || permission < fsCurPerm || permission > fsRdWrPerm) {
    SetErr(paramErr);
    return -1;
  }
  char* resolved = ::realpath(hostfs::ToSystemPath(spec->path).c_str(), nullptr);
  if (resolved == nullptr) {
    SetErr(ErrnoToOSErr(errno));
    return -1;
  }
  std::string path(resolved);
  std::free(resolved);

  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    SetErr(ErrnoToOSErr(errno));
    return -1;
  }
  for (auto& f : M().chain) {
    if (f->dev == st.st_dev && f->ino == st.st_ino) {
      if (permission != fsRdPerm && permission != fsCurPerm && !f->writable) {
        SetErr(permErr);
        return -1;
      }
      SetErr(noErr);
      return f->refNum;
    }
  }
  bool writable = false;
  if (permission == fsWrPerm || permission == fsRdWrPerm) {
    if (!CanWrite(path)) {
      SetErr(permErr);
      return -1;
    }
    writable = true;
  } else if (permission == fsCurPerm) {
    writable = CanWrite(path);
  }

  auto f = std::make_unique<ResFile>();
  OSErr err = ReadWholeFile(path, f->image, st);
  if (err == noErr) err = Parse(*f);
  if (err != noErr) {
    SetErr(err);
    return -1;
  }
  if (f->fileAttrs & mapReadOnly) {
    if (permission == fsWrPerm || permission == fsRdWrPerm) {
      SetErr(permErr);
      return -1;
    }
    writable = false;
  }
  int16_t ref = AllocateRefNum();
  if (ref < 0) {
    SetErr(tmfoErr);
    return -1;
  }
  f->refNum = ref;
  f->path = std::move(path);
  f->dev = st.st_dev;
  f->ino = st.st_ino;
  f->writable = writable;
  // Resources marked for preloading are read now, as the format intends.
  for (auto& e : f->entries)
    if ((e->attrs & resPreload) && LoadInto(*e) != noErr) {
      FreeFile(*f);
      SetErr(memFullErr);
      return -1;
    }
  M().chain.push_back(std::move(f));
  M().current = ref;
  SetErr(noErr);
  return ref;
}

void FSpCreateResFile(const FSSpec* spec, OSType, OSType, ScriptCode) {
  if (spec == nullptr || spec->path.empty()) {
    SetErr(paramErr);
    return;
  }
  const std::string sys = hostfs::ToSystemPath(spec->path);
  int fd = ::open(sys.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetErr(errno == EEXIST ? OSErr(dupFNErr) : errno == ENOENT ? OSErr(dirNFErr) : ErrnoToOSErr(errno));
    return;
  }
  std::vector<uint8_t> bytes = EmptyResourceFile();
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(sys.c_str());
    SetErr(ioErr);
    return;
  }
  SetErr(noErr);
}

int16_t CurResFile() {
  SetErr(noErr);
  return M().current;
}

void UseResFile(int16_t refNum) {
  if (FindFile(refNum) == nullptr) {
    SetErr(resFNotFound);
    return;
  }
  M().current = refNum;
  SetErr(noErr);
}

void UpdateResFile(int16_t refNum) {
  ResFile* f = FindFile(refNum);
  if (f == nullptr) {
    SetErr(resFNotFound);
    return;
  }
  SetErr(f->changed ? WriteFile(*f) : OSErr(noErr));
}

void CloseResFile(int16_t refNum) {
  Manager& m = M();
  int i = FindIndex(refNum);
  if (i < 0) {
    SetErr(resFNotFound);
    return;
  }
  ResFile& f = *m.chain[size_t(i)];
  OSErr err = f.changed && f.writable ? WriteFile(f) : OSErr(noErr);
  FreeFile(f);
  m.chain.erase(m.chain.begin() + i);
  if (m.current == refNum) {
    if (m.chain.empty())
      m.current = -1;
    else
      m.current = m.chain[size_t(std::max(0, i - 1))]->refNum;
  }
  SetErr(err);
}

void CloseAllResFiles() {
  while (!M().chain.empty()) CloseResFile(M().chain.back()->refNum);
  M().resLoad = true;
  M().byHandle.clear();
  SetErr(noErr);
}

int16_t HomeResFile(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return -1;
  }
  SetErr(noErr);
  return e->file->refNum;
}

// --- fetching --------------------------------------------------------------

Handle GetResource(ResType type, ResID id) {
  Entry* found = nullptr;
  ForChain([&](ResFile& f) { return (found = FindInFile(f, type, id)) != nullptr; });
  if (found == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  return Fetch(*found);
}

Handle Get1Resource(ResType type, ResID id) {
  ResFile* f = CurrentFile();
  Entry* e = f ? FindInFile(*f, type, id) : nullptr;
  if (e == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  return Fetch(*e);
}

Handle GetNamedResource(ResType type, ConstStr255Param name) {
  Entry* found = nullptr;
  if (name != nullptr)
    ForChain([&](ResFile& f) { return (found = FindNamedInFile(f, type, name)) != nullptr; });
  if (found == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  return Fetch(*found);
}

Handle Get1NamedResource(ResType type, ConstStr255Param name) {
  ResFile* f = CurrentFile();
  Entry* e = (f && name) ? FindNamedInFile(*f, type, name) : nullptr;
  if (e == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  return Fetch(*e);
}

int16_t CountResources(ResType type) {
  int n = 0;
  ForChain([&](ResFile& f) {
    n += CountInFile(f, type);
    return false;
  });
  SetErr(noErr);
  return int16_t(std::min(n, 0x7FFF));
}

int16_t Count1Resources(ResType type) {
  ResFile* f = CurrentFile();
  SetErr(noErr);
  return f ? int16_t(std::min(CountInFile(*f, type), 0x7FFF)) : 0;
}

Handle GetIndResource(ResType type, int16_t index) {
  Entry* found = nullptr;
  if (index >= 1) {
    int left = index;
    ForChain([&](ResFile& f) {
      int n = CountInFile(f, type);
      if (left <= n) {
        found = IndexInFile(f, type, left);
        return true;
      }
      left -= n;
      return false;
    });
  }
  if (found == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  return Fetch(*found);
}

Handle Get1IndResource(ResType type, int16_t index) {
  ResFile* f = CurrentFile();
  Entry* e = (f && index >= 1) ? IndexInFile(*f, type, index) : nullptr;
  if (e == nullptr) {
    SetErr(resNotFound);
    return nullptr;
  }
  return Fetch(*e);
}

void LoadResource(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (HandleHoldsData(*e)) {
    SetErr(noErr);
    return;
  }
  SetErr(LoadInto(*e));
}

// --- information -----------------------------------------------------------

void GetResInfo(Handle resource, ResID* id, ResType* type, StringPtr name) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (id) *id = e->id;
  if (type) *type = e->type;
  if (name) {
    name[0] = uint8_t(e->name.size());
    std::memcpy(name + 1, e->name.data(), e->name.size());
  }
  SetErr(noErr);
}

void SetResInfo(Handle resource, ResID id, ConstStr255Param name) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (OSErr err = CheckChangeable(*e); err != noErr) {
    SetErr(err);
    return;
  }
  Entry* other = FindInFile(*e->file, e->type, id);
  if (other != nullptr && other != e) {
    SetErr(paramErr);  // two resources of one type may not share an id
    return;
  }
  e->id = id;
  e->file->indexDirty = true;
  if (name != nullptr) {  // an empty name takes the name away
    e->hasName = name[0] > 0;
    e->name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  e->file->changed = true;
  SetErr(noErr);
}

ResAttributes GetResAttrs(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return 0;
  }
  SetErr(noErr);
  return e->attrs;
}

void SetResAttrs(Handle resource, ResAttributes attrs) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (OSErr err = CheckWritable(*e); err != noErr) {
    SetErr(err);
    return;
  }
  e->attrs = uint8_t((attrs & 0xFF & ~resChanged) | (e->attrs & resChanged));
  e->file->changed = true;
  SetErr(noErr);
}

long GetResourceSizeOnDisk(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return -1;
  }
  SetErr(noErr);
  return long(StoredData(*e).size());
}

// --- changing --------------------------------------------------------------

void AddResource(Handle data, ResType type, ResID id, ConstStr255Param name) {
  ResFile* f = CurrentFile();
  if (f == nullptr) {
    SetErr(resFNotFound);
    return;
  }
  if (!f->writable) {
    SetErr(wrPermErr);
    return;
  }
  if (data == nullptr || !IsLiveHandle(data) || EntryOf(data) != nullptr ||
      (HGetState(data) & kHandleResourceBit) || FindInFile(*f, type, id) != nullptr) {
    SetErr(addResFailed);
    return;
  }
  auto e = std::make_unique<Entry>();
  e->file = f;
  e->type = type;
  e->id = id;
  if (name != nullptr && name[0] > 0) {
    e->hasName = true;
    e->name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  e->attrs = resChanged;
  Register(*e, data);
  e->loaded = true;
  if (std::find(f->typeOrder.begin(), f->typeOrder.end(), type) == f->typeOrder.end())
    f->typeOrder.push_back(type);
  f->entries.push_back(std::move(e));
  f->indexDirty = true;
  f->changed = true;
  SetErr(noErr);
}

void ChangedResource(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (OSErr err = CheckChangeable(*e); err != noErr) {
    SetErr(err);
    return;
  }
  if (!HandleHoldsData(*e)) {  // nothing loaded: nothing to write
    SetErr(resNotFound);
    return;
  }
  e->attrs |= resChanged;
  e->hasPending = false;  // the handle's data is now the newest
  e->pending.clear();
  HNoPurge(resource);
  e->file->changed = true;
  SetErr(noErr);
}

void WriteResource(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  if (!(e->attrs & resChanged)) {
    SetErr(noErr);
    return;
  }
  SetErr(WriteFile(*e->file));
}

void RemoveResource(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(rmvResFailed);
    return;
  }
  if (OSErr err = CheckChangeable(*e); err != noErr) {
    SetErr(err);
    return;
  }
  ResFile* f = e->file;
  Unregister(*e);
  f->entries.erase(std::find_if(f->entries.begin(), f->entries.end(),
                                [e](const std::unique_ptr<Entry>& p) { return p.get() == e; }));
  f->indexDirty = true;
  f->changed = true;
  SetErr(noErr);
}

void ReleaseResource(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  KeepChangedData(*e);
  Unregister(*e);
  DisposeHandle(resource);
  SetErr(noErr);
}

void DetachResource(Handle resource) {
  Entry* e = EntryOf(resource);
  if (e == nullptr) {
    SetErr(resNotFound);
    return;
  }
  KeepChangedData(*e);
  Unregister(*e);
  SetErr(noErr);
}

void SetResLoad(bool load) {
  M().resLoad = load;
  SetErr(noErr);
}

bool GetResLoad() { return M().resLoad; }

OSErr ResError() { return M().error; }

// --- strings ---------------------------------------------------------------

void GetIndString(Str255 out, int16_t listId, int16_t index) {
  if (out == nullptr) return;
  out[0] = 0;
  Handle h = GetResource(kStringListType, listId);
  if (h == nullptr) return;
  if (*h == nullptr) {
    LoadResource(h);
    if (*h == nullptr) return;
  }
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  const size_t size = size_t(GetHandleSize(h));
  if (index < 1 || size < 2 || index > Get16(p)) {
    SetErr(resNotFound);
    return;
  }
  size_t at = 2;
  for (int i = 1; i < index; ++i) {
    if (at >= size) {
      SetErr(resNotFound);
      return;
    }
    at += 1 + size_t(p[at]);
  }
  if (at >= size || at + 1 + p[at] > size) {
    SetErr(resNotFound);
    return;
  }
  std::memcpy(out, p + at, size_t(p[at]) + 1);
  SetErr(noErr);
}

StringHandle GetString(int16_t id) {
  return reinterpret_cast<StringHandle>(GetResource(kStringType, id));
}
