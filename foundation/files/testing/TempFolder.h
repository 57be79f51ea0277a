// A temporary folder for tests that work on real files, folders and links.
// Removed with everything in it when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/planora-test-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    // The real path, so that tests start from a folder reached through no link.
    std::error_code ec;
    fPath = made ? std::filesystem::canonical(pattern, ec).string() : pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // Give back search rights that a test may have taken away.
    for (auto it = std::filesystem::recursive_directory_iterator(
             fPath, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
    }
    ::chmod(fPath.c_str(), 0755);
    std::filesystem::remove_all(fPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path without a trailing "/".
  const std::string& Path() const { return fPath; }
  // The folder's path followed by "/" and a relative path.
  std::string operator/(const std::string& rel) const { return fPath + "/" + rel; }

  void MakeFolder(const std::string& rel) const {
    std::error_code ec;
    std::filesystem::create_directories(*this / rel, ec);
    EXPECT_FALSE(ec) << rel;
  }
  void MakeFile(const std::string& rel, const std::string& contents = "x") const {
    int fd = ::open((*this / rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << rel;
    EXPECT_EQ(::write(fd, contents.data(), contents.size()), ssize_t(contents.size()));
    ::close(fd);
  }
  // A symbolic link at rel whose target text is given as it stands.
  void MakeLink(const std::string& rel, const std::string& target) const {
    EXPECT_EQ(::symlink(target.c_str(), (*this / rel).c_str()), 0) << rel;
  }

 private:
  std::string fPath;
};

// Permission tests mean nothing to the superuser, and CI runs as root: while
// this object lives, a superuser process acts as the unprivileged user
// "nobody", who is given the test folder first. Other users are left alone.
class ScopedUnprivilegedUser {
 public:
  explicit ScopedUnprivilegedUser(const TempFolder& folder) {
    if (::geteuid() != 0) return;
    std::error_code ec;
    ::lchown(folder.Path().c_str(), kNobody, kNobody);
    for (auto it = std::filesystem::recursive_directory_iterator(folder.Path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      ::lchown(it->path().c_str(), kNobody, kNobody);
    fDropped = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    EXPECT_TRUE(fDropped);
  }
  ~ScopedUnprivilegedUser() {
    if (!fDropped) return;
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
  }
  ScopedUnprivilegedUser(const ScopedUnprivilegedUser&) = delete;
  ScopedUnprivilegedUser& operator=(const ScopedUnprivilegedUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool fDropped = false;
};
