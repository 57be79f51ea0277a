#include "drawing/postscript/PSImageOutput.h"

#include "foundation/memory/TextOutput.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Encoded text is handed to the output in pieces of about this size.
constexpr size_t kPendingFlushBytes = 4096;

bool WriteLine(std::string_view text) { return WriteText(text) && WriteLineEnd(); }

bool WriteReal(double value, int decimals) { return WriteText(PSRealText(value, decimals)) && WriteText(" "); }

// The bits of one row's first pixel: below 8 bits the byte that holds it.
int64_t LeftByteOffset(int32_t depth, int32_t left) {
  return depth < 8 ? int64_t(left) * depth / 8 : int64_t(left) * (depth / 8);
}

// Pixels a source unit holds.
int32_t PixelsPerUnit(int32_t depth) { return depth < 8 ? 8 / depth : 1; }

bool WriteIndexedColorSpace(int32_t depth, const TColorTableEntry* table, int32_t tableCount) {
  const int32_t n = 1 << depth;
  bool ok = WriteText("[/Indexed /DeviceRGB ") && WriteText(std::to_string(n - 1)) && WriteLineEnd() &&
            WriteText("<") && WriteLineEnd();
  for (int32_t i = 0; i < n && ok; ++i) {
    const TColorTableEntry e = i < tableCount ? table[i] : TColorTableEntry{};
    ok = PSWriteHexByte(uint8_t(e.red >> 8)) && PSWriteHexByte(uint8_t(e.green >> 8)) &&
         PSWriteHexByte(uint8_t(e.blue >> 8));
    if (!ok || i == n - 1) break;
    ok = (i + 1) % 10 == 0 ? WriteLineEnd() : WriteText(" ");
  }
  return ok && WriteLineEnd() && WriteText(">") && WriteLineEnd() && WriteLine("] setcolorspace");
}

const char* DecodeArray(int32_t depth) {
  switch (depth) {
    case 1: return "0 1";
    case 2: return "0 3";
    case 4: return "0 15";
    case 8: return "0 255";
    case 16: return "0 8.22581 0 8.22581 0 8.22581";
    default: return "0 1 0 1 0 1";
  }
}

// One source unit of a row through the encoder.
bool EncodeUnit(PixelEncoding& encoder, const uint8_t* unit, int32_t depth) {
  switch (depth) {
    case 16: {
      const uint16_t v = uint16_t(unit[0] | unit[1] << 8);
      return encoder.PutByte(uint8_t((v >> 10) & 31)) && encoder.PutByte(uint8_t((v >> 5) & 31)) &&
             encoder.PutByte(uint8_t(v & 31));
    }
    case 24:
    case 32: return encoder.PutByte(unit[2]) && encoder.PutByte(unit[1]) && encoder.PutByte(unit[0]);
    default: return encoder.PutByte(unit[0]);
  }
}

}  // namespace

std::string PSRealText(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text.empty() || text == "-0") text = "0";
  return text;
}

bool PSWriteInt(int32_t n) { return WriteText(std::to_string(n)) && WriteText(" "); }

bool PSWriteHexByte(uint8_t b) {
  const char digits[2] = {kHexDigits[b >> 4], kHexDigits[b & 15]};
  return WriteText(std::string_view(digits, 2));
}

bool PSWriteMatrix(double a, double b, double c, double d, double e, double f) {
  bool ok = WriteText("[");
  for (double v : {a, b, c, d, e, f}) ok = ok && WriteReal(v, 6);
  return ok && WriteText("]");
}

bool PSWriteTranslate(double x, double y) { return WriteReal(x, 3) && WriteReal(y, 3) && WriteLine("translate"); }

bool PSWriteScale(double x, double y) { return WriteReal(x, 6) && WriteReal(y, 6) && WriteLine("scale"); }

bool PSWriteRGB(double r, double g, double b) {
  return WriteReal(r, 3) && WriteReal(g, 3) && WriteReal(b, 3) && WriteLine("setrgbcolor");
}

TPSPageState& PSPageState() {
  static TPSPageState state;
  return state;
}

bool PSWritePageFlip() {
  const TPSPageState& page = PSPageState();
  const double s = page.scale != 0 ? page.scale : 1;
  return WriteText("0 ") && WriteText(std::to_string(int64_t(page.height))) && WriteText(" translate\n") &&
         WriteReal(1 / s, 6) && WriteReal(-1 / s, 6) && WriteText("scale\n") && WriteText("2 setlinecap\n");
}

void PixelEncodingASCII85::Reset() {
  fCount = 0;
  fColumn = 0;
  fPending.clear();
}

bool PixelEncodingASCII85::WriteDataSource() { return WriteText("currentfile /ASCII85Decode filter"); }

bool PixelEncodingASCII85::Flush() {
  const bool ok = fPending.empty() || WriteText(fPending);
  fPending.clear();
  return ok;
}

namespace {

// The five base-85 digits of a group, most significant first.
void Base85Digits(const uint8_t group[4], char out[5]) {
  uint32_t v = uint32_t(group[0]) << 24 | uint32_t(group[1]) << 16 | uint32_t(group[2]) << 8 | group[3];
  for (int i = 4; i >= 0; --i) {
    out[i] = char('!' + v % 85);
    v /= 85;
  }
}

}  // namespace

bool PixelEncodingASCII85::PutByte(uint8_t b) {
  fInput[fCount++] = b;
  if (fCount == 4) {
    if (fInput[0] == 0 && fInput[1] == 0 && fInput[2] == 0 && fInput[3] == 0) {
      fPending += 'z';
      fColumn += 1;
    } else {
      char digits[5];
      Base85Digits(fInput, digits);
      fPending.append(digits, 5);
      fColumn += 5;
    }
    fCount = 0;
  }
  if (fColumn >= 80) {
    fPending += "\r\n";
    fColumn = 0;
  }
  return fPending.size() < kPendingFlushBytes || Flush();
}

bool PixelEncodingASCII85::Finish() {
  if (fCount > 0) {
    for (int i = fCount; i < 4; ++i) fInput[i] = 0;
    char digits[5];
    Base85Digits(fInput, digits);
    fPending.append(digits, size_t(fCount + 1));
    fCount = 0;
  }
  fPending += "~>\r\n";
  fColumn = 0;
  return Flush();
}

bool PSWriteImageMask(const void* bits, int32_t rowBytes, int32_t width, int32_t height, bool invert,
                      const TColorTableEntry& colour, const Rect32& d, bool noPageFlip) {
  const int32_t c = (std::abs(width) + 7) / 8;
  if (width <= 0 || height <= 0 || d.IsEmpty() || rowBytes < c || rowBytes > c + 32 || !bits) return false;
  bool ok = WriteText("%%BeginDocument:\n") && WriteText("gsave\n");
  if (!noPageFlip) ok = ok && PSWritePageFlip();
  ok = ok && PSWriteRGB(colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0) &&
       PSWriteTranslate(d.left, d.bottom) && PSWriteScale(d.right - d.left, d.top - d.bottom) &&
       WriteText("1 dict begin\n") && WriteText("/picstr 8 string def\n") && PSWriteInt(width) &&
       PSWriteInt(height) && WriteText(invert ? "true " : "false ") && PSWriteMatrix(width, 0, 0, height, 0, 0) &&
       WriteText("\n") && WriteText("{currentfile picstr readhexstring pop}imagemask\n");
  const uint8_t* rows = static_cast<const uint8_t*>(bits);
  std::string hex;
  int64_t written = 0;
  auto put = [&](uint8_t b) {
    hex += kHexDigits[b >> 4];
    hex += kHexDigits[b & 15];
    if (++written % 32 == 0) hex += "\r\n";
  };
  for (int32_t row = height - 1; row >= 0 && ok; --row) {
    const uint8_t* r = rows + int64_t(row) * rowBytes;
    for (int32_t i = 0; i < c; ++i) put(r[i]);
    if (hex.size() >= kPendingFlushBytes) {
      ok = WriteText(hex);
      hex.clear();
    }
  }
  while (written % 8 != 0) put(0);
  return ok && WriteText(hex) && WriteLineEnd() && WriteText("end\n") && WriteText("grestore\n") &&
         WriteText("%%EndDocument:\n");
}

bool PSWriteImage(const void* bits, int32_t rowBytes, int32_t depth, const TColorTableEntry* table,
                  int32_t tableCount, const Rect32& source, const Rect32& d, bool noPageFlip) {
  switch (depth) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  if (source.IsEmpty() || d.IsEmpty() || (depth <= 8 && !table) || !bits) return false;
  const int32_t width = source.right - source.left, height = source.bottom - source.top;
  bool ok = WriteText("%%BeginDocument:") && WriteLineEnd() && WriteLine("gsave");
  if (!noPageFlip) ok = ok && PSWritePageFlip();
  ok = ok && PSWriteTranslate(d.left, d.bottom) && PSWriteInt(d.right - d.left) && PSWriteInt(d.top - d.bottom) &&
       WriteLine("scale");
  if (depth <= 8) {
    ok = ok && WriteIndexedColorSpace(depth, table, tableCount);
  } else {
    ok = ok && WriteText("/DeviceRGB setcolorspace");
  }
  PixelEncodingASCII85 encoder;
  encoder.Reset();
  ok = ok && WriteLine("<<") && WriteLine("/ImageType 1") && WriteText("/Width ") &&
       WriteText(std::to_string(width)) && WriteText(" ") && WriteText("/Height ") &&
       WriteText(std::to_string(height)) && WriteText(" ") && WriteLineEnd() && WriteText("/BitsPerComponent ") &&
       WriteLine(std::to_string(depth <= 8 ? depth : 8)) && WriteText("/Decode [") && WriteText(DecodeArray(depth)) &&
       WriteLine("]") && WriteText("/ImageMatrix ") && PSWriteMatrix(width, 0, 0, -height, 0, height) &&
       WriteLineEnd() && WriteLine("/Interpolate false") && WriteText("/DataSource ") && encoder.WriteDataSource() &&
       WriteLineEnd() && WriteLine(">>") && WriteLine("image");
  const uint8_t* base = static_cast<const uint8_t*>(bits);
  const int32_t unitBytes = depth <= 8 ? 1 : depth / 8;
  const int32_t perUnit = PixelsPerUnit(depth);
  for (int32_t row = source.top; row < source.bottom && ok; ++row) {
    const uint8_t* unit = base + int64_t(row) * rowBytes + LeftByteOffset(depth, source.left);
    for (int32_t pixel = source.left; pixel < source.right && ok; pixel += perUnit, unit += unitBytes)
      ok = EncodeUnit(encoder, unit, depth);
  }
  return ok && encoder.Finish() && WriteLine("grestore") && WriteLine("%%EndDocument:");
}
