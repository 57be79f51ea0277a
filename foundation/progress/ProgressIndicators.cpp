#include "foundation/progress/ProgressIndicators.h"

#include "foundation/progress/WaitCursor.h"
#include "foundation/strings/HighResolutionTimer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRefreshTicks = 45;
constexpr int16_t kWaitCursorId = 260;
constexpr int16_t kArrowCursorId = 147;

TStatusProgress gStatusProgress;
int32_t gBounce = 0;

void SetCursorById(int16_t id) {
  if (StatusLineHooks().setAppCursor) StatusLineHooks().setAppCursor(id);
}

// The text hook gets at most 63 characters of the run's text.
void CallTextHook(int32_t total, ConstStr255Param text) {
  if (!gStatusProgressTextHook || !text || text[0] == 0) return;
  TStatusProgressText cut{};
  const unsigned n = std::min<unsigned>(text[0], 63);
  cut.text[0] = static_cast<unsigned char>(n);
  std::memcpy(cut.text + 1, text + 1, n);
  gStatusProgressTextHook(total, cut);
}

}  // namespace

uint32_t GetSixtiethTicks() { return static_cast<uint32_t>(uint64_t(GetTimerTickCount()) * 60u / 1000u); }

TStatusLineHooks& StatusLineHooks() {
  static TStatusLineHooks hooks;
  return hooks;
}

TStatusProgress& StatusProgress() { return gStatusProgress; }

void ResetStatusProgress() {
  gStatusProgress = TStatusProgress{};
  gStatusUpdateDepth = 0;
  gBounce = 0;
  gKeepBusyCursor = false;
}

// --- indicators ---

void ProgressIndicator::SetDeferredStart(bool) {}

void ProgressIndicator::Start(int32_t total, const TXString& text) {
  Str255 pascal;
  text.CopyToStr255(pascal);
  Start(total, pascal);
}

TimedProgressIndicator::TimedProgressIndicator(bool showStatusProgress, bool spinCursor, bool restoreArrow)
    : fShowStatusProgress(showStatusProgress), fSpinCursor(spinCursor), fRestoreArrow(restoreArrow) {}

void TimedProgressIndicator::BeginOnStatusLine(ConstStr255Param text) {
  BeginStatusProgress(text, fTotal);
  CallTextHook(fTotal, text);
}

void TimedProgressIndicator::Start(int32_t total, ConstStr255Param text) {
  fCount = 0;
  fTotal = total;
  fMessage = TXString(text);
  fLastUpdateTicks = 0;
  fLastShownCount = 0;
  if (fShowStatusProgress) BeginOnStatusLine(text);
  if (!fDeferredStart) {
    Advance(0);
    fLastUpdateTicks = 0;
    fLastShownCount = 0;
  }
  fRunning = true;
}

bool TimedProgressIndicator::Advance(int32_t delta) {
  if (fSpinCursor) SpinWaitCursor(false);
  if (!fShowStatusProgress) return false;
  fCount += delta;
  const uint32_t now = GetSixtiethTicks();
  const int32_t maximum = gStatusProgress.maximum;
  if (now - fLastUpdateTicks >= kRefreshTicks || (maximum > 0 && fCount == maximum)) {
    AdvanceStatusProgress(fCount - fLastShownCount);
    fLastUpdateTicks = now;
    fLastShownCount = fCount;
    return true;
  }
  return false;
}

void TimedProgressIndicator::End() {
  if (fSpinCursor && fRestoreArrow && !gKeepBusyCursor) SetCursorById(kArrowCursorId);
  if (fShowStatusProgress) EndStatusProgress();
  fCount = 0;
  fLastUpdateTicks = 0;
  fLastShownCount = 0;
  fRunning = false;
}

void TimedProgressIndicator::GetState(bool* running, int32_t* count, int32_t* total, TXString* text) const {
  if (running) *running = fRunning;
  if (count) *count = fCount;
  if (total) *total = fTotal;
  if (text) *text = fMessage;
}

void TimedProgressIndicator::SetMessage(ConstStr255Param text) {
  fMessage = TXString(text);
  gStatusProgress.message = fMessage;
}

void TimedProgressIndicator::Restart(int32_t total, ConstStr255Param text, int32_t position) {
  fTotal = total;
  fMessage = TXString(text);
  fCount = position;
  if (fShowStatusProgress) {
    BeginOnStatusLine(text);
    AdvanceStatusProgress(position);
  }
  if (fSpinCursor) SpinWaitCursor(false);
  fLastUpdateTicks = 0;
  fLastShownCount = position;
}

void WatchSpinningProgressIndicator::Start(int32_t, ConstStr255Param) {
  if (fDeferredStart) {
    fStartTicks = GetSixtiethTicks();
  } else {
    fStartTicks = 0;
    Advance(0);
  }
}

bool WatchSpinningProgressIndicator::Advance(int32_t) {
  if (fSpinning) {
    SpinWaitCursor(false);
  } else if (GetSixtiethTicks() - fStartTicks > fDelayTicks) {
    SetCursorById(kWaitCursorId);
    fSpinning = true;
  }
  return true;
}

void WatchSpinningProgressIndicator::End() {
  SetCursorById(kArrowCursorId);
  fSpinning = false;
  fStartTicks = 0;
}

void WatchSpinningProgressIndicator::GetState(bool* running, int32_t* count, int32_t* total, TXString* text) const {
  if (running) *running = fSpinning;
  if (count) *count = 0;
  if (total) *total = 0;
  if (text) *text = TXString();
}

TBusyCursorTimer::TBusyCursorTimer(uint32_t delayTicks) : fStartTicks(GetSixtiethTicks()), fDelayTicks(delayTicks) {
  if (delayTicks == 0) {
    fShown = true;
    SpinWaitCursor(false);
  }
}

TBusyCursorTimer::~TBusyCursorTimer() {
  if (StatusLineHooks().restoreToolCursor) StatusLineHooks().restoreToolCursor();
}

void TBusyCursorTimer::Tick() {
  if (!fShown && GetSixtiethTicks() - fStartTicks < fDelayTicks) return;
  fShown = true;
  SpinWaitCursor(false);
}

TBusyCursorKeeper::TBusyCursorKeeper() : fSaved(gKeepBusyCursor), fFlag(&gKeepBusyCursor) { gKeepBusyCursor = true; }

TBusyCursorKeeper::~TBusyCursorKeeper() {
  SetCursorById(kArrowCursorId);
  *fFlag = fSaved;
}

// --- status-line progress ---

void BeginStatusProgress(ConstStr255Param text, int32_t total) {
  TStatusProgress& s = gStatusProgress;
  if (total <= 0) {
    s.progressShown = false;
    return;
  }
  if (s.depth == 0 && !s.message.IsEmpty()) s.savedMessage = s.message;
  s.depth = static_cast<int16_t>(std::min<int>(s.depth + 1, INT16_MAX));
  s.progressShown = true;
  s.message = TXString(text);
  s.value = 0;
  s.maximum = total;
  if (StatusLineHooks().beginBar) StatusLineHooks().beginBar(s.message, total);
}

void AdvanceStatusProgress(int32_t delta) {
  TStatusProgress& s = gStatusProgress;
  const int64_t value = int64_t(s.value) + delta;
  s.value = static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
  s.progressShown = true;
  ++gStatusUpdateDepth;
  if (StatusLineHooks().advanceBar) StatusLineHooks().advanceBar(delta, s.message);
  --gStatusUpdateDepth;
  if (gStatusProgressValueHook && s.maximum > 0 && !s.message.IsEmpty())
    gStatusProgressValueHook(static_cast<int16_t>(s.value));
  if (s.value > s.maximum) {
    gBounce = (gBounce + 1) % 3;
    SetStatusProgressValue(s.maximum - gBounce);
  }
}

void SetStatusProgressValue(int32_t value) {
  TStatusProgress& s = gStatusProgress;
  s.progressShown = true;
  s.value = value < 0 ? 0 : value;
  ++gStatusUpdateDepth;
  if (StatusLineHooks().setBar) StatusLineHooks().setBar(s.value);
  --gStatusUpdateDepth;
  if (s.value > s.maximum && StatusLineHooks().endBar) StatusLineHooks().endBar();
}

void EndStatusProgress() {
  TStatusProgress& s = gStatusProgress;
  if (s.depth > 0) --s.depth;
  if (s.depth == 0) {
    s.progressShown = false;
    s.message = s.savedMessage;
    s.savedMessage = TXString();
  } else if (s.progressShown) {
    s.message = TXString();
  }
  s.value = 0;
  s.maximum = 0;
  if (StatusLineHooks().endBar) StatusLineHooks().endBar();
  if (s.depth == 0) ShowStatusMessage(s.message, 1);
}

void SetStatusMessageText(const TXString& text) {
  if (!StatusLineHooks().hasCurrentDocWindow || !StatusLineHooks().hasCurrentDocWindow()) return;
  TStatusProgress& s = gStatusProgress;
  s.savedMessage = text;
  if (s.depth == 0) {
    s.message = text;
    s.value = 0;
    s.maximum = 1;
  }
}

void ShowStatusMessage(const TXString& text, int32_t level) {
  // The text is copied first: it may be the record's own message.
  const TXString shown = text;
  SetStatusMessageText(shown);
  if (StatusLineHooks().setMessage) StatusLineHooks().setMessage(shown, level);
}

void ShowStatusMessageStr(ConstStr255Param text) { ShowStatusMessage(TXString(text), 0); }

void ClearStatusMessages() {
  gStatusProgress.message = TXString();
  gStatusProgress.savedMessage = TXString();
  if (StatusLineHooks().setMessage) StatusLineHooks().setMessage(TXString(), 1);
  if (StatusLineHooks().setAdvice) StatusLineHooks().setAdvice(TXString());
}

void ShowStatusAdvice(const TXString& text) {
  if (StatusLineHooks().setAdvice) StatusLineHooks().setAdvice(text);
}

void ShowDataBarMessage(ConstStr255Param text, bool flag) {
  gStatusProgress.dataBarMessage = TXString(text);
  gStatusProgress.dataBarFlag = flag;
  if (StatusLineHooks().setDataBarMessage) StatusLineHooks().setDataBarMessage(gStatusProgress.dataBarMessage, flag);
}

TXString GetDataBarMessage() { return gStatusProgress.dataBarMessage; }

void ClearDataBarMessage() {
  gStatusProgress.dataBarMessage = TXString();
  if (StatusLineHooks().setDataBarMessage)
    StatusLineHooks().setDataBarMessage(gStatusProgress.dataBarMessage, gStatusProgress.dataBarFlag);
}
