// Small images the user interface asks for by a 16-bit image id: shared,
// reference-counted icon holders, loaded from PNG resources, the image cache
// or image files of the images folder, and the cache itself, filled at
// start-up from the image bundle and loose PNG files.
//
// The icons themselves belong to the image layer (the raster back end
// registers the decoders); here they are opaque handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TIconTag;
using TIconHandle = TIconTag*;

// What the image layer provides. Without it nothing decodes.
struct TImageCodecHooks {
  // Decodes PNG bytes; null when they are not a readable image.
  TIconHandle (*decodePNG)(const uint8_t* data, size_t size, int16_t* width, int16_t* height) = nullptr;
  // Decodes an image file.
  TIconHandle (*decodeFile)(const char* path, int16_t* width, int16_t* height) = nullptr;
  // The icon resource of the id at the size; sizes above 16 ask for the
  // large icon first.
  TIconHandle (*loadIconResource)(int16_t id, int16_t width, int16_t height, int16_t* outWidth,
                                  int16_t* outHeight) = nullptr;
  void (*destroyIcon)(TIconHandle icon) = nullptr;
};
TImageCodecHooks& ImageCodecHooks();

struct TIconHolder {
  int32_t refCount = 0;
  int16_t width = 0;
  int16_t height = 0;
  TIconHandle icon = nullptr;
};

// Stores the holder in the reference and takes a reference to it, then
// releases the one held before (at 0 the icon is destroyed and the holder
// freed). Giving the holder already held keeps it.
void SetSharedIconRef(TIconHolder** ref, TIconHolder* holder);
void ReleaseSharedIconRef(TIconHolder** ref);
void NewIconHolder(TIconHolder** ref, TIconHandle icon, int16_t width, int16_t height);
// The holder takes the other's icon and size; the other is freed.
void ReplaceIconHolderContents(TIconHolder* holder, TIconHolder* other);

// The image of the id: the "PNG " resource, then (with useCache) the cache,
// then an image file of the images folder or the icon resource, which
// are kept in the cache. False when no source has it.
bool LoadImageResource(TIconHolder** ref, int32_t imageId, int16_t width, int16_t height, bool useCache);

// Fills the cache from the bundle file, then from the loose PNG files of
// the images folder. A file that cannot be opened, and entries that are
// damaged or cannot be decoded, are passed over. Always true.
bool LoadImageBundle(const char* bundlePath);
// The bundle's file name in the application folder.
constexpr const char* kImageBundleName = "Icons.dat";

// Removes the chunks tEXt, gAMA, pHYs, tIME, cHRM, hIST and zTXt in place
// and lowers the size. A chunk whose length runs past the data ends the
// walk: the rest is left as it is.
void StripPNGAncillaryChunks(uint8_t* data, size_t* size);

// The first file of the images folder whose name begins with the id and "_".
bool FindImageFile(int16_t imageId, std::string* path);

// The images folder: the standard folder of images unless a test or the
// program sets another.
void SetImagesFolder(const std::string& path);
std::string ImagesFolder();

// The cache: its holder for an id (not referenced), and its disposal.
TIconHolder* CachedImage(int16_t imageId);
size_t CachedImageCount();
void ClearImageCache();

// The bundle entries' limits: a rebuilt PNG of 16 to 16,384 bytes.
constexpr size_t kBundleEntryMinimum = 16;
constexpr size_t kBundleEntryMaximum = 16384;
