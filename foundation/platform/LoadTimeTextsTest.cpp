#include "foundation/platform/LoadTimeTexts.h"

#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LoadTimeTextsTest : public ::testing::Test {
 protected:
  void Open() {
    const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraStrings.ziv";
    FSSpec spec;
    FSMakeFSSpecFromPath(path.c_str(), &spec);
    fRef = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(fRef, 0) << path;
  }
  void TearDown() override {
    if (fRef > 0) CloseResFile(fRef);
    ReadLoadTimeTexts();  // leaves every text empty again
  }
  int16_t fRef = 0;
};

TEST_F(LoadTimeTextsTest, EveryTextReadAtLoadHasWordsInTheResourceFiles) {
  Open();
  ReadLoadTimeTexts();
  const TLoadTimeTexts& texts = LoadTimeTexts();
  for (size_t i = 0; i < texts.dialogWords.size(); ++i)
    EXPECT_GT(texts.dialogWords[i][0], 1) << "list 144 item " << DialogWordItems()[i];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(texts.dialogWords[0] + 1), texts.dialogWords[0][0]), "&Yes");
  EXPECT_GT(texts.plantFormatName[0], 1);
  EXPECT_EQ(std::memcmp(texts.plantFormatName, texts.plantFormatNameCopy, 256), 0);
  for (const TXString& word : texts.purgeWords) EXPECT_GT(word.GetLength(), 1u);
  for (size_t i = 0; i < texts.symbolChoices.size(); ++i)
    EXPECT_GT(texts.symbolChoices[i].GetLength(), 1u) << "list 4003 item " << SymbolChoiceItems()[i];
  for (int i = 0; i < kCueLabelTextCount; ++i) EXPECT_GT(texts.cueLabels[size_t(i)].GetLength(), 1u) << i + 1;
}

TEST_F(LoadTimeTextsTest, WithoutTheResourceFilesEveryTextIsEmpty) {
  Open();
  ReadLoadTimeTexts();
  CloseResFile(fRef);
  fRef = 0;
  ReadLoadTimeTexts();  // read again: the old texts are replaced
  const TLoadTimeTexts& texts = LoadTimeTexts();
  EXPECT_EQ(texts.dialogWords[5][0], 0);
  EXPECT_EQ(texts.plantFormatNameCopy[0], 0);
  EXPECT_EQ(texts.purgeWords[2].GetLength(), 0u);
  EXPECT_EQ(texts.cueLabels[82].GetLength(), 0u);
}

}  // namespace
