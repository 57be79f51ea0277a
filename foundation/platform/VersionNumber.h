// Version numbers: the running program's own version, and the version packed
// into the file-stamp word of documents written before file headers existed.
#pragma once

#include <cstdint>
#include <string>

// Release stage bytes.
enum : uint8_t {
  kStageDevelopment = 32,
  kStageAlpha = 64,
  kStageBeta = 96,
  kStageFinal = 128,
};

// The stage index (0 development, 1 alpha, 2 beta, 3 final) of a stage byte;
// any other byte gives 0.
int StageIndexOfByte(uint8_t stage);

class TVersionNumberBase {
 public:
  virtual ~TVersionNumberBase() = default;

  uint8_t Major() const { return fMajor; }
  uint8_t Minor() const { return fMinor; }
  uint8_t Maintenance() const { return fMaintenance; }
  uint32_t Build() const { return fBuild; }
  uint8_t Stage() const { return fStage; }
  const std::string& MarketingText() const { return fMarketing; }

  // Version text of form 4: the marketing text, the major, minor and
  // maintenance numbers with the stage letter (none when final), the build
  // number in brackets and " PRERELEASE" for any stage but final.
  std::string VersionText4() const;

 protected:
  uint8_t fMajor = 0;
  uint8_t fMinor = 0;
  uint8_t fMaintenance = 0;
  uint32_t fBuild = 0;
  uint8_t fStage = kStageDevelopment;
  std::string fMarketing;
};

// The stage byte of a build with the debug and pre-release flags:
// 64 both, 32 debug only, 96 pre-release only, 128 neither.
uint8_t StageFromBuildFlags(bool debug, bool prerelease);

// The running program's version, from the header generated with the build:
// the numbers of the project's version, the stage from the build type.
class TVersionNumber_WinOnly : public TVersionNumberBase {
 public:
  TVersionNumber_WinOnly();
};

// The running version's text as the logs and the About dialog show it.
std::string RunningVersionText();

// A version taken from a 32-bit file-stamp word: stamp format byte in bits
// 0-7, maintenance 8-15, minor 16-19, major 20-23, stage 24-25, processor
// 26-27, platform 28-29.
class TFileStampVersionNumber : public TVersionNumberBase {
 public:
  explicit TFileStampVersionNumber(uint32_t stamp);

  // "Macintosh", "Windows", "Platform?".
  const char* PlatformText() const;
  // "MC680x0", "PowerPC", "Intel x86", "Processor?".
  const char* ProcessorText() const;
  static const char* ProductText() { return "Planora"; }

 private:
  uint32_t fStamp;
};
