#include "host/win/MdiChildWindow.h"

#include "host/win/ControlBar.h"

#include <QMainWindow>

namespace hostwin {

MdiChildWindow::MdiChildWindow(QWidget* parent) : QMdiSubWindow(parent) {
  fDockHost = new QMainWindow(nullptr, Qt::Widget);
  fDockHost->setObjectName(QStringLiteral("documentDockHost"));
  fDockHost->setDockOptions(QMainWindow::AllowNestedDocks);
  setWidget(fDockHost);
  setAttribute(Qt::WA_DeleteOnClose);
}

MdiChildWindow::~MdiChildWindow() = default;

void MdiChildWindow::SetClientWidget(QWidget* client) { fDockHost->setCentralWidget(client); }

QWidget* MdiChildWindow::ClientWidget() const { return fDockHost->centralWidget(); }

void MdiChildWindow::AddControlBar(ControlBar* bar, Qt::DockWidgetArea area) {
  if (bar) fDockHost->addDockWidget(area, bar);
}

Qt::DockWidgetArea MdiChildWindow::ControlBarArea(ControlBar* bar) const {
  return bar ? fDockHost->dockWidgetArea(bar) : Qt::NoDockWidgetArea;
}

}  // namespace hostwin
