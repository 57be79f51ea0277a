// A document window inside the main window's MDI area: a QMdiSubWindow whose
// content is a small main window of its own, so that the document's bars
// dock on its sides around the client widget.
#pragma once

#include <QMdiSubWindow>

class QMainWindow;

namespace hostwin {

class ControlBar;

class MdiChildWindow : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit MdiChildWindow(QWidget* parent = nullptr);
  ~MdiChildWindow() override;

  // The widget in the middle, between the docked bars; the window owns it.
  void SetClientWidget(QWidget* client);
  QWidget* ClientWidget() const;

  // Docks a bar of this document window on a side (any side may take it).
  void AddControlBar(ControlBar* bar, Qt::DockWidgetArea area);
  // The side a bar of this window is docked on (NoDockWidgetArea otherwise).
  Qt::DockWidgetArea ControlBarArea(ControlBar* bar) const;

 private:
  QMainWindow* fDockHost = nullptr;
};

}  // namespace hostwin
