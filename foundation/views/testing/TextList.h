// Test support: a list view of plain texts that records what it hears, and
// a dialog that records the hits of its items.
#pragma once

#include "foundation/views/Dialog.h"
#include "foundation/views/ListBase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace listtesting {

// A text as a length-prefixed one.
inline std::vector<uint8_t> P(const std::string& s) {
  std::vector<uint8_t> out(1, uint8_t(s.size()));
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

// A list of plain texts, as the script dialogs keep them.
class TextList : public TListBase {
 public:
  void GetRowText(int16_t row, uint8_t* text) override {
    const std::vector<uint8_t> p = P(row < int16_t(texts.size()) ? texts[size_t(row)] : std::string());
    std::copy(p.begin(), p.end(), text);
  }
  void RemoveRow(int16_t row) override { DeleteRow(row); }
  void RemoveRowAt(int16_t row) override { DeleteRow(row); }
  void DeleteRow(int16_t row) override { NativeWindowBinding().ListDeleteRow(GetOwnNativeWindow(), row); }
  int CompareRows(intptr_t a, intptr_t b) override { return int(a - b); }
  void SelectionChanged() override { ++selectionChanges; }
  void RowClicked(int16_t row, Point16 offset, uint16_t) override {
    clickedRow = row;
    clickedOffset = offset;
  }
  bool RefillRows() override {
    for (const char* text : refill) AddRow(P(text).data(), kListAddLast);
    return true;
  }
  std::vector<const char*> refill;
  std::vector<std::string> texts;  // what GetRowText answers
  int selectionChanges = 0;
  int16_t clickedRow = -2;
  Point16 clickedOffset;
};

class Parent : public TDialog {
 public:
  void ItemEvent(TView*, int16_t message, int32_t value) override {
    if (message == kItemHit) hits.push_back(value);
  }
  std::vector<int32_t> hits;
};

}  // namespace listtesting
