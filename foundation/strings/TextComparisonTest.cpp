#include "foundation/strings/TextComparison.h"

#include "foundation/platform/testing/ScratchResourceFile.h"
#include "foundation/strings/PascalStrings.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct TP {
  explicit TP(const std::string& text) { CStringToStr255(text.c_str(), bytes, sizeof bytes); }
  Str255 bytes = {};
};

TEST(TextComparison, FoldedComparison) {
  struct Case {
    const char* a;
    const char* b;
    int16_t compare, equal;
  };
  const Case cases[] = {
      {"caf\x8E", "CAFE", 0, 0},  // e acute folds to a plain E
      {"\x80pfel", "APFEL", 0, 0},
      {"Wall", "wall", 0, 0},
      {"Wal", "Wall", -1, 1},
      {"Wall", "Wal", 1, 1},
      {"", "", 0, 0},
      {"Door", "Wall", -1, 1},
      {"b", "A", 1, 1},
  };
  for (const Case& c : cases) {
    const auto* a = reinterpret_cast<const unsigned char*>(c.a);
    const auto* b = reinterpret_cast<const unsigned char*>(c.b);
    EXPECT_EQ(CompareTextFolded(a, b, std::strlen(c.a), std::strlen(c.b)), c.compare) << c.a << " " << c.b;
    EXPECT_EQ(TextsEqualFolded(a, b, std::strlen(c.a), std::strlen(c.b)), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(EqualCStringsNoCase(c.a, c.b), c.equal == 0);
    EXPECT_EQ(CompareStr255ToCString(TP(c.a).bytes, c.b), c.compare);
    EXPECT_EQ(CompareCStringsIgnoringCase(c.a, c.b), c.compare);
  }
  EXPECT_TRUE(EqualStr255CStringNoCase(TP("Layer-1").bytes, "LAYER-1"));
  EXPECT_EQ(CompareStr255(nullptr, TP("a").bytes), -1);
}

TEST(TextComparison, StringsEqualAndPatterns) {
  EXPECT_TRUE(StringsEqual(TP("caf\x8E").bytes, TP("CAFE").bytes, false, false));
  EXPECT_FALSE(StringsEqual(TP("caf\x8E").bytes, TP("cafe").bytes, true, true));
  EXPECT_TRUE(StringsEqual(TP("caf\x8E").bytes, TP("cafe").bytes, true, false));
  EXPECT_FALSE(StringsEqual(TP("Cafe").bytes, TP("cafe").bytes, true, false));

  struct Case {
    const char* text;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"Wall-12", "wall*", true},    {"Wal", "wall*", false},     {"Wall", "W?ll", true},
      {"Walls", "W?ll", false},      {"Wall", "Wal?", true},      {"abcXbcXd", "*bc?d", true},
      {"", "*", true},               {"Door", "*o*r", true},      {"Door", "D*x", false},
      {"Door", "door", true},        {"D\x85or", "door", true},   {"Door", "dor", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPattern(TP(c.text).bytes, TP(c.pattern).bytes), c.matches) << c.text << " " << c.pattern;
}

TEST(TextComparison, QuotingAndCopying) {
  struct Case {
    const char* name;
    bool always;
    const char* quoted;
  };
  const Case cases[] = {
      {"a12_x", false, "a12_x"},         {"_x", false, "_x"},         {"a12_x", true, "'a12_x'"},
      {"two words", false, "'two words'"}, {"it's", false, "'it''s'"}, {"1abc", false, "'1abc'"},
      {"", false, "''"},
  };
  for (const Case& c : cases) {
    Str255 out = {};
    QuoteName(out, TP(c.name).bytes, c.always);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), c.quoted) << c.name;
  }
  Str255 out = {};
  QuoteName(out, TP(std::string(200, '\'')).bytes, false);
  EXPECT_EQ(out[0], 254);  // a doubled apostrophe is never split
  EXPECT_EQ(out[254], '\'');

  ScratchResourceFile file;
  file.Add("STR#", 2103, {0, 2, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'});
  Str255 item = {};
  GetStringFromList2103(item, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item + 1), item[0]), "two");
  GetStringFromList2103(item, 5);
  EXPECT_EQ(item[0], 0);

  Str255 copy = {};
  CopyStringLimited(TP("Planora").bytes, copy, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copy + 1), copy[0]), "Plan");
  CopyStringLimited(copy, copy, 2);
  EXPECT_EQ(copy[0], 2);
}

TEST(TextComparison, CaseChangesOfUtf16) {
  struct Case {
    int16_t mode;
    std::u16string in, out;
  };
  const Case cases[] = {
      {kCaseUpper, u"st\u00e9phane", u"ST\u00c9PHANE"},
      {kCaseLower, u"\u00c4RGER", u"\u00e4rger"},
      {kCaseTitle, u"two words\nnEXT", u"Two Words\nNext"},
  };
  for (const Case& c : cases) {
    Handle h = NewHandle(long(c.in.size() * sizeof(char16_t)));
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, c.in.data(), c.in.size() * sizeof(char16_t));
    ChangeCaseUTF16(c.mode, h, c.in.size());
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(*h), c.in.size()), c.out);
    EXPECT_EQ(HGetState(h) & 0x80, 0);  // unlocked again
    DisposeHandle(h);
  }
}

}  // namespace
