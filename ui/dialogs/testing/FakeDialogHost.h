// A dialog host for headless tests: a measuring context with simple numbers
// (base units 4 and 8, so one pixel is one dialog unit; every character 5
// pixels wide, bold 6) and no windows. Installed for the scope of the object.
#pragma once

#include "host/win/DialogWindows.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace dialogtest {

class FakeMeasure final : public hostwin::DialogMeasure {
 public:
  int BaseUnitX() const override { return 4; }
  int BaseUnitY() const override { return 8; }
  int TextWidth(std::string_view text, int fontStyle) const override {
    return static_cast<int>(text.size()) * ((fontStyle & 1) ? 6 : 5);
  }
  int WrappedLineCount(std::string_view text, int widthPixels) const override {
    // Hard line ends count; each paragraph wraps by characters.
    int lines = 0;
    size_t start = 0;
    while (true) {
      const size_t end = text.find('\n', start);
      const size_t len = (end == std::string_view::npos ? text.size() : end) - start;
      const int width = std::max(1, widthPixels);
      const int chars = static_cast<int>(len - (len && text[start + len - 1] == '\r' ? 1 : 0));
      lines += std::max(1, (chars * 5 + width - 1) / width);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return lines;
  }
};

class FakeDialogHost final : public hostwin::DialogHost {
 public:
  FakeDialogHost() : fPrevious(hostwin::gDialogHost) { hostwin::gDialogHost = this; }
  ~FakeDialogHost() override { hostwin::gDialogHost = fPrevious; }
  FakeDialogHost(const FakeDialogHost&) = delete;
  FakeDialogHost& operator=(const FakeDialogHost&) = delete;

  std::unique_ptr<hostwin::DialogMeasure> CreateMeasure(int pointSize, std::string_view face) override {
    if (throwOnMeasure) throw std::bad_alloc();
    lastPointSize = pointSize;
    lastFace = face;
    return std::make_unique<FakeMeasure>();
  }
  int RunModal(const uint8_t*, size_t size, hostwin::DialogWindowClient&) override {
    ++runs;
    lastSize = size;
    return runResult;
  }
  std::vector<hostwin::MonitorArea> Monitors() const override { return {}; }
  bool StandardIconSize(int iconNumber, int& width, int& height) const override {
    if (iconNumber < 0 || iconNumber >= 128) return false;
    width = height = 32;
    return true;
  }

  int runs = 0;
  size_t lastSize = 0;
  int runResult = 0;
  bool throwOnMeasure = false;  // as an allocation that fails
  int lastPointSize = 0;
  std::string lastFace;

 private:
  hostwin::DialogHost* fPrevious;
};

}  // namespace dialogtest
