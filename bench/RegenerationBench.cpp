// Regeneration of a whole window over a document of 100,000 objects
// (rectangles and polygons of 20 vertices in one layer), from the
// invalidation to the presented image, against QPainter drawing the same
// outlines into a QImage. The argument is the objects' fill: 0 frames only,
// 2 solid fills under the frames (QPainter then fills the outlines too).
#include "bench/BenchDocument.h"
#include "bench/BenchRatio.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/values/WorldToScreen.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/gdi/PadWindowSurface.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/objects/TypedCreators.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kObjects = 100'000;
constexpr int kWidth = 1600, kHeight = 1000;

class Surface : public TPadWindowSurface {
 public:
  QImage* SurfaceImage() override { return &image; }
  QRect ScreenRect() const override { return QRect(0, 0, kWidth, kHeight); }
  void InvalidateArea(const QRegion&, bool) override {}
  void ValidateArea(const QRegion&) override {}
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

// One layer of rectangles and 20-sided polygons spread over the window, at
// one pixel per world unit; the outlines in screen coordinates for the
// reference drawing.
class Drawing {
 public:
  Drawing() : fDocument(BenchDocument::kAsWindow | BenchDocument::kVisible) {
    RegisterRasterDrawPads();
    gCurrentLayerViewRecord.fValues[0] = 1;
    gCurrentLayerViewRecord.fValues[1] = 0;
    gCurrentLayerViewRecord.fValues[2] = kHeight;
    gDrawableWorldRect = DrawableWorldRectForCurrentMapping();
    fDocument.Record().fScreenRect[2] = kHeight;
    fDocument.Record().fScreenRect[3] = kWidth;
    for (int i = 0; i < kObjects; ++i) {
      const double x = (i * 37) % (kWidth - 20) + 2, y = (i * 53) % (kHeight - 20) + 2;
      ObjectHandle h = nullptr;
      QPolygonF outline;
      if (i % 2 == 0) {
        CreateRectObjectFromBounds(&h, WorldRect(y + 12, x, y, x + 16), 0, false, false, false);
        outline = QPolygonF(QRectF(x, kHeight - y - 12, 16, 12));
      } else {
        CreatePolygonObject(&h, 20, false, false, false, 0);
        WriteNodeField(h, kPolygonFlagsOffset, uint16_t(0x0100));  // closed
        for (int k = 0; k < 20; ++k) {
          const double a = 2 * std::numbers::pi * k / 20;
          const WorldPt p(x + 8 + 8 * std::cos(a), y + 8 + 8 * std::sin(a));
          WriteNodeField(h, kPolygonVerticesOffset + 16L * k, p);
          outline << QPointF(p.x, kHeight - p.y);
        }
        outline << outline.front();
      }
      NodeRecord* n = NodeOf(h);
      n->fState |= kNodeVisible;
      n->fByClass = 0;
      n->fLineStyle = 2;
      n->fLineWeight = 1;
      n->fFill = 0;
      RecalcObjectBounds(h);
      InsertObject(h, kInsertLastChild, fDocument.Layer());
      fOutlines.push_back(outline);
    }
  }
  const std::vector<QPolygonF>& Outlines() const { return fOutlines; }
  void SetFill(int32_t fill) {
    for (ObjectHandle h = GetNodeFirstChild(fDocument.Layer()); h && GetNodeType(h) != kEndNode; h = GetNodeNext(h))
      NodeOf(h)->fFill = fill;
  }

 private:
  BenchDocument fDocument;
  std::vector<QPolygonF> fOutlines;
};

Drawing& TheDrawing() {
  static Drawing drawing;
  return drawing;
}

void BM_RegenerateWholeWindow(benchmark::State& state) {
  TheDrawing().SetFill(int32_t(state.range(0)));
  Surface surface;
  TDrawPadDevice device;
  device.kind = kPadKindWindow;
  device.handle = reinterpret_cast<uintptr_t>(static_cast<TPadWindowSurface*>(&surface));
  const Rect16 window{0, 0, kHeight, kWidth};
  TRegenerationManager manager(device, window);
  gRegenerationManager = &manager;
  for (auto _ : state) {
    manager.AddInvalidArea(window);
    manager.RegenerateInvalidArea();
    benchmark::DoNotOptimize(surface.image.constBits());
  }
  gRegenerationManager = nullptr;
  gDrawPad = nullptr;
}
BENCHMARK(BM_RegenerateWholeWindow)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_QPainterOutlines(benchmark::State& state) {
  const std::vector<QPolygonF>& outlines = TheDrawing().Outlines();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    if (state.range(0) != 0) {
      p.setBrush(Qt::white);
      for (const QPolygonF& o : outlines) p.drawPolygon(o);
    } else {
      for (const QPolygonF& o : outlines) p.drawPolyline(o);
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_QPainterOutlines)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_RegenerateWholeWindow/0", "BM_QPainterOutlines/0"},
                        {"BM_RegenerateWholeWindow/2", "BM_QPainterOutlines/2"}});
}
