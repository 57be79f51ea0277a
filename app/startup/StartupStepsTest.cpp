// Start-up steps of the window layer: the image bundle, the program's icon
// and the question before a program is opened.
#include "app/startup/StartupSteps.h"

#include "app/startup/testing/StartupFixture.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/platform/SystemWrappers.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

using StartupStepsTest = startuptesting::StartupFixture;

// Answers the next question box with the button of the role, keeping its text.
void AnswerNextQuestion(QMessageBox::StandardButton answer, std::string* text) {
  QTimer::singleShot(0, [answer, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *text = box->text().toStdString();
    box->button(answer)->click();
  });
}

TEST_F(StartupStepsTest, IconsComeFromTheBundleAndTheIconFamily) {
  ClearImageCache();
  EXPECT_TRUE(RunStartupStep(TStartupStep::kLoadIcons));
  const TIconHolder* exitGroup = CachedImage(10999);
  ASSERT_NE(exitGroup, nullptr);
  EXPECT_EQ(exitGroup->height, 14);
  EXPECT_TRUE(RunStartupStep(TStartupStep::kAttachMainWindow));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  ClearImageCache();
}

TEST_F(StartupStepsTest, OpeningAProgramAsksFirst) {
  SystemWrapperHooks().confirmOpenProgram = nullptr;
  ASSERT_TRUE(RunStartupStep(TStartupStep::kAttachMainWindow));
  auto confirm = SystemWrapperHooks().confirmOpenProgram;
  ASSERT_NE(confirm, nullptr);
  std::string asked;
  AnswerNextQuestion(QMessageBox::No, &asked);
  EXPECT_FALSE(confirm("/opt/tools/run.desktop"));
  EXPECT_EQ(asked, "\"/opt/tools/run.desktop\" is a program or a launcher: opening it runs it. Open it anyway?");
  AnswerNextQuestion(QMessageBox::Yes, &asked);
  EXPECT_TRUE(confirm("/opt/tools/run.desktop"));
  SystemWrapperHooks().confirmOpenProgram = nullptr;
}

}  // namespace
