// The program's status bar over QStatusBar: a row of panes given by
// indicator ids. Pane 0 is the message pane; it shows, side by side, the
// message text, an alert text with an optional red or blue border, a progress
// bar with its text, and the cursor readout (a caption and six label/value
// fields). The other panes are plain text indicators.
#pragma once

#include <QColor>
#include <QPoint>
#include <QStatusBar>
#include <QString>

#include <array>
#include <vector>

class QLabel;
class QProgressBar;

namespace hostwin {

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  static constexpr int kReadoutFields = 6;
  // Indicator id of the message pane.
  static constexpr int kMessagePaneId = 0;
  // Indicator ids of the keyboard-lock panes.
  static constexpr int kCapsLockPaneId = 59137;
  static constexpr int kNumLockPaneId = 59138;
  static constexpr int kScrollLockPaneId = 59139;

  explicit StatusBar(QWidget* parent = nullptr);
  ~StatusBar() override;

  // Replaces the panes: one per id, in order; id 0 is the message pane.
  // Answers false for an empty list or a list whose first id is not 0.
  bool SetIndicators(const std::vector<int>& ids);
  int PaneCount() const { return static_cast<int>(fPaneIds.size()); }
  int PaneId(int index) const;
  // Text of pane `index` (pane 0: the message text); false for a bad index.
  bool SetPaneText(int index, const QString& text);
  QString PaneText(int index) const;

  // Text pane 0 shows when nothing else was set.
  void SetDefaultHelpText(const QString& text) { fDefaultHelpText = text; }
  const QString& DefaultHelpText() const { return fDefaultHelpText; }

  // Cursor readout. Fields outside 0..5 are ignored.
  void SetReadoutLabel(int field, const QString& text);
  void SetReadoutValue(int field, const QString& text);
  QString ReadoutLabel(int field) const;
  QString ReadoutValue(int field) const;
  void SetReadoutCaption(const QString& text);
  const QString& ReadoutCaption() const { return fReadoutCaption; }
  // The rendered readout (caption then "label value" of the non-empty fields).
  QString ReadoutDisplayText() const;

  // Alert text with its border.
  void SetAlertText(const QString& text);
  const QString& AlertText() const { return fAlertText; }
  void DrawRedBorder(bool on);
  void DrawBlueBorder(bool on);
  bool HasRedBorder() const { return fRedBorder; }
  bool HasBlueBorder() const { return fBlueBorder; }

  // Progress bar of a pane (only pane 0 carries one).
  bool EnablePaneProgressBar(int index, int total, bool showText);
  void DisablePaneProgressBar(int index);
  bool IsPaneProgressBarEnabled(int index) const;
  void SetPaneProgress(int index, int value);
  int GetPaneProgress(int index) const;
  int GetPaneProgressTotal(int index) const;
  void SetProgressText(const QString& text);
  const QString& ProgressText() const { return fProgressText; }
  // Background of a pane; an invalid colour restores the default.
  void SetPaneBackground(int index, const QColor& color);
  QColor PaneBackground(int index) const;

  // Repaints pane `index` from the stored texts.
  void RepaintPane(int index);

  // True when `globalPos` lies over the cursor readout.
  bool IsMouseOverCursorFields(const QPoint& globalPos) const;
  // The readout's widget, for hit tests and placement.
  QWidget* ReadoutWidget() const;

 signals:
  // A left click on the cursor readout.
  void cursorFieldsClicked(const QPoint& globalPos);
  // A context-menu request (right click) on the cursor readout.
  void readoutMenuRequested(const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateAlertLook();
  QLabel* PaneLabel(int index) const;

  std::vector<int> fPaneIds;
  std::vector<QLabel*> fPaneLabels;  // [0] is the message label
  std::vector<QColor> fPaneBackgrounds;
  QLabel* fAlertLabel = nullptr;
  QLabel* fReadoutLabel = nullptr;
  QProgressBar* fProgress = nullptr;
  std::array<QString, kReadoutFields> fLabels;
  std::array<QString, kReadoutFields> fValues;
  QString fReadoutCaption;
  QString fDefaultHelpText;
  QString fAlertText;
  QString fProgressText;
  bool fRedBorder = false;
  bool fBlueBorder = false;
  bool fProgressEnabled = false;
  bool fProgressShowsText = true;
};

}  // namespace hostwin
