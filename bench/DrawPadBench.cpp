// The draw pads against the libraries under them: the raster pad drawing
// 100,000 lines and 100,000 filled rectangles into an image, against plain
// QPainter drawing the same into the same image; the PDF pad writing a page
// of 100,000 lines, against PoDoFo's own painter writing them.
#include "bench/BenchRatio.h"
#include "drawing/drawpad/DrawPadFactory.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/pdf/DrawPadPDF.h"
#include "host/toolbox/MemoryManager.h"

#include <QImage>
#include <QPainter>

#include <podofo/podofo.h>

namespace {

constexpr int kCount = 100'000;
constexpr int kSize = 1000;

// A deterministic spread of points over the image.
int16_t Coord(int i, int salt) { return int16_t((i * 7919 + salt * 104729) % kSize); }

void BM_RasterPadLines(benchmark::State& state) {
  TDrawPadGDI pad(Rect32{0, 0, kSize, kSize}, 32, true, false);
  pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      pad.DPMoveTo(Coord(i, 1), Coord(i, 2));
      pad.DPLineTo(Coord(i, 3), Coord(i, 4));
    }
    benchmark::DoNotOptimize(pad.Image());
  }
}
BENCHMARK(BM_RasterPadLines)->Unit(benchmark::kMillisecond);

void BM_QPainterLines(benchmark::State& state) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (auto _ : state) {
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < kCount; ++i) p.drawLine(QPointF(Coord(i, 1), Coord(i, 2)), QPointF(Coord(i, 3), Coord(i, 4)));
    p.end();
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_QPainterLines)->Unit(benchmark::kMillisecond);

void BM_RasterPadRects(benchmark::State& state) {
  TDrawPadGDI pad(Rect32{0, 0, kSize, kSize}, 32, true, false);
  pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      int16_t t = Coord(i, 1), l = Coord(i, 2);
      pad.FillRect({t, l, int16_t(t + 20), int16_t(l + 30)});
    }
    benchmark::DoNotOptimize(pad.Image());
  }
}
BENCHMARK(BM_RasterPadRects)->Unit(benchmark::kMillisecond);

void BM_QPainterRects(benchmark::State& state) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (auto _ : state) {
    QPainter p(&image);
    QBrush brush(Qt::black);
    for (int i = 0; i < kCount; ++i) p.fillRect(QRectF(Coord(i, 2), Coord(i, 1), 30, 20), brush);
    p.end();
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_QPainterRects)->Unit(benchmark::kMillisecond);

void BM_PDFPadLines(benchmark::State& state) {
  for (auto _ : state) {
    TDrawPadDevice device;
    device.kind = kPadKindPDF;
    TDrawPadPDF pad(device);
    TPDFTarget target;
    pad.BeginDocument(target);
    pad.BeginPage({0, 0, kSize, kSize}, nullptr);
    pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
    for (int i = 0; i < kCount; ++i) {
      pad.DPMoveTo(Coord(i, 1), Coord(i, 2));
      pad.DPLineTo(Coord(i, 3), Coord(i, 4));
    }
    pad.EndPage();
    Handle pdf = pad.EndDocument();
    benchmark::DoNotOptimize(pdf);
    DisposeHandle(pdf);
  }
}
BENCHMARK(BM_PDFPadLines)->Unit(benchmark::kMillisecond);

void BM_PoDoFoLines(benchmark::State& state) {
  using namespace PoDoFo;
  for (auto _ : state) {
    PdfMemDocument doc;
    PdfPage* page = doc.CreatePage(PdfRect(0, 0, kSize, kSize));
    PdfPainter painter;
    painter.SetPage(page);
    painter.SetTransformationMatrix(1, 0, 0, -1, 0, kSize);
    painter.SetStrokingColor(0, 0, 0);
    painter.SetStrokeWidth(1);
    for (int i = 0; i < kCount; ++i) {
      painter.MoveTo(Coord(i, 1), Coord(i, 2));
      painter.LineTo(Coord(i, 3), Coord(i, 4));
      painter.Stroke();
    }
    painter.FinishPage();
    PdfRefCountedBuffer buffer;
    PdfOutputDevice out(&buffer);
    doc.Write(&out);
    benchmark::DoNotOptimize(buffer.GetBuffer());
  }
}
BENCHMARK(BM_PoDoFoLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_RasterPadLines", "BM_QPainterLines"},
                        {"BM_RasterPadRects", "BM_QPainterRects"},
                        {"BM_PDFPadLines", "BM_PoDoFoLines"}});
}
