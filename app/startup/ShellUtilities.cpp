#include "app/startup/ShellUtilities.h"

#include "app/startup/StartupSequence.h"
#include "host/win/input/KeyStates.h"
#include "ui/palettes/UserInputPending.h"

#include <chrono>
#include <cmath>

namespace {

uint32_t MonotonicTicks() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000);
}

double MonotonicMicroseconds() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t gLastAbortCheck = 0;
double gLastInputCheck = 0;

}  // namespace

std::function<uint32_t()> gShellTickCountHook = MonotonicTicks;
std::function<bool()> gInputWaitingHook = [] { return IsUserInputPending(); };

bool UserAbortRequested() {
  const uint32_t now = gShellTickCountHook ? gShellTickCountHook() : MonotonicTicks();
  if (now < gLastAbortCheck) {
    // The clock went back: only remember it.
    gLastAbortCheck = now;
    return false;
  }
  if (gLastAbortCheck != 0 && now - gLastAbortCheck < 15) return false;
  gLastAbortCheck = now;
  hostwin::InstallKeyStateTracker();
  const bool abort = hostwin::IsKeyDown(Qt::Key_Escape) ||
                     (hostwin::IsKeyDown(Qt::Key_Period) && hostwin::IsControlDown());
  if (abort) hostwin::DiscardPendingKeyboardEvents();
  return abort;
}

bool CheckUserAbort() { return UserAbortRequested(); }

bool InputPendingThrottled(void*) {
  const double now = MonotonicMicroseconds();
  if (now - gLastInputCheck <= 250000.0) return false;
  gLastInputCheck = now;
  return gInputWaitingHook && gInputWaitingHook();
}

bool ModalFeedbackAllowed() { return gStartupState.autobuildMode == 0; }

bool IsFiniteDouble(double value) { return std::isfinite(value); }

void ResetShellUtilitiesForTesting() {
  gLastAbortCheck = 0;
  gLastInputCheck = 0;
  gShellTickCountHook = MonotonicTicks;
  gInputWaitingHook = [] { return IsUserInputPending(); };
  hostwin::ResetKeyStates();
}
