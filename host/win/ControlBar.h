// Docking control bars: a bar is a QDockWidget that can dock on any side of
// its main window or float as a small tool window of its own. Palettes and
// the document windows' data bars are control bars.
#pragma once

#include <QDockWidget>

namespace hostwin {

class ControlBar : public QDockWidget {
  Q_OBJECT
 public:
  explicit ControlBar(const QString& title, QWidget* parent = nullptr);

  // While the frame is held in a modal state its bars take no input.
  virtual void BeginModalState() { setEnabled(false); }
  virtual void EndModalState() { setEnabled(true); }
};

// True when `widget` is a control bar, or lies inside one, that floats on its
// own (a floating palette).
bool IsInFloatingControlBar(const QWidget* widget);

}  // namespace hostwin
