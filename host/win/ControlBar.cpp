#include "host/win/ControlBar.h"

namespace hostwin {

ControlBar::ControlBar(const QString& title, QWidget* parent) : QDockWidget(title, parent) {
  setAllowedAreas(Qt::AllDockWidgetAreas);
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetClosable);
}

bool IsInFloatingControlBar(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* dock = qobject_cast<const QDockWidget*>(w)) return dock->isFloating();
  }
  return false;
}

}  // namespace hostwin
