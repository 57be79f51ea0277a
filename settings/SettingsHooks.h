// What the settings code needs of the application shell, filled in by the
// application at start-up. The defaults suit programs without a window
// (tests, tools): quitting ends the process, questions are answered no.
#pragma once

#include <functional>

class TXString;

struct TSettingsHooks {
  // Ends the program at once (the XML component is missing).
  std::function<void()> quitApplication;
  // The question after a failed save of the preferences: title, message and
  // the two button texts; true when the first button is chosen.
  std::function<bool(const TXString& title, const TXString& message, const TXString& first, const TXString& second)>
      askQuestion;
};

TSettingsHooks& SettingsHooks();
