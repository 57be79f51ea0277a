#include "buildtools/ImageBundle.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) d.push_back(uint8_t(v >> shift));
}
void Put16(std::vector<uint8_t>& d, uint32_t v) {
  d.push_back(uint8_t(v >> 8));
  d.push_back(uint8_t(v));
}

// One chunk: length, type, data, the CRC of type and data.
void PutChunk(std::vector<uint8_t>& png, const char (&type)[5], const std::vector<uint8_t>& data) {
  Put32(png, uint32_t(data.size()));
  const size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Put32(png, uint32_t(crc32(0L, png.data() + typeAt, uInt(png.size() - typeAt))));
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace

bool ReadImageText(const std::string& text, const std::string& fileName, std::vector<TBundleImage>* out,
                   std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  TBundleImage image;
  std::map<char, uint32_t> colors;
  bool open = false;
  int rows = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = fileName + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::string t = Trim(line);
    // Comments stand between images; inside one a row may begin with '#'.
    if (t.empty() || (!open && t[0] == '#')) continue;
    std::istringstream words(t);
    std::string word;
    words >> word;
    if (!open) {
      long id = 0;
      if (word != "image" || !(words >> id >> image.width >> image.height))
        return fail("expected: image ID WIDTH HEIGHT");
      if (id < 1 || id > 32767 || image.width < 1 || image.height < 1 || image.width > 256 || image.height > 256)
        return fail("image id or size out of range");
      image.id = int16_t(id);
      image.rgba.clear();
      colors.clear();
      rows = 0;
      open = true;
    } else if (word == "color") {
      std::string key, value;
      if (!(words >> key >> value) || key.size() != 1 || value.size() != 8 ||
          value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return fail("expected: color C RRGGBBAA");
      colors[key[0]] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
    } else if (word == "end") {
      if (rows != image.height) return fail("image " + std::to_string(image.id) + " has too few rows");
      out->push_back(image);
      open = false;
    } else {
      if (int(t.size()) != image.width) return fail("a row of " + std::to_string(image.width) + " characters expected");
      if (rows == image.height) return fail("too many rows");
      for (char c : t) {
        const auto color = colors.find(c);
        if (color == colors.end()) return fail(std::string("no color for '") + c + "'");
        image.rgba.push_back(color->second);
      }
      ++rows;
    }
  }
  if (open) return fail("image " + std::to_string(image.id) + " has no end");
  return true;
}

std::vector<uint8_t> EncodePNG(const TBundleImage& image) {
  std::vector<uint8_t> png{137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<uint8_t> header;
  Put32(header, uint32_t(image.width));
  Put32(header, uint32_t(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  std::vector<uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) Put32(raw, image.rgba[size_t(y) * size_t(image.width) + size_t(x)]);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(size);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

bool MakeImageBundle(const std::vector<TBundleImage>& images, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  Put32(*out, kBundleTag);
  Put16(*out, uint32_t(images.size()));
  std::set<int16_t> ids;
  for (const TBundleImage& image : images) {
    if (!ids.insert(image.id).second) {
      if (error) *error = "image " + std::to_string(image.id) + " is defined twice";
      return false;
    }
    const std::vector<uint8_t> png = EncodePNG(image);
    if (png.size() > kBundlePNGMaximum) {
      if (error) *error = "image " + std::to_string(image.id) + " is too large for the bundle";
      return false;
    }
    Put16(*out, uint32_t(uint16_t(image.id)));
    Put16(*out, uint32_t(png.size()));
    out->insert(out->end(), png.begin() + 8, png.end() - 8);
  }
  return true;
}
