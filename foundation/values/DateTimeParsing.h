// Typed dates and times: a text is split into date and time tokens by the
// user's international settings, and the formatter's matchers read a date
// followed by an optional time, or a time followed by an optional date.
#pragma once

#include "foundation/values/DateTimeFormatter.h"

#include <cstdint>
#include <string>
#include <vector>

// The longest run of characters one token may hold.
constexpr size_t kMaxDateTokenLength = 256;

// Splits a text (internal character set) into tokens: numbers, blanks, '/',
// '-', the first character of the date separator and of the time separator,
// ',', full and abbreviated month names (value: the month), the AM and PM
// texts (compared without their blanks and without regard to ASCII case).
// False when the text holds anything else, a broken double-byte character,
// a run longer than kMaxDateTokenLength or a number past 32,767.
bool TokenizeDateTimeText(const std::string& text, const TInternationalSettings& settings,
                          std::vector<TDateToken>* tokens);

// Reads a whole text as a date and/or a time. A date alone takes the default
// time 12:00:00, a time alone the epoch date 1 January 1904; codes 1, 3 and 5
// become 2, 4 and 6 when a time follows or precedes the date. False, and the
// result untouched, when the formatter's settings were not read or the text
// does not match with every token used.
bool ParseDateTimeTokens(const TDateTimeFormatter& formatter, const std::string& text, TDateMatch* result);

// ParseDateTimeTokens, then the result is stored in the formatter; `code`
// (optional) receives the style the text was typed in. False, and the
// formatter unchanged, when the text is not a valid date or time.
bool ParseDateTime(TDateTimeFormatter* formatter, const std::string& text, int16_t* code = nullptr);
