// Small operations the shell owns and the whole program calls: the throttled
// tests for waiting input and for a user abort, elapsed times, whether modal
// feedback may be shown, and a few checks and sizes.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "foundation/platform/ToolboxPorts.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Whether the user asked to stop a long operation: Escape, or Ctrl and the
// period key, held down. The keys are tested at most once every 15 ticks
// (sixtieths of a second); when the answer is true the keyboard events that
// wait in the queue are removed.
bool UserAbortRequested();
// The same, under the other name callers use.
bool CheckUserAbort();

// At most every quarter second: whether mouse-button or keyboard input waits
// (without taking it); false otherwise.
bool InputPendingThrottled(void* unused);

// Handles the paint and close events that wait for any window, then runs two
// idle passes (nothing without the application object).
void PumpPendingMessagesNow(void* unused);

// Time stamps of the high-resolution clock (nanoseconds of the monotonic
// clock), and the seconds since one.
uint64_t TakeTimeStamp();
double SecondsSince(uint64_t stamp);
// Logs the clock's counts per second (level 3) and the shortest time it can
// measure (level 6).
void LogTimerResolution();

// False in AUTOBUILD mode, true otherwise.
bool ModalFeedbackAllowed();

// True for zero, normal and denormal numbers; false for infinities and NaNs.
bool IsFiniteDouble(double value);

// Elements to reserve for the wide form of a narrow text of n bytes, and
// bytes for the narrow form of a wide text of n characters.
constexpr size_t WideBufferSize(size_t n) { return n * 3 + 1; }
constexpr size_t NarrowBufferSize(size_t n) { return n * 3 + 4; }

// --- wide and narrow text ---
enum : unsigned {
  kCodePageWindows = 1252,
  kCodePageSymbol = 42,
  kCodePageUtf8 = 65001,
};
// Narrow text of a code page (1252, 42 symbol, 65001 UTF-8; any other is
// taken as 1252) into UTF-16. False and count 0 without a buffer; an empty
// text gives an empty wide text, count 0 and true; false when the result
// does not fit or nothing came out.
bool MultiByteToWide(unsigned codePage, const char* narrow, size_t byteCount, char16_t* wide, size_t bufferLength,
                     size_t& count);
// UTF-16 into narrow text: UTF-8 for code page 65001, else the Windows
// character set translated into the program's own (Mac) characters.
// False for a buffer size of 0, without a buffer (count 0), when the result
// does not fit or nothing came out; an empty text gives "", count 0 and true.
bool WideToMacText(unsigned codePage, const char16_t* wide, size_t charCount, char* narrow, size_t bufferSize,
                   size_t& count);
// Characters before the terminating 0.
size_t WideTextLength(const char16_t* wide);
char16_t LowerCaseWideChar(char16_t c);

// --- 16-bit rectangles ---
// The smallest rectangle with both points as corners.
Rect16 Pt2Rect16(Point16 a, Point16 b);
// Strictly inside: points on an edge are outside.
bool PointInRect16(const Rect16& r, Point16 p);

// --- record helpers ---
// A colour of 8-bit components widened to 16-bit components (times 257).
RGBColor WidenColor8(uint8_t red, uint8_t green, uint8_t blue);
// Copies a record of three 16-bit words field by field.
void CopyThreeWords(const RGBColor& from, RGBColor& to);

// A record tagged with its kind; kind 3 carries a 32-bit, a 16-bit and a
// 32-bit value.
struct TTaggedRecord {
  int16_t kind = 0;
  int32_t first = 0;
  int16_t second = 0;
  int32_t third = 0;
};
void SetTaggedRecordKind3(TTaggedRecord& record, int32_t first, int16_t second, int32_t third);

// A dialog helper's owned array (the items it shows); released when the
// dialog is done with it.
struct TDialogArrayHolder {
  std::unique_ptr<int32_t[]> items;
  size_t count = 0;
};
void ReleaseDialogHelperArray(TDialogArrayHolder& holder);

// Feeds a rich-text reader from a memory buffer: each call copies at most
// `requested` bytes from the current position on, advances it and reports
// the count, 0 at the end. Answers 0 (no error), 1 without a stream.
struct TMemoryStream {
  const char* buffer = nullptr;
  size_t length = 0;
  size_t position = 0;
};
uint32_t MemoryStreamInCallback(TMemoryStream* stream, char* into, size_t requested, size_t& count);
// Reads a whole memory stream through the callback in pieces of `chunk`
// bytes, as a rich-text control does (the drawing view's clipboard text).
std::string ReadMemoryStream(TMemoryStream& stream, size_t chunk);

// The tick count in sixtieths of a second (a monotonic clock); tests replace it.
extern std::function<uint32_t()> gShellTickCountHook;
// Whether input waits in the queue; tests replace it.
extern std::function<bool()> gInputWaitingHook;
// Forgets the last checks (tests).
void ResetShellUtilitiesForTesting();
