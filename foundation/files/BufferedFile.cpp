#include "foundation/files/BufferedFile.h"

#include "foundation/memory/HandleMemory.h"
#include "host/system/FileSystem.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

TCopyProgressHooks& CopyProgressHooks() {
  static TCopyProgressHooks hooks;
  return hooks;
}

TFile::TFile(uint32_t capacity) {
  fBuffer.fData = fBuffer.fInline;
  fBuffer.fCapacity = kFileInlineBufferSize;
  if (capacity > kFileInlineBufferSize) {
    if (auto* block = new (std::nothrow) uint8_t[capacity]) {
      fBuffer.fData = block;
      fBuffer.fCapacity = capacity;
    } else {
      SetMemErrorFlag();
    }
  }
}

TFile::~TFile() {
  Close();
  if (fBuffer.fData != fBuffer.fInline) delete[] fBuffer.fData;
  fBuffer.fData = nullptr;
}

void TFile::ResetWindow() {
  fBuffer.fOwner = nullptr;
  fBuffer.fStart = 0;
  fBuffer.fValid = 0;
  fBuffer.fLoaded = 0;
  fBuffer.fDirty = 0;
  fBuffer.fOffset = 0;
}

bool TFile::Open(const TFileIdentifier& file, uint32_t mode, bool randomAccess, bool create) {
  if (fMode != kFileClosed && !Close()) return false;
  if (mode < kFileRead || mode > kFileReadWrite || !file.IsValid()) return false;
  // A file opened for reading must exist: reading never makes an empty file.
  if (mode == kFileRead && !create && !file.Exists()) return false;
  fIdentifier.Assign(file);
  fMode = mode;
  ResetWindow();
  if (TRawOsFile::Open(file, (mode & kFileRead) != 0, (mode & kFileWrite) != 0, randomAccess, create)) {
    fBuffer.fOwner = this;
    if (LoadWindow(0)) return true;
  }
  if (IsOpen()) TRawOsFile::Close();
  fIdentifier.Clear();
  fMode = kFileClosed;
  ResetWindow();
  return false;
}

bool TFile::OpenForReading(const TFileIdentifier& file, bool randomAccess) {
  return Open(file, kFileRead, randomAccess, false);
}

bool TFile::OpenForWriting(const TFileIdentifier& file) { return Open(file, kFileWrite, false, true); }

bool TFile::OpenReadWrite(const TFileIdentifier& file, bool randomAccess, bool create) {
  return Open(file, kFileReadWrite, randomAccess, create);
}

bool TFile::Close() {
  if (fMode == kFileClosed && !IsOpen()) return true;
  if (!Flush()) return false;
  const bool closed = TRawOsFile::Close();
  fIdentifier.Clear();
  fMode = kFileClosed;
  ResetWindow();
  return closed;
}

void TFile::SetProgressCallback(TFileProgressProc callback, uintptr_t userData) {
  fProgress = callback;
  fProgressData = userData;
}

bool TFile::OsSize(uint32_t& out) const {
  if (!IsOpen()) return false;
  out = fOsSize;
  return true;
}

void TFile::NoteWrittenTo(uint32_t end) { fOsSize = std::max(fOsSize, end); }

uint32_t TFile::LogicalEnd(uint32_t osSize) const {
  const uint64_t window = uint64_t(fBuffer.fStart) + fBuffer.fValid;
  return uint32_t(std::min<uint64_t>(std::max<uint64_t>(osSize, window), 0xFFFFFFFFu));
}

bool TFile::GetLength(uint32_t& out) const {
  uint32_t size = 0;
  if (!OsSize(size)) return false;
  out = LogicalEnd(size);
  return true;
}

bool TFile::IsAtEnd(bool& out) const {
  uint32_t end = 0;
  if (!GetLength(end)) return false;
  out = GetPosition() >= end;
  return true;
}

bool TFile::BytesRemaining(uint32_t& out) const {
  uint32_t end = 0;
  if (!GetLength(end)) return false;
  out = end > GetPosition() ? end - GetPosition() : 0;
  return true;
}

bool TFile::IsUsable() const {
  return fIdentifier.IsWellFormed() && fMode < 4 && fBuffer.fCapacity >= kFileInlineBufferSize &&
         fBuffer.fCapacity >= fBuffer.fOffset && IsOpen();
}

bool TFile::LoadWindow(uint32_t position) {
  if (!Flush()) return false;
  uint32_t size = 0;
  if (!IsOpen() || !TRawOsFile::GetSize(size)) return false;
  fOsSize = size;
  fBuffer.fValid = size > position ? std::min(fBuffer.fCapacity, size - position) : 0;
  fBuffer.fStart = position;
  fBuffer.fLoaded = 0;
  fBuffer.fDirty = 0;
  fBuffer.fOffset = 0;
  return true;
}

bool TFile::EnsureLoaded() {
  if (fBuffer.fLoaded) return true;
  if (fBuffer.fValid > 0) {
    uint32_t done = 0;
    if (!ReadAt(fBuffer.fStart, fBuffer.fValid, fBuffer.fData, &done)) return false;
    // The file may have become shorter behind our back.
    if (done < fBuffer.fValid) fBuffer.fValid = done;
  }
  fBuffer.fLoaded = 1;
  return true;
}

bool TFile::Flush() {
  if (!fBuffer.fDirty) return true;
  if (!WriteAt(fBuffer.fStart, fBuffer.fValid, fBuffer.fData)) return false;
  NoteWrittenTo(fBuffer.fStart + fBuffer.fValid);
  fBuffer.fDirty = 0;
  return true;
}

void TFile::Progress(uint32_t count) {
  if (fProgress) fProgress(GetPosition(), count, fProgressData);
}

bool TFile::Seek(uint32_t position) {
  if (!IsOpen()) return false;
  if (position >= fBuffer.fStart && position - fBuffer.fStart <= fBuffer.fValid) {
    fBuffer.fOffset = position - fBuffer.fStart;
    return true;
  }
  uint32_t end = 0;
  if (!GetLength(end) || position > end) return false;
  return LoadWindow(position);
}

bool TFile::Skip(uint32_t count) {
  if (count == 0) return true;
  const uint64_t target = uint64_t(GetPosition()) + count;
  if (target > 0xFFFFFFFFu) return false;
  return Seek(uint32_t(target));
}

bool TFile::SkipBack(uint32_t count) {
  if (count == 0) return true;
  if (count > GetPosition()) return false;
  return Seek(GetPosition() - count);
}

bool TFile::Read(uint32_t count, void* buffer) {
  if (count == 0) return true;
  if (!buffer || !IsOpen() || !(fMode & kFileRead)) return false;
  auto* out = static_cast<uint8_t*>(buffer);
  const uint32_t inWindow = fBuffer.fValid > fBuffer.fOffset ? fBuffer.fValid - fBuffer.fOffset : 0;
  if (inWindow >= count) {
    if (!EnsureLoaded()) return false;
    // Loading may find fewer bytes than expected when the file shrank.
    if (fBuffer.fValid - std::min(fBuffer.fValid, fBuffer.fOffset) < count) return false;
    std::memcpy(out, fBuffer.fData + fBuffer.fOffset, count);
    fBuffer.fOffset += count;
    Progress(count);
    return true;
  }
  uint32_t remaining = 0;
  if (!BytesRemaining(remaining) || remaining < count) return false;
  if (inWindow > 0) {
    if (!EnsureLoaded() || fBuffer.fValid < fBuffer.fOffset + inWindow) return false;
    std::memcpy(out, fBuffer.fData + fBuffer.fOffset, inWindow);
  }
  // The rest lies after the window's bytes.
  const uint32_t restAt = fBuffer.fStart + std::max(fBuffer.fValid, fBuffer.fOffset);
  const uint32_t rest = count - inWindow;
  if (rest > 0) {
    if (!Flush()) return false;
    uint32_t done = 0;
    if (!ReadAt(restAt, rest, out + inWindow, &done) || done != rest) return false;
  }
  if (!LoadWindow(restAt + rest)) return false;
  Progress(count);
  return true;
}

bool TFile::Write(uint32_t count, const void* buffer) {
  if (count == 0) return true;
  if (!buffer || !IsOpen() || !(fMode & kFileWrite)) return false;
  if (uint64_t(GetPosition()) + count > 0xFFFFFFFFu) return false;  // beyond what 32-bit positions reach
  const auto* in = static_cast<const uint8_t*>(buffer);
  const uint32_t room = fBuffer.fCapacity - fBuffer.fOffset;
  if (room >= count) {
    if (!EnsureLoaded()) return false;
    // Bytes between the window's end and the position (after a seek within
    // the capacity) are the file's own, never stale buffer contents.
    if (fBuffer.fOffset > fBuffer.fValid) std::memset(fBuffer.fData + fBuffer.fValid, 0, fBuffer.fOffset - fBuffer.fValid);
    std::memcpy(fBuffer.fData + fBuffer.fOffset, in, count);
    fBuffer.fOffset += count;
    fBuffer.fValid = std::max(fBuffer.fValid, fBuffer.fOffset);
    fBuffer.fDirty = 1;
    Progress(count);
    return true;
  }
  uint32_t next = 0;
  if (fBuffer.fDirty) {
    if (!EnsureLoaded()) return false;
    std::memcpy(fBuffer.fData + fBuffer.fOffset, in, room);
    fBuffer.fValid = fBuffer.fCapacity;
    if (!Flush()) return false;
    const uint32_t restAt = fBuffer.fStart + fBuffer.fCapacity;
    if (!WriteAt(restAt, count - room, in + room)) return false;
    next = restAt + (count - room);
    NoteWrittenTo(next);
  } else {
    const uint32_t at = GetPosition();
    if (!WriteAt(at, count, in)) return false;
    next = at + count;
    NoteWrittenTo(next);
  }
  if (!LoadWindow(next)) return false;
  Progress(count);
  return true;
}

bool TFile::ReadByte(uint8_t& out) { return Read(1, &out); }
bool TFile::WriteByte(uint8_t byte) { return Write(1, &byte); }

bool TFile::WriteCString(const char* text, bool terminate) {
  if (!text) return false;
  if (!Write(uint32_t(std::strlen(text)), text)) return false;
  return !terminate || WriteByte(0);
}

bool TFile::ReadLine(TXString& out, bool consumeLineEnd) {
  out.Clear();
  if (!IsOpen() || !(fMode & kFileRead)) return false;
  // A line that lies inside the window goes into `out` in one copy; one that
  // runs across windows is gathered here first.
  std::string spanning;
  bool spans = false;
  for (;;) {
    if (fBuffer.fOffset < fBuffer.fValid) {
      // Scan the window for the line end; the bytes before it join the line.
      if (!EnsureLoaded()) return false;
      const uint8_t* begin = fBuffer.fData + fBuffer.fOffset;
      const uint8_t* end = fBuffer.fData + std::max(fBuffer.fValid, fBuffer.fOffset);
      const uint8_t* p = static_cast<const uint8_t*>(std::memchr(begin, '\n', size_t(end - begin)));
      if (!p) p = end;
      if (const void* cr = std::memchr(begin, '\r', size_t(p - begin))) p = static_cast<const uint8_t*>(cr);
      if (p < end && !spans) {
        out.Assign(reinterpret_cast<const char*>(begin), size_t(p - begin));
      } else {
        spanning.append(reinterpret_cast<const char*>(begin), size_t(p - begin));
        spans = true;
      }
      fBuffer.fOffset += uint32_t(p - begin);
      if (p < end) {
        if (consumeLineEnd) {
          // The usual case, both bytes of a possible pair in the window, is
          // consumed here; the rest goes through SkipLine.
          if (p + 1 < end) {
            const bool pair = (p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r');
            fBuffer.fOffset += pair ? 2 : 1;
          } else {
            bool saw = false;
            if (!SkipLine(saw)) return false;
          }
        }
        break;
      }
      continue;
    }
    bool atEnd = false;
    if (!IsAtEnd(atEnd)) return false;
    if (atEnd) break;
    if (!LoadWindow(GetPosition())) return false;
    if (fBuffer.fValid == 0) break;  // nothing more on disk after all
  }
  if (spans) out.Assign(spanning.c_str(), spanning.size());
  return true;
}

bool TFile::SkipLine(bool& sawLineEnd) {
  sawLineEnd = false;
  for (;;) {
    bool atEnd = false;
    if (!IsAtEnd(atEnd)) return false;
    if (atEnd) return true;
    uint8_t byte = 0;
    if (!ReadByte(byte)) return false;
    if (byte != '\r' && byte != '\n') continue;
    sawLineEnd = true;
    if (!IsAtEnd(atEnd)) return false;
    if (atEnd) return true;
    uint8_t second = 0;
    if (!ReadByte(second)) return false;
    const bool pair = (byte == '\r' && second == '\n') || (byte == '\n' && second == '\r');
    return pair || SkipBack(1);
  }
}

bool TFile::WriteLineEnd(short kind) {
  switch (kind) {
    case kLineEndCR: return Write(1, "\r");
    case kLineEndCRLF:
    case kLineEndCRLFToo: return Write(2, "\r\n");
    case kLineEndLF: return Write(1, "\n");
    default: return false;
  }
}

// --- copies ---

namespace {

std::string PathOf(const TFolderIdentifier& folder) {
  TXString path;
  folder.GetFullPath(path);
  return path.fText;
}

std::string RealPath(const std::string& programPath) {
  char* real = ::realpath(hostfs::ToSystemPath(programPath).c_str(), nullptr);
  std::string result = real ? real : std::string();
  std::free(real);
  return result;
}

struct TDescriptor {
  int fd = -1;
  ~TDescriptor() {
    if (fd >= 0) hostfs::CloseFileDescriptor(fd);
  }
};

}  // namespace

bool TFileIdentifier::CopyTo(const TFileIdentifier& dest, bool overwrite) const {
  if (!IsValid() || !dest.IsValid()) return false;
  // The source is opened first: a source that cannot be read leaves the
  // destination as it was.
  TDescriptor source;
  source.fd = hostfs::OpenFileDescriptor(GetFullPathCStr(), hostfs::kOpenRead | hostfs::kOpenSequential);
  if (source.fd < 0) return false;
  if (dest.Exists() && !overwrite) return false;
  const std::string sourceReal = RealPath(GetFullPathCStr());
  if (!sourceReal.empty() && sourceReal == RealPath(dest.GetFullPathCStr())) return false;  // the same file

  TXString folderPath;
  dest.GetFolderPath(folderPath);
  const std::string temporary = hostfs::MakeUniqueFile(folderPath.fText, ".planora-copy-", ".tmp");
  if (temporary.empty()) return false;
  bool ok = false;
  {
    TDescriptor target;
    target.fd = hostfs::OpenFileDescriptor(temporary, hostfs::kOpenWrite | hostfs::kOpenTruncate |
                                                          hostfs::kOpenSequential);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kFileCopyBufferSize]);
    if (!buffer) SetMemErrorFlag();
    if (target.fd >= 0 && buffer) {
      // Chunk by chunk with 64-bit offsets, so any size is copied whole.
      uint64_t offset = 0;
      ok = true;
      for (;;) {
        const long n = hostfs::ReadFileAt(source.fd, offset, buffer.get(), kFileCopyBufferSize);
        if (n < 0) {
          ok = false;
          break;
        }
        if (n == 0) break;
        if (!hostfs::WriteFileAt(target.fd, offset, buffer.get(), size_t(n))) {
          ok = false;
          break;
        }
        offset += uint64_t(n);
      }
      if (ok) ok = ::fsync(target.fd) == 0;
    }
  }
  if (ok) {
    hostfs::CopyPermissions(GetFullPathCStr(), temporary);
    ok = hostfs::RenamePath(temporary, dest.GetFullPathCStr(), overwrite) == 0;
  }
  if (!ok) hostfs::RemoveFile(temporary);
  return ok;
}

namespace {

struct TFolderCopy {
  std::string sourcePath;
  std::string destPath;
  bool replace = false;
  bool progress = false;
};

}  // namespace

bool TFolderIdentifier::CopyFolderContents(const TFolderIdentifier& dest, bool replace, const char* title) const {
  if (!IsValid() || !dest.IsValid()) return false;
  const std::string sourcePath = PathOf(*this);
  const std::string destPath = PathOf(dest);
  if (sourcePath == destPath) return true;
  // A destination inside the source would receive copies of its own copies.
  std::string sourceReal = RealPath(sourcePath);
  std::string destReal = RealPath(destPath);
  if (destReal.empty()) {
    // Not made yet: judged by the nearest existing ancestor and the rest.
    std::string rest;
    std::string probe = destPath;
    while (destReal.empty() && probe.size() > 1) {
      while (probe.size() > 1 && probe.back() == '/') probe.pop_back();
      const size_t slash = probe.rfind('/');
      if (slash == std::string::npos) break;
      rest = probe.substr(slash) + rest;
      probe = probe.substr(0, slash + 1);
      destReal = RealPath(probe);
    }
    if (!destReal.empty()) destReal += rest;
  }
  if (!sourceReal.empty() && !destReal.empty()) {
    if (destReal == sourceReal || destReal.rfind(sourceReal + "/", 0) == 0) return false;
  }

  TFolderCopy copy{sourcePath, destPath, replace, title != nullptr};
  TCopyProgressHooks& hooks = CopyProgressHooks();
  if (copy.progress) {
    int32_t count = 0;
    ForEachFile(
        [](const TFileIdentifier&, OSType, void* data) -> short {
          ++*static_cast<int32_t*>(data);
          return 0;
        },
        true, &count);
    if (hooks.open) hooks.open(title, count);
    if (hooks.setText) {
      hooks.setText(2, "");
      hooks.setText(3, "");
    }
  }
  const short result = ForEachFile(
      [](const TFileIdentifier& file, OSType, void* data) -> short {
        auto* c = static_cast<TFolderCopy*>(data);
        TCopyProgressHooks& h = CopyProgressHooks();
        if (c->progress) {
          if (h.advance) h.advance(1);
          if (h.setText) h.setText(1, file.GetFileNameCStr());
        }
        const std::string full = file.GetFullPathCStr();
        if (full.compare(0, c->sourcePath.size(), c->sourcePath) != 0) return 2;
        const std::string target = c->destPath + full.substr(c->sourcePath.size());
        const size_t slash = target.rfind('/');
        TFolderIdentifier targetFolder(target.substr(0, slash + 1).c_str());
        if (!targetFolder.ExistsOnDisk()) {
          TXString path;
          targetFolder.GetFullPath(path);
          if (!targetFolder.CreatePath(path)) return 2;
        }
        TFileIdentifier targetFile(target.c_str());
        if (!c->replace && targetFile.Exists()) return 0;
        return file.CopyTo(targetFile, true) ? short(0) : short(2);
      },
      true, &copy);
  if (copy.progress && hooks.close) hooks.close();
  return result == 4;
}
