#include "foundation/strings/CharacterSets.h"

#include "host/system/SystemLocale.h"
#include "host/system/ScopedLocale.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <string>

namespace {

// The entries that deliberately differ from a plain character-by-character
// mapping: characters one set lacks, paired with codes the other leaves over.
const std::map<int, int> kWinToMacPairs = {
    {0x81, 0xB0}, {0x8A, 0xDE}, {0x8D, 0xB2}, {0x8E, 0xB3}, {0x8F, 0xB6}, {0x90, 0xB1}, {0x9A, 0xDF},
    {0x9D, 0xBA}, {0x9E, 0xFD}, {0xA4, 0xDB}, {0xA6, 0xBD}, {0xAD, 0xF0}, {0xB2, 0xC3}, {0xB3, 0xC5},
    {0xB9, 0xFF}, {0xBC, 0xF9}, {0xBD, 0xDA}, {0xBE, 0xD7}, {0xD0, 0xF5}, {0xD7, 0xFB}, {0xDD, 0xA0},
    {0xDE, 0xB8}, {0xF0, 0xFE}, {0xFD, 0xE0}, {0xFE, 0xB9}};
const std::map<int, int> kMacToWinPairs = {
    {0xA0, 0xDD}, {0xAD, 0x80}, {0xB0, 0x81}, {0xB2, 0x8D}, {0xB3, 0x8E}, {0xB6, 0x8F}, {0xB7, 0x90},
    {0xB8, 0xDE}, {0xB9, 0xFE}, {0xBA, 0x9D}, {0xBD, 0xA6}, {0xC3, 0xB2}, {0xC5, 0xB3}, {0xC6, 0xB1},
    {0xD7, 0xBE}, {0xDA, 0xBD}, {0xDE, 0x8A}, {0xDF, 0x9A}, {0xE0, 0xFD}, {0xF0, 0xAD}, {0xF5, 0xD0},
    {0xF9, 0xBC}, {0xFA, 0xDD}, {0xFB, 0xD7}, {0xFD, 0x9E}, {0xFE, 0xF0}, {0xFF, 0xB9}};

// One byte through glibc: from one character set to the other, if both have the character.
std::optional<int> Iconv(const char* from, const char* to, int byte) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t inLeft = 1, outLeft = sizeof out;
  size_t r = iconv(cd, &ip, &inLeft, &op, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || op - out != 1) return std::nullopt;
  return static_cast<unsigned char>(out[0]);
}

std::string WinToMac(const std::string& s) {
  std::string out(s.size(), '\0');
  out.resize(TranslateWindowsToMac(s.data(), out.data(), s.size()));
  return out;
}

std::string MacToWin(const std::string& s, bool plain = false) {
  std::string out(4 * s.size(), '\0');
  out.resize(TranslateMacToWindows(s.data(), out.data(), s.size(), plain));
  return out;
}

}  // namespace

TEST(CharacterSets, WesternTablesAgreeWithTheSystemConverter) {
  ASSERT_FALSE(IsDoubleByteSystem());
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (auto it = kWinToMacPairs.find(b); it != kWinToMacPairs.end()) {
      EXPECT_EQ(activeWinToMac[b - 0x80], it->second) << std::hex << b;
    } else {
      auto mac = Iconv("CP1252", "MACINTOSH", b);
      ASSERT_TRUE(mac.has_value()) << "Windows " << std::hex << b << " has no Mac form and is not paired";
      EXPECT_EQ(activeWinToMac[b - 0x80], *mac) << std::hex << b;
    }
    if (auto it = kMacToWinPairs.find(b); it != kMacToWinPairs.end()) {
      EXPECT_EQ(activeMacToWin[b - 0x80], it->second) << std::hex << b;
    } else {
      auto win = Iconv("MACINTOSH", "CP1252", b);
      ASSERT_TRUE(win.has_value()) << "Mac " << std::hex << b << " has no Windows form and is not paired";
      EXPECT_EQ(activeMacToWin[b - 0x80], *win) << std::hex << b;
    }
  }
}

TEST(CharacterSets, RoundTripsLoseOnlyTheKnownCharacters) {
  const std::map<int, int> winLosses = {{0x86, 0xDD}, {0x87, 0xFD}, {0x90, 0xB1}, {0xA4, 0x80}};
  const std::map<int, int> macLosses = {{0xAD, 0xDB}, {0xB7, 0xB1}, {0xC6, 0xB1}, {0xFA, 0xA0}};
  for (int b = 0x80; b <= 0xFF; ++b) {
    int viaMac = activeMacToWin[activeWinToMac[b - 0x80] - 0x80];
    auto w = winLosses.find(b);
    EXPECT_EQ(viaMac, w == winLosses.end() ? b : w->second) << std::hex << b;
    int viaWin = activeWinToMac[activeMacToWin[b - 0x80] - 0x80];
    auto m = macLosses.find(b);
    EXPECT_EQ(viaWin, m == macLosses.end() ? b : m->second) << std::hex << b;
  }
}

TEST(CharacterSets, MacToWindowsSpellsOutFourCharactersUnlessPlain) {
  EXPECT_EQ(MacToWin("a\xC9\xD2x\xD3\xAA\x8E"), "a...\"x\"(tm)\xE9");
  EXPECT_EQ(MacToWin("a\xC9\xD2\xAA", true), "a\x85\x93\x99");
  EXPECT_EQ(MacToWin(""), "");
  EXPECT_EQ(WinToMac("a\xE9\x80\xA4"), "a\x8E\xDB\xDB");
  EXPECT_EQ(MacToWindowsLength("\xC9\xAA", 2, false), 7u);
  EXPECT_EQ(MacToWindowsLength("\xC9\xAA", 2, true), 2u);

  // In place: the buffer holds the grown text.
  char buf[16] = "\xAA\xC9z";
  EXPECT_EQ(TranslateMacToWindows(buf, buf, 3, false), 8u);
  EXPECT_EQ(std::string(buf, 8), "(tm)...z");
  char same[4] = "\xE9\x8A";
  EXPECT_EQ(TranslateWindowsToMac(same, same, 2), 2u);
  EXPECT_EQ(std::string(same, 2), "\x8E\xDE");
}

TEST(CharacterSets, AlternateGreekTables) {
  SelectAlternateCharTables();
  const struct { const char* win; const char* mac; } toMac[] = {
      {"\x82", ","}, {"\x83", "f"}, {"\x84", "\xD3"}, {"\x97", "\xD1"}, {"\xC0", "\xDD"},
      {"\x80", "\xFF"}, {"\xD2", "\xFF"}, {"\xC1", "\xB0"}, {"\xE1", "\xE1"}, {"\xA2", "\xCD"}};
  for (const auto& c : toMac) EXPECT_EQ(WinToMac(c.win), c.mac) << c.win;
  const struct { const char* mac; const char* win; } toWin[] = {
      {"\x88\x8D\x8E\x94\x99\x86\x9F", "aceioUu"}, {"\x81\x9C", "1?"}, {"\x80\x83\x85", "\xC1\xC5\xCF"},
      {"\xA7\xAD\xD1", "\xE2\xA0\x97"}, {"\xB2\xFF", "\x80\x80"}, {"\xE1\xB0", "\xE1\xC1"}};
  for (const auto& c : toWin) EXPECT_EQ(MacToWin(c.mac, true), c.win) << c.mac;
  SelectWesternCharTables();
  EXPECT_EQ(WinToMac("\x82"), "\xE2");
}

TEST(CharacterSets, JapaneseSpecialCharactersMoveBetweenRows) {
  ScopedLocale japanese(kJapaneseLocaleId);
  const struct { std::string win, mac; } cases[] = {
      {"\x87\x40", "\x85\x40"},  {"\x87\x53", "\x85\x53"},  {"\x87\x6F", "\x86\x40"}, {"\x87\x70", "\x86\x42"},
      {"\x87\x71", "\x86\x48"},  {"\x87\x75", "\x86\x46"},  {"a\x87\x40z", "a\x85\x40z"},
      {"\x82\xA0", "\x82\xA0"},  // any other character stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WinToMac(c.win), c.mac);
    EXPECT_EQ(MacToWin(c.mac), c.win);
  }
  // 0x87 0x54 and 0x85 0x54 are outside the moved range; 0x87 as a trail byte is no lead.
  const std::string unchanged[] = {"\x87\x54", "\x81\x87\x40", "\x81\x85\x40", "\xC9\xAA"};
  for (const auto& s : unchanged) {
    EXPECT_EQ(WinToMac(s), s);
    EXPECT_EQ(MacToWin(s), s);
  }
  // Other double-byte systems copy every byte.
  ScopedLocale korean(1042);
  EXPECT_EQ(WinToMac("\x87\x40"), "\x87\x40");
  EXPECT_EQ(MacToWin("\x85\x40\xC9"), "\x85\x40\xC9");
}
