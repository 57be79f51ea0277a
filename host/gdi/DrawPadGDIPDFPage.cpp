// PDF pages drawn on the raster pad through poppler's page renderer. The
// bytes come from documents and are untrusted: a page that cannot be read
// draws nothing and answers false.
#include "host/gdi/DrawPadGDI.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <QPainter>
#include <QTransform>

#include <memory>

namespace {

// The largest page image drawn at once (pixels): a destination beyond it is
// refused rather than allocated.
constexpr double kMaxPagePixels = 64.0 * 1024 * 1024;

}  // namespace

bool TDrawPadGDI::DrawPDFPage(const void* data, int32_t length, int32_t pageNumber, const Rect32& destination,
                              const TDeviceTransform* transform, const Rect32* clip, const TPDFPageOptions*) {
  if ((clip && clip->IsEmpty()) || destination.IsEmpty()) return true;
  if (!data || length <= 0 || pageNumber < 1 || !image_) return false;
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(static_cast<const char*>(data), length));
  if (!document || document->is_locked() || pageNumber > document->pages()) return false;
  std::unique_ptr<poppler::page> page(document->create_page(pageNumber - 1));
  if (!page) return false;
  const poppler::rectf media = page->page_rect(poppler::media_box);
  const poppler::rectf crop = page->page_rect(poppler::crop_box);
  if (media.width() <= 0 || media.height() <= 0 || crop.width() <= 0 || crop.height() <= 0) return false;
  const double width = double(destination.right) - destination.left;
  const double height = double(destination.bottom) - destination.top;
  if (width * height > kMaxPagePixels) return false;
  // The page's box fills the destination: render at the resolution that
  // makes it so.
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image rendered =
      renderer.render_page(page.get(), 72.0 * width / crop.width(), 72.0 * height / crop.height());
  if (!rendered.is_valid() || rendered.width() <= 0 || rendered.height() <= 0) return false;
  const QImage picture(reinterpret_cast<const uchar*>(rendered.const_data()), rendered.width(), rendered.height(),
                       rendered.bytes_per_row(), QImage::Format_ARGB32);
  QPainter* p = BeginDrawing();
  if (!p) return false;
  p->save();
  if (transform) {
    const TDeviceTransform& t = *transform;
    p->setTransform(QTransform(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy), true);
  }
  if (clip) p->setClipRect(QRectF(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top),
                           Qt::IntersectClip);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(QRectF(destination.left, destination.top, width, height), picture);
  p->restore();
  // The rendered image's memory goes with it: the painting ends here.
  EndDrawing();
  return true;
}
