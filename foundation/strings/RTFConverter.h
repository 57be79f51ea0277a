// Conversion between formatted text (TStyledText) and RTF, for the clipboard
// and the rich-text editor. The writer produces a compact dialect in which
// every character is a Unicode escape with a code-page fallback; the reader
// accepts the common subset that word processors and rich-edit controls
// write (font and colour tables, \u escapes, \' bytes, \bin data, groups to
// skip) and ignores the rest.
//
// RTF comes from outside (the clipboard): the reader never reads past the end
// of the text, stops at the first error with the runs built so far and
// answers the error code, and bounds the nesting of groups.
#pragma once

#include "foundation/strings/StyledText.h"

#include <cstdint>
#include <string>
#include <vector>

// Why the reader stopped.
enum TRTFError : int {
  kRTFOk = 0,
  kRTFUnbalancedClose = 1,   // a closing brace without an open group
  kRTFNestingTooDeep = 2,    // no room to save a group's state
  kRTFUnclosedGroup = 3,     // open groups at the end of the text
  kRTFBadHexDigit = 4,       // a byte after \' that is not a hexadecimal digit
  kRTFBadProperty = 5,       // a property the reader does not know
  kRTFBadInputState = 6,     // an impossible input state
  kRTFTruncatedControl = 7,  // the text ends inside a control word
};

class TRTFConverter {
 public:
  TRTFConverter();

  // The RTF that the next Parse reads.
  void SetText(const std::string& rtf) { fText = rtf; }
  const std::string& GetText() const { return fText; }

  // Reads the whole text into block. The block holds whatever was built
  // before the reader stopped; the answer says why it stopped.
  TRTFError Parse(TStyledText& block);
  TRTFError LastError() const { return fLastError; }

  // Replaces the text with the RTF of block. A fragment (RTF that replaces a
  // selection) has no closing paragraph break.
  bool Write(const TStyledText& block, bool fragment);

  // The deepest nesting of groups the reader accepts.
  static constexpr int kMaxGroupDepth = 4096;

  struct CharProps {
    uint8_t bold = 0, underline = 0, italic = 0, superscript = 0, subscript = 0;
    int32_t fontSize = 20;  // half-points
    int32_t fontNumber = -1;
    int32_t colorNumber = 0;
    uint8_t rightToLeft = 0;
    int16_t unicodeSkip = 1;
  };
  struct ParaProps {
    int32_t leftIndent = 0, rightIndent = 0, firstIndent = 0;  // twips
    uint8_t alignment = kAlignLeft;
  };
  struct SectionProps {
    int32_t columns = 0, pageNumberX = 0, pageNumberY = 0;
    uint8_t breakKind = 0, pageNumberFormat = 0;
  };
  struct DocProps {
    int32_t paperWidth = 0, paperHeight = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int32_t firstPage = 0;
    uint8_t facingPages = 0, landscape = 0;
  };
  enum Destination : uint8_t { kDestText = 0, kDestFontTable = 1, kDestColorTable = 2, kDestSkip = 3 };
  enum InputState : uint8_t { kInputNormal = 0, kInputBinary = 1, kInputHex = 2, kInputUnicode = 3 };

 private:
  struct SavedState {
    CharProps chars;
    ParaProps para;
    SectionProps section;
    DocProps doc;
    Destination destination;
    InputState input;
  };

  void ResetReader();
  TRTFError ParseControlWord();
  TRTFError TranslateKeyword(const char* keyword, bool hasParam, int32_t param);
  TRTFError ApplyProperty(int property, int32_t value);
  TRTFError PushGroup();
  TRTFError PopGroup();
  TRTFError EmitChar(int32_t ch);
  void FlushBytes();
  void CutRun();
  bool HasPendingText() const;
  unsigned CurrentCodePage() const;
  void SkipUnicodeFallback();

  std::string fText;
  TRTFError fLastError = kRTFOk;

  // Reader state.
  size_t fPos = 0;
  TStyledText fBlock;
  std::vector<SavedState> fStack;
  bool fSkipUnknown = false;
  int32_t fBinCount = 0;
  Destination fDest = kDestText;
  InputState fInput = kInputNormal;
  int fHexValue = 0;
  int fHexDigits = 0;
  CharProps fChars;
  ParaProps fPara;
  SectionProps fSection;
  DocProps fDoc;
  TStyledTextFont fFont;
  int fFontNameLength = 0;
  int32_t fRed = 0, fGreen = 0, fBlue = 0;
  bool fBackgroundGiven = false;
  int32_t fTabKind = 1;
  std::vector<TStyledTextTabStop> fTabs;
  std::string fBytes;
  std::u16string fUnits;
  std::vector<int32_t> fParaBreaks;
  bool fRunStart = true;
};
