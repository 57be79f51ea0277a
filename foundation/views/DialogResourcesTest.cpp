// The readable resource forms, compiled as the build compiles the program's
// resources, read back by the readers of dialogs, pop-up menus and help
// lines: the compiler and the readers agree on every layout.
#include "foundation/views/Dialog.h"

#include "buildtools/ResourceText.h"
#include "foundation/views/HelpView.h"
#include "foundation/views/PopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kText[] = R"(
resource 'DLOG' 500
  bounds 10 20 200 420
  title "Settings"
  items 501
end
resource 'DITL' 501
  button 160 320 182 400 "OK"
  disabled static 10 10 30 200 "Odd"
  icon 40 10 72 42 2
end
resource 'ASID' 500
  order
  2 3 "d"
end
resource 'MENU' 128
  title "Kinds"
  item "Wall" key "W"
  item "-"
  disabled item "Slab"
end
resource 'TSTL' 500
  font 259
  size 9
end
)";

TEST(DialogResources, TheCompiledFormsReadBackThroughTheReaders) {
  std::vector<rc::Resource> resources;
  std::string error;
  ASSERT_TRUE(rc::ParseResourceText(kText, "forms.rtext", {}, resources, error)) << error;
  ASSERT_EQ(resources.size(), 5u);
  auto bytes = [&](size_t i) { return reinterpret_cast<const uint8_t*>(resources[i].data.data()); };

  TDialogTemplate t;
  ASSERT_TRUE(ParseDialogTemplate(bytes(0), resources[0].data.size(), t));
  EXPECT_EQ(t.bounds, (Rect16{10, 20, 200, 420}));
  EXPECT_EQ(t.itemListId, 501);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.title + 1), t.title[0]), "Settings");

  std::vector<TDialogItem> items;
  ASSERT_TRUE(ReadDialogItems(bytes(1), resources[1].data.size(), items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].type, kDialogItemButton);
  EXPECT_EQ(items[0].rect, (Rect16{160, 320, 182, 400}));
  EXPECT_EQ(items[1].type, kDialogItemStaticText | 0x80);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(items[1].text + 1), items[1].text[0]), "Odd");
  EXPECT_EQ(items[2].type, kDialogItemIcon);
  ASSERT_EQ(items[2].text[0], 2);
  EXPECT_EQ(items[2].text[1] | items[2].text[2] << 8, 2);

  TItemOrderTable order;
  ASSERT_TRUE(ParseItemOrderTable(bytes(2), resources[2].data.size(), order));
  EXPECT_EQ(order.flags, kItemOrderFlag);
  ASSERT_EQ(order.entries.size(), 1u);
  EXPECT_EQ(order.entries[0].itemA, 2);
  EXPECT_EQ(order.entries[0].itemB, 3);
  EXPECT_EQ(order.entries[0].mnemonic, 'd');

  std::vector<std::string> names;
  ASSERT_TRUE(ReadMenuItemNames(bytes(3), resources[3].data.size(), &names));
  EXPECT_EQ(names, (std::vector<std::string>{"Wall", "-", "Slab"}));

  int16_t font = 0, size = 0;
  ASSERT_TRUE(ReadTextStyleResource(bytes(4), resources[4].data.size(), &font, &size));
  EXPECT_EQ(font, 259);
  EXPECT_EQ(size, 9);
}

}  // namespace
