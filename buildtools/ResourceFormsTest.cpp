// The readable forms of dialog templates, item lists, order tables, menus
// and text styles, compiled from resource text.
#include "buildtools/ResourceText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Compile(const std::string& text) {
  std::vector<rc::Resource> out;
  std::string error;
  EXPECT_TRUE(rc::ParseResourceText(text, "f.rtext", {}, out, error)) << error;
  return out.size() == 1 ? out[0].data : std::string();
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += char(x);
  return s;
}

TEST(ResourceFormsTest, FormsCompileToTheirLayouts) {
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"resource 'DLOG' 300\n bounds 10 20 110 320\n title \"Units\"\n visible\n closebox\n procid 5\n"
       " refcon -2\n items 301\nend\n",
       Bytes({10, 0, 20, 0, 110, 0, 64, 1, 5, 0, 1, 0, 1, 0, 0xFE, 0xFF, 0xFF, 0xFF, 45, 1, 5, 'U', 'n', 'i', 't',
              's'})},
      // Without an item list the dialog's own id; no title, flags off.
      {"resource 'DLOG' 7\n bounds 0 0 1 2\nend\n",
       Bytes({0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0})},
      // The count less one; each item: 4 zero bytes, the rectangle, the kind
      // (0x80 when disabled), the data, padded to an even length.
      {"resource 'DITL' 300\n button 1 2 3 4 \"OK\"\n disabled static 5 6 7 8 \"Len\"\n icon 0 0 32 32 1\n"
       " kind 64 0 0 9 9\nend\n",
       Bytes({3, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 4, 2, 'O', 'K',        //
              0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0x88, 3, 'L', 'e', 'n', 0,  //
              0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 32, 0, 32, 2, 1, 0,              //
              0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 9, 0, 64, 0})},
      {"resource 'ASID' 300\n order\n 3 4 \"N\"\n 5 \"a\"\n -1\nend\n",
       Bytes({0, 0x40, 3, 0, 3, 4, 'N', 0, 5, 0, 'a', 0, 0xFF, 0, 0, 0})},
      {"resource 'MENU' 128\n title \"Edit\"\n item \"Undo\" key \"Z\"\n item \"-\"\n disabled item \"Paste\" mark \"x\""
       " style 1\nend\n",
       Bytes({128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 4, 'E', 'd', 'i', 't',  //
              4, 'U', 'n', 'd', 'o', 0, 'Z', 0, 0, 1, '-', 0, 0, 0, 0,            //
              5, 'P', 'a', 's', 't', 'e', 0, 0, 'x', 1, 0})},
      {"resource 'TSTL' 7000\n font 259\n size 9\nend\n", Bytes({0, 0, 1, 3, 9})},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.text), c.want) << c.text;
}

TEST(ResourceFormsTest, BadFormsAreRefusedWithTheirLine) {
  const std::string long300(300, 'x');
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"resource 'DLOG' 1\n title \"A\"\nend\n", "needs its bounds"},
      {"resource 'DLOG' 1\n bounds 0 0 10\nend\n", "f.rtext:2: 'DLOG' 1: expected the right"},
      {"resource 'DLOG' 1\n bounds 0 0 10 40000\nend\n", "not a number from -32768 to 32767"},
      {"resource 'DLOG' 1\n bounds 0 0 1 1\n title \"" + long300 + "\"\nend\n", "f.rtext:3: 'DLOG' 1: the title has 300"},
      {"resource 'DLOG' 1\n bounds 0 0 1 1 extra\nend\n", "unexpected \"extra\""},
      {"resource 'DITL' 1\nend\n", "at least one item"},
      {"resource 'DITL' 1\n slider 0 0 1 1\nend\n", "expected an item kind"},
      {"resource 'DITL' 1\n kind 128 0 0 1 1\nend\n", "not a number from 0 to 127"},
      {"resource 'DITL' 1\n static 0 0 1 1 \"" + long300 + "\"\nend\n", "the item text has 300 bytes"},
      {"resource 'DITL' 1\n icon 0 0 1 1\nend\n", "expected the icon id"},
      {"resource 'ASID' 1\n 3 4 \"Nn\"\nend\n", "the mnemonic has 2 bytes"},
      {"resource 'ASID' 1\n 300\nend\n", "not a number from -128 to 127"},
      {"resource 'MENU' 1\n item \"A\"\nend\n", "needs its title"},
      {"resource 'MENU' 1\n title \"M\"\n item \"A\" key\nend\n", "expected the key"},
      {"resource 'TSTL' 1\n font 3\nend\n", "needs its font and its size"},
      {"resource 'TSTL' 1\n font 3\n size 0\nend\n", "not a number from 1 to 255"},
      {"resource 'TSTL' 1\n font 3\n size 9\n p\"x\"\nend\n", "unexpected token"},
  };
  for (const Case& c : cases) {
    std::vector<rc::Resource> out;
    std::string error;
    EXPECT_FALSE(rc::ParseResourceText(c.text, "f.rtext", {}, out, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ResourceFormsTest, AMenuHoldsAtMost31Items) {
  std::string text = "resource 'MENU' 1\n title \"M\"\n";
  for (int i = 0; i < 32; ++i) text += " item \"I\"\n";
  std::vector<rc::Resource> out;
  std::string error;
  EXPECT_FALSE(rc::ParseResourceText(text + "end\n", "f.rtext", {}, out, error));
  EXPECT_NE(error.find("f.rtext:34:"), std::string::npos) << error;
}

}  // namespace
