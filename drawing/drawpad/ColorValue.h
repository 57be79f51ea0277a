// A colour in one of five models: CMYK, RGB and HSV as floats, RGB as
// 16-bit values and RGB as bytes; with conversions between them.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <array>

enum : int32_t {
  kColorCMYK = 0,
  kColorFloatRGB = 1,
  kColorHSV = 2,
  kColorRGB16 = 3,
  kColorRGB8 = 4,
};

class TColorValue {
 public:
  int32_t Kind() const { return kind_; }

  void SetCMYK(float c, float m, float y, float k);
  void SetFloatRGB(float r, float g, float b);
  // A hue of -1 means none (grey); any other hue outside 0 up to 360 becomes 0.
  void SetHSV(float h, float s, float v);
  void SetRGB8FromColor(const PadColor& c);
  void SetRGB16(uint16_t r, uint16_t g, uint16_t b);
  // By kind; a kind above 4 leaves the value as it is.
  void Set(int32_t kind, float a, float b, float c, float d);
  void Assign(const TColorValue& other) { *this = other; }

  std::array<float, 3> GetFloatRGB() const;
  std::array<uint16_t, 3> GetRGB16() const;
  std::array<uint8_t, 3> GetRGB8() const;
  // The pads' colour: bytes in 16-bit components.
  PadColor GetRGBTriple() const;
  std::array<float, 4> GetCMYK() const;
  std::array<float, 3> GetHSV() const;
  void ConvertTo(int32_t kind);
  // Lightens (positive) or darkens (negative) by the amount, as float RGB.
  void Adjust(float amount, TColorValue* out) const;
  // The first difference of the components in the kind's model that is not
  // within the tolerance; 0 when all agree.
  double Compare(const TColorValue& other, int32_t kind, double tolerance) const;
  bool IsLess(const TColorValue& other, int32_t kind, double tolerance) const {
    return Compare(other, kind, tolerance) < 0;
  }
  bool IsEqual(const TColorValue& other, int32_t kind, double tolerance) const {
    return Compare(other, kind, tolerance) == 0;
  }
  bool IsEqual(const TColorValue& other) const { return Compare(other, kind_, 0) == 0; }
  double DistanceSquared(const TColorValue& other, int32_t kind) const;
  // percent of this colour and the rest of the other, as 16-bit RGB.
  void Blend16(double percent, const TColorValue& other);

 private:
  std::array<double, 4> Components(int32_t kind) const;

  int32_t kind_ = kColorRGB8;
  std::array<float, 4> f_{};     // kinds 0 to 2
  std::array<uint16_t, 3> w_{};  // kind 3
  std::array<uint8_t, 3> b_{};   // kind 4
};
