#include "foundation/strings/PascalStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A Str255 buffer filled with a guard byte, so that writes past the bound show.
struct Buffer {
  unsigned char b[300];
  Buffer() { std::memset(b, 0xEE, sizeof b); }
  explicit Buffer(const std::string& text) : Buffer() { Set(text); }
  void Set(const std::string& text) {
    b[0] = static_cast<unsigned char>(text.size());
    std::memcpy(b + 1, text.data(), text.size());
  }
  std::string Text() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
  bool UntouchedFrom(size_t i) const {
    for (; i < sizeof b; ++i)
      if (b[i] != 0xEE) return false;
    return true;
  }
};

}  // namespace

TEST(PascalStrings, CopiesAreBoundedBySize) {
  Buffer src("0123456789"), dst;
  CopyStr255(src.b, dst.b, 6);
  EXPECT_EQ(dst.Text(), "01234");
  EXPECT_TRUE(dst.UntouchedFrom(6));
  CopyStr255(nullptr, dst.b, 6);
  EXPECT_EQ(dst.Text(), "");
  Buffer keep("x");
  CopyStr255(src.b, keep.b, 0);
  CopyStr255(src.b, nullptr, 6);
  EXPECT_EQ(keep.Text(), "x");

  std::string long300(300, 'w');
  Buffer p;
  CStringToStr255(long300.c_str(), p.b, 300);
  EXPECT_EQ(p.Text(), std::string(255, 'w'));
  EXPECT_TRUE(p.UntouchedFrom(256));
  CStringToStr255("abc", p.b, 3);
  EXPECT_EQ(p.Text(), "ab");
  CStringToStr255("abc", p.b, 10);
  EXPECT_EQ(p.Text(), "abc");
  EXPECT_EQ(p.b[4], 0);

  Buffer q;
  BufferToStr255("a\0b\0c", 5, q.b, 4);
  EXPECT_EQ(q.Text(), std::string("a\0b", 3));

  char c[8];
  std::memset(c, 'Z', sizeof c);
  Str255ToCString(src.b, c, 5);
  EXPECT_STREQ(c, "0123");
  EXPECT_EQ(c[5], 'Z');
  Buffer zero(std::string("ab\0cd", 5));
  Str255ToCString(zero.b, c, 8);
  EXPECT_STREQ(c, "ab");

  char d[6];
  EXPECT_EQ(CopyCStringBounded("abcdefgh", d, 6), 5u);
  EXPECT_STREQ(d, "abcde");
  EXPECT_EQ(CopyCStringBounded(nullptr, d, 6), 0u);
  EXPECT_STREQ(d, "");

  const char* text = "abcdef";
  EXPECT_EQ(BufferToCString(text, 4, d, 6), text + 4);
  EXPECT_STREQ(d, "abcd");
  EXPECT_EQ(BufferToCString(text, 6, d, 3), text + 2);
  EXPECT_STREQ(d, "ab");
}

TEST(PascalStrings, Appending) {
  Buffer a(std::string(254, 'a')), b("xyz");
  AppendStr255(a.b, b.b, 256);
  EXPECT_EQ(a.Text(), std::string(254, 'a') + "x");
  AppendStr255(a.b, b.b, 256);
  EXPECT_EQ(a.b[0], 255);
  EXPECT_TRUE(a.UntouchedFrom(256));

  Buffer s("ab");
  AppendStr255(s.b, b.b, 4);
  EXPECT_EQ(s.Text(), "abx");
  AppendCStringToStr255(s.b, "12345", 7);
  EXPECT_EQ(s.Text(), "abx123");
  AppendCStringToStr255(s.b, "9", 7);
  EXPECT_EQ(s.Text(), "abx123");

  char c[8] = "abc";
  AppendCStringBounded(c, "defghij", 6);
  EXPECT_STREQ(c, "abcde");
  AppendCStringBounded(c, "x", 6);
  EXPECT_STREQ(c, "abcde");
  char full[4] = {'a', 'b', 'c', 'd'};  // no terminator within the size
  AppendCStringBounded(full, "x", 4);
  EXPECT_EQ(full[3], 'd');
}

TEST(PascalStrings, InsertAndDelete) {
  const struct { const char* dst; const char* src; unsigned char pos; std::string out; } inserts[] = {
      {"abc", "XY", 1, "XYabc"}, {"abc", "XY", 2, "aXYbc"}, {"abc", "XY", 4, "abcXY"},
      {"abc", "XY", 9, "abcXY"}, {"abc", "XY", 0, "abc"},   {"", "XY", 1, "XY"},
  };
  for (const auto& c : inserts) {
    Buffer d(c.dst), s(c.src);
    InsertStr255(s.b, d.b, c.pos);
    EXPECT_EQ(d.Text(), c.out) << c.dst << " " << int(c.pos);
  }
  Buffer big(std::string(250, 'b')), ten("0123456789");
  InsertStr255(ten.b, big.b, 1);
  EXPECT_EQ(big.Text(), "01234" + std::string(250, 'b'));
  EXPECT_TRUE(big.UntouchedFrom(256));
  Buffer self("abc");
  InsertStr255(self.b, self.b, 2);
  EXPECT_EQ(self.Text(), "aabcbc");

  const struct { unsigned char pos, count; const char* out; } deletes[] = {
      {3, 10, "ab"}, {6, 1, "abcde"}, {1, 1, "bcde"}, {2, 2, "ade"}, {5, 1, "abcd"}, {0, 1, "abcde"}, {2, 0, "abcde"}};
  for (const auto& c : deletes) {
    Buffer s("abcde");
    DeleteFromStr255(s.b, c.pos, c.count);
    EXPECT_EQ(s.Text(), c.out) << int(c.pos) << " " << int(c.count);
  }
}

TEST(PascalStrings, Equality) {
  Buffer empty(""), abc("abc"), ABC("ABC"), ab("ab");
  EXPECT_TRUE(EqualStr255(nullptr, empty.b));
  EXPECT_TRUE(EqualStr255(abc.b, abc.b));
  EXPECT_FALSE(EqualStr255(abc.b, ABC.b));
  EXPECT_FALSE(EqualStr255(abc.b, ab.b));
  EXPECT_TRUE(EqualStr255NoCase(abc.b, ABC.b));
  EXPECT_FALSE(EqualStr255NoCase(abc.b, ab.b));
  EXPECT_TRUE(EqualStr255NoCase(nullptr, empty.b));
  EXPECT_TRUE(EqualStr255CString(abc.b, "abc"));
  EXPECT_FALSE(EqualStr255CString(abc.b, "abcd"));
  EXPECT_FALSE(EqualStr255CString(abc.b, "ab"));
  EXPECT_TRUE(EqualStr255CString(nullptr, ""));
  EXPECT_TRUE(EqualCStrings(nullptr, ""));
  EXPECT_FALSE(EqualCStrings("a", "A"));
}

TEST(PascalStrings, LogicalOrder) {
  // Each text sorts before the next one.
  const std::string ordered[] = {
      "",          "!",        "-x",         "1",          "01",         "2",      "9",       "10",
      "a",         "a2",       "a2b",        "a10",        "a10b",       "A10c",   "ab",      "e",
      "E",         "\x8E",     "\x83",       "ef",         "\x8E" "g",   "file9",  "file10",  "File10x",
      "file010y",  "z",
  };
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    Buffer a(ordered[i]), b(ordered[i + 1]);
    EXPECT_EQ(CompareStr255Logical(a.b, b.b), -1) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_EQ(CompareStr255Logical(b.b, a.b), 1) << ordered[i + 1] << " > " << ordered[i];
  }
  Buffer x("Same 12"), y("Same 12");
  EXPECT_EQ(CompareStr255Logical(x.b, y.b), 0);
  EXPECT_EQ(CompareStr255Logical(nullptr, x.b), 1);
  EXPECT_EQ(CompareStr255Logical(x.b, nullptr), -1);
  // Numbers far beyond 64 bits still compare by value.
  Buffer big1("n" + std::string(30, '9')), big2("n1" + std::string(30, '0'));
  EXPECT_EQ(CompareStr255Logical(big1.b, big2.b), -1);
}

TEST(PascalStrings, FormattingNeverPassesTheBuffer) {
  Buffer out;
  EXPECT_EQ(FormatStr255(out.b, "%d-%s", 7, "ab"), 4);
  EXPECT_EQ(out.Text(), "7-ab");
  std::string longText(400, 'L');
  EXPECT_EQ(FormatStr255(out.b, "<%s>", longText.c_str()), 255);
  EXPECT_EQ(out.Text(), "<" + std::string(254, 'L'));
  EXPECT_TRUE(out.UntouchedFrom(256));

  Buffer fmt("%s=%d"), out2;
  EXPECT_EQ(FormatStr255WithStr255(out2.b, fmt.b, "n", 42), 4);
  EXPECT_EQ(out2.Text(), "n=42");
  EXPECT_EQ(FormatStr255WithStr255(out2.b, fmt.b, longText.c_str(), 1), 255);
  EXPECT_TRUE(out2.UntouchedFrom(256));
  EXPECT_EQ(FormatStr255(nullptr, "x"), 0);
}
