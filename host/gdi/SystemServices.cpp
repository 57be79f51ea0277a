#include "host/gdi/SystemServices.h"

#include "foundation/memory/QuickDrawGlobals.h"
#include "foundation/platform/PortDrawing.h"
#include "host/gdi/Monitors.h"
#include "host/gdi/Images.h"
#include "host/gdi/PortText.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>

namespace {

int16_t Clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

uint32_t Packed(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

}  // namespace

std::vector<TDisplayDevice> QtDisplayDevices() {
  std::vector<TDisplayDevice> devices;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return devices;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    TDisplayDevice d;
    d.name = screen->name().toStdString();
    d.description = (screen->manufacturer() + " " + screen->model()).trimmed().toStdString();
    d.id = screen->serialNumber().toStdString();
    d.bitsPerPixel = int16_t(screen->depth());
    const QRect g = screen->geometry();
    d.width = g.width();
    d.height = g.height();
    d.rect = Rect16{Clamp16(g.top()), Clamp16(g.left()), Clamp16(g.top() + g.height()), Clamp16(g.left() + g.width())};
    d.primary = screen == primary;
    devices.push_back(d);
  }
  return devices;
}

bool ReadQtSystemColors(uint32_t* colors) {
  if (!colors || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QPalette p = QGuiApplication::palette();
  auto set = [&](TSystemColor which, QPalette::ColorGroup group, QPalette::ColorRole role) {
    colors[which] = Packed(p.color(group, role));
  };
  set(kColor3DDarkShadow, QPalette::Active, QPalette::Shadow);
  set(kColorButtonFace, QPalette::Active, QPalette::Button);
  set(kColorButtonHighlight, QPalette::Active, QPalette::Light);
  set(kColor3DLight, QPalette::Active, QPalette::Midlight);
  set(kColorButtonShadow, QPalette::Active, QPalette::Mid);
  set(kColorButtonText, QPalette::Active, QPalette::ButtonText);
  set(kColorGrayText, QPalette::Disabled, QPalette::Text);
  set(kColorHighlight, QPalette::Active, QPalette::Highlight);
  set(kColorHighlightText, QPalette::Active, QPalette::HighlightedText);
  set(kColorMenu, QPalette::Active, QPalette::Window);
  set(kColorMenuText, QPalette::Active, QPalette::WindowText);
  set(kColorWindow, QPalette::Active, QPalette::Base);
  set(kColorWindowText, QPalette::Active, QPalette::Text);
  set(kColorAppWorkspace, QPalette::Active, QPalette::Dark);
  return true;
}

void RegisterRasterSystemServices() {
  DisplayHooks().displays = &QtDisplayDevices;
  DisplayHooks().screenPixelsPerInch = [] {
    double h = 0;
    return GetScreenResolution(&h, nullptr) ? h : 0.0;
  };
  QuickDrawHooks().screenSize = &GetPrimaryMonitorSize;
  SystemColorHooks().read = &ReadQtSystemColors;
  RegisterImageCodecs();
  RegisterPortText();
}
