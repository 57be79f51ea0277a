// The preferences at start-up and quit: the start-up step reads the file
// (the shipped copy on an empty settings folder) and writes it back, a
// change saved at quit is read again by the next start, and a damaged file
// is kept aside with a message.
#include "app/startup/StartupSteps.h"
#include "app/startup/testing/StartupFixture.h"
#include "foundation/platform/Alerts.h"
#include "model/support/GeneralPreferences.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "settings/preferences/PreferencesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PreferencesStartupTest : public startuptesting::StartupFixture {
 protected:
  void TearDown() override {
    gAlertDisplayHook = nullptr;
    GeneralPreferences() = TGeneralPreferences();
    gGeneralPreferencesLoaded = false;
    StartupFixture::TearDown();
  }
  std::string PreferencesPath() const { return fHome + "/config/Planora/Planora Preferences.xml"; }
};

TEST_F(PreferencesStartupTest, AChangeSavedAtQuitIsReadByTheNextStart) {
  ASSERT_FALSE(fs::exists(PreferencesPath()));
  ASSERT_TRUE(RunStartupStep(TStartupStep::kReadPreferences));
  ASSERT_TRUE(fs::exists(PreferencesPath()));
  EXPECT_EQ(fs::status(PreferencesPath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fMessages.empty());

  int16_t undos = 33;
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableMaxUndos, &undos));
  ASSERT_TRUE(SavePreferencesFile());  // what quitting does

  GeneralPreferences() = TGeneralPreferences();
  gGeneralPreferencesLoaded = false;
  ASSERT_TRUE(RunStartupStep(TStartupStep::kReadPreferences));
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 33);
  EXPECT_TRUE(fMessages.empty());
}

TEST_F(PreferencesStartupTest, ADamagedFileIsKeptAsideWithAMessage) {
  fs::create_directories(fHome + "/config/Planora");
  std::ofstream(PreferencesPath()) << "<PlanoraPreferences><General>";
  ASSERT_TRUE(RunStartupStep(TStartupStep::kReadPreferences));
  ASSERT_EQ(fMessages.size(), 1u);
  EXPECT_EQ(fMessages[0].kind, TStartupMessageKind::kError);
  EXPECT_NE(fMessages[0].text.find("could not be used"), std::string::npos) << fMessages[0].text;
  EXPECT_NE(fMessages[0].text.find("kept as"), std::string::npos) << fMessages[0].text;
  int kept = 0;
  for (const auto& e : fs::directory_iterator(fHome + "/config/Planora"))
    kept += e.path().filename().string().find("(damaged ") != std::string::npos;
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 100);  // the shipped preferences
}

}  // namespace
