// PDF pages on the raster pad: a page fills its destination, a clip keeps it
// in, damaged bytes draw nothing.
#include "drawing/drawpad/DrawPadFactory.h"
#include "host/gdi/DrawPadGDI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A one-page PDF of 100 by 100 points whose left half is red.
std::string RedHalfPage() {
  const std::string content = "1 0 0 rg 0 0 50 100 re f";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::unique_ptr<TDrawPadGDI> WhitePad() {
  RegisterRasterDrawPads();
  auto pad = std::unique_ptr<TDrawPadGDI>(static_cast<TDrawPadGDI*>(NewDrawPad(Rect32{0, 0, 100, 200}, 32, true, 0)));
  pad->SetPen(1, kPadWhite, kPadWhite, 2, 1);
  pad->FillRect(Rect16{0, 0, 100, 200});
  return pad;
}

QRgb At(TDrawPadGDI& pad, int x, int y) { return pad.Image()->pixel(x, y) | 0xff000000; }

TEST(DrawPadGDIPDFPage, APageFillsItsDestination) {
  auto pad = WhitePad();
  const std::string pdf = RedHalfPage();
  ASSERT_TRUE(pad->DrawPDFPage(pdf.data(), int32_t(pdf.size()), 1, Rect32{0, 0, 100, 200}, nullptr, nullptr, nullptr));
  EXPECT_EQ(At(*pad, 50, 50), qRgb(255, 0, 0));   // the left half of the page: 0..100
  EXPECT_EQ(At(*pad, 150, 50), qRgb(255, 255, 255));
}

TEST(DrawPadGDIPDFPage, AClipKeepsThePageIn) {
  auto pad = WhitePad();
  const std::string pdf = RedHalfPage();
  const Rect32 clip{0, 0, 100, 40};
  ASSERT_TRUE(pad->DrawPDFPage(pdf.data(), int32_t(pdf.size()), 1, Rect32{0, 0, 100, 200}, nullptr, &clip, nullptr));
  EXPECT_EQ(At(*pad, 20, 50), qRgb(255, 0, 0));
  EXPECT_EQ(At(*pad, 60, 50), qRgb(255, 255, 255));
  // An empty clip draws nothing and answers true.
  const Rect32 none{};
  EXPECT_TRUE(pad->DrawPDFPage(pdf.data(), int32_t(pdf.size()), 1, Rect32{0, 0, 100, 200}, nullptr, &none, nullptr));
}

TEST(DrawPadGDIPDFPage, UnreadableBytesAndMissingPagesDrawNothing) {
  auto pad = WhitePad();
  const std::string pdf = RedHalfPage();
  const std::string garbage = "%PDF-1.4\nthis is not a page\n";
  const std::string cut = pdf.substr(0, 40);
  EXPECT_FALSE(pad->DrawPDFPage(garbage.data(), int32_t(garbage.size()), 1, Rect32{0, 0, 100, 200}, nullptr, nullptr,
                                nullptr));
  EXPECT_FALSE(pad->DrawPDFPage(cut.data(), int32_t(cut.size()), 1, Rect32{0, 0, 100, 200}, nullptr, nullptr, nullptr));
  EXPECT_FALSE(pad->DrawPDFPage(pdf.data(), int32_t(pdf.size()), 2, Rect32{0, 0, 100, 200}, nullptr, nullptr, nullptr));
  EXPECT_FALSE(pad->DrawPDFPage(pdf.data(), int32_t(pdf.size()), 0, Rect32{0, 0, 100, 200}, nullptr, nullptr, nullptr));
  EXPECT_FALSE(pad->DrawPDFPage(nullptr, 0, 1, Rect32{0, 0, 100, 200}, nullptr, nullptr, nullptr));
  EXPECT_EQ(At(*pad, 50, 50), qRgb(255, 255, 255));
  // The base pad draws no PDF pages.
}

}  // namespace
