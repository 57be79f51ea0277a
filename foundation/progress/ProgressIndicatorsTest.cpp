#include "foundation/progress/ProgressIndicators.h"

#include "foundation/progress/WaitCursor.h"
#include "foundation/strings/HighResolutionTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint32_t gFakeMilliseconds = 0;
uint32_t FakeClock() { return gFakeMilliseconds; }

std::vector<std::string>* gLog = nullptr;
void Log(const std::string& line) {
  if (gLog) gLog->push_back(line);
}
std::string Text(const TXString& text) { return std::string(text.CharAt(0, true), text.GetLength()); }

// The status bar and the cursor are recorded as lines of a log; the clock
// is a fake one counted in ticks.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatusProgress();
    SetTimerTickCountSource(&FakeClock);
    SetTicks(1000);
    gLog = &log_;
    TStatusLineHooks& h = StatusLineHooks();
    saved_ = h;
    h.beginBar = [](const TXString& text, int32_t total) { Log("begin " + Text(text) + " " + std::to_string(total)); };
    h.setBar = [](int32_t value) { Log("set " + std::to_string(value)); };
    h.advanceBar = [](int32_t delta, const TXString&) { Log("advance " + std::to_string(delta)); };
    h.endBar = [] { Log("end"); };
    h.setMessage = [](const TXString& text, int32_t level) { Log("message '" + Text(text) + "' " + std::to_string(level)); };
    h.hasCurrentDocWindow = [] { return true; };
    h.setAppCursor = [](int16_t id) { Log("cursor " + std::to_string(id)); };
    h.restoreToolCursor = [] { Log("tool cursor"); };
    gSpinWaitCursorHook = [](bool reset) { Log(reset ? "spin reset" : "spin"); };
  }
  void TearDown() override {
    gSpinWaitCursorHook = nullptr;
    StatusLineHooks() = saved_;
    gLog = nullptr;
    SetTimerTickCountSource(nullptr);
    ResetStatusProgress();
  }
  static void SetTicks(uint32_t ticks) { gFakeMilliseconds = (ticks * 1000u + 59u) / 60u; }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }
  using Lines = std::vector<std::string>;
  std::vector<std::string> log_;
  TStatusLineHooks saved_;
};

TEST_F(Progress, TimedIndicatorRefreshesAtMostEvery45TicksOrAtTheMaximum) {
  TimedProgressIndicator timed;
  timed.Start(10, TXString("Rendering"));
  EXPECT_EQ(Take(), (Lines{"begin Rendering 10"}));
  EXPECT_TRUE(timed.Advance(1));  // the first always refreshes
  EXPECT_FALSE(timed.Advance(2));
  SetTicks(1044);
  EXPECT_FALSE(timed.Advance(1));
  SetTicks(1045);
  EXPECT_TRUE(timed.Advance(1));  // five done, four not yet shown
  EXPECT_TRUE(timed.Advance(5));  // reaches the maximum exactly
  EXPECT_EQ(Take(), (Lines{"advance 1", "advance 4", "advance 5"}));
  bool running = false;
  int32_t count = 0, total = 0;
  TXString text;
  timed.GetState(&running, &count, &total, &text);
  EXPECT_TRUE(running);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(Text(text), "Rendering");
  timed.End();
  timed.GetState(&running, &count, &total, &text);
  EXPECT_FALSE(running);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(total, 10);
  EXPECT_EQ(StatusProgress().depth, 0);
}

TEST_F(Progress, StartWithoutDeferringShowsAtOnceAndTheFirstAdvanceAgain) {
  TimedProgressIndicator timed;
  timed.SetDeferredStart(false);
  timed.Start(5, TXString("Export"));
  EXPECT_TRUE(timed.Advance(1));
  EXPECT_EQ(Take(), (Lines{"begin Export 5", "advance 0", "advance 1"}));
}

TEST_F(Progress, IndicatorWithoutStatusLineOnlySpins) {
  TimedProgressIndicator timed(false, true, false);
  timed.Start(5, TXString("Quiet"));
  EXPECT_FALSE(timed.Advance(3));
  timed.End();
  EXPECT_EQ(Take(), (Lines{"spin"}));
}

TEST_F(Progress, EmptyTotalShowsNoBarAndLeavesTheDepth) {
  BeginStatusProgress(reinterpret_cast<ConstStr255Param>("\1x"), 0);
  EXPECT_EQ(StatusProgress().depth, 0);
  EXPECT_FALSE(StatusProgress().progressShown);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Progress, NestedProgressBringsTheEarlierMessageBackAtTheOuterEnd) {
  ShowStatusMessage(TXString("Ready"), 0);
  BeginStatusProgress(reinterpret_cast<ConstStr255Param>("\5Outer"), 4);
  BeginStatusProgress(reinterpret_cast<ConstStr255Param>("\5Inner"), 2);
  EXPECT_EQ(StatusProgress().depth, 2);
  Take();
  EndStatusProgress();
  EXPECT_EQ(Take(), (Lines{"end"}));  // not shown
  EXPECT_TRUE(StatusProgress().message.IsEmpty());
  EndStatusProgress();
  EXPECT_EQ(Take(), (Lines{"end", "message 'Ready' 1"}));
  EXPECT_EQ(StatusProgress().depth, 0);
  // An unbalanced end is an outermost end.
  EndStatusProgress();
  EXPECT_EQ(StatusProgress().depth, 0);
}

TEST_F(Progress, AdvancingPastTheMaximumBouncesBelowIt) {
  BeginStatusProgress(reinterpret_cast<ConstStr255Param>("\4Work"), 10);
  std::vector<int32_t> values;
  for (int i = 0; i < 15; ++i) {
    AdvanceStatusProgress(1);
    values.push_back(StatusProgress().value);
  }
  for (size_t i = 10; i < values.size(); ++i) {
    EXPECT_GE(values[i], 8) << i;
    EXPECT_LE(values[i], 10) << i;
  }
  EXPECT_EQ(StatusProgress().depth, 1);
  EXPECT_EQ(gStatusUpdateDepth, 0);
  AdvanceStatusProgress(-100);
  EXPECT_EQ(StatusProgress().value, 0);
}

TEST_F(Progress, KeeperHoldsTheBusyCursorPastAnIndicatorsEnd) {
  {
    TBusyCursorKeeper keeper;
    TimedProgressIndicator timed(false, true, true);
    timed.Start(3, TXString("Batch"));
    timed.End();
    EXPECT_TRUE(Take().empty());
  }
  EXPECT_EQ(Take(), (Lines{"cursor 147"}));
  EXPECT_FALSE(gKeepBusyCursor);
  TimedProgressIndicator timed(false, true, true);
  timed.Start(3, TXString("Batch"));
  timed.End();
  EXPECT_EQ(Take(), (Lines{"cursor 147"}));
}

TEST_F(Progress, WatchIndicatorShowsTheBusyCursorOnceATickHasPassed) {
  WatchSpinningProgressIndicator watch;
  watch.Start(0, TXString());
  EXPECT_TRUE(watch.Advance(0));
  EXPECT_TRUE(Take().empty());
  SetTicks(1001);
  watch.Advance(0);
  watch.Advance(0);
  EXPECT_EQ(Take(), (Lines{"cursor 260", "spin"}));
  bool running = false;
  watch.GetState(&running, nullptr, nullptr, nullptr);
  EXPECT_TRUE(running);
  watch.End();
  EXPECT_EQ(Take(), (Lines{"cursor 147"}));
}

TEST_F(Progress, BusyCursorTimerWaitsForItsDelay) {
  {
    TBusyCursorTimer timer(10);
    timer.Tick();
    SetTicks(1010);
    timer.Tick();
    timer.Tick();
  }
  EXPECT_EQ(Take(), (Lines{"spin", "spin", "tool cursor"}));
  { TBusyCursorTimer now(0); }
  EXPECT_EQ(Take(), (Lines{"spin", "tool cursor"}));
}

TEST_F(Progress, RestartForASecondPhaseEndsWithTheBarFull) {
  TimedProgressIndicator timed;
  timed.Start(4, TXString("Phase"));
  timed.Restart(8, reinterpret_cast<ConstStr255Param>("\5Phase"), 4);
  EXPECT_EQ(StatusProgress().value, 4);
  for (int i = 0; i < 4; ++i) timed.Advance(1);
  int32_t count = 0;
  timed.GetState(nullptr, &count, nullptr, nullptr);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(StatusProgress().value, 8);
  EXPECT_EQ(StatusProgress().maximum, 8);
}

TEST_F(Progress, TextHookGetsTheTextCutTo63Characters) {
  static std::string seen;
  static int32_t seenTotal = 0;
  gStatusProgressTextHook = [](int32_t total, TStatusProgressText text) {
    seenTotal = total;
    seen.assign(reinterpret_cast<const char*>(text.text + 1), text.text[0]);
  };
  TimedProgressIndicator timed;
  timed.Start(7, TXString(std::string(100, 'a').data(), 100));
  gStatusProgressTextHook = nullptr;
  EXPECT_EQ(seenTotal, 7);
  EXPECT_EQ(seen, std::string(63, 'a'));
  timed.End();
}

TEST_F(Progress, DataBarMessageIsRememberedWithItsFlag) {
  ShowDataBarMessage(reinterpret_cast<ConstStr255Param>("\3abc"), true);
  EXPECT_EQ(Text(GetDataBarMessage()), "abc");
  ClearDataBarMessage();
  EXPECT_TRUE(GetDataBarMessage().IsEmpty());
  EXPECT_TRUE(StatusProgress().dataBarFlag);
}

}  // namespace
