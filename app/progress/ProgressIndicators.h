// Progress indicators for long operations: started with a total count and a
// text, advanced by steps, ended. The timed indicator shows its progress
// through the display the application installs; the spinning one only turns
// the wait cursor.
//
// Inline only, so that code below the application shell can report progress
// without linking it.
#pragma once

#include "exchange/commands/WaitCursor.h"
#include "foundation/strings/TXString.h"

// True while progress display is switched off program-wide.
inline bool gSuppressProgressDisplay = false;

class TProgressIndicator {
 public:
  virtual ~TProgressIndicator() = default;
  virtual void Start(long total, const TXString& text) {
    fTotal = total < 0 ? 0 : total;
    fDone = 0;
    fText = text;
    fRunning = true;
  }
  virtual void Step(long steps = 1) {
    if (fRunning && steps > 0) fDone = fDone + steps > fTotal ? fTotal : fDone + steps;
  }
  virtual void End() { fRunning = false; }

  long Total() const { return fTotal; }
  long Done() const { return fDone; }
  bool IsRunning() const { return fRunning; }
  const TXString& Text() const { return fText; }

 protected:
  long fTotal = 0;
  long fDone = 0;
  bool fRunning = false;
  TXString fText;
};

// Shows a progress state (done of total, with the text; running false when
// it ends). Installed by the application.
inline void (*gProgressDisplayHook)(long done, long total, const TXString& text, bool running) = nullptr;

class TimedProgressIndicator : public TProgressIndicator {
 public:
  explicit TimedProgressIndicator(bool showText = true, bool = false, bool = false) : fShowText(showText) {}
  ~TimedProgressIndicator() override {
    if (fRunning) End();
  }
  void Start(long total, const TXString& text) override {
    TProgressIndicator::Start(total, text);
    Show();
  }
  void Step(long steps = 1) override {
    TProgressIndicator::Step(steps);
    Show();
  }
  void End() override {
    TProgressIndicator::End();
    Show();
  }

 private:
  void Show() {
    if (gProgressDisplayHook) gProgressDisplayHook(fDone, fTotal, fShowText ? fText : TXString(), fRunning);
  }
  bool fShowText;
};

class WatchSpinningProgressIndicator : public TProgressIndicator {
 public:
  void Step(long steps = 1) override {
    TProgressIndicator::Step(steps);
    SpinWaitCursor(false);
  }
};
