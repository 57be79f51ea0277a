#include "sdk/callbacks/ValueTextCallbacks.h"

#include "foundation/values/ValueParsing.h"
#include "foundation/values/ValueStyles.h"

#include <algorithm>
#include <cstring>

void FormatNumberSDK(int16_t mode, int16_t digits, double value, TXString& out) {
  const int16_t style = int16_t((std::clamp<int>(digits, 0, 255) << 8) | (mode & 0xFF));
  out = FormatValueByStyle(value, style).c_str();
}

void FormatAngleSDK(double degrees, TXString& out) { out = FormatValueByStyle(degrees, kStyleAngle).c_str(); }

bool ParseAngleSDK(const TXString& text, double& degrees) {
  Str255 pascal = {};
  text.CopyToStr255(pascal);
  return ParseAngleText(pascal, &degrees, true);
}
