#include "host/system/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace hostfont {
namespace {

bool Init() {
  static const bool ok = FcInit() == FcTrue;
  return ok;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string MatchFamily(const std::string& name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family;
  FcChar8* value = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value)
    family = reinterpret_cast<const char*>(value);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

}  // namespace

bool IsFamilyInstalled(const std::string& family) {
  if (!Init() || family.empty()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

std::string ResolveFaceName(const std::string& requested) {
  if (!Init()) return {};
  std::string first;
  size_t start = 0;
  while (start <= requested.size()) {
    const size_t comma = requested.find(',', start);
    const std::string name = Trim(requested.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!name.empty()) {
      if (first.empty()) first = name;
      if (IsFamilyInstalled(name)) return name;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return MatchFamily(first);
}

}  // namespace hostfont
