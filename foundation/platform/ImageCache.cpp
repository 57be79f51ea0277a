#include "foundation/platform/ImageCache.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StandardFolders.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace {

constexpr short kImagesFolderKind = 24;
constexpr uint8_t kPNGSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint8_t kPNGEnd[8] = {'I', 'E', 'N', 'D', 174, 66, 96, 130};

void Release(TIconHolder* holder);

// The cache lives for the whole run; what it still holds at the end of the
// run is released with it.
struct TImageCacheMap : std::map<int16_t, TIconHolder*> {
  ~TImageCacheMap() {
    for (auto& [id, holder] : *this) Release(holder);
  }
};

std::map<int16_t, TIconHolder*>& Cache() {
  // The codec hooks must outlive the cache that calls them at the end.
  ImageCodecHooks();
  static TImageCacheMap cache;
  return cache;
}

std::string& ImagesFolderOverride() {
  static std::string folder;
  return folder;
}

void DestroyIcon(TIconHandle icon) {
  if (icon && ImageCodecHooks().destroyIcon) ImageCodecHooks().destroyIcon(icon);
}

void Release(TIconHolder* holder) {
  if (!holder) return;
  if (--holder->refCount <= 0) {
    DestroyIcon(holder->icon);
    delete holder;
  }
}

// Puts an image into the cache under the id, replacing what was there.
void StoreInCache(int16_t id, TIconHolder* holder) {
  TIconHolder*& slot = Cache()[id];
  SetSharedIconRef(&slot, holder);
}

TIconHolder* HolderFor(TIconHandle icon, int16_t width, int16_t height) {
  TIconHolder* ref = nullptr;
  NewIconHolder(&ref, icon, width, height);
  return ref;  // one reference, the caller's
}

bool DecodeFile(const std::string& path, TIconHolder** ref) {
  if (!ImageCodecHooks().decodeFile) return false;
  int16_t w = 0, h = 0;
  TIconHandle icon = ImageCodecHooks().decodeFile(path.c_str(), &w, &h);
  if (!icon) return false;
  TIconHolder* holder = HolderFor(icon, w, h);
  SetSharedIconRef(ref, holder);
  Release(holder);
  return true;
}

uint32_t ReadBig32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

TImageCodecHooks& ImageCodecHooks() {
  static TImageCodecHooks hooks;
  return hooks;
}

void SetSharedIconRef(TIconHolder** ref, TIconHolder* holder) {
  if (!ref) return;
  // The new reference is taken before the old one goes, so that giving the
  // holder already held never frees it.
  if (holder) ++holder->refCount;
  TIconHolder* old = *ref;
  *ref = holder;
  Release(old);
}

void ReleaseSharedIconRef(TIconHolder** ref) { SetSharedIconRef(ref, nullptr); }

void NewIconHolder(TIconHolder** ref, TIconHandle icon, int16_t width, int16_t height) {
  auto* holder = new TIconHolder{0, width, height, icon};
  SetSharedIconRef(ref, holder);
}

void ReplaceIconHolderContents(TIconHolder* holder, TIconHolder* other) {
  if (!holder || !other || holder == other) return;
  DestroyIcon(holder->icon);
  holder->icon = other->icon;
  holder->width = other->width;
  holder->height = other->height;
  delete other;
}

void StripPNGAncillaryChunks(uint8_t* data, size_t* size) {
  if (!data || !size) return;
  static const char* const kStripped[] = {"tEXt", "gAMA", "pHYs", "tIME", "cHRM", "hIST", "zTXt"};
  size_t pos = 8;
  while (pos + 8 <= *size) {
    const uint64_t chunk = uint64_t(ReadBig32(data + pos)) + 12;
    // A length that runs past the data cannot be moved over: stop here.
    if (chunk > *size - pos) return;
    const bool strip = std::any_of(std::begin(kStripped), std::end(kStripped),
                                   [&](const char* t) { return std::memcmp(data + pos + 4, t, 4) == 0; });
    if (strip) {
      std::memmove(data + pos, data + pos + chunk, *size - pos - size_t(chunk));
      *size -= size_t(chunk);
    } else {
      pos += size_t(chunk);
    }
  }
}

void SetImagesFolder(const std::string& path) { ImagesFolderOverride() = path; }

std::string ImagesFolder() {
  if (!ImagesFolderOverride().empty()) return ImagesFolderOverride();
  TFolderIdentifier folder;
  if (!GetStandardFolder(kImagesFolderKind, folder, false)) return {};
  return folder.GetPathCStr();
}

bool FindImageFile(int16_t imageId, std::string* path) {
  const std::string folder = ImagesFolder();
  if (folder.empty() || !path) return false;
  const std::string prefix = std::to_string(imageId) + "_";
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  if (names.empty()) return false;
  std::sort(names.begin(), names.end());  // the same file every time
  *path = folder + "/" + names.front();
  return true;
}

bool LoadImageResource(TIconHolder** ref, int32_t imageId, int16_t width, int16_t height, bool useCache) {
  if (!ref || (imageId & 0xFFFF) == 0) return false;
  const auto id = int16_t(imageId);
  if (Handle png = GetResource(FourCharCode("PNG "), id)) {
    bool decoded = false;
    const Size size = GetHandleSize(png);
    if (size > 0 && ImageCodecHooks().decodePNG) {
      int16_t w = 0, h = 0;
      HLock(png);
      TIconHandle icon = ImageCodecHooks().decodePNG(reinterpret_cast<const uint8_t*>(*png), size_t(size), &w, &h);
      HUnlock(png);
      if (icon) {
        TIconHolder* holder = HolderFor(icon, w, h);
        SetSharedIconRef(ref, holder);
        Release(holder);
        decoded = true;
      }
    }
    ReleaseResource(png);
    if (decoded) return true;
  }
  if (useCache) {
    if (TIconHolder* cached = CachedImage(id)) {
      SetSharedIconRef(ref, cached);
      return true;
    }
  }
  std::string path;
  bool found = FindImageFile(id, &path) && DecodeFile(path, ref);
  if (!found && ImageCodecHooks().loadIconResource) {
    int16_t w = 0, h = 0;
    if (TIconHandle icon = ImageCodecHooks().loadIconResource(id, width, height, &w, &h)) {
      TIconHolder* holder = HolderFor(icon, w, h);
      SetSharedIconRef(ref, holder);
      Release(holder);
      found = true;
    }
  }
  if (found) StoreInCache(id, *ref);
  return found;
}

bool LoadImageBundle(const char* bundlePath) {
  if (FILE* f = bundlePath ? std::fopen(bundlePath, "rb") : nullptr) {
    uint8_t head[6];
    if (std::fread(head, 1, 6, f) == 6) {
      const int count = head[4] << 8 | head[5];
      std::vector<uint8_t> png(kBundleEntryMaximum);
      for (int i = 0; i < count; ++i) {
        uint8_t entry[4];
        if (std::fread(entry, 1, 4, f) != 4) break;
        const auto id = int16_t(entry[0] << 8 | entry[1]);
        const size_t size = size_t(entry[2] << 8 | entry[3]);
        if (size < kBundleEntryMinimum) {
          // Nothing to rebuild, and the entries after it cannot be found.
          break;
        }
        // The rebuilt file ends 8 bytes after the stored part.
        const size_t stored = size - 16;
        if (size > kBundleEntryMaximum) {
          // Too big for the rebuild buffer: passed over.
          if (std::fseek(f, long(stored), SEEK_CUR) != 0) break;
          continue;
        }
        std::memcpy(png.data(), kPNGSignature, 8);
        if (std::fread(png.data() + 8, 1, stored, f) != stored) break;
        std::memcpy(png.data() + 8 + stored, kPNGEnd, 8);
        if (!ImageCodecHooks().decodePNG) continue;
        int16_t w = 0, h = 0;
        if (TIconHandle icon = ImageCodecHooks().decodePNG(png.data(), size, &w, &h)) {
          TIconHolder* holder = HolderFor(icon, w, h);
          StoreInCache(id, holder);
          Release(holder);
        }
      }
    }
    std::fclose(f);
  }
  const std::string folder = ImagesFolder();
  std::error_code ec;
  if (folder.empty()) return true;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string name = file.filename().string();
    const size_t underscore = name.find('_');
    if (ext != ".png" || underscore == std::string::npos || underscore == 0) continue;
    // The digits before the first "_"; a name without them reads as 0.
    const auto id = int16_t(std::strtol(name.substr(0, underscore).c_str(), nullptr, 10));
    TIconHolder* holder = nullptr;
    if (DecodeFile(file.string(), &holder)) {
      StoreInCache(id, holder);
      ReleaseSharedIconRef(&holder);
    }
  }
  return true;
}

TIconHolder* CachedImage(int16_t imageId) {
  auto it = Cache().find(imageId);
  return it == Cache().end() ? nullptr : it->second;
}

size_t CachedImageCount() { return Cache().size(); }

void ClearImageCache() {
  for (auto& [id, holder] : Cache()) Release(holder);
  Cache().clear();
}
