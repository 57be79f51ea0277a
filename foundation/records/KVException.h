// The program's exception family. Failures are answered by results almost
// everywhere; these few exceptions carry a text that the start-up sequence
// logs before it gives up.
#pragma once

#include "foundation/strings/TXString.h"

#include <exception>

class TKVException : public std::exception {
 public:
  explicit TKVException(const char* text) : fText(text) {}
  const TXString& GetText() const { return fText; }
  const char* what() const noexcept override { return fText.CharAt(0, true); }

 private:
  TXString fText;
};

// Raised by the tagged data store's access object.
class TKVDataMapException : public TKVException {
 public:
  using TKVException::TKVException;
};
