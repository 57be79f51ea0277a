#include "host/system/DesktopEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace hostdesk;

namespace {

class DesktopEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path().string() + "/planora-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fHome = pattern;
    setenv("XDG_DATA_HOME", (fHome + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fHome + "/config").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fHome, ec);
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string fHome;
};

}  // namespace

TEST_F(DesktopEntriesTest, ProgramPathsAreQuotedSoThatNoPathChangesTheCommand) {
  struct Case {
    std::string path;
    std::string exec;
  };
  const Case cases[] = {
      {"/opt/planora/planora", R"("/opt/planora/planora" %f)"},
      {"/home/u/my apps/planora", R"("/home/u/my apps/planora" %f)"},
      // Reserved characters are escaped inside the quotes, then the
      // backslashes once more for the string value; "%" is doubled.
      {"/x/$(rm -rf ~)/`id`/\"q\"/100%/a\\b", R"("/x/\\$(rm -rf ~)/\\`id\\`/\\"q\\"/100%%/a\\\\b" %f)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecLine(c.path), c.exec) << c.path;
  EXPECT_EQ(ExecLine("/x/line\nExec=evil"), "");  // a control character cannot be carried
}

TEST_F(DesktopEntriesTest, EntriesPackagesAndDefaultsAreWrittenAndReadBack) {
  const std::vector<TDocumentType> types = {{"application/x-planora-document", "Planora document", "*.pnx"},
                                            {"application/x-planora-template", "Planora <template> & more", "*.pnt"}};
  ASSERT_TRUE(WriteMimePackage("planora", types));
  ASSERT_TRUE(WriteDesktopEntry("planora", "Planora", "/opt/p/planora", "planora", types));
  EXPECT_TRUE(MimePackageHasType("planora", types[0]));
  EXPECT_TRUE(MimePackageHasType("planora", types[1]));
  EXPECT_FALSE(MimePackageHasType("planora", {"application/x-planora-document", "", "*.pnt"}));
  EXPECT_EQ(DesktopEntryValue("planora", "Exec"), R"("/opt/p/planora" %f)");
  EXPECT_EQ(DesktopEntryValue("planora", "MimeType"), "application/x-planora-document;application/x-planora-template;");
  EXPECT_EQ(DesktopEntryValue("planora", "Icon"), "planora");

  // mimeapps.list: other groups and lines are kept, an entry is replaced in place.
  fs::create_directories(fHome + "/config");
  std::ofstream(fHome + "/config/mimeapps.list") << "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                                                    "[Default Applications]\nimage/png=eog.desktop;\n"
                                                    "application/x-planora-document=other.desktop;\n";
  EXPECT_EQ(DefaultApplication("application/x-planora-document"), "other.desktop");
  EXPECT_EQ(DefaultApplication("text/plain"), "");  // only the default group counts
  ASSERT_TRUE(SetDefaultApplication("application/x-planora-document", "planora.desktop"));
  ASSERT_TRUE(SetDefaultApplication("application/x-planora-template", "planora.desktop"));
  EXPECT_EQ(DefaultApplication("application/x-planora-document"), "planora.desktop");
  EXPECT_EQ(DefaultApplication("application/x-planora-template"), "planora.desktop");
  const std::string list = Read(fHome + "/config/mimeapps.list");
  EXPECT_NE(list.find("text/plain=gedit.desktop;"), std::string::npos);
  EXPECT_NE(list.find("image/png=eog.desktop;"), std::string::npos);
  EXPECT_EQ(list.find("other.desktop"), std::string::npos);

  // No file yet: the group is made.
  fs::remove(fHome + "/config/mimeapps.list");
  ASSERT_TRUE(SetDefaultApplication("application/x-planora-document", "planora.desktop"));
  EXPECT_EQ(Read(fHome + "/config/mimeapps.list"), "[Default Applications]\napplication/x-planora-document=planora.desktop;\n");
}

TEST_F(DesktopEntriesTest, ProgramsRunByArgumentVectorAndReportTheirStatus) {
  EXPECT_EQ(RunProgramAndWait({"true"}), 0);
  EXPECT_EQ(RunProgramAndWait({"false"}), 1);
  EXPECT_EQ(RunProgramAndWait({"sh", "-c", "exit 7"}), 7);
  EXPECT_EQ(RunProgramAndWait({"planora-no-such-program"}), -1);
  EXPECT_EQ(RunProgramAndWait({}), -1);
}
