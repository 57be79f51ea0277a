// The program's alerts at their least: every alert is logged, and shown
// through a display that the application installs once its main window
// exists (until then, and in tests, only the log line is written).
#pragma once

#include <functional>

class TXString;

enum class TAlertKind { kCritical, kInform };

// Logs "ALERT:[CRITICAL] %s" and, with advice, "ALERTADVICE:[CRITICAL] %s",
// then shows the alert. An empty message shows nothing.
void AlertCritical(const TXString& message, const TXString& advice);
// Logs "ALERT: %s" and shows the alert. An empty message shows nothing.
void AlertInform(const TXString& message, const TXString& advice);

// The display of the alerts; empty: none.
extern std::function<void(TAlertKind kind, const TXString& message, const TXString& advice)> gAlertDisplayHook;
