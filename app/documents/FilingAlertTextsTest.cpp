// Every alert the filing layer shows has its words in the program's
// resource files.
#include "host/toolbox/ResourceManager.h"
#include "foundation/platform/ResourceFiles.h"
#include "model/filing/commands/SaveModes.h"
#include "model/filing/read/PostReadFixUps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilingAlertTexts, EveryFilingAlertHasWords) {
  const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraStrings.ziv";
  FSSpec spec;
  FSMakeFSSpecFromPath(path.c_str(), &spec);
  const int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0) << path;
  for (int number : {24, 25, 38, 39, 71, 72, 94, 98, 108, 143, 215, 286, 295, 296, 297})
    EXPECT_GT(FilingAlertText(number).GetLength(), 10u) << number;
  EXPECT_EQ(FilingAlertText(0).GetLength(), 0u);
  // The name an unnamed view of the oldest documents gets when read.
  TXString viewName;
  GetIndexedString(viewName, kObjectNamesList, kUnnamedViewItem);
  EXPECT_GT(viewName.GetLength(), 0u);
  CloseResFile(ref);
}

}  // namespace
