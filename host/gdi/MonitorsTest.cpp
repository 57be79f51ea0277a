#include "host/gdi/Monitors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

namespace {

TEST(Monitors, WithoutAnApplicationThereAreNone) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application exists";
  std::vector<TMonitorRecord> list;
  EXPECT_EQ(EnumerateMonitors(&list), 0);
  int32_t w, h;
  EXPECT_FALSE(GetPrimaryMonitorSize(&w, &h));
}

TEST(Monitors, ThePrimaryScreenGivesSizeAndResolution) {
  static int argc = 1;
  static char name[] = "monitors";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  std::vector<TMonitorRecord> list;
  ASSERT_GE(EnumerateMonitors(&list), 1);
  int primaries = 0;
  for (const auto& m : list) primaries += m.primary;
  EXPECT_EQ(primaries, 1);
  int32_t w = 0, h = 0;
  ASSERT_TRUE(GetPrimaryMonitorSize(&w, &h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  double dx = 0, dy = 0;
  ASSERT_TRUE(GetScreenResolution(&dx, &dy));
  EXPECT_GT(dx, 10);
  EXPECT_GT(dy, 10);
}

}  // namespace
