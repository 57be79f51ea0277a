// Tests that make widgets need one QApplication for the whole test program.
// EnsureTestApplication() makes it on first use (offscreen platform unless the
// environment names another) and keeps it to the end of the program.
#pragma once

#include <QApplication>

#include <cstdlib>

// The font configuration library keeps its caches to the end of the process,
// which the leak checker would report at the exit of every widget test.
extern "C" __attribute__((used, visibility("default"))) inline const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}

namespace hostwin::testing {

inline QApplication& EnsureTestApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return *app;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  static int argc = 1;
  static char name[] = "planora-tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace hostwin::testing
