#include "sdk/workspace/WorkspaceTools.h"

#include "host/toolbox/ResourceManager.h"

namespace {

constexpr int16_t kToolNameList = 5116;

struct BuiltInTool {
  int16_t id;
  int16_t nameItem;
};

// Item numbers of the names in the string list.
constexpr BuiltInTool kBuiltInTools[] = {
    {-240, 1}, {-241, 2},  {-242, 3},  {-243, 4},  {-303, 5},  {-203, 6},  {-104, 7},  {-103, 8},  {-239, 9},
    {-238, 10}, {-237, 11}, {-234, 12}, {-105, 13}, {-106, 14}, {-107, 15}, {-209, 16}, {-309, 17},
};

const BuiltInTool* Find(int16_t id) {
  for (const BuiltInTool& t : kBuiltInTools)
    if (t.id == id) return &t;
  return nullptr;
}

TWorkspaceToolEntry Entry(int16_t id) {
  TWorkspaceToolEntry e;
  e.id = id;
  const BuiltInTool* t = Find(id);
  e.kind = t ? t->nameItem : 0;
  e.name = WorkspaceToolName(id);
  return e;
}

}  // namespace

std::string WorkspaceToolName(int16_t id) {
  const BuiltInTool* t = Find(id);
  if (t == nullptr) return {};
  Str255 text = {};
  GetIndString(text, kToolNameList, t->nameItem);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0] > 31 ? 31 : text[0]);
}

std::vector<TWorkspaceToolSet> WorkspaceToolSets() {
  // One visible set: the selection tool, the view tools and the rectangle
  // tool, each in a group of its own.
  TWorkspaceToolSet set;
  for (int16_t id : {int16_t(-240), int16_t(-241), int16_t(-242), int16_t(-243), int16_t(-303), int16_t(-203)})
    set.groups.push_back({Entry(id)});
  return {set};
}
