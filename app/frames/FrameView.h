// What the document frames ask of the drawing view they hold. The frames take
// any QWidget as the view (or make it with a ViewFactory); a view widget that
// also derives from TFrameView is told of the frame's events and answers the
// frames' questions. For a widget without it the frames lay it out only, and
// the operations that need a drawing view answer false.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>

#include <QWidget>

class TFrameView {
 public:
  virtual ~TFrameView() = default;

  // The document window (1 to 18) that the view shows; 0 when none.
  virtual int16_t GetFrameDocumentWindow() const = 0;

  // The inner frame made the view and laid it out for the first time.
  virtual void OnInitialUpdate() {}
  // A scroll bar of the inner frame moved: orientation 0 horizontal,
  // 1 vertical; action is a QAbstractSlider::SliderAction; position the bar's
  // value after the move.
  virtual void OnFrameScroll(int /*orientation*/, int /*action*/, int /*position*/) {}
  // The frame's size-move gesture begins or ends: the view may defer its
  // size handling in between.
  virtual void BeginViewSizeMove() {}
  virtual void EndViewSizeMove() {}
  // The main frame moved: the view repositions windows it keeps in screen
  // coordinates.
  virtual void OnMainFrameMoved() {}

  // The scale of the rulers along an orientation (0 horizontal): the value
  // shown at the view's pixel 0 and the change per pixel, in the document's
  // units from its user origin; false when the view shows no drawing yet.
  virtual bool RulerScale(int /*orientation*/, double* /*valueAtZero*/, double* /*valuePerPixel*/) const {
    return false;
  }

  // The exit-group button in the view's corner (true when done).
  virtual bool ShowExitGroupButton(bool /*show*/, int /*side*/) { return false; }
  virtual bool PlaceExitGroupButton() { return false; }
  virtual void RedrawExitGroupButton() {}
  virtual bool SetExitGroupButton(const QString& /*text1*/, const QString& /*text2*/, const QString& /*text3*/,
                                  bool /*show*/, const QColor& /*color*/, int /*side*/) {
    return false;
  }
};

// Makes the view widget of a new document window as a child of `parent`.
using ViewFactory = std::function<QWidget*(QWidget* parent)>;

// The frame-view interface of a widget; null when it has none.
inline TFrameView* AsFrameView(QWidget* widget) { return dynamic_cast<TFrameView*>(widget); }
