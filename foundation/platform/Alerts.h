// The program's alerts at their least: every alert is logged, and shown
// through a display that the application installs once its main window
// exists (until then, and in tests, only the log line is written).
#pragma once

#include <cstdint>
#include <functional>

class TXString;

enum class TAlertKind { kCritical, kInform };

// Logs "ALERT:[CRITICAL] %s" and, with advice, "ALERTADVICE:[CRITICAL] %s",
// then shows the alert. An empty message shows nothing.
void AlertCritical(const TXString& message, const TXString& advice);
// Logs "ALERT: %s" and shows the alert. An empty message shows nothing.
void AlertInform(const TXString& message, const TXString& advice);

// The informational alert of an item of the alert list (string list 600),
// with the advice of another item (none for -1). An item without words
// shows nothing. Kind 4 asks for a minor alert, shown like the others.
constexpr short kAlertStringList = 600;
void AlertFromAlertList(int16_t textIndex, int kind, int16_t adviceIndex);

// The display of the alerts; empty: none.
extern std::function<void(TAlertKind kind, const TXString& message, const TXString& advice)> gAlertDisplayHook;
