#include "foundation/views/WindowItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& d, int16_t v) {
  uint8_t b[2];
  std::memcpy(b, &v, 2);
  d.insert(d.end(), b, b + 2);
}

// An item list in the order the resource layer delivers it.
std::vector<uint8_t> ItemList(const std::vector<std::pair<Rect16, std::string>>& items) {
  std::vector<uint8_t> d;
  Put16(d, int16_t(items.size() - 1));
  uint8_t type = 4;
  for (const auto& [r, text] : items) {
    d.insert(d.end(), 4, 0);
    Put16(d, r.top);
    Put16(d, r.left);
    Put16(d, r.bottom);
    Put16(d, r.right);
    d.push_back(type++);
    d.push_back(uint8_t(text.size()));
    d.insert(d.end(), text.begin(), text.end());
    if (text.size() % 2) d.push_back(0);
  }
  return d;
}

TEST(WindowItems, ItemsOfAnItemList) {
  const std::vector<uint8_t> list =
      ItemList({{{10, 20, 30, 100}, "OK"}, {{40, 20, 60, 100}, "Cancel!"}, {{70, 5, 90, 200}, ""}});
  struct Case {
    int16_t item;
    bool found;
    Rect16 rect;
    uint8_t type;
    std::string text;
  } cases[] = {
      {0, false, {}, 0, ""},
      {1, true, {10, 20, 30, 100}, 4, "OK"},
      {2, true, {40, 20, 60, 100}, 5, "Cancel!"},  // odd length: a pad byte follows
      {3, true, {70, 5, 90, 200}, 6, ""},
      {4, false, {}, 0, ""},
  };
  for (const Case& c : cases) {
    uint8_t type = 0, text[256] = {};
    Rect16 rect;
    ASSERT_EQ(GetDialogItemFromData(list.data(), list.size(), c.item, &type, &rect, text), c.found) << c.item;
    if (!c.found) continue;
    EXPECT_EQ(rect, c.rect);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.text);
  }
}

TEST(WindowItems, DamagedListsAreNotReadPastTheirEnd) {
  const std::vector<uint8_t> list = ItemList({{{1, 2, 3, 4}, "First"}, {{5, 6, 7, 8}, "Second item"}});
  uint8_t type, text[256];
  Rect16 rect;
  // Every cut of the list: the items that are whole are found, no others.
  for (size_t cut = 0; cut < list.size(); ++cut) {
    const std::vector<uint8_t> part(list.begin(), list.begin() + long(cut));
    EXPECT_EQ(GetDialogItemFromData(part.data(), part.size(), 1, &type, &rect, text), cut >= 2 + 14 + 5) << cut;
    // The second item is whole without its pad byte.
    EXPECT_EQ(GetDialogItemFromData(part.data(), part.size(), 2, &type, &rect, text), cut + 1 >= list.size())
        << cut;
  }
  // A text length past the end.
  std::vector<uint8_t> bad = list;
  bad[2 + 13] = 200;
  EXPECT_FALSE(GetDialogItemFromData(bad.data(), bad.size(), 1, &type, &rect, text));
  // A count far above the items.
  std::vector<uint8_t> many = list;
  many[0] = 0x7F;
  many[1] = 0x7F;
  EXPECT_FALSE(GetDialogItemFromData(many.data(), many.size(), 3, &type, &rect, text));
  EXPECT_TRUE(GetDialogItemFromData(many.data(), many.size(), 2, &type, &rect, text));
  EXPECT_FALSE(GetDialogItemFromResource(32000, 1, &type, &rect, text));
}

TEST(WindowItems, TextAtTheWindowBoundaryNeverOverrunsItsBuffer) {
  // The ellipsis (0xC9 internally) is spelled out as three dots.
  const char mac[] = "a\xC9z";
  char out[8];
  EXPECT_EQ(TranslateMacToWindowsBuffer(mac, out, 3, 8, false), 5);
  EXPECT_STREQ(out, "a...z");
  EXPECT_EQ(TranslateMacToWindowsBuffer(mac, out, 3, 8, true), 3);
  EXPECT_EQ(out[1], '\x85');
  // Growth past the destination is cut, and the guard byte after it stays.
  char small[5] = {'x', 'x', 'x', 'x', 'G'};
  EXPECT_EQ(TranslateMacToWindowsBuffer(mac, small, 3, 4, false), 4);
  EXPECT_EQ(std::string(small, 4), "a...");
  EXPECT_EQ(small[4], 'G');
  EXPECT_EQ(TranslateMacToWindowsBuffer(mac, out, 9, 8, false), 0);  // n above size
  EXPECT_EQ(TranslateMacToWindowsBuffer(nullptr, out, 1, 8, false), 0);
  EXPECT_EQ(TranslateMacToWindowsBuffer(mac, out, -1, 8, false), 0);

  std::string big(40000, 'x');
  big[20000] = '\x85';
  std::vector<char> back(40000);
  EXPECT_EQ(TranslateWindowsToMacBuffer(big.data(), back.data(), 40000, 40000), 40000);
  EXPECT_EQ(back[20000], '\xC9');
  EXPECT_EQ(back[39999], 'x');
}

}  // namespace
