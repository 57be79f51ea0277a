#include "foundation/strings/TXUniString.h"

#include "foundation/memory/HandleMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::u16string Text(const TXUniString& s) { return std::u16string(s.GetText(), s.fLength); }

void ExpectInvariant(const TXUniString& s) {
  ASSERT_NE(s.fChars, nullptr);
  EXPECT_EQ(s.fChars[s.fLength], 0);
  EXPECT_GE(s.fCapacity, s.fLength + 1);
}
}  // namespace

TEST(TXUniString, GrowthInStepsOf16) {
  TXUniString s;
  EXPECT_EQ(s.fCapacity, 16u);
  EXPECT_EQ(s.fLength, 0u);
  std::u16string twenty(20, u'x');
  EXPECT_TRUE(s.Append(twenty.data(), 20));
  EXPECT_EQ(s.fCapacity, 32u);
  ExpectInvariant(s);
  EXPECT_TRUE(s.Append(u"", 0));
  std::u16string eleven(11, u'y');
  EXPECT_TRUE(s.Append(eleven.data(), 11));  // 31 units: still fits with the terminator
  EXPECT_EQ(s.fCapacity, 32u);
  EXPECT_TRUE(s.Append(u"z", 1));
  EXPECT_EQ(s.fCapacity, 48u);
  EXPECT_EQ(Text(s), twenty + eleven + u"z");

  const struct { std::u16string text; unsigned capacity; } ctor[] = {
      {u"", 16}, {u"abc", 16}, {std::u16string(15, u'a'), 16}, {std::u16string(16, u'a'), 32}};
  for (const auto& c : ctor) {
    TXUniString t(c.text.c_str());
    EXPECT_EQ(t.fCapacity, c.capacity) << c.text.size();
    EXPECT_EQ(Text(t), c.text);
    ExpectInvariant(t);
  }
  TXUniString n(u"abcdef", 3);
  EXPECT_EQ(Text(n), u"abc");
  TXUniString copy(n);
  const TXUniString& alias = copy;
  copy = alias;
  EXPECT_EQ(Text(copy), u"abc");
  copy.Append(copy);  // its own units, across a move
  copy.Append(copy.fChars, copy.fLength);
  EXPECT_EQ(Text(copy), u"abcabcabcabc");
}

TEST(TXUniString, ReserveAndClear) {
  TXUniString s(u"hello");
  EXPECT_TRUE(s.Reserve(2));  // never below length + 1
  EXPECT_EQ(s.fCapacity, 6u);
  EXPECT_EQ(Text(s), u"hello");
  EXPECT_TRUE(s.Reserve(0));
  EXPECT_EQ(s.fCapacity, 6u);
  s.Clear(true);
  EXPECT_EQ(s.fCapacity, 6u);
  ExpectInvariant(s);
  s.Append(u"abc", 3);
  s.Clear(false);
  EXPECT_EQ(s.fCapacity, 1u);
  ExpectInvariant(s);
}

TEST(TXUniString, FailedGrowthAppendsWhatFits) {
  TXUniString s(u"abc");
  ASSERT_EQ(s.fCapacity, 16u);
  ClearMemErrorFlag();
  // More units than any array may hold; only the units that still fit are read.
  std::u16string some(16, u'q');
  EXPECT_FALSE(s.Append(some.data(), size_t(0x40000000)));
  EXPECT_TRUE(GetMemErrorFlag());
  EXPECT_EQ(s.fLength, 15u);
  EXPECT_EQ(Text(s), u"abc" + std::u16string(12, u'q'));
  ExpectInvariant(s);
  ClearMemErrorFlag();
}

TEST(TXUniString, CharacterStops) {
  // e + combining acute, a surrogate pair (U+1F600), x, variation selector, a ZWJ family, CR LF
  const std::u16string text = u"e\u0301\U0001F600x\uFE0F\U0001F468\u200D\U0001F469y\r\nz";
  const unsigned len = static_cast<unsigned>(text.size());
  //            e  ́  hi lo x  VS hi lo ZWJ hi lo y  CR LF z
  const bool stops[] = {1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
  ASSERT_EQ(std::size(stops), len);
  for (unsigned p = 0; p < len; ++p) EXPECT_EQ(IsCharacterStop(text.data(), len, p), stops[p]) << p;

  const struct { unsigned pos; bool forward; unsigned out; } snaps[] = {
      {1, true, 2},  {1, false, 0}, {3, true, 4},  {3, false, 2}, {5, true, 6},
      {8, true, 11}, {9, false, 6}, {13, true, 14}, {0, true, 0}, {99, true, len}, {2, true, 2}};
  for (const auto& c : snaps) {
    unsigned out = 12345;
    EXPECT_TRUE(SnapToCharacterStop(text.data(), len, c.pos, c.forward, &out));
    EXPECT_EQ(out, c.out) << c.pos << (c.forward ? " forward" : " backward");
  }
  for (char16_t mark : {u'\u1AB0', u'\u1DC0', u'\u20D0', u'\uFE20'}) {
    const char16_t t[] = {u'a', mark, u'b'};
    EXPECT_FALSE(IsCharacterStop(t, 3, 1)) << int(mark);
  }
}

TEST(TXUniString, DeleteRangeKeepsCharactersWhole) {
  const struct { std::u16string in; unsigned first, count; std::u16string out; } cases[] = {
      {u"abcdef", 1, 2, u"adef"},
      {u"abcdef", 4, 100, u"abcd"},
      {u"abc", 3, 1, u"abc"},
      {u"abc", 2, 0, u"abc"},
      {u"a\u0301b", 0, 1, u"b"},                   // the mark goes with its base
      {u"xa\u0301bc", 2, 2, u"xa\u0301c"},         // both ends move forward past the mark
      {u"xa\u0301b", 2, 1, u"xa\u0301b"},          // a mark alone is never removed
      {u"x\U0001F600y", 1, 1, u"xy"},              // half a pair removes the pair
      {u"x\U0001F600y", 2, 1, u"x\U0001F600y"},
  };
  for (const auto& c : cases) {
    TXUniString s(c.in.c_str());
    s.DeleteRange(c.first, c.count);
    EXPECT_EQ(Text(s), c.out) << c.first << "," << c.count;
    ExpectInvariant(s);
  }
}
