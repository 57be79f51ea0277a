#include "app/startup/InternalSettings.h"

#include "app/startup/testing/StartupFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class InternalSettingsTest : public startuptesting::StartupFixture {
 protected:
  void Write(const std::string& name, const std::string& body) {
    std::filesystem::create_directories(fHome + "/config/Planora");
    std::ofstream(fHome + "/config/Planora/" + name) << body;
  }
};

const char* const kEverything =
    "<InternalSettings><Logging><UserActionLogging>true</UserActionLogging>"
    "<CriticalEventLogging>TRUE</CriticalEventLogging><TestHarnessLogging>true</TestHarnessLogging>"
    "<PCPTesting>true</PCPTesting><RemoteLoggingLevel>6.6</RemoteLoggingLevel>"
    "<UserActionLogSize>64.5</UserActionLogSize></Logging>"
    "<Testing><UseMaintenanceURLs>true</UseMaintenanceURLs></Testing>"
    "<Configuration><DisableInternetFeatures>true</DisableInternetFeatures></Configuration></InternalSettings>";

}  // namespace

TEST_F(InternalSettingsTest, FilesNamedWithThePrefixAreReadInOrderAndOthersNot) {
  TInternalSettings defaults;
  EXPECT_EQ(defaults.remoteLoggingLevel, -2);
  EXPECT_EQ(defaults.userActionLogSize, 512.0);

  Write("internalsettings.xml", kEverything);  // lower case: read
  Write("InternalSettings_z.xml", "<InternalSettings><Logging><RemoteLoggingLevel>3</RemoteLoggingLevel>"
                                  "</Logging></InternalSettings>");  // a suffix: read, and last
  Write("MyInternalSettings.xml", "<InternalSettings><Logging><RemoteLoggingLevel>9</RemoteLoggingLevel>"
                                  "</Logging></InternalSettings>");  // prefix later in the name: not read
  TInternalSettings settings;
  settings.Load();
  EXPECT_EQ(settings.userActionLogging, 1);
  EXPECT_EQ(settings.criticalEventLogging, 1);
  EXPECT_EQ(settings.testHarnessLogging, 1);
  EXPECT_EQ(settings.pcpTesting, 1);
  EXPECT_EQ(settings.useMaintenanceServers, 1);
  EXPECT_EQ(settings.disableInternetFeatures, 1);
  EXPECT_EQ(settings.userActionLogSize, 64.5);
  EXPECT_EQ(settings.remoteLoggingLevel, 3);

  std::filesystem::remove(fHome + "/config/Planora/InternalSettings_z.xml");
  TInternalSettings rounded;
  rounded.Load();
  EXPECT_EQ(rounded.remoteLoggingLevel, 7);  // 6.6 rounded
}

TEST_F(InternalSettingsTest, OnlyTheGivenValuesChangeAndDamagedFilesChangeNothing) {
  Write("InternalSettings.xml", "<InternalSettings><Logging><RemoteLoggingLevel>0</RemoteLoggingLevel>"
                                "<UserActionLogging>maybe</UserActionLogging></Logging></InternalSettings>");
  Write("InternalSettings2.xml", "<InternalSettings><Logging><RemoteLoggingLevel>7");  // damaged
  Write("InternalSettings3.xml", "<Other><Logging><RemoteLoggingLevel>8</RemoteLoggingLevel></Logging></Other>");
  TInternalSettings settings;
  settings.Load();
  EXPECT_EQ(settings.remoteLoggingLevel, 0);
  EXPECT_EQ(settings.userActionLogging, 0);
  EXPECT_EQ(settings.disableInternetFeatures, 0);
  EXPECT_EQ(settings.userActionLogSize, 512.0);

  // No settings folder: nothing read.
  std::filesystem::remove_all(fHome + "/config");
  TInternalSettings none;
  none.Load();
  EXPECT_EQ(none.remoteLoggingLevel, -2);
}
