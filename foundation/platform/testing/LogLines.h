// Test support: what the user log kept in its buffer.
#pragma once

#include "foundation/platform/UserLog.h"

#include <string>

namespace logtesting {

// True when a buffered log line holds the text.
inline bool Logged(const std::string& text) {
  for (const TLogBufferEntry& e : GetBufferedLogLines())
    if (e.line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace logtesting
