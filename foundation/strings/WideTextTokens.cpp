#include "foundation/strings/WideTextTokens.h"

#include "host/system/SystemLocale.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

bool WidenText(const std::string& bytes, std::u16string* wide) {
  if (!wide) return false;
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!IsAnsiLeadByte(c)) {
      out.push_back(char16_t(c));
      continue;
    }
    if (i + 1 >= bytes.size() || !IsAnsiTrailByte(static_cast<unsigned char>(bytes[i + 1]))) return false;
    out.push_back(char16_t((c << 8) | static_cast<unsigned char>(bytes[i + 1])));
    ++i;
  }
  *wide = std::move(out);
  return true;
}

void TrimWideText(std::u16string* text) {
  if (!text) return;
  size_t end = text->size();
  while (end > 0 && IsBlank((*text)[end - 1])) --end;
  size_t start = 0;
  while (start < end && IsBlank((*text)[start])) ++start;
  *text = text->substr(start, end - start);
}

TWideToken SplitWideToken(const std::u16string* source, const std::u16string& delimiters) {
  static std::u16string text;
  static size_t position = 0;
  if (source) {
    text = *source;
    position = 0;
  }
  TWideToken token;
  if (position >= text.size()) {
    token.consumed = text.size();
    return token;
  }
  auto isDelimiter = [&](char16_t c) { return delimiters.find(c) != std::u16string::npos; };
  token.found = true;
  while (position < text.size() && !IsBlank(text[position]) && !isDelimiter(text[position]))
    token.text.push_back(text[position++]);
  // The blanks after the run, one delimiter, and the blanks after that.
  bool blanks = false;
  while (position < text.size() && IsBlank(text[position])) ++position, blanks = true;
  if (position < text.size() && isDelimiter(text[position]) && !IsBlank(text[position])) {
    token.delimiter = text[position++];
    while (position < text.size() && IsBlank(text[position])) ++position;
  } else if (blanks) {
    token.delimiter = u' ';
  }
  token.consumed = position;
  return token;
}
