#include "foundation/platform/WorkspaceVocabulary.h"

#include <gtest/gtest.h>

#include <string>

TEST(WorkspaceVocabulary, PrefixesIdentifiersAndNames) {
  EXPECT_EQ(std::string(WorkspaceItemPrefix(kWorkspaceMenuItem).fText), "org.planora.workspaceitem.menuitem.");
  EXPECT_EQ(std::string(WorkspaceItemPrefix(kWorkspacePalette).fText), "org.planora.workspaceitem.palette.");
  EXPECT_EQ(WorkspaceItemPrefix(6).GetLength(), 0u);
  EXPECT_EQ(WorkspaceItemPrefix(-1).GetLength(), 0u);
  const TXString id = BuiltInWorkspaceItemId(kWorkspaceMenuItem, -317);
  EXPECT_EQ(std::string(id.fText), "org.planora.workspaceitem.menuitem.-317");
  EXPECT_EQ(WorkspaceIdentifierKind(id), kWorkspaceMenuItem);
  EXPECT_EQ(WorkspaceIdentifierKind(BuiltInWorkspaceItemId(kWorkspaceTool, -5)), kWorkspaceTool);
  EXPECT_EQ(WorkspaceIdentifierKind(BuiltInWorkspaceItemId(kWorkspacePalette, -5)), -1);  // neither: refused
  EXPECT_EQ(std::string(WorkspaceVocabulary(10).fText), "MiscellaniousKeys");
  EXPECT_EQ(std::string(WorkspaceVocabulary(50).fText), "ResourceGroupVisibility_");
  EXPECT_EQ(std::string(WorkspaceVocabulary(kWorkspaceVocabularyCount - 1).fText), "VariableMenuChunk");
}
