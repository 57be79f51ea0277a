#include "foundation/strings/RealText.h"

#include "foundation/strings/TXString.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

double Str255ToReal(const TXString& text) {
  std::string s(text.fText, text.GetLength());
  for (char& c : s)
    if (c == ',') c = '.';
  size_t first = 0;
  while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
  size_t last = s.size();
  while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
  s = s.substr(first, last - first);
  if (s.empty()) return 0;
  // Only decimal numbers: no hexadecimal, "inf" or "nan" forms.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return 0;
  char* end = nullptr;
  const double value = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(value)) return 0;
  return value;
}
