#include "app/view/UnifiedViewOptionsDialog.h"

#include "app/startup/testing/StartupFixture.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/RenderState.h"
#include "host/win/DialogWindows.h"
#include "model/objects/ObjectTestSupport.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

QDialog* RunningDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("PlanoraLayoutDialog") && w->isVisible()) return qobject_cast<QDialog*>(w);
  return nullptr;
}

QAbstractButton* Box(int id) {
  QDialog* d = RunningDialog();
  return d ? d->findChild<QAbstractButton*>(QStringLiteral("item%1").arg(id)) : nullptr;
}

class UnifiedViewOptionsDialogTest : public startuptesting::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    hostwin::InstallQtDialogHost();
  }
  void TearDown() override {
    RegisterUnifiedViewRequests(false);
    if (GetUnifiedViewState()) *GetUnifiedViewState() = TUnifiedViewState{};
    ResetLayoutRegistry();
    StartupFixture::TearDown();
  }
  // Runs the dialog and calls `act` once it shows; a watchdog ends it.
  static int32_t RunWith(const std::function<void()>& act) {
    QTimer poll;
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (RunningDialog()) {
        poll.stop();
        act();
      } else if (++waited > 2000) {
        poll.stop();
      }
    });
    poll.start(10);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      if (QDialog* d = RunningDialog()) d->done(0);
    });
    watchdog.start(20000);
    return RunUnifiedViewOptionsDialog();
  }
};

}  // namespace

TEST_F(UnifiedViewOptionsDialogTest, ShowsTheOptionsAndTheSecondFollowsTheFirst) {
  objtest::TestDocument doc(1);
  const uint8_t options[kUnifiedOptionCount] = {1, 1, 0, 1, 0, 1};
  SetUnifiedViewOptions(options);
  std::vector<bool> shown;
  QString title, firstText;
  bool secondEnabledBefore = false, secondEnabledAfter = true;
  EXPECT_EQ(RunWith([&] {
              title = RunningDialog()->windowTitle();
              for (int item : kUnifiedViewOptionItems) shown.push_back(Box(item) && Box(item)->isChecked());
              firstText = Box(kUnifiedViewOptionItems[0])->text();
              secondEnabledBefore = Box(kUnifiedViewOptionItems[1])->isEnabled();
              Box(kUnifiedViewOptionItems[0])->click();
              secondEnabledAfter = Box(kUnifiedViewOptionItems[1])->isEnabled();
              Box(2)->click();  // cancelled: nothing stored
            }),
            2);
  EXPECT_EQ(title, QStringLiteral("Unified View Options"));
  EXPECT_TRUE(firstText.startsWith(QStringLiteral("Show 2D objects")));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, false, true}));
  EXPECT_TRUE(secondEnabledBefore);
  EXPECT_FALSE(secondEnabledAfter);
  uint8_t stored[kUnifiedOptionCount];
  GetUnifiedViewOptions(stored);
  EXPECT_EQ(stored[0], 1);
}

TEST_F(UnifiedViewOptionsDialogTest, OKStoresTheOptionsAndRedrawsWhenWhatIsDrawnChanged) {
  objtest::TestDocument doc(1);
  ASSERT_TRUE(EnterUnifiedView(false, false));
  struct Case {
    int option;
    bool redraws;
  } cases[] = {{kUnifiedOptionSameScaleOnly, true}, {kUnifiedOptionKeepElevationPoint, false}};
  for (const Case& c : cases) {
    uint8_t before[kUnifiedOptionCount];
    GetUnifiedViewOptions(before);
    ClearInvalidDrawingArea();
    EXPECT_EQ(RunWith([&] {
                Box(kUnifiedViewOptionItems[c.option])->click();
                Box(1)->click();
              }),
              1);
    uint8_t after[kUnifiedOptionCount];
    GetUnifiedViewOptions(after);
    EXPECT_NE(after[c.option], before[c.option]) << c.option;
    EXPECT_EQ(GetUnifiedViewState()->fOptions[c.option], after[c.option]) << c.option;
    EXPECT_EQ(gInvalidDrawingAreaCalls > 0, c.redraws) << c.option;
  }
}
