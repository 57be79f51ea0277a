#include "app/cursors/ProgramCursors.h"

#include "app/frames/MainFrame.h"
#include "app/view/KeyboardEntry.h"
#include "app/view/ViewServices.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/gdi/Images.h"
#include "model/filing/commands/SaveModes.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

struct TCursorState {
  int16_t currentId = 0;
  std::optional<QCursor> current;
  bool waitRunning = false;
  bool hold = false;
};

TCursorState& State() {
  static TCursorState state;
  return state;
}

// The system cursors of the cursor table.
struct TSystemCursorRow {
  int16_t id;
  Qt::CursorShape shape;
};
constexpr std::array<TSystemCursorRow, 14> kSystemCursors{{
    {1, Qt::IBeamCursor},   {101, Qt::IBeamCursor},  {4, Qt::WaitCursor},    {260, Qt::WaitCursor},
    {261, Qt::WaitCursor},  {262, Qt::WaitCursor},   {263, Qt::WaitCursor},  {264, Qt::WaitCursor},
    {265, Qt::WaitCursor},  {266, Qt::WaitCursor},   {267, Qt::WaitCursor},  {93, Qt::SizeAllCursor},
    {104, Qt::ArrowCursor}, {147, Qt::ArrowCursor},
}};

// Cursor id → cursor resource id.
struct TResourceCursorRow {
  int16_t id;
  int16_t resource;
};
constexpr std::array<TResourceCursorRow, 67> kResourceCursors{{
    {90, 152},      {91, 153},      {99, 158},      {100, 22053},   {102, 22054},   {103, 143},     {105, 170},
    {106, 157},     {107, 155},     {108, 207},     {109, 22051},   {110, 214},     {112, 219},     {113, 227},
    {114, 228},     {115, 22059},   {126, 193},     {127, 184},     {128, 22041},   {129, 22045},   {130, 22042},
    {131, 22079},   {133, 169},     {140, 154},     {141, 22048},   {142, 22039},   {145, 146},     {154, 162},
    {159, 216},     {160, 213},     {280, 218},     {302, 174},     {330, 159},     {331, 160},     {332, 161},
    {333, 217},     {334, 246},     {335, 247},     {336, 248},     {337, 249},     {400, 22055},   {401, 183},
    {500, 164},     {501, 163},     {502, 182},     {503, 181},     {504, 168},     {505, 167},     {506, 166},
    {507, 165},     {10101, 22058}, {10102, 22056}, {10103, 175},   {10105, 176},   {10106, 177},   {10126, 194},
    {10127, 185},   {10128, 22044}, {10129, 22046}, {10130, 22043}, {10142, 22040}, {10145, 22047}, {10147, 180},
    {10154, 178},   {10160, 22052}, {10829, 179},   {10830, 22050},
}};

// Ids that share the cursor of another id.
int16_t CursorAlias(int16_t id) {
  switch (id) {
    case 300: return 108;
    case 301: return 109;
    case 303: return 900;
    case 304: return 90;
    default: return id;
  }
}

TProgramCursorHooks DefaultHooks() {
  TProgramCursorHooks h;
  h.hasActiveDocumentFrame = [] {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->ActiveChildFrame() != nullptr;
  };
  h.mouseOverOtherWindow = [] {
    CMainFrame* frame = GetMainFrame();
    QWidget* view = frame ? frame->GetActiveViewWindow() : nullptr;
    if (!view) return false;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    return under != view && !(under && view->isAncestorOf(under));
  };
  h.showCursor = [](const QCursor& cursor) {
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    if (QWidget* view = frame->GetActiveViewWindow()) view->setCursor(cursor);
  };
  h.waitCursor = [](bool start) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (start)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  h.renewWaitCursor = [] {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::changeOverrideCursor(Qt::WaitCursor);
  };
  return h;
}

void EndWaitCursor() {
  TCursorState& s = State();
  if (!s.waitRunning) return;
  s.waitRunning = false;
  if (ProgramCursorHooks().waitCursor) ProgramCursorHooks().waitCursor(false);
}

}  // namespace

TProgramCursorHooks& ProgramCursorHooks() {
  static TProgramCursorHooks hooks = DefaultHooks();
  return hooks;
}

bool IsWaitCursorId(int16_t id) { return id == 4 || (id >= 260 && id <= 267); }

bool SetAppCursor(int16_t id) {
  TCursorState& s = State();
  if (s.hold) return true;
  TProgramCursorHooks& h = ProgramCursorHooks();
  if (IsWaitCursorId(id)) {
    if (s.waitRunning) {
      if (h.renewWaitCursor) h.renewWaitCursor();
    } else {
      s.waitRunning = true;
      if (h.waitCursor) h.waitCursor(true);
      s.current.reset();
    }
    s.currentId = id;
    return true;
  }
  EndWaitCursor();
  if (id == s.currentId) return true;
  std::optional<QCursor> cursor = LoadProgramCursor(id);
  if (!cursor) return false;
  s.currentId = id;
  s.current = *cursor;
  if (!h.hasActiveDocumentFrame || !h.hasActiveDocumentFrame()) return true;
  if (h.mouseOverOtherWindow && h.mouseOverOtherWindow()) return true;
  if (h.showCursor) h.showCursor(*s.current);
  return true;
}

std::optional<QCursor> LoadProgramCursor(int16_t id) {
  id = CursorAlias(id);
  // A colour cursor: a 64 × 64 image of the id 40,000 + id.
  TIconHolder* holder = nullptr;
  if (LoadImageResource(&holder, 40000 + int32_t(id), 64, 64, true)) {
    std::optional<QCursor> cursor = MakeCursorFromIcon(holder);
    ReleaseSharedIconRef(&holder);
    if (cursor) return cursor;
  }
  for (const TSystemCursorRow& row : kSystemCursors)
    if (row.id == id) return QCursor(row.shape);
  for (const TResourceCursorRow& row : kResourceCursors)
    if (row.id == id) return LoadCursorResource(row.resource);
  return std::nullopt;
}

std::optional<QCursor> LoadCursorResource(int16_t resourceId) {
  constexpr long kCursorBytes = 68;
  Handle h = GetResourceHandle(FourCharCode("CURS"), resourceId);
  if (!h) return std::nullopt;
  std::optional<QCursor> cursor;
  if (GetResourceByteSize(h) >= kCursorBytes && *h) {
    // Big-endian rows: 16 image rows, 16 mask rows, then the hot point (v, h).
    const auto* b = reinterpret_cast<const uint8_t*>(*h);
    constexpr int kScale = 2;
    QImage image(16 * kScale, 16 * kScale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
      const int data = b[2 * y] << 8 | b[2 * y + 1];
      const int mask = b[32 + 2 * y] << 8 | b[33 + 2 * y];
      for (int x = 0; x < 16; ++x) {
        const int bit = 0x8000 >> x;
        if (!(mask & bit) && !(data & bit)) continue;
        const QRgb colour = (data & bit) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx) image.setPixel(x * kScale + dx, y * kScale + dy, colour);
      }
    }
    const int hotV = std::clamp(int(int16_t(b[64] << 8 | b[65])), 0, 15);
    const int hotH = std::clamp(int(int16_t(b[66] << 8 | b[67])), 0, 15);
    cursor = QCursor(QPixmap::fromImage(image), hotH * kScale, hotV * kScale);
  }
  ReleaseResourceHandle(h);
  return cursor;
}

std::optional<QCursor> MakeCursorFromIcon(const TIconHolder* holder) {
  if (!holder || !holder->icon) return std::nullopt;
  const QImage* image = IconImage(holder->icon);
  if (!image || image->isNull()) return std::nullopt;
  return QCursor(QPixmap::fromImage(*image), 32, 32);
}

int16_t CurrentAppCursorId() { return State().currentId; }
std::optional<QCursor> CurrentAppCursor() { return State().current; }
bool IsWaitCursorRunning() { return State().waitRunning; }

bool SetAppCursorHold(bool hold) {
  const bool was = State().hold;
  State().hold = hold;
  return was;
}
bool AppCursorHold() { return State().hold; }

void ResetProgramCursors() {
  EndWaitCursor();
  State() = TCursorState{};
}

void InstallProgramCursors() {
  GetDrawingViewServices().currentCursor = [](QCursor& out) {
    if (IsWaitCursorRunning()) {
      out = QCursor(Qt::WaitCursor);
      return true;
    }
    const std::optional<QCursor> cursor = CurrentAppCursor();
    if (!cursor) return false;
    out = *cursor;
    return true;
  };
  KeyboardEntryHooks().setAppCursor = [](int cursor) { SetAppCursor(int16_t(cursor)); };
  SaveHooks().setAppCursor = [](int cursor) { SetAppCursor(int16_t(cursor)); };
}
