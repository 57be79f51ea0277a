// The map from the program's font numbers (as documents store them) to the
// face names of this system. The table names each font by its number, its
// name in documents and the face it is shown with; at load the faces are
// resolved to the installed families that stand for them.
#pragma once

#include <cstdint>
#include <string>

struct TFontNameRecord {
  int16_t number;
  const char* documentName;  // the name documents of the program use
  const char* faceName;      // the face it is shown with (a list: the first installed)
  int16_t family;            // 0x10 roman, 0x20 swiss, 0x30 modern, 0x40 script, 0x50 decorative
  std::string resolved;      // the installed family, after InitFontNameMap
};

constexpr int kFontNameRecordCount = 34;
const TFontNameRecord& FontNameRecord(int index);

// Resolves every face to an installed family (once; again when forced).
void InitFontNameMap(bool force = false);
// The face for a font number: the resolved family (the table's face before
// InitFontNameMap); empty when the number is not in the table.
std::string FaceNameForFontNumber(int16_t number);
