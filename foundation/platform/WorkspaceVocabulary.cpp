#include "foundation/platform/WorkspaceVocabulary.h"

#include <cstdio>
#include <cstring>

namespace {

#define PLANORA_WORKSPACE_PREFIX "org.planora.workspaceitem."

const TXString kPrefixes[6] = {
    TXString(PLANORA_WORKSPACE_PREFIX "menuitem."), TXString(PLANORA_WORKSPACE_PREFIX "menuchunk."),
    TXString(PLANORA_WORKSPACE_PREFIX "menu."),     TXString(PLANORA_WORKSPACE_PREFIX "tool."),
    TXString(PLANORA_WORKSPACE_PREFIX "toolset."),  TXString(PLANORA_WORKSPACE_PREFIX "palette."),
};

const TXString kNoPrefix;

const char* const kNames[kWorkspaceVocabularyCount] = {
    "true", "false", "Version",
    "MenuBar", "MenuItems", "Menus", "Tools", "ToolSets", "Palettes", "ModeBarKeys", "MiscellaniousKeys",
    "GroupMode1", "GroupMode2", "GroupMode3", "GroupMode4", "GroupMode5", "GroupMode6", "ScreenHintsToggle",
    "SetDatum", "SetSmartPointEdgeVectorSnap", "SnapLoupe", "RelativeAnglesToggle", "SuspendSnapping",
    "ConstraintsKeys", "ConstraintsKeys2", "SnapToGrid", "SnapToObject", "ConstrainAngle", "SnapToIntersection",
    "SmartPoints", "SnapToDistance", "SmartEdge", "ConstrainTangent",
    "ApplicationOrMonitorRect", "Submenu", "Shortcut", "ToolSetIcon", "ToolSetIconSize", "ToolSetViewStyle",
    "ToolSetSortStyle", "ToolViewStyle", "ToolSortStyle", "ActiveToolSet", "ToolSetGroupPosition", "HomeCorner",
    "HomeCornerOffset", "WindowShadeState", "VisibilityState", "WindowsOSData", "ResourceDisplayStyle",
    "ResourceGroupVisibility_", "Xcoord", "Ycoord", "Width", "Height", "ZoomState", "SeparatorOneOffset",
    "SeparatorTwoOffset", "ActivePanel", "DisplayName", "UniversalName", "ResourceManagerID", "ChunkType",
    "ChunkItem", "Key", "Modifiers", "ToolPaletteStatus", "TearOffToolPaletteStatus",
    "RegularMenuChunk", "DynamicMenuChunk", "VariableMenuChunk",
};

}  // namespace

const TXString& WorkspaceItemPrefix(int kind) { return kind >= 0 && kind < 6 ? kPrefixes[kind] : kNoPrefix; }

TXString BuiltInWorkspaceItemId(int kind, int16_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", int(number));
  TXString id(WorkspaceItemPrefix(kind));
  id += digits;
  return id;
}

int WorkspaceIdentifierKind(const TXString& identifier) {
  if (std::strstr(identifier.fText, kPrefixes[kWorkspaceMenuItem].fText)) return kWorkspaceMenuItem;
  if (std::strstr(identifier.fText, kPrefixes[kWorkspaceTool].fText)) return kWorkspaceTool;
  return -1;
}

const TXString& WorkspaceVocabulary(int index) {
  static const auto* names = [] {
    auto* texts = new TXString[kWorkspaceVocabularyCount];
    for (int i = 0; i < kWorkspaceVocabularyCount; ++i) texts[i] = TXString(kNames[i]);
    return texts;
  }();
  return names[index < 0 || index >= kWorkspaceVocabularyCount ? 0 : index];
}
