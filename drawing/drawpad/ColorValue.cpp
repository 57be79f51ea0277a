#include "drawing/drawpad/ColorValue.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

std::array<float, 3> HSVToRGB(float h, float s, float v) {
  if (h == -1 || s == 0) return {v, v, v};
  float sector = h / 60.f;
  int i = int(std::floor(sector)) % 6;
  float f = sector - std::floor(sector);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

std::array<float, 3> RGBToHSV(float r, float g, float b) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  float v = mx, d = mx - mn;
  float s = mx > 0 ? d / mx : 0;
  if (s == 0) return {-1, 0, v};
  float h;
  if (r == mx) h = (g - b) / d;
  else if (g == mx) h = 2 + (b - r) / d;
  else h = 4 + (r - g) / d;
  h *= 60;
  if (h < 0) h += 360;
  if (h >= 360) h -= 360;
  return {h, s, v};
}

}  // namespace

void TColorValue::SetCMYK(float c, float m, float y, float k) {
  kind_ = kColorCMYK;
  f_ = {Clamp01(c), Clamp01(m), Clamp01(y), Clamp01(k)};
}

void TColorValue::SetFloatRGB(float r, float g, float b) {
  kind_ = kColorFloatRGB;
  f_ = {Clamp01(r), Clamp01(g), Clamp01(b), 0};
}

void TColorValue::SetHSV(float h, float s, float v) {
  kind_ = kColorHSV;
  if (h != -1 && !(h >= 0 && h < 360)) h = 0;
  f_ = {h, Clamp01(s), Clamp01(v), 0};
}

void TColorValue::SetRGB8FromColor(const PadColor& c) {
  kind_ = kColorRGB8;
  auto byte = [](int16_t v) { return uint8_t(std::clamp<int>(v, 0, 255)); };
  b_ = {byte(c.red), byte(c.green), byte(c.blue)};
}

void TColorValue::SetRGB16(uint16_t r, uint16_t g, uint16_t b) {
  kind_ = kColorRGB16;
  w_ = {r, g, b};
}

void TColorValue::Set(int32_t kind, float a, float b, float c, float d) {
  auto word = [](float x) { return uint16_t(std::clamp(std::floor(double(x) + 0.5), 0.0, 65535.0)); };
  auto byte = [](float x) { return uint8_t(std::clamp(std::floor(double(x) + 0.5), 0.0, 255.0)); };
  switch (kind) {
    case kColorCMYK: SetCMYK(a, b, c, d); break;
    case kColorFloatRGB: SetFloatRGB(a, b, c); break;
    case kColorHSV: SetHSV(a, b, c); break;
    case kColorRGB16: SetRGB16(word(a), word(b), word(c)); break;
    case kColorRGB8:
      kind_ = kColorRGB8;
      b_ = {byte(a), byte(b), byte(c)};
      break;
    default: break;
  }
}

std::array<float, 3> TColorValue::GetFloatRGB() const {
  switch (kind_) {
    case kColorCMYK: {
      float c = Clamp01(f_[0]), m = Clamp01(f_[1]), y = Clamp01(f_[2]), k = Clamp01(f_[3]);
      return {1 - std::min(1.f, c + k), 1 - std::min(1.f, m + k), 1 - std::min(1.f, y + k)};
    }
    case kColorFloatRGB: return {f_[0], f_[1], f_[2]};
    case kColorHSV: return HSVToRGB(f_[0], f_[1], f_[2]);
    case kColorRGB16: return {w_[0] / 65535.f, w_[1] / 65535.f, w_[2] / 65535.f};
    default: return {b_[0] / 255.f, b_[1] / 255.f, b_[2] / 255.f};
  }
}

std::array<uint16_t, 3> TColorValue::GetRGB16() const {
  if (kind_ == kColorRGB16) return w_;
  if (kind_ == kColorRGB8) return {uint16_t(b_[0] * 257), uint16_t(b_[1] * 257), uint16_t(b_[2] * 257)};
  auto f = GetFloatRGB();
  auto word = [](float x) { return uint16_t(std::floor(double(Clamp01(x)) * 65535 + 0.5)); };
  return {word(f[0]), word(f[1]), word(f[2])};
}

std::array<uint8_t, 3> TColorValue::GetRGB8() const {
  if (kind_ == kColorRGB8) return b_;
  if (kind_ == kColorRGB16) return {uint8_t(w_[0] >> 8), uint8_t(w_[1] >> 8), uint8_t(w_[2] >> 8)};
  auto f = GetFloatRGB();
  auto byte = [](float x) { return uint8_t(std::floor(double(Clamp01(x)) * 255 + 0.5)); };
  return {byte(f[0]), byte(f[1]), byte(f[2])};
}

PadColor TColorValue::GetRGBTriple() const {
  auto b = GetRGB8();
  return {int16_t(b[0]), int16_t(b[1]), int16_t(b[2])};
}

std::array<float, 4> TColorValue::GetCMYK() const {
  if (kind_ == kColorCMYK) return f_;
  auto f = GetFloatRGB();
  float c = 1 - Clamp01(f[0]), m = 1 - Clamp01(f[1]), y = 1 - Clamp01(f[2]);
  float k = std::min({c, m, y});
  return {c - k, m - k, y - k, k};
}

std::array<float, 3> TColorValue::GetHSV() const {
  if (kind_ == kColorHSV) return {f_[0], f_[1], f_[2]};
  auto f = GetFloatRGB();
  return RGBToHSV(f[0], f[1], f[2]);
}

void TColorValue::ConvertTo(int32_t kind) {
  switch (kind) {
    case kColorCMYK: {
      auto c = GetCMYK();
      SetCMYK(c[0], c[1], c[2], c[3]);
      break;
    }
    case kColorFloatRGB: {
      auto f = GetFloatRGB();
      SetFloatRGB(f[0], f[1], f[2]);
      break;
    }
    case kColorHSV: {
      auto h = GetHSV();
      SetHSV(h[0], h[1], h[2]);
      break;
    }
    case kColorRGB16: {
      auto w = GetRGB16();
      SetRGB16(w[0], w[1], w[2]);
      break;
    }
    case kColorRGB8: {
      auto b = GetRGB8();
      kind_ = kColorRGB8;
      b_ = b;
      break;
    }
    default: break;
  }
}

void TColorValue::Adjust(float amount, TColorValue* out) const {
  if (!out) return;
  amount = std::clamp(amount, -1.f, 1.f);
  auto f = GetFloatRGB();
  for (float& c : f) {
    c = Clamp01(c);
    c = amount > 0 ? c + amount * (1 - c) : c + amount * c;
  }
  out->SetFloatRGB(f[0], f[1], f[2]);
}

std::array<double, 4> TColorValue::Components(int32_t kind) const {
  switch (kind) {
    case kColorCMYK: {
      auto c = GetCMYK();
      return {c[0], c[1], c[2], c[3]};
    }
    case kColorHSV: {
      auto h = GetHSV();
      return {h[0], h[1], h[2], 0};
    }
    case kColorRGB16: {
      auto w = GetRGB16();
      return {double(w[0]), double(w[1]), double(w[2]), 0};
    }
    case kColorRGB8: {
      auto b = GetRGB8();
      return {double(b[0]), double(b[1]), double(b[2]), 0};
    }
    default: {
      auto f = GetFloatRGB();
      return {f[0], f[1], f[2], 0};
    }
  }
}

double TColorValue::Compare(const TColorValue& other, int32_t kind, double tolerance) const {
  auto a = Components(kind), b = other.Components(kind);
  bool integral = kind == kColorRGB16 || kind == kColorRGB8;
  for (size_t i = 0; i < 4; ++i) {
    double d = a[i] - b[i];
    if (integral ? d != 0 : (tolerance > 0 ? std::fabs(d) >= tolerance : d != 0)) return d;
  }
  return 0;
}

double TColorValue::DistanceSquared(const TColorValue& other, int32_t kind) const {
  auto a = Components(kind), b = other.Components(kind);
  double s = 0;
  for (size_t i = 0; i < 4; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

void TColorValue::Blend16(double percent, const TColorValue& other) {
  auto a = GetRGB16(), b = other.GetRGB16();
  double p = percent / 100;
  std::array<uint16_t, 3> out;
  for (size_t i = 0; i < 3; ++i)
    out[i] = uint16_t(std::clamp(std::floor((p * a[i] / 65535 + (1 - p) * b[i] / 65535) * 65535 + 0.5), 0.0, 65535.0));
  SetRGB16(out[0], out[1], out[2]);
}
