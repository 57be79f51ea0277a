// The vocabulary of workspace descriptions (menu bar, menus and menu chunks,
// tools and tool sets, palettes, shortcuts), and the prefixes of workspace
// item identifiers, which the workspace cache and the workspaces component
// read.
#pragma once

#include "foundation/strings/TXString.h"

#include <cstdint>

enum TWorkspaceItemKind : int {
  kWorkspaceMenuItem = 0,
  kWorkspaceMenuChunk = 1,
  kWorkspaceMenu = 2,
  kWorkspaceTool = 3,
  kWorkspaceToolSet = 4,
  kWorkspacePalette = 5,
};

// The prefix of an item kind ("org.planora.workspaceitem.menuitem." ...);
// empty outside 0 to 5.
const TXString& WorkspaceItemPrefix(int kind);
// The identifier of a built-in item (a negative number): the prefix of its
// kind and the number in decimal, sign included.
TXString BuiltInWorkspaceItemId(int kind, int16_t number);
// What an identifier names: the menu-item prefix first, then the tool
// prefix; -1 (refused) when it holds neither.
int WorkspaceIdentifierKind(const TXString& identifier);

// The other names of workspace descriptions, in their order.
constexpr int kWorkspaceVocabularyCount = 71;
const TXString& WorkspaceVocabulary(int index);
