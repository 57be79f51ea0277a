#include "foundation/platform/ResourceFiles.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/CharacterSets.h"
#include "foundation/strings/PascalStrings.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// --- resource files ---

short OpenResourceFile(const TFileIdentifier& file, signed char permission) {
  if (!file.IsValid() || !file.Exists()) return -1;
  // The whole path names the file: a path cut to the 255 characters of a
  // length-prefixed text could name another file.
  FSSpec spec;
  if (FSMakeFSSpecFromPath(file.GetFullPathCStr(), &spec) != noErr) return -1;
  return FSpOpenResFile(&spec, permission);
}

short OpenResourceFileIfValid(const TFileIdentifier& file, signed char permission) {
  if (!file.IsValid()) return -1;
  return OpenResourceFile(file, permission);
}

OSErr CreateResourceFile(const TFileIdentifier& file, OSType creator, OSType fileType, short script) {
  if (!file.IsValid()) return paramErr;
  FSSpec spec;
  OSErr err = FSMakeFSSpecFromPath(file.GetFullPathCStr(), &spec);
  if (err != noErr && err != fnfErr) return err;  // fnfErr: the file is still to be made
  FSpCreateResFile(&spec, creator, fileType, script);
  return ResError();
}

void CloseResourceFile(short ref) { CloseResFile(ref); }
void UpdateResourceFile(short ref) { UpdateResFile(ref); }
short GetCurrentResourceFile() { return CurResFile(); }
void UseResourceFile(short ref) { UseResFile(ref); }

// --- resources ---

Handle GetResourceHandle(ResType type, short id) { return GetResource(type, id); }
Handle Get1ResourceHandle(ResType type, short id) { return Get1Resource(type, id); }
Handle GetNamedResourceHandle(ResType type, ConstStr255Param name) { return GetNamedResource(type, name); }
Handle GetIndexedResource(ResType type, short index) { return GetIndResource(type, index); }
Handle Get1IndexedResource(ResType type, short index) { return Get1IndResource(type, index); }
short CountResourcesOfType(ResType type) { return CountResources(type); }
short Count1ResourcesOfType(ResType type) { return Count1Resources(type); }
void GetResourceInfo(Handle h, short* id, ResType* type, Str255 name) { GetResInfo(h, id, type, name); }
void SetResourceInfo(Handle h, short id, ConstStr255Param name) { SetResInfo(h, id, name); }
void AddResourceHandle(Handle h, ResType type, short id, ConstStr255Param name) { AddResource(h, type, id, name); }
void MarkResourceChanged(Handle h) { ChangedResource(h); }
void WriteResourceHandle(Handle h) { WriteResource(h); }
void RemoveResourceHandle(Handle h) { RemoveResource(h); }

short DetachResourceHandle(Handle h, Handle* out) {
  DetachResource(h);
  short err = ResError();
  if (out) *out = h;
  return err;
}

short ReleaseResourceHandle(Handle h) {
  if (h == nullptr) return 0;
  ReleaseResource(h);
  return ResError();
}

short GetResourceError() { return ResError(); }
void SetResourceLoad(bool load) { SetResLoad(load); }
void LockResourceHandle(Handle h) { HLock(h); }
void UnlockResourceHandle(Handle h) { HUnlock(h); }
long GetResourceByteSize(Handle h) { return GetHandleSize(h); }
Handle GetStringResource(short id) { return reinterpret_cast<Handle>(GetString(id)); }

bool ForEachResource(ResType type, short firstId, TForEachResourceProc callback, void* data) {
  // The walk ends at the largest id rather than wrapping round to negative ids.
  for (int id = firstId; id <= 0x7FFF; ++id) {
    Handle h = GetResource(type, short(id));
    if (h == nullptr) return false;
    bool stop = callback ? callback(h, data) : false;
    ReleaseResource(h);
    ResError();
    if (stop) return true;
  }
  return false;
}

// --- string lists ---

void LoadIndexedPString(Str255 out, short listId, short index) {
  if (index == 0) {
    out[0] = 0;
    return;
  }
  GetIndString(out, listId, index);
  Str255 work;
  const unsigned length = out[0];
  TranslateWindowsToMac(reinterpret_cast<const char*>(out + 1), reinterpret_cast<char*>(work + 1), length);
  work[0] = static_cast<unsigned char>(length);
  CopyStr255(work, out, int(length) + 1);
}

void GetIndexedPString(Str255 out, short listId, short index) {
  Str255 text;
  LoadIndexedPString(text, listId, index);
  CopyStr255(text, out, 256);
}

void GetIndexedString(TXString& out, short listId, short index) {
  Str255 text;
  LoadIndexedPString(text, listId, index);
  out.Clear(true);
  out.Append(static_cast<ConstStr255Param>(text));
}

// --- the string class's texts from the resource files ---

TXString::TXString(short listId, short index) {
  InitCapacity(30);
  SetFromStringList(listId, index);
}

bool TXString::SetFromStringList(short listId, short index) {
  Str255 text;
  LoadIndexedPString(text, listId, index);
  Clear(true);
  Append(static_cast<ConstStr255Param>(text));
  return !IsEmpty();
}

namespace {

// The item is a printf format that comes from a resource file. A "%n"
// conversion would write through an argument, so such a format is refused.
bool FormatIsSafe(const char* fmt) {
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p && std::strchr("-+ #0123456789.*'hlLqjzt", *p)) ++p;
    if (*p == 'n') return false;
    if (*p == '\0') break;
  }
  return true;
}

}  // namespace

bool TXString::FormatFromStringList(short listId, short index, ...) {
  Str255 item;
  LoadIndexedPString(item, listId, index);
  if (item[0] == 0) {
    Clear(true);
    return Reallocate(2);
  }
  char fmt[256];
  std::memcpy(fmt, item + 1, item[0]);
  fmt[item[0]] = '\0';
  if (!FormatIsSafe(fmt)) {
    Clear(true);
    return false;
  }
  // Formatted into a separate buffer first, so that arguments may point into
  // this string's own text.
  va_list args;
  va_start(args, index);
  va_list again;
  va_copy(again, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  bool ok = n >= 0;
  if (ok && size_t(n) < sizeof small) {
    ok = Assign(small, size_t(n));
  } else if (ok) {
    std::vector<char> large(size_t(n) + 1);
    std::vsnprintf(large.data(), large.size(), fmt, again);
    ok = Assign(large.data(), size_t(n));
  }
  va_end(again);
  if (!ok) Clear(true);
  return ok;
}

bool TXString::LoadFromResource(short id) {
  StringHandle h = GetString(id);
  if (h == nullptr || *h == nullptr) return false;
  // A string resource is a length byte and the text, in the Windows
  // character set; the length is trusted only as far as the block reaches.
  const long size = GetHandleSize(reinterpret_cast<Handle>(h));
  size_t n = 0;
  if (size > 0) n = std::min<size_t>((*h)[0], size_t(size - 1));
  bool ok = Assign(reinterpret_cast<const char*>(*h + 1), n);
  ReleaseResource(reinterpret_cast<Handle>(h));
  if (!ok) return false;
  TranslateWindowsToMac(fText, fText, fLength);
  return true;
}

// --- resource-string records ---

TResourceStringRef::TResourceStringRef(short listId, short index) : fListId(listId), fIndex(index), fLoaded(0) {}

TResourceStringRef::~TResourceStringRef() = default;

void TResourceStringRef::Load() {
  if (fLoaded) return;
  if (fListId == kStringResourceListId)
    fText.LoadFromResource(fIndex);
  else
    fText.SetFromStringList(fListId, fIndex);
  fLoaded = 1;
}

const TXString& TResourceStringRef::GetText() {
  Load();
  return fText;
}

// --- start-up and shut-down phases ---

namespace {
void PlatformStartupHook() {}
void PlatformExitHook() {}
}  // namespace

bool PlatformStartupPhase(int phase) {
  switch (phase) {
    case 1:
      PlatformStartupHook();
      return true;
    case 2:
    case 3:
      return true;
    default:
      return false;
  }
}

void PlatformShutdownPhase(int phase) {
  if (phase == 5) PlatformExitHook();
}
