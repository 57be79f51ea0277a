#include "foundation/platform/VersionNumber.h"

#include "PlanoraVersion.h"

#include <gtest/gtest.h>

#include <tuple>

TEST(VersionNumber, StagesAndFileStamps) {
  struct Stage {
    uint8_t byte;
    int index;
  };
  for (Stage s : {Stage{32, 0}, Stage{64, 1}, Stage{96, 2}, Stage{128, 3}, Stage{77, 0}})
    EXPECT_EQ(StageIndexOfByte(s.byte), s.index) << int(s.byte);

  struct Case {
    uint32_t stamp;
    int major, minor, maintenance;
    const char* platform;
    const char* processor;
    const char* text;
  };
  const Case cases[] = {
      {(1u << 28) | (3u << 24) | (5u << 20) | (2u << 16) | (1u << 8) | 32u, 5, 2, 1, "Windows", "Intel x86",
       " [5.2.1(0)]"},
      {(0u << 28) | (1u << 26) | (1u << 24) | (8u << 20) | 32u, 8, 0, 0, "Macintosh", "PowerPC",
       " [8.0.0a(0)] PRERELEASE"},
      {(0u << 28) | (2u << 24) | (7u << 20), 7, 0, 0, "Macintosh", "MC680x0", " [7.0.0b(0)] PRERELEASE"},
      {(2u << 28) | (15u << 20) | (15u << 16) | (255u << 8), 15, 15, 255, "Platform?", "Processor?",
       " [15.15.255d(0)] PRERELEASE"},
      {(1u << 28) | (1u << 26), 0, 0, 0, "Windows", "Processor?", " [0.0.0d(0)] PRERELEASE"},
  };
  for (const Case& c : cases) {
    const TFileStampVersionNumber v(c.stamp);
    EXPECT_EQ(v.Major(), c.major);
    EXPECT_EQ(v.Minor(), c.minor);
    EXPECT_EQ(v.Maintenance(), c.maintenance);
    EXPECT_STREQ(v.PlatformText(), c.platform);
    EXPECT_STREQ(v.ProcessorText(), c.processor);
    EXPECT_EQ(v.VersionText4(), c.text);
  }

  for (auto [debug, prerelease, stage] : {std::tuple{true, true, 64}, std::tuple{true, false, 32},
                                          std::tuple{false, true, 96}, std::tuple{false, false, 128}})
    EXPECT_EQ(StageFromBuildFlags(debug, prerelease), stage) << debug << prerelease;

  const TVersionNumber_WinOnly running;
  EXPECT_EQ(running.Stage(), StageFromBuildFlags(PLANORA_VERSION_DEBUG != 0, PLANORA_VERSION_PRERELEASE != 0));
  EXPECT_EQ(RunningVersionText(), "Planora" + running.VersionText4());
  EXPECT_EQ(running.Build(), uint32_t(running.Major()) * 1000000u + uint32_t(running.Minor()) * 1000u +
                                 running.Maintenance() + 1u);
}
