#include "app/view/DrawingView.h"

#include "app/frames/ChildFrame.h"
#include "app/frames/ModalLevel.h"
#include "app/frames/ViewFrame.h"
#include "app/view/ViewRegeneration.h"
#include "app/view/ViewServices.h"
#include "app/windows/DocumentWindowRecord.h"
#include "drawing/engine/ViewSupport.h"
#include "foundation/values/UnitsRecord.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/platform/UserLog.h"
#include "tools/entry/ViewMouseEntry.h"
#include "ui/bars/DocWindowView.h"

#include <QAbstractSlider>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<CPlanoraView*>& AllViews() {
  static std::vector<CPlanoraView*> views;
  return views;
}

CPlanoraView* gLastActivatedView = nullptr;
constexpr int kPaintRetryMs = 15;

// Lower bound first: a range whose upper end lies below its lower end
// answers the lower end.
double ClampToRange(double value, double low, double high) {
  if (high < low) return low;
  return std::clamp(value, low, high);
}

// Links the document-window layer's and the tool layer's entries to the
// views.
void LinkViewEntries() {
  static bool linked = false;
  if (linked) return;
  linked = true;
  DocWindowViewLink link;
  link.setBounds = [](TDocumentWindowRecord* window, double top, double left, double bottom, double right) {
    CPlanoraView* view = CPlanoraView::FindView(window);
    return view != nullptr && view->SetDocWindowBounds(WorldRect(top, left, bottom, right));
  };
  link.setVisibleRect = [](TDocumentWindowRecord* window, double top, double left, double bottom, double right) {
    CPlanoraView* view = CPlanoraView::FindView(window);
    return view != nullptr && view->SetDocWindowVisibleRect(WorldRect(top, left, bottom, right));
  };
  link.setBackground = [](TDocumentWindowRecord* window, uint8_t red, uint8_t green, uint8_t blue) {
    CPlanoraView* view = CPlanoraView::FindView(window);
    if (view == nullptr) return false;
    view->SetBackgroundColor(red, green, blue);
    return true;
  };
  SetDocWindowViewLink(link);
  SetViewAutoScrollLink([](TDocumentWindowRecord* window, bool on) {
    if (CPlanoraView* view = CPlanoraView::FindView(window)) view->SetAutoScrollArmed(on);
  });
}

void FollowHostApplicationState() {
  static bool connected = false;
  if (connected || qGuiApp == nullptr) return;
  connected = true;
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
    GetDrawingViewServices().setApplicationActive(state == Qt::ApplicationActive);
  });
}

}  // namespace

ScrollBarInfo GetScrollBarInfo(const QScrollBar* bar) {
  ScrollBarInfo info;
  if (bar == nullptr) return info;
  info.min = bar->minimum();
  info.page = bar->pageStep();
  info.max = bar->maximum() + std::max(info.page, 1) - 1;
  info.pos = bar->value();
  return info;
}

void SetScrollBarInfo(QScrollBar* bar, int min, int max, int page) {
  if (bar == nullptr) return;
  page = std::clamp(page, 1, std::max(1, max - min + 1));
  QSignalBlocker block(bar);
  bar->setRange(min, std::max(min, max - page + 1));
  bar->setPageStep(page);
  bar->setSingleStep(std::max(1, page / 10));
}

CPlanoraView::CPlanoraView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  AllViews().push_back(this);
  FollowHostApplicationState();
  LinkViewEntries();

  fAutoScrollTimer1.setInterval(85);
  fAutoScrollTimer2.setInterval(50);
  connect(&fAutoScrollTimer1, &QTimer::timeout, this, &CPlanoraView::AutoScrollTick);
  connect(&fAutoScrollTimer2, &QTimer::timeout, this, &CPlanoraView::AutoScrollWatch);
  // The active-view poll runs for the whole life of the view.
  fActivePollTimer.setInterval(5);
  connect(&fActivePollTimer, &QTimer::timeout, this, &CPlanoraView::PollActiveView);
  fActivePollTimer.start();
}

CPlanoraView::~CPlanoraView() {
  ReleaseViewRegeneration(this);
  StopAutoScroll();
  if (gLastActivatedView == this) gLastActivatedView = nullptr;
  auto& views = AllViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

// --- TFrameView -------------------------------------------------------------

int16_t CPlanoraView::GetFrameDocumentWindow() const {
  if (fDocumentWindow == nullptr) return 0;
  const ptrdiff_t index = fDocumentWindow - gDocumentWindowRecords;
  if (index < 0 || index >= kDocumentWindowSlots) return 0;
  return static_cast<int16_t>(index + 1);
}

void CPlanoraView::OnInitialUpdate() {}

void CPlanoraView::OnFrameScroll(int orientation, int action, int position) {
  int code = kSBEndScroll;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = kSBLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = kSBLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kSBPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kSBPageUp; break;
    case QAbstractSlider::SliderMove: code = kSBThumbTrack; break;
    case QAbstractSlider::SliderToMinimum: code = kSBTop; break;
    case QAbstractSlider::SliderToMaximum: code = kSBBottom; break;
    default: break;
  }
  if (orientation == 0) {
    OnHScroll(code, position);
  } else {
    OnVScroll(code, position);
  }
  // The bar has moved itself; its thumb goes back to where the world is.
  if (QScrollBar* bar = GetScrollBarCtrl(orientation == 0 ? 0 : 1)) {
    QSignalBlocker block(bar);
    bar->setValue(static_cast<int>(ScrollPositionFromWorld(orientation == 0 ? 0 : 1) + 0.5));
  }
}

void CPlanoraView::BeginViewSizeMove() {
  fInSizeMove = true;
  fSizeMoveStartClientRect = rect();
}

void CPlanoraView::EndViewSizeMove() {
  fInSizeMove = false;
  if (!fSizing) return;
  fSizing = false;
  OnSize(fPendingSize[0], fPendingSize[1]);
  update();
}

// --- Document window --------------------------------------------------------

void CPlanoraView::SetDocumentWindow(TDocumentWindowRecord* record) {
  fDocumentWindow = record;
  update();
}

CPlanoraView* CPlanoraView::FindView(const TDocumentWindowRecord* record) {
  if (record == nullptr) return nullptr;
  for (CPlanoraView* view : AllViews()) {
    if (view->fDocumentWindow == record) return view;
  }
  return nullptr;
}

bool CPlanoraView::SetDocWindowBounds(const WorldRect& bounds) {
  fDrawingBounds = bounds;
  fScrollRangesStale = true;
  return true;
}

bool CPlanoraView::SetDocWindowVisibleRect(const WorldRect& visible) {
  const double oldWidth = std::fabs(fVisibleRect.right - fVisibleRect.left);
  const double oldHeight = std::fabs(fVisibleRect.top - fVisibleRect.bottom);
  fVisibleRect = visible;
  fMappedClientSize = size();
  // The rulers show the new scale.
  if (auto* frame = qobject_cast<CKVFrameWnd*>(parentWidget())) frame->UpdateRulers();
  const double width = std::fabs(visible.right - visible.left);
  const double height = std::fabs(visible.top - visible.bottom);
  if (width == 0.0 || height == 0.0) return true;

  if (fScrollRangesStale || width != oldWidth || height != oldHeight) {
    const double boundsWidth = std::fabs(fDrawingBounds.right - fDrawingBounds.left);
    const double boundsHeight = std::fabs(fDrawingBounds.top - fDrawingBounds.bottom);
    // Range of a bar: twice the drawing in visible widths, and 1000 more, at
    // most 32767 (the scale field then keeps the factor).
    auto range = [](double boundsSize, double visibleSize, double& scale) {
      double r = boundsSize / visibleSize * 2.0 + 1000.0;
      scale = 0.0;
      if (!(r <= 32767.0)) {
        scale = std::isfinite(r) ? r / 32767.0 : 0.0;
        r = 32767.0;
      }
      return static_cast<int>(r);
    };
    // A page shows the visible part of the drawing; a drawing with no size
    // (or smaller than the view) fills the whole bar.
    auto page = [](double visibleSize, double boundsSize, int barRange) {
      if (boundsSize <= 0.0) return barRange + 1;
      const double p = std::round(std::fabs(visibleSize / boundsSize * barRange));
      if (!(p < barRange + 1.0)) return barRange + 1;
      return std::max(1, static_cast<int>(p));
    };
    const int hRange = range(boundsWidth, width, fHScrollScale);
    const int vRange = range(boundsHeight, height, fVScrollScale);
    fBarInfo[0] = ScrollBarInfo{0, hRange, page(width, boundsWidth, hRange), 0};
    fBarInfo[1] = ScrollBarInfo{0, vRange, page(height, boundsHeight, vRange), 0};
    for (int bar = 0; bar < 2; ++bar) SetScrollBarInfo(GetScrollBarCtrl(bar), 0, fBarInfo[bar].max, fBarInfo[bar].page);
    fScrollRangesStale = false;
  }
  for (int bar = 0; bar < 2; ++bar) {
    fBarInfo[bar].pos = static_cast<int>(ScrollPositionFromWorld(bar) + 0.5);
    if (QScrollBar* control = GetScrollBarCtrl(bar)) {
      QSignalBlocker block(control);
      control->setValue(fBarInfo[bar].pos);
    }
  }
  return true;
}

void CPlanoraView::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue) {
  fBackgroundColor = QColor(red, green, blue);
}

QImage& CPlanoraView::Offscreen() {
  // The image follows the client area, except while the frame is being
  // resized: then the old drawing stays as it is until the resize ends.
  if (!fSizing && fOffscreen.size() != size() && !size().isEmpty()) {
    fOffscreen = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    fOffscreen.fill(fBackgroundColor);
  }
  return fOffscreen;
}

// --- Scroll bars ------------------------------------------------------------

QScrollBar* CPlanoraView::GetScrollBarCtrl(int bar) const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CKVFrameWnd*>(w)) return frame->GetScrollBarByOrientation(bar);
  }
  return nullptr;
}

bool CPlanoraView::HasFrameWindow() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<CKVFrameWnd*>(w)) return true;
  }
  return false;
}

void CPlanoraView::ShowFrameScrollBars(bool hide) {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CKVFrameWnd*>(w)) {
      frame->ShowScrollBars(!hide);
      return;
    }
  }
}

double CPlanoraView::ScrollPositionFromWorld(int bar) const {
  const ScrollBarInfo& info = fBarInfo[bar == 0 ? 0 : 1];
  double t;
  double span;
  if (bar == 0) {
    t = fVisibleRect.left - fDrawingBounds.left;
    span = (fDrawingBounds.right - fDrawingBounds.left) - (fVisibleRect.right - fVisibleRect.left);
  } else {
    t = fDrawingBounds.top - fVisibleRect.top;
    span = (fDrawingBounds.top - fDrawingBounds.bottom) - (fVisibleRect.top - fVisibleRect.bottom);
  }
  // Number of thumb positions past the first; the thumb stays on the bar.
  const double count = std::max(0, info.max + 1 - info.page - info.min);
  if (!(span > 0.0)) return info.min;
  return info.min + ClampToRange(count * t / span, 0.0, count);
}

bool CPlanoraView::RulerScale(int orientation, double* valueAtZero, double* valuePerPixel) const {
  const QSize client = fMappedClientSize.isEmpty() ? size() : fMappedClientSize;
  const WorldRect& v = fVisibleRect;
  if (client.isEmpty() || v.IsEmpty() || v.right == v.left || v.top == v.bottom) return false;
  // World lengths are millimetres; the units record counts its units per inch.
  double unitsPerWorld = 1.0;
  if (ValueDocumentHooks().units) {
    const TUnitsRecord* units = ValueDocumentHooks().units(0);
    if (units && std::isfinite(units->lengthFactor) && units->lengthFactor > 0.0) {
      unitsPerWorld = units->lengthFactor / kMillimetresPerInch;
    }
  }
  WorldPt origin{0.0, 0.0};
  if (ViewSupportHooks().getUserOrigin && !ViewSupportHooks().getUserOrigin(&origin)) origin = WorldPt{0.0, 0.0};
  if (orientation == 0) {
    *valueAtZero = (v.left - origin.x) * unitsPerWorld;
    *valuePerPixel = (v.right - v.left) / client.width() * unitsPerWorld;
  } else {
    // World y grows upward, pixels downward.
    *valueAtZero = (v.top - origin.y) * unitsPerWorld;
    *valuePerPixel = -(v.top - v.bottom) / client.height() * unitsPerWorld;
  }
  return std::isfinite(*valueAtZero) && std::isfinite(*valuePerPixel);
}

double CPlanoraView::PixelsToWorld(int pixels) const {
  if (width() <= 0) return 0.0;
  return std::fabs(fVisibleRect.right - fVisibleRect.left) * static_cast<int16_t>(pixels) / width();
}

void CPlanoraView::OnHScroll(int code, int position) {
  if (fDocumentWindow == nullptr) return;
  const ScrollBarInfo& info = fBarInfo[0];
  const WorldRect& b = fDrawingBounds;
  const WorldRect& v = fVisibleRect;
  const double thumbSpan = info.max - info.min;
  const double thumbX =
      thumbSpan > 0.0 ? b.left + std::fabs(b.right - b.left) * (static_cast<unsigned>(position) - info.min) / thumbSpan
                      : b.left;
  const double page = std::fabs(v.right - v.left);
  const double step = PixelsToWorld(fWheelScrolling ? 18 * GetDrawingViewServices().mouseScrollLines() : 18);
  double left;
  switch (code) {
    case kSBLineLeft: left = v.left - step; break;
    case kSBLineRight: left = v.left + step; break;
    case kSBPageLeft: left = v.left - page; break;
    case kSBPageRight: left = v.left + page; break;
    case kSBThumbPosition:
    case kSBThumbTrack: left = thumbX; break;
    default: return;
  }
  // Line steps may go past the drawing; pages and the thumb stay on it.
  if (code >= kSBPageLeft) left = ClampToRange(left, b.left, b.right - page);
  GetDrawingViewServices().scrollBy(fDocumentWindow, left - v.left, 0.0, 0);
}

void CPlanoraView::OnVScroll(int code, int position) {
  if (fDocumentWindow == nullptr) return;
  const ScrollBarInfo& info = fBarInfo[1];
  const WorldRect& b = fDrawingBounds;
  const WorldRect& v = fVisibleRect;
  const double thumbSpan = info.max - info.min;
  const double thumbY =
      thumbSpan > 0.0
          ? b.bottom + std::fabs(b.top - b.bottom) * (info.max - static_cast<double>(static_cast<unsigned>(position)) -
                                                      info.min) /
                           thumbSpan
          : b.top;
  const double page = width() > 0 ? std::fabs(v.right - v.left) * height() / width() : 0.0;
  const double step = PixelsToWorld(fWheelScrolling ? 18 * GetDrawingViewServices().mouseScrollLines() : 18);
  double top;
  switch (code) {
    case kSBLineUp: top = v.top + step; break;
    case kSBLineDown: top = v.top - step; break;
    case kSBPageUp: top = v.top + page; break;
    case kSBPageDown: top = v.top - page; break;
    case kSBThumbPosition:
    case kSBThumbTrack: top = thumbY; break;
    default: return;
  }
  if (code >= kSBPageUp) top = ClampToRange(top, b.bottom + page, b.top);
  GetDrawingViewServices().scrollBy(fDocumentWindow, 0.0, top - v.top, 0);
}

// --- Painting and sizing ----------------------------------------------------

void CPlanoraView::paintEvent(QPaintEvent* event) {
  LogMessage(12, "CPlanoraView::OnPaint begin");
  QPainter painter(this);
  if (fDocumentWindow == nullptr) {
    painter.fillRect(event->rect(), fBackgroundColor);
    LogMessage(12, "CPlanoraView::OnPaint end");
    return;
  }
  if (fSizing) {
    // While the frame is being resized the drawing is not drawn again: the
    // old image stays at the top left and newly exposed parts show the
    // background.
    const QRegion uncovered = QRegion(rect()).subtracted(QRegion(QRect(QPoint(0, 0), fOffscreen.size())));
    painter.drawImage(QPoint(0, 0), fOffscreen);
    for (const QRect& r : uncovered) painter.fillRect(r, fBackgroundColor);
    fLastPaintClientRect = rect();
    LogMessage(12, "CPlanoraView::OnPaint end");
    return;
  }
  fLastPaintClientRect = rect();
  const QRegion region = event->region();
  Offscreen();
  const bool painted = !region.isEmpty() && GetDrawingViewServices().paintArea(fDocumentWindow, region, *this);
  painter.setClipRegion(region);
  painter.drawImage(QPoint(0, 0), fOffscreen);
  if (!painted && !region.isEmpty()) {
    // The region stays to be painted: ask again shortly, without spinning
    // while the drawing cannot be painted.
    QTimer::singleShot(kPaintRetryMs, this, [this, region] { update(region); });
  }
  LogMessage(12, "CPlanoraView::OnPaint end");
}

void CPlanoraView::resizeEvent(QResizeEvent*) {
  if (fInSizeMove) {
    // An interactive resize: only remember the size until it ends.
    fSizing = true;
    fPendingSize[0] = width();
    fPendingSize[1] = height();
    fPendingSize[2] = 0;
    return;
  }
  OnSize(width(), height());
}

void CPlanoraView::OnSize(int width, int height) {
  if (fDocumentWindow != nullptr) {
    Rect16 client;
    client.right = static_cast<int16_t>(width);
    client.bottom = static_cast<int16_t>(height);
    GetDrawingViewServices().resizeWindow(fDocumentWindow, client);
  }
  update();
}

// --- Activation -------------------------------------------------------------

CPlanoraView* CPlanoraView::LastActivatedView() { return gLastActivatedView; }

void CPlanoraView::OnActivateView(bool activate) {
  DrawingViewServices& services = GetDrawingViewServices();
  if (activate) {
    services.setApplicationActive(true);
    gLastActivatedView = this;
  } else if (gLastActivatedView == this) {
    gLastActivatedView = nullptr;
  }
  if (fDocumentWindow != nullptr) services.setWindowActive(fDocumentWindow, activate, false);
}

void CPlanoraView::OnActivateDocumentWindow() {
  if (fDocumentWindow != nullptr) GetDrawingViewServices().setWindowActive(fDocumentWindow, true, false);
}

void CPlanoraView::PollActiveView() {
  FollowTextEditor();
  const bool active = GetDrawingViewServices().isActiveDrawingView(this);
  if (active == fWasActive) return;
  fWasActive = active;
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CChildFrame*>(w)) {
      frame->UpdateDocumentBarsState(active);
      break;
    }
  }
  emit ActiveStateChanged(active);
}

void CPlanoraView::focusInEvent(QFocusEvent* event) {
  if (gLastActivatedView != this) {
    if (gLastActivatedView != nullptr) gLastActivatedView->OnActivateView(false);
    OnActivateView(true);
  }
  QWidget::focusInEvent(event);
}

void CPlanoraView::focusOutEvent(QFocusEvent* event) {
  ReleaseCapture();
  QWidget::focusOutEvent(event);
}

// --- Dropped files ----------------------------------------------------------

void CPlanoraView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CPlanoraView::dropEvent(QDropEvent* event) {
  const QPoint p = event->position().toPoint();
  activateWindow();
  Point16 where;
  where.v = static_cast<int16_t>(p.y());
  where.h = static_cast<int16_t>(p.x());
  for (const QUrl& url : event->mimeData()->urls()) {
    const QString path = url.toLocalFile();
    if (path.isEmpty()) continue;
    GetDrawingViewServices().importDroppedFile(path, where);
  }
  event->acceptProposedAction();
}
