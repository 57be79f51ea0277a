// Font face names of this system, through fontconfig: the installed family
// that stands for a face name the program asks for (a face of another
// system, such as "Arial", is matched by the family fontconfig substitutes).
#pragma once

#include <string>

namespace hostfont {

// The family fontconfig chooses for the name; a comma-separated list takes
// the first name that is installed as such, else the match of the first.
// Empty when no font is installed at all.
std::string ResolveFaceName(const std::string& requested);
// Whether a family of exactly that name (without regard to case) is installed.
bool IsFamilyInstalled(const std::string& family);

}  // namespace hostfont
