#include "app/cursors/ProgramCursors.h"

#include "app/view/ViewServices.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/gdi/Images.h"
#include "host/toolbox/ResourceManager.h"
#include "host/win/testing/TestApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

namespace {

// The program's image resources are open; the window side is faked: what
// is shown and the wait cursor's starts and ends are recorded.
class ProgramCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraImages.ziv";
    ref_ = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
    ASSERT_NE(ref_, -1) << path;
    saved_ = ProgramCursorHooks();
    ResetProgramCursors();
    TProgramCursorHooks& h = ProgramCursorHooks();
    h.hasActiveDocumentFrame = [this] { return hasFrame_; };
    h.mouseOverOtherWindow = [this] { return overOther_; };
    h.showCursor = [this](const QCursor& c) { shown_.push_back(c); };
    h.waitCursor = [this](bool start) { waits_.push_back(start ? "start" : "end"); };
    h.renewWaitCursor = [this] { waits_.push_back("renew"); };
  }
  void TearDown() override {
    ResetProgramCursors();
    SetAppCursorHold(false);
    ProgramCursorHooks() = saved_;
    if (ref_ != -1) CloseResourceFile(ref_);
  }
  short ref_ = -1;
  TProgramCursorHooks saved_;
  bool hasFrame_ = true;
  bool overOther_ = false;
  std::vector<QCursor> shown_;
  std::vector<std::string> waits_;
};

TEST_F(ProgramCursors, IdsMapToSystemShapesResourcePicturesOrNothing) {
  struct Case {
    int16_t id;
    bool found;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {1, true, Qt::IBeamCursor},       {101, true, Qt::IBeamCursor},   {4, true, Qt::WaitCursor},
      {263, true, Qt::WaitCursor},      {93, true, Qt::SizeAllCursor},  {104, true, Qt::ArrowCursor},
      {147, true, Qt::ArrowCursor},     {90, true, Qt::BitmapCursor},   {10830, true, Qt::BitmapCursor},
      {300, true, Qt::BitmapCursor},    {304, true, Qt::BitmapCursor},  {303, false, Qt::ArrowCursor},
      {2, false, Qt::ArrowCursor},      {-1, false, Qt::ArrowCursor},   {268, false, Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    const std::optional<QCursor> cursor = LoadProgramCursor(c.id);
    ASSERT_EQ(cursor.has_value(), c.found) << c.id;
    if (c.found) {
      EXPECT_EQ(cursor->shape(), c.shape) << c.id;
    }
  }
}

TEST_F(ProgramCursors, ResourceCursorIsDrawnAtTwiceItsSizeWithItsHotPoint) {
  const std::optional<QCursor> cursor = LoadCursorResource(152);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->hotSpot(), QPoint(14, 14));
  const QImage image = cursor->pixmap().toImage();
  ASSERT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(image.pixel(14, 0), qRgb(0, 0, 0));          // ink of the vertical bar
  EXPECT_EQ(image.pixel(12, 0), qRgb(255, 255, 255));    // its white border
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);               // transparent outside the mask
  EXPECT_EQ(qAlpha(image.pixel(14, 14)), 0);             // the crossing stays open
  EXPECT_FALSE(LoadCursorResource(1));                   // no such resource
}

TEST_F(ProgramCursors, SameIdTwiceShowsOnce) {
  EXPECT_TRUE(SetAppCursor(90));
  EXPECT_TRUE(SetAppCursor(90));
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(CurrentAppCursorId(), 90);
  ASSERT_TRUE(CurrentAppCursor());
  EXPECT_EQ(CurrentAppCursor()->shape(), Qt::BitmapCursor);
}

TEST_F(ProgramCursors, WaitIdsStartOrRenewTheWaitCursorAndAnArrowEndsIt) {
  EXPECT_TRUE(SetAppCursor(260));
  EXPECT_TRUE(IsWaitCursorRunning());
  EXPECT_FALSE(CurrentAppCursor());
  EXPECT_TRUE(SetAppCursor(4));
  EXPECT_EQ(CurrentAppCursorId(), 4);
  EXPECT_TRUE(SetAppCursor(147));
  EXPECT_FALSE(IsWaitCursorRunning());
  EXPECT_EQ(waits_, (std::vector<std::string>{"start", "renew", "end"}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].shape(), Qt::ArrowCursor);
  EXPECT_EQ(CurrentAppCursorId(), 147);
}

TEST_F(ProgramCursors, UnknownIdEndsTheWaitCursorAndKeepsTheCurrentId) {
  ASSERT_TRUE(SetAppCursor(104));
  ASSERT_TRUE(SetAppCursor(265));
  EXPECT_FALSE(SetAppCursor(2));
  EXPECT_FALSE(IsWaitCursorRunning());
  EXPECT_EQ(CurrentAppCursorId(), 265);
  EXPECT_EQ(waits_, (std::vector<std::string>{"start", "end"}));
}

TEST_F(ProgramCursors, HoldFlagAcceptsRequestsWithoutEffect) {
  ASSERT_TRUE(SetAppCursor(104));
  EXPECT_FALSE(SetAppCursorHold(true));
  EXPECT_TRUE(SetAppCursor(260));
  EXPECT_TRUE(SetAppCursor(2));
  EXPECT_FALSE(IsWaitCursorRunning());
  EXPECT_TRUE(waits_.empty());
  EXPECT_EQ(CurrentAppCursorId(), 104);
  EXPECT_TRUE(SetAppCursorHold(false));
}

TEST_F(ProgramCursors, CursorBecomesCurrentButIsShownOnlyOverTheViewOfADocument) {
  overOther_ = true;
  EXPECT_TRUE(SetAppCursor(1));
  hasFrame_ = false;
  overOther_ = false;
  EXPECT_TRUE(SetAppCursor(93));
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(CurrentAppCursorId(), 93);

  // The view shows the current cursor when it next asks for one.
  InstallProgramCursors();
  QCursor asked;
  ASSERT_TRUE(GetDrawingViewServices().currentCursor(asked));
  EXPECT_EQ(asked.shape(), Qt::SizeAllCursor);
  ASSERT_TRUE(SetAppCursor(261));
  ASSERT_TRUE(GetDrawingViewServices().currentCursor(asked));
  EXPECT_EQ(asked.shape(), Qt::WaitCursor);
  ResetDrawingViewServices();
}

TEST(MakeCursorFromIcon, IconBecomesACursorWithTheHotPointInTheMiddle) {
  hostwin::testing::EnsureTestApplication();
  RegisterImageCodecs();
  EXPECT_FALSE(MakeCursorFromIcon(nullptr));
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(qRgba(200, 10, 10, 255));
  TIconHolder* holder = nullptr;
  NewIconHolder(&holder, NewIconFromImage(image), 64, 64);
  const std::optional<QCursor> cursor = MakeCursorFromIcon(holder);
  ReleaseSharedIconRef(&holder);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->hotSpot(), QPoint(32, 32));
  EXPECT_EQ(cursor->pixmap().size(), QSize(64, 64));
}

}  // namespace
