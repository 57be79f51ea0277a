#include "app/frames/RulerCtrl.h"

#include "app/frames/ViewFrame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

#include <cmath>

namespace {

// A marker picture: white, with black pixels where `ink` says.
template <typename Ink>
QImage MarkerPicture(int width, int height, Ink ink) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (ink(x, y)) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return image;
}

// The marker pictures are 13 pixels high; the stem stands at the middle
// column and the foot fills the two lowest rows.
constexpr int kMarkerHeight = 13;
constexpr int kStemTop = 4;

}  // namespace

CRulerCtrl::CRulerCtrl(int vertical, bool resizeWithSpan, QWidget* parent)
    : QWidget(parent), fOwnerFlag(vertical), fResizeWithSpan(resizeWithSpan) {
  const int foot = kMarkerHeight - 2;
  fLeftTab = MarkerPicture(11, kMarkerHeight, [&](int x, int y) {
    return (x == 5 && y >= kStemTop) || (y >= foot && x >= 5);
  });
  fRightTab = MarkerPicture(11, kMarkerHeight, [&](int x, int y) {
    return (x == 5 && y >= kStemTop) || (y >= foot && x <= 5);
  });
  fCentreTab = MarkerPicture(15, kMarkerHeight, [&](int x, int y) {
    return (x == 7 && y >= kStemTop) || (y >= foot && x >= 1 && x <= 13);
  });
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::ArrowCursor);
  CreatePads(fOwnerFlag != 0 ? kRulerVertical : kRulerHorizontal);
}

CRulerCtrl::~CRulerCtrl() {
  if (fEditor) fEditor->removeEventFilter(this);
}

const QImage& CRulerCtrl::TabMarkerImage(int32_t kind) const {
  if (kind == kRulerTabRight) return fRightTab;
  if (kind == kRulerTabCentre) return fCentreTab;
  return fLeftTab;
}

QRect CRulerCtrl::TabMarkerRect(const TRulerTabStop& stop, const TRulerRect& rect) const {
  const QImage& image = TabMarkerImage(stop.kind);
  const int x = static_cast<int>(stop.position);
  return {x - image.width() / 2, rect.bottom - image.height(), image.width(), image.height()};
}

namespace {
QColor ToQColor(const TRulerColor& color) {
  return QColor::fromRgba64(color.red, color.green, color.blue);
}
TRulerColor FromQColor(const QColor& color) {
  const QRgba64 rgb = color.rgba64();
  return {rgb.red(), rgb.green(), rgb.blue()};
}
}  // namespace

void CRulerCtrl::FillRect(const TRulerRect& rect, const TRulerColor& color) {
  if (fPaintContext) {
    fPaintContext->fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                            ToQColor(color));
  }
}

void CRulerCtrl::DrawLine(int x1, int y1, int x2, int y2, const TRulerColor& color) {
  if (!fPaintContext) return;
  fPaintContext->setPen(ToQColor(color));
  fPaintContext->drawLine(x1, y1, x2, y2);
}

void CRulerCtrl::RedrawNow() { repaint(); }

void CRulerCtrl::Invalidate() { update(); }

void CRulerCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  fPaintContext = &painter;
  Draw();
  fPaintContext = nullptr;
}

void CRulerCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Invalidate();
}

void CRulerCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ButtonDown(PackPoint(event->position().toPoint().x(), event->position().toPoint().y()));
  QWidget::mousePressEvent(event);
}

void CRulerCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Drag(PackPoint(event->position().toPoint().x(), event->position().toPoint().y()));
  QWidget::mouseMoveEvent(event);
}

void CRulerCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ButtonUp(PackPoint(event->position().toPoint().x(), event->position().toPoint().y()));
  QWidget::mouseReleaseEvent(event);
}

void CRulerCtrl::DrawTabMarkers(const TRulerRect& rect) {
  if (!fPaintContext) return;
  QPainter& painter = *fPaintContext;
  painter.save();
  // Multiplying keeps the white of a picture transparent, as an AND would.
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  for (const TRulerTabStop& stop : TabStops()) {
    if (!stop.visible) continue;
    painter.drawImage(TabMarkerRect(stop, rect).topLeft(), TabMarkerImage(stop.kind));
  }
  painter.restore();
}

QWidget* CRulerCtrl::GetOwnerView() const {
  auto* frame = qobject_cast<CKVFrameWnd*>(parentWidget());
  return frame ? frame->View() : nullptr;
}

void CRulerCtrl::DrawTicks(const TRulerRect& area) {
  if (!fPaintContext) return;
  QPainter& painter = *fPaintContext;
  const QRect rect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
  QWidget* view = GetOwnerView();
  TFrameView* frameView = AsFrameView(view);
  const int orientation = Orientation();
  double valueAtZero = 0.0;
  double valuePerPixel = 0.0;
  if (!frameView || !frameView->RulerScale(orientation, &valueAtZero, &valuePerPixel)) return;
  // The view's pixel 0 in this ruler's pixels.
  const QPoint viewOrigin = mapFromGlobal(view->mapToGlobal(QPoint(0, 0)));
  const bool horizontal = orientation == kRulerHorizontal;
  const int offset = horizontal ? viewOrigin.x() : viewOrigin.y();
  const int length = horizontal ? rect.width() : rect.height();
  const double start = valueAtZero - valuePerPixel * offset;
  const std::vector<TRulerTick> ticks = ComputeRulerTicks(start, valuePerPixel, length);
  double majorStep = 0.0;
  for (size_t i = 1; i < ticks.size() && majorStep == 0.0; ++i) {
    if (ticks[i].level == 0) {
      for (size_t j = 0; j < i; ++j) {
        if (ticks[j].level == 0) majorStep = std::fabs(ticks[i].value - ticks[j].value);
      }
    }
  }
  if (majorStep == 0.0) majorStep = std::fabs(valuePerPixel) * 50.0;

  painter.save();
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::WindowText));
  const int band = horizontal ? rect.height() : rect.width();
  for (const TRulerTick& tick : ticks) {
    const int markLength = tick.level == 0 ? band : (tick.level == 1 ? band / 2 : band / 4);
    const int p = tick.pixel;
    if (horizontal) {
      painter.drawLine(p, rect.bottom() - markLength + 1, p, rect.bottom());
    } else {
      painter.drawLine(rect.right() - markLength + 1, p, rect.right(), p);
    }
    if (tick.level != 0) continue;
    const QString label = QString::fromStdString(RulerTickLabel(tick.value, majorStep));
    if (horizontal) {
      painter.drawText(QRect(p + 2, rect.top(), 200, band - 2), Qt::AlignLeft | Qt::AlignTop, label);
    } else {
      // Read from bottom to top, beside the mark.
      painter.save();
      painter.translate(rect.left(), p - 2);
      painter.rotate(-90);
      painter.drawText(QRect(0, 0, 200, band - 2), Qt::AlignLeft | Qt::AlignTop, label);
      painter.restore();
    }
  }
  painter.restore();
}

TRulerColor CRulerCtrl::GetSpanColor() const { return FromQColor(palette().color(QPalette::Base)); }

TRulerColor CRulerCtrl::GetFaceColor() const { return FromQColor(palette().color(QPalette::Button)); }

void CRulerCtrl::AttachTextEditor(void* editorWindow) {
  auto* editor = static_cast<QWidget*>(editorWindow);
  if (editor && Mode() == kRulerModePlain && Orientation() == kRulerHorizontal) {
    SetMode(kRulerModeText);
    fEditor = editor;
    const QPoint topLeft = mapFromGlobal(editor->mapToGlobal(QPoint(0, 0)));
    const int left = topLeft.x();
    const int right = left + editor->width();
    SetIndents(left, left, right);
    SetSpan(left, right - left);
    editor->installEventFilter(this);
    NotifyTextEditor(kRulerNotifyTabStops);
  }
  Invalidate();
}

void CRulerCtrl::DetachTextEditor() {
  SetMode(kRulerModePlain);
  if (fEditor) {
    fEditor->removeEventFilter(this);
    fEditor = nullptr;
    Invalidate();
  }
}

void CRulerCtrl::NotifyTextEditor(int32_t what) {
  if (!fEditor || Mode() != kRulerModeText || what != kRulerNotifyTabStops) return;
  std::vector<TRulerTabStop> stops = TabStops();
  for (TRulerTabStop& stop : stops) stop.position -= Origin();
  if (stops.empty()) return;
  // The editor spaces its tab stops evenly by the first stop's position.
  if (auto* edit = qobject_cast<QTextEdit*>(fEditor.data())) edit->setTabStopDistance(stops.front().position);
}

void CRulerCtrl::SetTextSpan(int left, int right) {
  const int clientLeft = mapFromGlobal(QPoint(left, 0)).x();
  const int width = right - left;
  const double rightMargin = (Origin() + SpanWidth()) - RightIndent();
  SetIndents(clientLeft, LeftIndent(), clientLeft + width - rightMargin);
  SetSpan(clientLeft, width);
  if (fResizeWithSpan) {
    const QPoint inParent = mapToParent(QPoint(clientLeft, 0));
    setGeometry(inParent.x(), y(), width, height());
  }
  Invalidate();
}

void CRulerCtrl::FollowEditor() {
  if (!fEditor) return;
  const QPoint topLeft = fEditor->mapToGlobal(QPoint(0, 0));
  SetTextSpan(topLeft.x(), topLeft.x() + fEditor->width());
}

bool CRulerCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fEditor.data()) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) FollowEditor();
  }
  return QWidget::eventFilter(watched, event);
}

void InstallRulers() {
  CKVFrameWnd::RulerFactory() = [](int orientation, QWidget* parent) -> QWidget* {
    return new CRulerCtrl(orientation == 0 ? 0 : 1, false, parent);
  };
}
