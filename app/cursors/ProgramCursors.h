// The program's cursors: tools, dialogs and long operations ask for the
// mouse cursor by a 16-bit cursor id. The shell turns the id into a cursor
// and shows it, runs the wait cursor for the busy ids, and keeps the current
// id and cursor so that the drawing view can show the program's cursor again
// whenever it is asked for one.
#pragma once

#include <QCursor>

#include <cstdint>
#include <functional>
#include <optional>

struct TIconHolder;

// The ids that run the wait cursor: 4 and 260 to 267.
bool IsWaitCursorId(int16_t id);

// Shows the cursor of the id. False only when the id yields no cursor; a
// running wait cursor is ended first all the same. While the hold flag is
// set every request answers true and changes nothing.
bool SetAppCursor(int16_t id);

// The cursor of the id, made but not shown: the colour image 40,000 + id
// when the program has one, else the system or resource cursor of the
// cursor table; nothing for an id the table does not know.
std::optional<QCursor> LoadProgramCursor(int16_t id);

// The cursor resource ('CURS', 16 × 16 one-bit image, mask and hot point)
// of the id from the open resource files, drawn at twice its size; nothing
// when no file holds it or it is too short.
std::optional<QCursor> LoadCursorResource(int16_t resourceId);

// The icon of the holder made into a cursor with the hot point (32, 32) in
// the middle of the 64 × 64 colour cursor image; nothing for an empty holder.
std::optional<QCursor> MakeCursorFromIcon(const TIconHolder* holder);

// The current id, and the current cursor (nothing while the wait cursor
// runs or before the first cursor).
int16_t CurrentAppCursorId();
std::optional<QCursor> CurrentAppCursor();
bool IsWaitCursorRunning();

// While set, cursor requests are accepted without effect. Answers the value
// it had. Scrolling sets it for the length of a scroll.
bool SetAppCursorHold(bool hold);
bool AppCursorHold();

// The window-side answers the cursor code needs; the defaults ask the main
// frame. Tests replace them.
struct TProgramCursorHooks {
  // Whether the main frame has an active document frame.
  std::function<bool()> hasActiveDocumentFrame;
  // Whether the mouse is over a window other than the active view (false
  // when there is no active view).
  std::function<bool()> mouseOverOtherWindow;
  // Shows the cursor in the active document window now.
  std::function<void(const QCursor&)> showCursor;
  // Starts (true) or ends (false) the wait cursor; renew asks again for the
  // wait cursor while it runs.
  std::function<void(bool start)> waitCursor;
  std::function<void()> renewWaitCursor;
};
TProgramCursorHooks& ProgramCursorHooks();

// Makes the view, the keyboard entry and the save commands ask this code
// for their cursors (the main frame takes CurrentAppCursor when made).
void InstallProgramCursors();

// Ends a running wait cursor and forgets the current cursor (for tests and
// shut-down).
void ResetProgramCursors();
