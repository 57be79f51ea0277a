// The data-bar controller of a document window (TDocBarHandler): it makes the
// document's data bar, a control bar docked on the window's bottom side, and
// keeps what the frames hand to the data bar and mode bar (enabled state,
// mode-bar message and prompt, the exit-group state). The bars' contents are
// the data bar's own; until they exist the bar is an empty strip and the
// mode-bar updates go to an installable sink.
#pragma once

#include "app/frames/ViewFrame.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>

namespace hostwin {
class MdiChildWindow;
}

class TDocBarHandler {
 public:
  // Mode-bar update codes for the notification kinds 1, 2 and 3.
  static constexpr int kModeBarCodes[3] = {200, 203, 205};

  // Receives mode-bar updates (code, record). Installed by the mode bar;
  // without it the update is dropped.
  static std::function<void(int code, const void* record)>& ModeBarSink();

  // Makes the data bar for the frame and docks it at the bottom; false
  // without a frame or when the bar exists already.
  bool CreateDataBar(hostwin::MdiChildWindow* frame);
  CKVControlBar* DataBar() const { return fDataBar.data(); }

  // Kinds 1, 2 and 3 go to the mode bar as codes 200, 203 and 205; other
  // kinds are dropped (false).
  bool ForwardModeBarNotification(int kind, const void* record);
  // Shows or hides the mode bar's exit-group state; false without a data bar.
  bool ShowExitGroupState(bool show, const void* data);
  bool SetExitGroupState(bool show, const QColor& color);
  bool ExitGroupShown() const { return fExitGroupShown; }
  const QColor& ExitGroupColor() const { return fExitGroupColor; }

  // Passes the enabled state to the data bar and the mode bar.
  void SetBarsEnabled(bool enabled);
  bool BarsEnabled() const { return fEnabled; }
  // A mode-bar update (the mode bar redraws its groups).
  void UpdateModeBar(bool all);
  void SetModeBarMessage(const QString& text, int level);
  void SetModeBarPrompt(const QString& text);
  const QString& ModeBarMessage() const { return fMessage; }
  int ModeBarMessageLevel() const { return fMessageLevel; }
  const QString& ModeBarPrompt() const { return fPrompt; }
  int ModeBarUpdates() const { return fModeBarUpdates; }

 private:
  QPointer<CKVControlBar> fDataBar;
  bool fEnabled = true;
  bool fExitGroupShown = false;
  QColor fExitGroupColor;
  QString fMessage;
  int fMessageLevel = 0;
  QString fPrompt;
  int fModeBarUpdates = 0;
};
