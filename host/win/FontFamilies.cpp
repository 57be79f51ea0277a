#include "host/win/FontFamilies.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <strings.h>

namespace hostwin {

std::vector<std::string> InstalledFontFamilies(bool enumerateAgain) {
  static std::vector<std::string> families;
  static bool enumerated = false;
  if (enumerated && !enumerateAgain) return families;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  families.clear();
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isScalable(family)) families.push_back(family.toStdString());
  std::sort(families.begin(), families.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  families.erase(std::unique(families.begin(), families.end()), families.end());
  enumerated = true;
  return families;
}

}  // namespace hostwin
