// Readable forms of the dialog, menu and text-style resources in resource
// text. Numbers are decimal; 16- and 32-bit values are written in the byte
// order of this machine, as the resource layer hands them to the program.
//
//   'DLOG'  dialog template, one setting a line:
//             bounds TOP LEFT BOTTOM RIGHT
//             items ID            the item list (default: the dialog's id)
//             title "text"
//             procid N   refcon N   visible   closebox
//   'DITL'  item list, one item a line, in item order:
//             [disabled] KIND TOP LEFT BOTTOM RIGHT ["text"]
//           KIND is button, checkbox, radio, static, edit, user, or
//           "kind N" for any other kind number (0 to 127); icon items give
//           their icon id in place of the text: icon T L B R ID.
//   'ASID'  item order and mnemonics: a line "order" makes the entries a
//           creation order; each entry "A [B] ["m"]" names item A, item B
//           (0 when left out) and the mnemonic character of A.
//   'MENU'  a menu: title "text", then one line an item:
//             [disabled] item "text" [key "K"] [mark "M"] [icon N] [style N]
//           "-" as the text makes a separator line. The menu's id is the
//           resource's id; at most 31 items.
//   'TSTL'  a text style: font N (the font number, 32 bits stored high byte
//           first), size N (1 to 255).
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rc {

struct FormToken {
  bool quoted = false;  // a quoted text (Windows-1252 bytes), else a word
  std::string text;
};
struct FormLine {
  size_t line = 0;  // the line number in the resource text
  std::vector<FormToken> tokens;
};

// Whether the type has a readable form here.
bool HasResourceForm(ResType type);
// Compiles the body lines of a resource of such a type into its data. On
// failure answers false with a message and the line it concerns.
bool CompileResourceForm(ResType type, int16_t id, const std::vector<FormLine>& lines, std::string& data,
                         std::string& error, size_t& errorLine);

}  // namespace rc
