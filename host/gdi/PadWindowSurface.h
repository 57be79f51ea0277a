// What a window hands its draw pad: the image the pad draws into (the
// drawing view's off-screen image), where the window lies on the screen,
// and a way to ask for a repaint of the parts that changed. The window
// layer implements it; a window pad's device record holds a pointer to it.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

class TPadWindowSurface {
 public:
  virtual ~TPadWindowSurface() = default;
  virtual QImage* SurfaceImage() = 0;
  // The window's rectangle in screen coordinates.
  virtual QRect ScreenRect() const = 0;
  // Asks the window to repaint the area (image pixels); `erase` asks for the
  // background first. ValidateArea takes the area back.
  virtual void InvalidateArea(const QRegion& area, bool erase) = 0;
  virtual void ValidateArea(const QRegion& area) = 0;
};
