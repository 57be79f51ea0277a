#include "foundation/strings/StyledText.h"

#include <cmath>

TStyledTextRun::TStyledTextRun(int32_t font, int bold, int italic, int underline, int styleFlag4, int styleFlag5,
                               int superscript, int subscript, int32_t color, double runSize, const char16_t* chars,
                               unsigned length, std::vector<int32_t> lineBreaks, std::vector<int32_t> escapes)
    : colorIndex(color),
      fontIndex(font),
      size(runSize),
      escapedPositions(std::move(escapes)),
      lineBreakPositions(std::move(lineBreaks)) {
  attributes = ((bold & 1) ? kRunBold : 0) | ((italic & 1) ? kRunItalic : 0) | ((underline & 1) ? kRunUnderline : 0) |
               ((styleFlag4 & 1) ? kRunStyleFlag4 : 0) | ((styleFlag5 & 1) ? kRunStyleFlag5 : 0) |
               ((superscript & 1) ? kRunSuperscript : 0) | ((subscript & 1) ? kRunSubscript : 0);
  if (chars && length > 0) text.Append(chars, length);
}

void TStyledTextRun::Assign(const TStyledTextRun& other) {
  attributes = other.attributes & kRunAttributeMask;
  fontIndex = other.fontIndex;
  colorIndex = other.colorIndex;
  size = other.size;
  escapedPositions = other.escapedPositions;
  lineBreakPositions = other.lineBreakPositions;
  text = other.text;
}

int32_t RunSizeToHalfPoints(double size) { return static_cast<int32_t>(std::floor(size * 1.5 + 0.5)); }

double HalfPointsToRunSize(int32_t halfPoints) { return halfPoints / 1.5; }

void TStyledText::Clear() {
  flag = 0;
  backgroundColor = 0;
  alignment = kAlignLeft;
  runs.clear();
  colors.clear();
  fonts.clear();
  tabStops.clear();
  firstLineIndent = rightIndent = leftIndent = 0.0;
}

void TStyledText::CopyFrom(const TStyledText& other) {
  backgroundColor = other.backgroundColor;
  alignment = other.alignment;
  runs = other.runs;
  colors = other.colors;
  fonts = other.fonts;
  flag = other.flag;
  tabStops = other.tabStops;
  firstLineIndent = other.firstLineIndent;
  rightIndent = other.rightIndent;
  leftIndent = other.leftIndent;
}

void TStyledText::SetFont(int index, const TStyledTextFont& font) {
  if (index < 0) return;
  if (fonts.size() <= static_cast<size_t>(index)) fonts.resize(static_cast<size_t>(index) + 1);
  fonts[static_cast<size_t>(index)] = font;
}

void TStyledText::ScaleSizes(double factor) {
  if (factor == 0.0) return;
  for (TStyledTextRun& run : runs) run.size *= factor;
}

TXUniString TStyledText::GetPlainText() const {
  TXUniString all;
  for (const TStyledTextRun& run : runs) all.Append(run.text);
  return all;
}
