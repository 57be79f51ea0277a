// Least owners of the preferences sections whose subsystems are not built
// yet: the wall settings ("Walls"), the line-weight conversion table
// ("LineWeightConversions") and the font mapping table ("FontMappings").
// Each keeps what it read and writes it back unchanged, so that nothing the
// user's file holds is lost by a load and a save.
#pragma once

#include "foundation/strings/TXString.h"
#include "foundation/values/LineWeights.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TXMLSettingsFile;
class IXMLFileNode;

// An element with its text and children, as read.
struct TKeptElement {
  std::string name;
  std::string text;
  std::vector<TKeptElement> children;
};

// Kept sections are bounded: deeper or larger ones are refused.
constexpr int kMaxKeptDepth = 16;
constexpr size_t kMaxKeptElements = 100000;

// Reads the children of a section; false when the section is too deep or large.
bool ReadKeptSection(IXMLFileNode* section, std::vector<TKeptElement>& out);
void WriteKeptSection(TXMLSettingsFile& writer, IXMLFileNode* section, const std::vector<TKeptElement>& elements);

// "Walls".
std::vector<TKeptElement>& WallSettingsSection();
bool ReadWallSettings(TXMLSettingsFile& reader, IXMLFileNode* section);
void WriteWallSettings(TXMLSettingsFile& writer, IXMLFileNode* section);

// "LineWeightConversions": the 1024-byte table of LineWeightConversionTable()
// (foundation/values/LineWeights.h), allocated before its section is read.
bool ReadLineWeightConversions(TXMLSettingsFile& reader, IXMLFileNode* section);
void WriteLineWeightConversions(TXMLSettingsFile& writer, IXMLFileNode* section);

// "FontMappings": "NumFontMappings", then that many "FontMapping" texts, each
// two font names separated by the first "|".
std::vector<std::pair<TXString, TXString>>& FontMappings();
bool ReadFontMappings(TXMLSettingsFile& reader, IXMLFileNode* section);
void WriteFontMappings(TXMLSettingsFile& writer, IXMLFileNode* section);
