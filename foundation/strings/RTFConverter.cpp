#include "foundation/strings/RTFConverter.h"

#include "host/system/SystemLocale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum KeywordKind : uint8_t { kKindChar, kKindDest, kKindProp, kKindSpecial };
enum Special : int { kSpecialBin, kSpecialHex, kSpecialSkipDest, kSpecialUnicode, kSpecialUnicodeSkip };
enum : int { kCharLeftQuotes = -1, kCharRightQuotes = -2 };  // two bytes on double-byte systems

struct Keyword {
  const char* word;
  int32_t defaultValue;
  bool alwaysDefault;
  KeywordKind kind;
  int index;
};

// Property numbers.
enum : int {
  kPropBold, kPropItalic, kPropUnderline, kPropSuper, kPropSub, kPropFontSize, kPropFont, kPropColor,
  kPropRightToLeft, kPropLeftIndent, kPropRightIndent, kPropFirstIndent, kPropColumns, kPropPageNumX,
  kPropPageNumY, kPropPaperWidth, kPropPaperHeight, kPropMarginLeft, kPropMarginRight, kPropMarginTop,
  kPropMarginBottom, kPropPageStart, kPropSectionBreak, kPropPageNumFormat, kPropFacingPages, kPropLandscape,
  kPropAlignment, kPropParagraphDefaults, kPropPlain, kPropSectionDefaults, kPropFontFamily, kPropFontCharSet,
  kPropFontPitch, kPropRed, kPropGreen, kPropBlue, kPropTab, kPropTabRight, kPropTabCentre, kPropTabDecimal,
  kPropCount
};

constexpr Keyword kKeywords[] = {
    {"b", 1, false, kKindProp, kPropBold},
    {"i", 1, false, kKindProp, kPropItalic},
    {"ul", 1, false, kKindProp, kPropUnderline},
    {"ulnone", 0, true, kKindProp, kPropUnderline},
    {"super", 1, false, kKindProp, kPropSuper},
    {"nosupersub", 0, true, kKindProp, kPropSuper},
    {"sub", 1, false, kKindProp, kPropSub},
    {"fs", 0, false, kKindProp, kPropFontSize},
    {"f", 0, false, kKindProp, kPropFont},
    {"cf", 0, false, kKindProp, kPropColor},
    {"rtlch", 1, true, kKindProp, kPropRightToLeft},
    {"ltrch", 0, true, kKindProp, kPropRightToLeft},
    {"li", 0, false, kKindProp, kPropLeftIndent},
    {"ri", 0, false, kKindProp, kPropRightIndent},
    {"fi", 0, false, kKindProp, kPropFirstIndent},
    {"cols", 1, false, kKindProp, kPropColumns},
    {"pgnx", 0, false, kKindProp, kPropPageNumX},
    {"pgny", 0, false, kKindProp, kPropPageNumY},
    {"paperw", 12240, false, kKindProp, kPropPaperWidth},
    {"paperh", 15480, false, kKindProp, kPropPaperHeight},
    {"margl", 1800, false, kKindProp, kPropMarginLeft},
    {"margr", 1800, false, kKindProp, kPropMarginRight},
    {"margt", 1440, false, kKindProp, kPropMarginTop},
    {"margb", 1440, false, kKindProp, kPropMarginBottom},
    {"pgnstart", 1, false, kKindProp, kPropPageStart},
    {"sbknone", 0, true, kKindProp, kPropSectionBreak},
    {"sbkcol", 1, true, kKindProp, kPropSectionBreak},
    {"sbkeven", 2, true, kKindProp, kPropSectionBreak},
    {"sbkodd", 3, true, kKindProp, kPropSectionBreak},
    {"sbkpage", 4, true, kKindProp, kPropSectionBreak},
    {"pgndec", 0, true, kKindProp, kPropPageNumFormat},
    {"pgnucrm", 1, true, kKindProp, kPropPageNumFormat},
    {"pgnlcrm", 2, true, kKindProp, kPropPageNumFormat},
    {"pgnucltr", 3, true, kKindProp, kPropPageNumFormat},
    {"pgnlcltr", 4, true, kKindProp, kPropPageNumFormat},
    {"facingp", 1, false, kKindProp, kPropFacingPages},
    {"landscape", 1, false, kKindProp, kPropLandscape},
    {"qr", kAlignRight, true, kKindProp, kPropAlignment},
    {"ql", kAlignLeft, true, kKindProp, kPropAlignment},
    {"qc", kAlignCentre, true, kKindProp, kPropAlignment},
    {"qj", kAlignJustify, true, kKindProp, kPropAlignment},
    {"pard", 0, true, kKindProp, kPropParagraphDefaults},
    {"plain", 0, true, kKindProp, kPropPlain},
    {"fnil", kFontFamilyNil, true, kKindProp, kPropFontFamily},
    {"froman", kFontFamilyRoman, true, kKindProp, kPropFontFamily},
    {"fswiss", kFontFamilySwiss, true, kKindProp, kPropFontFamily},
    {"fmodern", kFontFamilyModern, true, kKindProp, kPropFontFamily},
    {"fscript", kFontFamilyScript, true, kKindProp, kPropFontFamily},
    {"fdecor", kFontFamilyDecor, true, kKindProp, kPropFontFamily},
    {"ftech", kFontFamilyTech, true, kKindProp, kPropFontFamily},
    {"fbidi", kFontFamilyBidi, true, kKindProp, kPropFontFamily},
    {"fcharset", 0, false, kKindProp, kPropFontCharSet},
    {"fprq", 0, false, kKindProp, kPropFontPitch},
    {"red", 0, false, kKindProp, kPropRed},
    {"green", 0, false, kKindProp, kPropGreen},
    {"blue", 0, false, kKindProp, kPropBlue},
    {"tx", 0, false, kKindProp, kPropTab},
    {"tqr", 0, true, kKindProp, kPropTabRight},
    {"tqc", 0, true, kKindProp, kPropTabCentre},
    {"tqdec", 0, true, kKindProp, kPropTabDecimal},
    {"par", 10, false, kKindChar, 10},
    {"\r", 13, false, kKindChar, 13},
    {"\n", 13, false, kKindChar, 13},
    {"row", 13, false, kKindChar, 13},
    {"tab", 9, false, kKindChar, 9},
    {"cell", 9, false, kKindChar, 9},
    {"ldblquote", 0, false, kKindChar, kCharLeftQuotes},
    {"rdblquote", 0, false, kKindChar, kCharRightQuotes},
    {"rquote", 39, false, kKindChar, 39},
    {"bullet", 149, false, kKindChar, 149},
    {"{", 0, false, kKindChar, '{'},
    {"}", 0, false, kKindChar, '}'},
    {"\\", 0, false, kKindChar, '\\'},
    {"fonttbl", 0, false, kKindDest, TRTFConverter::kDestFontTable},
    {"colortbl", 0, false, kKindDest, TRTFConverter::kDestColorTable},
    {"author", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"buptim", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"comment", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"creatim", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"doccomm", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"footer", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"footerf", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"footerl", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"footerr", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"footnote", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"ftncn", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"ftnsep", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"ftnsepc", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"header", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"headerf", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"headerl", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"headerr", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"info", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"keywords", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"operator", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"pict", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"printim", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"private1", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"revtim", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"rxe", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"stylesheet", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"subject", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"tc", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"title", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"txe", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"xe", 0, false, kKindDest, TRTFConverter::kDestSkip},
    {"bin", 0, false, kKindSpecial, kSpecialBin},
    {"'", 0, false, kKindSpecial, kSpecialHex},
    {"*", 0, false, kKindSpecial, kSpecialSkipDest},
    {"u", 0, false, kKindSpecial, kSpecialUnicode},
    {"uc", 0, false, kKindSpecial, kSpecialUnicodeSkip},
};

constexpr size_t kMaxKeywordLetters = 31;
constexpr int kMaxParamDigits = 19;
// Font numbers beyond this are not stored: a hostile table could otherwise
// make the font list grow to billions of entries.
constexpr int32_t kMaxFontNumber = 32767;

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

unsigned CodePageOfFont(const TStyledText& block, int32_t fontNumber) {
  unsigned codePage = 0;
  if (fontNumber >= 0 && static_cast<size_t>(fontNumber) < block.fonts.size())
    codePage = CodePageForCharSet(block.fonts[static_cast<size_t>(fontNumber)].charSet);
  return codePage ? codePage : GetAnsiCodePage();
}

}  // namespace

TRTFConverter::TRTFConverter() { ResetReader(); }

void TRTFConverter::ResetReader() {
  fStack.clear();
  fSkipUnknown = false;
  fBinCount = 0;
  fDest = kDestText;
  fInput = kInputNormal;
  fHexValue = 0;
  fHexDigits = 0;
  fChars = CharProps{};
  fPara = ParaProps{};
  fSection = SectionProps{};
  fDoc = DocProps{};
  fFont = TStyledTextFont{};
  fFontNameLength = 0;
  fRed = fGreen = fBlue = 0;
  fTabKind = 1;
}

TRTFError TRTFConverter::Parse(TStyledText& block) {
  // A parse that stopped early leaves groups open and properties changed;
  // the next one starts afresh.
  if (fLastError != kRTFOk) ResetReader();
  fPos = 0;
  fTabs.clear();
  fBytes.clear();
  fUnits.clear();
  fParaBreaks.clear();
  fRunStart = true;
  fBackgroundGiven = false;
  fBlock.Clear();

  TRTFError error = kRTFOk;
  while (error == kRTFOk && fPos < fText.size()) {
    const unsigned char c = static_cast<unsigned char>(fText[fPos++]);
    if (fInput == kInputBinary) {
      if (--fBinCount <= 0) fInput = kInputNormal;
      error = EmitChar(c);
      continue;
    }
    switch (c) {
      case '\n':
      case '\r':
        break;
      case '{':
        error = PushGroup();
        break;
      case '}':
        error = PopGroup();
        break;
      case '\\':
        error = ParseControlWord();
        break;
      default:
        if (fInput == kInputNormal) {
          error = EmitChar(c);
        } else if (fInput == kInputHex) {
          const int digit = HexValue(c);
          if (digit < 0) {
            error = kRTFBadHexDigit;
            break;
          }
          fHexValue = fHexValue * 16 + digit;
          if (++fHexDigits == 2) {
            const int value = fHexValue;
            fInput = kInputNormal;
            fHexValue = 0;
            fHexDigits = 0;
            error = EmitChar(value);
          }
        } else {
          error = kRTFBadInputState;
        }
        break;
    }
  }
  if (error == kRTFOk && !fStack.empty()) error = kRTFUnclosedGroup;
  if (error == kRTFOk) {
    if (!fBackgroundGiven) {
      fBlock.AppendColor({255, 255, 255});
      fBlock.backgroundColor = static_cast<int32_t>(fBlock.colors.size()) - 1;
    }
    if (!fBlock.runs.empty()) {
      TXUniString& last = fBlock.runs.back().text;
      const unsigned length = last.GetLength();
      if (length > 0 && last.GetText()[length - 1] == u'\r') last.DeleteRange(length - 1, 1);
    }
  }
  fLastError = error;
  block = fBlock;
  return error;
}

TRTFError TRTFConverter::ParseControlWord() {
  if (fPos >= fText.size()) return kRTFTruncatedControl;
  const unsigned char first = static_cast<unsigned char>(fText[fPos++]);
  if (!IsLetter(first)) {
    const char symbol[2] = {static_cast<char>(first), 0};
    return TranslateKeyword(symbol, false, 0);
  }
  char keyword[kMaxKeywordLetters + 1] = {};
  size_t letters = 0;
  bool tooLong = false;
  keyword[letters++] = static_cast<char>(first);
  while (fPos < fText.size() && IsLetter(static_cast<unsigned char>(fText[fPos]))) {
    if (letters < kMaxKeywordLetters)
      keyword[letters++] = fText[fPos];
    else
      tooLong = true;
    ++fPos;
  }
  bool negative = false;
  bool hasParam = false;
  int64_t value = 0;
  if (fPos < fText.size() && fText[fPos] == '-') {
    negative = true;
    if (++fPos >= fText.size()) return kRTFTruncatedControl;
  }
  int digits = 0;
  while (fPos < fText.size() && IsDigit(static_cast<unsigned char>(fText[fPos]))) {
    // Digits beyond the limit are read and dropped; the value saturates at
    // the 32-bit range.
    if (digits++ < kMaxParamDigits && value <= INT32_MAX) value = value * 10 + (fText[fPos] - '0');
    hasParam = true;
    ++fPos;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  if (fPos < fText.size() && fText[fPos] == ' ') ++fPos;
  if (tooLong) {
    // No keyword of the table is this long: an unknown word.
    return TranslateKeyword("", hasParam, static_cast<int32_t>(value));
  }
  if (std::strcmp(keyword, "u") == 0) SkipUnicodeFallback();
  return TranslateKeyword(keyword, hasParam, static_cast<int32_t>(value));
}

void TRTFConverter::SkipUnicodeFallback() {
  // The fallback is whole characters of text: a brace ends it early, so that
  // it never unbalances the groups.
  for (int n = 0; n < fChars.unicodeSkip && fPos < fText.size(); ++n) {
    const char c = fText[fPos];
    if (c == '{' || c == '}') return;
    if (c != '\\') {
      ++fPos;
      continue;
    }
    if (fPos + 1 < fText.size() && fText[fPos + 1] == '\'')
      fPos = std::min(fText.size(), fPos + 4);
    else
      fPos = std::min(fText.size(), fPos + 2);
  }
}

TRTFError TRTFConverter::TranslateKeyword(const char* word, bool hasParam, int32_t param) {
  const Keyword* entry = nullptr;
  for (const Keyword& k : kKeywords) {
    if (std::strcmp(k.word, word) == 0) {
      entry = &k;
      break;
    }
  }
  const bool skipUnknown = fSkipUnknown;
  fSkipUnknown = false;
  if (!entry) {
    if (std::strcmp(word, "cb") == 0) {
      fBlock.backgroundColor = param;
      fBackgroundGiven = true;
    }
    if (skipUnknown) fDest = kDestSkip;
    return kRTFOk;
  }
  switch (entry->kind) {
    case kKindProp:
      return ApplyProperty(entry->index, (entry->alwaysDefault || !hasParam) ? entry->defaultValue : param);
    case kKindChar:
      if (entry->index == kCharLeftQuotes || entry->index == kCharRightQuotes) {
        if (IsDoubleByteSystem()) {
          TRTFError error = EmitChar(129);
          return error != kRTFOk ? error : EmitChar(entry->index == kCharLeftQuotes ? 103 : 104);
        }
        return EmitChar(entry->index == kCharLeftQuotes ? 147 : 148);
      }
      return EmitChar(entry->index);
    case kKindDest:
      if (fDest != kDestSkip) {
        fDest = static_cast<Destination>(entry->index);
        if (fDest == kDestFontTable) {
          std::memset(fFont.faceName, 0, sizeof fFont.faceName);
          fFontNameLength = 0;
        }
      }
      return kRTFOk;
    case kKindSpecial:
      if (fDest == kDestSkip && entry->index != kSpecialBin) return kRTFOk;
      switch (entry->index) {
        case kSpecialBin:
          // A count of zero or less announces no bytes.
          fBinCount = param;
          if (fBinCount > 0) fInput = kInputBinary;
          return kRTFOk;
        case kSpecialHex:
          fInput = kInputHex;
          fHexValue = 0;
          fHexDigits = 0;
          return kRTFOk;
        case kSpecialSkipDest:
          fSkipUnknown = true;
          return kRTFOk;
        case kSpecialUnicode: {
          fInput = kInputUnicode;
          const TRTFError error = EmitChar(param);
          fInput = kInputNormal;
          return error;
        }
        case kSpecialUnicodeSkip:
          fChars.unicodeSkip = static_cast<int16_t>(std::clamp<int32_t>(param, 0, INT16_MAX));
          return kRTFOk;
        default:
          return kRTFBadProperty;
      }
  }
  return kRTFOk;
}

TRTFError TRTFConverter::ApplyProperty(int property, int32_t value) {
  if (!fRunStart) {
    CutRun();
    fRunStart = true;
  }
  if (property == kPropSuper && fChars.subscript) {
    if (fDest != kDestFontTable && fDest != kDestColorTable) fChars.subscript = value != 0;
    return kRTFOk;
  }
  if (fDest == kDestFontTable && property != kPropFont) {
    if (property == kPropFontFamily) fFont.family = value;
    if (property == kPropFontCharSet) fFont.charSet = value;
    if (property == kPropFontPitch) fFont.pitch = value;
    return kRTFOk;
  }
  if (fDest == kDestColorTable) {
    if (property == kPropRed) fRed = static_cast<int16_t>(value);
    if (property == kPropGreen) fGreen = static_cast<int16_t>(value);
    if (property == kPropBlue) fBlue = static_cast<int16_t>(value);
    return kRTFOk;
  }
  const uint8_t flag = value != 0;
  switch (property) {
    case kPropBold: fChars.bold = flag; break;
    case kPropItalic: fChars.italic = flag; break;
    case kPropUnderline: fChars.underline = flag; break;
    case kPropSuper: fChars.superscript = flag; break;
    case kPropSub: fChars.subscript = flag; break;
    case kPropFontSize: fChars.fontSize = value; break;
    case kPropFont: fChars.fontNumber = value; break;
    case kPropColor: fChars.colorNumber = value; break;
    case kPropRightToLeft: fChars.rightToLeft = flag; break;
    case kPropLeftIndent: fPara.leftIndent = value; break;
    case kPropRightIndent: fPara.rightIndent = value; break;
    case kPropFirstIndent: fPara.firstIndent = value; break;
    case kPropColumns: fSection.columns = value; break;
    case kPropPageNumX: fSection.pageNumberX = value; break;
    case kPropPageNumY: fSection.pageNumberY = value; break;
    case kPropPaperWidth: fDoc.paperWidth = value; break;
    case kPropPaperHeight: fDoc.paperHeight = value; break;
    case kPropMarginLeft: fDoc.marginLeft = value; break;
    case kPropMarginRight: fDoc.marginRight = value; break;
    case kPropMarginTop: fDoc.marginTop = value; break;
    case kPropMarginBottom: fDoc.marginBottom = value; break;
    case kPropPageStart: fDoc.firstPage = value; break;
    case kPropSectionBreak: fSection.breakKind = static_cast<uint8_t>(value); break;
    case kPropPageNumFormat: fSection.pageNumberFormat = static_cast<uint8_t>(value); break;
    case kPropFacingPages: fDoc.facingPages = flag; break;
    case kPropLandscape: fDoc.landscape = flag; break;
    case kPropAlignment: fPara.alignment = static_cast<uint8_t>(value); break;
    case kPropParagraphDefaults: fPara = ParaProps{}; break;
    case kPropPlain:
      fChars = CharProps{};
      fChars.fontNumber = 0;
      fChars.unicodeSkip = 0;
      break;
    case kPropSectionDefaults: fSection = SectionProps{}; break;
    case kPropFontFamily:
    case kPropFontCharSet:
    case kPropFontPitch:
    case kPropRed:
    case kPropGreen:
    case kPropBlue:
      break;  // tables only
    case kPropTab: {
      const double position = value / 15.0;
      bool known = false;
      for (const TStyledTextTabStop& stop : fTabs) known = known || stop.position == position;
      if (!known) {
        const TStyledTextTabStop stop{fTabKind, position, 1};
        fTabs.push_back(stop);
        fBlock.AppendTabStop(stop);
      }
      fTabKind = 1;
      break;
    }
    case kPropTabRight: fTabKind = 2; break;
    case kPropTabCentre: fTabKind = 3; break;
    case kPropTabDecimal: fTabKind = 4; break;
    default:
      return kRTFBadProperty;
  }
  return kRTFOk;
}

TRTFError TRTFConverter::PushGroup() {
  if (fStack.size() >= static_cast<size_t>(kMaxGroupDepth)) return kRTFNestingTooDeep;
  fStack.push_back({fChars, fPara, fSection, fDoc, fDest, fInput});
  fInput = kInputNormal;
  return kRTFOk;
}

TRTFError TRTFConverter::PopGroup() {
  if (fStack.empty()) return kRTFUnbalancedClose;
  if (fDest == kDestFontTable && fChars.fontNumber != -1) {
    if (fChars.fontNumber >= 0 && fChars.fontNumber <= kMaxFontNumber) fBlock.SetFont(fChars.fontNumber, fFont);
    fFont = TStyledTextFont{};
    fFontNameLength = 0;
    fChars.fontNumber = -1;
  }
  if (HasPendingText()) CutRun();
  const SavedState& saved = fStack.back();
  fChars = saved.chars;
  fPara = saved.para;
  fSection = saved.section;
  fDoc = saved.doc;
  fDest = saved.destination;
  fInput = saved.input;
  fStack.pop_back();
  return kRTFOk;
}

TRTFError TRTFConverter::EmitChar(int32_t ch) {
  switch (fDest) {
    case kDestText:
      if (fRunStart) {
        fRunStart = false;
        fParaBreaks.clear();
      }
      if (ch == 10) {
        fParaBreaks.push_back(static_cast<int32_t>(fBytes.size()));
        ch = 13;
      }
      if (fInput == kInputUnicode) {
        FlushBytes();
        fUnits.push_back(static_cast<char16_t>(static_cast<uint32_t>(ch) & 0xFFFF));
      } else {
        fBytes.push_back(static_cast<char>(ch & 0xFF));
      }
      return kRTFOk;
    case kDestFontTable:
      if (ch == ';') {
        fFont.faceName[fFontNameLength] = 0;
      } else if (fFontNameLength < static_cast<int>(sizeof fFont.faceName) - 1) {
        fFont.faceName[fFontNameLength++] = static_cast<char>(ch);
        fFont.faceName[fFontNameLength] = 0;
      }
      return kRTFOk;
    case kDestColorTable:
      if (ch == ';')
        fBlock.AppendColor({static_cast<int16_t>(fRed), static_cast<int16_t>(fGreen), static_cast<int16_t>(fBlue)});
      return kRTFOk;
    case kDestSkip:
      return kRTFOk;
  }
  return kRTFBadInputState;
}

unsigned TRTFConverter::CurrentCodePage() const {
  return CodePageOfFont(fBlock, fChars.fontNumber == -1 ? 0 : fChars.fontNumber);
}

void TRTFConverter::FlushBytes() {
  if (fBytes.empty()) return;
  std::vector<char16_t> units(fBytes.size() * 3 + 1);
  const size_t n = CodePageToUtf16(CurrentCodePage(), fBytes.data(), fBytes.size(), units.data(), units.size());
  fUnits.append(units.data(), std::min(n, units.size()));
  fBytes.clear();
}

bool TRTFConverter::HasPendingText() const {
  return (!fBytes.empty() && fBytes != "\r") || !fUnits.empty();
}

void TRTFConverter::CutRun() {
  if (fBlock.colors.empty()) {
    fBlock.AppendColor({0, 0, 0});
    fChars.colorNumber = 0;
  }
  if (fChars.rightToLeft) fBlock.flag = 1;
  const int32_t font = fChars.fontNumber == -1 ? 0 : fChars.fontNumber;
  const double size = std::trunc(fChars.fontSize * 0.5 / 0.75);
  FlushBytes();
  fBlock.AppendRun(TStyledTextRun(font, fChars.bold, fChars.italic, fChars.underline, 0, 0, fChars.superscript,
                                  fChars.subscript, fChars.colorNumber, size, fUnits.data(), static_cast<unsigned>(fUnits.size()),
                                  fParaBreaks));
  fBlock.alignment = fPara.alignment;
  fBlock.firstLineIndent = (static_cast<double>(fPara.leftIndent) + fPara.firstIndent) / 15.0;
  fBlock.rightIndent = fPara.rightIndent / 15.0;
  fBlock.leftIndent = fPara.leftIndent / 15.0;
  fBytes.clear();
  fUnits.clear();
}

// ----- Writing -----

namespace {

const char* const kFamilyNames[] = {"nil", "roman", "swiss", "modern", "script", "decor", "tech", "bidi"};

void AppendEscaped(std::string& out, const char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (bytes[i] == '\\' || bytes[i] == '{' || bytes[i] == '}') out.push_back('\\');
    out.push_back(bytes[i]);
  }
}

}  // namespace

bool TRTFConverter::Write(const TStyledText& block, bool fragment) {
  std::string out = "{\\rtf1\\ud\\deff0{\\fonttbl";
  for (size_t i = 0; i < block.fonts.size(); ++i) {
    const TStyledTextFont& font = block.fonts[i];
    const int32_t family = font.family >= 0 && font.family <= 7 ? font.family : kFontFamilyNil;
    out += "{\\f" + std::to_string(i) + "\\f" + kFamilyNames[family] + "\\fcharset" + std::to_string(font.charSet) +
           "\\fprq" + std::to_string(font.pitch) + " ";
    // A name ends at its terminating zero or at a semicolon, which would end
    // it when read back.
    size_t length = strnlen(font.faceName, sizeof font.faceName);
    if (const void* semicolon = std::memchr(font.faceName, ';', length))
      length = static_cast<size_t>(static_cast<const char*>(semicolon) - font.faceName);
    AppendEscaped(out, font.faceName, length);
    out += ";}";
  }
  out += "}{\\colortbl";
  for (const TStyledTextColor& color : block.colors) {
    out += "\\red" + std::to_string(static_cast<uint16_t>(color.red)) + "\\green" +
           std::to_string(static_cast<uint16_t>(color.green)) + "\\blue" +
           std::to_string(static_cast<uint16_t>(color.blue)) + ";";
  }
  out += "}\\q";
  out.push_back(block.alignment >= 0 && block.alignment <= 3 ? "rlcj"[block.alignment] : 'l');
  out += "\\cb" + std::to_string(block.backgroundColor);
  for (const TStyledTextRun& run : block.runs) {
    out += "\\plain";
    if (run.attributes & kRunParagraphBefore) out += "\\par";
    // Sizes beyond any font are cut so that the half-points stay in range.
    const double size = std::isfinite(run.size) ? std::clamp(run.size, -1.0e6, 1.0e6) : 0.0;
    out += "\\f" + std::to_string(run.fontIndex) + "\\fs" + std::to_string(RunSizeToHalfPoints(size)) + "\\cf" +
           std::to_string(run.colorIndex);
    if (run.attributes & kRunItalic) out += "\\i";
    if (run.attributes & kRunBold) out += "\\b";
    if (run.attributes & kRunUnderline) out += "\\ul";
    if (run.attributes & kRunSuperscript) out += "\\super";
    if (run.attributes & kRunSubscript) out += "\\sub";
    out += " ";
    const unsigned codePage = CodePageOfFont(block, run.fontIndex);
    const char16_t* text = run.text.GetText();
    for (unsigned i = 0; i < run.text.GetLength(); ++i) {
      const char16_t u = text[i];
      if (u == 13 || u == 10) {
        out += "\\par ";
        continue;
      }
      char fallback[3];
      const size_t n = Utf16ToCodePage(codePage, u, fallback, sizeof fallback);
      if (n >= 1 && n <= 4) out += "\\uc" + std::to_string(n) + " ";
      out += "\\u" + std::to_string(static_cast<unsigned>(u)) + " ";
      AppendEscaped(out, fallback, n);
    }
  }
  if (!fragment) out += "\\par";
  out += "}";
  fText = std::move(out);
  return true;
}
