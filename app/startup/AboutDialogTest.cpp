#include "app/startup/AboutDialog.h"

#include "app/startup/Splash.h"
#include "app/startup/testing/StartupFixture.h"
#include "host/win/DialogWindows.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

QDialog* RunningDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("PlanoraLayoutDialog") && w->isVisible()) return qobject_cast<QDialog*>(w);
  return nullptr;
}

template <class T>
T* Item(int id) {
  QDialog* d = RunningDialog();
  return d ? d->findChild<T*>(QStringLiteral("item%1").arg(id)) : nullptr;
}

class AboutDialogTest : public startuptesting::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    hostwin::InstallQtDialogHost();
  }
  void TearDown() override {
    ResetLayoutRegistry();
    StartupFixture::TearDown();
  }
};

}  // namespace

TEST_F(AboutDialogTest, ShowsThePictureTheTextsAndTheButtonsAndClosesWithOK) {
  TAboutDialog about;
  ASSERT_TRUE(about.Build());
  bool pictureShown = false, reportButton = true, checked = false;
  QString version, title;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (QDialog* d = RunningDialog()) d->done(0);
  });
  watchdog.start(20000);
  about.fAfterSetup = [&] { QTimer::singleShot(0, [&] {
    QDialog* dialog = RunningDialog();
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    auto* picture = Item<QLabel>(TAboutDialog::kPicture);
    pictureShown = picture && !picture->pixmap().isNull();
    if (auto* value = Item<QLabel>(TAboutDialog::kVersionValue)) version = value->text();
    reportButton = Item<QWidget>(TAboutDialog::kReportButton) != nullptr;
    checked = Item<QAbstractButton>(TAboutDialog::kToolsButton) && Item<QAbstractButton>(TAboutDialog::kCreditsButton);
    if (auto* ok = Item<QAbstractButton>(TAboutDialog::kOK)) ok->click();
  }); };
  EXPECT_EQ(about.Run(), 1);
  EXPECT_EQ(title, QStringLiteral("About Planora"));
  EXPECT_TRUE(pictureShown);
  EXPECT_TRUE(version.contains(QStringLiteral("Planora")));
  EXPECT_FALSE(reportButton);  // no usage reporting: no report button
  EXPECT_TRUE(checked);
  EXPECT_EQ(about.Run(), 0);  // a layout runs once
}

TEST_F(AboutDialogTest, TheColumnsLieOverThePictureAsSplashDatSaysAndTheButtonsAreCentredUnderIt) {
  const TSplashLayout layout = ReadSplashLayout(SplashApplicationFolder());
  ASSERT_GT(layout.x0, 0);  // the installed "Splash.dat"
  TAboutDialog about;
  ASSERT_TRUE(about.Build());
  QRect picture, versionLabel, licenseLabel, versionValue, creditsValue, group, ok, spacer, client;
  about.fAfterSetup = [&] { QTimer::singleShot(0, [&] {
    auto rect = [](int id) {
      QWidget* w = Item<QWidget>(id);
      return w ? w->geometry() : QRect();
    };
    picture = rect(TAboutDialog::kPicture);
    versionLabel = rect(TAboutDialog::kVersionLabel);
    licenseLabel = rect(TAboutDialog::kLicenseLabel);
    versionValue = rect(TAboutDialog::kVersionValue);
    creditsValue = rect(TAboutDialog::kCreditsValue);
    group = rect(TAboutDialog::kButtonGroup);
    ok = rect(TAboutDialog::kOK);
    spacer = rect(TAboutDialog::kSpacer);
    if (QDialog* d = RunningDialog()) {
      client = d->rect();
      d->done(1);
    }
  }); };
  about.Run();
  ASSERT_FALSE(picture.isEmpty());
  // The label column starts x0, y0 into the picture; the values follow after
  // the widest label and the gap, on the same rows.
  EXPECT_EQ(std::min(versionLabel.left(), licenseLabel.left()), picture.left() + layout.x0);
  EXPECT_EQ(versionLabel.top(), picture.top() + layout.y0);
  EXPECT_GT(licenseLabel.top(), versionLabel.top());
  const int labelsRight = std::max(versionLabel.left() + versionLabel.width(), licenseLabel.left() + licenseLabel.width());
  EXPECT_EQ(versionValue.left(), labelsRight + layout.gap);
  EXPECT_EQ(versionValue.top(), versionLabel.top());
  EXPECT_GT(creditsValue.top(), versionValue.top());
  // The values stay inside the dialog.
  EXPECT_LE(versionValue.left() + versionValue.width(), client.width());
  // The row of buttons is centred under the picture (to a pixel), the OK
  // button inside it; the spacer is no wider than the picture here.
  EXPECT_LE(std::abs((group.left() + group.width() / 2) - (picture.left() + picture.width() / 2)), 1);
  EXPECT_GE(ok.left(), group.left());
  EXPECT_GE(group.top(), picture.bottom());
  EXPECT_FALSE(spacer.isNull());
  EXPECT_GT(TAboutDialog::SpacerWidth(), 0);
}

TEST_F(AboutDialogTest, TheToolProgramIsOpenedOnlyWhenItsFolderAndFileAreNamedAndThere) {
  EXPECT_FALSE(LaunchAboutToolProgram());  // the resource files name no tool program
  TAboutDialog about;
  EXPECT_FALSE(about.HandleItem(TAboutDialog::kToolsButton));
  EXPECT_TRUE(about.HandleItem(TAboutDialog::kOK));
}
