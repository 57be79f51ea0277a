// The resource compiler's reading of resource text and its writing of .ziv
// resource files.
//
// Resource text (UTF-8). Lines are read one at a time; blank lines and text
// from a "#" outside quotes to the end of the line are ignored.
//
//   resource 'TYPE' ID ["name"] [purgeable|locked|protected|preload|sysheap]...
//     body lines
//   end
//
// TYPE is exactly four characters between single quotes ('STR#', 'STR ').
// ID is a decimal number from -32768 to 32767. The optional name and every
// text below are written between double quotes, with the escapes \\ \" \n \r
// \t and \xHH (one byte, taken as a Windows-1252 byte as it stands), and
// ${NAME} for a value given to the compiler with -D NAME=VALUE. Texts are
// converted from UTF-8 to the Windows character set (Windows-1252); a
// character that has no Windows-1252 form is an error.
//
// The body depends on the type:
//   'STR#'  a string list: one item per line, a quoted text, numbered from 1.
//           "N: "text"" gives the item number N explicitly (it must be larger
//           than the previous one); skipped numbers become empty items.
//           Stored as a 16-bit count and length-prefixed items (at most 255
//           bytes each).
//   'STR '  one quoted text, stored length-prefixed (at most 255 bytes).
//   'TEXT'  quoted texts on one or more lines, stored one after the other
//           without a length or separator (write \n for a line break).
//   'DLOG', 'DITL', 'ASID', 'MENU', 'TSTL'
//           readable forms of dialogs, menus and text styles (ResourceForms.h).
//   other   raw data: hex bytes (pairs of hex digits, grouped freely, such as
//           "01 00" or "0100"), quoted texts (their bytes) and p"text"
//           (a length byte, then the text), and @N (zero bytes up to
//           offset N; an error when the data is already longer).
//
// Example:
//   resource 'STR#' 300 "Files"
//     "Planora"
//     3: "PlanoraDialogs"      # item 2 is empty
//   end
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct Resource {
  ResType type = 0;
  int16_t id = 0;
  bool hasName = false;
  std::string name;  // Windows-1252
  uint8_t attributes = 0;
  std::string data;
  std::string where;  // "file:line" of the resource line, for messages
};

using Defines = std::map<std::string, std::string>;

// Converts UTF-8 to Windows-1252. On failure answers false, with the
// offending code point in badCodePoint (0xFFFFFFFF for malformed UTF-8).
bool Utf8ToWindows1252(std::string_view utf8, std::string& out, uint32_t& badCodePoint);

// Reads resource text. fileName only names the text in messages. On failure
// answers false with "file:line: message" in error.
bool ParseResourceText(std::string_view text, const std::string& fileName, const Defines& defines,
                       std::vector<Resource>& out, std::string& error);

// Writes the resources into a new resource file at path (a system path),
// replacing any file there only once the new one is complete.
bool WriteResourceFile(const std::string& path, const std::vector<Resource>& resources, std::string& error);

// "'STR#' 300" for messages.
std::string DescribeResource(ResType type, int16_t id);

}  // namespace rc
