#include "app/frames/DocBarHandler.h"

#include "app/frames/FrameText.h"
#include "host/win/MdiChildWindow.h"

std::function<void(int code, const void* record)>& TDocBarHandler::ModeBarSink() {
  static std::function<void(int, const void*)> sink;
  return sink;
}

bool TDocBarHandler::CreateDataBar(hostwin::MdiChildWindow* frame) {
  if (!frame || fDataBar) return false;
  auto* bar = new CKVControlBar(DocumentWindowText(kDataBarTitle), frame);
  bar->setObjectName(QStringLiteral("dataBar"));
  bar->setWidget(new QWidget(bar));
  bar->widget()->setMinimumHeight(24);
  frame->AddControlBar(bar, Qt::BottomDockWidgetArea);
  fDataBar = bar;
  return true;
}

bool TDocBarHandler::ForwardModeBarNotification(int kind, const void* record) {
  if (kind < 1 || kind > 3) return false;
  if (ModeBarSink()) ModeBarSink()(kModeBarCodes[kind - 1], record);
  return true;
}

bool TDocBarHandler::ShowExitGroupState(bool show, const void*) {
  if (!fDataBar) return false;
  fExitGroupShown = show;
  return true;
}

bool TDocBarHandler::SetExitGroupState(bool show, const QColor& color) {
  if (!fDataBar) return false;
  fExitGroupShown = show;
  fExitGroupColor = color;
  return true;
}

void TDocBarHandler::SetBarsEnabled(bool enabled) {
  fEnabled = enabled;
  if (fDataBar) fDataBar->setEnabled(enabled);
}

void TDocBarHandler::UpdateModeBar(bool) { ++fModeBarUpdates; }

void TDocBarHandler::SetModeBarMessage(const QString& text, int level) {
  fMessage = text;
  fMessageLevel = level;
}

void TDocBarHandler::SetModeBarPrompt(const QString& text) { fPrompt = text; }
