#include "foundation/platform/VersionNumber.h"

#include "PlanoraVersion.h"

#include <cstdio>

int StageIndexOfByte(uint8_t stage) {
  switch (stage) {
    case kStageAlpha: return 1;
    case kStageBeta: return 2;
    case kStageFinal: return 3;
    default: return 0;
  }
}

std::string TVersionNumberBase::VersionText4() const {
  const char* letter = "";
  switch (fStage) {
    case kStageFinal: letter = ""; break;
    case kStageDevelopment: letter = "d"; break;
    case kStageAlpha: letter = "a"; break;
    case kStageBeta: letter = "b"; break;
    default: letter = "?"; break;
  }
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "%d.%d.%d%s", fMajor, fMinor, fMaintenance, letter);
  char text[160];
  std::snprintf(text, sizeof text, "%s%s%s [%s(%ld)]%s", fMarketing.c_str(), "", "", numbers, long(fBuild),
                fStage == kStageFinal ? "" : " PRERELEASE");
  return text;
}

uint8_t StageFromBuildFlags(bool debug, bool prerelease) {
  if (debug) return prerelease ? kStageAlpha : kStageDevelopment;
  return prerelease ? kStageBeta : kStageFinal;
}

TVersionNumber_WinOnly::TVersionNumber_WinOnly() {
  fMajor = uint8_t(PLANORA_VERSION_MAJOR);
  fMinor = uint8_t(PLANORA_VERSION_MINOR);
  fMaintenance = uint8_t(PLANORA_VERSION_MAINTENANCE);
  // The same build number the application shell reports.
  fBuild = uint32_t(PLANORA_VERSION_MAJOR) * 1000000u + uint32_t(PLANORA_VERSION_MINOR) * 1000u +
           uint32_t(PLANORA_VERSION_MAINTENANCE) + 1u;
  fStage = StageFromBuildFlags(PLANORA_VERSION_DEBUG != 0, PLANORA_VERSION_PRERELEASE != 0);
}

std::string RunningVersionText() {
  static const std::string text = "Planora" + TVersionNumber_WinOnly().VersionText4();
  return text;
}

TFileStampVersionNumber::TFileStampVersionNumber(uint32_t stamp) : fStamp(stamp) {
  fMajor = uint8_t((stamp >> 20) & 0xF);
  fMinor = uint8_t((stamp >> 16) & 0xF);
  fMaintenance = uint8_t((stamp >> 8) & 0xFF);
  static const uint8_t kStages[4] = {kStageDevelopment, kStageAlpha, kStageBeta, kStageFinal};
  fStage = kStages[(stamp >> 24) & 0x3];
  fBuild = 0;
}

const char* TFileStampVersionNumber::PlatformText() const {
  switch ((fStamp >> 28) & 0x3) {
    case 0: return "Macintosh";
    case 1: return "Windows";
    default: return "Platform?";
  }
}

const char* TFileStampVersionNumber::ProcessorText() const {
  const uint32_t platform = (fStamp >> 28) & 0x3;
  const uint32_t processor = (fStamp >> 26) & 0x3;
  if (platform == 0 && processor == 0) return "MC680x0";
  if (platform == 0 && processor == 1) return "PowerPC";
  if (platform == 1 && processor == 0) return "Intel x86";
  return "Processor?";
}
