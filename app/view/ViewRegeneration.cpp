#include "app/view/ViewRegeneration.h"

#include "app/startup/ShellUtilities.h"
#include "app/view/DrawingAids.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "app/windows/DocumentWindowRecord.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ViewSupport.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "drawing/regeneration/WindowPainting.h"
#include "foundation/values/WorldToScreen.h"
#include "host/gdi/PadWindowSurface.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/geometry/LengthConversions.h"

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The view as the window pad's surface: the pad draws into the view's
// off-screen image in client coordinates and asks the view to repaint.
class TViewSurface : public TPadWindowSurface {
 public:
  explicit TViewSurface(CPlanoraView* view) : fView(view) {}
  QImage* SurfaceImage() override { return &fView->Offscreen(); }
  QRect ScreenRect() const override { return QRect(0, 0, std::max(fView->width(), 1), std::max(fView->height(), 1)); }
  void InvalidateArea(const QRegion& area, bool) override { fView->update(area); }
  void ValidateArea(const QRegion&) override {}

 private:
  CPlanoraView* fView;
};

// What a view holds for its regeneration: the surface the window pad draws
// on and the manager. The view owns both: they go with it, whatever happens
// to the window record meanwhile.
struct TViewBinding {
  std::unique_ptr<TViewSurface> surface;
  TRegenerationManager* manager = nullptr;
  TDocumentWindowRecord* record = nullptr;
};

std::map<const CPlanoraView*, TViewBinding>& Bindings() {
  static std::map<const CPlanoraView*, TViewBinding> bindings;
  return bindings;
}

void Release(TViewBinding& binding) {
  if (!binding.manager) return;
  if (binding.record && binding.record->fRegenerationManager == binding.manager)
    binding.record->fRegenerationManager = nullptr;
  delete binding.manager;  // clears gDrawPad and gRegenerationManager when they are its own
  binding.manager = nullptr;
}

Rect16 ClientRect(const CPlanoraView& view) {
  return Rect16{0, 0, int16_t(std::clamp(view.height(), 0, 32767)), int16_t(std::clamp(view.width(), 0, 32767))};
}

TRegion RegionOf(const QRegion& region) {
  TRegion out, one, sum;
  for (const QRect& r : region) {
    one.SetRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    sum.Union(out, one);
    out.CopyFrom(sum);
  }
  return out;
}

// Everything the view shows is drawn again (the mapping changed).
void InvalidateWholeView(CPlanoraView& view) {
  TDocumentWindowRecord* record = view.GetDocumentWindow();
  if (record && record->fRegenerationManager) record->fRegenerationManager->AddInvalidArea(ClientRect(view));
  view.update();
}

bool IsCurrent(const TDocumentWindowRecord& record) {
  return &record == CurrentDocumentWindow();
}

}  // namespace

WorldRect DrawingExtent(const TDocumentWindowRecord& record) {
  WorldRect extent;
  if (ObjectHandle header = record.fDrawing.fDocumentHeader) {
    for (ObjectHandle layer = GetNodeFirstChild(header); layer; layer = GetNodeNext(layer)) {
      if (GetNodeType(layer) == kEndNode) break;
      if (GetNodeType(layer) != kLayerNode) continue;
      for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h)) {
        if (GetNodeType(h) == kEndNode) break;
        const NodeRecord* n = NodeWithSize(h, 88);
        if (!n || !NodeTypeHasFlag(n->fType, kTypeHas2DBounds)) continue;
        const WorldRect b(n->fBounds[0], n->fBounds[1], n->fBounds[2], n->fBounds[3]);
        if (b.IsEmpty() || !std::isfinite(b.top) || !std::isfinite(b.left) || !std::isfinite(b.bottom) ||
            !std::isfinite(b.right))
          continue;
        if (extent.IsEmpty()) {
          extent = b;
        } else {
          extent = WorldRect(std::max(extent.top, b.top), std::min(extent.left, b.left),
                             std::min(extent.bottom, b.bottom), std::max(extent.right, b.right));
        }
      }
    }
  }
  if (extent.IsEmpty()) return WorldRect(200, -200, -200, 200);
  const double mh = std::max((extent.right - extent.left) / 10, 1.0);
  const double mv = std::max((extent.top - extent.bottom) / 10, 1.0);
  return WorldRect(extent.top + mv, extent.left - mh, extent.bottom - mv, extent.right + mh);
}

void ApplyViewMapping(CPlanoraView& view) {
  TDocumentWindowRecord* record = view.GetDocumentWindow();
  if (!record || view.width() <= 0 || view.height() <= 0) return;
  WorldRect visible = view.VisibleRect();
  if (visible.IsEmpty() || visible.right - visible.left <= 0 || visible.top - visible.bottom <= 0) {
    // Show the whole drawing, keeping its proportions.
    const WorldRect extent = DrawingExtent(*record);
    const double scale = std::min(view.width() / (extent.right - extent.left),
                                  view.height() / (extent.top - extent.bottom));
    const double cx = (extent.left + extent.right) / 2, cy = (extent.top + extent.bottom) / 2;
    const double hw = view.width() / scale / 2, hh = view.height() / scale / 2;
    visible = WorldRect(cy + hh, cx - hw, cy - hh, cx + hw);
    view.SetDocWindowVisibleRect(visible);
  }
  const double zoom = view.width() / (visible.right - visible.left);
  if (!std::isfinite(zoom) || zoom <= 0) return;
  gCurrentLayerViewRecord.fValues[0] = zoom;
  gCurrentLayerViewRecord.fValues[1] = -zoom * visible.left;
  gCurrentLayerViewRecord.fValues[2] = zoom * visible.top;
  gDrawableWorldRect = DrawableWorldRectForCurrentMapping();
  const Rect16 client = ClientRect(view);
  const int16_t screen[4] = {client.top, client.left, client.bottom, client.right};
  std::copy(screen, screen + 4, record->fWindowRect);
  // World units are millimetres: actual size shows 72 / 25.4 pixels a unit.
  const double magnification = zoom * 25.4 / 72.0;
  if (gCurrentDrawing == &record->fDrawing) SetZoomAndScreenRect(72, 72, magnification, screen);
  // Line weights are in mils: pixels at this magnification, at least one.
  int16_t widths[kLineWeightPixelTableSize];
  for (int i = 0; i < kLineWeightPixelTableSize; ++i)
    widths[i] = int16_t(std::clamp(std::lround(i * 0.072 * magnification), 1L, 255L));
  SetLineWeightPixelTable(widths);
}

void AttachRegenerationManager(CPlanoraView& view, TDocumentWindowRecord& record) {
  DetachRegenerationManager(record);
  auto found = Bindings().find(&view);
  if (found != Bindings().end()) {
    Release(found->second);
  } else {
    found = Bindings().emplace(&view, TViewBinding{}).first;
  }
  TViewBinding& binding = found->second;
  binding.surface = std::make_unique<TViewSurface>(&view);
  binding.record = &record;
  TDrawPadDevice device;
  device.kind = kPadKindWindow;
  device.handle = reinterpret_cast<uintptr_t>(static_cast<TPadWindowSurface*>(binding.surface.get()));
  const Rect16 client = ClientRect(view);
  binding.manager = new TRegenerationManager(device, client.IsEmpty() ? Rect16{0, 0, 1, 1} : client);
  record.fRegenerationManager = binding.manager;
  binding.manager->AddInvalidArea(client);
  if (IsCurrent(record)) gRegenerationManager = binding.manager;
}

void ReleaseViewRegeneration(const CPlanoraView* view) {
  auto it = Bindings().find(view);
  if (it == Bindings().end()) return;
  Release(it->second);
  Bindings().erase(it);
}

void DetachRegenerationManager(TDocumentWindowRecord& record) {
  for (auto& [view, binding] : Bindings())
    if (binding.record == &record) {
      Release(binding);
      binding.record = nullptr;
    }
  record.fRegenerationManager = nullptr;
}

void InstallViewRegeneration() {
  DrawingViewServices& s = GetDrawingViewServices();
  // The view's own scroll, zoom and resize stay the first step; taken once,
  // so that installing again never wraps them twice.
  static const auto scroll = s.scrollBy;
  static const auto zoom = s.zoomAtPoint;
  static const auto resize = s.resizeWindow;
  InstallDrawingEngineHooks();
  InstallDrawingAidHooks();
  // A long redraw stops on Escape or Ctrl and the period key.
  RedrawContextHooks().userAbortKey = &UserAbortRequested;
  s.paintArea = [](TDocumentWindowRecord* record, const QRegion& region, CPlanoraView& view) {
    if (!record || !record->fRegenerationManager) {
      // A view without a manager shows its background.
      QImage& image = view.Offscreen();
      image.fill(view.BackgroundColor());
      return true;
    }
    TDocumentWindowRecord* current = CurrentDocumentWindow();
    SelectDocumentWindow(record->fWindowNumber);
    ApplyViewMapping(view);
    const bool painted = PaintArea(record->fWindowNumber, RegionOf(region));
    // The current window keeps its own mapping.
    if (current && current != record) {
      SelectDocumentWindow(current->fWindowNumber);
      if (CPlanoraView* currentView = CPlanoraView::FindView(current)) ApplyViewMapping(*currentView);
      SelectCurrentWindowManager();
    }
    return painted;
  };
  s.scrollBy = [](TDocumentWindowRecord* record, double dx, double dy, int flag) {
    const bool moved = scroll(record, dx, dy, flag);
    if (CPlanoraView* view = CPlanoraView::FindView(record); moved && view) InvalidateWholeView(*view);
    return moved;
  };
  s.zoomAtPoint = [](TDocumentWindowRecord* record, bool zoomIn, int x, int y) {
    const bool zoomed = zoom(record, zoomIn, x, y);
    if (CPlanoraView* view = CPlanoraView::FindView(record); zoomed && view) InvalidateWholeView(*view);
    return zoomed;
  };
  s.resizeWindow = [](TDocumentWindowRecord* record, const Rect16& client) {
    resize(record, client);
    if (record && record->fRegenerationManager && !client.IsEmpty())
      record->fRegenerationManager->ResizeTheDrawing(client);
  };
}
