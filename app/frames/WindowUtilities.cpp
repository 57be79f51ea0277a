#include "app/frames/WindowUtilities.h"

#include "app/frames/FrameView.h"
#include "app/frames/MainFrame.h"
#include "host/system/TextEncoding.h"
#include "host/toolbox/MemoryManager.h"
#include "host/win/ControlBar.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <strings.h>

QWidget* GetThreadMainWindow() {
  if (CMainFrame* frame = GetMainFrame()) return frame;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(w)) return w;
  }
  return nullptr;
}

QWidget* GetDialogOwnerWindow() {
  QWidget* owner = QApplication::activeWindow();
  if (!owner) owner = GetThreadMainWindow();
  if (!owner) return nullptr;
  if (owner->objectName() == QLatin1String(kSplashWindowName)) owner = owner->parentWidget();
  if (owner && hostwin::IsInFloatingControlBar(owner)) return GetThreadMainWindow();
  return owner;
}

namespace {
QList<QWidget*> SearchedWindows(QWidget* parent) {
  if (parent) return parent->findChildren<QWidget*>();
  return QApplication::topLevelWidgets();
}
}  // namespace

QWidget* CFindWnd::FindWindowByProperty(const char* name, const QVariant& value) {
  if (!name) return nullptr;
  for (QWidget* w : SearchedWindows(fParent)) {
    const QVariant v = w->property(name);
    if (v.isValid() && v == value) return w;
  }
  return nullptr;
}

QWidget* CFindWnd::FindWindowByTitle(const QString& text) {
  for (QWidget* w : SearchedWindows(fParent)) {
    if (w->windowTitle().left(512).compare(text, Qt::CaseInsensitive) == 0) return w;
  }
  return nullptr;
}

QWidget* CFindWnd::FindWindowByTitlePart(const QString& text) {
  for (QWidget* w : SearchedWindows(fParent)) {
    if (w->windowTitle().left(512).toLower().contains(text)) return w;
  }
  return nullptr;
}

void BeginViewSizeMove(QWidget* view) {
  if (TFrameView* frameView = AsFrameView(view)) frameView->BeginViewSizeMove();
}

void EndViewSizeMove(QWidget* view) {
  if (TFrameView* frameView = AsFrameView(view)) frameView->EndViewSizeMove();
}

uint8_t* GetGlobalUIStateRecord() {
  static uint8_t record[kGlobalUIStateRecordSize] = {0,    0,    1,    0,    0,    0,    0,    0,    0xFF, 0xFF,
                                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  return record;
}

bool IsEmptyRect16(const Rect16& r) { return !(r.top < r.bottom && r.left < r.right); }

int RectWidth16(const Rect16& r) { return int(r.right) - int(r.left); }

int RectHeight16(const Rect16& r) { return int(r.bottom) - int(r.top); }

int16_t Clamp16(int16_t value, int16_t low, int16_t high) {
  if (value < low) return low;
  return value < high ? value : high;
}

double TruncReal(double value) { return std::trunc(value); }

bool TextDiffersIgnoringCase(const char* a, const char* b) {
  if (!a || !b) return a != b;
  return strcasecmp(a, b) != 0;
}

size_t ReadExactly(std::istream& in, void* buffer, size_t count) {
  if (count == 0) return 0;
  in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  if (static_cast<size_t>(in.gcount()) != count) throw TArchiveException(TArchiveException::kEndOfFile);
  return count;
}

QFont GetDefaultGuiFont() { return QApplication::font(); }

bool GetDefaultGuiFontFace(char face[32]) {
  if (!face) return false;
  const QString family = GetDefaultGuiFont().family();
  if (family.isEmpty()) return false;
  const std::string windows = Utf8ToWindows1252(family.toStdString());
  const size_t n = windows.size() < 31 ? windows.size() : 31;
  std::memcpy(face, windows.data(), n);
  face[n] = '\0';
  return true;
}

TToolPaletteRegistry& GetToolPaletteRegistry() {
  static TToolPaletteRegistry* registry = new TToolPaletteRegistry();
  return *registry;
}

void InitToolTipRecord(TToolTipRecord& record) { record = TToolTipRecord(); }

void DestroyToolTipRecord(TToolTipRecord& record) {
  record.text1.Clear(false);
  record.text2.Clear(false);
}

QSize GetPrintWindowSize() {
  QWidget* window = gPrintDialogWindowSource ? gPrintDialogWindowSource() : nullptr;
  return window ? window->size() : QSize(0, 0);
}

Handle CopyToGlobalBlock(const void* bytes, long length) {
  if (!bytes || length < 0) return nullptr;
  Handle block = NewHandle(length);
  if (!block || !*block) {
    if (block) DisposeHandle(block);
    return nullptr;
  }
  if (length > 0) std::memcpy(*block, bytes, size_t(length));
  return block;
}

Handle DuplicateGlobalBlock(Handle block) {
  if (!block || !*block) return nullptr;
  const long size = GetHandleSize(block);
  if (size <= 0) return nullptr;
  return CopyToGlobalBlock(*block, size);
}

void FreePaperList(TPaperList& list) {
  list.ids.clear();
  list.sizes.clear();
  list.count = 0;
}

namespace {
// Entries that both arrays hold, however large the count claims to be.
size_t UsableEntries(const TPaperList& list) {
  if (list.count <= 0) return 0;
  return std::min({size_t(list.count), list.ids.size(), list.sizes.size()});
}
}  // namespace

bool FindPaperSize(const TPaperList& list, int16_t id, int32_t& width, int32_t& height) {
  for (size_t i = 0; i < UsableEntries(list); ++i) {
    if (list.ids[i] == id) {
      width = list.sizes[i].first;
      height = list.sizes[i].second;
      return true;
    }
  }
  return false;
}

bool FindPaperAtPoint(const TPaperList& list, int32_t x, int32_t y, int16_t& id) {
  for (size_t i = 0; i < UsableEntries(list); ++i) {
    const int64_t dx = int64_t(list.sizes[i].first) - x;
    const int64_t dy = int64_t(list.sizes[i].second) - y;
    if (dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4) {
      id = list.ids[i];
      return true;
    }
  }
  return false;
}
