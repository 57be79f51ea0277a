#include "app/frames/ChildFrame.h"

#include "app/frames/FrameText.h"
#include "foundation/platform/ResourceFiles.h"

#include <QApplication>

namespace {

// A rectangle is empty unless top < bottom and left < right.
bool IsEmptyRectangle(const TLastDocumentPosition& p) { return !(p.top < p.bottom && p.left < p.right); }

// One direction of the kept rectangle within a client extent: the start and
// size, and whether the size was clamped to the extent.
struct Span {
  int start;
  int size;
  bool clamped;
};

Span PlaceSpan(int16_t low, int16_t high, int extent) {
  // Sizes are 16-bit values, as the rectangle keeps them.
  const int size = static_cast<int16_t>(static_cast<uint16_t>(high) - static_cast<uint16_t>(low));
  if (low > 0 && high < extent) return {low, size, false};
  if (size > extent) return {0, extent, true};
  return {0, size, false};
}

}  // namespace

TChildFramePlacement ComputeChildFramePlacement(const std::optional<TLastDocumentPosition>& last, int clientWidth,
                                                int clientHeight, int openDocuments) {
  TChildFramePlacement placement{0, 0, clientWidth, clientHeight, false};
  if (last) {
    const bool empty = IsEmptyRectangle(*last);
    if (last->maximized || (openDocuments == 1 && empty)) placement.maximized = true;
    if (!empty) {
      const Span h = PlaceSpan(last->left, last->right, clientWidth);
      const Span v = PlaceSpan(last->top, last->bottom, clientHeight);
      placement = {h.start, v.start, h.size, v.size, placement.maximized || (h.clamped && v.clamped)};
    }
  }
  if (placement.cx < 200 || placement.cy < 200) {
    placement.cx = -1;
    placement.cy = -1;
  }
  return placement;
}

QString FrameTitleFromResourceText(const QString& resourceText) {
  const qsizetype end = resourceText.indexOf(QLatin1Char('\n'));
  return end < 0 ? resourceText : resourceText.left(end);
}

CChildFrame::CChildFrame(ViewFactory factory, QWidget* parent)
    : hostwin::MdiChildWindow(parent), fFactory(std::move(factory)) {
  setObjectName(QStringLiteral("documentWindow"));
  m_icon = QApplication::windowIcon();
}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::LoadFrame(short resourceId) {
  fHelpId = resourceId;
  QString title;
  if (Handle h = GetStringResource(resourceId); h && *h) {
    const long size = GetResourceByteSize(h);
    const auto* p = reinterpret_cast<const unsigned char*>(*h);
    // The length byte never reaches beyond the resource's own bytes.
    const long length = size > 0 ? std::min<long>(p[0], size - 1) : 0;
    title = FrameTitleFromResourceText(ToWindowText(TXString(reinterpret_cast<const char*>(p + 1), size_t(length))));
  }
  setWindowTitle(title);
  return true;
}

bool CChildFrame::Create() {
  if (m_viewFrame) return false;
  if (!m_docBarHandler.CreateDataBar(this)) return false;
  auto* frame = new CKVFrameWnd();
  SetClientWidget(frame);
  if (!frame->CreateWithView(fFactory)) {
    SetClientWidget(nullptr);
    return false;
  }
  m_viewFrame = frame;
  if (!m_icon.isNull()) setWindowIcon(m_icon);
  return true;
}

QWidget* CChildFrame::ActiveView() const { return m_viewFrame ? m_viewFrame->View() : nullptr; }

TFrameView* CChildFrame::ActiveFrameView() const { return AsFrameView(ActiveView()); }

void CChildFrame::ForwardModeBarNotification(int kind, const void* record) {
  m_docBarHandler.ForwardModeBarNotification(kind, record);
}

bool CChildFrame::ShowExitGroupControls(bool show, const void* modeBarData, int side) {
  TFrameView* view = ActiveFrameView();
  const bool viewDone = view && view->ShowExitGroupButton(show, side);
  const bool barDone = m_docBarHandler.ShowExitGroupState(show, modeBarData);
  return viewDone && barDone;
}

bool CChildFrame::PlaceExitGroupButton() {
  TFrameView* view = ActiveFrameView();
  return view && view->PlaceExitGroupButton();
}

void CChildFrame::RedrawExitGroupButton() {
  if (TFrameView* view = ActiveFrameView()) view->RedrawExitGroupButton();
}

void CChildFrame::UpdateDocumentBarsState(bool enabled) {
  m_docBarHandler.SetBarsEnabled(enabled);
  if (!enabled) {
    m_docBarHandler.UpdateModeBar(true);
    m_docBarHandler.SetModeBarMessage(QString(), 0);
    m_docBarHandler.SetModeBarPrompt(QString());
  }
}

bool CChildFrame::SetExitGroupControls(const QString& text1, const QString& text2, const QString& text3, bool show,
                                       const QColor& color, int side) {
  TFrameView* view = ActiveFrameView();
  if (!view) return false;
  const bool viewDone = view->SetExitGroupButton(text1, text2, text3, show, color, side);
  const bool barDone = m_docBarHandler.SetExitGroupState(show, color);
  return viewDone && barDone;
}

bool CChildFrame::IsViewOfDocument(int16_t documentWindow) const {
  TFrameView* view = ActiveFrameView();
  return view && documentWindow != 0 && view->GetFrameDocumentWindow() == documentWindow;
}
