// Reading a typed number from text.
#pragma once

class TXString;

// Commas read as decimal points; the text must be one number that the
// reader takes whole (leading and trailing blanks allowed) and that is
// finite. Any other text gives 0.
double Str255ToReal(const TXString& text);
