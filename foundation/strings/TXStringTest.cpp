#include "foundation/strings/TXString.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/CharacterSets.h"
#include "host/system/SystemLocale.h"
#include "host/system/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

unsigned char Tag(const TXString& s) { return s.fLengthPrefixed[-1]; }

// Checks the two views and the invariants every operation must keep.
void ExpectText(const TXString& s, const std::string& text) {
  ASSERT_EQ(s.fLength, text.size());
  EXPECT_EQ(std::string(s.fText, s.fLength), text);
  EXPECT_EQ(s.fText[s.fLength], 0);
  EXPECT_EQ(s.fLengthPrefixed + 1, reinterpret_cast<unsigned char*>(s.fText));
  EXPECT_EQ(s.fLengthPrefixed[0], std::min<size_t>(text.size(), 255));
  EXPECT_GE(s.fCapacity, s.fLength + 2);
}

// Leaves no memory for checked allocations while it lives.
class ScopedNoMemory {
 public:
  ScopedNoMemory() { SetMemoryBudget(GetBytesInUse()); }
  ~ScopedNoMemory() {
    SetMemoryBudget(-1);
    ClearMemErrorFlag();
  }
};

}  // namespace

TEST(TXString, BlockGrowsInlineUntil110CharactersThenMovesToTheHeap) {
  TXString s;
  EXPECT_EQ(s.fCapacity, 32u);
  EXPECT_EQ(Tag(s), 2);
  ExpectText(s, "");
  std::string expected;
  for (unsigned n = 1; n <= 200; ++n) {
    s.AppendChar('x');
    expected += 'x';
    EXPECT_EQ(s.fCapacity, n <= 30 ? 32u : RoundedStringCapacity(n)) << n;
    EXPECT_EQ(s.fCapacity % 16, 0u);
    EXPECT_EQ(Tag(s), n <= 110 ? 2 : 1) << n;
    if (n == 110) {
      EXPECT_EQ(s.fCapacity, 112u);
    }
    if (n == 111) {
      EXPECT_EQ(s.fCapacity, 128u);
    }
  }
  ExpectText(s, expected);
  // A heap string never returns to the inline block.
  s.Clear(false);
  EXPECT_EQ(s.fCapacity, 2u);
  EXPECT_EQ(Tag(s), 1);
  ExpectText(s, "");
  s.Append("abc");
  EXPECT_EQ(Tag(s), 1);
  ExpectText(s, "abc");
}

TEST(TXString, RoundedCapacity) {
  const struct { uint64_t n; unsigned cap; } cases[] = {
      {0, 16}, {13, 16}, {14, 16}, {15, 32}, {30, 32}, {110, 112}, {111, 128}, {0xFFFFFFFFull, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundedStringCapacity(c.n), c.cap) << c.n;
}

TEST(TXString, ConstructionAndLongTexts) {
  std::string long300(300, 'q');
  TXString a(long300.c_str());
  ExpectText(a, long300);
  EXPECT_EQ(a.fLengthPrefixed[0], 255);
  Str255 p;
  a.CopyToStr255(p);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(std::memcmp(p + 1, long300.data(), 255), 0);

  TXString b(a);
  ExpectText(b, long300);
  EXPECT_NE(b.fText, a.fText);

  const unsigned char pstr[] = {3, 'a', 'b', 'c'};
  TXString c(pstr);
  ExpectText(c, "abc");
  TXString d(pstr, true);
  ExpectText(d, "abc");
  EXPECT_GE(d.fCapacity, 257u);

  TXString e("ab", 4);
  ExpectText(e, std::string("ab\0\0", 4));
  TXString f(static_cast<const char*>(nullptr));
  ExpectText(f, "");

  TXString g;
  g = a;
  ExpectText(g, long300);
  const TXString& alias = g;
  g = alias;  // self-assignment keeps the text
  ExpectText(g, long300);
  g = "short";
  ExpectText(g, "short");
}

TEST(TXString, AssignVariants) {
  TXString s("something long enough");
  EXPECT_TRUE(s.Assign("xy", 4));
  ExpectText(s, std::string("xy\0\0", 4));
  EXPECT_TRUE(s.Assign("hello", 3));
  ExpectText(s, "hel");
  s.AssignRepeated('z', 5);
  ExpectText(s, "zzzzz");
  s.SetInteger(-1234);
  ExpectText(s, "-1234");
  s.SetInteger(0);
  ExpectText(s, "0");

  // A text taken from the string's own block.
  TXString t("abcdef");
  t.Assign(t.fText + 2);
  ExpectText(t, "cdef");
  t.Assign(t.fText);
  ExpectText(t, "cdef");
  t.Assign(t.fText + 1, 2);
  ExpectText(t, "de");
}

TEST(TXString, AppendingItsOwnTextAcrossAMoveToTheHeap) {
  TXString s(std::string(100, 'a').c_str());
  EXPECT_EQ(Tag(s), 2);
  s.Append(s.fText);  // the block moves while the source lies in it
  ExpectText(s, std::string(200, 'a'));
  EXPECT_EQ(Tag(s), 1);
  s.Append(s);
  ExpectText(s, std::string(400, 'a'));
}

TEST(TXString, AppendAndInsert) {
  TXString s("abc");
  const unsigned char pstr[] = {2, 'd', 'e'};
  s.Append(pstr).Append(static_cast<const char*>(nullptr)).AppendChar('f').AppendChar(0).AppendInteger(-7);
  ExpectText(s, "abcdef-7");

  const struct { const char* start; unsigned pos; const char* text; const char* result; } inserts[] = {
      {"abc", 0, "XY", "XYabc"}, {"abc", 1, "XY", "aXYbc"}, {"abc", 3, "XY", "abcXY"},
      {"abc", 4, "XY", "abc"},   {"abc", 1, "", "abc"},     {"", 0, "XY", "XY"},
  };
  for (const auto& c : inserts) {
    TXString t(c.start);
    t.Insert(c.pos, c.text);
    ExpectText(t, c.result);
  }
  TXString r("abc");
  r.InsertRepeated(1, '-', 3);
  ExpectText(r, "a---bc");
  r.InsertRepeated(1, '-', 0).InsertRepeated(9, '-', 2);
  ExpectText(r, "a---bc");
  // Inserting a piece of the string itself.
  TXString self("abc");
  self.Insert(1, self.fText);
  ExpectText(self, "aabcbc");
}

TEST(TXString, DeleteSetCharTruncate) {
  const struct { unsigned pos, count; const char* result; } deletes[] = {
      {0, 1, "bcde"}, {1, 2, "ade"}, {3, 100, "abc"}, {5, 1, "abcde"}, {9, 1, "abcde"}, {0, 0, "abcde"}};
  for (const auto& c : deletes) {
    TXString t("abcde");
    t.DeleteRange(c.pos, c.count);
    ExpectText(t, c.result);
  }
  TXString s("abc");
  s.SetCharAt(3, 'd');
  ExpectText(s, "abcd");
  s.SetCharAt(5, 'x');
  ExpectText(s, "abcd");
  s.SetCharAt(1, 'B');
  ExpectText(s, "aBcd");
  s.SetCharAt(1, 0);  // length unchanged, zero inside the text
  EXPECT_EQ(s.fLength, 4u);
  s.SyncLength();
  ExpectText(s, "a");

  TXString t("abcdef");
  t.Truncate(10);
  ExpectText(t, "abcdef");
  t.Truncate(2);
  ExpectText(t, "ab");
}

TEST(TXString, SetLengthReservesOrCuts) {
  TXString s("abcdef");
  EXPECT_TRUE(s.SetLength(3));
  ExpectText(s, "abc");
  EXPECT_TRUE(s.SetLength(200));  // only reserves
  ExpectText(s, "abc");
  EXPECT_GE(s.fCapacity, 202u);
  EXPECT_TRUE(s.SetLength(0));
  ExpectText(s, "");
  EXPECT_EQ(s.fCapacity, 2u);

  // Direct writes through the Str255 view, then SyncLength.
  TXString w;
  StringPtr p = w.SetLengthAndGetStr255(255);
  std::memcpy(p + 1, "written", 8);
  w.SyncLength();
  ExpectText(w, "written");
}

TEST(TXString, Substrings) {
  const TXString abc("abc");
  const struct { TXString got; const char* want; } cases[] = {
      {abc.Right(5), ""},       {abc.Right(2), "bc"},      {abc.Right(0), ""},     {abc.Mid(1, 100), "bc"},
      {abc.Mid(3, 1), ""},      {abc.Mid(1, 0), ""},       {abc.Left(2), "ab"},    {abc.Left(9), "abc"},
      {abc.Substring(1), "bc"}, {abc.Substring(4), ""},
      {TXString("  x y").LeadingSpan(true, " "), "  "},    {TXString("ab,c").LeadingSpan(false, ","), "ab"},
      {TXString("abc").LeadingSpan(false, ","), ""},       {TXString(",bc").LeadingSpan(false, ","), ""},
  };
  for (const auto& c : cases) {
    ExpectText(c.got, c.want);
    EXPECT_EQ(c.got.fCapacity, 32u);
  }
}

TEST(TXString, TrimAndBackslash) {
  const struct { const char* in; const char* left; const char* right; } cases[] = {
      {"   ", "", "   "}, {" \ta b\t ", "a b\t ", " \ta b"}, {"ab", "ab", "ab"}, {"", "", ""}};
  for (const auto& c : cases) {
    TXString l(c.in), r(c.in);
    ExpectText(l.TrimLeft(), c.left);
    ExpectText(r.TrimRight(), c.right);
  }
  TXString p("dir");
  ExpectText(p.EnsureTrailingBackslash(), "dir\\");
  ExpectText(p.EnsureTrailingBackslash(), "dir\\");
  TXString e;
  ExpectText(e.EnsureTrailingBackslash(), "\\");
}

TEST(TXString, ReplaceAll) {
  const struct { const char* in; const char* from; const char* to; bool noCase; const char* out; } cases[] = {
      {"aaa", "a", "aa", false, "aaaaaa"},   {"abcabc", "bc", "", false, "aa"},
      {"aXbxc", "x", "-", true, "a-b-c"},    {"aXbxc", "x", "-", false, "aXb-c"},
      {"abc", "", "z", false, "abc"},        {"abab", "aba", "Q", false, "Qb"},
      {"abc", "c", "cc", false, "abcc"},
  };
  for (const auto& c : cases) {
    TXString s(c.in);
    ExpectText(s.ReplaceAll(c.from, c.to, c.noCase), c.out);
  }
  TXString s("a.b.c");
  ExpectText(s.ReplaceAllChar(".", '/'), "a/b/c");
}

TEST(TXString, Search) {
  const TXString s("path/to/file.txt");
  EXPECT_EQ(s.FindChar('/'), 4);
  EXPECT_EQ(s.FindChar('/', 5), 7);
  EXPECT_EQ(s.FindChar('/', 8), -1);
  EXPECT_EQ(s.FindCharRaw('t', 1), 2);
  EXPECT_EQ(s.ReverseFindChar('/'), 7);
  EXPECT_EQ(s.ReverseFindChar('#'), -1);
  EXPECT_EQ(s.FindFirstOfCStr("./"), 4);
  EXPECT_EQ(s.FindFirstNotOfCStr("pat"), 3);
  EXPECT_EQ(s.FindLastNotOfCStr("xt"), 12);
  EXPECT_EQ(s.FindFirstOfCStr("#"), -1);
  EXPECT_EQ(TXString("aaa").FindFirstNotOfCStr("a"), -1);

  const struct { unsigned start; const char* sub; bool noCase; int at; } finds[] = {
      {0, "to", false, 5}, {6, "t", false, 13}, {0, "TO", false, -1}, {0, "TO", true, 5},
      {0, "txt", false, 13}, {14, "txt", false, -1}, {16, "", false, -1}, {0, "zz", false, -1},
  };
  for (const auto& f : finds) EXPECT_EQ(s.Find(f.start, f.sub, f.noCase), f.at) << f.sub << " " << f.start;
  EXPECT_EQ(TXString().Find(0, "a"), -1);
}

TEST(TXString, ComparisonsAndNumbers) {
  const TXString s("abc");
  const unsigned char abc[] = {3, 'a', 'b', 'c'}, ab[] = {2, 'a', 'b'}, abcd[] = {4, 'a', 'b', 'c', 'd'},
                      ABC[] = {3, 'A', 'B', 'C'};
  const struct { int got, want; } cases[] = {
      {s.CompareCString("abc"), 0},      {s.CompareCString("abd"), -1}, {s.CompareCString("ab"), 1},
      {s.CompareCString("\xE9"), -1},    {s.CompareStr255(abc), 0},     {s.CompareStr255(ab), 1},
      {s.CompareStr255(abcd), -1},       {s.CompareStr255(ABC), 1},     {s.CompareStr255NoCase(ABC), 0},
      {s.CompareNoCase("ABC") == 0, 1},  {s.CompareNoCase("ABD") < 0, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
  EXPECT_EQ(TXString("  42abc").ToInteger(), 42);
  EXPECT_DOUBLE_EQ(TXString("2.5e1").ToReal(), 25.0);
  TXString m("aB\xE9z");
  ExpectText(m.MakeUpper(), "AB\xE9Z");
  ExpectText(m.MakeLower(), "ab\xE9z");
  EXPECT_EQ(*s.CharAt(1), 'b');
  EXPECT_EQ(*s.CharAt(3), 0);
  EXPECT_EQ(s.CharAt(3, true), s.fText + 3);
  EXPECT_EQ(*s.CharAt(9, true), 0);
}

TEST(TXString, ConcatenationOperators) {
  const unsigned char p[] = {2, 'p', 'q'};
  ExpectText(TXString("ab") + TXString("cd"), "abcd");
  ExpectText(TXString("ab") + 'c', "abc");
  ExpectText(TXString("ab") + "cd", "abcd");
  ExpectText(TXString("ab") + p, "abpq");
  ExpectText("x" + TXString("y"), "xy");
}

TEST(TXString, FormatGrowsToAnyLengthAndTrims) {
  TXString s;
  EXPECT_TRUE(s.Format("%d-%s", 42, "x"));
  ExpectText(s, "42-x");
  EXPECT_EQ(s.fCapacity, 6u);

  std::string big(20000, 'k');
  EXPECT_TRUE(s.Format("<%s>", big.c_str()));
  ExpectText(s, "<" + big + ">");
  EXPECT_EQ(s.fCapacity, 20004u);

  // An argument that points into the string itself.
  EXPECT_TRUE(s.Format("%s%s", s.fText, "!"));
  ExpectText(s, "<" + big + ">!");
}

TEST(TXString, LoadFromStringTable) {
  TXString s("old");
  EXPECT_TRUE(s.LoadFromStringTable(57));
  ExpectText(s, "");
  static const TStringTableEntry table[] = {{7, "seven"}, {8, "a longer text of the table"}, {0, nullptr}};
  SetStringTable(table);
  EXPECT_TRUE(s.LoadFromStringTable(8));
  ExpectText(s, "a longer text of the table");
  EXPECT_TRUE(s.LoadFromStringTable(9));
  ExpectText(s, "");
  SetStringTable(nullptr);
  EXPECT_TRUE(s.LoadFromStringTable(7));
  ExpectText(s, "");
}

TEST(TXString, FailedGrowthLeavesTheTextUnchanged) {
  TXString inlineText(std::string(100, 'a').c_str());
  TXString heapText(std::string(200, 'b').c_str());
  {
    ScopedNoMemory noMemory;
    inlineText.Append(std::string(50, 'c').c_str());
    ExpectText(inlineText, std::string(100, 'a'));
    EXPECT_TRUE(GetMemErrorFlag());
    heapText.Append(std::string(50, 'c').c_str());
    heapText.Insert(0, std::string(20, 'x').c_str());  // beyond the capacity of 208
    ExpectText(heapText, std::string(200, 'b'));
    EXPECT_FALSE(heapText.Format("%0300d", 1));
    ExpectText(heapText, std::string(200, 'b'));
    TXString copy(inlineText.fText, 300);
    EXPECT_EQ(copy.fLength, 0u);

    // A constructor whose first block cannot be had keeps an empty text and no block.
    TXString blockless(std::string(150, 'z').c_str());
    EXPECT_EQ(blockless.fCapacity, 0u);
    EXPECT_EQ(blockless.fLength, 0u);
    EXPECT_STREQ(blockless.fText, "");
    // Small texts still fit in the inline block.
    blockless.Append("ok");
    ExpectText(blockless, "ok");
  }
  TXString blockless(static_cast<const char*>(nullptr));
  ExpectText(blockless, "");
}

TEST(TXString, ConversionBetweenCharacterSets) {
  TXString m("\x8E" "a\xC9" "b\xAA\xD2" "q\xD3");
  EXPECT_EQ(m.ConvertMacToWindows(), 13u);
  ExpectText(m, "\xE9" "a...b(tm)\"q\"");
  TXString w("\xA4\x80");
  EXPECT_EQ(w.ConvertWindowsToMac(), 2u);
  ExpectText(w, "\xDB\xDB");
  TXString e;
  EXPECT_EQ(e.ConvertMacToWindows(), 0u);

  // Texts far beyond a 16-bit count.
  std::string longMac(70000, '\xC9');
  TXString big(longMac.c_str());
  EXPECT_EQ(big.ConvertMacToWindows(), 210000u);
  ExpectText(big, std::string(210000, '.'));
  std::string longWin(100000, '\xE9');
  TXString big2(longWin.c_str());
  EXPECT_EQ(big2.ConvertWindowsToMac(), 100000u);
  ExpectText(big2, std::string(100000, '\x8E'));

  // Growth that fails keeps the text.
  TXString keep(std::string(200, '\xC9').c_str());
  {
    ScopedNoMemory noMemory;
    EXPECT_EQ(keep.ConvertMacToWindows(), 0u);
  }
  ExpectText(keep, std::string(200, '\xC9'));
}

TEST(TXString, WideConversion) {
  TXString s("a\xE9\x80");
  ASSERT_EQ(s.WideLength(), 4u);
  char16_t out[4];
  s.CopyToWide(out);
  EXPECT_EQ(std::u16string(out), u"a\u00E9\u20AC");

  ScopedLocale japanese(kJapaneseLocaleId);
  TXString j("\x82\xA0x");  // hiragana a, then x
  ASSERT_EQ(j.WideLength(), 3u);
  j.CopyToWide(out);
  EXPECT_EQ(std::u16string(out), u"\u3042x");
}

TEST(TXString, DoubleByteTextOnAJapaneseSystem) {
  ScopedLocale japanese(kJapaneseLocaleId);
  ASSERT_TRUE(IsDoubleByteSystem());
  // 0x95 0x5C is one character whose trail byte is a backslash.
  const std::string text = "a\\\x95\\b\\";
  TXString s(text.c_str());
  EXPECT_EQ(s.FindChar('\\'), 1);
  EXPECT_EQ(s.FindChar('\\', 2), 5);
  EXPECT_EQ(s.FindCharRaw('\\', 2), 3);
  EXPECT_EQ(s.ReverseFindChar('\\', true), 5);
  TXString t("\x95\\");
  EXPECT_EQ(t.ReverseFindChar('\\', true), -1);
  EXPECT_EQ(t.ReverseFindChar('\\', false), 1);
  EXPECT_EQ(t.Find(0, "\\"), -1);
  EXPECT_EQ(TXString("\x95\\\\").Find(0, "\\"), 2);
  // In a set, a backslash that is the trail byte of a character does not count.
  EXPECT_EQ(TXString("x\\").FindFirstOf(t), -1);
  EXPECT_EQ(TXString("x\\").FindFirstOf(TXString("\x95\\\\")), 1);

  // Truncate never keeps half a character.
  const struct { const char* in; unsigned n; const char* out; } truncs[] = {
      {"\x95\\", 1, "\x95"}, {"ab\x95\\", 3, "ab"}, {"a\x95\\b", 3, "a\x95\\"}, {"abc", 2, "ab"}};
  for (const auto& c : truncs) {
    TXString u(c.in);
    ExpectText(u.Truncate(c.n), c.out);
  }

  // Upper-casing leaves both bytes of a double-byte character alone.
  TXString m("\x82" "a" "a");
  ExpectText(m.MakeUpper(), "\x82" "aA");
}

TEST(TXString, ChunkedConversionNeverSplitsADoubleByteCharacter) {
  ScopedLocale japanese(kJapaneseLocaleId);
  // The special character's lead byte is the last byte of the first 16,384-byte chunk.
  const std::string head(16383, 'a');
  TXString s((head + "\x87\x40" + "z").c_str());
  EXPECT_EQ(s.ConvertWindowsToMac(), 16386u);
  ExpectText(s, head + "\x85\x40" + "z");
  EXPECT_EQ(s.ConvertMacToWindows(), 16386u);
  ExpectText(s, head + "\x87\x40" + "z");
}
