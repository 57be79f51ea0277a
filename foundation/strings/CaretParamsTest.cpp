#include "foundation/strings/CaretParams.h"

#include "foundation/strings/testing/PascalText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Substitute(const std::string& text, const char* p0, const char* p1) {
  TestPStr t(text);
  TestPStr a(p0 ? p0 : "");
  TestPStr b(p1 ? p1 : "");
  Str255 out = {};
  SubstituteCaretParams(out, t.bytes, p0 ? a.bytes : nullptr, p1 ? b.bytes : nullptr, nullptr, nullptr);
  return TextOfPStr(out);
}

}  // namespace

TEST(CaretParams, ReplacesNumberedPlaceholders) {
  struct Case {
    const char* text;
    const char* p0;
    const char* p1;
    const char* expected;
  } cases[] = {
      {"Layer ^0 has ^1 objects", "A", "12", "Layer A has 12 objects"},
      {"Layer ^0 has ^1 objects", "A", nullptr, "Layer A has  objects"},
      {"Layer ^0 has ^1 objects", "A", "", "Layer A has  objects"},
      {"100^", "x", nullptr, "100^"},
      {"^5", "x", nullptr, "^5"},
      {"^^0", "x", nullptr, "^x"},
      {"^1^0^1", "a", "b", "bab"},
      {"^2 and ^3", "a", "b", " and "},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Substitute(c.text, c.p0, c.p1), c.expected) << c.text;
}

TEST(CaretParams, StopsAtTheLongestText) {
  const std::string parameter(10, 'p');
  std::string result = Substitute(std::string(250, 'a') + "^0abc", parameter.c_str(), nullptr);
  EXPECT_EQ(result, std::string(250, 'a') + std::string(5, 'p'));
  // Ordinary characters after a long parameter stop at 255 as well.
  result = Substitute("^0" + std::string(253, 'a'), parameter.c_str(), nullptr);
  EXPECT_EQ(result, parameter + std::string(245, 'a'));
}

TEST(CaretParams, LeavesASharedBufferAndNullTextAlone) {
  TestPStr same("keep ^0");
  TestPStr p("x");
  SubstituteCaretParams(same.bytes, same.bytes, p.bytes, nullptr, nullptr, nullptr);
  EXPECT_EQ(TextOfPStr(same.bytes), "keep ^0");
  Str255 out = {3, 'o', 'l', 'd'};
  SubstituteCaretParams(out, nullptr, p.bytes, nullptr, nullptr, nullptr);
  EXPECT_EQ(out[0], 0);
}

TEST(CaretParams, AMissingStringListItemGivesAnEmptyText) {
  Str255 out = {3, 'o', 'l', 'd'};
  FormatResourceString(out, 32123, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(out[0], 0);
}

TEST(CaretParams, IsOneOfChars) {
  EXPECT_TRUE(IsOneOfChars('c', 'a', 'b', 'c', 'd'));
  EXPECT_TRUE(IsOneOfChars('d', 'a', 'b', 'c', 'd'));
  EXPECT_FALSE(IsOneOfChars('e', 'a', 'b', 'c', 'd'));
}
