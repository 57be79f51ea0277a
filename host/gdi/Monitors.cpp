#include "host/gdi/Monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

Rect16 ToRect16(const QRect& r) {
  auto pin = [](int v) { return int16_t(std::clamp(v, -32768, 32767)); };
  return {pin(r.top()), pin(r.left()), pin(r.top() + r.height()), pin(r.left() + r.width())};
}

bool HaveScreens() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

int EnumerateMonitors(std::vector<TMonitorRecord>* list) {
  if (!list || !HaveScreens()) return 0;
  QScreen* primary = QGuiApplication::primaryScreen();
  const auto screens = QGuiApplication::screens();
  if (screens.isEmpty()) return 0;
  for (QScreen* s : screens) {
    TMonitorRecord rec;
    rec.monitor = ToRect16(s->geometry());
    rec.workArea = ToRect16(s->availableGeometry());
    rec.bitsPerPixel = int16_t(s->depth());
    rec.primary = s == primary ? 1 : 0;
    list->push_back(rec);
  }
  return int(list->size());
}

bool GetPrimaryMonitorSize(int32_t* width, int32_t* height) {
  std::vector<TMonitorRecord> monitors;
  EnumerateMonitors(&monitors);
  for (const TMonitorRecord& m : monitors) {
    if (!m.primary) continue;
    if (width) *width = m.monitor.right - m.monitor.left;
    if (height) *height = m.monitor.bottom - m.monitor.top;
    return true;
  }
  return false;
}

bool GetDisplaySizeInches(double* x, double* y) {
  if (!HaveScreens()) return false;
  QScreen* s = QGuiApplication::primaryScreen();
  int32_t w, h;
  if (!s || !GetPrimaryMonitorSize(&w, &h) || s->logicalDotsPerInchX() <= 0 || s->logicalDotsPerInchY() <= 0)
    return false;
  if (x) *x = w / s->logicalDotsPerInchX();
  if (y) *y = h / s->logicalDotsPerInchY();
  return true;
}

bool GetScreenResolution(double* h, double* v) {
  int32_t w, ht;
  double ix, iy;
  if (!GetPrimaryMonitorSize(&w, &ht) || !GetDisplaySizeInches(&ix, &iy) || ix <= 0 || iy <= 0) return false;
  if (h) *h = w / ix;
  if (v) *v = ht / iy;
  return true;
}
