// Progress of long operations. Two ways to show it: the status-line progress,
// one global record with nesting that drives the progress bar of the main
// frame's status bar, and the busy cursor. The indicator classes are what a
// long operation holds: TimedProgressIndicator feeds the status line at most
// every 45 ticks and can spin the busy cursor; WatchSpinningProgressIndicator
// only shows and spins the busy cursor.
//
// Time is counted in ticks of 1/60 second of the program clock. The
// application fills StatusLineHooks() with the status bar and the cursor; with
// no hooks the record still counts and nothing is shown. User-interface
// thread only.
#pragma once

#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>

// True while progress display is switched off program-wide.
inline bool gSuppressProgressDisplay = false;

// The program clock in sixtieths of a second.
uint32_t GetSixtiethTicks();

// The interface long operations hold.
class ProgressIndicator {
 public:
  virtual ~ProgressIndicator() = default;
  virtual void Start(int32_t total, ConstStr255Param text) = 0;
  // True when the display was refreshed.
  virtual bool Advance(int32_t delta) = 0;
  virtual void End() = 0;
  // With deferred start off, Start shows the progress at once.
  virtual void SetDeferredStart(bool deferred);
  virtual void GetState(bool* running, int32_t* count, int32_t* total, TXString* text) const = 0;

  // Start with a text of the program's own (cut to 255 bytes).
  void Start(int32_t total, const TXString& text);
};

class TimedProgressIndicator : public ProgressIndicator {
 public:
  explicit TimedProgressIndicator(bool showStatusProgress = true, bool spinCursor = false, bool restoreArrow = false);
  using ProgressIndicator::Start;
  void Start(int32_t total, ConstStr255Param text) override;
  bool Advance(int32_t delta) override;
  void End() override;
  void SetDeferredStart(bool deferred) override { fDeferredStart = deferred; }
  void GetState(bool* running, int32_t* count, int32_t* total, TXString* text) const override;
  // Changes the text of the run without redrawing.
  virtual void SetMessage(ConstStr255Param text);
  // Begins again at position of total, shown at once: a second phase over
  // the same items restarts with total 2n at position n.
  void Restart(int32_t total, ConstStr255Param text, int32_t position);

 private:
  void BeginOnStatusLine(ConstStr255Param text);

  bool fRunning = false;
  int32_t fCount = 0;
  int32_t fTotal = 0;
  TXString fMessage;
  bool fShowStatusProgress;
  bool fSpinCursor;
  bool fRestoreArrow;
  uint32_t fLastUpdateTicks = 0;
  int32_t fLastShownCount = 0;
  bool fDeferredStart = true;
};

class WatchSpinningProgressIndicator : public ProgressIndicator {
 public:
  using ProgressIndicator::Start;
  void Start(int32_t total, ConstStr255Param text) override;
  bool Advance(int32_t delta) override;
  void End() override;
  void SetDeferredStart(bool deferred) override { fDeferredStart = deferred; }
  void GetState(bool* running, int32_t* count, int32_t* total, TXString* text) const override;

 private:
  uint32_t fDelayTicks = 0;
  uint32_t fStartTicks = 0;
  bool fSpinning = false;
  bool fDeferredStart = true;
};

// Shows the busy cursor once the delay has passed (at once for 0); puts the
// tool's cursor back when the scope ends.
class TBusyCursorTimer {
 public:
  explicit TBusyCursorTimer(uint32_t delayTicks);
  ~TBusyCursorTimer();
  TBusyCursorTimer(const TBusyCursorTimer&) = delete;
  TBusyCursorTimer& operator=(const TBusyCursorTimer&) = delete;
  void Tick();

 private:
  uint32_t fStartTicks;
  uint32_t fDelayTicks;
  bool fShown = false;
};

// While one exists, timed indicators leave the busy cursor in place at their
// end; its own end shows the arrow.
inline bool gKeepBusyCursor = false;
class TBusyCursorKeeper {
 public:
  TBusyCursorKeeper();
  ~TBusyCursorKeeper();
  TBusyCursorKeeper(const TBusyCursorKeeper&) = delete;
  TBusyCursorKeeper& operator=(const TBusyCursorKeeper&) = delete;

 private:
  bool fSaved;
  bool* fFlag;
};

// --- the status-line progress ---

struct TStatusProgress {
  bool progressShown = true;
  int16_t depth = 0;
  int32_t maximum = 0;
  int32_t value = 0;
  TXString message;
  TXString savedMessage;
  bool dataBarFlag = false;
  TXString dataBarMessage;
};
TStatusProgress& StatusProgress();

// Raised around every update of the status bar's progress pane; drawing code
// skips its work while it is positive.
inline int32_t gStatusUpdateDepth = 0;
// Installed by the render bridge for the length of a render.
inline void (*gStatusProgressValueHook)(int16_t value) = nullptr;
struct TStatusProgressText {
  unsigned char text[64];  // length-prefixed, at most 63 characters
};
inline void (*gStatusProgressTextHook)(int32_t total, TStatusProgressText text) = nullptr;

void BeginStatusProgress(ConstStr255Param text, int32_t total);
void AdvanceStatusProgress(int32_t delta);
void SetStatusProgressValue(int32_t value);
void EndStatusProgress();

void SetStatusMessageText(const TXString& text);
void ShowStatusMessage(const TXString& text, int32_t level);
void ShowStatusMessageStr(ConstStr255Param text);
void ClearStatusMessages();
void ShowStatusAdvice(const TXString& text);
void ShowDataBarMessage(ConstStr255Param text, bool flag);
TXString GetDataBarMessage();
void ClearDataBarMessage();

// What the application gives the status-line progress. Unset entries do
// nothing (a missing main frame or document window).
struct TStatusLineHooks {
  void (*beginBar)(const TXString& text, int32_t total) = nullptr;
  void (*setBar)(int32_t value) = nullptr;
  void (*advanceBar)(int32_t delta, const TXString& text) = nullptr;
  void (*endBar)() = nullptr;
  void (*setMessage)(const TXString& text, int32_t level) = nullptr;
  void (*setAdvice)(const TXString& text) = nullptr;
  void (*setDataBarMessage)(const TXString& text, bool flag) = nullptr;
  bool (*hasCurrentDocWindow)() = nullptr;
  void (*setAppCursor)(int16_t id) = nullptr;
  void (*restoreToolCursor)() = nullptr;
};
TStatusLineHooks& StatusLineHooks();

// Back to the state at load (for tests).
void ResetStatusProgress();
