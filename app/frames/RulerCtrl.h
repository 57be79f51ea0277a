// The ruler windows of a document window's inner frame: a horizontal ruler
// along the top and a vertical one along the left edge. Each joins a widget
// to the ruler model: the widget paints, takes the mouse and holds the
// tab-stop marker pictures; the scale comes from the frame's view (its zoom,
// units and user origin). A horizontal ruler can follow an in-place text
// editor, whose tab stops it then shows and edits.
//
// InstallRulers() makes the inner frames create these rulers.
#pragma once

#include "ui/controls/RulerModel.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class CRulerCtrl : public QWidget, public CRulerCtrlX {
  Q_OBJECT
 public:
  // `vertical` is the owner flag (nonzero for the vertical ruler); with
  // `resizeWithSpan` set, SetTextSpan also moves and resizes the window.
  CRulerCtrl(int vertical, bool resizeWithSpan, QWidget* parent = nullptr);
  ~CRulerCtrl() override;

  // The attached editor's extent changed (screen x of its left and right).
  void SetTextSpan(int left, int right);
  QWidget* AttachedEditor() const { return fEditor; }

  // Where a tab stop's marker goes in `rect`: left edge at the integer part
  // of its position less half the picture's width, bottom on the rectangle's.
  QRect TabMarkerRect(const TRulerTabStop& stop, const TRulerRect& rect) const;
  // The marker picture of a tab-stop kind.
  const QImage& TabMarkerImage(int32_t kind) const;

  // --- operations of the model --------------------------------------------
  void RedrawNow() override;
  void Invalidate() override;
  // The editor is a QWidget (a QTextEdit gets the tab stops).
  void AttachTextEditor(void* editor) override;
  void DetachTextEditor() override;
  void NotifyTextEditor(int32_t what) override;
  void DrawTicks(const TRulerRect& rect) override;
  void DrawTabMarkers(const TRulerRect& rect) override;
  TRulerColor GetSpanColor() const override;
  TRulerColor GetFaceColor() const override;
  TRulerRect GetClientRect16() const override { return {0, 0, width(), height()}; }
  void FillRect(const TRulerRect& rect, const TRulerColor& color) override;
  void DrawLine(int x1, int y1, int x2, int y2, const TRulerColor& color) override;
  // The drawing view of the frame, which gives the scale.
  QWidget* GetOwnerView() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowEditor();

  int fOwnerFlag;
  QImage fLeftTab;
  QImage fRightTab;
  QImage fCentreTab;
  bool fResizeWithSpan;
  QPainter* fPaintContext = nullptr;
  QPointer<QWidget> fEditor;
};

// Makes the inner frames of document windows create real rulers.
void InstallRulers();
