#include "ui/controls/RulerModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<TRulerTick> ComputeRulerTicks(double valueAtZero, double valuePerPixel, int length,
                                          int minimumMajorPixels) {
  std::vector<TRulerTick> ticks;
  const double perPixel = std::fabs(valuePerPixel);
  if (length <= 0 || !std::isfinite(valueAtZero) || !std::isfinite(valuePerPixel) || perPixel == 0.0) return ticks;
  const double wanted = perPixel * std::max(minimumMajorPixels, 1);
  double major = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (major * factor >= wanted) {
      major *= factor;
      break;
    }
  }
  if (!std::isfinite(major) || major <= 0.0) return ticks;
  // Minor marks at least four pixels apart.
  int divisions = 2;
  for (int d : {10, 5}) {
    if (major / d / perPixel >= 4.0) {
      divisions = d;
      break;
    }
  }
  const double minor = major / divisions;
  const double end = valueAtZero + valuePerPixel * length;
  const double low = std::min(valueAtZero, end);
  const double high = std::max(valueAtZero, end);
  const auto first = static_cast<int64_t>(std::ceil(low / minor));
  const auto last = static_cast<int64_t>(std::floor(high / minor));
  for (int64_t k = first; k <= last; ++k) {
    const double value = static_cast<double>(k) * minor;
    TRulerTick tick;
    tick.pixel = static_cast<int>(std::lround((value - valueAtZero) / valuePerPixel));
    if (k % divisions == 0) {
      tick.level = 0;
      tick.value = static_cast<double>(k / divisions) * major;  // exact multiples label cleanly
    } else {
      tick.level = divisions % 2 == 0 && k % (divisions / 2) == 0 ? 1 : 2;
      tick.value = value;
    }
    ticks.push_back(tick);
  }
  if (valuePerPixel < 0.0) std::reverse(ticks.begin(), ticks.end());
  return ticks;
}

std::string RulerTickLabel(double value, double majorStep) {
  int decimals = 0;
  if (majorStep > 0.0 && majorStep < 1.0) decimals = static_cast<int>(std::ceil(-std::log10(majorStep) - 1e-9));
  if (std::fabs(value) < majorStep * 1e-6) value = 0.0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 9), value);
  return text;
}

CRulerCtrlX::CRulerCtrlX() = default;
CRulerCtrlX::~CRulerCtrlX() = default;

void CRulerCtrlX::CreatePads(int32_t orientation) {
  fOrientation = orientation == kRulerVertical ? kRulerVertical : kRulerHorizontal;
  fPadsCreated = true;
}

void CRulerCtrlX::SetIndents(double first, double left, double right) {
  fFirstIndent = first;
  fLeftIndent = left;
  fRightIndent = right;
}

void CRulerCtrlX::SetSpan(double origin, double width) {
  fOrigin = origin;
  fSpanWidth = std::max(width, 0.0);
  LayOutTabStops();
}

void CRulerCtrlX::SetTabInterval(double interval) {
  fTabInterval = std::isfinite(interval) ? std::max(interval, kRulerMinimumTabInterval) : kRulerDefaultTabInterval;
  LayOutTabStops();
}

void CRulerCtrlX::LayOutTabStops() {
  fTabStops.clear();
  const auto count = static_cast<int64_t>(std::floor(fSpanWidth / fTabInterval));
  for (int64_t i = 1; i <= count; ++i) {
    fTabStops.push_back({kRulerTabLeft, fOrigin + fTabInterval * static_cast<double>(i), true});
  }
}

int32_t CRulerCtrlX::PackPoint(int x, int y) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(y));
}

namespace {
int PackedX(int32_t packed) { return static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16); }
}  // namespace

bool CRulerCtrlX::ButtonDown(int32_t packedPoint) {
  fDraggedStop = -1;
  if (fMode != kRulerModeText) return false;
  const int x = PackedX(packedPoint);
  double best = kRulerTabHitDistance + 1.0;
  for (size_t i = 0; i < fTabStops.size(); ++i) {
    if (!fTabStops[i].visible) continue;
    const double distance = std::fabs(fTabStops[i].position - x);
    if (distance <= kRulerTabHitDistance && distance < best) {
      best = distance;
      fDraggedStop = static_cast<int>(i);
    }
  }
  return fDraggedStop >= 0;
}

void CRulerCtrlX::Drag(int32_t packedPoint) {
  if (fDraggedStop < 0 || fMode != kRulerModeText) return;
  // The n-th stop sits n intervals from the origin; moving it sets the
  // interval for all of them.
  const double steps = fDraggedStop + 1.0;
  const double interval = (PackedX(packedPoint) - fOrigin) / steps;
  const int keep = fDraggedStop;
  SetTabInterval(interval);
  fDraggedStop = fTabStops.empty() ? -1 : std::min(keep, static_cast<int>(fTabStops.size()) - 1);
  Invalidate();
}

void CRulerCtrlX::ButtonUp(int32_t /*packedPoint*/) {
  if (fDraggedStop < 0) return;
  fDraggedStop = -1;
  NotifyTextEditor(kRulerNotifyTabStops);
  Invalidate();
}

TRulerRect CRulerCtrlX::GetSpanRect() const {
  const TRulerRect client = GetClientRect16();
  return {static_cast<int>(fOrigin), client.top, static_cast<int>(fOrigin + fSpanWidth), client.bottom};
}

void CRulerCtrlX::Draw() {
  const TRulerRect client = GetClientRect16();
  if (client.IsEmpty()) return;
  FillRect(client, GetFaceColor());
  if (fMode == kRulerModeText) {
    TRulerRect span = GetSpanRect();
    span.left = std::max(span.left, client.left);
    span.right = std::min(span.right, client.right);
    if (!span.IsEmpty()) FillRect(span, GetSpanColor());
    DrawTabMarkers(client);
  }
  DrawTicks(client);
  // The edge toward the drawing.
  const TRulerColor edge{0x8080, 0x8080, 0x8080};
  if (fOrientation == kRulerHorizontal) {
    DrawLine(client.left, client.bottom - 1, client.right - 1, client.bottom - 1, edge);
  } else {
    DrawLine(client.right - 1, client.top, client.right - 1, client.bottom - 1, edge);
  }
  if (fPositionLine >= 0) {
    if (fOrientation == kRulerHorizontal) {
      DrawLine(fPositionLine, client.top, fPositionLine, client.bottom - 1, {});
    } else {
      DrawLine(client.left, fPositionLine, client.right - 1, fPositionLine, {});
    }
  }
  CopyToWindow();
}
