#include "app/startup/StartupSequence.h"
#include "foundation/platform/LoadTimeTexts.h"
#include "foundation/platform/SystemInformation.h"
#include "foundation/platform/VersionNumber.h"

#include "app/startup/IdleWork.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/testing/StartupFixture.h"
#include "model/requests/RequestDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using startuptesting::StartupFixture;

using StartupSequenceTest = StartupFixture;

// True when `lines` begin, one for one, with the expected beginnings.
::testing::AssertionResult LinesBeginWith(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
  if (lines.size() != expected.size())
    return ::testing::AssertionFailure() << lines.size() << " lines, expected " << expected.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(expected[i], 0) != 0)
      return ::testing::AssertionFailure() << "line " << i << " is \"" << lines[i] << "\", expected \""
                                           << expected[i] << "...\"";
  return ::testing::AssertionSuccess();
}

TEST_F(StartupSequenceTest, TheLaunchLogsItsLinesInOrderFilteredByTheLevelInForceWhenBufferingEnds) {
  // The version in its long form, with stage and build.
  const std::string version = "Planora Version: " + RunningVersionText();
  const std::vector<std::string> everything = {
      "Launch Application     +++++++++++",
      version,
      "Windows Resource Handles - USER:",
      "Windows RAM usage - ",
      "Windows timer resolution - ",
      "Minimum Timer Result - ",
      "Time since last system reboot: ",
      "Logging level: 2",
      "Startup: After Global Inits",
      "Startup: Setting up the render pipeline",
      "Startup: Reading the font names",
      "Startup: Setting up the script engine and the plug-in managers",
      "Startup: Finding and initialising the plug-in libraries",
      "Startup: Reading the user settings, the recent documents and the preferences",
      "Startup: Finding the component modules and the plug-in menu commands",
      "Startup: Initialising the plug-ins",
      "App Folder: '",
      "Startup: Setting up the saved settings and the remaining systems",
      "Logging level (override): 7",
      "gBufferLogMessages off - real time logging beginning",
      "quicktimever: 0x",
      "osversion: ",
      "processor: ",
      "memory: ",
      "ALL_MAC_ADDRESSES: ",
      "Startup: After SetUpMain",
      "Startup: After SetUpCOM",
      "Startup: Finished Setup",
  };
  const struct {
    const char* name;
    TInternalSettings settings;
    std::vector<std::string> expected;
  } cases[] = {
      {"override to level 7", {.remoteLoggingLevel = 7}, everything},
      {"level 2 at load",
       {.remoteLoggingLevel = -1},
       {"Launch Application     +++++++++++", version, "Startup: Finished Setup"}},
      {"internet disabled",
       {.remoteLoggingLevel = 7, .disableInternetFeatures = 1},
       {"Launch Application     +++++++++++", version, "Internet connections disabled",
        "Startup: Finished Setup"}},
  };
  // The platform report lists no displays here (a display line depends on the screens).
  const TDisplayHooks displays = DisplayHooks();
  DisplayHooks() = TDisplayHooks{};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetUserLogForTesting();
    std::filesystem::remove(fHome + "/data/Planora/PN User Log.txt");
    const TInternalSettings settings = c.settings;
    gLoadInternalSettingsHook = [settings] { return settings; };
    ASSERT_TRUE(CreateApplicationMain(false));
    EXPECT_EQ(gStartupState.startupFailed, 0);
    EXPECT_TRUE(LinesBeginWith(LogLines(), c.expected));
    EXPECT_TRUE(fMessages.empty());
    DeleteApplicationMain();
    UnregisterStartupRequestHandlers();
  }
  DisplayHooks() = displays;
}

TEST_F(StartupSequenceTest, PhasesRunInTheirOrderThroughTheDispatcher) {
  std::vector<TStartupStep> steps;
  gStartupStepObserver = [&steps](TStartupStep step) { steps.push_back(step); };
  gMediaLayer.previousVersion = [] { return 0L; };
  gMediaLayer.storeVersion = [](long) {};
  ASSERT_TRUE(RunLoadTimeStartup());
  EXPECT_EQ(gStartupState.phase1Done, 1);
  ASSERT_TRUE(RunStartupPhase(2));
  const std::vector<TStartupStep> milestones = {
      TStartupStep::kInitMouseDriver,       TStartupStep::kSystemScriptFonts,     TStartupStep::kResetGlobalRecords,
      TStartupStep::kSolidKernelSession,    TStartupStep::kPluginLists,           TStartupStep::kReadUserSettings,
      TStartupStep::kReadPreferences,       TStartupStep::kRefreshStandardFolders, TStartupStep::kInitPlugins,
      TStartupStep::kDrawingKernelGlobals,  TStartupStep::kParametricWidgets,     TStartupStep::kMenuCommands,
      TStartupStep::kExternalCodeModules,   TStartupStep::kStartDeferredRender,   TStartupStep::kSetUpComponentLayer,
      TStartupStep::kLoadResourceBrowserFiles, TStartupStep::kDisableToolPalettes, TStartupStep::kPostLaunchHandlers,
  };
  auto from = steps.begin();
  for (TStartupStep milestone : milestones) {
    auto found = std::find(from, steps.end(), milestone);
    ASSERT_NE(found, steps.end()) << StartupStepName(milestone) << " missing or out of order";
    from = found + 1;
  }
  EXPECT_EQ(steps.back(), TStartupStep::kPostLaunchHandlers);

  // The hooks and the dispatcher answer only for their phases.
  for (int phase : {-1, 0, 4, 5}) {
    EXPECT_FALSE(ShellPhaseHook(phase)) << phase;
    EXPECT_FALSE(CorePhaseHook(phase)) << phase;
  }
  for (int phase : {1, 2, 3}) EXPECT_TRUE(ShellPhaseHook(phase) && CorePhaseHook(phase)) << phase;
  EXPECT_FALSE(RunStartupPhase(4));
  EXPECT_FALSE(RunStartupPhase(-3));
}

TEST_F(StartupSequenceTest, TheRequestHandlersOfStartupAreRegisteredAndForward) {
  uint32_t received = 0;
  SetStartupRequestHandler(MakeRequestCode("wpch"), [&received](uint32_t, uint32_t argument) { received = argument; });
  ASSERT_TRUE(CreateApplicationMain(false));
  gRequestDispatcher().SendRequest(MakeRequestCode("wpch"), 42);
  EXPECT_EQ(received, 42u);
  UnregisterStartupRequestHandlers();
  gRequestDispatcher().SendRequest(MakeRequestCode("wpch"), 7);
  EXPECT_EQ(received, 42u);
  SetStartupRequestHandler(MakeRequestCode("wpch"), nullptr);
}

TEST_F(StartupSequenceTest, FailuresOfSetUpMainAreShownAndEndAsTheirKindAsks) {
  const struct {
    const char* name;
    TStartupStep failing;
    bool failing2 = false;  // the colour palette manager fails too
    short code;
    bool quits;
  } cases[] = {
      {"plug-in lists", TStartupStep::kPluginLists, false, 5, true},
      {"user settings", TStartupStep::kReadUserSettings, false, 14, true},
      {"preferences", TStartupStep::kReadPreferences, false, 15, true},
      {"drawing kernel", TStartupStep::kDrawingKernelGlobals, false, 9, false},
      {"code modules", TStartupStep::kExternalCodeModules, false, 13, false},
      {"colour palette manager", TStartupStep::kColorPaletteManager, false, 12, true},
      {"parametric widgets before the palette manager", TStartupStep::kParametricWidgets, true, 11, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStartupStepHooks();
    fMessages.clear();
    fQuits.clear();
    gStartupState.startupFailed = 0;
    SetStartupStepHook(c.failing, [] { return false; });
    if (c.failing2) SetStartupStepHook(TStartupStep::kColorPaletteManager, [] { return false; });
    bool splashClosed = false;
    gSplashHooks.close = [&splashClosed] { splashClosed = true; };
    ASSERT_TRUE(CreateApplicationMain(false));
    EXPECT_EQ(gStartupState.startupFailed, 1);
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].text, FatalStartupErrorText(c.code));
    EXPECT_EQ(fMessages[0].kind, TStartupMessageKind::kError);
    EXPECT_EQ(fQuits, c.quits ? std::vector<int>{1} : std::vector<int>{});
    if (!c.quits) {
      EXPECT_TRUE(splashClosed);
    }
    DeleteApplicationMain();
    UnregisterStartupRequestHandlers();
  }
  // The two texts of unreadable settings come from the resource files.
  EXPECT_NE(FatalStartupErrorText(14).find("user settings of Planora could not be read"), std::string::npos);
  EXPECT_NE(FatalStartupErrorText(15).find("preferences of Planora could not be read"), std::string::npos);
}

TEST_F(StartupSequenceTest, ADisplayBelowFifteenBitsStopsBeforeAnySystemIsMade) {
  std::vector<TStartupStep> steps;
  gStartupStepObserver = [&steps](TStartupStep step) { steps.push_back(step); };
  gDisplayDepthHook = [] { return 8; };
  ASSERT_TRUE(CreateApplicationMain(false));
  ASSERT_EQ(fMessages.size(), 1u);
  EXPECT_EQ(fMessages[0].text, FatalStartupErrorText(6));
  EXPECT_EQ(fQuits, std::vector<int>{1});
  EXPECT_EQ(std::count(steps.begin(), steps.end(), TStartupStep::kSolidKernelSession), 0);
}

TEST_F(StartupSequenceTest, AnExceptionDuringTheLaunchIsLoggedShownAndEndsTheProgramAtIdle) {
  SetStartupStepHook(TStartupStep::kInitPlugins, []() -> bool { throw std::runtime_error("plug-in table damaged"); });
  ASSERT_TRUE(CreateApplicationMain(false));
  EXPECT_EQ(gStartupState.startupFailed, 1);
  ASSERT_EQ(fMessages.size(), 1u);
  EXPECT_NE(fMessages[0].text.find(FatalStartupErrorText(16)), std::string::npos);
  EXPECT_NE(fMessages[0].text.find("std::runtime_error: plug-in table damaged"), std::string::npos)
      << fMessages[0].text;
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "WINEXCEPTION - CATCH_EXCEPTION: Initialization section threw an exception of type "
                      "std::runtime_error: plug-in table damaged"),
            lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Startup: Finished Setup"), lines.end());
  // The first full idle cycle ends the program.
  TIdleState idle;
  while (DoIdleWork(idle)) {
  }
  EXPECT_EQ(fQuits, std::vector<int>{1});
}

TEST_F(StartupSequenceTest, TheMediaLayerCheckAcceptsTheBuildVersionAndWarnsOncePerNewerVersion) {
  const long minimum = MinimumMediaVersion();
  const long newer = NewestKnownMediaVersion() + 0x100;
  const struct {
    const char* name;
    OSErr initError;
    OSErr versionError;
    long version;
    long previous;
    bool passes;
    int messageId;  // 0: none
    bool stored;
  } cases[] = {
      {"not installed", kMediaLayerMissing, 0, minimum, minimum, false, 1032, false},
      {"fails to start", -1, 0, minimum, minimum, false, 0, false},
      {"the minimum", 0, 0, minimum, minimum, true, 0, false},
      {"just below the minimum", 0, 0, minimum - 1, minimum, false, 1035, false},
      {"query failed without a version", 0, -5, 0, minimum, false, 1035, false},
      {"query failed with a version", 0, -5, minimum, minimum, false, 0, false},
      {"newer, first start", 0, 0, newer, minimum, true, 1036, true},
      {"newer, seen before", 0, 0, newer, newer, true, 0, false},
      {"another known version", 0, 0, minimum + 0x100, minimum, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fMessages.clear();
    long stored = 0;
    gMediaLayer.initialise = [&c] { return c.initError; };
    gMediaLayer.getVersion = [&c](long& version) {
      version = c.version;
      return c.versionError;
    };
    gMediaLayer.previousVersion = [&c] { return c.previous; };
    gMediaLayer.storeVersion = [&stored](long version) { stored = version; };
    EXPECT_EQ(CheckQuickTimeVersion(), c.passes);
    if (c.messageId == 0) {
      EXPECT_TRUE(fMessages.empty());
    } else {
      ASSERT_EQ(fMessages.size(), 1u);
      const char* fragment = c.messageId == 1032   ? "needs the Qt libraries"
                             : c.messageId == 1035 ? "are older than version"
                                                   : "Planora has been tested with the Qt libraries up to";
      EXPECT_NE(fMessages[0].text.find(fragment), std::string::npos) << fMessages[0].text;
      EXPECT_EQ(fMessages[0].kind, TStartupMessageKind::kWarning);
    }
    EXPECT_EQ(stored, c.stored ? c.version : 0);
  }
  // A failed check ends the process at load.
  gMediaLayer.initialise = [] { return kMediaLayerMissing; };
  fQuits.clear();
  EXPECT_FALSE(RunLoadTimeStartup());
  EXPECT_EQ(fQuits, std::vector<int>{1});
}

TEST_F(StartupSequenceTest, FatalMessagesNameTheProgramFiles) {
  const struct {
    short code;
    const char* expected;
  } cases[] = {
      {254, "Please check that PlanoraStrings.ziv, PlanoraDialogs.ziv and PlanoraImages.ziv are in the folder"},
      {-1, "One of the resource files of Planora (PlanoraStrings.ziv, PlanoraDialogs.ziv, PlanoraImages.ziv"},
      {6, "Planora needs a display with at least thousands of colours"},
      {77, "Planora could not be started (error 77)."},
  };
  for (const auto& c : cases) EXPECT_NE(FatalStartupErrorText(c.code).find(c.expected), std::string::npos) << c.code;
}

TEST_F(StartupSequenceTest, PhaseOneReadsTheRegionalSeparatorsAndTheLoadTimeValues) {
  EXPECT_EQ(gStartupState.emulatedSystemVersion, 0x0750);
  EXPECT_EQ(gStartupState.clipboardState, 255);
  EXPECT_EQ(gStartupState.selectionHandleSize, 8);  // no 'SLTH' resource
  EXPECT_NE(gStartupState.memoryReserve, nullptr);
  // The test program runs in the C locale.
  EXPECT_EQ(gStartupState.decimalSeparator, '.');
  EXPECT_EQ(gStartupState.thousandsSeparator, ',');
  // The texts kept from load are read once the resource files are open.
  EXPECT_GT(LoadTimeTexts().cueLabels[0].GetLength(), 0u);
}

// --- idle ---

TEST(IdleWork, StagesRunOneAtATimeAndTheCycleAsksAgainOnlyWhenAStageHasMore) {
  ResetIdleStagesForTesting();
  std::vector<std::string> ran;
  int moreOnce = 1;
  AddIdleStage("menus", [&ran] {
    ran.push_back("menus");
    return false;
  });
  AddIdleStage("tools", [&ran, &moreOnce] {
    ran.push_back("tools");
    return moreOnce-- > 0;
  });
  EXPECT_EQ(IdleStageNames(), (std::vector<std::string>{"start-up check", "pending requests", "menus", "tools"}));
  TIdleState state;
  // First cycle: four calls, the last answers "more" because tools asked.
  std::vector<bool> answers;
  for (int i = 0; i < 4; ++i) answers.push_back(DoIdleWork(state));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
  // Second cycle: nobody asks for more.
  answers.clear();
  for (int i = 0; i < 4; ++i) answers.push_back(DoIdleWork(state));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(ran, (std::vector<std::string>{"menus", "tools", "menus", "tools"}));
  ResetIdleStagesForTesting();
}

TEST(IdleWork, PendingRequestsAreDeliveredByTheirStage) {
  ResetIdleStagesForTesting();
  static uint32_t delivered = 0;
  const RequestCode code = MakeRequestCode("tIdl");
  auto handler = [](RequestCode, uint32_t argument) { delivered = argument; };
  ASSERT_TRUE(gRequestDispatcher().AddFunctionHandler(handler, code));
  gRequestDispatcher().PostRequest(code, 5);
  TIdleState state;
  while (DoIdleWork(state)) {
  }
  EXPECT_EQ(delivered, 5u);
  gRequestDispatcher().RemoveFunctionHandler(handler, code);
}

TEST(ApplicationIdle, TheWindowLayerFirstThenTheProgramsStagesUnlessModal) {
  ResetIdleStagesForTesting();
  ResetStartupStateForTesting();
  int stagesRun = 0;
  AddIdleStage("counted", [&stagesRun] {
    ++stagesRun;
    return false;
  });
  CPlanoraApp app;
  std::vector<long> frameworkCalls;
  app.fFrameworkIdle = [&frameworkCalls](long count) {
    frameworkCalls.push_back(count);
    return count == 0;
  };
  // count: answer; what ran
  const struct {
    long count;
    int modalLevel;
    bool answer;
    size_t frameworkCallsAfter;
    int stagesAfter;
  } steps[] = {
      {0, 0, true, 1, 0},   // the window layer's work, it wants more
      {1, 0, true, 2, 0},   // the window layer is done
      {2, 1, false, 2, 0},  // modal: nothing runs
      {2, 0, true, 2, 0},   // start-up check
      {3, 0, true, 2, 0},   // pending requests
      {4, 0, false, 2, 1},  // the last stage: the cycle ends
      {5, 0, true, 3, 1},   // a new cycle starts with the window layer again
  };
  for (const auto& s : steps) {
    gModalLevel = s.modalLevel;
    EXPECT_EQ(app.OnIdle(s.count), s.answer) << s.count;
    EXPECT_EQ(gModalLevel, s.modalLevel) << "the idle work lowers what it raised";
    EXPECT_EQ(frameworkCalls.size(), s.frameworkCallsAfter) << s.count;
    EXPECT_EQ(stagesRun, s.stagesAfter) << s.count;
  }
  gModalLevel = 0;
  ResetIdleStagesForTesting();
}

}  // namespace
