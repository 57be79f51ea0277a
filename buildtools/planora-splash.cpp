// Draws the program's splash picture at build time: a 24-bit BMP of a
// building's outline on pale drafting paper with a plan grid, written to the file named on the
// command line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 240;

struct Pixel {
  uint8_t b, g, r;
};

void Put(std::vector<Pixel>& image, int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  image[size_t(y) * kWidth + size_t(x)] = p;
}

void Line(std::vector<Pixel>& image, int x0, int y0, int x1, int y1, Pixel p, int thickness) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
    const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
    for (int dy = 0; dy < thickness; ++dy)
      for (int dx = 0; dx < thickness; ++dx) Put(image, x + dx, y + dy, p);
  }
}

void Write16(FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); }
void Write32(FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: planora-splash OUTPUT.bmp\n");
    return 2;
  }
  std::vector<Pixel> image(size_t(kWidth) * kHeight);
  // Pale drafting paper with a fine plan grid.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double t = double(y) / kHeight;
      Pixel p{uint8_t(252 - 14 * t), uint8_t(246 - 16 * t), uint8_t(238 - 18 * t)};
      if (x % 16 == 0 || y % 16 == 0) p = Pixel{uint8_t(p.b - 20), uint8_t(p.g - 14), uint8_t(p.r - 8)};
      image[size_t(y) * kWidth + size_t(x)] = p;
    }
  // A house in elevation on the left: walls, roof, door and window.
  const Pixel white{120, 60, 20};
  const Pixel amber{20, 110, 220};
  Line(image, 24, 200, 24, 110, white, 3);
  Line(image, 24, 200, 84, 200, white, 3);
  Line(image, 84, 200, 84, 110, white, 3);
  Line(image, 14, 118, 54, 70, amber, 3);
  Line(image, 54, 70, 94, 118, amber, 3);
  Line(image, 46, 200, 46, 166, white, 2);
  Line(image, 46, 166, 62, 166, white, 2);
  Line(image, 62, 166, 62, 200, white, 2);
  for (int i = 0; i < 4; ++i) Line(image, 32, 126 + i * 7, 52, 126 + i * 7, white, 1);
  // A dimension line under it.
  Line(image, 24, 214, 84, 214, amber, 1);
  Line(image, 24, 209, 24, 219, amber, 1);
  Line(image, 84, 209, 84, 219, amber, 1);

  FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * kHeight;
  std::fwrite("BM", 1, 2, f);
  Write32(f, 54 + dataBytes);
  Write32(f, 0);
  Write32(f, 54);
  Write32(f, 40);
  Write32(f, kWidth);
  Write32(f, kHeight);  // bottom-up rows
  Write16(f, 1);
  Write16(f, 24);
  Write32(f, 0);
  Write32(f, dataBytes);
  Write32(f, 2835);
  Write32(f, 2835);
  Write32(f, 0);
  Write32(f, 0);
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      const Pixel& p = image[size_t(y) * kWidth + size_t(x)];
      row[size_t(x) * 3] = p.b;
      row[size_t(x) * 3 + 1] = p.g;
      row[size_t(x) * 3 + 2] = p.r;
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
