#include "settings/preferences/KeptSections.h"

#include "settings/xml/XMLSettingsFile.h"

#include <algorithm>

namespace {

bool ReadElement(IXMLFileNode* node, TKeptElement& out, int depth, size_t& total) {
  if (depth > kMaxKeptDepth || ++total > kMaxKeptElements) return false;
  TXString name, text;
  node->GetNodeName(name);
  node->GetNodeValue(text);
  out.name.assign(name.fText, name.GetLength());
  out.text.assign(text.fText, text.GetLength());
  int32_t count = 0;
  node->CountChildNodes(count);
  for (int32_t i = 0; i < count; ++i) {
    TInterfaceRef<IXMLFileNode> child;
    if (node->GetChildNodeAt(i, child.Reset()) != kXMLStatusOK || !child) return false;
    out.children.emplace_back();
    if (!ReadElement(child.Get(), out.children.back(), depth + 1, total)) return false;
  }
  return true;
}

void WriteElement(TXMLSettingsFile& w, IXMLFileNode* parent, const TKeptElement& e) {
  TInterfaceRef<IXMLFileNode> node;
  if (!w.GetNodeFrom(parent, TXString(e.name.c_str()), kXMLAppendLast, node.Reset()) || !node) return;
  if (!e.text.empty()) node->SetNodeValue(TXString(e.text.c_str(), e.text.size()));
  for (const TKeptElement& c : e.children) WriteElement(w, node.Get(), c);
}

}  // namespace

bool ReadKeptSection(IXMLFileNode* section, std::vector<TKeptElement>& out) {
  if (!section) return false;
  TKeptElement root;
  size_t total = 0;
  if (!ReadElement(section, root, 0, total)) return false;
  out = std::move(root.children);
  return true;
}

void WriteKeptSection(TXMLSettingsFile& w, IXMLFileNode* section, const std::vector<TKeptElement>& elements) {
  for (const TKeptElement& e : elements) WriteElement(w, section, e);
}

std::vector<TKeptElement>& WallSettingsSection() {
  static std::vector<TKeptElement> kept;
  return kept;
}

bool ReadWallSettings(TXMLSettingsFile&, IXMLFileNode* section) {
  return ReadKeptSection(section, WallSettingsSection());
}

void WriteWallSettings(TXMLSettingsFile& w, IXMLFileNode* section) {
  WriteKeptSection(w, section, WallSettingsSection());
}

namespace {
std::vector<TKeptElement>& LineWeightSection() {
  static std::vector<TKeptElement> kept;
  return kept;
}
}  // namespace

bool ReadLineWeightConversions(TXMLSettingsFile&, IXMLFileNode* section) {
  LineWeightConversionTable();
  return ReadKeptSection(section, LineWeightSection());
}

void WriteLineWeightConversions(TXMLSettingsFile& w, IXMLFileNode* section) {
  WriteKeptSection(w, section, LineWeightSection());
}

std::vector<std::pair<TXString, TXString>>& FontMappings() {
  static std::vector<std::pair<TXString, TXString>> mappings;
  return mappings;
}

bool ReadFontMappings(TXMLSettingsFile& r, IXMLFileNode* section) {
  std::vector<std::pair<TXString, TXString>> mappings;
  TXString text;
  if (r.GetNodeValue(section, "NumFontMappings", text)) {
    // The count never reaches past the elements present.
    const int count = std::max<int>(0, TXMLSettingsFile::TextToShort(text));
    for (int i = 0; i < count; ++i) {
      if (!r.GetIndexedNodeValue(section, "FontMapping", i, text)) break;
      const int bar = text.FindChar('|');
      if (bar < 0)
        mappings.emplace_back(text, TXString());
      else
        mappings.emplace_back(text.Left(unsigned(bar)), text.Substring(unsigned(bar) + 1));
    }
  }
  FontMappings() = std::move(mappings);
  return true;
}

void WriteFontMappings(TXMLSettingsFile& w, IXMLFileNode* section) {
  const auto& mappings = FontMappings();
  w.SetNodeValue(section, "NumFontMappings", TXMLSettingsFile::ShortToText(int16_t(mappings.size())));
  for (const auto& m : mappings) {
    TXString text = m.first;
    text += "|";
    text += m.second;
    w.AddNodeValue(section, "FontMapping", text);
  }
}
