#include "settings/preferences/PreferencesFile.h"

#include "model/undo/UndoTestSupport.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "settings/preferences/GeneralPreferencesSection.h"
#include "settings/preferences/KeptSections.h"
#include "settings/testing/PreferencesFixture.h"
#include "settings/xml/XMLSettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// The shipped file names no autosave folder; a file written after reading it
// names the documents folder's, which is the only difference.
std::string WithoutAutosaveFolder(std::string text) {
  return std::regex_replace(text, std::regex(" *<autosaveCustomLocation>[^<]*</autosaveCustomLocation>\n"), "");
}

class PreferencesFileTest : public PreferencesFixture {
 protected:
  void SetUp() override {
    PreferencesFixture::SetUp();
    ShipDefaultFile();
  }
  // The shipped file with a text replaced (or removed).
  std::string ShippedWith(const std::string& from, const std::string& to) const {
    std::string text = ReadFile(SourceShippedPath());
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  void WriteUserFile(const std::string& contents) const {
    fFolder.MakeFolder("user/Planora");
    fFolder.MakeFile("user/Planora/Planora Preferences.xml", contents);
  }
  // The files kept aside in the user's folder.
  std::vector<std::string> KeptCopies() const {
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(fFolder / "user/Planora")) {
      const std::string name = e.path().filename().string();
      if (name != "Planora Preferences.xml") kept.push_back(name);
    }
    return kept;
  }
  int16_t Load(const std::string& path, bool reset = false, TXString* reason = nullptr) {
    return LoadPreferencesFile(TFileIdentifier(path.c_str()), reset, reason);
  }
};

TEST_F(PreferencesFileTest, FirstStartWritesTheShippedFileAsTheUsersCopy) {
  ASSERT_TRUE(ReadPreferences(false));
  EXPECT_TRUE(fAlerts.empty());
  ASSERT_TRUE(fs::exists(UserPath()));
  EXPECT_EQ(fs::status(fFolder / "user/Planora").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(UserPath()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(WithoutAutosaveFolder(ReadFile(UserPath())) == ReadFile(SourceShippedPath()));  // read and written back
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 100);
  EXPECT_NE(DefaultWallData(), nullptr);
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + UserPath() + "'").c_str()), 0);
  }
}

TEST_F(PreferencesFileTest, SectionsAndVersionDecideTheLoad) {
  struct Case {
    const char* what;
    std::string from, to;
    int16_t result;
  } cases[] = {
      {"no General: loads, version not looked at", "<General>", "<NotGeneral>", kPreferencesLoaded},
      {"version 21", "<prefVersion>22</prefVersion>", "<prefVersion>21</prefVersion>", kPreferencesVersionRefused},
      {"version missing", "<prefVersion>22</prefVersion>", "", kPreferencesVersionRefused},
      {"no FontMappings", "<FontMappings>", "<Other>", kPreferencesLoaded},
      {"no Interactive", "<Interactive>", "<Other>", kPreferencesLoaded},
      {"no Walls", "<Walls />", "", kPreferencesFailed},
      {"no LineWeightConversions", "<LineWeightConversions />", "", kPreferencesFailed},
      {"lower-case root", "<PlanoraPreferences>", "<planorapreferences>", kPreferencesLoaded},
  };
  for (const Case& c : cases) {
    std::string text = ShippedWith(c.from, c.to);
    if (c.from == "<General>") {
      text = std::regex_replace(text, std::regex("</General>"), "</NotGeneral>");
    }
    if (c.from == "<FontMappings>") text = std::regex_replace(text, std::regex("</FontMappings>"), "</Other>");
    if (c.from == "<Interactive>") text = std::regex_replace(text, std::regex("</Interactive>"), "</Other>");
    if (c.from == "<PlanoraPreferences>")
      text = std::regex_replace(text, std::regex("</PlanoraPreferences>"), "</planorapreferences>");
    WriteUserFile(text);
    EXPECT_EQ(Load(UserPath()), c.result) << c.what;
  }
}

TEST_F(PreferencesFileTest, AnotherVersionIsKeptAsideAndTheShippedCopySavedInItsPlace) {
  WriteUserFile(ShippedWith("<prefVersion>22</prefVersion>", "<prefVersion>21</prefVersion>"));
  const std::string original = ReadFile(UserPath());
  ASSERT_TRUE(ReadPreferences(false));
  ASSERT_EQ(fAlerts.size(), 1u);
  EXPECT_EQ(fAlerts[0].kind, TAlertKind::kCritical);
  EXPECT_NE(fAlerts[0].message.find("another version"), std::string::npos) << fAlerts[0].message;
  EXPECT_NE(fAlerts[0].message.find("prefVersion 21"), std::string::npos) << fAlerts[0].message;
  const auto kept = KeptCopies();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find("other version"), std::string::npos);
  EXPECT_NE(fAlerts[0].advice.find(kept[0]), std::string::npos) << fAlerts[0].advice;
  EXPECT_TRUE(ReadFile(fFolder / ("user/Planora/" + kept[0])) == original);
  EXPECT_TRUE(WithoutAutosaveFolder(ReadFile(UserPath())) == ReadFile(SourceShippedPath()));
}

TEST_F(PreferencesFileTest, DamagedAndHostileFilesAreKeptAsideWithAReason) {
  std::string deep = "<PlanoraPreferences><Walls>";
  for (int i = 0; i < 40; ++i) deep += "<a>";
  for (int i = 0; i < 40; ++i) deep += "</a>";
  deep += "</Walls><LineWeightConversions/></PlanoraPreferences>";
  struct Case {
    const char* what;
    std::string contents;
    const char* reasonPart;
  } cases[] = {
      {"not well formed", "<PlanoraPreferences><General></Walls>", "at byte"},
      {"empty", "", "document element"},
      {"binary", std::string("\x00\xFF\xFE\x01garbage", 11), "at byte"},
      {"another root", "<Preferences><General/></Preferences>", "\"Preferences\""},
      {"too large", std::string(kMaxXMLSettingsFileBytes + 10, ' '), "larger"},
      {"walls too deep", deep, "Walls"},
      {"refused snap radius", ShippedWith("<snapRadius>6</snapRadius>", "<snapRadius>0</snapRadius>"), "snapRadius"},
      {"refused compression",
       ShippedWith("<defaultCompression>1</defaultCompression>", "<defaultCompression>9</defaultCompression>"),
       "defaultCompression"},
  };
  for (const Case& c : cases) {
    fs::remove_all(fFolder / "user/Planora");
    fAlerts.clear();
    ResetRecords();
    WriteUserFile(c.contents);
    ASSERT_TRUE(ReadPreferences(false)) << c.what;
    ASSERT_EQ(fAlerts.size(), 1u) << c.what;
    EXPECT_NE(fAlerts[0].message.find(c.reasonPart), std::string::npos) << c.what << ": " << fAlerts[0].message;
    const auto kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u) << c.what;
    EXPECT_NE(kept[0].find("damaged"), std::string::npos) << kept[0];
    EXPECT_EQ(ReadFile(fFolder / ("user/Planora/" + kept[0])).size(), c.contents.size()) << c.what;
    EXPECT_TRUE(WithoutAutosaveFolder(ReadFile(UserPath())) == ReadFile(SourceShippedPath())) << c.what;
  }
}

TEST_F(PreferencesFileTest, HostileCountsReadOnlyWhatIsThere) {
  WriteUserFile(ShippedWith("<NumFontMappings>0</NumFontMappings>",
                            "<NumFontMappings>30000</NumFontMappings><FontMapping>Helvetica|Arial</FontMapping>"
                            "<FontMapping>NoBar</FontMapping>"));
  ASSERT_EQ(Load(UserPath()), kPreferencesLoaded);
  ASSERT_EQ(FontMappings().size(), 2u);
  EXPECT_STREQ(FontMappings()[0].second.fText, "Arial");
  EXPECT_STREQ(FontMappings()[1].first.fText, "NoBar");
  WriteUserFile(ShippedWith("<SnapAngleCount>2</SnapAngleCount>", "<SnapAngleCount>2147483647</SnapAngleCount>"));
  ASSERT_EQ(Load(UserPath()), kPreferencesLoaded);
  EXPECT_EQ(GetInteractiveSettings().fSnapAngleCount, 8);
}

TEST_F(PreferencesFileTest, KeptSectionsAreWrittenBackUnchanged) {
  WriteUserFile(ShippedWith("<Walls />", "<Walls><wallStyle>2</wallStyle><caps><cap>round</cap><cap>flat</cap></caps></Walls>"));
  ASSERT_TRUE(ReadPreferences(false));
  const std::string written = ReadFile(UserPath());
  EXPECT_NE(written.find("<wallStyle>2</wallStyle>"), std::string::npos);
  EXPECT_NE(written.find("<cap>round</cap>"), std::string::npos);
  EXPECT_LT(written.find("<cap>round</cap>"), written.find("<cap>flat</cap>"));
}

TEST_F(PreferencesFileTest, ResetDeletesTheUsersCopy) {
  ASSERT_TRUE(ReadPreferences(false));
  int16_t undos = 7;
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableMaxUndos, &undos));
  ASSERT_TRUE(SavePreferencesFile());
  ASSERT_TRUE(ReadPreferences(true));
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 100);
  // Without a shipped copy the reset fails and the user's copy is gone.
  std::remove(ShippedPath().c_str());
  EXPECT_FALSE(ReadPreferences(true));
  EXPECT_FALSE(fs::exists(UserPath()));
  ASSERT_FALSE(fAlerts.empty());
  EXPECT_NE(fAlerts.back().message.find("cannot start"), std::string::npos);
}

TEST_F(PreferencesFileTest, AFailedSaveIsRetriedWhileTheUserAgrees) {
  ASSERT_TRUE(ReadPreferences(false));
  // The user's folder is replaced by a file: nothing can be written there.
  fs::remove_all(fFolder / "user/Planora");
  fFolder.MakeFile("user/Planora", "not a folder");
  int asked = 0;
  SettingsHooks().askQuestion = [&](const TXString& title, const TXString& message, const TXString&, const TXString&) {
    ++asked;
    EXPECT_STREQ(title.fText, "Saving Preferences");
    EXPECT_NE(std::string(message.fText).find("Planora"), std::string::npos);
    return true;
  };
  EXPECT_FALSE(SavePreferencesFile());
  EXPECT_EQ(asked, 0);  // no file identifier: nothing written, nothing asked
  fs::remove(fFolder / "user/Planora");
  fFolder.MakeFolder("user/Planora");
  fFolder.MakeFolder("user/Planora/Planora Preferences.xml");  // a folder where the file goes
  EXPECT_FALSE(SavePreferencesFile());
  EXPECT_EQ(asked, 3);  // four writes in all
  asked = 0;
  SettingsHooks().askQuestion = [&](const TXString&, const TXString&, const TXString&, const TXString&) {
    ++asked;
    return false;
  };
  EXPECT_FALSE(SavePreferencesFile());
  EXPECT_EQ(asked, 1);
}

TEST_F(PreferencesFileTest, MissingProgramResourcesLeaveTheUsersFileAlone) {
  ASSERT_TRUE(ReadPreferences(false));
  const std::string before = ReadFile(UserPath());
  ReleaseDefaultWallData();
  for (short ref : fRefs) CloseResourceFile(ref);
  fRefs.clear();
  fAlerts.clear();
  EXPECT_FALSE(ReadPreferences(false));
  EXPECT_TRUE(KeptCopies().empty());
  EXPECT_TRUE(ReadFile(UserPath()) == before);
  ASSERT_EQ(fAlerts.size(), 1u);
  EXPECT_EQ(fAlerts[0].kind, TAlertKind::kCritical);
}

class PreferencesRestartTest : public PreferencesFileTest {
 protected:
  void SetUp() override {
    PreferencesFileTest::SetUp();
    UndoPreferences() = TUndoPreferences{};
    ASSERT_TRUE(ResetWindowUndoManager(1));
  }
  void TearDown() override {
    DestroyWindowUndoManager(1);
    PreferencesFileTest::TearDown();
  }
  objtest::TestDocument doc;
};

TEST_F(PreferencesRestartTest, AChangeIsUndoableAndSurvivesARestart) {
  ASSERT_TRUE(ReadPreferences(false));  // start-up
  BeginUndoEvent(1);
  int16_t undos = 42;
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableMaxUndos, &undos));
  uint8_t rulersShown = 0;
  ASSERT_TRUE(CB_SetProgramVariable(6, &rulersShown));
  EndUndoEvent();
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 42);
  EXPECT_NE(GeneralPreferences().fOptions2 & kPrefHideRulers, 0);
  UndoLastEvent();
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 100);
  EXPECT_EQ(GeneralPreferences().fOptions2 & kPrefHideRulers, 0);
  BeginUndoEvent(1);
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableMaxUndos, &undos));
  EndUndoEvent();
  ASSERT_TRUE(SavePreferencesFile());  // quit
  ResetRecords();                      // a new run
  ASSERT_TRUE(ReadPreferences(false));
  EXPECT_EQ(GeneralPreferences().fMaxNumberOfUndos, 42);
  EXPECT_TRUE(fAlerts.empty());
}

}  // namespace
