#include "app/frames/ViewFrame.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

// --- view-bar buttons ---

CKVButton::CKVButton(int value, int commandId, QWidget* parent)
    : QAbstractButton(parent), fValue(value), fCommandId(commandId) {
  setFocusPolicy(Qt::NoFocus);
}

void CKVButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), palette().color(isDown() ? QPalette::Mid : QPalette::Button));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(r);
  if (!icon().isNull()) {
    icon().paint(&painter, r.adjusted(2, 2, -2, -2));
  } else {
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(r, Qt::AlignCenter, text());
  }
}

// --- view-bar container ---

CViewBar::Model& CViewBar::ViewBarModel() {
  static Model model;
  return model;
}

std::function<void()>& CViewBar::EndTextEditing() {
  static std::function<void()> end;
  return end;
}

CViewBar::CViewBar(QWidget* parent) : QWidget(parent) {}

CViewBar::~CViewBar() {
  // The container owns its buttons: each goes with its window.
  for (auto& button : fButtons) delete button.data();
  fButtons.clear();
}

void CViewBar::AddButton(CKVButton* button) {
  if (!button) return;
  button->setParent(this);
  connect(button, &QAbstractButton::clicked, this, [this, button] { RunCommand(button->CommandId()); });
  fButtons.emplace_back(button);
  LayOutButtons();
}

CKVButton* CViewBar::Button(int index) const {
  return index >= 0 && index < ButtonCount() ? fButtons[static_cast<size_t>(index)].data() : nullptr;
}

void CViewBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutButtons();
}

void CViewBar::LayOutButtons() {
  const int n = ButtonCount();
  if (n <= 0) return;
  const int each = width() / n;
  for (int i = 0; i < n; ++i) {
    if (CKVButton* button = Button(i)) {
      button->setGeometry(i * each, 0, each, height());
      button->update();
    }
  }
}

bool CViewBar::RunCommand(int commandId) {
  auto* frame = qobject_cast<CKVFrameWnd*>(parentWidget());
  const int16_t window = frame ? frame->GetViewDocumentWindow() : 0;
  CKVButton* button = nullptr;
  for (auto& b : fButtons) {
    if (b && b->CommandId() == commandId) {
      button = b.data();
      break;
    }
  }
  if (EndTextEditing()) EndTextEditing()();
  bool handled = false;
  if (ViewBarModel()) {
    if (auto* popup = qobject_cast<CKVPopupButton*>(button)) {
      handled = ViewBarModel()(window, commandId, true, popup->Value());
    } else {
      handled = ViewBarModel()(window, commandId, false, 0);
    }
  }
  if (frame && frame->View()) frame->View()->setFocus(Qt::OtherFocusReason);
  return handled;
}

// --- inner view frame ---

std::function<QWidget*(int orientation, QWidget* parent)>& CKVFrameWnd::RulerFactory() {
  static std::function<QWidget*(int, QWidget*)> factory;
  return factory;
}

CKVFrameWnd::CKVFrameWnd(QWidget* parent) : QWidget(parent), fViewBar(std::make_unique<CViewBar>()) {
  setObjectName(QStringLiteral("viewFrame"));
  fHScrollBar = new QScrollBar(Qt::Horizontal, this);
  fHScrollBar->setObjectName(QStringLiteral("horizontalScrollBar"));
  fVScrollBar = new QScrollBar(Qt::Vertical, this);
  fVScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
  fUserOriginButton = new QToolButton(this);
  fUserOriginButton->setObjectName(QStringLiteral("userOriginButton"));
  fUserOriginButton->setGeometry(0, 0, kRulerBand, kRulerBand);
  fUserOriginButton->setFocusPolicy(Qt::NoFocus);
  fUserOriginButton->setAutoRaise(true);
  for (QScrollBar* bar : {fHScrollBar, fVScrollBar}) {
    const int orientation = bar == fHScrollBar ? 0 : 1;
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, orientation](int action) {
      if (TFrameView* view = FrameView()) view->OnFrameScroll(orientation, action, bar->sliderPosition());
    });
  }
}

CKVFrameWnd::~CKVFrameWnd() = default;

bool CKVFrameWnd::CreateWithView(const ViewFactory& factory) {
  if (fView || !factory) return false;
  QWidget* view = factory(this);
  if (!view) return false;
  if (view->parentWidget() != this) view->setParent(this);
  fView = view;
  fView->show();
  for (int orientation = 0; orientation < 2; ++orientation) {
    QWidget* ruler = RulerFactory() ? RulerFactory()(orientation, this) : nullptr;
    if (!ruler) ruler = new QWidget(this);
    if (ruler->parentWidget() != this) ruler->setParent(this);
    ruler->setObjectName(orientation == 0 ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    ruler->setGeometry(0, 0, 1, 1);
    (orientation == 0 ? fHRuler : fVRuler) = ruler;
  }
  fRulersShown = true;
  fHRuler->show();
  fVRuler->show();
  LayOut();
  ShowScrollBars(true);
  if (TFrameView* frameView = FrameView()) frameView->OnInitialUpdate();
  return true;
}

QScrollBar* CKVFrameWnd::GetScrollBarByOrientation(int orientation) const {
  if (orientation == 0) return fHScrollBar;
  if (orientation == 1) return fVScrollBar;
  return nullptr;
}

void CKVFrameWnd::InvalidateUserOriginButton() { fUserOriginButton->update(); }

void CKVFrameWnd::ShowUserOriginButton(bool hide) { fUserOriginButton->setVisible(!hide); }

int16_t CKVFrameWnd::GetViewDocumentWindow() const {
  TFrameView* view = FrameView();
  return view ? view->GetFrameDocumentWindow() : 0;
}

bool CKVFrameWnd::NotifyViewBarModel() {
  const int16_t window = GetViewDocumentWindow();
  if (window != 0 && gBroadcastDocumentNotification) {
    for (int32_t notification : kViewBarNotifications) gBroadcastDocumentNotification(window, notification);
  }
  return true;
}

void CKVFrameWnd::ShowScrollBars(bool show) {
  fScrollBarsShown = show;
  NotifyViewBarModel();
  fHScrollBar->setVisible(show);
  fVScrollBar->setVisible(show);
  LayOut();
  update();
}

void CKVFrameWnd::ShowRulers(bool show) {
  fRulersShown = show;
  if (fHRuler) fHRuler->setVisible(show);
  if (fVRuler) fVRuler->setVisible(show);
  LayOut();
}

void CKVFrameWnd::UpdateRulers() {
  if (fHRuler) fHRuler->update();
  if (fVRuler) fVRuler->update();
}

int CKVFrameWnd::ScrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

QRect CKVFrameWnd::CornerRect() const {
  if (!fScrollBarsShown) return {};
  const int extent = ScrollBarExtent();
  return {width() - extent, height() - extent, extent, extent};
}

void CKVFrameWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void CKVFrameWnd::LayOut() {
  if (!fView) return;
  const int cx = width();
  const int cy = height();
  const int v = ScrollBarExtent();
  const int h = ScrollBarExtent();
  const int w = fScrollBarsShown ? cx - v : cx;
  const int hv = fScrollBarsShown ? cy - h : cy;
  const int origin = fRulersShown ? kRulerBand : 0;
  // Negative sizes (a frame smaller than its bands) collapse to empty.
  auto place = [](QWidget* widget, int x, int y, int width, int height) {
    if (widget) widget->setGeometry(x, y, width > 0 ? width : 0, height > 0 ? height : 0);
  };
  place(fView, origin, origin, w - origin, hv - origin);
  place(fVScrollBar, w, 0, v, hv);
  place(fHScrollBar, 0, hv, w, h);
  place(fVRuler, 0, kRulerBand, kRulerBand, hv - kRulerBand);
  place(fHRuler, kRulerBand, 0, w - kRulerBand, kRulerBand);
  fUserOriginButton->setGeometry(0, 0, kRulerBand, kRulerBand);
}

void CKVFrameWnd::paintEvent(QPaintEvent*) {
  const QRect corner = CornerRect();
  if (corner.isEmpty()) return;
  QPainter painter(this);
  painter.fillRect(corner, palette().color(QPalette::Button));
}
