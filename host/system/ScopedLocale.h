// For tests: runs the system under another locale id while the object lives,
// then puts the Western locale back.
#pragma once

#include "host/system/SystemLocale.h"

class ScopedLocale {
 public:
  explicit ScopedLocale(uint32_t id) {
    SetSystemDefaultLocaleId(id);
    SetSystemLocaleFlags();
  }
  ~ScopedLocale() {
    SetSystemDefaultLocaleId(kWesternLocaleId);
    SetSystemLocaleFlags();
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
};
