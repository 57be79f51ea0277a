// Formatted text in memory while it travels between the rich-text editor,
// the RTF reader and writer, the text layout and the in-place editing of text
// objects: runs of uniformly formatted characters with the font and colour
// tables they index, the paragraph's tab stops, alignment and indents.
#pragma once

#include "foundation/strings/TXUniString.h"

#include <cstdint>
#include <vector>

// Attribute bits of a run.
constexpr uint32_t kRunParagraphBefore = 1u << 0;  // a paragraph break precedes the run
constexpr uint32_t kRunItalic = 1u << 1;
constexpr uint32_t kRunBold = 1u << 2;
constexpr uint32_t kRunUnderline = 1u << 3;
constexpr uint32_t kRunStyleFlag4 = 1u << 4;  // two style flags of the text layer that RTF does not carry
constexpr uint32_t kRunStyleFlag5 = 1u << 5;
constexpr uint32_t kRunSuperscript = 1u << 8;
constexpr uint32_t kRunSubscript = 1u << 9;
constexpr uint32_t kRunAttributeMask = 0x33F;  // bits 6 and 7 are always 0

// Paragraph alignment (its letter in "rlcj" is the RTF word's).
enum : int32_t { kAlignRight = 0, kAlignLeft = 1, kAlignCentre = 2, kAlignJustify = 3 };

// Font families, as RTF names them.
enum : int32_t {
  kFontFamilyNil = 0,
  kFontFamilyRoman,
  kFontFamilySwiss,
  kFontFamilyModern,
  kFontFamilyScript,
  kFontFamilyDecor,
  kFontFamilyTech,
  kFontFamilyBidi,
};

struct TStyledTextColor {
  int16_t red = 0, green = 0, blue = 0;
  bool operator==(const TStyledTextColor&) const = default;
};

struct TStyledTextFont {
  char faceName[32] = {};  // zero-terminated
  int32_t family = kFontFamilyRoman;
  int32_t charSet = 0;
  int32_t pitch = 0;
};

struct TStyledTextTabStop {
  int32_t kind = 1;
  double position = 0.0;
  uint8_t visible = 1;
};

class TStyledTextRun {
 public:
  TStyledTextRun() = default;
  // Each flag is taken from its lowest bit; no paragraph break precedes the
  // run.
  TStyledTextRun(int32_t fontIndex, int bold, int italic, int underline, int styleFlag4, int styleFlag5,
                 int superscript, int subscript, int32_t colorIndex, double size, const char16_t* text,
                 unsigned length, std::vector<int32_t> lineBreaks = {}, std::vector<int32_t> escapes = {});
  TStyledTextRun(const TStyledTextRun& other) { Assign(other); }
  TStyledTextRun& operator=(const TStyledTextRun& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  // Copies the attribute bits (bits 6 and 7 become 0), the indices, the
  // size, both position lists and the text.
  void Assign(const TStyledTextRun& other);

  uint32_t attributes = 0;
  int32_t colorIndex = 0;
  int32_t fontIndex = 0;
  double size = 0.0;  // pixels of 0.75 point
  TXUniString text;
  std::vector<int32_t> escapedPositions;
  std::vector<int32_t> lineBreakPositions;
};

// RTF half-points of a run size (size x 1.5, rounded half up) and back.
int32_t RunSizeToHalfPoints(double size);
double HalfPointsToRunSize(int32_t halfPoints);

class TStyledText {
 public:
  TStyledText() { Clear(); }
  TStyledText(const TStyledText& other) { CopyFrom(other); }
  TStyledText& operator=(const TStyledText& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~TStyledText() { Clear(); }

  // Flag 0, background 0, alignment left, every list emptied, indents 0.
  void Clear();
  void CopyFrom(const TStyledText& other);

  int RunCount() const { return static_cast<int>(runs.size()); }
  void AppendRun(const TStyledTextRun& run) { runs.push_back(run); }
  void AppendColor(const TStyledTextColor& color) { colors.push_back(color); }
  void AppendFont(const TStyledTextFont& font) { fonts.push_back(font); }
  void AppendTabStop(const TStyledTextTabStop& stop) { tabStops.push_back(stop); }
  // Stores the font at the index, first extending the table with new
  // entries when it is shorter. A negative index changes nothing.
  void SetFont(int index, const TStyledTextFont& font);
  // Multiplies every run's size; 0 changes nothing.
  void ScaleSizes(double factor);
  // The texts of all runs, in order.
  TXUniString GetPlainText() const;

  uint8_t flag = 0;
  std::vector<TStyledTextRun> runs;
  std::vector<TStyledTextColor> colors;
  std::vector<TStyledTextFont> fonts;
  int32_t backgroundColor = 0;
  int32_t alignment = kAlignLeft;
  std::vector<TStyledTextTabStop> tabStops;
  double firstLineIndent = 0.0;
  double rightIndent = 0.0;
  double leftIndent = 0.0;
};
