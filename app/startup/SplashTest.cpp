#include "app/startup/Splash.h"

#include "app/startup/testing/StartupFixture.h"
#include "foundation/platform/VersionNumber.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <fstream>

namespace {

class SplashTest : public startuptesting::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    fFolder = fHome + "/app/";
    std::filesystem::create_directories(fFolder);
    // The program's resource files are already open; the picture and the
    // layout are taken from the folder of the (pretended) program.
    SetApplicationExecutablePathForTesting(fFolder + "planora");
  }
  void TearDown() override {
    HideSplash();
    StartupFixture::TearDown();
  }
  void WritePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(fFolder + "Splash.bmp"), "BMP"));
  }
  std::string fFolder;
};

int TextWidth(const QString& text) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(12);
  return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

TEST_F(SplashTest, TheLayoutFileReadsThreeNumbersAndLeavesBadOnesAtZero) {
  struct Case {
    const char* text;
    int x0, y0, gap;
  };
  const Case cases[] = {
      {"20\n110\n8\n", 20, 110, 8},
      {"20.9\nabc\n-4", 20, 0, -4},
      {"7\n", 7, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::ofstream(fFolder + "Splash.dat", std::ios::trunc) << c.text;
    const TSplashLayout layout = ReadSplashLayout(fFolder);
    EXPECT_EQ(layout.x0, c.x0) << c.text;
    EXPECT_EQ(layout.y0, c.y0) << c.text;
    EXPECT_EQ(layout.gap, c.gap) << c.text;
  }
  std::filesystem::remove(fFolder + "Splash.dat");
  EXPECT_EQ(ReadSplashLayout(fFolder).x0, 0);
}

TEST_F(SplashTest, TheColumnsArePlacedByTheLayoutOverThePicture) {
  WritePicture(400, 200);
  std::ofstream(fFolder + "Splash.dat") << "20\n110\n8\n";
  ShowSplash(nullptr);
  CSplashWnd* splash = CurrentSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->size(), QSize(400, 230));
  const int tw = TextWidth(splash->LabelText(0));
  EXPECT_GT(tw, 0);
  EXPECT_EQ(splash->LabelColumn().right() + 1, 20 + tw);
  EXPECT_EQ(splash->ValueColumn().left(), 28 + tw);
  EXPECT_EQ(splash->LabelColumn().top(), 110);
  EXPECT_EQ(splash->ValueColumn().top(), 110);
  EXPECT_EQ(splash->PictureX(), 0);
  EXPECT_EQ(splash->ValueText(0), QString::fromStdString(RunningVersionText()));  // list 1001 item 18 is empty
  EXPECT_FALSE(splash->ValueText(1).isEmpty());

  ShowSplash(nullptr);  // a second one is not made
  EXPECT_EQ(CurrentSplash(), splash);
  SetSplashStatusText("Reading the font names");
  EXPECT_EQ(splash->StatusText(), QStringLiteral("Reading the font names"));
  EXPECT_EQ(splash->StatusBand().bottom() + 1, splash->height() - 10);
  HideSplash();
  EXPECT_EQ(CurrentSplash(), nullptr);
  SetSplashStatusText("nothing to show it");  // no window: nothing happens
}

TEST_F(SplashTest, WithoutAPictureThereIsNoSplashAndStartupTextsStillWork) {
  ShowSplash(nullptr);
  EXPECT_EQ(CurrentSplash(), nullptr);
  std::ofstream(fFolder + "Splash.bmp") << "not a picture";
  ShowSplash(nullptr);
  EXPECT_EQ(CurrentSplash(), nullptr);
  InstallSplash();
  gSplashHooks.show();
  gSplashHooks.setText("text");
  gSplashHooks.close();
  EXPECT_EQ(CurrentSplash(), nullptr);
}
