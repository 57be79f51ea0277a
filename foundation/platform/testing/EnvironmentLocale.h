// Sets LC_ALL for the life of a test object and puts the former value back.
#pragma once

#include <cstdlib>
#include <string>

class EnvironmentLocale {
 public:
  explicit EnvironmentLocale(const char* name) {
    if (const char* old = std::getenv("LC_ALL")) fOld = old, fHad = true;
    ::setenv("LC_ALL", name, 1);
  }
  ~EnvironmentLocale() {
    if (fHad) ::setenv("LC_ALL", fOld.c_str(), 1);
    else ::unsetenv("LC_ALL");
  }
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

 private:
  std::string fOld;
  bool fHad = false;
};
