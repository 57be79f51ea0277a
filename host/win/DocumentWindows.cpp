#include "host/win/DocumentWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void ArrangeMdiWindows(QMdiArea* area, short kind) {
  if (!area) return;
  if (kind == 2) {
    area->cascadeSubWindows();
    return;
  }
  if (kind != 1) return;
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  if (windows.isEmpty()) return;
  const QRect space = area->viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    const int left = space.left() + space.width() * i / n;
    const int right = space.left() + space.width() * (i + 1) / n;
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    w->setGeometry(left, space.top(), right - left, space.height());
  }
}
