// The tool palette: a docked tool bar with one button per tool of the tool
// table that the workspace lists. A click selects the tool (tool-system
// command 2), a double click asks the current tool for its settings
// (command 3); the button of the current tool is shown pressed.
#pragma once

#include <QToolBar>

class QAbstractButton;

class CToolPaletteBar : public QToolBar {
 public:
  explicit CToolPaletteBar(QWidget* parent = nullptr);
  ~CToolPaletteBar() override;

  // Makes one button per palette tool of the current table.
  void Rebuild();
  void SetHighlight(int32_t toolIndex, bool selected);
  // The button of a tool index, or null.
  QAbstractButton* ButtonOf(int32_t toolIndex) const;

  // The palette in use (the tool framework's hooks reach it).
  static CToolPaletteBar* Instance();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
