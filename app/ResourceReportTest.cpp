#include "app/ResourceReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kBuiltFolder = std::string(PLANORA_BINARY_DIR) + "/app/";

struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("planora-report-" + std::to_string(::getpid()));
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() { fs::remove_all(path); }
  std::string Slash() const { return path.string() + "/"; }
};

TEST(ResourceReport, ReportsVersionFilesAndStartupTexts) {
  InitPlatformForStartup();
  std::ostringstream out, err;
  EXPECT_EQ(RunResourceReport(kBuiltFolder, out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Planora " PLANORA_VERSION "\n", 0), 0u) << text;
  for (const char* expected : {"  PlanoraStrings.ziv\n", "  PlanoraPlugins.ziv\n", "  2: PlanoraStrings\n",
                               "  1: The application file ^0 could not be found.\n",
                               "Start-up messages for negative codes (list 305):\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_TRUE(err.str().empty());
}

TEST(ResourceReport, MissingMainFileIsReportedWithoutResources) {
  TempFolder empty;
  std::ostringstream out, err;
  EXPECT_EQ(RunResourceReport(empty.Slash(), out, err), 1);
  EXPECT_NE(err.str().find("Planora.ziv could not be found"), std::string::npos);
}

TEST(ResourceReport, MissingFurtherFileUsesTheStartupMessage) {
  TempFolder folder;
  fs::copy_file(kBuiltFolder + "Planora.ziv", folder.path / "Planora.ziv");
  std::ostringstream out, err;
  EXPECT_EQ(RunResourceReport(folder.Slash(), out, err), 1);
  EXPECT_NE(err.str().find("PlanoraStrings.ziv could not be opened. One of the resource files"), std::string::npos)
      << err.str();
  // The texts of the main file are still reported.
  EXPECT_NE(out.str().find("  1: Planora\n"), std::string::npos);
}

}  // namespace
