// The mode-bar band: the current tool's mode bar (bar 0) shown as buttons.
// A radio group becomes a row of exclusive buttons, a check box or toggle a
// checkable button, a push button a plain one; a pull-down menu a combo box
// and a text field a line edit. A change goes back to the mode bar, which
// tells the tool.
#pragma once

#include <QToolBar>

class CModeBarBand : public QToolBar {
 public:
  explicit CModeBarBand(QWidget* parent = nullptr);
  ~CModeBarBand() override;
  // Shows bar 0 as its records stand.
  void Rebuild();
  static CModeBarBand* Instance();
};
