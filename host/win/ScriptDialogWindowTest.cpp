// The script dialog window over Qt widgets, offscreen: a click on a radio
// button comes back from one step of the dialog's loop as its answer, with
// the other buttons of its run off; the standard icons draw into their port.
#include "foundation/views/ScriptDialog.h"

#include "foundation/platform/PortBridge.h"
#include "foundation/strings/testing/PascalText.h"
#include "foundation/views/CustomWidget.h"
#include "foundation/views/ViewEvents.h"
#include "host/gdi/PadImages.h"
#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QAbstractButton>
#include <QImage>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <set>

namespace {

class QtScriptDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    InstallQtWindowBinding();
    InstallViewEventBridge();
    dialog = new TQPDialog;
    ASSERT_TRUE(dialog->CreateDialogWindow({0, 0, 200, 300}));
  }
  void TearDown() override {
    delete dialog;
    ViewEventHooks() = TViewEventHooks();
    SetNativeWindowBinding(nullptr);
  }
  TQPDialog* dialog = nullptr;
};

TEST_F(QtScriptDialog, AClickedRadioButtonIsTheAnswerOfTheNextStep) {
  TQPAutoRadioButton* radios[3] = {};
  for (int16_t i = 0; i < 3; ++i) {
    radios[i] = dynamic_cast<TQPAutoRadioButton*>(dialog->CreateItemView(
        int16_t(3 + i), 6, {int16_t(20 + 20 * i), 10, int16_t(36 + 20 * i), 150}, TestPStr("Choice").bytes));
    ASSERT_NE(radios[i], nullptr);
  }
  radios[0]->SetValue(1);
  auto* second = qobject_cast<QAbstractButton*>(WidgetOf(radios[1]->GetOwnNativeWindow()));
  ASSERT_NE(second, nullptr);
  QMetaObject::invokeMethod(second, "click", Qt::QueuedConnection);
  int16_t answer = 0;
  for (int turn = 0; turn < 20 && answer == 0; ++turn) dialog->ProcessDialogEvents(answer);
  EXPECT_EQ(answer, 4);
  EXPECT_EQ(radios[0]->GetValue(), 0);
  EXPECT_EQ(radios[1]->GetValue(), 1);
  EXPECT_EQ(radios[2]->GetValue(), 0);
}

TEST_F(QtScriptDialog, StandardIconsDrawIntoTheirPort) {
  auto* icon = new TWarnIcon(TWarnIcon::kWarningIcon);
  ASSERT_TRUE(dialog->AddSubView(icon, false));
  ASSERT_TRUE(icon->CreateCustomWidget(5, {100, 10, 140, 50}, false, false, false));
  icon->DrawSelf();
  const QImage* image = PadImageOf(WindowPortPad(NativeWindowPort(icon->GetOwnNativeWindow())));
  ASSERT_NE(image, nullptr);
  std::set<QRgb> colours;
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x) colours.insert(image->pixel(x, y));
  EXPECT_GT(colours.size(), 2u);  // more than a blank port
}

}  // namespace
