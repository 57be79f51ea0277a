#include "app/startup/ShutDown.h"

#include "app/startup/RecentDocuments.h"
#include "app/startup/StartupSequence.h"
#include "foundation/platform/UserLog.h"
#include "settings/saved/SavedSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ShutDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShutDownForTesting();
    ShutDownHooks() = TShutDownHooks();
    CXMLSettingsManager::Instance()->DeleteDocuments();  // nothing to write anywhere
    ResetUserLogForTesting();
    gLoggingOn = 1;
    gBufferLogMessages = 1;
    gLoggingLevel = 6;
  }
  void TearDown() override {
    ShutDownHooks() = TShutDownHooks();
    ResetShutDownForTesting();
    ResetUserLogForTesting();
    RecentDocuments().Release();
  }

  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const TLogBufferEntry& e : GetBufferedLogLines()) out.push_back(e.line.substr(e.line.find("] ") + 2));
    return out;
  }
};

}  // namespace

TEST_F(ShutDownTest, PhaseFourRunsItsStepsInOrderOnceAndEndsTheLog) {
  std::vector<std::string> order;
  TShutDownHooks& h = ShutDownHooks();
  h.sendUsageReport = [&] { order.push_back("usage"); };
  h.stopRenderPipeline = [&] { order.push_back("render"); };
  h.writeSavedSettings = [&] { order.push_back("saved settings"); };
  h.stopSolidKernel = [&] { order.push_back("kernel"); };
  RecentDocuments().Init();
  ShutDownKernel(4);
  ShutDownKernel(4);
  EXPECT_TRUE(ShutDownPhase4Ran());
  EXPECT_EQ(order, (std::vector<std::string>{"usage", "render", "saved settings", "kernel"}));
  EXPECT_EQ(RecentDocuments().Capacity(), 0u);
  EXPECT_EQ(GetApplicationMain(), nullptr);

  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4].rfind("Windows Resource Handles - USER:", 0), 0u);
  EXPECT_EQ(lines[lines.size() - 3].rfind("Windows RAM usage - ", 0), 0u);
  EXPECT_NE(lines[lines.size() - 2].find("cumulative logging time for this session"), std::string::npos);
  EXPECT_EQ(lines.back(), "Terminate Application (TApplicationMain::SetDownMisc)");
}

TEST_F(ShutDownTest, AnExceptionEndsTheStepsEarlyIsLoggedAndTheHandlersAreStillPutBack) {
  bool later = false;
  ShutDownHooks().stopRenderPipeline = [] { throw std::runtime_error("pipeline stuck"); };
  ShutDownHooks().stopSolidKernel = [&] { later = true; };
  ShutDownKernel(4);
  EXPECT_FALSE(later);
  EXPECT_EQ(GetApplicationMain(), nullptr);
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "WINEXCEPTION - CATCH_EXCEPTION: Termination section threw an exception of type std::runtime_error: "
            "pipeline stuck");
}
