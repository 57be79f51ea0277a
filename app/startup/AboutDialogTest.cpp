#include "app/startup/AboutDialog.h"

#include "app/startup/testing/StartupFixture.h"
#include "host/win/DialogWindows.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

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

TEST_F(AboutDialogTest, TheToolProgramIsOpenedOnlyWhenItsFolderAndFileAreNamedAndThere) {
  EXPECT_FALSE(LaunchAboutToolProgram());  // the resource files name no tool program
  TAboutDialog about;
  EXPECT_FALSE(about.HandleItem(TAboutDialog::kToolsButton));
  EXPECT_TRUE(about.HandleItem(TAboutDialog::kOK));
}
