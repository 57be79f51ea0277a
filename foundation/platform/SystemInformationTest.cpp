#include "foundation/platform/SystemInformation.h"

#include "host/system/SystemFacts.h"
#include "host/system/SystemLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInformation, VersionCodes) {
  struct Case {
    int platform, major, minor;
    int32_t code;
    bool nt, xp;
  } cases[] = {
      {0, 3, 10, 1, false, false}, {1, 4, 0, 2, false, false},  {1, 4, 10, 3, false, false},
      {1, 4, 90, 4, false, false}, {2, 3, 51, 5, true, false},  {2, 4, 0, 6, true, false},
      {2, 5, 0, 7, true, false},   {2, 5, 1, 8, true, true},    {2, 5, 2, 8, true, true},
      {2, 6, 0, 9, true, false},   {2, 10, 0, 9, true, false},  {7, 5, 1, 2, false, false},
  };
  for (const Case& c : cases) {
    bool nt = !c.nt, xp = !c.xp;
    EXPECT_EQ(ClassifyWindowsVersion(c.platform, c.major, c.minor, &nt, &xp), c.code)
        << c.platform << " " << c.major << "." << c.minor;
    EXPECT_EQ(nt, c.nt);
    EXPECT_EQ(xp, c.xp);
  }
  EXPECT_EQ(GetWindowsVersionCode(), 9);
  EXPECT_EQ(GetWindowsVersionCode(), 9);
  EXPECT_TRUE(IsWindowsNT());
  EXPECT_FALSE(IsWindowsXP());
}

TEST(SystemInformation, FactsOfThisMachine) {
  int32_t processors = 0, type = -1, mhz = -1;
  int16_t arch = -1, level = -1, revision = -1;
  uint64_t memory = 0;
  GetSystemFacts(&processors, &arch, &type, &level, &revision, &memory, &mhz);
  EXPECT_GE(processors, 1);
  EXPECT_GT(memory, 1u << 20);
  EXPECT_GE(mhz, 0);
  EXPECT_GT(GetPrivateBytes(), 0u);
  const std::string os = GetOSDescription();
  EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
  EXPECT_NE(os.find("(SP 0.0, "), std::string::npos);
  EXPECT_EQ(os.back(), ' ');
}

TEST(SystemInformation, EthernetAddressesOnlyAndUpperCase) {
  std::vector<TAdapterAddress> adapters = {
      {"lo", 1772, {0, 0, 0, 0, 0, 0}},
      {"eth0", kAdapterEthernet, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}},
      {"wg0", 1065534, {}},
      {"eth1", kAdapterEthernet, {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}},
  };
  std::vector<std::string> out = {"stale"};
  EthernetAddressesOf(adapters, false, &out);
  EXPECT_EQ(out, (std::vector<std::string>{"00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01"}));
  EthernetAddressesOf(adapters, true, &out);
  EXPECT_EQ(out, (std::vector<std::string>{"00-1A-2B-3C-4D-5E"}));
  GetEthernetAddresses(false, &out);  // whatever this machine has, well formed
  for (const std::string& a : out) EXPECT_EQ(a.size(), 17u) << a;
}

TEST(SystemInformation, DisplaysFromTheWindowLayer) {
  EXPECT_EQ(GetMinimumDisplayDepth(), 16);  // none known
  Rect16 r{1, 1, 1, 1};
  GetPrimaryMonitorRect(&r);
  EXPECT_EQ(r, Rect16{});
  EXPECT_EQ(GetMonitorRectForRect(Rect16{0, 0, 10, 10}, &r, nullptr), -1);

  DisplayHooks().displays = [] {
    TDisplayDevice a{"DP-1", "Main", "id1", true, true, 32, 1920, 1080, {0, 0, 1080, 1920}, true};
    TDisplayDevice unread{"DP-2", "Broken", "id2", true, false, 24, 0, 0, {}, false};
    TDisplayDevice b{"HDMI-1", "Side", "id3", true, true, 24, 1280, 1024, {0, 1920, 1024, 3200}, false};
    TDisplayDevice off{"VGA-1", "Off", "id4", false, true, 16, 800, 600, {}, false};
    return std::vector<TDisplayDevice>{a, unread, b, off};
  };
  EXPECT_EQ(DisplayLogLines(),
            (std::vector<std::string>{"Display:[#1 - DP-1] 32bpp (1920,1080)", "Display:[#3 - HDMI-1] 24bpp (1280,1024)"}));
  EXPECT_EQ(GetDisplaySummary(), "[32bpp (1920,1080)][24bpp (1280,1024)]");
  EXPECT_EQ(GetDisplayDeviceList(), "(DP-1||Main||id1)(DP-2||Broken||id2)(HDMI-1||Side||id3)");
  EXPECT_EQ(GetMinimumDisplayDepth(), 24);
  EXPECT_EQ(GetScreenDepth(), 32);
  GetPrimaryMonitorRect(&r);
  EXPECT_EQ(r, (Rect16{0, 0, 1080, 1920}));
  bool primary = true;
  EXPECT_EQ(GetMonitorRectForRect(Rect16{100, 2000, 200, 2100}, &r, &primary), 0);
  EXPECT_EQ(r, (Rect16{0, 1920, 1024, 3200}));
  EXPECT_FALSE(primary);
  EXPECT_EQ(GetMonitorRectForRect(Rect16{100, 1900, 200, 1930}, &r, &primary), 0);  // more on the first
  EXPECT_TRUE(primary);

  // The start-up report: the OS line, the processors, the memory, then the displays.
  const std::vector<std::string> report = PlatformReportLines();
  ASSERT_EQ(report.size(), 5u);
  EXPECT_EQ(report[0], "osversion: " + GetOSDescription());
  EXPECT_EQ(report[1].rfind("processor: ", 0), 0u);
  EXPECT_EQ(report[2].rfind("memory: ", 0), 0u);
  EXPECT_EQ(report[3], "Display:[#1 - DP-1] 32bpp (1920,1080)");
  DisplayHooks() = TDisplayHooks{};
}

TEST(SystemInformation, LocaleFacts) {
  EXPECT_FALSE(IsJapaneseLocale());
  EXPECT_EQ(GetSystemFontNumber(), 1);
  SetSystemDefaultLocaleId(kJapaneseLocaleId);
  SetSystemLocaleFlags();
  EXPECT_TRUE(IsJapaneseLocale());
  EXPECT_EQ(GetSystemFontNumber(), 0x4000);
  SetSystemDefaultLocaleId(kWesternLocaleId);
  SetSystemLocaleFlags();
}

}  // namespace
