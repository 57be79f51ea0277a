#include "foundation/platform/SystemInformation.h"

#include "foundation/platform/UserLog.h"
#include "host/system/SystemFacts.h"
#include "host/system/SystemLocale.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {

int32_t gVersionCode = 0;
bool gIsNT = false;
bool gIsXP = false;

std::vector<TDisplayDevice> Displays() {
  return DisplayHooks().displays ? DisplayHooks().displays() : std::vector<TDisplayDevice>();
}

bool Usable(const TDisplayDevice& d) { return d.attached && d.settingsReadable; }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace

int32_t ClassifyWindowsVersion(int platformId, int major, int minor, bool* isNT, bool* isXP) {
  // Only the first decimal digit of the minor version counts.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", minor);
  const char first = digits[0];
  bool nt = false, xp = false;
  int32_t code = 2;
  switch (platformId) {
    case 0: code = 1; break;
    case 1: code = first == '0' ? 2 : first == '1' ? 3 : 4; break;
    case 2:
      nt = true;
      if (major == 3) code = 5;
      else if (major == 4) code = 6;
      else if (major == 5) code = first == '0' ? 7 : 8;
      else code = 9;
      xp = code == 8;
      break;
    default: break;
  }
  if (isNT) *isNT = nt;
  if (isXP) *isXP = xp;
  return code;
}

int32_t GetWindowsVersionCode() {
  if (gVersionCode == 0) {
    // A current system of the NT family, whatever the kernel's numbers.
    gVersionCode = ClassifyWindowsVersion(2, 10, 0, &gIsNT, &gIsXP);
  }
  return gVersionCode;
}

bool IsWindowsNT() {
  GetWindowsVersionCode();
  return gIsNT;
}

bool IsWindowsXP() {
  GetWindowsVersionCode();
  return gIsXP;
}

void GetSystemFacts(int32_t* processors, int16_t* architecture, int32_t* processorType, int16_t* level,
                    int16_t* revision, uint64_t* physicalMemory, int32_t* maxMHz) {
  TProcessorFacts cpu;
  ReadProcessorFacts(&cpu);
  // Architectures as the usage report numbers them: 0 x86, 5 ARM, 9 x64, 12 ARM64.
  int16_t arch = 0;
  if (cpu.machine == "x86_64") arch = 9;
  else if (cpu.machine == "aarch64") arch = 12;
  else if (cpu.machine.rfind("arm", 0) == 0) arch = 5;
  if (processors) *processors = cpu.count;
  if (architecture) *architecture = arch;
  if (processorType) *processorType = arch == 9 ? 8664 : arch == 0 ? 586 : 0;
  if (level) *level = int16_t(cpu.family);
  if (revision) *revision = int16_t((cpu.model & 0xFF) << 8 | (cpu.stepping & 0xFF));
  if (physicalMemory) *physicalMemory = TotalPhysicalMemory();
  if (maxMHz) *maxMHz = cpu.maxMHz;
}

int32_t GetUserObjectCount() { return 0; }
int32_t GetGDIObjectCount() { return 0; }
uint64_t GetPrivateBytes() { return ProcessPrivateBytes(); }

std::string GetOSDescription() {
  TKernelFacts k;
  if (!ReadKernelFacts(&k)) return {};
  return Format("%s %d.%d.%d %s (SP %d.%d, %s) ", k.system.c_str(), k.major, k.minor, k.patch, k.version.c_str(), 0,
                0, k.machine.c_str());
}

std::string GetDisplayDeviceList() {
  std::string line;
  for (const TDisplayDevice& d : Displays())
    if (d.attached) line += "(" + d.name + "||" + d.description + "||" + d.id + ")";
  return line;
}

void EthernetAddressesOf(const std::vector<TAdapterAddress>& adapters, bool firstOnly,
                         std::vector<std::string>* out) {
  if (!out) return;
  out->clear();
  for (const TAdapterAddress& a : adapters) {
    if (a.hardwareType != kAdapterEthernet) continue;
    std::string text;
    for (size_t i = 0; i < a.address.size(); ++i) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%.2X", a.address[i]);
      if (i) text += "-";
      text += pair;
    }
    out->push_back(text);
    if (firstOnly) break;
  }
}

void GetEthernetAddresses(bool firstOnly, std::vector<std::string>* out) {
  EthernetAddressesOf(ReadAdapterAddresses(), firstOnly, out);
}

TDisplayHooks& DisplayHooks() {
  static TDisplayHooks hooks;
  return hooks;
}

int16_t GetScreenDepth() {
  for (const TDisplayDevice& d : Displays())
    if (d.primary) return d.bitsPerPixel;
  return 0;
}

int16_t GetMinimumDisplayDepth() {
  int16_t least = 0;
  for (const TDisplayDevice& d : Displays())
    if (Usable(d) && (least == 0 || d.bitsPerPixel < least)) least = d.bitsPerPixel;
  return least > 0 ? least : 16;
}

void GetPrimaryMonitorRect(Rect16* out) {
  if (!out) return;
  *out = Rect16{};
  for (const TDisplayDevice& d : Displays())
    if (d.primary && Usable(d)) {
      *out = d.rect;
      return;
    }
}

int GetMonitorRectForRect(const Rect16& in, Rect16* out, bool* primary) {
  const std::vector<TDisplayDevice> displays = Displays();
  const TDisplayDevice* best = nullptr;
  long bestScore = LONG_MIN;
  for (const TDisplayDevice& d : displays) {
    if (!Usable(d)) continue;
    // The largest overlap wins; without one, the nearest monitor.
    const long w = std::min<long>(in.right, d.rect.right) - std::max<long>(in.left, d.rect.left);
    const long h = std::min<long>(in.bottom, d.rect.bottom) - std::max<long>(in.top, d.rect.top);
    long score = (w > 0 && h > 0) ? w * h : -(std::max(-w, 0L) + std::max(-h, 0L));
    if (score > bestScore) {
      bestScore = score;
      best = &d;
    }
  }
  if (!best) return -1;
  if (out) *out = best->rect;
  if (primary) *primary = best->primary;
  return 0;
}

std::string GetDisplaySummary() {
  std::string summary;
  for (const TDisplayDevice& d : Displays())
    if (Usable(d)) summary += Format("[%dbpp (%d,%d)]", d.bitsPerPixel, d.width, d.height);
  return summary;
}

std::vector<std::string> DisplayLogLines() {
  std::vector<std::string> lines;
  int number = 0;
  for (const TDisplayDevice& d : Displays()) {
    ++number;  // devices passed over still count
    if (!Usable(d)) continue;
    lines.push_back(
        Format("Display:[#%d - %s] %dbpp (%d,%d)", number, d.name.c_str(), d.bitsPerPixel, d.width, d.height));
  }
  return lines;
}

double ScreenPixelsPerInch() {
  const double ppi = DisplayHooks().screenPixelsPerInch ? DisplayHooks().screenPixelsPerInch() : 0.0;
  return ppi > 0 ? ppi : 96.0;
}

void LogDisplays() {
  if (gLoggingLevel <= 2) return;
  for (const std::string& line : DisplayLogLines()) LogMessage(3, "%s", line.c_str());
}

std::vector<std::string> PlatformReportLines() {
  int32_t processors = 0, type = 0, mhz = 0;
  int16_t architecture = 0, level = 0, revision = 0;
  uint64_t memory = 0;
  GetSystemFacts(&processors, &architecture, &type, &level, &revision, &memory, &mhz);
  std::vector<std::string> lines{
      "osversion: " + GetOSDescription(),
      Format("processor: %d x architecture %d type %d level %d revision %d, %d MHz", processors, architecture, type,
             level, revision, mhz),
      Format("memory: %llu bytes", static_cast<unsigned long long>(memory))};
  for (std::string& line : DisplayLogLines()) lines.push_back(std::move(line));
  return lines;
}

void LogPlatformReport() {
  if (gLoggingLevel <= 2) return;
  for (const std::string& line : PlatformReportLines()) LogMessage(3, "%s", line.c_str());
}

bool IsJapaneseLocale() { return GetSystemDefaultLocaleId() == kJapaneseLocaleId; }

int16_t GetSystemFontNumber() { return IsDoubleByteSystem() ? int16_t(0x4000) : int16_t(1); }
