#include "foundation/values/DateTimeParsing.h"

#include "foundation/strings/WideTextTokens.h"

namespace {

constexpr int32_t kLargestTokenNumber = 32767;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c; }

bool SameFolded(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// A settings text widened and trimmed; empty when it cannot be widened.
std::u16string SettingsWord(const std::string& text) {
  std::u16string wide;
  if (!WidenText(text, &wide)) return {};
  TrimWideText(&wide);
  return wide;
}

char16_t FirstCharacter(const std::string& text) {
  const std::u16string wide = SettingsWord(text);
  return wide.empty() ? char16_t(0) : wide[0];
}

// The kind of a one-character separator token, or false.
bool SeparatorKind(char16_t c, const TInternationalSettings& settings, EDateToken* kind) {
  if (c == u'/') *kind = EDateToken::kSlash;
  else if (c == u'-') *kind = EDateToken::kHyphen;
  else if (c != 0 && c == FirstCharacter(settings.dateSeparator)) *kind = EDateToken::kDateSeparator;
  else if (c != 0 && c == FirstCharacter(settings.timeSeparator)) *kind = EDateToken::kTimeSeparator;
  else if (c == u',') *kind = EDateToken::kComma;
  else return false;
  return true;
}

// A word: a month name (full names first), the AM or the PM text.
bool WordToken(const std::u16string& word, const TInternationalSettings& settings, TDateToken* token) {
  const struct {
    const std::vector<std::string>& names;
    EDateToken kind;
  } months[] = {{settings.monthNames, EDateToken::kMonthName}, {settings.shortMonthNames, EDateToken::kShortMonthName}};
  for (const auto& list : months)
    for (size_t i = 0; i < list.names.size() && i < 12; ++i) {
      const std::u16string name = SettingsWord(list.names[i]);
      if (!name.empty() && SameFolded(word, name)) {
        *token = {list.kind, int32_t(i + 1)};
        return true;
      }
    }
  const std::u16string am = SettingsWord(settings.amText), pm = SettingsWord(settings.pmText);
  if (!am.empty() && SameFolded(word, am)) *token = {EDateToken::kAM, 0};
  else if (!pm.empty() && SameFolded(word, pm)) *token = {EDateToken::kPM, 0};
  else return false;
  return true;
}

}  // namespace

bool TokenizeDateTimeText(const std::string& text, const TInternationalSettings& settings,
                          std::vector<TDateToken>* tokens) {
  std::u16string wide;
  if (!tokens || !WidenText(text, &wide)) return false;
  std::vector<TDateToken> out;
  EDateToken separator = EDateToken::kBlank;
  for (size_t i = 0; i < wide.size();) {
    const size_t start = i;
    const char16_t c = wide[i];
    TDateToken token;
    if (IsDigit(c)) {
      int32_t value = 0;
      for (; i < wide.size() && IsDigit(wide[i]); ++i) {
        value = value * 10 + (wide[i] - u'0');
        if (value > kLargestTokenNumber) return false;
      }
      token = {EDateToken::kNumber, value};
    } else if (IsBlank(c)) {
      while (i < wide.size() && IsBlank(wide[i])) ++i;
      token = {EDateToken::kBlank, 0};
    } else if (SeparatorKind(c, settings, &separator)) {
      ++i;
      token = {separator, 0};
    } else {
      while (i < wide.size() && !IsDigit(wide[i]) && !IsBlank(wide[i]) && !SeparatorKind(wide[i], settings, &separator))
        ++i;
      if (!WordToken(wide.substr(start, i - start), settings, &token)) return false;
    }
    if (i - start > kMaxDateTokenLength) return false;
    out.push_back(token);
  }
  *tokens = std::move(out);
  return true;
}

bool ParseDateTimeTokens(const TDateTimeFormatter& formatter, const std::string& text, TDateMatch* result) {
  if (!result || !formatter.SettingsRead()) return false;
  std::vector<TDateToken> tokens;
  if (!TokenizeDateTimeText(text, formatter.Settings(), &tokens)) return false;
  // Blanks around the text carry nothing.
  if (!tokens.empty() && tokens.back().kind == EDateToken::kBlank) tokens.pop_back();
  if (!tokens.empty() && tokens.front().kind == EDateToken::kBlank) tokens.erase(tokens.begin());
  if (tokens.empty()) return false;

  TDateMatch date, time;
  bool haveDate = false, haveTime = false;
  if (formatter.MatchDate(tokens, 0, &date)) {
    haveDate = true;
    if (size_t(date.tokensUsed) < tokens.size())
      haveTime = formatter.MatchTime(tokens, size_t(date.tokensUsed), &time) &&
                 size_t(date.tokensUsed + time.tokensUsed) == tokens.size();
    if (!haveTime && size_t(date.tokensUsed) != tokens.size()) return false;
  } else if (formatter.MatchTime(tokens, 0, &time)) {
    haveTime = true;
    if (size_t(time.tokensUsed) < tokens.size())
      haveDate = formatter.MatchDate(tokens, size_t(time.tokensUsed), &date) &&
                 size_t(time.tokensUsed + date.tokensUsed) == tokens.size();
    if (!haveDate && size_t(time.tokensUsed) != tokens.size()) return false;
  } else {
    return false;
  }

  TDateMatch out;
  if (haveDate) {
    out.year = date.year, out.month = date.month, out.day = date.day;
    out.pattern = date.pattern;
    if (haveTime && (out.pattern == 1 || out.pattern == 3 || out.pattern == 5)) ++out.pattern;
  } else {
    out.year = TDateTimeFormatter::kEpochYear, out.month = 1, out.day = 1;
    out.pattern = time.pattern;
  }
  if (haveTime) out.hour = time.hour, out.minute = time.minute, out.second = time.second;
  else out.hour = 12, out.minute = 0, out.second = 0;
  out.tokensUsed = int16_t(tokens.size());
  *result = out;
  return true;
}

bool ParseDateTime(TDateTimeFormatter* formatter, const std::string& text, int16_t* code) {
  TDateMatch match;
  if (!formatter || !ParseDateTimeTokens(*formatter, text, &match)) return false;
  if (!formatter->SetDateTime(match.year, match.month, match.day, match.hour, match.minute, match.second))
    return false;
  if (code) *code = match.pattern;
  return true;
}
