#include "app/progress/StatusLineProgress.h"

#include "app/cursors/ProgramCursors.h"
#include "app/frames/MainFrame.h"
#include "app/view/KeyboardEntry.h"
#include "foundation/progress/ProgressIndicators.h"
#include "foundation/progress/WaitCursor.h"
#include "model/filing/DrawingRecord.h"

namespace {

// The busy cursor is shown again only once 30 ticks have passed since the
// last reset.
constexpr uint32_t kSpinTicks = 30;
uint32_t gLastSpinReset = 0;

void SpinWaitCursorNow(bool reset) {
  const uint32_t now = GetSixtiethTicks();
  if (reset) {
    gLastSpinReset = now;
    return;
  }
  if (now - gLastSpinReset >= kSpinTicks) {
    SetAppCursor(260);
    gLastSpinReset = now;
  }
}

}  // namespace

void InstallStatusLineProgress() {
  TStatusLineHooks& h = StatusLineHooks();
  h.beginBar = [](const TXString& text, int32_t total) {
    if (CMainFrame* frame = GetMainFrame()) frame->BeginStatusBarProgress(text, total);
  };
  h.setBar = [](int32_t value) {
    if (CMainFrame* frame = GetMainFrame()) frame->SetStatusBarProgress(value);
  };
  h.advanceBar = [](int32_t delta, const TXString& text) {
    if (CMainFrame* frame = GetMainFrame()) frame->AdvanceStatusBarProgress(delta, text);
  };
  h.endBar = [] {
    if (CMainFrame* frame = GetMainFrame()) frame->EndStatusBarProgress();
  };
  h.setMessage = [](const TXString& text, int32_t level) { SetStatusBarMessage(text, int(level)); };
  // The tools' prompts go to the message line.
  h.setDataBarMessage = [](const TXString& text, bool) { SetStatusBarMessage(text, 1); };
  h.hasCurrentDocWindow = [] { return gCurrentDocWindowIndex >= 1 && gCurrentDocWindowIndex <= gOpenDocWindowCount; };
  h.setAppCursor = [](int16_t id) { SetAppCursor(id); };
  h.restoreToolCursor = [] { RestoreToolCursor(); };
  gSpinWaitCursorHook = &SpinWaitCursorNow;
}
