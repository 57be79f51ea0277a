#include "app/startup/ShellUtilities.h"

#include "app/frames/ModalLevel.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/StartupSequence.h"
#include "foundation/platform/UserLog.h"
#include "host/win/input/KeyStates.h"
#include "host/win/input/PendingEvents.h"

#include "foundation/strings/CharacterSets.h"
#include "host/system/TextEncoding.h"

#include <QChar>
#include <QString>

#include <algorithm>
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

// Looks into the queue with the modal level raised, so that no idle work
// starts while the events ahead of the input are delivered.
bool LookForWaitingInput() {
  TModalLevelRaiser modal;
  return PeekPendingUserInput();
}

}  // namespace

std::function<uint32_t()> gShellTickCountHook = MonotonicTicks;
std::function<bool()> gInputWaitingHook = LookForWaitingInput;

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

uint64_t TakeTimeStamp() {
  using namespace std::chrono;
  return uint64_t(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

double SecondsSince(uint64_t stamp) {
  const uint64_t now = TakeTimeStamp();
  return now > stamp ? double(now - stamp) / 1e9 : 0.0;
}

void LogTimerResolution() {
  LogMessage(3, "Windows timer resolution - %f units/sec", 1e9);
  const uint64_t stamp = TakeTimeStamp();
  LogMessage(6, "Minimum Timer Result - %f sec", SecondsSince(stamp));
}

bool ModalFeedbackAllowed() { return gStartupState.autobuildMode == 0; }

bool IsFiniteDouble(double value) { return std::isfinite(value); }

bool MultiByteToWide(unsigned codePage, const char* narrow, size_t byteCount, char16_t* wide, size_t bufferLength,
                     size_t& count) {
  count = 0;
  if (!wide || bufferLength == 0) return false;
  if (byteCount == 0 || !narrow) {
    wide[0] = 0;
    return true;
  }
  QString text;
  if (codePage == kCodePageSymbol) {
    // Symbol fonts map their bytes into the private-use area.
    for (size_t i = 0; i < byteCount; ++i) text += QChar(char16_t(0xF000 + static_cast<unsigned char>(narrow[i])));
  } else if (codePage == kCodePageUtf8) {
    text = QString::fromUtf8(narrow, qsizetype(byteCount));
  } else {
    text = QString::fromStdString(Windows1252ToUtf8(std::string_view(narrow, byteCount)));
  }
  if (text.isEmpty() || size_t(text.size()) > bufferLength) return false;
  std::copy(text.utf16(), text.utf16() + text.size(), wide);
  if (size_t(text.size()) < bufferLength) wide[text.size()] = 0;
  count = size_t(text.size());
  return true;
}

bool WideToMacText(unsigned codePage, const char16_t* wide, size_t charCount, char* narrow, size_t bufferSize,
                   size_t& count) {
  count = 0;
  if (bufferSize == 0 || !narrow) return false;
  if (charCount == 0 || !wide) {
    narrow[0] = 0;
    return true;
  }
  const std::string utf8 = QString::fromUtf16(wide, qsizetype(charCount)).toStdString();
  std::string out;
  if (codePage == kCodePageUtf8) {
    out = utf8;
  } else if (codePage == kCodePageSymbol) {
    for (size_t i = 0; i < charCount; ++i) out += char(wide[i] >= 0xF000 && wide[i] <= 0xF0FF ? wide[i] - 0xF000 : wide[i] & 0xFF);
  } else {
    out = Utf8ToWindows1252(utf8);
  }
  if (out.empty() || out.size() > bufferSize) return false;
  if (codePage != kCodePageUtf8) TranslateWindowsToMac(out.data(), out.data(), out.size());
  std::copy(out.begin(), out.end(), narrow);
  if (out.size() < bufferSize) narrow[out.size()] = 0;
  count = out.size();
  return true;
}

size_t WideTextLength(const char16_t* wide) {
  size_t n = 0;
  while (wide && wide[n]) ++n;
  return n;
}

char16_t LowerCaseWideChar(char16_t c) { return QChar(c).toLower().unicode(); }

Rect16 Pt2Rect16(Point16 a, Point16 b) {
  return Rect16{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

bool PointInRect16(const Rect16& r, Point16 p) { return r.left < p.h && p.h < r.right && r.top < p.v && p.v < r.bottom; }

void PumpPendingMessagesNow(void*) {
  if (CPlanoraApp* app = GetPlanoraApp()) app->PumpPendingMessages(true, nullptr);
}

RGBColor WidenColor8(uint8_t red, uint8_t green, uint8_t blue) {
  return RGBColor{uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257)};
}

void CopyThreeWords(const RGBColor& from, RGBColor& to) {
  to.red = from.red;
  to.green = from.green;
  to.blue = from.blue;
}

void SetTaggedRecordKind3(TTaggedRecord& record, int32_t first, int16_t second, int32_t third) {
  record.kind = 3;
  record.first = first;
  record.second = second;
  record.third = third;
}

void ReleaseDialogHelperArray(TDialogArrayHolder& holder) {
  holder.items.reset();
  holder.count = 0;
}

uint32_t MemoryStreamInCallback(TMemoryStream* stream, char* into, size_t requested, size_t& count) {
  count = 0;
  if (!stream || (!stream->buffer && stream->length > 0)) return 1;
  if (stream->position >= stream->length || !into) return 0;
  count = std::min(requested, stream->length - stream->position);
  std::copy_n(stream->buffer + stream->position, count, into);
  stream->position += count;
  return 0;
}

std::string ReadMemoryStream(TMemoryStream& stream, size_t chunk) {
  std::string text;
  std::string piece(std::max<size_t>(chunk, 1), '\0');
  size_t count = 0;
  while (MemoryStreamInCallback(&stream, piece.data(), piece.size(), count) == 0 && count > 0)
    text.append(piece.data(), count);
  return text;
}

void ResetShellUtilitiesForTesting() {
  gLastAbortCheck = 0;
  gLastInputCheck = 0;
  gShellTickCountHook = MonotonicTicks;
  gInputWaitingHook = LookForWaitingInput;
  hostwin::ResetKeyStates();
}
