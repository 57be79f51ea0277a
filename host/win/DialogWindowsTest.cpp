// The Qt dialog host: the owner of modal dialogs, and damaged template blocks.
#include "host/win/DialogOwner.h"
#include "host/win/DialogWindows.h"

#include "host/win/testing/TestApplication.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QSplashScreen>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountingClient final : public hostwin::DialogWindowClient {
 public:
  void OnInitDialog(hostwin::DialogWindow& w) override {
    ++inits;
    w.EndDialog(7);  // ends before it is ever shown
  }
  bool OnCommand(int&, int) override { return true; }
  void OnHScroll(int, int, int) override {}
  void OnTimer(int) override {}
  void OnTabChanged(int, int) override {}
  void OnClose() override {}
  void OnDestroy() override { ++destroys; }
  int inits = 0;
  int destroys = 0;
};

// A template block: header, no menu, standard class, title "T", one push
// button with id 1 titled "OK".
std::vector<uint8_t> SmallTemplate() {
  std::vector<uint8_t> b;
  auto put16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(uint16_t(v));
    put16(uint16_t(v >> 16));
  };
  put32(0x80C80084);
  put32(0);
  put16(1);
  for (int i = 0; i < 4; ++i) put16(i < 2 ? 0 : 60);
  put16(0);
  put16(0);
  put16('T');
  put16(0);
  while (b.size() % 4) b.push_back(0);
  put32(0x50010001);
  put32(0);
  put16(4);
  put16(4);
  put16(50);
  put16(14);
  put16(1);
  put16(0xFFFF);
  put16(0x80);
  put16('O');
  put16('K');
  put16(0);
  put16(0);
  return b;
}

class DialogHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    hostwin::InstallQtDialogHost();
  }
};

TEST_F(DialogHostTest, AWholeTemplateRunsAndEveryDamagedOneIsRefused) {
  const std::vector<uint8_t> block = SmallTemplate();
  CountingClient whole;
  EXPECT_EQ(hostwin::gDialogHost->RunModal(block.data(), block.size(), whole), 7);
  EXPECT_EQ(whole.inits, 1);
  EXPECT_EQ(whole.destroys, 1);
  // Every shorter block ends inside a field or a text: refused, no window.
  for (size_t n = 0; n < block.size() - 2; ++n) {
    CountingClient cut;
    EXPECT_EQ(hostwin::gDialogHost->RunModal(block.data(), n, cut), 0) << n;
    EXPECT_EQ(cut.inits, 0) << n;
  }
  // An item count larger than the items there are.
  std::vector<uint8_t> more = block;
  more[8] = 200;
  CountingClient counted;
  EXPECT_EQ(hostwin::gDialogHost->RunModal(more.data(), more.size(), counted), 0);
  EXPECT_EQ(hostwin::gDialogHost->RunModal(nullptr, 0, counted), 0);
}

TEST_F(DialogHostTest, PalettesAndTheSplashHandTheOwnershipOn) {
  QMainWindow main;
  main.show();
  QApplication::setActiveWindow(&main);
  EXPECT_EQ(hostwin::ModalOwnerWindow(), &main);

  QDockWidget palette(QStringLiteral("Palette"));
  palette.setFloating(true);
  palette.show();
  QApplication::setActiveWindow(&palette);
  ASSERT_EQ(QApplication::activeWindow(), &palette);
  EXPECT_EQ(hostwin::ModalOwnerWindow(), &main);

  QPixmap picture(40, 20);
  picture.fill(Qt::gray);
  QSplashScreen splash(picture);
  splash.show();
  QApplication::setActiveWindow(&splash);
  ASSERT_EQ(QApplication::activeWindow(), &splash);
  EXPECT_EQ(hostwin::ModalOwnerWindow(), &main);
}

TEST(DialogMonitorTest, AHostListsItsScreens) {
  hostwin::testing::EnsureTestApplication();
  hostwin::InstallQtDialogHost();
  const auto monitors = hostwin::gDialogHost->Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_GT(monitors[0].workArea.right - monitors[0].workArea.left, 0);
  const auto measure = hostwin::gDialogHost->CreateMeasure(8, "MS Shell Dlg");
  ASSERT_NE(measure, nullptr);
  EXPECT_GT(measure->BaseUnitX(), 0);
  EXPECT_GT(measure->BaseUnitY(), 0);
  EXPECT_GT(measure->TextWidth("Wall", 1), measure->TextWidth("Wall", 0) - 1);
  EXPECT_EQ(measure->WrappedLineCount("one\ntwo\nthree", 1000), 3);
  int w = 0, h = 0;
  EXPECT_TRUE(hostwin::gDialogHost->StandardIconSize(3, w, h));
  EXPECT_GT(w, 0);
  EXPECT_EQ(w, h);
  EXPECT_FALSE(hostwin::gDialogHost->StandardIconSize(128, w, h));
}

}  // namespace
