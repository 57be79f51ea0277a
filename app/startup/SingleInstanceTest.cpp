#include "app/startup/SingleInstance.h"

#include "app/startup/StandardPaths.h"
#include "host/win/testing/TestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

namespace {

// Runs `work` on another thread while this thread serves events; answers its result.
template <typename T>
T WhileServing(std::function<T()> work) {
  std::packaged_task<T()> task(std::move(work));
  std::future<T> result = task.get_future();
  std::thread thread(std::move(task));
  QElapsedTimer timer;
  timer.start();
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && timer.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  thread.join();
  // Deliveries queued by the server run now.
  QCoreApplication::processEvents();
  return result.get();
}

// Sends raw bytes and answers what came back.
std::string SendRaw(const std::string& path, const std::string& bytes) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return "socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "connect";
  }
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
    close(fd);
    return "write";
  }
  shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[16];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
  close(fd);
  return answer;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    std::string pattern = std::filesystem::temp_directory_path().string() + "/planora-instance-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
    setenv("XDG_RUNTIME_DIR", fFolder.c_str(), 1);
    fSocket = InstanceSocketPath("PN_INSTANCE", 1234);
    ASSERT_FALSE(fSocket.isEmpty());
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(fFolder, ec);
  }
  std::string fFolder;
  QString fSocket;
};

TEST_F(SingleInstanceTest, ASecondInstanceHandsItsDocumentToTheFirst) {
  QStringList opened;
  int activated = 0;
  TInstanceServer server([&opened](const QString& path) { opened << path; }, [&activated] { ++activated; });
  ASSERT_TRUE(server.Listen(fSocket));
  // The socket lives in a folder of this user only.
  struct stat info {};
  ASSERT_EQ(stat((fFolder + "/planora").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const QString socket = fSocket;
  EXPECT_EQ(WhileServing<THandOffResult>([socket] { return HandOffToRunningInstance(socket, "/home/u/plan a.pln"); }),
            THandOffResult::kHandedOver);
  EXPECT_EQ(opened, QStringList{"/home/u/plan a.pln"});
  EXPECT_EQ(activated, 1);
  // Without a document the first instance only comes to the front.
  EXPECT_EQ(WhileServing<THandOffResult>([socket] { return HandOffToRunningInstance(socket, ""); }),
            THandOffResult::kHandedOver);
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(activated, 2);
  // A second server on the same name is refused while the first listens.
  TInstanceServer other(nullptr, nullptr);
  EXPECT_FALSE(other.Listen(fSocket));
}

TEST_F(SingleInstanceTest, MalformedRequestsAreRefusedAndOpenNothing) {
  QStringList opened;
  TInstanceServer server([&opened](const QString& path) { opened << path; }, nullptr);
  ASSERT_TRUE(server.Listen(fSocket));
  const std::string path = fSocket.toStdString();
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"unknown request", "PLEASE-OPEN 4\n/etc"},
      {"relative path", "PLANORA-OPEN 8\nplan.pln"},
      {"length past the limit", "PLANORA-OPEN 99999999\n/x"},
      {"negative length", "PLANORA-OPEN -3\n/x"},
      {"signed length", "PLANORA-OPEN +2\n/x"},
      {"bytes beyond the length", "PLANORA-OPEN 2\n/xEXTRA"},
      {"NUL inside the path", std::string("PLANORA-OPEN 4\n/a\0b", 19)},
      {"broken UTF-8", "PLANORA-OPEN 3\n/\xC3\x28"},
      {"endless header", std::string(200, 'A')},
  };
  for (const auto& c : cases) {
    const std::string bytes = c.bytes;
    EXPECT_EQ(WhileServing<std::string>([path, bytes] { return SendRaw(path, bytes); }), "NO\n") << c.name;
  }
  EXPECT_TRUE(opened.isEmpty());
  // A request cut short is never taken.
  EXPECT_EQ(WhileServing<std::string>([path] { return SendRaw(path, "PLANORA-OPEN 10\n/abc"); }), "");
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SingleInstanceTest, NobodyListeningAndASocketLeftBehind) {
  EXPECT_EQ(HandOffToRunningInstance(fSocket, "/x", 500), THandOffResult::kNoInstance);
  EXPECT_EQ(HandOffToRunningInstance("", "/x", 500), THandOffResult::kNoInstance);
  // A socket file whose instance ended is replaced.
  {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, fSocket.toStdString().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  TInstanceServer server(nullptr, nullptr);
  EXPECT_TRUE(server.Listen(fSocket));
}

TEST_F(SingleInstanceTest, TheRuntimeFolderMustBeThisUsersAlone) {
  const std::string folder = fFolder + "/planora";
  ASSERT_EQ(PrivateRuntimeFolderPath(), folder);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(PrivateRuntimeFolderPath(), "");
  EXPECT_TRUE(InstanceSocketPath("PN_INSTANCE", 1234).isEmpty());
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  // A link in its place is refused too.
  std::filesystem::remove(folder);
  std::filesystem::create_directory(fFolder + "/elsewhere");
  std::filesystem::create_directory_symlink(fFolder + "/elsewhere", folder);
  EXPECT_EQ(PrivateRuntimeFolderPath(), "");
  // No build number, no instance.
  EXPECT_TRUE(InstanceSocketPath("PN_INSTANCE", 0).isEmpty());
}

TEST(InstanceName, TheViewerEditionHasItsOwnName) {
  EXPECT_EQ(InstancePropertyNameFor("/usr/bin/planora"), "PN_INSTANCE");
  EXPECT_EQ(InstancePropertyNameFor("/opt/PlanoraViewer.bin"), "PN_INSTANCE_VIEWER");
  EXPECT_EQ(InstancePropertyNameFor("/opt/planoraviewer-2"), "PN_INSTANCE_VIEWER");
}

}  // namespace
