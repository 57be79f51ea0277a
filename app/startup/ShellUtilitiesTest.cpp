#include "app/startup/ShellUtilities.h"

#include "app/frames/ModalLevel.h"
#include "app/startup/StartupSequence.h"
#include "host/win/input/KeyStates.h"
#include "host/win/testing/TestApplication.h"

#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

class ShellUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    ResetShellUtilitiesForTesting();
    hostwin::InstallKeyStateTracker();
    gShellTickCountHook = [this] { return fTicks; };
    fWidget = std::make_unique<QWidget>();
  }
  void TearDown() override { ResetShellUtilitiesForTesting(); }

  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(type, key, mods);
    QCoreApplication::sendEvent(fWidget.get(), &event);
  }

  uint32_t fTicks = 100;
  std::unique_ptr<QWidget> fWidget;
};

}  // namespace

TEST_F(ShellUtilitiesTest, EscapeOrControlPeriodAbortAndAreTestedOnlyEveryFifteenTicks) {
  EXPECT_FALSE(UserAbortRequested());
  Key(QEvent::KeyPress, Qt::Key_Escape);
  fTicks += 14;
  EXPECT_FALSE(UserAbortRequested());  // within 15 ticks: not tested
  fTicks += 1;
  EXPECT_TRUE(UserAbortRequested());
  EXPECT_FALSE(hostwin::IsKeyDown(Qt::Key_Escape));  // the keyboard queue was emptied

  fTicks += 15;
  Key(QEvent::KeyPress, Qt::Key_Period);  // the period alone does not stop
  EXPECT_FALSE(UserAbortRequested());
  fTicks += 15;
  Key(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier);
  EXPECT_TRUE(CheckUserAbort());

  fTicks += 15;
  Key(QEvent::KeyPress, Qt::Key_Escape);
  Key(QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_FALSE(UserAbortRequested());  // released before the check

  // The clock going back is only remembered.
  Key(QEvent::KeyPress, Qt::Key_Escape);
  fTicks = 5;
  EXPECT_FALSE(UserAbortRequested());
  fTicks = 20;
  EXPECT_TRUE(UserAbortRequested());
}

TEST_F(ShellUtilitiesTest, InputIsLookedForAtMostEveryQuarterSecond) {
  int probes = 0;
  gInputWaitingHook = [&] { return ++probes, true; };
  EXPECT_TRUE(InputPendingThrottled(nullptr));
  EXPECT_FALSE(InputPendingThrottled(nullptr));  // at once again: not looked for
  EXPECT_EQ(probes, 1);
}

TEST_F(ShellUtilitiesTest, TheLookIntoTheQueueKeepsIdleWorkOutAndLeavesTheInputQueued) {
  ResetShellUtilitiesForTesting();  // the real look
  struct TModalRecorder : QObject {
    int32_t seen = -1;
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) seen = gModalLevel;
      return QObject::event(e);
    }
  } recorder;
  QCoreApplication::postEvent(&recorder, new QEvent(QEvent::User));
  QCoreApplication::postEvent(fWidget.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  const int32_t before = gModalLevel;
  EXPECT_TRUE(InputPendingThrottled(nullptr));
  EXPECT_EQ(recorder.seen, before + 1);  // delivered with the modal level raised
  EXPECT_EQ(gModalLevel, before);
  Key(QEvent::KeyRelease, Qt::Key_A);
  QCoreApplication::sendPostedEvents();  // the key press is still there for the event loop
}

TEST_F(ShellUtilitiesTest, SmallChecksAndSizes) {
  EXPECT_TRUE(IsFiniteDouble(0.0));
  EXPECT_TRUE(IsFiniteDouble(-1e308));
  EXPECT_TRUE(IsFiniteDouble(std::numeric_limits<double>::denorm_min()));
  EXPECT_FALSE(IsFiniteDouble(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsFiniteDouble(std::nan("")));
  EXPECT_EQ(WideBufferSize(10), 31u);
  EXPECT_EQ(NarrowBufferSize(10), 34u);
  const uint8_t autobuild = gStartupState.autobuildMode;
  gStartupState.autobuildMode = 1;
  EXPECT_FALSE(ModalFeedbackAllowed());
  gStartupState.autobuildMode = 0;
  EXPECT_TRUE(ModalFeedbackAllowed());
  gStartupState.autobuildMode = autobuild;
}

TEST(ShellTextConversions, WideAndNarrowTextByCodePage) {
  char16_t wide[16];
  size_t count = 99;
  EXPECT_FALSE(MultiByteToWide(kCodePageWindows, "abc", 3, nullptr, 16, count));
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(MultiByteToWide(kCodePageWindows, "", 0, wide, 16, count));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(wide[0], 0);
  ASSERT_TRUE(MultiByteToWide(kCodePageWindows, "caf\xE9 \x80", 6, wide, 16, count));
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(wide[3], u'\u00E9');
  EXPECT_EQ(wide[5], u'\u20AC');  // the euro sign of the Windows character set
  ASSERT_TRUE(MultiByteToWide(kCodePageUtf8, "\xC3\xA9", 2, wide, 16, count));
  EXPECT_EQ(count, 1u);
  ASSERT_TRUE(MultiByteToWide(kCodePageSymbol, "\x41", 1, wide, 16, count));
  EXPECT_EQ(wide[0], char16_t(0xF041));
  EXPECT_FALSE(MultiByteToWide(kCodePageWindows, "abcdef", 6, wide, 3, count));  // does not fit

  char narrow[16];
  EXPECT_FALSE(WideToMacText(kCodePageWindows, u"x", 1, narrow, 0, count));
  ASSERT_TRUE(WideToMacText(kCodePageWindows, u"", 0, narrow, 16, count));
  EXPECT_STREQ(narrow, "");
  ASSERT_TRUE(WideToMacText(kCodePageWindows, u"caf\u00E9", 4, narrow, 16, count));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(static_cast<unsigned char>(narrow[3]), 0x8E);  // e acute in the program's characters
  ASSERT_TRUE(WideToMacText(kCodePageUtf8, u"\u00E9", 1, narrow, 16, count));
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(WideToMacText(kCodePageWindows, u"abcdef", 6, narrow, 3, count));
  EXPECT_EQ(WideTextLength(u"abc"), 3u);
  EXPECT_EQ(WideTextLength(nullptr), 0u);
  EXPECT_EQ(LowerCaseWideChar(u'\u00C9'), u'\u00E9');
}

TEST(ShellRectangles, CornersInsidePointsAndWidenedColours) {
  const Rect16 r = Pt2Rect16(Point16{30, 5}, Point16{10, 20});
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 30);
  EXPECT_EQ(r.right, 20);
  EXPECT_FALSE(PointInRect16(r, Point16{10, 5}));  // the top-left corner is outside
  EXPECT_FALSE(PointInRect16(r, Point16{20, 20}));
  EXPECT_TRUE(PointInRect16(r, Point16{11, 6}));
  const RGBColor c = WidenColor8(255, 1, 0);
  EXPECT_EQ(c.red, 65535);
  EXPECT_EQ(c.green, 257);
  EXPECT_EQ(c.blue, 0);
}

TEST(ShellRecords, CopiesTaggedRecordsAndTheDialogHelpersArray) {
  RGBColor copy;
  CopyThreeWords(RGBColor{1, 2, 3}, copy);
  EXPECT_EQ(copy, (RGBColor{1, 2, 3}));

  TTaggedRecord tagged;
  SetTaggedRecordKind3(tagged, -70000, 12, 80000);
  EXPECT_EQ(tagged.kind, 3);
  EXPECT_EQ(tagged.first, -70000);
  EXPECT_EQ(tagged.second, 12);
  EXPECT_EQ(tagged.third, 80000);

  TDialogArrayHolder holder{std::make_unique<int32_t[]>(4), 4};
  ReleaseDialogHelperArray(holder);
  EXPECT_EQ(holder.items, nullptr);
  EXPECT_EQ(holder.count, 0u);
  ReleaseDialogHelperArray(holder);  // twice is harmless
}

TEST(ShellRecords, TheMemoryStreamFeedsItsBufferInPiecesUpToTheEnd) {
  const std::string text = "{\\rtf1 Planora}";
  for (size_t chunk : {1u, 3u, 16u, 4096u}) {
    TMemoryStream stream{text.data(), text.size(), 0};
    EXPECT_EQ(ReadMemoryStream(stream, chunk), text) << chunk;
    EXPECT_EQ(stream.position, text.size());
  }
  TMemoryStream stream{text.data(), text.size(), 0};
  char piece[4];
  size_t count = 0;
  EXPECT_EQ(MemoryStreamInCallback(&stream, piece, 4, count), 0u);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(std::string(piece, 4), "{\\rt");
  stream.position = text.size();
  EXPECT_EQ(MemoryStreamInCallback(&stream, piece, 4, count), 0u);
  EXPECT_EQ(count, 0u);  // the end
  EXPECT_EQ(MemoryStreamInCallback(nullptr, piece, 4, count), 1u);
  TMemoryStream empty;
  EXPECT_EQ(ReadMemoryStream(empty, 8), "");
}

TEST(ShellTiming, SecondsSinceAStampAreNeverNegative) {
  const uint64_t stamp = TakeTimeStamp();
  const double elapsed = SecondsSince(stamp);
  EXPECT_GE(elapsed, 0.0);
  EXPECT_LT(elapsed, 60.0);
  EXPECT_EQ(SecondsSince(TakeTimeStamp() + 1000000000ull), 0.0);  // a stamp from the future
}
