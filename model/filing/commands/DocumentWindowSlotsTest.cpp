#include "model/filing/commands/DocumentWindowSlots.h"

#include "model/filing/commands/FilingTestSupport.h"

namespace {

using filingtest::FilingTest;

class WindowSlotsTest : public FilingTest {};

TEST_F(WindowSlotsTest, HighestFreeWindowNumber) {
  struct Case {
    std::vector<int> free;  // window numbers left free
    bool found;
    int16_t number;
  };
  const Case cases[] = {{{}, false, 0}, {{5}, true, 5}, {{3, 7}, true, 7}, {{1, 2, 18}, true, 18}};
  for (const Case& c : cases) {
    for (int n = 1; n <= kDocumentWindowSlots; ++n) gDocumentWindowRecords[n - 1].fInUse = 1;
    for (int n : c.free) gDocumentWindowRecords[n - 1].fInUse = 0;
    int16_t number = -1;
    EXPECT_EQ(FindHighestFreeWindow(&number), c.found) << c.free.size();
    EXPECT_EQ(number, c.number);
  }
  for (TDocumentWindowRecord& w : gDocumentWindowRecords) w.fInUse = 0;
}

TEST_F(WindowSlotsTest, WindowsOfAFile) {
  const TFileIdentifier plan("/tmp/plan.pnx");
  const TFileIdentifier other("/tmp/other.pnx");
  TDocumentWindowRecord& a = gDocumentWindowRecords[3];
  TDocumentWindowRecord& b = gDocumentWindowRecords[6];
  a.fInUse = 1, a.fLoaded = 0, a.fHasFile = 1, a.fFile = plan;  // still being opened
  b.fInUse = 1, b.fLoaded = 1, b.fHasFile = 0, b.fFile = plan;  // shows the file without holding it
  EXPECT_EQ(FindWindowForFile(plan, false), -1);
  EXPECT_EQ(FindWindowForFile(plan, true), 6);
  a.fLoaded = 1;
  EXPECT_EQ(FindWindowForFile(plan, false), 3);
  EXPECT_EQ(FindWindowForFile(other, true), -1);
  EXPECT_TRUE(IsFileOpenInOtherWindow(4, plan)) << "window 7 has it";
  b.fInUse = 0;
  EXPECT_FALSE(IsFileOpenInOtherWindow(4, plan)) << "only the window itself has it";
  EXPECT_FALSE(FileIdentifiersEqual(TFileIdentifier(), TFileIdentifier()));
  a = TDocumentWindowRecord{};
  b = TDocumentWindowRecord{};
}

TEST_F(WindowSlotsTest, RectangleOfTheCurrentWindow) {
  int16_t rect[4];
  GetDraftletTDRectProc(rect);
  for (int16_t v : rect) EXPECT_EQ(v, -1);
}

}  // namespace
