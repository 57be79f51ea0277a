// Makes the image bundle at build time: planora-images OUT IMAGE-TEXT...
#include "buildtools/ImageBundle.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: planora-images OUT IMAGE-TEXT...\n");
    return 2;
  }
  std::vector<TBundleImage> images;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "planora-images: cannot read %s\n", argv[i]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ReadImageText(text.str(), argv[i], &images, &error)) {
      std::fprintf(stderr, "planora-images: %s\n", error.c_str());
      return 1;
    }
  }
  std::vector<uint8_t> bundle;
  std::string error;
  if (!MakeImageBundle(images, &bundle, &error)) {
    std::fprintf(stderr, "planora-images: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bundle.data()), std::streamsize(bundle.size()));
  if (!out) {
    std::fprintf(stderr, "planora-images: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
