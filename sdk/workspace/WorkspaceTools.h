// The workspace's tool list as far as the tool system reads it: the tool
// sets with their groups of tools, each entry with its id, name, flag and
// state. Workspaces are not read from files yet: the list is the program's
// built-in one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TWorkspaceToolEntry {
  int16_t id = 0;
  int16_t kind = 0;         // the workspace's number for the tool's name
  std::string name;         // Mac Roman, at most 31 characters
  uint8_t flag = 0;
  bool hasState = false;    // the entry reports its state and display kind
  uint8_t state = 255;
  uint8_t displayKind = 0;
};

struct TWorkspaceToolSet {
  bool hidden = false;
  std::vector<std::vector<TWorkspaceToolEntry>> groups;
};

// The tool sets of the current workspace.
std::vector<TWorkspaceToolSet> WorkspaceToolSets();

// The name of a built-in tool as the workspace gives it (string list 5116
// of the resource files); empty when it has none.
std::string WorkspaceToolName(int16_t id);
