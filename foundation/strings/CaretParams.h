// User texts built from string-list items with numbered placeholders: "^0"
// to "^3" in a length-prefixed text stand for up to four parameter texts.
#pragma once

#include "host/toolbox/MacTypes.h"

// True when c equals one of a, b, d and e.
bool IsOneOfChars(char c, char a, char b, char d, char e);

// out = text with "^0".."^3" replaced by p0..p3 (null or empty parameters
// remove their placeholder); a caret before any other character, or at the
// end, stays as it is. The result stops at 255 characters. out and text
// being the same buffer leaves it alone.
void SubstituteCaretParams(StringPtr out, ConstStr255Param text, ConstStr255Param p0, ConstStr255Param p1,
                           ConstStr255Param p2, ConstStr255Param p3);

// Item `index` of string list `listId` with its placeholders replaced; empty
// for a missing or empty item.
void FormatResourceString(StringPtr out, short listId, short index, ConstStr255Param p0, ConstStr255Param p1,
                          ConstStr255Param p2, ConstStr255Param p3);
