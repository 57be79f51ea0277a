#include "model/filing/format/FileHeader.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/platform/UserLog.h"
#include "foundation/platform/VersionNumber.h"
#include "foundation/records/TaggedData.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/read/DocumentReadBuffer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Copies a text into a fixed field, zero-filled, always leaving a zero.
void StoreText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::strncpy(field, text, size - 1);
}

char* CopyOut(char* buffer, size_t size, const char* text) {
  if (!buffer) return nullptr;
  if (size) std::snprintf(buffer, size, "%s", text);
  return buffer;
}

uint32_t ToBigEndian32(uint32_t v) {
  uint32_t out = v;
  ReverseBytes(&out, 4);
  return out;
}

TPreviewPosition gPreviewPosition;

}  // namespace

void TFileHeader::Build(uint8_t byte78, uint8_t textEncoding, bool otherByteOrder, int kind, int targetFormat,
                        const char* targetFormatText) {
  std::memset(this, 0, sizeof *this);
  const TVersionNumber_WinOnly running;
  fMajor = running.Major();
  fMinor = running.Minor();
  fMaintenance = running.Maintenance();
  fBuild = running.Build();
  fPrerelease = 32;
  fStage = uint8_t(StageIndexOfByte(running.Stage()));
  fKind = uint16_t(kind);

  if (kind == 2) {
    StoreText(fCreatorText, sizeof fCreatorText, "Planora 9");
    fFormatValue = kFormatValue101;
    fNodeLength = uint32_t(DocumentHeaderNodeLength(kFormatValue101));
    fHeaderLength = uint32_t(kFileHeaderKind2Size);
  } else {
    if (targetFormat == 0 || targetFormat == kCurrentFormatValue) {
      SetVersionTexts(-1, -1, -1);
      fFormatValue = kCurrentFormatValue;
      fNodeLength = uint32_t(DocumentHeaderNodeLength(kCurrentFormatValue));
    } else {
      char text[sizeof fCreatorText];
      std::snprintf(text, sizeof text, "Planora %s", targetFormatText ? targetFormatText : "");
      StoreText(fCreatorText, sizeof fCreatorText, text);
      fFormatValue = int16_t(targetFormat);
      fNodeLength = targetFormat >= kFormatValue101 ? uint32_t(DocumentHeaderNodeLength(targetFormat)) : 0;
    }
    if (kind == 3) {
      fByte78 = byte78;
      fTextEncoding = textEncoding;
      fHeaderLength = uint32_t(kFileHeaderSize);
    }
  }
  fAlways32 = 32;
  fRecordByteOrder = otherByteOrder ? 0 : 1;
  StoreText(fProductName, sizeof fProductName, kNativeProductName);
  fProductCode = 0;
  fPlatformCode = 1;
  fProcessorCode = 2;
}

void TFileHeader::SetVersionTexts(int major, int minor, int maintenance) {
  const TVersionNumber_WinOnly running;
  if (major == -1 || minor == -1 || maintenance == -1) {
    major = running.Major();
    minor = running.Minor();
    maintenance = running.Maintenance();
  }
  char text[64];
  int n = std::snprintf(text, sizeof text, "PN%d.%d.%d PN%d.%d.%d", major, minor, maintenance, running.Major(),
                        running.Minor(), running.Maintenance());
  // Two-digit version numbers do not fit both versions into the field: the
  // creating version alone is kept then.
  if (n < 0 || size_t(n) >= sizeof fCreatorText)
    std::snprintf(text, sizeof text, "PN%d.%d.%d", major, minor, maintenance);
  StoreText(fCreatorText, sizeof fCreatorText, text);
  std::snprintf(text, sizeof text, "BUILD: %u", unsigned(fBuild));
  StoreText(fBuildText, sizeof fBuildText, text);
}

void TFileHeader::SetCreatorText(const char* documentCreatorText) {
  if (!documentCreatorText || !*documentCreatorText) return;
  const char* space = std::strchr(documentCreatorText, ' ');
  if (!space) return;
  char text[512];
  const int kept = int(std::min<size_t>(size_t(space - documentCreatorText) + 1, 256));
  const int n = std::snprintf(text, sizeof text, "%.*sPN%d.%d.%d", kept, documentCreatorText, fMajor, fMinor,
                              fMaintenance);
  if (n >= 0 && size_t(n) < sizeof fCreatorText) StoreText(fCreatorText, sizeof fCreatorText, text);
}

void TFileHeader::SetSecondaryText(const char* secondaryText) {
  StoreText(fSecondaryText, sizeof fSecondaryText, secondaryText);
}

void TFileHeader::NormalizeCreatorText() {
  const size_t n = std::strlen(kNativeProductName);
  if (strnlen(fCreatorText, sizeof fCreatorText) >= n && strncasecmp(fCreatorText, kNativeProductName, n) == 0)
    SetVersionTexts(fMajor, fMinor, fMaintenance);
}

void TFileHeader::SwapFields(bool inMachineOrder) {
  uint16_t kind = fKind;
  if (!inMachineOrder) ReverseBytes(&kind, 2);
  ReverseBytes(&fNodeLength, 4);
  ReverseBytes(&fHeaderLength, 4);
  ReverseBytes(&fAlways32, 2);
  ReverseBytes(&fKind, 2);
  ReverseBytes(&fFormatValue, 2);
  if (kind >= 3) {
    ReverseBytes(&fBuild, 4);
    ReverseBytes(&fTotalLength, 4);
  }
}

bool TFileHeader::Write(TBufferedWriter& buffer, uint32_t& bytesWritten) const {
  TFileHeader fileOrder = *this;
  fileOrder.SwapFields(true);
  if (!buffer.Write(&fileOrder, long(sizeof fileOrder))) return false;
  bytesWritten += uint32_t(sizeof fileOrder);
  return true;
}

int16_t TFileHeader::Read(TDocumentReadBuffer& reader) {
  std::memset(this, 0, sizeof *this);
  auto* bytes = reinterpret_cast<uint8_t*>(this);
  int16_t result = 0;
  if (!reader.Read(uint64_t(kFileHeaderKind1Size), bytes)) {
    result = kFileHeaderReadError;
  } else {
    uint32_t length = fHeaderLength;
    ReverseBytes(&length, 4);
    if (length > uint32_t(kFileHeaderKind1Size)) {
      const uint64_t rest = std::min<uint64_t>(length - uint32_t(kFileHeaderKind1Size),
                                               uint64_t(kFileHeaderSize - kFileHeaderKind1Size));
      if (!reader.Read(rest, bytes + kFileHeaderKind1Size)) result = kFileHeaderReadError;
    }
  }
  SwapFields(false);
  return result;
}

void TFileHeader::CopyFromBytes(const void* bytes, size_t count) {
  std::memset(this, 0, sizeof *this);
  if (!bytes) return;
  auto* out = reinterpret_cast<uint8_t*>(this);
  const auto* in = static_cast<const uint8_t*>(bytes);
  size_t take = std::min<size_t>(count, size_t(kFileHeaderKind1Size));
  std::memcpy(out, in, take);
  uint16_t kind = fKind;
  ReverseBytes(&kind, 2);
  size_t wanted = size_t(kFileHeaderKind1Size);
  if (kind == 2) wanted = size_t(kFileHeaderKind2Size);
  else if (kind == 3) wanted = size_t(kFileHeaderSize);
  take = std::min(count, wanted);
  std::memcpy(out, in, take);
  SwapFields(false);
}

char* TFileHeader::GetProductName(char* buffer, size_t size) const {
  const char* text = fProductCode == 0 ? "Planora" : fProductCode == 1 ? "Draftlet Lt" : "UNKNOWN PRODUCT";
  return CopyOut(buffer, size, text);
}

char* TFileHeader::GetPlatformName(char* buffer, size_t size) const {
  const char* text = fPlatformCode == 0 ? "Macintosh" : fPlatformCode == 1 ? "Windows" : "UNKNOWN PLATFORM";
  return CopyOut(buffer, size, text);
}

char* TFileHeader::GetProcessorName(char* buffer, size_t size) const {
  const char* text = "UNKNOWN PROCESSOR";
  switch (fProcessorCode) {
    case 0: text = "MC680x0"; break;
    case 1: text = "PowerPC"; break;
    case 2: text = "Intel x86"; break;
    default: break;
  }
  return CopyOut(buffer, size, text);
}

char* TFileHeader::GetVersionText(char* buffer, size_t size, bool withStageAndBuild, bool creatorText) const {
  if (!buffer) return nullptr;
  if (creatorText) {
    char text[sizeof fCreatorText + 1] = {};
    std::memcpy(text, fCreatorText, sizeof fCreatorText);
    return CopyOut(buffer, size, text);
  }
  char text[96];
  int n = std::snprintf(text, sizeof text, "%d.%d.%d", fMajor, fMinor, fMaintenance);
  if (withStageAndBuild) {
    if (fStage == 3 || fStage == 128) {
      std::snprintf(text + n, sizeof text - size_t(n), " (%ld)", long(fBuild));
    } else {
      const char letter = fStage == 0 ? 'd' : fStage == 1 ? 'a' : fStage == 2 ? 'b' : '?';
      std::snprintf(text + n, sizeof text - size_t(n), "%c%d (%ld) PRERELEASE", letter, fPrerelease, long(fBuild));
    }
  }
  return CopyOut(buffer, size, text);
}

// ---------------------------------------------------------------------------

bool WriteFileTotalLength(TFilePatchWriter& writer, uint32_t bytesWritten) {
  const uint32_t word = ToBigEndian32(bytesWritten);
  return writer.WriteAtOffset(uint32_t(kHeaderTotalLengthOffset), &word, 4);
}

bool WritePreviewPosition(TFilePatchWriter& writer) {
  const uint32_t words[2] = {ToBigEndian32(gPreviewPosition.fOffset), ToBigEndian32(gPreviewPosition.fLength)};
  return writer.WriteAtOffset(uint32_t(kHeaderPreviewOffsetOffset), words, 8);
}

TPreviewPosition GetPreviewPosition() { return gPreviewPosition; }
void ResetPreviewPosition() { gPreviewPosition = TPreviewPosition{}; }

bool IsPreviewRecord(ObjectHandle record) {
  return record && GetNodeType(record) == kTagNode &&
         GetTaggedDataRecordTag(record) == FourCharCode("dprv");
}

void NotePreviewPosition(ObjectHandle record, uint32_t filePosition) {
  if (!IsPreviewRecord(record)) return;
  uint32_t extent = 0;
  const void* value = GetTaggedDataRecordEntryExtent(record, 0, &extent);
  if (!value || extent < 6) return;
  const long offsetInRecord = static_cast<const char*>(value) - *record;
  uint32_t length = 0;
  std::memcpy(&length, static_cast<const char*>(value) + 2, 4);
  gPreviewPosition.fOffset = filePosition + uint32_t(offsetInRecord) + 6;
  gPreviewPosition.fLength = std::min(length, extent - 6);
}

uint32_t PackWindowViewSwitches(const uint8_t switches[10], uint8_t* flag) {
  uint32_t word = 0;
  bool any = false;
  for (int k = 0; k < 10; ++k) {
    if (!switches[k]) continue;
    word |= 1u << k;
    if (k < 5) any = true;
  }
  if (flag) *flag = any ? 1 : 0;
  return word;
}

bool WriteWindowViewSwitches(TXFileStorageAccess& file, const uint8_t switches[10]) {
  uint8_t flag = 0;
  const uint32_t word = PackWindowViewSwitches(switches, &flag);
  uint64_t saved = 0, at = 0, done = 0;
  if (file.GetPosition(saved) != 0) return false;
  bool ok = file.SetPosition(kHeaderViewSwitchFlagOffset, kStorageFromStart, at) == 0 &&
            file.Write(1, done, &flag) == 0 && done == 1 &&
            file.SetPosition(kFileViewSwitchWordOffset, kStorageFromStart, at) == 0 &&
            file.Write(4, done, &word) == 0 && done == 4;
  if (file.SetPosition(int64_t(saved), kStorageFromStart, at) != 0) ok = false;
  return ok;
}

// ---------------------------------------------------------------------------

void LogFileHeaderVersion(const TFileHeader& header) {
  if (gLoggingLevel < 5) return;
  char platform[32], product[32], processor[32], version[96];
  header.GetPlatformName(platform, sizeof platform);
  header.GetProductName(product, sizeof product);
  header.GetProcessorName(processor, sizeof processor);
  header.GetVersionText(version, sizeof version, true, false);
  LogMessage(5, "FILING: File v%d from %s %s %s %s (on %s) v%s (file %s byteswapping)", header.fFormatValue, "",
             header.fTextEncoding ? "(unicode)" : "", platform, product, processor, version,
             header.NeedsByteSwapping() ? "needs" : "does not need");
}

void LogFileStampVersion(int formatValue, uint32_t stamp, bool swaps) {
  if (gLoggingLevel < 5) return;
  const char* needs = swaps ? "needs" : "does not need";
  if (stamp == 0) {
    LogMessage(5, "FILING: File v%d from DL or QD v6.0.x or prior (file %s byteswapping)", formatValue, needs);
    return;
  }
  const TFileStampVersionNumber version(stamp);
  LogMessage(5, "FILING: File v%d from %s %s (on %s) v%s (file %s byteswapping)", formatValue,
             version.PlatformText(), TFileStampVersionNumber::ProductText(), version.ProcessorText(),
             version.VersionText4().c_str(), needs);
}

void FileStampProgramVersion(uint32_t stamp, int16_t version[3]) {
  version[0] = int16_t((stamp >> 20) & 0xF);
  version[1] = int16_t((stamp >> 16) & 0xF);
  version[2] = int16_t((stamp >> 8) & 0xFF);
}

Handle ReadFileBytesAt(const TFileIdentifier& file, uint64_t offset, uint32_t count) {
  std::unique_ptr<TXFileStorageAccess> access(CreateStorageAccess(file));
  if (!access || access->Open(kStorageRead) != 0) return nullptr;
  uint64_t size = 0, at = 0, done = 0;
  Handle block = nullptr;
  if (access->GetLength(size) == 0 && size >= offset + count &&
      access->SetPosition(int64_t(offset), kStorageFromStart, at) == 0 && at == offset) {
    block = NewHandle(Size(count));
    if (block && (access->Read(count, done, *block) != 0 || done != count)) {
      DisposeHandle(block);
      block = nullptr;
    }
  }
  access->Close();
  return block;
}

bool ReadSavedWindowRect(const TFileIdentifier& file, int formatValue, int16_t rect[4], bool* flag) {
  if (flag) *flag = false;
  long rectAt = 0, flagAt = 0;
  bool reverse = true;
  switch (formatValue) {
    case 40: rectAt = 626; flagAt = 634; break;
    case 46: rectAt = 596; flagAt = 604; break;
    case 61: rectAt = 592; flagAt = 559; break;
    case 88: rectAt = 584; flagAt = 559; break;
    case 101: rectAt = 468; flagAt = -1; break;  // the rectangle of the 101 header node layout
    case 111: case 122: rectAt = 472; flagAt = 439; break;
    case 140: rectAt = 452; flagAt = 419; break;
    case 146: case 147: case 153: case 162: rectAt = 468; flagAt = 435; break;
    default: return false;
  }
  if (FormatHasFileHeader(formatValue)) {
    Handle bytes = ReadFileBytesAt(file, 0, uint32_t(kFileHeaderSize));
    if (!bytes) return false;
    TFileHeader header;
    header.CopyFromBytes(*bytes, size_t(kFileHeaderSize));
    DisposeHandle(bytes);
    rectAt += long(header.fHeaderLength);
    if (flagAt >= 0) flagAt += long(header.fHeaderLength);
    reverse = header.NeedsByteSwapping();
  }
  Handle words = ReadFileBytesAt(file, uint64_t(rectAt), 8);
  if (!words) return false;
  for (int i = 0; i < 4; ++i) {
    int16_t v;
    std::memcpy(&v, *words + 2 * i, 2);
    if (reverse) ReverseBytes(&v, 2);
    rect[i] = v;
  }
  DisposeHandle(words);
  if (flag && flagAt >= 0) {
    if (Handle b = ReadFileBytesAt(file, uint64_t(flagAt), 1)) {
      *flag = **b != 0;
      DisposeHandle(b);
    }
  }
  return true;
}
