// Text routines for tokenizers that work on 16-bit characters: a byte text
// widened into 16-bit units, blanks trimmed, and a text split into runs at a
// set of delimiters.
#pragma once

#include <cstddef>
#include <string>

// Converts a byte text in the system's code page into 16-bit units: a
// single-byte character becomes one unit, a lead byte and its trail byte one
// unit (lead byte high). False, and `wide` unchanged, when a double-byte
// character is broken (a lead byte at the end or before a byte that cannot
// follow it).
bool WidenText(const std::string& bytes, std::u16string* wide);

// Removes leading and trailing spaces and tabs in place.
void TrimWideText(std::u16string* text);

// One run of a split text.
struct TWideToken {
  bool found = false;         // false once the text is used up
  std::u16string text;        // the run, without its delimiter
  char16_t delimiter = 0;     // what ended the run: a delimiter, a space when
                              // only blanks did, 0 at the end of the text
  size_t consumed = 0;        // characters of the text used so far
};

// Starts splitting `source` (kept in a process-wide copy) or, with a null
// source, goes on with the last text, and answers its next run. Runs end at
// one of `delimiters` or at blanks (spaces, tabs); blanks around a delimiter
// belong to it. Two delimiters in a row enclose an empty run. Not for use
// from two threads at once.
TWideToken SplitWideToken(const std::u16string* source, const std::u16string& delimiters);
