#include "app/startup/FileAssociations.h"

#include "app/startup/CommandLine.h"
#include "app/startup/UserSettings.h"
#include "app/startup/testing/StartupFixture.h"
#include "foundation/platform/Alerts.h"
#include "host/system/DesktopEntries.h"
#include "host/system/RegistryKey.h"

#include <filesystem>
#include <fstream>

namespace {

class FileAssociationsTest : public startuptesting::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    ResetFileAssociationErrorForTesting();
    gAskFileAssociationsAnyway = false;
    fQuestions = 0;
    gFileAssociationQuestionHook = [this](bool preset) {
      ++fQuestions;
      fPreset = preset;
      return fAnswer;
    };
    fPreviousAlert = gAlertDisplayHook;
    gAlertDisplayHook = [this](TAlertKind, const TXString& message, const TXString&) {
      fAlerts.push_back(message.fText);
    };
  }
  void TearDown() override {
    gAlertDisplayHook = fPreviousAlert;
    gFileAssociationQuestionHook = nullptr;
    gAskFileAssociationsAnyway = false;
    StartupFixture::TearDown();
  }
  bool AllCorrect() {
    for (int i = 0; i < kAssociationKindCount; ++i) {
      bool found = false, correct = false;
      CheckFileAssociation(AssociationKind(i), found, correct);
      if (!correct) return false;
    }
    return true;
  }
  int fQuestions = 0;
  bool fPreset = false;
  TAssociationAnswer fAnswer;
  std::vector<std::string> fAlerts;
  std::function<void(TAlertKind, const TXString&, const TXString&)> fPreviousAlert;
};

}  // namespace

TEST_F(FileAssociationsTest, ACleanProfileGetsEveryKindWithoutAQuestion) {
  // The same extensions as the filing layer's documents, older documents and templates.
  EXPECT_EQ(AssociationExtension(AssociationKind(0)), "pnx");
  EXPECT_EQ(AssociationExtension(AssociationKind(1)), "dlt");
  EXPECT_EQ(AssociationExtension(AssociationKind(2)), "sta");
  EXPECT_FALSE(AllCorrect());
  CheckFileAssociations();
  EXPECT_EQ(fQuestions, 0);
  EXPECT_TRUE(AllCorrect());
  EXPECT_EQ(hostdesk::DefaultApplication("application/x-planora-template"), "planora.desktop");
  EXPECT_TRUE(std::filesystem::exists(fHome + "/data/applications/planora.desktop"));
  EXPECT_TRUE(std::filesystem::exists(fHome + "/data/mime/packages/planora.xml"));
}

TEST_F(FileAssociationsTest, TakenOverKindsAreRepairedLeftOrAskedAboutAsTheUserChose) {
  // Without the program's key the answers are not kept.
  bool askSuppressed = false, repair = true;
  WriteAssociationSettings(true, false);
  ReadAssociationSettings(askSuppressed, repair);
  EXPECT_FALSE(askSuppressed);
  EXPECT_TRUE(repair);
  // Start-up makes the key when it reads the user settings.
  TUserSettingsRecord record;
  ASSERT_TRUE(ReadUserSettings(record));

  CheckFileAssociations();
  ASSERT_TRUE(AllCorrect());
  // Another program takes the documents over.
  hostdesk::SetDefaultApplication("application/x-planora-document", "other.desktop");
  EXPECT_FALSE(AllCorrect());

  // Asked (default); the user leaves them and asks not to be asked again.
  fAnswer = {false, true};
  CheckFileAssociations();
  EXPECT_EQ(fQuestions, 1);
  EXPECT_TRUE(fPreset);  // the stored repair flag defaults to on
  EXPECT_EQ(hostdesk::DefaultApplication("application/x-planora-document"), "other.desktop");
  ReadAssociationSettings(askSuppressed, repair);
  EXPECT_TRUE(askSuppressed);
  EXPECT_FALSE(repair);

  // Not asked again, nothing changes.
  CheckFileAssociations();
  EXPECT_EQ(fQuestions, 1);
  EXPECT_EQ(hostdesk::DefaultApplication("application/x-planora-document"), "other.desktop");

  // The switch brings the question back; this time the user repairs.
  gAskFileAssociationsAnyway = true;
  fAnswer = {true, false};
  CheckFileAssociations();
  EXPECT_EQ(fQuestions, 2);
  EXPECT_FALSE(fPreset);
  EXPECT_TRUE(AllCorrect());
}

TEST_F(FileAssociationsTest, AnyDifferenceButLetterCaseMakesAKindIncorrect) {
  CheckFileAssociations();
  ASSERT_TRUE(AllCorrect());
  const std::string entry = fHome + "/data/applications/planora.desktop";
  auto rewrite = [&](const std::string& from, const std::string& to) {
    std::ifstream in(entry);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(entry, std::ios::trunc) << text;
  };
  const std::string exec = GetOpenCommand();
  std::string upper = exec;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  rewrite("Exec=" + exec, "Exec=" + upper);
  EXPECT_TRUE(AllCorrect());
  rewrite("Exec=" + upper, "Exec=\"/elsewhere/planora\" %f");
  EXPECT_FALSE(AllCorrect());
  rewrite("Exec=\"/elsewhere/planora\" %f", "Exec=" + exec);
  rewrite("Icon=planora", "Icon=other");
  EXPECT_FALSE(AllCorrect());
}

TEST_F(FileAssociationsTest, ARefusedRegistrationShowsOneErrorPerRun) {
  // The applications folder cannot be made: its place is a file.
  std::filesystem::create_directories(fHome + "/data");
  std::ofstream(fHome + "/data/applications") << "in the way";
  CheckFileAssociations();
  ASSERT_EQ(fAlerts.size(), 1u);
  EXPECT_EQ(fAlerts[0].rfind("Planora could not register its document types with the desktop: ", 0), 0u);
  CheckFileAssociations();
  EXPECT_EQ(fAlerts.size(), 1u);
}

TEST(FileAssociationsSwitch, TheCommandLineAsksToAskAgain) {
  EXPECT_TRUE(TVXCommandLineInfo::Parse({"--ask-file-associations"}).fAskFileAssociations);
  EXPECT_FALSE(TVXCommandLineInfo::Parse({"plan.pnx"}).fAskFileAssociations);
}
