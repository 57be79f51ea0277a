#include "host/win/DocumentWindows.h"

#include "host/win/testing/TestApplication.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

TEST(DocumentWindows, TileSideBySideAndCascade) {
  hostwin::testing::EnsureTestApplication();
  QMdiArea area;
  area.resize(600, 400);
  area.show();
  for (int i = 0; i < 3; ++i) {
    QMdiSubWindow* w = area.addSubWindow(new QWidget);
    w->resize(100, 80);
    w->show();
  }
  ArrangeMdiWindows(&area, 1);
  const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
  const int width = area.viewport()->width();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(windows[i]->x(), width * i / 3) << i;
    EXPECT_EQ(windows[i]->height(), area.viewport()->height()) << i;
  }
  ArrangeMdiWindows(&area, 2);
  // Cascaded: each window stepped from the next.
  EXPECT_NE(windows[0]->pos(), windows[1]->pos());
  EXPECT_NE(windows[1]->pos(), windows[2]->pos());
  const QRect before = windows[2]->geometry();
  ArrangeMdiWindows(&area, 3);
  ArrangeMdiWindows(&area, 7);
  EXPECT_EQ(windows[2]->geometry(), before);
  ArrangeMdiWindows(nullptr, 1);
}

}  // namespace
