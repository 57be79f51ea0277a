// Status-line texts that carry a short message and a longer explanation in
// one string, separated by a line break.
#pragma once

#include <string>

// Splits at the first carriage return (else the first line feed, else the
// end): the first part keeps at most 254 characters; the rest starts after
// the line break (a CR LF pair or a single CR or LF) and is empty without one.
void SplitStatusMessage(const std::string& text, std::string& first, std::string& rest);
