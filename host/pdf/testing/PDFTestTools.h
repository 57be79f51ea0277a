// What the PDF pad's tests share: a temporary folder and running the PDF
// tools (qpdf, poppler's utilities) over the files they write.
#pragma once

#include "host/pdf/DrawPadPDF.h"

#include <sys/wait.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace pdftest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "planora-pdf-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) {
      std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
      std::filesystem::remove_all(path_, ec);
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string File(const char* name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline std::unique_ptr<TDrawPadPDF> NewPDFPad() {
  TDrawPadDevice device;
  device.kind = kPadKindPDF;
  return std::make_unique<TDrawPadPDF>(device);
}

inline TPDFTarget FileTarget(const std::string& path) {
  TPDFTarget target;
  InitPDFTargetFrom(&target, TFileIdentifier(path.c_str()), 0, 0);
  return target;
}

// Runs a command; answers its exit status and what it printed.
inline int RunTool(const std::string& command, std::string* output = nullptr) {
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::string text;
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = ::pclose(p);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pdftest
