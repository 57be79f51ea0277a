#include "host/win/FontFamilies.h"

#include "host/win/testing/TestApplication.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <strings.h>

TEST(FontFamilies, ScalableFamiliesSortedWithoutRegardToCase) {
  hostwin::testing::EnsureTestApplication();
  const std::vector<std::string> families = hostwin::InstalledFontFamilies(true);
  ASSERT_FALSE(families.empty());
  for (size_t i = 1; i < families.size(); ++i)
    EXPECT_LE(strcasecmp(families[i - 1].c_str(), families[i].c_str()), 0) << families[i];
  for (const std::string& family : families) EXPECT_TRUE(QFontDatabase::isScalable(QString::fromStdString(family)));
  EXPECT_EQ(hostwin::InstalledFontFamilies(), families);  // kept
}
