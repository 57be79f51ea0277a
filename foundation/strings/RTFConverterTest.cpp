#include "foundation/strings/RTFConverter.h"

#include "host/system/SystemLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const std::string kFontTable = "{\\rtf1{\\fonttbl{\\f0 Arial;}}";

std::u16string Text(const TStyledTextRun& run) { return std::u16string(run.text.GetText(), run.text.GetLength()); }

TStyledText Read(const std::string& rtf, TRTFError* error = nullptr) {
  TRTFConverter converter;
  converter.SetText(rtf);
  TStyledText block;
  const TRTFError e = converter.Parse(block);
  if (error) *error = e;
  return block;
}

TStyledTextRun MakeRun(const char16_t* text, int bold, int32_t font, int32_t color, double size) {
  return TStyledTextRun(font, bold, 0, 0, 0, 0, 0, 0, color, size, text, static_cast<unsigned>(std::u16string(text).size()));
}

TStyledTextFont MakeFont(const char* name, int32_t family, int32_t charSet) {
  TStyledTextFont font;
  std::strncpy(font.faceName, name, sizeof font.faceName - 1);
  font.family = family;
  font.charSet = charSet;
  font.pitch = 2;
  return font;
}

TEST(RTFWriter, AnEmptyBlockWritesTheTablesAndTheClosingParagraph) {
  TRTFConverter converter;
  TStyledText block;
  EXPECT_TRUE(converter.Write(block, false));
  EXPECT_EQ(converter.GetText(), "{\\rtf1\\ud\\deff0{\\fonttbl}{\\colortbl}\\ql\\cb0\\par}");
  converter.Write(block, true);
  EXPECT_EQ(converter.GetText(), "{\\rtf1\\ud\\deff0{\\fonttbl}{\\colortbl}\\ql\\cb0}");
}

TEST(RTFWriter, WritesFontsColoursRunStylesAndEscapedFallbacks) {
  TStyledText block;
  block.AppendFont(MakeFont("Arial", kFontFamilySwiss, 0));
  block.AppendColor({255, 0, 0});
  block.alignment = kAlignCentre;
  TStyledTextRun run = MakeRun(u"a{b\r", 1, 0, 0, 16.0);
  run.attributes |= kRunItalic | kRunSubscript | kRunParagraphBefore;
  block.AppendRun(run);
  TRTFConverter converter;
  converter.Write(block, true);
  EXPECT_EQ(converter.GetText(),
            "{\\rtf1\\ud\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}}{\\colortbl\\red255\\green0\\blue0;}"
            "\\qc\\cb0\\plain\\par\\f0\\fs24\\cf0\\i\\b\\sub \\uc1 \\u97 a\\uc1 \\u123 \\{\\uc1 \\u98 b\\par }");
}

TEST(RTFWriter, ACharacterTheCodePageLacksFallsBackToItsDefault) {
  TStyledText block;
  block.AppendFont(MakeFont("Arial", kFontFamilySwiss, 0));
  block.AppendRun(MakeRun(u"\u20AC\u4E2D", 0, 0, 0, 13.0));
  TRTFConverter converter;
  converter.Write(block, true);
  EXPECT_NE(converter.GetText().find("\\uc1 \\u8364 \x80\\uc1 \\u20013 ?"), std::string::npos);
}

// What the writer produces the reader gives back: faces, colours, styles,
// sizes, characters outside the code page and paragraph breaks.
TEST(RTFRoundTrip, WrittenBlocksReadBackAsTheyWere) {
  TStyledText block;
  block.AppendFont(MakeFont("Arial", kFontFamilySwiss, 0));
  block.AppendFont(MakeFont("MS Mincho", kFontFamilyModern, 128));
  block.AppendColor({0, 0, 0});
  block.AppendColor({18, 52, 255});
  block.backgroundColor = 0;
  block.alignment = kAlignJustify;
  block.AppendRun(MakeRun(u"Plain \\ {braces} ", 0, 0, 0, 16.0));
  TStyledTextRun bold = MakeRun(u"\u65E5\u672C \u20AC\u00E9\r2", 1, 1, 1, 24.0);
  bold.attributes |= kRunUnderline | kRunSuperscript;
  block.AppendRun(bold);

  TRTFConverter converter;
  converter.Write(block, false);
  converter.SetText(converter.GetText());
  TStyledText back;
  ASSERT_EQ(converter.Parse(back), kRTFOk);

  ASSERT_EQ(back.fonts.size(), 2u);
  EXPECT_STREQ(back.fonts[1].faceName, "MS Mincho");
  EXPECT_EQ(back.fonts[1].family, kFontFamilyModern);
  EXPECT_EQ(back.fonts[1].charSet, 128);
  EXPECT_EQ(back.fonts[1].pitch, 2);
  ASSERT_EQ(back.colors.size(), 2u);
  EXPECT_EQ(back.colors[1], (TStyledTextColor{18, 52, 255}));
  EXPECT_EQ(back.backgroundColor, 0);
  EXPECT_EQ(back.alignment, kAlignJustify);
  ASSERT_EQ(back.RunCount(), 2);
  EXPECT_EQ(Text(back.runs[0]), u"Plain \\ {braces} ");
  EXPECT_EQ(back.runs[0].size, 16.0);
  EXPECT_EQ(back.runs[0].attributes, 0u);
  EXPECT_EQ(Text(back.runs[1]), u"\u65E5\u672C \u20AC\u00E9\r2");
  EXPECT_EQ(back.runs[1].size, 24.0);
  EXPECT_EQ(back.runs[1].fontIndex, 1);
  EXPECT_EQ(back.runs[1].colorIndex, 1);
  EXPECT_EQ(back.runs[1].attributes, kRunBold | kRunUnderline | kRunSuperscript);
}

TEST(RTFReader, ReadsColourTablesAndAddsAWhiteBackground) {
  const TStyledText block = Read(kFontTable + "{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x}");
  ASSERT_EQ(block.colors.size(), 3u);
  EXPECT_EQ(block.colors[0], (TStyledTextColor{0, 0, 0}));
  EXPECT_EQ(block.colors[1], (TStyledTextColor{255, 0, 0}));
  EXPECT_EQ(block.colors[2], (TStyledTextColor{255, 255, 255}));
  EXPECT_EQ(block.backgroundColor, 2);
  ASSERT_EQ(block.RunCount(), 1);
  EXPECT_EQ(Text(block.runs[0]), u"x");
  EXPECT_EQ(block.runs[0].colorIndex, 1);
  EXPECT_EQ(block.runs[0].fontIndex, 0);
  EXPECT_EQ(block.runs[0].size, 13.0);
  EXPECT_EQ(block.fonts[0].family, kFontFamilyRoman);
  EXPECT_STREQ(block.fonts[0].faceName, "Arial");
}

struct RunCase {
  const char* body;  // after the font table, before the closing brace
  std::vector<std::u16string> texts;
  std::vector<uint32_t> attributes;
};

TEST(RTFReader, CutsRunsAsWordProcessorsWriteThem) {
  const RunCase cases[] = {
      {"a\\par", {u"a"}, {0}},
      {"{\\b a}\\par", {u"a"}, {kRunBold}},
      {"{\\b a}\\i b", {u"a", u"", u"b"}, {kRunBold, 0, kRunItalic}},
      {"\\u8364?", {u"\u20AC"}, {0}},
      {"\\plain\\u8364?", {u"\u20AC?"}, {0}},
      {"\\uc2\\u8364\\'80\\'81x", {u"\u20ACx"}, {0}},
      {"{\\u8364}x", {u"\u20AC", u"x"}, {0, 0}},  // a brace ends the fallback
      {"{\\*\\mydest text}k", {u"k"}, {0}},
      {"{\\myword text}", {u"text"}, {0}},
      {"{\\info{\\author me}}{\\stylesheet{\\s0 Normal;}}body", {u"body"}, {0}},
      {"\\'e9t\\'E9", {u"\u00E9t\u00E9"}, {0}},
      {"\\ldblquote q\\rdblquote\\tab\\bullet", {u"\u201Cq\u201D\t\u2022"}, {0}},
      {"\\bin3 {}\\x", {u"{}\\x"}, {0}},
      {"\\bin0 a", {u"a"}, {0}},
      {"\\sub x\\super y\\nosupersub z", {u"x", u"y", u"z"}, {kRunSubscript, kRunSubscript, 0}},
      {"\\ul a\\ulnone b", {u"a", u"b"}, {kRunUnderline, 0}},
      {"\\b0 a", {u"a"}, {0}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.body);
    TRTFError error;
    const TStyledText block = Read(kFontTable + c.body + "}", &error);
    EXPECT_EQ(error, kRTFOk);
    ASSERT_EQ(block.RunCount(), static_cast<int>(c.texts.size()));
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(Text(block.runs[i]), c.texts[i]);
      EXPECT_EQ(block.runs[i].attributes, c.attributes[i]);
    }
  }
}

TEST(RTFReader, ReadsSizesIndentsTabsAndAlignment) {
  const TStyledText block =
      Read(kFontTable + "\\qc\\li300\\fi-150\\ri45\\tqr\\tx1500\\tx1500\\tx3000\\cb0{\\fs25 a}}");
  ASSERT_EQ(block.RunCount(), 1);
  EXPECT_EQ(block.runs[0].size, 16.0);
  EXPECT_EQ(block.alignment, kAlignCentre);
  EXPECT_EQ(block.leftIndent, 20.0);
  EXPECT_EQ(block.firstLineIndent, 10.0);
  EXPECT_EQ(block.rightIndent, 3.0);
  ASSERT_EQ(block.tabStops.size(), 2u);
  EXPECT_EQ(block.tabStops[0].kind, 2);
  EXPECT_EQ(block.tabStops[0].position, 100.0);
  EXPECT_EQ(block.tabStops[1].kind, 1);
  EXPECT_EQ(block.backgroundColor, 0);
  EXPECT_TRUE(block.colors.size() == 1u);  // no white appended once \cb is given
}

TEST(RTFReader, FontEntriesWithoutGroupsRunTogether) {
  const TStyledText block = Read("{\\rtf1{\\fonttbl\\f0 A;\\f1 B;}x}");
  ASSERT_EQ(block.fonts.size(), 2u);
  EXPECT_STREQ(block.fonts[0].faceName, "");
  EXPECT_STREQ(block.fonts[1].faceName, "AB");
}

TEST(RTFReader, BytesAreReadInTheCodePageOfTheirFont) {
  const TStyledText block = Read("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 C;}{\\f2\\fcharset2 S;}}"
                                 "\\f1\\'c4\\f2\\'b7\\f0\\'c4}");
  ASSERT_EQ(block.RunCount(), 3);
  EXPECT_EQ(Text(block.runs[0]), u"\u0414");
  EXPECT_EQ(Text(block.runs[1]), u"\uF0B7");
  EXPECT_EQ(Text(block.runs[2]), u"\u00C4");
}

// Outside RTF from the clipboard: each bad input stops with its error and
// keeps what was read before it, never reading past the end of the text.
TEST(RTFReader, HostileInputStopsWithAClearError) {
  struct Case {
    std::string rtf;
    TRTFError error;
    int runs;
  };
  const Case cases[] = {
      {kFontTable + "ok}}", kRTFUnbalancedClose, 1},
      {kFontTable + "{\\b a}", kRTFUnclosedGroup, 1},
      {kFontTable + "{\\b a}\\'4g}", kRTFBadHexDigit, 1},
      {kFontTable + "\\", kRTFTruncatedControl, 0},
      {kFontTable + "\\fs-", kRTFTruncatedControl, 0},
      {kFontTable + "\\'4", kRTFUnclosedGroup, 0},
      {kFontTable + "\\bin99999 abc", kRTFUnclosedGroup, 0},
      {kFontTable + "\\u", kRTFUnclosedGroup, 0},
      {kFontTable + "\\uc9\\u65\\'", kRTFUnclosedGroup, 0},
      {"}", kRTFUnbalancedClose, 0},
      {std::string(TRTFConverter::kMaxGroupDepth + 1, '{'), kRTFNestingTooDeep, 0},
      {kFontTable + "\\fs99999999999999999999999999 a\\" + std::string(100, 'x') + " b}", kRTFOk, 1},
      {kFontTable + "{\\fonttbl{\\f2000000000 Huge;}}{\\colortbl\\red-5;}\\f2000000000\\cf99 a}", kRTFOk, 1},
      {kFontTable + "{\\fonttbl{\\f1 " + std::string(200, 'N') + ";}}\\f1 a}", kRTFOk, 1},
      {std::string("{\\rtf1 \xff\x00\xfe}", 12), kRTFOk, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf.substr(0, 80));
    TRTFError error;
    const TStyledText block = Read(c.rtf, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(block.RunCount(), c.runs);
    for (const TStyledTextFont& font : block.fonts) EXPECT_LT(strnlen(font.faceName, sizeof font.faceName), sizeof font.faceName);
    EXPECT_LE(block.fonts.size(), 2u);
  }
}

TEST(RTFReader, AConverterReadsAgainAfterAFailedParse) {
  TRTFConverter converter;
  TStyledText block;
  converter.SetText(kFontTable + "{\\b{{\\colortbl");
  EXPECT_EQ(converter.Parse(block), kRTFUnclosedGroup);
  converter.SetText(kFontTable + "x}");
  EXPECT_EQ(converter.Parse(block), kRTFOk);
  ASSERT_EQ(block.RunCount(), 1);
  EXPECT_EQ(Text(block.runs[0]), u"x");
  EXPECT_EQ(block.runs[0].attributes, 0u);
}

TEST(RTFReader, DoubleQuotesAreTwoBytesOnDoubleByteSystems) {
  SetSystemDefaultLocaleId(kJapaneseLocaleId);
  SetSystemLocaleFlags();
  const TStyledText block = Read("{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\ldblquote x}");
  SetSystemDefaultLocaleId(kWesternLocaleId);
  SetSystemLocaleFlags();
  ASSERT_EQ(block.RunCount(), 1);
  EXPECT_EQ(Text(block.runs[0]), u"\u201Cx");
}

}  // namespace
