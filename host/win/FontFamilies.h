// The installed font families that the program offers: the scalable ones
// (bitmap-only families are left out), sorted without regard to case. The
// first enumeration is kept; later requests get a copy unless they ask to
// enumerate again. Empty without an application object.
#pragma once

#include <string>
#include <vector>

namespace hostwin {

std::vector<std::string> InstalledFontFamilies(bool enumerateAgain = false);

}  // namespace hostwin
