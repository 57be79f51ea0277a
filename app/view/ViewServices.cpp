#include "app/view/ViewServices.h"

#include "app/frames/ChildFrame.h"
#include "app/frames/MainFrame.h"
#include "app/view/DrawingView.h"
#include "app/view/KeyboardEntry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

bool gApplicationActive = false;

bool DefaultPaintArea(TDocumentWindowRecord*, const QRegion& region, CPlanoraView& view) {
  QImage& image = view.Offscreen();
  if (image.isNull()) return true;
  QPainter painter(&image);
  painter.setClipRegion(region);
  painter.fillRect(region.boundingRect(), view.BackgroundColor());
  return true;
}

// Moves the visible world rectangle of the record's view.
bool DefaultScrollBy(TDocumentWindowRecord* record, double dx, double dy, int) {
  CPlanoraView* view = CPlanoraView::FindView(record);
  if (view == nullptr || (dx == 0.0 && dy == 0.0) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
  WorldRect visible = view->VisibleRect();
  visible.left += dx;
  visible.right += dx;
  visible.top += dy;
  visible.bottom += dy;
  view->SetDocWindowVisibleRect(visible);
  view->update();
  return true;
}

// Zooming in halves the visible rectangle (a quarter off each side), zooming
// out makes it 4/3 as large (a sixth on each side); the world point under
// the client point stays under it.
bool DefaultZoomAtPoint(TDocumentWindowRecord* record, bool zoomIn, int x, int y) {
  CPlanoraView* view = CPlanoraView::FindView(record);
  if (view == nullptr) return false;
  const WorldRect v = view->VisibleRect();
  const double width = v.right - v.left;
  const double height = v.top - v.bottom;
  const int clientWidth = view->width();
  const int clientHeight = view->height();
  if (width <= 0.0 || height <= 0.0 || clientWidth <= 0 || clientHeight <= 0) return false;
  const double worldX = v.left + x * width / clientWidth;
  const double worldY = v.top - y * height / clientHeight;
  const double factor = zoomIn ? 0.5 : 4.0 / 3.0;
  const double newWidth = width * factor;
  const double newHeight = height * factor;
  WorldRect zoomed;
  zoomed.left = worldX - x * newWidth / clientWidth;
  zoomed.right = zoomed.left + newWidth;
  zoomed.top = worldY + y * newHeight / clientHeight;
  zoomed.bottom = zoomed.top - newHeight;
  view->SetDocWindowVisibleRect(zoomed);
  view->update();
  return true;
}

// The scale stays and the top-left corner keeps its world point: the
// visible rectangle grows or shrinks with the client area.
void DefaultResizeWindow(TDocumentWindowRecord* record, const Rect16& client) {
  CPlanoraView* view = CPlanoraView::FindView(record);
  if (view == nullptr) return;
  const QSize mapped = view->MappedClientSize();
  const WorldRect v = view->VisibleRect();
  const double width = v.right - v.left;
  const double height = v.top - v.bottom;
  if (mapped.width() <= 0 || mapped.height() <= 0 || width <= 0.0 || height <= 0.0) return;
  const int newWidth = client.right - client.left;
  const int newHeight = client.bottom - client.top;
  if (newWidth <= 0 || newHeight <= 0) return;
  WorldRect resized = v;
  resized.right = v.left + width / mapped.width() * newWidth;
  resized.bottom = v.top - height / mapped.height() * newHeight;
  view->SetDocWindowVisibleRect(resized);
}

bool DefaultIsActiveDrawingView(const CPlanoraView* view) {
  if (view == nullptr) return false;
  // The active view of the main frame's active document window.
  if (CMainFrame* main = GetMainFrame()) return main->GetActiveViewWindow() == view;
  for (QWidget* w = view->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      QMdiArea* area = sub->mdiArea();
      if (area == nullptr || area->currentSubWindow() != sub) return false;
      if (auto* frame = qobject_cast<CChildFrame*>(sub)) return frame->ActiveView() == view;
      return true;
    }
  }
  return CPlanoraView::LastActivatedView() == view;
}

DrawingViewServices MakeDefaults() {
  DrawingViewServices s;
  s.paintArea = DefaultPaintArea;
  s.scrollBy = DefaultScrollBy;
  s.zoomAtPoint = DefaultZoomAtPoint;
  s.resizeWindow = DefaultResizeWindow;
  s.setWindowActive = [](TDocumentWindowRecord*, bool, bool) {};
  s.receiveKeyEvent = [](const KeyEventRecord& record) { return ReceiveKeyEvent(record); };
  s.translateAccelerator = [](int) { return false; };
  s.isTextEditorActive = [] { return false; };
  s.insertEditorText = [](const std::u16string&, bool) {};
  s.endEditorComposition = [] {};
  s.editorCaretPoint = [] { return QPoint(); };
  s.getProgramVariableInt = [](int) { return 0; };
  s.mouseScrollLines = [] { return QApplication::wheelScrollLines(); };
  s.importDroppedFile = [](const QString&, Point16) {};
  s.isApplicationActive = [] { return gApplicationActive; };
  s.setApplicationActive = [](bool active) { gApplicationActive = active; };
  s.isActiveDrawingView = DefaultIsActiveDrawingView;
  s.currentCursor = [](QCursor&) { return false; };
  s.dispatchPaletteSystemMessage = [](int, int) {};
  return s;
}

DrawingViewServices& Services() {
  static DrawingViewServices services = MakeDefaults();
  return services;
}

}  // namespace

DrawingViewServices& GetDrawingViewServices() { return Services(); }

void ResetDrawingViewServices() {
  Services() = MakeDefaults();
  gApplicationActive = false;
}
