#include "foundation/progress/WaitCursor.h"
#include "model/support/PStr.h"
#include "model/support/ScriptRuns.h"
#include "model/support/ShortRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A length-prefixed source of any length up to 255, filled with a pattern.
std::vector<unsigned char> Source(unsigned length) {
  std::vector<unsigned char> s(256, 0);
  s[0] = static_cast<unsigned char>(length);
  for (unsigned i = 1; i <= length; ++i) s[i] = static_cast<unsigned char>('a' + i % 26);
  return s;
}

TEST(PStrTest, AssignCutsAtTheBound) {
  struct Case {
    unsigned sourceLength;
    unsigned expected255, expected63;
  } cases[] = {{0, 0, 0}, {5, 5, 5}, {63, 63, 63}, {64, 64, 63}, {255, 255, 63}};
  for (const Case& c : cases) {
    auto src = Source(c.sourceLength);
    PStr<255> big;
    PStr<63> small;
    big.Assign(src.data());
    small.Assign(src.data());
    EXPECT_EQ(big.Length(), c.expected255) << c.sourceLength;
    EXPECT_EQ(small.Length(), c.expected63) << c.sourceLength;
    EXPECT_EQ(Text(big), Text(src.data()).substr(0, c.expected255));
    EXPECT_EQ(Text(small), Text(src.data()).substr(0, c.expected63));
  }
  PStr<63> named(Source(10).data());
  named.Assign(nullptr);
  EXPECT_TRUE(named.IsEmpty());
}

TEST(PStrTest, AThreeHundredCharacterTextKeepsItsFirst255) {
  std::string longText(300, 'x');
  for (size_t i = 0; i < longText.size(); ++i) longText[i] = char('A' + i % 26);
  PStr<255> s(longText.c_str());
  EXPECT_EQ(s.Length(), 255u);
  EXPECT_EQ(Text(s), longText.substr(0, 255));
}

TEST(PStrTest, AppendsStopAtTheBoundAndAFullStringIsLeftAlone) {
  PStr<63> s;
  s.AppendCString("abc").AppendChar('d').AppendCString(nullptr);
  EXPECT_EQ(Text(s), "abcd");
  s.AppendCString(std::string(100, 'z').c_str());
  EXPECT_EQ(s.Length(), 63u);
  EXPECT_EQ(Text(s), "abcd" + std::string(59, 'z'));
  s.AppendChar('!').AppendCString("more");
  EXPECT_EQ(Text(s), "abcd" + std::string(59, 'z'));

  PStr<255> full(std::string(255, 'q').c_str());
  full.AppendChar('r');
  EXPECT_EQ(full.Length(), 255u);
  EXPECT_EQ(full[255], 'q');
  EXPECT_EQ(full[256], 0);
  EXPECT_EQ(full[0], 0);
}

class ScriptRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gScriptNestingDepth = 0;
    gSpinCursorCounter = 0;
    spins.clear();
    gSpinWaitCursorHook = [](bool reset) { spins.push_back(reset); };
  }
  void TearDown() override {
    gScriptNestingDepth = 0;
    gSpinCursorCounter = 0;
    gSpinWaitCursorHook = nullptr;
  }
  static inline std::vector<bool> spins;
};

TEST_F(ScriptRunsTest, NestingDepth) {
  struct Step {
    char op;  // e enter, l leave
    int32_t depth;
    bool nested;
  } steps[] = {
      {'l', 0, false},  // leaving at 0 stays at 0
      {'e', 1, false}, {'e', 2, true}, {'e', 3, true}, {'l', 2, true}, {'l', 1, false}, {'l', 0, false},
      {'l', 0, false},
  };
  for (const Step& s : steps) {
    if (s.op == 'e')
      EnterScript();
    else
      LeaveScript();
    EXPECT_EQ(gScriptNestingDepth, s.depth);
    EXPECT_EQ(IsNestedScriptRunning(), s.nested);
  }
  gScriptNestingDepth = -3;  // a depth below 0 is left as it is
  LeaveScript();
  EXPECT_EQ(gScriptNestingDepth, -3);
}

TEST_F(ScriptRunsTest, SpinCursorEveryTurnsTheCursorOnEveryNPlusSecondCall) {
  for (int32_t n : {256, 30, 0}) {
    gSpinCursorCounter = 0;
    std::vector<int> at;
    for (int call = 1; call <= 3 * (n + 2) + 1; ++call) {
      size_t before = spins.size();
      SpinCursorEvery(n);
      if (spins.size() != before) at.push_back(call);
    }
    // The first call only raises the counter; spins come on call 2 and every
    // n + 2 calls after it.
    std::vector<int> expected = {2, 2 + (n + 2), 2 + 2 * (n + 2)};
    EXPECT_EQ(at, expected) << "n " << n;
    EXPECT_EQ(gSpinCursorCounter, -n + ((3 * (n + 2) + 1) - expected.back()));
  }
  for (bool reset : spins) EXPECT_FALSE(reset);
  // Without an installed cursor the counter still runs.
  gSpinWaitCursorHook = nullptr;
  gSpinCursorCounter = 1;
  SpinCursorEvery(10);
  EXPECT_EQ(gSpinCursorCounter, -10);
}

}  // namespace

namespace {

TEST(ShortRectTest, ArgumentsComeLeftTopRightBottom) {
  Rect16 r;
  SetShortRect(r, 10, 20, 30, 40);
  EXPECT_EQ(r, (Rect16{20, 10, 40, 30}));
  SetShortRect(r, -32768, 32767, 0, -1);
  EXPECT_EQ(r, (Rect16{32767, -32768, -1, 0}));
  EXPECT_TRUE(r.IsEmpty());
}

}  // namespace
