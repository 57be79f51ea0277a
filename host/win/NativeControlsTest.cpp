// Framework windows bound to Qt widgets, shown offscreen: a dialog with one
// control of each kind, its picture, its properties and the binding.
#include "host/win/NativeControls.h"

#include "foundation/platform/PortBridge.h"
#include "host/gdi/PadImages.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class NativeControls : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    InstallQtWindowBinding();
  }
  void TearDown() override { SetNativeWindowBinding(nullptr); }
  TView* NewView() {
    fViews.push_back(std::make_unique<TView>());
    return fViews.back().get();
  }
  std::vector<std::unique_ptr<TView>> fViews;
};

TEST_F(NativeControls, ADialogWithOneControlOfEachKind) {
  TWindow window;
  Rect16 frame{0, 0, 320, 400};
  TNativeWindow dialog =
      CreateNativeDialogWindow(nullptr, frame, &window, "Controls", false, false, false, -1, -1, true);
  ASSERT_NE(dialog, nullptr);
  SetDialogTextHeightForTesting(16);
  struct Made {
    TNativeWindow window;
    Rect16 rect;
    int id;
    const char* className;
  };
  std::vector<Made> made;
  auto add = [&](Rect16 rect, auto create, int id, const char* className) {
    TView* view = NewView();
    TNativeWindow w = create(rect, view);
    ASSERT_NE(w, nullptr) << className;
    EXPECT_EQ(GetViewOfWindow(w), view);
    EXPECT_EQ(view->GetOwnNativeWindow(), w);
    made.push_back({w, rect, id, className});
  };
  // The window is registered with its port and native window.
  EXPECT_EQ(FindWindowOfNativeWindow(dialog), &window);
  EXPECT_EQ(FindPortOfWindow(&window), NativeWindowPort(dialog));
  EXPECT_EQ(window.GetPort(), NativeWindowPort(dialog));
  add(Rect16{10, 10, 100, 190}, [&](Rect16& r, TView* v) { return CreateNativeGroupBox(dialog, r, v, "Group"); },
      kControlGroupBox, "QGroupBox");
  add(Rect16{30, 20, 46, 180}, [&](Rect16& r, TView* v) { return CreateNativeStaticText(dialog, r, v, "Name", 0); },
      kControlStaticText, "QLabel");
  add(Rect16{50, 20, 72, 180},
      [&](Rect16& r, TView* v) { return CreateNativeEditText(dialog, r, v, false, false, false); },
      kControlEditText, "QLineEdit");
  add(Rect16{110, 10, 130, 190},
      [&](Rect16& r, TView* v) { return CreateNativeCheckBox(dialog, r, v, "Check", false, false); },
      kControlCheckBox, "QCheckBox");
  add(Rect16{135, 10, 155, 190},
      [&](Rect16& r, TView* v) { return CreateNativeRadioButton(dialog, r, v, "Radio", false); },
      kControlRadioButton, "QRadioButton");
  add(Rect16{160, 10, 240, 190},
      [&](Rect16& r, TView* v) { return CreateNativeListBox(dialog, r, v, false, false); }, kControlListBox,
      "QListWidget");
  add(Rect16{250, 10, 272, 190}, [&](Rect16& r, TView* v) { return CreateNativeComboBox(dialog, r, v, false); },
      kControlComboBox, "QComboBox");
  add(Rect16{10, 210, 40, 390}, [&](Rect16& r, TView* v) { return CreateNativeTrackbar(dialog, r, v); },
      kControlSlider, "QSlider");
  add(Rect16{50, 210, 150, 390},
      [&](Rect16& r, TView* v) { return CreateNativeCustomWidget(dialog, r, v, true, false, true); },
      kControlCustomWidget, "TCustomWidget");
  add(Rect16{280, 300, 305, 390},
      [&](Rect16& r, TView* v) { return CreateNativePushButton(dialog, r, v, "OK", 1, false, false); }, kControlOK,
      "QPushButton");
  add(Rect16{280, 200, 305, 290},
      [&](Rect16& r, TView* v) { return CreateNativePushButton(dialog, r, v, "Cancel", 2, false, false); },
      kControlCancel, "QPushButton");

  // Every control sits where its item says, with its kind's id.
  for (const Made& m : made) {
    QWidget* w = WidgetOf(m.window);
    EXPECT_EQ(NativeControlId(m.window), m.id) << m.className;
    EXPECT_EQ(w->x(), m.rect.left) << m.className;
    EXPECT_EQ(w->y(), m.rect.top) << m.className;
    const bool exclusive = m.id == kControlEditText || m.id == kControlStaticText || m.id == kControlComboBox;
    EXPECT_EQ(w->width(), m.rect.right - m.rect.left + (exclusive ? 0 : 1)) << m.className;
    EXPECT_EQ(w->parentWidget(), WidgetOf(dialog));
    EXPECT_EQ(NativeWindowPort(m.window) != nullptr, m.id != kControlGroupBox) << m.className;
  }
  EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(made[9].window))->isDefault());
  EXPECT_FALSE(qobject_cast<QPushButton*>(WidgetOf(made[10].window))->isDefault());

  // What the framework draws into the custom widget's port shows in the window.
  TPort port = NativeWindowPort(made[8].window);
  BridgeSetPort(port);
  const Rect16 square{10, 10, 30, 30};
  BridgePaintRect(square);
  WidgetOf(dialog)->show();
  const QImage picture = WidgetOf(dialog)->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixel(210 + 20, 50 + 20) & 0xFFFFFF, 0u);
  EXPECT_NE(picture.pixel(210 + 50, 50 + 50) & 0xFFFFFF, 0u);
  // The controls paint themselves: the group box's area is not blank.
  bool varied = false;
  const QRgb first = picture.pixel(20, 60);
  for (int x = 20; x < 180 && !varied; ++x) varied = picture.pixel(x, 60) != first;
  EXPECT_TRUE(varied);

  DestroyNativeDialogWindow(dialog);
  EXPECT_EQ(FindWindowOfNativeWindow(dialog), nullptr);
  EXPECT_EQ(window.GetOwnNativeWindow(), nullptr);
}

TEST_F(NativeControls, ListRowsUnderAPointAndWindowsToTheFront) {
  TWindow window;
  Rect16 frame{0, 0, 200, 200};
  TNativeWindow dialog = CreateNativeDialogWindow(nullptr, frame, &window, "List", false, false, false, -1, -1, true);
  Rect16 rect{10, 10, 150, 150};
  TNativeWindow list = CreateNativeListBox(dialog, rect, NewView(), false, false);
  auto* box = qobject_cast<QListWidget*>(WidgetOf(list));
  box->addItems({"Wall", "Slab", "Roof"});
  WidgetOf(dialog)->show();
  BringWindowToFront(list);
  const QRect second = box->visualItemRect(box->item(1));
  const QPoint inClient = box->viewport()->mapTo(box, second.center());
  EXPECT_EQ(ListBoxItemFromPoint(list, Point16{int16_t(inClient.y()), int16_t(inClient.x())}), 1);
  EXPECT_EQ(ListBoxItemFromPoint(list, Point16{130, 60}), -1);  // below the rows
  EXPECT_EQ(ListBoxItemFromPoint(dialog, Point16{20, 20}), -1);  // not a list
  DestroyNativeDialogWindow(dialog);
}

TEST_F(NativeControls, LowRowsGrowToTheDialogFont) {
  TWindow window;
  Rect16 frame{0, 0, 100, 100};
  TNativeWindow dialog = CreateNativeDialogWindow(nullptr, frame, &window, "Rows", false, false, false, -1, -1, true);
  SetDialogTextHeightForTesting(16);
  Rect16 list{20, 10, 30, 90};
  ASSERT_NE(CreateNativeListBox(dialog, list, NewView(), true, true), nullptr);
  EXPECT_EQ(list, (Rect16{17, 10, 33, 90}));  // 10 high, 6 more: 3 up, 3 down
  SetDialogTextHeightForTesting(15);
  Rect16 check{20, 10, 30, 90};
  ASSERT_NE(CreateNativeCheckBox(dialog, check, NewView(), "A", false, true), nullptr);
  EXPECT_EQ(check, (Rect16{18, 10, 33, 90}));  // 5 more: the odd one at the bottom
  Rect16 owner{20, 10, 30, 90};
  ASSERT_NE(CreateNativeCheckBox(dialog, owner, NewView(), "A", true, false), nullptr);
  EXPECT_EQ(owner, (Rect16{20, 10, 30, 90}));  // owner-drawn: as given
  // A combo box item grows evenly to enclose the box at its natural height.
  Rect16 combo{40, 10, 42, 90};
  TNativeWindow box = CreateNativeComboBox(dialog, combo, NewView(), false);
  const int natural = WidgetOf(box)->sizeHint().height();
  EXPECT_EQ(combo.top, 40 - (natural - 2 + 1) / 2);
  EXPECT_EQ(combo.bottom, 42 + (natural - 2 + 1) / 2);
  EXPECT_GE(WidgetOf(box)->height(), natural);
  EXPECT_EQ(WidgetOf(box)->y(), combo.top);
  EXPECT_EQ(CreateNativePushButton(dialog, owner, nullptr, "x", 0, false, false), nullptr);
  DestroyNativeDialogWindow(dialog);
}

TEST_F(NativeControls, MinimumSizesOfResizableWindowsAndPalettes) {
  struct Case {
    Rect16 frame;
    int minWidth, minHeight;
    int wantWidth, wantHeight;
  } cases[] = {{{0, 0, 300, 400}, -1, -1, 150, 250},
               {{0, 0, 80, 100}, -1, -1, 100, 80},
               {{0, 0, 300, 400}, 320, 200, 320, 200}};
  for (const Case& c : cases) {
    TWindow window;
    Rect16 frame = c.frame;
    TNativeWindow w = CreateNativeDialogWindow(nullptr, frame, &window, "Sized", false, true, true, c.minWidth,
                                               c.minHeight, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WidgetOf(w)->property("MinWidth").toInt(), c.wantWidth);
    EXPECT_EQ(WidgetOf(w)->property("MinHeight").toInt(), c.wantHeight);
    EXPECT_FALSE(IsToolWindow(w));
    DestroyNativeDialogWindow(w);
  }
  TWindow palette;
  Rect16 frame{0, 0, 200, 120};
  TNativeWindow p = CreateNativeDialogWindow(nullptr, frame, &palette, "Palette", true, false, false, -1, -1, false);
  EXPECT_TRUE(IsToolWindow(p));
  Rect16 button{10, 10, 30, 60};
  TNativeWindow ok = CreateNativePushButton(p, button, NewView(), "Go", 1, false, false);
  EXPECT_EQ(NativeControlId(ok), kControlPushButton);  // no default button in a palette
  EXPECT_TRUE(IsInPalette(ok));
  DestroyNativeDialogWindow(p);
}

TEST_F(NativeControls, TheBindingMovesShowsAndFocuses) {
  TWindow window;
  Rect16 frame{0, 0, 200, 200};
  TNativeWindow dialog = CreateNativeDialogWindow(nullptr, frame, &window, "Bind", false, false, false, -1, -1, true);
  Rect16 r1{10, 10, 32, 100}, r2{40, 10, 62, 100};
  TNativeWindow a = CreateNativeEditText(dialog, r1, NewView(), false, false, false);
  TNativeWindow b = CreateNativeEditText(dialog, r2, NewView(), false, false, false);
  WidgetOf(dialog)->show();
  WidgetOf(dialog)->activateWindow();
  TNativeWindowBinding& binding = NativeWindowBinding();
  binding.MoveWindow(a, Point16{15, 12});
  EXPECT_EQ(WidgetOf(a)->pos(), QPoint(12, 15));
  binding.ResizeWindow(a, 30, 70);
  EXPECT_EQ(WidgetOf(a)->size(), QSize(70, 30));
  binding.ShowWindow(b, false);
  EXPECT_FALSE(binding.IsWindowVisible(b));
  binding.ShowWindow(b, true);
  EXPECT_TRUE(binding.IsWindowVisible(b));
  binding.EnableWindow(b, false);
  EXPECT_FALSE(WidgetOf(b)->isEnabled());
  binding.EnableWindow(b, true);
  EXPECT_EQ(binding.DialogOf(a), dialog);
  EXPECT_EQ(binding.NextTabStop(dialog, a, false), b);
  EXPECT_EQ(binding.NextTabStop(dialog, b, false), a);  // wraps
  EXPECT_EQ(binding.PortOf(a), NativeWindowPort(a));
  binding.SetCurrentPort(binding.PortOf(b));
  EXPECT_EQ(binding.GetCurrentPort(), NativeWindowPort(b));
  TRegion saved = binding.SaveClipAndClipTo(Rect16{0, 0, 5, 5});
  ASSERT_NE(saved, nullptr);
  binding.RestoreClip(saved);
  TRegion region = binding.NewRectRegion(Rect16{0, 0, 5, 5});
  binding.DisposeRegion(region);
  DestroyNativeDialogWindow(dialog);
}

}  // namespace
