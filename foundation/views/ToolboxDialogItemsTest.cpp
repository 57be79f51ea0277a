#include "foundation/views/ToolboxDialogItems.h"

#include "foundation/memory/QuickDrawGlobals.h"
#include "host/system/SystemLocale.h"

#include "foundation/strings/testing/PascalText.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/values/testing/BuiltUnitTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Wrapped(const std::string& text, int16_t width) {
  TXString s(text.data(), text.size());
  WrapTextToColumns(s, width);
  return std::string(s.CharAt(0, true), s.GetLength());
}

std::string ItemText(DialogPtr dialog, int16_t item) {
  Handle h = nullptr;
  GetDialogItem(dialog, item, nullptr, &h, nullptr);
  Str255 text;
  GetDialogItemText(h, text);
  return TextOfPStr(text);
}

// One item of each kind that the item functions tell apart.
class ToolboxDialogItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    button = dialog.AddItem(ctrlItem | btnCtrl, {10, 10, 30, 80}, "OK");
    checkBox = dialog.AddItem(ctrlItem | chkCtrl, {40, 10, 56, 200}, "Snap");
    staticText = dialog.AddItem(statText, {60, 10, 100, 300}, "old");
    editItem = dialog.AddItem(editText, {110, 10, 126, 300}, "old");
    picture = dialog.AddItem(picItem, {130, 10, 160, 60});
  }

  TToolboxDialog dialog;
  int16_t button = 0, checkBox = 0, staticText = 0, editItem = 0, picture = 0;
};

}  // namespace

TEST(WrapTextToColumns, BreaksAtTheLastSpaceOrCutsAtTheWidth) {
  struct Case {
    std::string text;
    int16_t width;
    std::string expected;
  } cases[] = {
      {"abcdefgh", 3, "abc\ndef\ngh"},
      {"ab cdefg hi", 5, "ab\ncdefg\nhi"},
      {" abcd", 2, " a\nbc\nd"},         // a space at the very start is never a break
      {"ab\ncd ef", 4, "ab\nc\nd ef"},  // its own line feeds count as characters
      {"ab\tcdef", 4, "ab\ncdef"},
      {"short", 50, "short"},
      {"abc", 0, "abc"},
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.width), c.expected) << c.text << " / " << c.width;
}

TEST(WrapTextToColumns, HandlesDoubleByteCharactersAndSpaces) {
  SetSystemDefaultLocaleId(kJapaneseLocaleId);
  SetSystemLocaleFlags();
  struct Case {
    std::string text;
    int16_t width;
    std::string expected;
  } cases[] = {
      // The double-byte space at the wrap position becomes one line feed.
      {"abcd\x81\x40" "ef", 4, "abcd\nef"},
      // An earlier double-byte space is the break; its second byte goes.
      {"ab\x81\x40" "cdef", 5, "ab\ncdef"},
      // A double-byte character starting in the last column stays on the line.
      {"ab\x82\xA0" "cd", 3, "ab\x82\xA0\ncd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.width), c.expected) << c.width;
  SetSystemDefaultLocaleId(kWesternLocaleId);
  SetSystemLocaleFlags();
}

TEST_F(ToolboxDialogItemsTest, SetsTextsOfTextItemsOnly) {
  const std::string longText = "The quick brown fox jumps over the lazy dog and keeps running far away";
  TestPStr text(longText);
  SetDialogItemString(staticText, text.bytes, &dialog);
  EXPECT_EQ(ItemText(&dialog, staticText),
            "The quick brown fox jumps over the lazy dog and\nkeeps running far away");
  SetDialogItemString(editItem, text.bytes, &dialog);
  EXPECT_EQ(ItemText(&dialog, editItem), longText);

  SetDialogItemString(button, text.bytes, &dialog);
  SetDialogItemString(picture, text.bytes, &dialog);
  SetDialogItemString(staticText, text.bytes, nullptr);
  Handle h = nullptr;
  GetDialogItem(&dialog, button, nullptr, &h, nullptr);
  EXPECT_EQ(TextOfPStr(reinterpret_cast<TToolboxControlRecord*>(*h)->title), "OK");
}

TEST_F(ToolboxDialogItemsTest, ControlValuesReachCheckBoxesButNotButtons) {
  SetDialogItemControlValue(&dialog, checkBox, 1);
  SetDialogItemControlValue(&dialog, button, 1);
  SetDialogItemControlValue(nullptr, checkBox, 0);
  EXPECT_EQ(GetDialogItemValue(&dialog, checkBox), 1);
  EXPECT_EQ(GetDialogItemValue(&dialog, button), 0);
  EXPECT_EQ(GetDialogItemValue(&dialog, staticText), 0);
  Handle h = nullptr;
  GetDialogItem(&dialog, button, nullptr, &h, nullptr);
  EXPECT_EQ(GetControlValue(h), 0);
}

TEST_F(ToolboxDialogItemsTest, RectanglesAndReplacedItems) {
  EXPECT_EQ(GetDialogItemRect(&dialog, checkBox), (Rect16{40, 10, 56, 200}));
  EXPECT_EQ(GetDialogItemRect(nullptr, checkBox), Rect16{});
  EXPECT_EQ(GetDialogItemRect(&dialog, 99), Rect16{});
  const Rect16 moved{1, 2, 3, 4};
  SetDialogItem(&dialog, picture, userItem, nullptr, &moved);
  SetDialogItem(&dialog, checkBox, userItem, nullptr, static_cast<const Rect16*>(nullptr));
  int16_t type = -1;
  GetDialogItem(&dialog, picture, &type, nullptr, nullptr);
  EXPECT_EQ(type, userItem);
  EXPECT_EQ(GetDialogItemRect(&dialog, picture), moved);
  EXPECT_EQ(GetDialogItemRect(&dialog, checkBox), (Rect16{40, 10, 56, 200}));
}

TEST_F(ToolboxDialogItemsTest, EnablingSetsTheDisabledBitAndControlHighlight) {
  Handle checkHandle = nullptr;
  GetDialogItem(&dialog, checkBox, nullptr, &checkHandle, nullptr);
  SetDialogItemEnabled(&dialog, checkBox, false);
  SetDialogItemEnabled(&dialog, staticText, false);
  int16_t type = 0;
  GetDialogItem(&dialog, checkBox, &type, nullptr, nullptr);
  EXPECT_EQ(type, ctrlItem | chkCtrl | itemDisable);
  EXPECT_EQ(GetControlHilite(checkHandle), 255);
  GetDialogItem(&dialog, staticText, &type, nullptr, nullptr);
  EXPECT_EQ(type, statText | itemDisable);
  EXPECT_EQ(GetDialogItemRect(&dialog, staticText), (Rect16{60, 10, 100, 300}));

  SetDialogItemEnabled(&dialog, checkBox, true);
  GetDialogItem(&dialog, checkBox, &type, nullptr, nullptr);
  EXPECT_EQ(type, ctrlItem | chkCtrl);
  EXPECT_EQ(GetControlHilite(checkHandle), 0);
}

TEST_F(ToolboxDialogItemsTest, CoordinatesAreWrittenInTheDocumentUnitsFromTheUserOrigin) {
  BuiltUnitTables tables;
  static TUnitsRecord units;
  units = LoadedUnits(2, 1, 1);  // feet and inches
  ValueDocumentHooks().units = [](int16_t selector) -> const TUnitsRecord* { return selector == 0 ? &units : nullptr; };
  ValueDocumentHooks().userOrigin = [](int16_t axis, double* millimetres) {
    *millimetres = axis == 1 ? 304.8 : 0;  // the origin one foot to the right
    return true;
  };
  SetDialogItemCoordinate(editItem, 1066.8, &dialog, 0);
  EXPECT_EQ(ItemText(&dialog, editItem), "3'6\"");
  SetDialogItemCoordinate(staticText, 1066.8, &dialog, 1);
  EXPECT_EQ(ItemText(&dialog, staticText), "2'6\"");
  SetDialogItemCoordinate(editItem, 25.4, nullptr, 0);  // no dialog: nothing
  // Without a document nothing can be written: the item keeps its text.
  ValueDocumentHooks() = TValueDocumentHooks();
  SetDialogItemCoordinate(editItem, 25.4, &dialog, 0);
  EXPECT_EQ(ItemText(&dialog, editItem), "3'6\"");
}
