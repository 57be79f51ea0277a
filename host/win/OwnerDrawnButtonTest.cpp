// A button whose view draws it, in a dialog window of Qt widgets offscreen:
// the widget shows the face the view drew into the control's port.
#include "foundation/views/Button.h"

#include "foundation/views/Dialog.h"
#include "host/gdi/PadImages.h"
#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

TEST(OwnerDrawnButton, TheWidgetShowsTheFaceItsViewDraws) {
  hostwin::testing::EnsureTestApplication();
  RegisterRasterPads();
  InstallQtWindowBinding();
  TDialog dialog;
  Rect16 frame{0, 0, 100, 100};
  TNativeWindow window = CreateNativeDialogWindow(nullptr, frame, &dialog, "Buttons", false, false, false, -1, -1, true);
  ASSERT_NE(window, nullptr);
  auto* button = new TIconPushButton;
  ASSERT_TRUE(dialog.AddSubView(button, false));
  ASSERT_TRUE(button->PlaceIconPushButton(3, {10, 10, 42, 50}, nullptr, false, true, 0, false));
  QWidget* widget = WidgetOf(button->GetOwnNativeWindow());
  ASSERT_NE(widget, nullptr);
  const QImage shown = widget->grab().toImage();
  const int middle = widget->width() / 2;
  // The outline, the raised bevel one pixel inside it and the face differ;
  // the outline is the same all round.
  EXPECT_NE(shown.pixel(middle, 0), shown.pixel(middle, 1));
  EXPECT_NE(shown.pixel(middle, 1), shown.pixel(middle, widget->height() / 2));
  EXPECT_EQ(shown.pixel(middle, 0), shown.pixel(0, widget->height() / 2));
  // Light above, dark below.
  const int bottom = button->GetHeight() - 1;
  EXPECT_EQ(shown.pixel(middle, bottom), shown.pixel(middle, 0));
  EXPECT_GT(qGray(shown.pixel(middle, 1)), qGray(shown.pixel(middle, bottom - 1)));
  dialog.DeleteChildren();
  DestroyNativeDialogWindow(window);
  SetNativeWindowBinding(nullptr);
}
