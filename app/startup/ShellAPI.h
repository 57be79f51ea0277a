// Ending the program at once, and the messages the shell shows while it
// starts (before the main window can show anything itself).
#pragma once

#include <functional>
#include <string>

namespace ShellAPI {
// With 1: ends the process at once with status 1, without the shut-down
// sequence (the user log is flushed first). Tests replace the ending through
// gQuitApplicationHook; when the hook returns, so does this call, and the
// caller goes on to its own failure path. Any other argument closes the main
// window, which ends the program the ordinary way.
void QuitApplication(int code);
}  // namespace ShellAPI

extern std::function<void(int code)> gQuitApplicationHook;

enum class TStartupMessageKind { kInformation, kWarning, kError };

// Shows a message (UTF-8) with an OK button: in a message box while a window
// system is up, and always on standard error as well, so that a failed start
// from a terminal says why. Tests replace the display through
// gStartupMessageHook.
void ShowStartupMessage(TStartupMessageKind kind, const std::string& caption, const std::string& text);
extern std::function<void(TStartupMessageKind, const std::string& caption, const std::string& text)>
    gStartupMessageHook;

// The program's built-in texts, for the moments before (or without) its
// resource files: 128 the program's title, 150 the base name that marks the
// viewer edition, 405 an unsupported processor, 1032 and 1035 a missing or too
// old media layer, 1036 a media layer newer than the program knows,
// 2193 the main resource file's name. Unknown ids give an empty text.
std::string ExecutableString(int id);

// The program's default caption for message boxes.
std::string DefaultMessageCaption();
